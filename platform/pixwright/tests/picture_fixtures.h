// Pictures made by the tests: small bitmaps, files of every format and their EXIF tags, and the
// streams that carry them.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stream.h"

namespace pixtest {

// A memory stream holding the bytes, and everything a stream holds from its start.
StreamRef MemoryStream(const QByteArray& bytes);
QByteArray Contents(IStream* stream);

// A bitmap whose pixels are given row by row as 0xRRGGBBAA.
QImage MakeBitmap(int width, int height, const std::vector<uint32_t>& pixels);
QImage SolidBitmap(int width, int height, uint32_t rgba);
// A bitmap with detail everywhere (gradients over a fine pattern, shifted by the seed), so that
// its JPEG file has real content.
QImage PatternBitmap(int width, int height, int seed);
uint32_t PixelAt(const QImage& image, int x, int y);  // 0xRRGGBBAA
// The largest difference of any channel between two RGBA values.
int ChannelDistance(uint32_t a, uint32_t b);

// A picture file of the named format ("jpg", "png", "gif", "bmp", "tif", "ico") holding the
// bitmap, written with Qt (JPEG at quality 95).
QByteArray EncodeWithQt(const QImage& image, const char* format);
// The bitmap written by libjpeg-turbo in a subsampling (TJSAMP_*, TJSAMP_GRAY for a grey JPEG).
QByteArray JpegWithSubsampling(const QImage& image, int subsampling, int quality);
// A CMYK JPEG as Photoshop writes it (inverted: 255 is no ink): the left half red, the right
// half mid grey.
QByteArray CmykJpeg(int width, int height);
// Metafiles drawing a red rectangle over the whole 100 x 50 picture; the EMF has the extra
// records between selecting its brush and drawing.
QByteArray MakeWmf();
QByteArray MakeEmf(const QByteArray& extraRecords = {});
// One EMF record: its type, its size, then the values.
QByteArray EmfRecord(uint32_t type, const std::vector<uint32_t>& values);

// An RGB Photoshop file of one colour, uncompressed.
QByteArray MakePsd(int width, int height, uint32_t rgb);

struct Tags {
    std::optional<uint16_t> orientation;
    std::optional<std::vector<uint32_t>> referenceBlackWhite;  // six numerators over 1
    std::vector<std::pair<std::string, std::string>> others;   // exiv2 key and value text
};
// The picture with EXIF tags written in by exiv2.
QByteArray WithTags(const QByteArray& picture, const Tags& tags);
// A side file: a 1 x 1 JPEG carrying the tags.
QByteArray MakeSideFile(const Tags& tags);

}  // namespace pixtest
