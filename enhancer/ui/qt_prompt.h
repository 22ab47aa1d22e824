// The retoucher's dialogs behind the prompt interface: message boxes titled "Lumivo" and the file
// dialogs.
#pragma once

#include "user_interaction.h"

#include <QString>

class QWidget;

namespace lumivo {

class QtUserPrompt final : public IUserPrompt {
public:
    explicit QtUserPrompt(QWidget* parent) : parent_(parent) {}

    PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;
    bool ChooseOpenFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                        std::string* chosen) override;
    // Names typed without an extension get the filter's first one.
    bool ChooseSaveFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                        std::string* chosen) override;
    bool ChooseFolder(const std::string& title, const std::string& startFolder, std::string* chosen) override;
    bool AskText(const std::string& label, std::string* text) override;

private:
    QWidget* parent_;
};

// "Description|*.a;*.b|...||" as a Qt file-dialog filter.
QString QtFilter(const std::string& filter);

}  // namespace lumivo
