#include "exif.h"

#include <exiv2/exiv2.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string_view>

#include "formats.h"

namespace pixwright {

namespace {

constexpr int kOrientation = 274;
constexpr int kReferenceBlackWhite = 532;
constexpr int kDateTime = 306;
constexpr int kExposureTime = 33434;
constexpr int kFNumber = 33437;
constexpr int kIsoSpeed = 34855;
constexpr int kDateTimeOriginal = 36867;
constexpr int kDateTimeDigitized = 36868;
constexpr int kShutterSpeedValue = 37377;
constexpr int kApertureValue = 37378;
constexpr int kFlash = 37385;
constexpr int kFocalLength = 37386;
constexpr int kUserComment = 37510;

void QuietExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

// JPEG and TIFF pictures carry their own turn and levels. Other formats may hold EXIF data too
// (a PNG's eXIf chunk, a PSD's resources), but their turn and levels live in the side file, where
// the wizard writes them.
bool HoldsOwnTurnAndLevels(const QByteArray& bytes) {
    const PictureFormat* format = DetectFormat(bytes, "");
    if (!format) return false;
    const std::string_view name = format->name;
    return name == "jpeg" || name == "tiff";
}

// The tag in the main picture's first directory, the only place its turn and levels count.
const Exiv2::Exifdatum* FindInImage(const Exiv2::ExifData& data, int tag) {
    auto found = data.findKey(Exiv2::ExifKey(static_cast<uint16_t>(tag), "Image"));
    return found == data.end() ? nullptr : &*found;
}

// The tag in the main picture's directories; the thumbnail's own tags do not count.
const Exiv2::Exifdatum* Find(const Exiv2::ExifData& data, int tag) {
    for (const Exiv2::Exifdatum& datum : data) {
        if (datum.tag() != tag) continue;
        const std::string group = datum.groupName();
        if (group == "Image" || group == "Photo") return &datum;
    }
    return nullptr;
}

std::optional<double> Number(const Exiv2::Exifdatum* datum) {
    if (!datum || datum->count() < 1) return std::nullopt;
    const Exiv2::Rational r = datum->toRational(0);
    if (r.second == 0) return std::nullopt;
    const double value = static_cast<double>(r.first) / r.second;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string FormatInteger(long long value) {
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string DateText(std::string text) {
    text = Trimmed(std::move(text));
    // "2024:05:17 14:03:22": the date's colons become dashes.
    for (size_t i = 0, seen = 0; i < text.size() && i < 10 && seen < 2; ++i)
        if (text[i] == ':') {
            text[i] = '-';
            ++seen;
        }
    return text;
}

}  // namespace

std::string FormatDecimal(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    std::string text(buffer, result.ptr);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
}

std::string FormatExposure(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return std::string();
    if (seconds >= 1.0) return FormatDecimal(seconds);
    const double denominator = 1.0 / seconds;
    const double nearest = std::round(denominator);
    if (std::fabs(denominator - nearest) <= 0.05 * denominator) return "1/" + FormatInteger(static_cast<long long>(nearest));
    return FormatDecimal(seconds);
}

ExifTags::ExifTags() = default;
ExifTags::~ExifTags() = default;
ExifTags::ExifTags(ExifTags&&) noexcept = default;
ExifTags& ExifTags::operator=(ExifTags&&) noexcept = default;

bool ExifTags::Read(const QByteArray& bytes) {
    data_.reset();
    holdsTurnAndLevels_ = false;
    if (bytes.isEmpty()) return false;
    QuietExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), static_cast<long>(bytes.size()));
        if (!image.get()) return false;
        image->readMetadata();
        if (image->exifData().empty()) return false;
        data_ = std::make_unique<Exiv2::ExifData>(std::move(image->exifData()));
        holdsTurnAndLevels_ = HoldsOwnTurnAndLevels(bytes);
        return true;
    } catch (...) {
        return false;  // unreadable metadata counts as none
    }
}

bool ExifTags::Empty() const { return !data_; }

std::optional<int> ExifTags::Orientation() const {
    if (!data_ || !holdsTurnAndLevels_) return std::nullopt;
    const Exiv2::Exifdatum* datum = FindInImage(*data_, kOrientation);
    if (!datum || datum->typeId() != Exiv2::unsignedShort || datum->count() != 1) return std::nullopt;
    const long value = datum->toLong(0);
    if (value < 1 || value > 8) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<ChannelLevels> ExifTags::Levels() const {
    if (!data_ || !holdsTurnAndLevels_) return std::nullopt;
    const Exiv2::Exifdatum* datum = FindInImage(*data_, kReferenceBlackWhite);
    if (!datum || datum->typeId() != Exiv2::unsignedRational || datum->count() != 6) return std::nullopt;
    std::array<int, 6> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        // Exiv2 hands the unsigned fractions over as signed ones, so a part of 2^31 or more reads
        // as negative; such a fraction, or one over zero, spoils the whole tag.
        const Exiv2::Rational r = datum->toRational(static_cast<long>(i));
        if (r.first < 0 || r.second <= 0) return std::nullopt;
        const long level = r.first / r.second;  // whole levels, the fraction's remainder dropped
        if (level > 255) return std::nullopt;
        values[i] = static_cast<int>(level);
    }
    if (values == std::array<int, 6>{0, 255, 128, 255, 128, 255}) return std::nullopt;
    ChannelLevels levels;
    for (size_t c = 0; c < 3; ++c) {
        levels.black[c] = values[c * 2];
        levels.white[c] = values[c * 2 + 1];
    }
    return levels;
}

std::string ExifTags::Text(int tag) const {
    if (!data_) return std::string();
    const Exiv2::ExifData& data = *data_;
    try {
        switch (tag) {
        case kShutterSpeedValue:
            if (auto apex = Number(Find(data, kShutterSpeedValue))) return FormatExposure(std::pow(2.0, -*apex));
            [[fallthrough]];
        case kExposureTime:
            if (auto seconds = Number(Find(data, kExposureTime))) return FormatExposure(*seconds);
            return std::string();
        case kApertureValue:
            if (auto apex = Number(Find(data, kApertureValue))) return FormatDecimal(std::pow(2.0, *apex / 2.0));
            [[fallthrough]];
        case kFNumber:
            if (auto f = Number(Find(data, kFNumber))) return FormatDecimal(*f);
            return std::string();
        case kFocalLength:
            if (auto mm = Number(Find(data, kFocalLength))) return FormatDecimal(*mm) + " mm";
            return std::string();
        default: break;
        }
        const Exiv2::Exifdatum* datum = Find(data, tag);
        if (!datum || datum->count() < 1) return std::string();
        switch (tag) {
        case kIsoSpeed: return FormatInteger(datum->toLong(0));
        case kFlash: return (datum->toLong(0) & 1) ? "Yes" : "No";
        case kDateTime:
        case kDateTimeOriginal:
        case kDateTimeDigitized: return DateText(datum->toString());
        case kUserComment:
            if (auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&datum->value()))
                return Trimmed(comment->comment());
            break;
        default: break;
        }
        if (datum->typeId() == Exiv2::asciiString) return Trimmed(datum->toString());
        return Trimmed(datum->print(&data));
    } catch (...) {
        return std::string();
    }
}

}  // namespace pixwright
