#include "app_profile.h"

#include "registry.h"

namespace qv {

namespace {

// Opens (or, with create, makes) Software\<company>\<application>\<section> of the current user;
// a section made or opened for writing can be changed.
HKEY OpenSection(const AppProfile& profile, std::string_view section, bool create, bool write = false) {
    const std::string_view names[] = {"Software", profile.company(), profile.application(), section};
    REGSAM access = create || write ? KEY_READ | KEY_WRITE : KEY_READ;
    HKEY key = HKEY_CURRENT_USER;
    for (std::string_view name : names) {
        HKEY next = nullptr;
        LSTATUS status = create ? RegCreateChild(key, name, access, &next) : RegOpenChild(key, name, access, &next);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS) return nullptr;
        key = next;
    }
    return key;
}

// Reads a value of the given type; REG_EXPAND_SZ counts as text too.
bool Read(const AppProfile& profile, std::string_view section, std::string_view entry, uint32_t type,
          std::vector<uint8_t>* data) {
    ScopedKey key(OpenSection(profile, section, false));
    uint32_t found = REG_NONE;
    return key && RegQueryValue(key.get(), entry, &found, data) == ERROR_SUCCESS &&
           (found == type || (type == REG_SZ && found == REG_EXPAND_SZ));
}

template <typename Setter>
bool Write(const AppProfile& profile, std::string_view section, Setter set) {
    ScopedKey key(OpenSection(profile, section, true));
    return key && set(key.get()) == ERROR_SUCCESS;
}

}  // namespace

AppProfile::AppProfile(std::string company, std::string application)
    : company_(std::move(company)), application_(std::move(application)) {}

int AppProfile::GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) const {
    std::vector<uint8_t> data;
    uint32_t value = 0;
    if (!Read(*this, section, entry, REG_DWORD, &data) || !RegDwordFromBytes(data, &value)) return defaultValue;
    return static_cast<int>(value);
}

std::string AppProfile::GetProfileString(std::string_view section, std::string_view entry,
                                         std::string_view defaultValue) const {
    std::vector<uint8_t> data;
    if (!Read(*this, section, entry, REG_SZ, &data)) return std::string(defaultValue);
    return RegValueText(data);
}

bool AppProfile::GetProfileBinary(std::string_view section, std::string_view entry,
                                  std::vector<uint8_t>* data) const {
    if (Read(*this, section, entry, REG_BINARY, data)) return true;
    data->clear();
    return false;
}

bool AppProfile::WriteProfileInt(std::string_view section, std::string_view entry, int value) const {
    return Write(*this, section, [&](HKEY key) { return RegSetDword(key, entry, static_cast<uint32_t>(value)); });
}

bool AppProfile::WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) const {
    return Write(*this, section, [&](HKEY key) { return RegSetString(key, entry, value); });
}

bool AppProfile::WriteProfileBinary(std::string_view section, std::string_view entry,
                                    const std::vector<uint8_t>& data) const {
    return Write(*this, section, [&](HKEY key) { return RegSetValue(key, entry, REG_BINARY, data.data(), data.size()); });
}

bool AppProfile::DeleteProfileValue(std::string_view section, std::string_view entry) const {
    ScopedKey key(OpenSection(*this, section, false, true));
    if (!key) return true;
    LSTATUS status = RegDeleteValue(key.get(), entry);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace qv
