// A fresh, empty settings hive for one test: makes a private folder, points QUIVERA_HIVE_DIR at
// it, and on destruction restores the variable and removes the folder. Child processes started
// while it lives inherit the variable and so share the hive.
#pragma once

#include <optional>
#include <string>

#include "test_support.h"

namespace qvtest {

// Sets (or, with null, unsets) an environment variable and puts back what was there when it goes.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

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

}  // namespace qvtest
