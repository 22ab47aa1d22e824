#include "hive_location.h"

#include <cstdlib>

#include "folders.h"
#include "module.h"
#include "paths.h"

namespace qv::hive {

std::string StoreFile(StoreScope scope) {
    const char* name = scope == StoreScope::User ? "user.hive" : "machine.hive";
    const char* chosen = std::getenv("QUIVERA_HIVE_DIR");
    if (chosen && *chosen) return JoinPath(chosen, name);
    std::string base;
    if (scope == StoreScope::Machine) {
        std::string program = ProgramFolder();
        if (!program.empty()) base = JoinPath(ParentFolder(program), "etc");
    } else {
        base = folders::BaseFolder(folders::UserFolder::Config);
    }
    // Never a folder relative to wherever the program happens to run.
    if (base.empty() || base.front() != '/') return std::string();
    return JoinPath(base, std::string("quivera/") + name);
}

}  // namespace qv::hive
