// Reads arbitrary bytes as an INI profile and asks for names taken from the input itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ini_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qv::IniProfile ini = qv::IniProfile::FromText(bytes);
    for (const std::string& section : ini.SectionNames()) {
        for (const std::string& key : ini.KeyNames(section)) {
            ini.GetString(section, key, "default ", 7);
            ini.GetInt(section, key, -1);
        }
    }
    ini.Find("General", "Name");
    return 0;
}
