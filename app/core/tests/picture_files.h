// Camera-like picture files for the picture tests: real JPEG, TIFF, PNG, BMP and PSD files made
// with Qt, with EXIF and IPTC data written by exiv2.
#pragma once

#include <QByteArray>

#include <string>
#include <utility>
#include <vector>

#include "picture_fixtures.h"

namespace picturetest {

using Keys = std::vector<std::pair<std::string, std::string>>;  // exiv2 key and value text

// A picture of the format ("jpg", "tif", "png", "bmp", "psd") with detail everywhere.
QByteArray Picture(const char* format, int width = 64, int height = 48);
// The picture with EXIF ("Exif.") and IPTC ("Iptc.") data written in by exiv2.
QByteArray WithMetadata(const QByteArray& picture, const Keys& keys);
// The text of an EXIF ("Exif.") or IPTC ("Iptc.") entry of a picture; "" when it has none.
std::string MetadataText(const QByteArray& picture, const std::string& key);
// The JPEG with a thumbnail (a JPEG file's bytes) placed in its EXIF data by exiv2, as cameras do.
QByteArray WithExifThumbnail(const QByteArray& jpeg, const QByteArray& thumbnail);
// The bytes after the JPEG's SOS segment header: the compressed picture data.
QByteArray CompressedData(const QByteArray& jpeg);
void Write(const std::string& path, const QByteArray& bytes);
QByteArray Read(const std::string& path);

}  // namespace picturetest
