#include "image_file.h"

#include <QByteArray>
#include <QImage>

#include <exiv2/exiv2.hpp>

#include <mutex>

#include "exif_side_file.h"
#include "formats.h"
#include "paths.h"
#include "stream.h"
#include "text.h"
#include "transform.h"

namespace lumivo {

namespace {

constexpr int kJpegQuality = 75;

void QuietExiv2() {
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

bool ReadBytes(const std::string& path, std::string* bytes) {
    bytes->clear();
    StreamRef stream(OpenFileStream(path, FileMode::Read));
    uint64_t size = 0;
    if (!stream || Failed(stream->GetSize(&size)) || size > static_cast<uint64_t>(bytes->max_size())) return false;
    bytes->resize(static_cast<size_t>(size));
    size_t read = 0;
    while (read < bytes->size()) {
        size_t count = 0;
        if (Failed(stream->Read(bytes->data() + read, bytes->size() - read, &count)) || count == 0) return false;
        read += count;
    }
    return true;
}

bool WriteBytes(const std::string& path, const QByteArray& bytes) {
    StreamRef stream(OpenFileStream(path, FileMode::Create));
    if (!stream) return false;
    if (Failed(stream->Write(bytes.constData(), static_cast<size_t>(bytes.size()), nullptr))) {
        DiscardFileStream(stream.get());
        return false;
    }
    return Succeeded(stream->Commit());
}

std::optional<qv::SideFileTags> TagsOf(const std::string& bytes) {
    if (bytes.empty()) return std::nullopt;
    return qv::ParseSideFile(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

int RotationFor(int orientation) {
    switch (orientation) {
    case 3: return 180;
    case 6: return 90;
    case 8: return 270;
    default: return 0;
    }
}

bool IsExifHolder(const pixwright::PictureFormat* format) {
    const std::string_view name = format->name;
    return name == "jpeg" || name == "tiff";
}

// The encoded picture with the metadata of the file it came from, corrected for what its pixels
// now carry; the encoded picture alone when the source has none or cannot be read.
QByteArray WithSourceMetadata(const QByteArray& encoded, const std::string& source, int width, int height) {
    if (source.empty() || !qv::FileExists(source)) return encoded;
    QuietExiv2();
    try {
        auto original = Exiv2::ImageFactory::open(source);
        original->readMetadata();
        Exiv2::ExifData exif = original->exifData();
        const Exiv2::IptcData iptc = original->iptcData();
        if (exif.empty() && iptc.empty()) return encoded;
        if (!exif.empty()) {
            Exiv2::ExifThumb(exif).erase();
            const auto levels = exif.findKey(Exiv2::ExifKey("Exif.Image.ReferenceBlackWhite"));
            if (levels != exif.end()) exif.erase(levels);
            exif["Exif.Image.Orientation"] = static_cast<uint16_t>(1);
            for (const auto& [key, value] : {std::pair{"Exif.Photo.PixelXDimension", width}, {"Exif.Photo.PixelYDimension", height}})
                if (exif.findKey(Exiv2::ExifKey(key)) != exif.end()) exif[key] = static_cast<uint32_t>(value);
        }
        auto target = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(encoded.constData()), static_cast<long>(encoded.size()));
        target->setExifData(exif);
        target->setIptcData(iptc);
        target->writeMetadata();
        Exiv2::BasicIo& io = target->io();
        if (io.open() != 0) return encoded;
        const Exiv2::DataBuf written = io.read(static_cast<long>(io.size()));
        io.close();
        if (written.size_ <= 0) return encoded;
        return QByteArray(reinterpret_cast<const char*>(written.pData_), written.size_);
    } catch (...) {
        return encoded;  // metadata that cannot be carried over is left behind, not the picture
    }
}

}  // namespace

const pixwright::PictureFormat* FindEncoderForFile(const std::string& path) {
    const std::string extension = qv::FileExtension(path);
    for (const char* savable : {"dib", "bmp", "jpg", "jpe", "jpeg", "png", "gif", "tif", "tiff"})
        if (qv::AsciiEqualsNoCase(extension, savable)) return pixwright::FormatForType(extension);
    return nullptr;
}

bool HasEncoderForFile(const std::string& path) { return FindEncoderForFile(path) != nullptr; }

ExifCorrection ReadExifCorrection(const std::string& pictureBytes, const std::string& sideFileBytes) {
    const auto own = TagsOf(pictureBytes);
    const auto side = TagsOf(sideFileBytes);
    std::optional<int> orientation = own ? own->Orientation : std::nullopt;
    if (!orientation && side) orientation = side->Orientation;
    std::optional<std::array<int, 6>> levels = own ? own->ReferenceBlackWhite : std::nullopt;
    if (!levels && side) levels = side->ReferenceBlackWhite;
    ExifCorrection correction;
    correction.rotation = orientation ? RotationFor(*orientation) : 0;
    if (levels) {
        ReferenceLevels reference;
        for (size_t channel = 0; channel < 3; ++channel) {
            reference.black[channel] = (*levels)[channel * 2];
            reference.white[channel] = (*levels)[channel * 2 + 1];
        }
        correction.levels = reference;
    }
    return correction;
}

bool LoadImageFile(const std::string& path, Dib* out) {
    *out = Dib();
    std::string bytes, side;
    if (!ReadBytes(path, &bytes)) return false;
    ReadBytes(qv::SideFilePath(path), &side);  // a missing side file means no correction
    return LoadImageBytes(bytes, side, qv::FileExtension(path), out);
}

bool LoadImageBytes(const std::string& bytes, const std::string& sideFileBytes, const std::string& extension, Dib* out) {
    *out = Dib();
    pixwright::EncodedPicture encoded;
    if (!pixwright::OpenEncoded(QByteArray::fromStdString(bytes), extension, &encoded)) return false;
    QImage decoded = encoded.format->decode(encoded, 0, 0);
    if (decoded.isNull()) return false;
    if (decoded.format() != QImage::Format_RGBA8888) decoded.convertTo(QImage::Format_RGBA8888);
    // Only JPEG and TIFF pictures carry their own tags; the others are turned and levelled in their side file.
    const ExifCorrection correction = ReadExifCorrection(IsExifHolder(encoded.format) ? bytes : std::string(), sideFileBytes);
    std::optional<LevelTables> tables;
    if (correction.levels) tables = MakeLevelTables(*correction.levels);
    Dib picture = DibFromRgba(decoded.constBits(), decoded.width(), decoded.height(), static_cast<size_t>(decoded.bytesPerLine()),
                              tables ? &*tables : nullptr);
    if (picture.Empty()) return false;
    if (correction.rotation != 0) {
        Dib turned;
        if (!TransformDib(picture, RotationMatrix(correction.rotation, false, false), &turned)) return false;
        picture = std::move(turned);
    }
    *out = std::move(picture);
    return true;
}

bool SaveImageFile(const std::string& path, const Dib& picture, const std::string& metadataSource) {
    const pixwright::PictureFormat* format = FindEncoderForFile(path);
    if (!format || picture.Empty()) return false;
    QImage image(picture.width(), picture.height(), QImage::Format_RGBA8888);
    if (image.isNull()) return false;
    DibToRgba(picture, image.bits(), static_cast<size_t>(image.bytesPerLine()));
    QByteArray encoded;
    if (!format->encode(image, kJpegQuality, &encoded) || encoded.isEmpty()) return false;
    if (IsExifHolder(format)) encoded = WithSourceMetadata(encoded, metadataSource, picture.width(), picture.height());
    return WriteBytes(path, encoded);
}

bool ResetSideFile(const std::string& picturePath) {
    if (!qv::FileExists(qv::SideFilePath(picturePath))) return true;
    const auto tags = qv::ReadSideFile(picturePath);
    qv::SideFileTags reset;
    if (!tags || tags->Orientation) reset.Orientation = 1;
    return qv::WriteSideFile(picturePath, reset) == 0;
}

}  // namespace lumivo
