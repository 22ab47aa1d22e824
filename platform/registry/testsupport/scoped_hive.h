// A fresh, empty settings hive for one test: makes a private folder, points QUIVERA_HIVE_DIR at
// it, and on destruction restores the variable and removes the folder. Child processes started
// while it lives inherit the variable and so share the hive.
#pragma once

#include <string>

#include "test_support.h"

namespace qvtest {

class ScopedHive {
public:
    ScopedHive();

    // The folder holding both store files.
    const std::string& folder() const { return folder_.path(); }
    std::string UserStoreFile() const { return folder_ / "user.hive"; }
    std::string MachineStoreFile() const { return folder_ / "machine.hive"; }

private:
    TempFolder folder_;
    ScopedVariable variable_;
};

// Whether the key at a '\' path below HKEY_CURRENT_USER exists.
bool UserKeyExists(const std::string& path);

}  // namespace qvtest
