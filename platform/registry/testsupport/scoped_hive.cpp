#include "scoped_hive.h"

#include <cstdlib>

namespace qvtest {

namespace {

void Set(const std::string& name, const char* value) {
    if (value) {
        setenv(name.c_str(), value, 1);
    } else {
        unsetenv(name.c_str());
    }
}

}  // namespace

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) previous_ = old;
    Set(name_, value);
}

ScopedVariable::~ScopedVariable() {
    Set(name_, previous_ ? previous_->c_str() : nullptr);
}

// The variable is declared after the folder, so it is put back before the folder goes.
ScopedHive::ScopedHive() : variable_("QUIVERA_HIVE_DIR", folder_.path().c_str()) {}

}  // namespace qvtest
