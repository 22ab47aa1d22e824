// The reader of INI profile files (such as a template's info.td) with the rules of the Windows
// private-profile functions:
// - "[name]" starts a section; "key=value" lines belong to the section above them; lines before
//   the first section, lines without '=' and lines starting with ';' are ignored;
// - names and values are trimmed of blanks, section and key names match without regard to ASCII
//   case, and the first match wins: a repeated section or key is never reached;
// - a value enclosed in one pair of matching double or single quotes is read without them;
// - text is UTF-8, or Windows-1252 when it is not valid UTF-8; a UTF-8 or UTF-16 byte-order mark
//   is honoured.
// The one-call functions read the file afresh on every call, as the Windows calls did.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class IniProfile {
public:
    static IniProfile FromText(std::string_view bytes);
    // A missing or unreadable file reads as empty; '\' in the path counts as '/'.
    static IniProfile FromFile(const std::string& path);

    // The value of the first matching key of the first matching section, quotes removed.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // GetPrivateProfileString: the value, or the default without its trailing blanks, cut to at
    // most maxLength bytes (never inside a UTF-8 character).
    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          size_t maxLength = 4095) const;
    // GetPrivateProfileInt: the value read as a decimal integer (leading digits, clamped to the int
    // range, 0 when it has none); the default when the key is missing or its value empty.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

    std::vector<std::string> SectionNames() const;
    // The keys of the first section of that name, in file order.
    std::vector<std::string> KeyNames(std::string_view section) const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* FindSection(std::string_view section) const;

    std::vector<Section> sections_;
};

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& path, size_t maxLength = 4095);
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, const std::string& path);

}  // namespace qv
