#include "picture_fixtures.h"

#include <exiv2/exiv2.hpp>

#include <QBuffer>
#include <QImageWriter>

#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "psd_file_builder.h"

namespace pixtest {

StreamRef MemoryStream(const QByteArray& bytes) {
    return StreamRef(CreateMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

QByteArray Contents(IStream* stream) {
    stream->Seek(0, SeekOrigin::Begin, nullptr);
    std::vector<uint8_t> bytes;
    ReadAll(stream, bytes);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QImage MakeBitmap(int width, int height, const std::vector<uint32_t>& pixels) {
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixels[static_cast<size_t>(y) * width + x];
            uint8_t* p = image.scanLine(y) + x * 4;
            p[0] = static_cast<uint8_t>(v >> 24);
            p[1] = static_cast<uint8_t>(v >> 16);
            p[2] = static_cast<uint8_t>(v >> 8);
            p[3] = static_cast<uint8_t>(v);
        }
    return image;
}

QImage SolidBitmap(int width, int height, uint32_t rgba) {
    return MakeBitmap(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, rgba));
}

QImage PatternBitmap(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = qRgb((x * 255 / width + seed * 40) % 256, (y * 255 / height) % 256, (x ^ y) & 0xFF);
        }
    }
    return image;
}

uint32_t PixelAt(const QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0xDEADBEEF;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const uint8_t* p = rgba.constScanLine(y) + x * 4;
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

int ChannelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

QByteArray EncodeWithQt(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (std::strcmp(format, "jpg") == 0) writer.setQuality(95);
    const bool opaqueFormat = std::strcmp(format, "jpg") == 0 || std::strcmp(format, "bmp") == 0;
    writer.write(opaqueFormat ? image.convertToFormat(QImage::Format_RGB32) : image);
    return bytes;
}

namespace {

QByteArray CompressWithTurbo(const uint8_t* pixels, int width, int stride, int height, int pixelFormat, int subsampling, int quality) {
    tjhandle handle = tjInitCompress();
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int result = tjCompress2(handle, pixels, width, stride, height, pixelFormat, &buffer, &size, subsampling, quality, 0);
    QByteArray bytes = result == 0 ? QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size)) : QByteArray();
    tjFree(buffer);
    tjDestroy(handle);
    return bytes;
}

}  // namespace

QByteArray JpegWithSubsampling(const QImage& image, int subsampling, int quality) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    return CompressWithTurbo(rgba.constBits(), rgba.width(), static_cast<int>(rgba.bytesPerLine()), rgba.height(), TJPF_RGBA, subsampling,
                             quality);
}

QByteArray CmykJpeg(int width, int height) {
    std::vector<uint8_t> cmyk(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t red[4] = {255, 0, 0, 255}, grey[4] = {255, 255, 255, 128};
            memcpy(&cmyk[(static_cast<size_t>(y) * width + x) * 4], x < width / 2 ? red : grey, 4);
        }
    return CompressWithTurbo(cmyk.data(), width, width * 4, height, TJPF_CMYK, TJSAMP_444, 95);
}

namespace {

void Put16(QByteArray& out, uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(QByteArray& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

QByteArray MakeWmf() {
    QByteArray out;
    // Placeable header: 100 x 50 units at 96 units per inch.
    const uint16_t header[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 50, 96, 0, 0};
    uint16_t checksum = 0;
    for (uint16_t word : header) checksum ^= word;
    for (uint16_t word : header) Put16(out, word);
    Put16(out, checksum);
    // Records: brush, select, rectangle, end.
    QByteArray records;
    Put32(records, 7); Put16(records, 0x02FC); Put16(records, 0); Put32(records, 0x000000FF); Put16(records, 0);
    Put32(records, 4); Put16(records, 0x012D); Put16(records, 0);
    Put32(records, 7); Put16(records, 0x041B); Put16(records, 50); Put16(records, 100); Put16(records, 0); Put16(records, 0);
    Put32(records, 3); Put16(records, 0);
    const uint32_t words = 9 + static_cast<uint32_t>(records.size()) / 2;
    Put16(out, 1); Put16(out, 9); Put16(out, 0x0300); Put32(out, words); Put16(out, 1); Put32(out, 7); Put16(out, 0);
    out.append(records);
    return out;
}

QByteArray EmfRecord(uint32_t type, const std::vector<uint32_t>& values) {
    QByteArray record;
    Put32(record, type);
    Put32(record, 8 + 4 * static_cast<uint32_t>(values.size()));
    for (uint32_t value : values) Put32(record, value);
    return record;
}

QByteArray MakeEmf(const QByteArray& extraRecords) {
    QByteArray records;
    records.append(EmfRecord(39, {1, 0, 0x000000FF, 0}));
    records.append(EmfRecord(37, {1}));
    records.append(extraRecords);
    records.append(EmfRecord(43, {0, 0, 100, 50}));
    records.append(EmfRecord(14, {0, 16, 20}));
    uint32_t count = 1;  // the header
    for (qsizetype at = 0; at + 8 <= records.size(); ++count)
        at += std::max(8, static_cast<uint8_t>(records[at + 4]) | static_cast<uint8_t>(records[at + 5]) << 8);
    QByteArray out;
    const uint32_t total = 108 + static_cast<uint32_t>(records.size());
    Put32(out, 1); Put32(out, 108);
    for (uint32_t v : {0u, 0u, 100u, 50u}) Put32(out, v);         // bounds in device pixels
    for (uint32_t v : {0u, 0u, 2645u, 1322u}) Put32(out, v);      // frame in 0.01 mm at 96 dpi
    Put32(out, 0x464D4520); Put32(out, 0x10000); Put32(out, total); Put32(out, count);
    Put16(out, 2); Put16(out, 0); Put32(out, 0); Put32(out, 0); Put32(out, 0);
    Put32(out, 1024); Put32(out, 768); Put32(out, 271); Put32(out, 203);
    Put32(out, 0); Put32(out, 0); Put32(out, 0);
    Put32(out, 270933); Put32(out, 203200);
    out.append(records);
    return out;
}

QByteArray MakePsd(int width, int height, uint32_t rgb) {
    psdtest::PsdFile file;
    file.width = static_cast<uint32_t>(width);
    file.height = static_cast<uint32_t>(height);
    for (int shift : {16, 8, 0})
        file.rows.insert(file.rows.end(), static_cast<size_t>(height), psdtest::Bytes(static_cast<size_t>(width), static_cast<uint8_t>(rgb >> shift)));
    const psdtest::Bytes bytes = psdtest::Serialize(file);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray WithTags(const QByteArray& picture, const Tags& tags) {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(picture.constData()), static_cast<long>(picture.size()));
    image->readMetadata();
    Exiv2::ExifData& data = image->exifData();
    if (tags.orientation) data["Exif.Image.Orientation"] = *tags.orientation;
    if (tags.referenceBlackWhite) {
        Exiv2::URationalValue value;
        for (uint32_t level : *tags.referenceBlackWhite) value.value_.push_back({level, 1});
        data.add(Exiv2::ExifKey("Exif.Image.ReferenceBlackWhite"), &value);
    }
    for (const auto& [key, text] : tags.others) data[key] = text;
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    Exiv2::DataBuf buffer = io.read(static_cast<long>(io.size()));
    return QByteArray(reinterpret_cast<const char*>(buffer.pData_), buffer.size_);
}

QByteArray MakeSideFile(const Tags& tags) { return WithTags(EncodeWithQt(SolidBitmap(1, 1, 0xFFFFFFFF), "jpg"), tags); }

}  // namespace pixtest
