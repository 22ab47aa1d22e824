#include "folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include "paths.h"

namespace qv::folders {

namespace {

constexpr const char* kProgramName = "quivera";

// The variable's value when it is an absolute path, else "".
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value == '/' ? value : "";
}

std::string HomeFolder() {
    std::string home = AbsoluteVariable("HOME");
    if (!home.empty()) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir && *user->pw_dir == '/' ? user->pw_dir : "";
}

// A folder that is ours alone: a real folder (not a link), owned by us, closed to others.
bool IsPrivateFolder(const std::string& folder) {
    struct stat status{};
    if (lstat(folder.c_str(), &status) != 0) return false;
    return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

// Six characters a name can hold, different on every call.
std::string RandomCharacters() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
    std::string text(6, ' ');
    for (char& c : text) c = kAlphabet[pick(generator)];
    return text;
}

// The runtime folder made for us under the temporary folder when the session gives none.
std::string FallbackRuntimeFolder() {
    std::string folder = JoinPath(TemporaryFolder(), "quivera-runtime-" + std::to_string(getuid()));
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    return IsPrivateFolder(folder) ? folder : "";
}

}  // namespace

std::string BaseFolder(UserFolder kind) {
    struct Rule {
        const char* variable;
        const char* belowHome;
    };
    static constexpr Rule kRules[] = {{"XDG_DATA_HOME", ".local/share"},
                                      {"XDG_STATE_HOME", ".local/state"},
                                      {"XDG_CONFIG_HOME", ".config"},
                                      {"XDG_CACHE_HOME", ".cache"}};
    if (kind == UserFolder::Runtime) {
        std::string session = AbsoluteVariable("XDG_RUNTIME_DIR");
        return IsPrivateFolder(session) ? session : FallbackRuntimeFolder();
    }
    const Rule& rule = kRules[static_cast<int>(kind)];
    std::string chosen = AbsoluteVariable(rule.variable);
    if (!chosen.empty()) return chosen;
    std::string home = HomeFolder();
    return home.empty() ? home : JoinPath(home, rule.belowHome);
}

std::string ProgramFolderOf(UserFolder kind, std::string_view sub) {
    std::string base = BaseFolder(kind);
    if (base.empty()) return base;
    std::string folder = JoinPath(base, kProgramName);
    if (!sub.empty()) folder = JoinPath(folder, sub);
    return CreateFolders(folder) ? folder : std::string();
}

std::string TemporaryFolder() {
    std::string chosen = AbsoluteVariable("TMPDIR");
    return chosen.empty() ? "/tmp" : chosen;
}

std::string CreatePrivateFolder(std::string_view prefix, std::string_view parent) {
    std::string pattern = JoinPath(parent.empty() ? TemporaryFolder() : std::string(parent), prefix);
    pattern += "XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

std::optional<PrivateFile> PrivateFile::Create(std::string_view folder, std::string_view prefix,
                                               std::string_view suffix) {
    std::string base = folder.empty() ? TemporaryFolder() : std::string(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        name.append(RandomCharacters()).append(suffix);
        std::string path = JoinPath(base, name);
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) return PrivateFile(fd, std::move(path));
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

PrivateFile::PrivateFile(PrivateFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

PrivateFile& PrivateFile::operator=(PrivateFile&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

PrivateFile::~PrivateFile() {
    Close();
}

int PrivateFile::TakeDescriptor() {
    return std::exchange(fd_, -1);
}

void PrivateFile::Remove() {
    Close();
    if (!path_.empty()) unlink(path_.c_str());
    path_.clear();
}

void PrivateFile::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace qv::folders
