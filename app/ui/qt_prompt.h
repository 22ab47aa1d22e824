// The Qt dialogs behind the core's prompt: message boxes titled with the program's name, the
// file dialogs, the folder browser and the album-name question.
#pragma once

#include <QLineEdit>
#include <QPointer>

#include "image_button.h"
#include "my_dlg.h"
#include "my_static.h"
#include "user_interaction.h"

namespace qv::ui {

// CAlbumName: asks for an album's name. OK with an empty name says so and ends with -1.
class CAlbumName : public CMyDlg {
    Q_OBJECT
public:
    static constexpr int kEmptyName = -1;

    CAlbumName(const QString& label, QWidget* parent = nullptr);
    void SetName(const QString& name);
    QString name() const { return name_; }
    QLineEdit& edit() { return *edit_; }
    void OnOK();

private:
    CMyStatic* label_;
    QLineEdit* edit_;
    CImageButton* ok_;
    QString name_;
};

// A "Description|*.ext;*.other|...||" filter as the Qt file dialogs take it.
QString QtFileFilter(const std::string& filter);

class CQtUserPrompt : public IUserPrompt {
public:
    // Dialogs open over parent when it is set (the wizard's window).
    void SetParent(QWidget* parent) { parent_ = parent; }

    PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;
    bool ChooseOpenFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                        std::string* chosen) override;
    bool ChooseSaveFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                        std::string* chosen) override;
    bool ChooseFolder(const std::string& title, const std::string& startFolder, std::string* chosen) override;
    bool AskText(const std::string& label, std::string* text) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace qv::ui
