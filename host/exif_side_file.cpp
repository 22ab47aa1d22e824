#include "exif_side_file.h"

#include <turbojpeg.h>

#include <exiv2/exiv2.hpp>

#include <mutex>

#include "result_codes.h"
#include "stream.h"
#include "text.h"

namespace qv {

namespace {

const char* const kOrientationKey = "Exif.Image.Orientation";
const char* const kReferenceBlackWhiteKey = "Exif.Image.ReferenceBlackWhite";

void QuietExiv2() {
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

bool ValidOrientation(long value) { return value >= 1 && value <= 8; }
bool ValidLevel(long value) { return value >= 0 && value <= 255; }

bool ValidTags(const SideFileTags& tags) {
    if (tags.Orientation && !ValidOrientation(*tags.Orientation)) return false;
    if (tags.ReferenceBlackWhite) {
        for (int level : *tags.ReferenceBlackWhite)
            if (!ValidLevel(level)) return false;
    }
    return true;
}

const Exiv2::Exifdatum* FindDatum(const Exiv2::ExifData& data, const char* key) {
    auto found = data.findKey(Exiv2::ExifKey(key));
    return found == data.end() ? nullptr : &*found;
}

std::optional<int> OrientationOf(const Exiv2::ExifData& data) {
    const Exiv2::Exifdatum* datum = FindDatum(data, kOrientationKey);
    if (!datum || datum->typeId() != Exiv2::unsignedShort || datum->count() != 1) return std::nullopt;
    long value = datum->toLong(0);
    if (!ValidOrientation(value)) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<std::array<int, 6>> LevelsOf(const Exiv2::ExifData& data) {
    const Exiv2::Exifdatum* datum = FindDatum(data, kReferenceBlackWhiteKey);
    if (!datum || datum->typeId() != Exiv2::unsignedRational || datum->count() != 6) return std::nullopt;
    std::array<int, 6> levels{};
    for (long i = 0; i < 6; ++i) {
        Exiv2::Rational value = datum->toRational(i);
        if (value.second <= 0 || value.first < 0) return std::nullopt;
        long level = value.first / value.second;
        if (!ValidLevel(level)) return std::nullopt;
        levels[static_cast<size_t>(i)] = static_cast<int>(level);
    }
    if (levels == std::array<int, 6>{0, 255, 128, 255, 128, 255}) return std::nullopt;
    return levels;
}

// The picture of a new side file: one black pixel, as a bitmap made empty gives it.
std::vector<uint8_t> OnePixelJpeg() {
    tjhandle encoder = tjInitCompress();
    if (!encoder) return {};
    const unsigned char pixel[4] = {0, 0, 0, 0xFF};
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> bytes;
    if (tjCompress2(encoder, pixel, 1, 0, 1, TJPF_RGBX, &jpeg, &size, TJSAMP_444, 75, 0) == 0)
        bytes.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(encoder);
    return bytes;
}

// The holder's bytes with its EXIF data replaced by exactly the given tags; empty on failure.
std::vector<uint8_t> WithTags(const std::vector<uint8_t>& holder, const SideFileTags& tags) {
    try {
        auto image = Exiv2::ImageFactory::open(holder.data(), static_cast<long>(holder.size()));
        if (!image.get()) return {};
        Exiv2::ExifData data;
        if (tags.Orientation) data[kOrientationKey] = static_cast<uint16_t>(*tags.Orientation);
        if (tags.ReferenceBlackWhite) {
            Exiv2::URationalValue levels;
            for (int level : *tags.ReferenceBlackWhite)
                levels.value_.push_back({static_cast<uint32_t>(level), 1u});
            data.add(Exiv2::ExifKey(kReferenceBlackWhiteKey), &levels);
        }
        image->clearMetadata();
        image->setExifData(data);
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        if (io.open() != 0) return {};
        Exiv2::DataBuf written = io.read(static_cast<long>(io.size()));
        io.close();
        if (written.size_ <= 0) return {};
        return std::vector<uint8_t>(written.pData_, written.pData_ + written.size_);
    } catch (...) {
        return {};
    }
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    StreamRef stream(OpenFileStream(path, FileMode::Read));
    return stream && ReadAll(stream.get(), bytes);
}

}  // namespace

SideFileTags AppliedTags(const Exiv2::ExifData& data) {
    return SideFileTags{OrientationOf(data), LevelsOf(data)};
}

std::string SideFilePath(std::string_view picturePath) {
    return std::string(picturePath) + ".exif";
}

bool FormatHoldsExif(std::string_view extension) {
    for (const char* holder : {"jpg", "jpeg", "jpe", "jfif", "tif", "tiff"})
        if (AsciiEqualsNoCase(extension, holder)) return true;
    return false;
}

std::optional<SideFileTags> ParseSideFile(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return std::nullopt;
    QuietExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(bytes.data(), static_cast<long>(bytes.size()));
        if (!image.get()) return std::nullopt;
        image->readMetadata();
        return AppliedTags(image->exifData());
    } catch (...) {
        return std::nullopt;  // not a picture, or its metadata is damaged
    }
}

std::optional<SideFileTags> ReadSideFile(const std::string& picturePath) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(SideFilePath(picturePath), bytes)) return std::nullopt;
    return ParseSideFile(bytes);
}

int WriteSideFile(const std::string& picturePath, const SideFileTags& tags) {
    if (!ValidTags(tags)) return QV_E_INVALID_PARAMETER;
    QuietExiv2();
    const std::string path = SideFilePath(picturePath);
    std::vector<uint8_t> holder;
    if (!ReadFileBytes(path, holder) || !ParseSideFile(holder)) holder = OnePixelJpeg();
    std::vector<uint8_t> bytes = WithTags(holder, tags);
    if (bytes.empty()) return QV_E_WRITE_FILE;
    StreamRef out(OpenFileStream(path, FileMode::Create));
    if (!out) return QV_E_CREATE_FILE;
    if (Failed(out->Write(bytes.data(), bytes.size(), nullptr)) || Failed(out->Commit())) return QV_E_WRITE_FILE;
    return QV_OK;
}

}  // namespace qv
