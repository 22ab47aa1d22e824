// The application profile: a program's settings under
// HKEY_CURRENT_USER\Software\<company>\<application>, one sub-key per section (an empty section
// name means the application key itself), as the framework's profile functions kept them.
//
// The company, application and section names are each one key name, taken whole. Reading never
// creates a key; writing creates what is missing. Integers are REG_DWORD values, strings REG_SZ
// with their terminating NUL, binary data REG_BINARY. A value of another type than the one asked
// for reads as missing, so its default is answered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class AppProfile {
public:
    AppProfile(std::string company, std::string application);

    int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) const;
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view defaultValue = {}) const;
    // False (and data emptied) when the value is missing.
    bool GetProfileBinary(std::string_view section, std::string_view entry, std::vector<uint8_t>* data) const;

    // True when the value was written.
    bool WriteProfileInt(std::string_view section, std::string_view entry, int value) const;
    bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) const;
    bool WriteProfileBinary(std::string_view section, std::string_view entry, const std::vector<uint8_t>& data) const;
    // True when the value is gone afterwards (also when it was never there).
    bool DeleteProfileValue(std::string_view section, std::string_view entry) const;

    const std::string& company() const { return company_; }
    const std::string& application() const { return application_; }

private:
    std::string company_;
    std::string application_;
};

}  // namespace qv
