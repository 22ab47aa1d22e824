#include "composer.h"

#include <cstdio>

#include "html_message.h"
#include "message_file.h"
#include "process.h"

namespace postrel {

bool SetUpFirstAccount(IAccountEditor& editor, IUserPrompt& prompt, MailAccount* account) {
    *account = FirstRunAccount();
    while (!editor.Edit(account)) {
        PromptAnswer answer =
            prompt.Ask("You will not be able to send email without SMTP server information.\n Are you sure?",
                       PromptButtons::YesNo, PromptIcon::Question);
        if (answer == PromptAnswer::Yes) return false;
    }
    StoreMailAccount(*account, prompt);
    return true;
}

void StoreMailAccount(const MailAccount& account, IUserPrompt& prompt) {
    if (WriteMailAccount(account)) return;
    prompt.Ask("The mail account settings could not be saved.\nPostrel uses them until it closes, but will not "
               "remember them the next time it starts.",
               PromptButtons::Ok, PromptIcon::Warning);
}

bool ConfirmSend(std::string_view to, std::string_view cc, std::string_view subject, IUserPrompt& prompt) {
    if (to.empty() && cc.empty()) {
        prompt.Ask("The message could not be sent.\nYou should specify some recipients.", PromptButtons::Ok,
                   PromptIcon::Warning);
        return false;
    }
    // A list that does not read to its end would lose the addresses after the faulty one.
    CMailMessage recipients;
    if (!recipients.AddRecipientList(to, kRecipientTo) || !recipients.AddRecipientList(cc, kRecipientCc)) {
        prompt.Ask("The message could not be sent.\nAn address in To or CC opens a \"<\" that no \">\" closes.",
                   PromptButtons::Ok, PromptIcon::Warning);
        return false;
    }
    if (!subject.empty()) return true;
    return prompt.Ask("This message has no subject.\nSelect OK to send it anyway.", PromptButtons::OkCancel,
                      PromptIcon::Question) == PromptAnswer::Ok;
}

DeliveryReport SendHtmlMail(const std::string& page, const std::string& to, const std::string& cc,
                            const std::string& subject, const std::string& pageFolder, const MailAccount& account,
                            const SmtpTimeouts& timeouts, const std::atomic<bool>* cancel) {
    auto message = BuildHtmlMessage(page, to, cc, subject, pageFolder, account.sender);
    return SendMessageBySmtp(*message, account, timeouts, cancel);
}

int RunFileMode(const MyCommandLineInfo& commandLine) {
    std::string error;
    if (!SaveHtmlAsEml(commandLine.pageFile, commandLine.subject, commandLine.outputFile, &error)) {
        std::fprintf(stderr, "Postrel: %s\n", error.c_str());
        return 1;
    }
    return qv::ShellOpen(commandLine.outputFile) ? 0 : 2;
}

}  // namespace postrel
