#include "exif_reader.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qv::wizard {

namespace {

constexpr uint16_t kExifPointerTag = 34665;
constexpr uint16_t kMakeTag = 271, kModelTag = 272, kImageDescriptionTag = 270, kDateTimeTag = 306;
constexpr uint16_t kExposureTimeTag = 33434, kFNumberTag = 33437, kIsoTag = 34855, kDateTimeOriginalTag = 36867;
constexpr uint16_t kShutterSpeedTag = 37377, kApertureTag = 37378, kFlashTag = 37385, kFocalLengthTag = 37386;
constexpr uint16_t kUserCommentTag = 37510;
constexpr uint16_t kThumbnailOffsetTag = 513, kThumbnailLengthTag = 514;

uint32_t TypeSize(uint16_t type) {
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
    }
}

uint16_t Read16(const uint8_t* p, bool bigEndian) {
    return bigEndian ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[1] << 8 | p[0]);
}

uint32_t Read32(const uint8_t* p, bool bigEndian) {
    return bigEndian ? uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]
                     : uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

std::string Printf(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Found(std::string text, bool& found) {
    if (!text.empty()) found = true;
    return text;
}

}  // namespace

bool ExifData::Parse(std::span<const uint8_t> tiff) {
    entries_.clear();
    thumbnail_.clear();
    if (tiff.size() < 8) return false;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        bigEndian_ = false;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian_ = true;
    else
        return false;
    if (Read16(tiff.data() + 2, bigEndian_) != 42) return false;
    const uint32_t first = Read32(tiff.data() + 4, bigEndian_);
    ReadDirectory(tiff, first, true);
    // The offset of the next directory follows the first one's entries.
    if (uint64_t{first} + 2 <= tiff.size()) {
        const uint64_t next = uint64_t{first} + 2 + uint64_t{Read16(tiff.data() + first, bigEndian_)} * 12;
        if (next + 4 <= tiff.size()) {
            const uint32_t second = Read32(tiff.data() + next, bigEndian_);
            if (second != 0 && second != first) ReadThumbnail(tiff, second);
        }
    }
    return !entries_.empty();
}

void ExifData::ReadThumbnail(std::span<const uint8_t> tiff, uint32_t offset) {
    const uint64_t size = tiff.size();
    if (uint64_t{offset} + 2 > size) return;
    const uint16_t count = Read16(tiff.data() + offset, bigEndian_);
    uint64_t start = 0, length = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = uint64_t{offset} + 2 + uint64_t{i} * 12;
        if (at + 12 > size) break;
        const uint8_t* entry = tiff.data() + at;
        const uint16_t tag = Read16(entry, bigEndian_), type = Read16(entry + 2, bigEndian_);
        if ((tag != kThumbnailOffsetTag && tag != kThumbnailLengthTag) || Read32(entry + 4, bigEndian_) != 1) continue;
        // One value, kept in the entry itself: a LONG, or a SHORT in the entry's first two bytes.
        const uint64_t value = type == kExifLong ? Read32(entry + 8, bigEndian_) : type == kExifShort ? Read16(entry + 8, bigEndian_) : 0;
        (tag == kThumbnailOffsetTag ? start : length) = value;
    }
    if (start == 0 || length < 4 || start + length > size) return;
    const uint8_t* jpeg = tiff.data() + start;
    if (jpeg[0] != 0xFF || jpeg[1] != 0xD8) return;
    thumbnail_.assign(jpeg, jpeg + length);
}

bool ExifData::ParseApp1(std::span<const uint8_t> segment) {
    static const uint8_t kHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (segment.size() < sizeof kHeader || std::memcmp(segment.data(), kHeader, sizeof kHeader) != 0) {
        entries_.clear();
        thumbnail_.clear();
        return false;
    }
    return Parse(segment.subspan(sizeof kHeader));
}

bool ExifData::ReadDirectory(std::span<const uint8_t> tiff, uint32_t offset, bool followExifPointer) {
    const uint64_t size = tiff.size();
    if (uint64_t{offset} + 2 > size) return false;
    const uint16_t count = Read16(tiff.data() + offset, bigEndian_);
    uint32_t exifDirectory = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = uint64_t{offset} + 2 + uint64_t{i} * 12;
        if (at + 12 > size) break;
        const uint8_t* entry = tiff.data() + at;
        Entry read;
        read.tag = Read16(entry, bigEndian_);
        read.type = Read16(entry + 2, bigEndian_);
        read.count = Read32(entry + 4, bigEndian_);
        const uint64_t length = uint64_t{read.count} * TypeSize(read.type);
        if (length == 0) continue;
        const uint64_t valueAt = length <= 4 ? at + 8 : Read32(entry + 8, bigEndian_);
        if (valueAt + length > size) continue;
        read.value.assign(tiff.begin() + static_cast<ptrdiff_t>(valueAt),
                          tiff.begin() + static_cast<ptrdiff_t>(valueAt + length));
        if (read.tag == kExifPointerTag && read.type == kExifLong && read.count == 1)
            exifDirectory = Read32(read.value.data(), bigEndian_);
        if (!Find(read.tag)) entries_.push_back(std::move(read));
    }
    if (followExifPointer && exifDirectory != 0 && exifDirectory != offset) ReadDirectory(tiff, exifDirectory, false);
    return true;
}

const ExifData::Entry* ExifData::Find(uint16_t tag) const {
    auto found = std::find_if(entries_.begin(), entries_.end(), [tag](const Entry& entry) { return entry.tag == tag; });
    return found == entries_.end() ? nullptr : &*found;
}

bool GetExifString(const ExifData& exif, uint16_t tag, std::string& text) {
    const ExifData::Entry* entry = exif.Find(tag);
    if (!entry) return false;
    std::string_view value(reinterpret_cast<const char*>(entry->value.data()), entry->value.size());
    if (entry->type == kExifUndefined) {
        if (value.size() <= 5 || value.substr(0, 5) != "ASCII") return false;
        value.remove_prefix(5);
        while (!value.empty() && value.front() == '\0') value.remove_prefix(1);
    } else if (entry->type != kExifAscii) {
        return false;
    }
    value = value.substr(0, value.find('\0'));
    if (std::any_of(value.begin(), value.end(), [](char c) { return c >= 1 && c <= 26; })) return false;
    text.assign(value);
    return true;
}

bool GetExifRational(const ExifData& exif, uint16_t tag, uint32_t& numerator, uint32_t& denominator) {
    const ExifData::Entry* entry = exif.Find(tag);
    if (!entry || entry->type != kExifRational) return false;
    numerator = Read32(entry->value.data(), exif.bigEndian());
    denominator = Read32(entry->value.data() + 4, exif.bigEndian());
    return true;
}

bool GetExifShort(const ExifData& exif, uint16_t tag, uint16_t& value) {
    const ExifData::Entry* entry = exif.Find(tag);
    if (!entry || entry->type != kExifShort) return false;
    value = Read16(entry->value.data(), exif.bigEndian());
    return true;
}

bool GetExifDateTime(const ExifData& exif, ExifDateTime& dateTime) {
    std::string text;
    if (!GetExifString(exif, kDateTimeOriginalTag, text) && !GetExifString(exif, kDateTimeTag, text)) return false;
    ExifDateTime read;
    const int fields = std::sscanf(text.c_str(), "%4d:%2d:%2d %2d:%2d:%2d", &read.year, &read.month, &read.day,
                                   &read.hour, &read.minute, &read.second);
    if (fields < 1) return false;
    dateTime = read;
    return true;
}

std::string FormatExifDate(const ExifData& exif, bool& found) {
    ExifDateTime dateTime;
    if (!GetExifDateTime(exif, dateTime)) return {};
    const QDate date(dateTime.year, dateTime.month, dateTime.day);
    if (!date.isValid()) return {};
    return Found(QLocale().toString(date, QLocale::LongFormat).toStdString(), found);
}

std::string FormatExifTime(const ExifData& exif, bool& found) {
    ExifDateTime dateTime;
    if (!GetExifDateTime(exif, dateTime)) return {};
    const QTime time(dateTime.hour, dateTime.minute, dateTime.second);
    if (!time.isValid()) return {};
    // The long time format without its time zone, which a camera does not record.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return Found(QLocale().toString(time, format.trimmed()).toStdString(), found);
}

std::string FormatExifCamera(const ExifData& exif, bool& found) {
    std::string make, model;
    GetExifString(exif, kMakeTag, make);
    GetExifString(exif, kModelTag, model);
    std::string camera = make;
    if (!camera.empty() && !model.empty()) camera += ' ';
    camera += model;
    return Found(std::move(camera), found);
}

std::string FormatExifFocalLength(const ExifData& exif, bool& found) {
    uint32_t n = 0, d = 0;
    if (!GetExifRational(exif, kFocalLengthTag, n, d) || d == 0) return {};
    return Found(Printf("%.1f", static_cast<double>(n) / d), found);
}

std::string FormatExifShutter(const ExifData& exif, bool& found) {
    uint32_t n = 0, d = 0;
    if (!GetExifRational(exif, kExposureTimeTag, n, d) && !GetExifRational(exif, kShutterSpeedTag, n, d)) return {};
    if (n == 0 || d == 0) return {};
    const double ratio = static_cast<double>(d) / n;
    return Found(ratio > 1 ? Printf("1/%.0f", ratio) : Printf("%.0f", static_cast<double>(n) / d), found);
}

std::string FormatExifFlash(const ExifData& exif, bool& found) {
    uint16_t flash = 0;
    if (!GetExifShort(exif, kFlashTag, flash)) return {};
    return Found((flash & 1) ? "Yes" : "No", found);  // bit 0: the flash fired
}

std::string FormatExifAperture(const ExifData& exif, bool& found) {
    uint32_t n = 0, d = 0;
    if (!GetExifRational(exif, kFNumberTag, n, d) && !GetExifRational(exif, kApertureTag, n, d)) return {};
    if (d == 0) return {};
    return Found(Printf("F/%.1f", static_cast<double>(n) / d), found);
}

std::string FormatExifIso(const ExifData& exif, bool& found) {
    uint16_t iso = 0;
    if (!GetExifShort(exif, kIsoTag, iso)) return {};
    return Found(std::to_string(iso), found);
}

bool IsCameraBoilerplate(std::string_view text) { return text.starts_with("OLYMPUS DIGITAL CAMERA"); }

std::string BuildExifDescription(const ExifData& exif, bool& found) {
    std::string description, comment;
    GetExifString(exif, kImageDescriptionTag, description);
    GetExifString(exif, kUserCommentTag, comment);
    if (IsCameraBoilerplate(description)) description.clear();
    if (IsCameraBoilerplate(comment)) comment.clear();
    std::string result;
    if (description.empty())
        result = comment;
    else if (comment.empty() || comment == description)
        result = description;
    else
        result = description + "\r\n" + comment;
    return Found(std::move(result), found);
}

}  // namespace qv::wizard
