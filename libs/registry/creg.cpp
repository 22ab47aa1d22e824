#include "creg.h"

#include <algorithm>
#include <vector>

#include "ini_profile.h"

namespace {

constexpr REGSAM kAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
constexpr size_t kMaxProfileText = 4095;

const char* Text(const char* text) {
    return text ? text : "";
}

// Up to four bytes of a value as a little-endian integer, or the default.
int ReadShortInt(HKEY key, const char* valueName, int defaultValue) {
    std::vector<uint8_t> data;
    if (!key || RegQueryValue(key, Text(valueName), nullptr, &data) != ERROR_SUCCESS || data.size() > 4) {
        return defaultValue;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < data.size(); ++i) value |= static_cast<uint32_t>(data[i]) << (8 * i);
    return static_cast<int>(value);
}

// Sets kept to the default, then to the value's text when it can be read.
const std::string& ReadText(std::string& kept, HKEY key, const char* valueName, const char* defaultText) {
    kept = Text(defaultText);
    std::vector<uint8_t> data;
    if (key && RegQueryValue(key, Text(valueName), nullptr, &data) == ERROR_SUCCESS) kept = RegValueText(data);
    return kept;
}

HKEY OpenExisting(HKEY root, const char* subKey) {
    HKEY key = nullptr;
    if (RegOpenKey(root, Text(subKey), kAccess, &key) != ERROR_SUCCESS) return nullptr;
    return key;
}

// software\<company>, created below an existing software key.
HKEY OpenCompany(const std::string& company) {
    ScopedKey software(OpenExisting(HKEY_CURRENT_USER, "software"));
    HKEY key = nullptr;
    if (!software || RegCreateChild(software.get(), company, kAccess, &key) != ERROR_SUCCESS) return nullptr;
    return key;
}

std::string& KeptHkeyString() {
    thread_local std::string kept;
    return kept;
}

std::string& KeptProfileString() {
    thread_local std::string kept;
    return kept;
}

}  // namespace

CReg::CReg(const char* company, const char* application) : company_(Text(company)), application_(Text(application)) {}

CReg::CReg(const CReg& other) = default;
CReg& CReg::operator=(const CReg& other) = default;
CReg::~CReg() = default;

HKEY CReg::GetPluginRegistryKey() const {
    ScopedKey company(OpenCompany(company_));
    HKEY application = nullptr;
    if (!company || RegCreateChild(company.get(), application_, kAccess, &application) != ERROR_SUCCESS) return nullptr;
    return application;
}

HKEY CReg::GetSectionKey(const char* section) const {
    ScopedKey application(GetPluginRegistryKey());
    return GetSectionKey(application.get(), section);
}

HKEY CReg::GetSectionKey(HKEY parent, const char* section) const {
    if (!parent) return nullptr;
    HKEY key = nullptr;
    if (RegCreateChild(parent, Text(section), kAccess, &key) != ERROR_SUCCESS) return nullptr;
    return key;
}

int CReg::GetIntFromHKEY(HKEY root, const char* subKey, const char* valueName, int defaultValue) const {
    ScopedKey key(OpenExisting(root, subKey));
    return ReadShortInt(key.get(), valueName, defaultValue);
}

int CReg::GetProfileIntA(const char* section, const char* valueName, int defaultValue, const char* fileName) const {
    try {
        if (fileName) return qv::GetPrivateProfileInt(Text(section), Text(valueName), defaultValue, fileName);
        ScopedKey key(GetSectionKey(section));
        return ReadShortInt(key.get(), valueName, defaultValue);
    } catch (...) {
        return defaultValue;
    }
}

const std::string& CReg::GetStringFromHKEY(HKEY root, const char* subKey, const char* valueName,
                                           const char* defaultText) const {
    std::string& kept = KeptHkeyString();
    try {
        ScopedKey key(OpenExisting(root, subKey));
        return ReadText(kept, key.get(), valueName, defaultText);
    } catch (...) {
        kept.clear();
        return kept;
    }
}

const std::string& CReg::GetProfileStringA(const char* section, const char* valueName, const char* defaultText,
                                           const char* fileName) const {
    std::string& kept = KeptProfileString();
    try {
        if (fileName) {
            kept = qv::GetPrivateProfileString(Text(section), Text(valueName), Text(defaultText), fileName,
                                               kMaxProfileText);
            return kept;
        }
        ScopedKey key(GetSectionKey(section));
        return ReadText(kept, key.get(), valueName, defaultText);
    } catch (...) {
        kept.clear();
        return kept;
    }
}

int CReg::GetProfileBinary(const char* section, const char* valueName, uint8_t** data, unsigned* count,
                           const char* raw) const {
    if (!data || !count) return 0;
    *data = nullptr;
    *count = 0;
    try {
        std::vector<uint8_t> bytes;
        if (raw) {
            ScopedKey key(GetSectionKey(section));
            if (!key.get() || RegQueryValue(key.get(), Text(valueName), nullptr, &bytes) != ERROR_SUCCESS) return 0;
        } else {
            const std::string letters = GetProfileStringA(section, valueName, nullptr);
            if (letters.size() < 2) return 0;
            for (size_t i = 0; i + 1 < letters.size(); i += 2) {
                auto low = static_cast<uint8_t>(letters[i] - 'A');
                auto high = static_cast<uint8_t>(letters[i + 1] - 'A');
                bytes.push_back(static_cast<uint8_t>((high << 4) | (low & 0x0F)));
            }
        }
        *data = new uint8_t[bytes.empty() ? 1 : bytes.size()];
        std::copy(bytes.begin(), bytes.end(), *data);
        *count = static_cast<unsigned>(bytes.size());
        return 1;
    } catch (...) {
        delete[] *data;
        *data = nullptr;
        *count = 0;
        return 0;
    }
}

bool CReg::SetString(HKEY parent, const char* section, const char* valueName, const char* text) const {
    try {
        ScopedKey key(parent ? GetSectionKey(parent, section) : GetSectionKey(section));
        std::string_view value = Text(text);
        return key.get() && RegSetValue(key.get(), Text(valueName), REG_SZ, value.data(), value.size()) == ERROR_SUCCESS;
    } catch (...) {
        return false;
    }
}

bool CReg::SetInt(HKEY parent, const char* section, const char* valueName, int value) const {
    try {
        ScopedKey key(parent ? GetSectionKey(parent, section) : GetSectionKey(section));
        return key.get() && RegSetDword(key.get(), Text(valueName), static_cast<uint32_t>(value)) == ERROR_SUCCESS;
    } catch (...) {
        return false;
    }
}

bool CReg::DeletePluginKey() const {
    // An empty name would make this delete software\<application> or the whole maker's key.
    if (company_.empty() || application_.empty()) return false;
    try {
        ScopedKey company(OpenCompany(company_));
        return company && RegDeleteChild(company.get(), application_) == ERROR_SUCCESS;
    } catch (...) {
        return false;
    }
}
