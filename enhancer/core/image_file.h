// Picture files as the retoucher reads and writes them: any format the codecs decode (PSD through
// Stratum) becomes a 24-bit picture with its EXIF orientation and black and white levels applied;
// a picture is saved in the format its extension names.
#pragma once

#include <optional>
#include <string>

#include "dib.h"
#include "levels.h"

namespace pixwright {
struct PictureFormat;
}

namespace lumivo {

// The encoder for a path's extension (any case): .bmp .dib .jpg .jpe .jpeg .png .gif .tif .tiff.
// Null for every other extension, .ico, .emf and .wmf included.
const pixwright::PictureFormat* FindEncoderForFile(const std::string& path);
bool HasEncoderForFile(const std::string& path);

// The corrections that a picture's EXIF tags ask for: a clockwise turn of 0, 90, 180 or 270
// degrees from Orientation (a SHORT: 6, 3 or 8) and the levels of ReferenceBlackWhite (six
// RATIONALs with non-zero denominators). Each tag comes from the picture and, only where the
// picture has no valid one, from its side file; pass empty bytes for a missing side file.
struct ExifCorrection {
    int rotation = 0;
    std::optional<ReferenceLevels> levels;
};
ExifCorrection ReadExifCorrection(const std::string& pictureBytes, const std::string& sideFileBytes);

// Loads the picture at path with the corrections of its own tags (JPEG and TIFF pictures only) and
// of its side file (path + ".exif").
// False, with *out empty, when it cannot be read or decoded.
bool LoadImageFile(const std::string& path, Dib* out);
// The same from a picture's bytes and its side file's ("" for none); the extension (without the
// dot) decides between formats that the bytes leave open.
bool LoadImageBytes(const std::string& bytes, const std::string& sideFileBytes, const std::string& extension, Dib* out);

// Saves the picture in the format of the path's extension, through a temporary file renamed over
// the target. A JPEG or TIFF keeps the EXIF and IPTC data of metadataSource (the file the picture
// came from; "" for none) with Orientation 1, and without ReferenceBlackWhite and the thumbnail,
// since the picture's pixels carry both corrections. False when the extension has no encoder or
// the file cannot be written.
bool SaveImageFile(const std::string& path, const Dib& picture, const std::string& metadataSource);

// Makes the side file of a picture just saved agree with it: a side file beside it keeps its
// other data but its Orientation becomes 1 and its ReferenceBlackWhite goes. True when there is
// no side file or it was rewritten.
bool ResetSideFile(const std::string& picturePath);

}  // namespace lumivo
