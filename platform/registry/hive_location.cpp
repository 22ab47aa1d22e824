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
    std::string base;
    if (scope == StoreScope::Machine) {
        std::string program = ProgramFolder();
        if (!program.empty()) base = JoinPath(ParentFolder(program), "etc");
    } else {
        base = Environment("XDG_CONFIG_HOME");
        std::string home = HomeFolder();
        if ((base.empty() || base.front() != '/') && !home.empty()) base = JoinPath(home, ".config");
    }
    // Never a folder relative to wherever the program happens to run.
    if (base.empty() || base.front() != '/') return std::string();
    return JoinPath(base, std::string("quivera/") + name);
}

}  // namespace qv::hive
