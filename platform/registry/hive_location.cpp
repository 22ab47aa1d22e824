#include "hive_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "module.h"
#include "paths.h"

namespace qv::hive {

namespace {

std::string Environment(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

}  // namespace

std::string StoreFile(StoreScope scope) {
    const char* name = scope == StoreScope::User ? "user.hive" : "machine.hive";
    std::string chosen = Environment("QUIVERA_HIVE_DIR");
    if (!chosen.empty()) return JoinPath(chosen, name);
    if (scope == StoreScope::Machine) return JoinPath(ParentFolder(ProgramFolder()), std::string("etc/quivera/") + name);
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') config = JoinPath(HomeFolder(), ".config");
    return JoinPath(config, std::string("quivera/") + name);
}

}  // namespace qv::hive
