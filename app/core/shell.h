// The shell services that every wizard page uses: the accelerator table and help topic of each
// page, opening help and links, and mail to the maker's support.
//
// Help pages and addresses open as links.h says: run to completion so that a failure drives
// the fall-backs, and only web and mail addresses.
#pragma once

#include <Qt>

#include <string>
#include <vector>

namespace qv::wizard {

inline constexpr int kPageCount = 7;

// One accelerator: a key with its modifiers and the command it runs on the active page.
struct Accelerator {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int command;
};

// The table of a page index; empty for pages that have none (and for an index out of range).
const std::vector<Accelerator>& PageAccelerators(int pageIndex);

// The help topic of a page index, such as "Wizard/welcome.html"; "" out of range.
std::string PageHelpTopic(int pageIndex);

// The addresses the help and support commands fall back to, and the support mailbox.
struct ShellAddresses {
    std::string news = "https://www.marbrook.example/quivera/news/";
    std::string onlineHelp = "https://www.marbrook.example/quivera/help/";
    std::string support = "https://www.marbrook.example/quivera/support/";
    std::string supportMail = "support@marbrook.example";
};

inline constexpr const char* kSupportSubject = "Technical Support Marbrook Quivera Pro 3.5  Version: 3, 5, 566";

class ShellCommands {
public:
    // helpFolder holds the help pages ("index.html" and the page topics), programFolder the
    // "Online Help.url" and "Support.url" shortcuts.
    ShellCommands(std::string helpFolder, std::string programFolder, ShellAddresses addresses = {});

    // The help topic of a page; false when it could not be opened.
    bool ShowPageHelp(int pageIndex) const;
    // Help contents; else the address in "Online Help.url"; else the online help page.
    bool OpenHelp() const;
    // The address in "Support.url"; else the support page.
    bool OpenSupportLink() const;
    bool OpenNews() const;
    // A mail to support through the desktop's mail handler, else through xdg-email. The string
    // number of the failure message to show (kMailSendFailed), or 0.
    int MailSupport() const;

private:
    bool OpenShortcutOr(const std::string& shortcutName, const std::string& fallback) const;

    std::string helpFolder_;
    std::string programFolder_;
    ShellAddresses addresses_;
};

}  // namespace qv::wizard
