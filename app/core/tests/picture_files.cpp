#include "picture_files.h"

#include <exiv2/exiv2.hpp>

#include <span>

#include "iptc_reader.h"
#include "test_support.h"

namespace picturetest {

QByteArray Picture(const char* format, int width, int height) {
    const QImage pattern = pixtest::PatternBitmap(width, height, 7);
    if (std::string_view(format) == "psd") return pixtest::MakePsd(width, height, 0x336699);
    return pixtest::EncodeWithQt(pattern, format);
}

namespace {

// The picture after change has edited exiv2's metadata of it.
template <typename Change>
QByteArray Rewritten(const QByteArray& picture, Change change) {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(picture.constData()),
                                           static_cast<long>(picture.size()));
    image->readMetadata();
    change(*image);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    Exiv2::DataBuf buffer = io.read(static_cast<long>(io.size()));
    return QByteArray(reinterpret_cast<const char*>(buffer.pData_), buffer.size_);
}

}  // namespace

QByteArray WithMetadata(const QByteArray& picture, const Keys& keys) {
    return Rewritten(picture, [&](Exiv2::Image& image) {
        for (const auto& [key, text] : keys) {
            if (key.starts_with("Iptc."))
                image.iptcData()[key] = text;
            else
                image.exifData()[key] = text;
        }
    });
}

QByteArray WithExifThumbnail(const QByteArray& jpeg, const QByteArray& thumbnail) {
    return Rewritten(jpeg, [&](Exiv2::Image& image) {
        Exiv2::ExifThumb(image.exifData())
            .setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumbnail.constData()), static_cast<long>(thumbnail.size()));
    });
}

std::string MetadataText(const QByteArray& picture, const std::string& key) {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(picture.constData()), static_cast<long>(picture.size()));
    image->readMetadata();
    if (key.starts_with("Iptc.")) {
        auto found = image->iptcData().findKey(Exiv2::IptcKey(key));
        return found == image->iptcData().end() ? "" : found->toString();
    }
    auto found = image->exifData().findKey(Exiv2::ExifKey(key));
    return found == image->exifData().end() ? "" : found->toString();
}

QByteArray CompressedData(const QByteArray& jpeg) {
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(jpeg.constData()), static_cast<size_t>(jpeg.size()));
    const qv::wizard::JpegHeader header = qv::wizard::WalkJpegHeader(bytes);
    if (!header.complete) return {};
    return jpeg.mid(static_cast<qsizetype>(header.end));
}

void Write(const std::string& path, const QByteArray& bytes) { qvtest::WriteFile(path, bytes.toStdString()); }

QByteArray Read(const std::string& path) { return QByteArray::fromStdString(qvtest::ReadFile(path)); }

}  // namespace picturetest
