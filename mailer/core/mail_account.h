// The mail account: the SMTP server, its port and the sender's address, kept in Postrel's
// application profile (HKEY_CURRENT_USER\Software\Marbrook\Postrel, section "Account settings").
#pragma once

#include <string>

namespace postrel {

struct MailAccount {
    std::string server;
    std::string sender;
    int port = -1;  // -1: the account was never set up

    bool IsConfigured() const { return port != -1; }
};

// The range the account dialog accepts for the port.
constexpr int kMinimumPort = 1;
constexpr int kMaximumPort = 64000;
inline bool IsValidPort(int port) { return port >= kMinimumPort && port <= kMaximumPort; }

// What the account dialog offers on the first run: this machine's own server on port 25.
MailAccount FirstRunAccount();

MailAccount ReadMailAccount();
// Writes the port, the server and the address, in that order; true when all three were written.
bool WriteMailAccount(const MailAccount& account);

}  // namespace postrel
