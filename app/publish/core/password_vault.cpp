#include "password_vault.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "paths.h"
#include "folders.h"

namespace qv::publish {

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'P', '1'};

bool ReadExactly(int descriptor, uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t count = read(descriptor, data + done, size - done);
        if (count <= 0) return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

}  // namespace

std::string PasswordVault::DefaultKeyFile() {
    const std::string folder = folders::ProgramFolderOf(folders::UserFolder::Data, "private");
    return folder.empty() ? std::string() : JoinPath(folder, "ftp-passwords.key");
}

std::optional<std::vector<uint8_t>> PasswordVault::Key(bool create) const {
    if (keyFile_.empty() || sodium_init() < 0) return std::nullopt;
    std::vector<uint8_t> key(crypto_secretbox_KEYBYTES);
    int descriptor = open(keyFile_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor >= 0) {
        struct stat info{};
        bool trusted = fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
                       (info.st_mode & 077) == 0;
        bool read = trusted && ReadExactly(descriptor, key.data(), key.size());
        close(descriptor);
        if (read) return key;
        sodium_memzero(key.data(), key.size());
        return std::nullopt;
    }
    if (!create || errno != ENOENT) return std::nullopt;
    const std::string folder = ParentFolder(keyFile_);
    if (!CreateFolders(folder)) return std::nullopt;
    chmod(folder.c_str(), 0700);
    randombytes_buf(key.data(), key.size());
    descriptor = open(keyFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return errno == EEXIST ? Key(false) : std::nullopt;
    bool written = write(descriptor, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    written = close(descriptor) == 0 && written;
    if (!written) {
        unlink(keyFile_.c_str());
        return std::nullopt;
    }
    return key;
}

std::optional<std::vector<uint8_t>> PasswordVault::Protect(const std::string& password) const {
    std::optional<std::vector<uint8_t>> key = Key(true);
    if (!key) return std::nullopt;
    std::vector<uint8_t> bytes(sizeof kMagic + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size());
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    uint8_t* nonce = bytes.data() + sizeof kMagic;
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const uint8_t*>(password.data()),
                          password.size(), nonce, key->data());
    sodium_memzero(key->data(), key->size());
    return bytes;
}

std::optional<std::string> PasswordVault::Unprotect(const std::vector<uint8_t>& bytes) const {
    constexpr size_t kHeader = sizeof kMagic + crypto_secretbox_NONCEBYTES;
    if (bytes.size() < kHeader + crypto_secretbox_MACBYTES || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> key = Key(false);
    if (!key) return std::nullopt;
    std::string password(bytes.size() - kHeader - crypto_secretbox_MACBYTES, '\0');
    const uint8_t* nonce = bytes.data() + sizeof kMagic;
    int opened = crypto_secretbox_open_easy(reinterpret_cast<uint8_t*>(password.data()), nonce + crypto_secretbox_NONCEBYTES,
                                            bytes.size() - kHeader, nonce, key->data());
    sodium_memzero(key->data(), key->size());
    if (opened != 0) return std::nullopt;
    return password;
}

}  // namespace qv::publish
