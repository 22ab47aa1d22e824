// The byte form of the package header and records, shared by the reader and the writer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "theme_package.h"

namespace qv {

using HeaderBytes = std::array<uint8_t, ThemePackageHeader::kSize>;
using EntryBytes = std::array<uint8_t, ThemePackageEntry::kSize>;

// nullopt when a text does not fit its field.
std::optional<HeaderBytes> EncodeHeader(const ThemePackageHeader& header);
std::optional<EntryBytes> EncodeEntry(const ThemePackageEntry& entry);

ThemePackageHeader DecodeHeader(const HeaderBytes& bytes);
ThemePackageEntry DecodeEntry(const EntryBytes& bytes);

enum class CopyResult { Copied, SourceEnded, WriteFailed };
// Copies exactly size bytes from one stream to another.
CopyResult CopyBytes(IStream* from, IStream* to, uint64_t size);

// A file that would be code loaded by a program: a name with a stem and the extension .dll,
// .plg or .so.
bool IsModuleFileName(std::string_view name);

}  // namespace qv
