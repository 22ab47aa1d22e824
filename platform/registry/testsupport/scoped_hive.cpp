#include "scoped_hive.h"

#include <cstdlib>

namespace qvtest {

namespace {
constexpr const char* kVariable = "QUIVERA_HIVE_DIR";
}

ScopedHive::ScopedHive() {
    if (const char* value = getenv(kVariable)) previous_ = value;
    setenv(kVariable, folder_.path().c_str(), 1);
}

ScopedHive::~ScopedHive() {
    if (previous_) {
        setenv(kVariable, previous_->c_str(), 1);
    } else {
        unsetenv(kVariable);
    }
}

}  // namespace qvtest
