// CQtUserPrompt: the Qt dialogs behind the core's prompt, for every program with windows:
// message boxes titled with the program's name, the file dialogs, the folder browser and a
// one-line text question.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "user_interaction.h"

namespace qv::ui {

// A "Description|*.ext;*.other|...||" filter as the Qt file dialogs take it.
QString QtFileFilter(const std::string& filter);

class CQtUserPrompt final : public IUserPrompt {
public:
    // Shows a one-line text question under label, starting from *text; false when cancelled.
    using TextDialog = std::function<bool(const QString& label, QString* text, QWidget* parent)>;

    // An empty title stands for the skin's application name, read when a box opens. Without a
    // parent the dialogs open over the active window.
    explicit CQtUserPrompt(QString title = {}, QWidget* parent = nullptr);

    void SetParent(QWidget* parent) { parent_ = parent; }
    // Message boxes in the skin's colours, with its fields and buttons, for programs whose
    // windows are all skinned.
    void SetSkinned(bool skinned) { skinned_ = skinned; }
    // Replaces the plain text question (the wizard asks with its own dialog).
    void SetTextDialog(TextDialog dialog) { textDialog_ = std::move(dialog); }

    PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;
    bool ChooseOpenFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                        std::string* chosen) override;
    bool ChooseSaveFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                        std::string* chosen) override;
    bool ChooseFolder(const std::string& title, const std::string& startFolder, std::string* chosen) override;
    bool AskText(const std::string& label, std::string* text) override;

private:
    QWidget* Owner() const;
    QString Title() const;

    QString title_;
    QPointer<QWidget> parent_;
    TextDialog textDialog_;
    bool skinned_ = false;
};

}  // namespace qv::ui
