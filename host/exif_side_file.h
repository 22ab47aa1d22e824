// The .exif side file: a small JPEG beside a picture whose own format cannot hold EXIF data (PNG,
// GIF, BMP, icons, metafiles), named after the picture with ".exif" appended, that carries the
// picture's Orientation (274) and ReferenceBlackWhite (532) tags. JPEG and TIFF pictures carry the
// tags themselves and have none.
//
// The image library applies the tags when it is handed the side file as a picture's EXIF stream;
// the wizard writes the file when the user turns a picture or corrects its levels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Exiv2 {
class ExifData;
}

namespace qv {

// What a side file records. An absent tag means no correction.
struct SideFileTags {
    std::optional<int> Orientation;  // 1 upright, 6 turned right, 3 upside down, 8 turned left
    // Black and white level of red, green and blue, in that order, each 0 to 255.
    std::optional<std::array<int, 6>> ReferenceBlackWhite;

    bool operator==(const SideFileTags&) const = default;
};

constexpr int kOrientationTag = 274;
constexpr int kReferenceBlackWhiteTag = 532;

// The tags of EXIF data as every reader of pictures applies them, whether they come from the
// picture itself or from its side file. Orientation counts as one SHORT from 1 to 8;
// ReferenceBlackWhite as six RATIONALs with nonzero denominators whose levels lie from 0 to 255,
// except the set cameras write for YCbCr data (0, 255, 128, 255, 128, 255), which is no
// correction. A tag that does not count reads as absent.
SideFileTags AppliedTags(const Exiv2::ExifData& data);

// The picture's path followed by ".exif".
std::string SideFilePath(std::string_view picturePath);

// Whether pictures of this extension (without the dot, any case) carry the tags themselves.
bool FormatHoldsExif(std::string_view extension);

// The applied tags of a side file's bytes; nullopt when they are not a picture with EXIF data.
std::optional<SideFileTags> ParseSideFile(const std::vector<uint8_t>& bytes);

// The tags of the picture's side file; nullopt when there is none or it cannot be decoded.
std::optional<SideFileTags> ReadSideFile(const std::string& picturePath);

// Writes the side file of the picture with exactly the given tags. An existing side file keeps
// its image; otherwise the image is one black pixel. The file is replaced through a temporary
// file, so a failure leaves the old one intact. 0, -1002 when the file cannot be created, -1003
// when it cannot be written, -1001 for a tag value outside its range.
int WriteSideFile(const std::string& picturePath, const SideFileTags& tags);

}  // namespace qv
