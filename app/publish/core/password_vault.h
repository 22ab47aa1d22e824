// Saved passwords protected for the current user: secret-box encryption (libsodium) with a key
// file of the user's own, readable only by its owner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::publish {

class PasswordVault {
public:
    // keyFile is created (mode 0600, its folder 0700) on the first Protect.
    explicit PasswordVault(std::string keyFile) : keyFile_(std::move(keyFile)) {}
    // "ftp-passwords.key" in quivera/private of the user's data folder.
    static std::string DefaultKeyFile();

    // The protected bytes; nullopt when no key can be had (the password is then not saved).
    std::optional<std::vector<uint8_t>> Protect(const std::string& password) const;
    // The password; nullopt for bytes this user's key did not protect.
    std::optional<std::string> Unprotect(const std::vector<uint8_t>& bytes) const;

private:
    // Reads the key, creating it when missing and create is set. A key file that another user owns
    // or that others may read is refused.
    std::optional<std::vector<uint8_t>> Key(bool create) const;

    std::string keyFile_;
};

}  // namespace qv::publish
