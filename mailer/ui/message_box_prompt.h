// Postrel's message boxes, titled with the program's name.
#pragma once

#include "user_interaction.h"

namespace postrel {

class MessageBoxPrompt : public IUserPrompt {
public:
    PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;
    // Postrel asks for no files, folders or texts: these are always cancelled.
    bool ChooseOpenFile(const std::string&, const std::string&, const std::string&, std::string*) override {
        return false;
    }
    bool ChooseSaveFile(const std::string&, const std::string&, const std::string&, std::string*) override {
        return false;
    }
    bool ChooseFolder(const std::string&, const std::string&, std::string*) override { return false; }
    bool AskText(const std::string&, std::string*) override { return false; }
};

}  // namespace postrel
