// File helpers of the plug-in: reading a whole file, writing a whole stream, copying a file and
// copying a folder tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IStream;

namespace tessary {

// The whole content of a regular file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* content);
// The content of a stream from its position to its end; false for no stream or a failed read.
bool ReadWholeStream(IStream* stream, std::string* content);

// Writes all bytes to the stream and commits it; false when either failed.
bool WriteAndCommit(IStream* output, const std::vector<uint8_t>& bytes);

// Copies a file. An existing target is replaced (written beside it and renamed over it) when
// overwrite is set, and kept otherwise, which counts as success. False when the copy failed.
bool CopyOneFile(const std::string& source, const std::string& target, bool overwrite);

// Copies everything below the folder source into the folder target, which is created (its parent
// must exist); existing files are replaced or kept as overwrite says. Every entry is tried; the
// answer is 0 or the code of the first failure: -1019 when source is no folder, -1001 when target
// lies inside source (the copy would never end), -1008 for a folder that could not be created,
// -1002 for a file that could not be copied. A target that is the source itself copies nothing.
// A folder reached twice through links is copied once.
int CopyFolderTree(const std::string& source, const std::string& target, bool overwrite);

}  // namespace tessary
