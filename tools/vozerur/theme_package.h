// Theme packages (.thm): one template folder carried as a single file, written by thmpack and
// unpacked by the configuration tool.
//
// Layout, little-endian, no compression, checksum or alignment: a 204-byte header, then records
// of 68 bytes up to the end of the file. A record of size > 0 is a file, followed by its bytes and
// one pad byte; size 0 with a name that does not begin with '.' opens a folder; size 0 with a
// name that begins with '.' closes the current folder. Every level, the root included, is closed,
// so a package ends with the root's end record. Texts are NUL-terminated in 64-byte fields.
//
// Names inside a package are single path components. Texts are written as UTF-8; a text that is
// not valid UTF-8 (a package made on Windows) is read as Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stream.h"

namespace qv {

constexpr size_t kThemePackageTextField = 64;  // holds at most 63 bytes and the NUL

struct ThemePackageHeader {
    static constexpr uint32_t kSize = 204;
    static constexpr uint32_t kFormat = 1;

    uint32_t HeaderSize = kSize;
    uint32_t Format = kFormat;
    std::string Name;         // the template's name and the folder it unpacks into
    std::string PluginName;   // id of the plug-in the template needs
    std::string Description;
    int16_t Major = 1;        // the oldest plug-in version the template needs
    int16_t Minor = 0;
};

struct ThemePackageEntry {
    static constexpr uint32_t kSize = 68;

    uint32_t Size = 0;  // file length; 0 for a folder's start or end
    std::string Name;
};

// A name a package may carry: not empty, not "." or "..", without '/', '\' or ':'. Also the rule
// for a template's name, which becomes a folder and a package file name.
bool IsPlainPackageName(std::string_view name);

struct PluginVersion {
    int16_t Major = 0;
    int16_t Minor = 0;
};
// Reads "major.minor" as "%d.%d" does; a part that does not parse is 0, values are clamped to
// 16 bits.
PluginVersion ParsePluginVersion(std::string_view text);

// The reader and unpacker. Module files (.dll, .plg, .so) in a package are neither unpacked nor
// installed beside the programs, being code from a downloaded file: Extract skips them and lists
// them in SkippedModules, so it needs no program folder.
class CThemePackage {
public:
    CThemePackage() = default;
    CThemePackage(const CThemePackage&) = delete;
    CThemePackage& operator=(const CThemePackage&) = delete;
    virtual ~CThemePackage() = default;

    // Closes a package opened before, opens this one and reads its header; true when the header
    // is complete and has the expected size and format.
    bool Open(const std::string& path);
    const ThemePackageHeader& Header() const { return header_; }

    // Unpacks the records into destination (created when missing; files in it are written over)
    // and stops at the root's end record. False, keeping what was written, when a name is not
    // plain, a file cannot be written, or the package ends before its root is closed; a file whose
    // bytes are cut short is not written at all. Nothing the package names lands outside
    // destination; links that the user already keeps inside it are followed.
    bool Extract(const std::string& destination);
    // The module files the last Extract skipped, as paths relative to the destination.
    const std::vector<std::string>& SkippedModules() const { return skippedModules_; }

private:
    bool ExtractRecords(const std::string& destination);

    StreamRef package_;
    ThemePackageHeader header_;
    std::vector<std::string> skippedModules_;
};

// The header thmpack writes for a template: section General of its description file (Name,
// PluginName and Description, default "Undefined" and at most 63 bytes each; PluginVersion,
// default "1.0").
ThemePackageHeader ReadThemePackageHeader(const std::string& descriptionPath);

// Writes the package of a template folder to packagePath: the header, then the folder's entries
// in sorted order, leaving out ".exe" and ".thm" files and folders whose names begin with '.'.
// Files the format cannot carry (empty, unreadable, 4 GB or larger, names that are not plain or
// longer than 63 bytes), links to folders and special files are skipped, each with a line in
// warnings. Returns QV_OK;
// QV_E_CREATE_FILE when the package cannot be created; QV_E_WRITE_FILE or QV_E_READ_FILE when
// writing it or reading a file failed; QV_E_INVALID_PARAMETER for a header text that does not fit.
// A package that failed leaves no file, and an older package of that name stays as it was.
int WriteThemePackage(const std::string& folder, const ThemePackageHeader& header, const std::string& packagePath,
                      std::vector<std::string>& warnings);

}  // namespace qv
