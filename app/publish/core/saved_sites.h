// The saved FTP sites of the address box, newest first, kept in the FTPSites section.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app_profile.h"
#include "password_vault.h"

namespace qv::publish {

// A saved site as the address box keeps it.
struct FtpSiteInfo {
    bool anonymous = false;
    bool savePassword = false;
    std::string server;    // the address as typed, the entry's text
    std::string login;
    std::string password;  // kept only while savePassword is set
};

// One entry of the address box: its text and, once known, its record.
struct SiteEntry {
    std::string text;
    std::optional<FtpSiteInfo> record;
};

// The dialog's log-in fields.
struct LoginFields {
    bool anonymous = false;
    bool savePassword = false;
    std::string login;
    std::string password;
};

constexpr size_t kMaxSites = 10;

// An address without the user and password typed into it ("ftp://me:pw@host/x" is kept as
// "ftp://host/x"), so that credentials never stand in the site list in the clear.
std::string AddressWithoutCredentials(const std::string& address);

class SiteList {
public:
    // Fills the list from the profile; sites with an empty address are skipped.
    void Load(const AppProfile& profile, const PasswordVault& vault);
    // Writes the list; the values of indices at or above the new count are deleted, and so is
    // the password of every site that does not save it.
    void Save(const AppProfile& profile, const PasswordVault& vault) const;

    // Puts an address first (an entry with exactly that text is removed first), keeping at most
    // ten entries; answers the text the entry got.
    std::string PutFirst(const std::string& address);
    // Copies the log-in fields into the record of entry index (made when missing).
    void SaveCurrentSite(size_t index, const LoginFields& fields);
    // The log-in fields of an entry's record; nullopt when it has none.
    std::optional<LoginFields> FieldsOf(size_t index) const;

    const std::vector<SiteEntry>& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }

private:
    std::vector<SiteEntry> entries_;
};

}  // namespace qv::publish
