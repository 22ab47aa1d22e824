#include "saved_sites.h"

#include "inet.h"

namespace qv::publish {

namespace {

constexpr const char* kSection = "FTPSites";
constexpr int kAnonymousBit = 2;
constexpr int kPasswordBit = 1;

std::string Name(const char* prefix, size_t index) { return prefix + std::to_string(index); }

}  // namespace

std::string AddressWithoutCredentials(const std::string& address) {
    size_t scheme = address.find("://");
    size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    size_t end = address.find('/', authority);
    size_t at = address.rfind('@', end == std::string::npos ? address.size() : end);
    if (at == std::string::npos || at < authority) return address;
    return address.substr(0, authority) + address.substr(at + 1);
}

void SiteList::Load(const AppProfile& profile, const PasswordVault& vault) {
    entries_.clear();
    int count = profile.GetProfileInt(kSection, "Count", 0);
    for (int i = 0; i < count; ++i) {
        const size_t index = static_cast<size_t>(i);
        FtpSiteInfo site;
        site.server = profile.GetProfileString(kSection, Name("Server", index));
        if (site.server.empty()) continue;
        int config = profile.GetProfileInt(kSection, Name("Config", index), 0);
        if (config & kAnonymousBit) {
            site.anonymous = true;
        } else {
            site.login = profile.GetProfileString(kSection, Name("Login", index));
            if (config & kPasswordBit) {
                site.savePassword = true;
                std::vector<uint8_t> bytes;
                if (profile.GetProfileBinary(kSection, Name("PWD", index), &bytes)) {
                    site.password = vault.Unprotect(bytes).value_or("");
                } else {
                    // An earlier version kept the password as a plain string.
                    site.password = profile.GetProfileString(kSection, Name("PWD", index));
                }
            }
        }
        entries_.push_back({site.server, site});
    }
}

void SiteList::Save(const AppProfile& profile, const PasswordVault& vault) const {
    const size_t previous = static_cast<size_t>(std::max(0, profile.GetProfileInt(kSection, "Count", 0)));
    profile.WriteProfileInt(kSection, "Count", static_cast<int>(entries_.size()));
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].record) continue;
        const FtpSiteInfo& site = *entries_[i].record;
        profile.WriteProfileString(kSection, Name("Server", i), site.server);
        profile.WriteProfileString(kSection, Name("Login", i), site.login);
        int config = site.anonymous ? kAnonymousBit : 0;
        std::optional<std::vector<uint8_t>> protectedPassword;
        if (site.savePassword) protectedPassword = vault.Protect(site.password);
        if (protectedPassword) {
            profile.WriteProfileBinary(kSection, Name("PWD", i), *protectedPassword);
            config |= kPasswordBit;
        } else {
            profile.DeleteProfileValue(kSection, Name("PWD", i));
        }
        profile.WriteProfileInt(kSection, Name("Config", i), config);
    }
    for (size_t i = entries_.size(); i < std::max(previous, kMaxSites + 1); ++i) {
        for (const char* prefix : {"Server", "Login", "PWD", "Config"}) profile.DeleteProfileValue(kSection, Name(prefix, i));
    }
}

std::string SiteList::PutFirst(const std::string& address) {
    const std::string text = AddressWithoutCredentials(address);
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].text == text) {
            SiteEntry kept = std::move(entries_[i]);
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            entries_.insert(entries_.begin(), std::move(kept));
            return text;
        }
    }
    entries_.insert(entries_.begin(), SiteEntry{text, std::nullopt});
    if (entries_.size() > kMaxSites) entries_.resize(kMaxSites);
    return text;
}

void SiteList::SaveCurrentSite(size_t index, const LoginFields& fields) {
    if (index >= entries_.size()) return;
    SiteEntry& entry = entries_[index];
    if (!entry.record) entry.record = FtpSiteInfo{};
    FtpSiteInfo& site = *entry.record;
    site.server = entry.text;
    site.anonymous = fields.anonymous;
    site.login = fields.login;
    site.savePassword = fields.savePassword;
    site.password = fields.savePassword ? fields.password : std::string();
}

std::optional<LoginFields> SiteList::FieldsOf(size_t index) const {
    if (index >= entries_.size() || !entries_[index].record) return std::nullopt;
    const FtpSiteInfo& site = *entries_[index].record;
    return LoginFields{site.anonymous, site.savePassword, site.login, site.savePassword ? site.password : ""};
}

}  // namespace qv::publish
