// Small helpers for the hive tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry.h"

namespace hivetest {

// A key holder that converts to its handle, to keep the calls in the tests short.
struct Key : ScopedKey {
    operator HKEY() const { return get(); }  // NOLINT(google-explicit-constructor)
};

inline std::vector<std::string> SubKeyNames(HKEY key) {
    std::vector<std::string> names;
    std::string name;
    for (uint32_t i = 0; RegEnumKey(key, i, &name) == ERROR_SUCCESS; ++i) names.push_back(name);
    return names;
}

inline std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    std::string name;
    for (uint32_t i = 0; RegEnumValue(key, i, &name) == ERROR_SUCCESS; ++i) names.push_back(name);
    return names;
}

inline std::vector<uint8_t> Bytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace hivetest
