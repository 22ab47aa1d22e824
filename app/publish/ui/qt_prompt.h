// The program's prompt: message boxes and the small dialogs core code asks for, over a parent.
#pragma once

#include "user_interaction.h"

class QWidget;

namespace qv::publish {

class QtUserPrompt : public IUserPrompt {
public:
    explicit QtUserPrompt(QWidget* parent = nullptr) : parent_(parent) {}

    PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;
    bool ChooseOpenFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                        std::string* chosen) override;
    bool ChooseSaveFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                        std::string* chosen) override;
    bool ChooseFolder(const std::string& title, const std::string& startFolder, std::string* chosen) override;
    bool AskText(const std::string& label, std::string* text) override;

private:
    QWidget* parent_;
};

}  // namespace qv::publish
