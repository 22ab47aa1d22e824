#include "ini_profile.h"

#include <fstream>
#include <sstream>

#include "paths.h"
#include "text.h"

namespace qv {

namespace {

// Lines never hold a line end, so only blanks, tabs and the like are trimmed.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && AsciiIsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && AsciiIsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string DecodeProfileText(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    bool littleEndian = bytes.substr(0, 2) == "\xFF\xFE";
    if (littleEndian || bytes.substr(0, 2) == "\xFE\xFF") {
        std::u16string units;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            auto first = static_cast<unsigned char>(bytes[i]);
            auto second = static_cast<unsigned char>(bytes[i + 1]);
            units += static_cast<char16_t>(littleEndian ? first | (second << 8) : (first << 8) | second);
        }
        return Utf16ToUtf8(units);
    }
    return DecodeFileText(bytes);
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Cuts text to at most maxLength bytes without splitting a UTF-8 sequence.
std::string Cut(std::string_view text, size_t maxLength) {
    if (text.size() <= maxLength) return std::string(text);
    size_t end = maxLength;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

}  // namespace

IniProfile IniProfile::FromText(std::string_view bytes) {
    IniProfile profile;
    std::string text = DecodeProfileText(bytes);
    Section* current = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string_view line = Trim(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            std::string_view name = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
            profile.sections_.push_back(Section{std::string(Trim(name)), {}});
            current = &profile.sections_.back();
            continue;
        }
        size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos) continue;
        current->entries.push_back(
            Entry{std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1)))});
    }
    return profile;
}

IniProfile IniProfile::FromFile(const std::string& path) {
    std::ifstream in(NormaliseSeparators(path), std::ios::binary);
    if (!in) return IniProfile();
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return FromText(bytes.str());
}

const IniProfile::Section* IniProfile::FindSection(std::string_view section) const {
    for (const Section& candidate : sections_) {
        if (AsciiEqualsNoCase(candidate.name, section)) return &candidate;
    }
    return nullptr;
}

std::optional<std::string> IniProfile::Find(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    if (!found) return std::nullopt;
    for (const Entry& entry : found->entries) {
        if (AsciiEqualsNoCase(entry.key, key)) return std::string(Unquoted(entry.value));
    }
    return std::nullopt;
}

std::string IniProfile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                  size_t maxLength) const {
    std::optional<std::string> value = Find(section, key);
    if (value) return Cut(*value, maxLength);
    while (!defaultValue.empty() && defaultValue.back() == ' ') defaultValue.remove_suffix(1);
    return Cut(defaultValue, maxLength);
}

int IniProfile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    std::optional<std::string> value = Find(section, key);
    if (!value || value->empty()) return defaultValue;
    return AtoI(*value);
}

std::vector<std::string> IniProfile::SectionNames() const {
    std::vector<std::string> names;
    for (const Section& section : sections_) names.push_back(section.name);
    return names;
}

std::vector<std::string> IniProfile::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* found = FindSection(section)) {
        for (const Entry& entry : found->entries) names.push_back(entry.key);
    }
    return names;
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& path, size_t maxLength) {
    return IniProfile::FromFile(path).GetString(section, key, defaultValue, maxLength);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, const std::string& path) {
    return IniProfile::FromFile(path).GetInt(section, key, defaultValue);
}

}  // namespace qv
