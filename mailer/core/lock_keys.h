// The keyboard's lock keys as the status bar shows them. Linux keeps the lights of each keyboard
// under /sys/class/leds, one folder per light named "<device>::capslock", "::numlock" or
// "::scrolllock" with its brightness; a lock key counts as on while any keyboard's light is on.
#pragma once

#include <string>

namespace postrel {

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool operator==(const LockKeys&) const = default;
};

inline constexpr const char* kKeyboardLights = "/sys/class/leds";

// The lock keys after the lights in ledFolder; all off when it cannot be read.
LockKeys ReadLockKeys(const std::string& ledFolder = kKeyboardLights);

}  // namespace postrel
