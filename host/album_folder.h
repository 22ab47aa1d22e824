// The album folder as the template plug-ins reach it: names they give become paths, streams and
// copied files inside the folder, never outside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "stream.h"

namespace qv {

// The album folder, a '/' and the name, with separators normalised. nullopt for an empty album
// folder and for a name that is empty, absolute or climbs out with "..".
std::optional<std::string> AlbumOutputPath(std::string_view albumFolder, std::string_view name);

// A reading stream over an existing file, or null.
IStream* OpenReadingStream(const std::string& path);

// Creates every missing folder of the path, then a stream that writes the file (it replaces an
// existing one when committed or released); null on failure.
IStream* CreateWritingStream(const std::string& path);

// Copies source to target, creating target's missing folders and replacing an existing file
// only once the copy is complete. 0, or -1002 when anything fails.
int CopyFileReplacing(const std::string& source, const std::string& target);

// The extension of a picture's file name, without the dot; "jpg" when the name has no dot.
std::string PictureExtension(std::string_view path);

// The content fingerprint that identifies a picture to the plug-ins and a file in the FTP file
// list: 32-byte blocks read from the stream's position while fewer than 30000 bytes have been read
// (at most 30016), folded by exclusive-or into 32 bytes, written as "v1" and each byte in
// lower-case hexadecimal without leading zeros. "error_creating_id" for a null stream.
std::string ContentFingerprint(IStream* stream);

}  // namespace qv
