#include "scoped_hive.h"

#include "registry.h"

namespace qvtest {

// The variable is declared after the folder, so it is put back before the folder goes.
ScopedHive::ScopedHive() : variable_("QUIVERA_HIVE_DIR", folder_.path().c_str()) {}

bool UserKeyExists(const std::string& path) {
    ScopedKey key;
    return RegOpenKey(HKEY_CURRENT_USER, path, KEY_READ, key.out()) == ERROR_SUCCESS;
}

}  // namespace qvtest
