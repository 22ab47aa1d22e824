// What Postrel does around the message, without a window: the first-run account, the checks of
// the SEND command, sending the page, and the file mode.
#pragma once

#include <string>
#include <string_view>

#include "command_line.h"
#include "mail_account.h"
#include "smtp_client.h"
#include "user_interaction.h"

namespace postrel {

// The account dialog as the first run uses it.
class IAccountEditor {
public:
    virtual ~IAccountEditor() = default;
    // Lets the user change *account; true when the user pressed OK.
    virtual bool Edit(MailAccount* account) = 0;
};

// Stores the account; when it cannot be stored, tells the user that it holds only until the
// program ends.
void StoreMailAccount(const MailAccount& account, IUserPrompt& prompt);

// The first run: offers this machine's server until the user gives an account, which is then
// stored (and used even when it cannot be), or says to go on without one. False when the program
// is to end.
bool SetUpFirstAccount(IAccountEditor& editor, IUserPrompt& prompt, MailAccount* account);

// The checks of SEND: some recipient, address lists that read to their end, and a subject or the
// user's word to send without. False when the message is not to be sent.
bool ConfirmSend(std::string_view to, std::string_view cc, std::string_view subject, IUserPrompt& prompt);

// Builds the page's message from the account's address and delivers it to the account's server;
// a raised cancel flag ends the delivery.
DeliveryReport SendHtmlMail(const std::string& page, const std::string& to, const std::string& cc,
                            const std::string& subject, const std::string& pageFolder, const MailAccount& account,
                            const SmtpTimeouts& timeouts = {}, const std::atomic<bool>* cancel = nullptr);

// The file mode: writes the page as a message file and opens that with the desktop's mail program.
// The program's exit status: 0 when the file was written and handed over.
int RunFileMode(const MyCommandLineInfo& commandLine);

}  // namespace postrel
