// Where the two store files lie (see registry.h).
#pragma once

#include <string>

namespace qv::hive {

enum class StoreScope { User, Machine };

// The store file for a scope as the environment says now; "" when no folder can be found.
std::string StoreFile(StoreScope scope);

}  // namespace qv::hive
