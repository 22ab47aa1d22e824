#include "mail_account.h"

#include "app_profile.h"

namespace postrel {

namespace {

constexpr const char* kSection = "Account settings";

const qv::AppProfile& Profile() {
    static const qv::AppProfile profile("Marbrook", "Postrel");
    return profile;
}

}  // namespace

MailAccount FirstRunAccount() {
    return {"localhost", "your.name@example.com", 25};
}

MailAccount ReadMailAccount() {
    MailAccount account;
    account.port = Profile().GetProfileInt(kSection, "Port", -1);
    account.server = Profile().GetProfileString(kSection, "SMTP Server");
    account.sender = Profile().GetProfileString(kSection, "From Email");
    return account;
}

bool WriteMailAccount(const MailAccount& account) {
    bool written = Profile().WriteProfileInt(kSection, "Port", account.port);
    written = Profile().WriteProfileString(kSection, "SMTP Server", account.server) && written;
    return Profile().WriteProfileString(kSection, "From Email", account.sender) && written;
}

}  // namespace postrel
