#include "user_folders.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "paths.h"

namespace qv::publish {

namespace {

std::string BaseFolder(const char* variable, const char* fallbackBelowHome) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') return value;
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? JoinPath(home, fallbackBelowHome) : std::string();
}

std::string MadeFolder(const std::string& folder, mode_t mode) {
    if (folder.empty() || !CreateFolders(folder)) return {};
    chmod(folder.c_str(), mode);
    return folder;
}

}  // namespace

std::string UserStateFolder() {
    std::string base = BaseFolder("XDG_STATE_HOME", ".local/state");
    return base.empty() ? base : MadeFolder(JoinPath(base, "quivera"), 0700);
}

std::string UserPrivateDataFolder() {
    std::string base = BaseFolder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? base : MadeFolder(JoinPath(base, "quivera/private"), 0700);
}

int CreatePrivateTempFile(std::string* path) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = JoinPath(tmp && *tmp == '/' ? tmp : "/tmp", "qv-XXXXXX");
    if (!mkdtemp(folder.data())) return -1;
    std::string name = JoinPath(folder, "download-XXXXXX");
    int descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) {
        rmdir(folder.c_str());
        return -1;
    }
    *path = name;
    return descriptor;
}

void RemovePrivateTempFile(const std::string& path) {
    unlink(path.c_str());
    rmdir(ParentFolder(path).c_str());
}

}  // namespace qv::publish
