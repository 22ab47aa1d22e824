#include "lock_keys.h"

#include <filesystem>
#include <fstream>

namespace postrel {

namespace {

bool IsLit(const std::filesystem::path& light) {
    std::ifstream file(light / "brightness");
    int brightness = 0;
    return file >> brightness && brightness > 0;
}

}  // namespace

LockKeys ReadLockKeys(const std::string& ledFolder) {
    LockKeys keys;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ledFolder, error)) {
        std::string name = entry.path().filename().string();
        bool* key = name.ends_with("::capslock")     ? &keys.caps
                    : name.ends_with("::numlock")    ? &keys.num
                    : name.ends_with("::scrolllock") ? &keys.scroll
                                                         : nullptr;
        if (key && !*key) *key = IsLit(entry.path());
    }
    return keys;
}

}  // namespace postrel
