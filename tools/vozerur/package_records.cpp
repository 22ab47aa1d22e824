#include "package_records.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "byte_order.h"
#include "paths.h"
#include "text.h"

namespace qv {

namespace {

bool PutText(uint8_t* at, std::string_view text) {
    if (text.size() >= kThemePackageTextField || text.find('\0') != std::string_view::npos) return false;
    std::memset(at, 0, kThemePackageTextField);
    std::memcpy(at, text.data(), text.size());
    return true;
}

// The field up to its NUL; a field that has none ends with the field.
std::string GetText(const uint8_t* at) {
    const uint8_t* end = std::find(at, at + kThemePackageTextField, 0);
    return DecodeFileText(std::string_view(reinterpret_cast<const char*>(at), static_cast<size_t>(end - at)));
}

int16_t Clamp16(int value) { return static_cast<int16_t>(std::clamp(value, INT16_MIN + 0, INT16_MAX + 0)); }

}  // namespace

std::optional<HeaderBytes> EncodeHeader(const ThemePackageHeader& header) {
    HeaderBytes bytes{};
    WriteLittle32(&bytes[0], header.HeaderSize);
    WriteLittle32(&bytes[4], header.Format);
    if (!PutText(&bytes[8], header.Name) || !PutText(&bytes[72], header.PluginName) ||
        !PutText(&bytes[136], header.Description)) {
        return std::nullopt;
    }
    WriteLittle16(&bytes[200], static_cast<uint16_t>(header.Major));
    WriteLittle16(&bytes[202], static_cast<uint16_t>(header.Minor));
    return bytes;
}

std::optional<EntryBytes> EncodeEntry(const ThemePackageEntry& entry) {
    EntryBytes bytes{};
    WriteLittle32(&bytes[0], entry.Size);
    if (!PutText(&bytes[4], entry.Name)) return std::nullopt;
    return bytes;
}

ThemePackageHeader DecodeHeader(const HeaderBytes& bytes) {
    ThemePackageHeader header;
    header.HeaderSize = ReadLittle32(&bytes[0]);
    header.Format = ReadLittle32(&bytes[4]);
    header.Name = GetText(&bytes[8]);
    header.PluginName = GetText(&bytes[72]);
    header.Description = GetText(&bytes[136]);
    header.Major = static_cast<int16_t>(ReadLittle16(&bytes[200]));
    header.Minor = static_cast<int16_t>(ReadLittle16(&bytes[202]));
    return header;
}

ThemePackageEntry DecodeEntry(const EntryBytes& bytes) {
    return ThemePackageEntry{ReadLittle32(&bytes[0]), GetText(&bytes[4])};
}

CopyResult CopyBytes(IStream* from, IStream* to, uint64_t size) {
    constexpr uint64_t kChunk = 64 * 1024;
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min(size, kChunk)));
    for (uint64_t left = size; left > 0;) {
        size_t part = static_cast<size_t>(std::min<uint64_t>(left, chunk.size()));
        size_t read = 0;
        if (Failed(from->Read(chunk.data(), part, &read)) || read != part) return CopyResult::SourceEnded;
        if (Failed(to->Write(chunk.data(), part, nullptr))) return CopyResult::WriteFailed;
        left -= part;
    }
    return CopyResult::Copied;
}

bool IsPlainPackageName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

bool IsModuleFileName(std::string_view name) {
    std::string extension = FileExtension(name);
    if (extension.size() + 1 >= name.size()) return false;
    return AsciiEqualsNoCase(extension, "dll") || AsciiEqualsNoCase(extension, "plg") ||
           AsciiEqualsNoCase(extension, "so");
}

PluginVersion ParsePluginVersion(std::string_view text) {
    // Where "%d" stops: blanks, a sign, then at least one digit.
    size_t end = 0;
    while (end < text.size() && AsciiIsSpace(text[end])) ++end;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    size_t digits = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == digits) return {};
    PluginVersion version;
    version.Major = Clamp16(AtoI(text.substr(0, end)));
    if (end < text.size() && text[end] == '.') version.Minor = Clamp16(AtoI(text.substr(end + 1)));
    return version;
}

}  // namespace qv
