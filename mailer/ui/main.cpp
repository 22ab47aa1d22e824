// Postrel: mails an HTML page with its pictures, or writes it as a message file (-L).
#include <QApplication>

#include "account_dialog.h"
#include "main_frame.h"
#include "qt_prompt.h"
#include "user_prompt.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    postrel::MyCommandLineInfo commandLine = postrel::ParseMailerCommandLine(arguments);
    // The file mode opens no window.
    if (commandLine.fileMode) return postrel::RunFileMode(commandLine);

    QApplication application(argc, argv);
    QApplication::setApplicationName("Postrel");
    qv::ui::CQtUserPrompt prompt("Postrel");
    SetUserPrompt(&prompt);

    postrel::MailAccount account = postrel::ReadMailAccount();
    int status = 0;
    if (account.IsConfigured() || [&] {
            postrel::AccountDialogEditor editor;
            return postrel::SetUpFirstAccount(editor, prompt, &account);
        }()) {
        postrel::CMainFrame frame(commandLine.pageFile, commandLine.subject, account);
        frame.show();
        status = application.exec();
    }
    SetUserPrompt(nullptr);
    return status;
}
