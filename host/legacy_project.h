// The older binary project layout (versions 1 to 10), which is still read but never written.
//
// Numbers are 32-bit little-endian. A line is either the tag 0x23871287, a length and that many
// bytes, or plain text through a newline; texts are cut at the reader's buffer (8191 bytes, 1039
// for parameter strings). In order: a 20-byte header (its size, the version and the picture
// count), a flag meaning no picture records follow, a flag that refuses the file, the plug-in's
// stored position and id, the album name (above version 2), the template's id and name, up to 100
// parameters, the pictures, a thumbnail (version 3 on) and the album folder with its favourites
// entry (version 4 on).
//
// The file comes from outside: every stored length is checked against the bytes that remain, no
// count reserves memory before its items are read, and the face name of a font is always
// terminated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project_xml.h"
#include "qv_types.h"
#include "stream.h"

namespace qv {

// A thumbnail as 0xAARRGGBB pixels, top row first; empty when the file holds none that can be
// drawn.
struct LegacyThumbnail {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;

    bool Empty() const { return Pixels.empty(); }
};

struct LegacyProject {
    int Version = 0;
    int PictureCount = 0;     // as the header says
    bool HasPictures = true;  // false when the file holds no picture records
    int PluginIndex = -1;     // the plug-in's position when it was saved
    std::string PluginId;
    std::string AlbumName;    // empty up to version 2
    int TemplateId = -1;
    std::string TemplateName;
    // Each parameter's first entry of kind 0 or 4 holds the user's value and is read as kind 4.
    std::vector<QVParamInfo> Parameters;
    std::vector<ProjectPicture> Pictures;  // no relative path in version 1, no album up to 5
    LegacyThumbnail Thumbnail;
    std::string AlbumFolder;  // from version 4
    std::string Favorite;     // only with an album folder
};

// Reads the file from the stream's position. 0; -1010 for a header that is short, of another
// size or of a version above 10, and for a stored length or size that the remaining bytes cannot
// hold; -1000 for a file marked as refused; -1004 when the file ends inside a field or holds more
// than 100 parameters. *project holds what was read until a failure.
int ReadLegacyProject(IStream* file, LegacyProject* project);

}  // namespace qv
