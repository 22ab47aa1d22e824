#include "user_prompt.h"

#include <atomic>
#include <cstdio>

namespace {

class HeadlessPrompt final : public IUserPrompt {
public:
    PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon) override {
        fprintf(stderr, "%s\n", text.c_str());
        switch (buttons) {
        case PromptButtons::Ok: return PromptAnswer::Ok;
        case PromptButtons::YesNo: return PromptAnswer::No;
        default: return PromptAnswer::Cancel;
        }
    }
    bool ChooseOpenFile(const std::string&, const std::string&, const std::string&, std::string*) override {
        return false;
    }
    bool ChooseSaveFile(const std::string&, const std::string&, const std::string&, std::string*) override {
        return false;
    }
    bool ChooseFolder(const std::string&, const std::string&, std::string*) override { return false; }
    bool AskText(const std::string&, std::string*) override { return false; }
};

HeadlessPrompt headless;
std::atomic<IUserPrompt*> installed{nullptr};

}  // namespace

void SetUserPrompt(IUserPrompt* prompt) {
    installed = prompt;
}

IUserPrompt& UserPrompt() {
    IUserPrompt* prompt = installed;
    return prompt ? *prompt : headless;
}
