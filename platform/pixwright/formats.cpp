#include "formats.h"

#include <QSize>

#include <cstdlib>
#include <cstring>

#include "bitmap.h"
#include "codecs.h"
#include "text.h"

namespace pixwright {

namespace {

// Signatures are literals; their terminating NUL is not part of them.
template <size_t N>
bool StartsWith(const QByteArray& bytes, const char (&signature)[N], size_t offset = 0) {
    return static_cast<size_t>(bytes.size()) >= offset + N - 1 && memcmp(bytes.constData() + offset, signature, N - 1) == 0;
}

unsigned Little16(const QByteArray& bytes, size_t offset) {
    return static_cast<uint8_t>(bytes.at(offset)) | static_cast<uint8_t>(bytes.at(offset + 1)) << 8;
}

bool IsJpeg(const QByteArray& b) { return StartsWith(b, "\xFF\xD8\xFF"); }
bool IsPng(const QByteArray& b) { return StartsWith(b, "\x89PNG\r\n\x1A\n"); }
bool IsGif(const QByteArray& b) { return StartsWith(b, "GIF87a") || StartsWith(b, "GIF89a"); }
bool IsBmp(const QByteArray& b) { return StartsWith(b, "BM") && b.size() >= 26; }
bool IsTiff(const QByteArray& b) { return StartsWith(b, "II*\0") || StartsWith(b, "MM\0*"); }
bool IsIco(const QByteArray& b) {
    return (StartsWith(b, "\0\0\1\0") || StartsWith(b, "\0\0\2\0")) && b.size() >= 22 && Little16(b, 4) > 0;
}
bool IsPsd(const QByteArray& b) { return StartsWith(b, "8BPS"); }
bool IsWmf(const QByteArray& b) {
    if (StartsWith(b, "\xD7\xCD\xC6\x9A")) return true;  // placeable header
    if (b.size() < 18) return false;
    const unsigned type = Little16(b, 0), headerWords = Little16(b, 2), version = Little16(b, 4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}
bool IsEmf(const QByteArray& b) { return StartsWith(b, "\1\0\0\0") && StartsWith(b, " EMF", 40); }

int32_t Little32(const QByteArray& bytes, size_t offset) {
    return static_cast<int32_t>(Little16(bytes, offset) | Little16(bytes, offset + 2) << 16);
}

// The size a GIF decodes to: its logical screen, or where the screen gives no side, as far as
// the first frame reaches. A frame may declare far less than its screen; the decoder makes the
// whole screen all the same. 0 x 0 when no frame is found.
QSize GifDecodedSize(const QByteArray& b) {
    constexpr int kScreenEnd = 13;
    if (b.size() < kScreenEnd) return {};
    const int screenWidth = static_cast<int>(Little16(b, 6)), screenHeight = static_cast<int>(Little16(b, 8));
    const auto packed = static_cast<uint8_t>(b.at(10));
    qsizetype at = kScreenEnd + ((packed & 0x80) ? 3 << ((packed & 7) + 1) : 0);
    while (at < b.size()) {
        const auto block = static_cast<uint8_t>(b.at(at));
        if (block == 0x2C) {  // the first frame: left, top, width, height
            if (at + 9 > b.size()) return {};
            const int right = static_cast<int>(Little16(b, at + 1) + Little16(b, at + 5));
            const int bottom = static_cast<int>(Little16(b, at + 3) + Little16(b, at + 7));
            return {screenWidth > 0 ? screenWidth : right, screenHeight > 0 ? screenHeight : bottom};
        }
        if (block != 0x21 || at + 2 >= b.size()) return {};
        // An extension: its label, then data blocks up to an empty one.
        at += 2;
        while (at < b.size() && b.at(at) != 0) at += 1 + static_cast<uint8_t>(b.at(at));
        ++at;
    }
    return {};
}

// Qt shows a cut GIF or BMP as far as it got; a picture that ends early is refused instead.
bool MeasureGif(EncodedPicture& picture) {
    if (!picture.bytes.endsWith('\x3B') || !MeasureWithQt(picture)) return false;
    const QSize decoded = GifDecodedSize(picture.bytes);
    picture.width = decoded.width();
    picture.height = decoded.height();
    return !decoded.isEmpty();
}

bool MeasureBmp(EncodedPicture& picture) {
    const QByteArray& b = picture.bytes;
    if (b.size() < 34) return false;
    constexpr int kRgb = 0, kBitFields = 3;
    const int32_t compression = Little16(b, 14) >= 40 ? Little32(b, 30) : kRgb;
    if (compression == kRgb || compression == kBitFields) {
        const int64_t width = std::llabs(Little32(b, 18)), height = std::llabs(Little32(b, 22)), bits = Little16(b, 28);
        if (!SizeAllowed(width, height)) return false;
        const int64_t stride = (width * bits + 31) / 32 * 4;
        if (static_cast<int64_t>(static_cast<uint32_t>(Little32(b, 10))) + stride * height > b.size()) return false;
    }
    return MeasureWithQt(picture);
}

// Decoders in the order their signatures are tried.
const PictureFormat kFormats[] = {
    {"jpeg", "jpg jpeg jpe jfif", IsJpeg, MeasureJpeg, DecodeJpeg, DecodedJpegSize, EncodeJpeg, false, DecodeJpegPlanes, EncodeJpegPlanes},
    {"png", "png", IsPng, MeasureWithQt, DecodeWithQt, nullptr, EncodePng, true, nullptr, nullptr},
    {"gif", "gif", IsGif, MeasureGif, DecodeWithQt, nullptr, EncodeGif, true, nullptr, nullptr},
    {"bmp", "bmp dib", IsBmp, MeasureBmp, DecodeWithQt, nullptr, EncodeBmp, false, nullptr, nullptr},
    {"tiff", "tif tiff", IsTiff, MeasureWithQt, DecodeWithQt, nullptr, EncodeTiff, true, nullptr, nullptr},
    {"ico", "ico cur", IsIco, MeasureWithQt, DecodeWithQt, nullptr, EncodeIco, true, nullptr, nullptr},
    {"psd", "psd", IsPsd, MeasurePsd, DecodePsd, nullptr, nullptr, true, nullptr, nullptr},
    {"wmf", "wmf", IsWmf, MeasureWmf, RenderMetafile, nullptr, nullptr, true, nullptr, nullptr},
    {"emf", "emf", IsEmf, MeasureEmf, RenderMetafile, nullptr, nullptr, true, nullptr, nullptr},
};

std::string_view WithoutDot(std::string_view type) {
    while (!type.empty() && (type.front() == '.' || type.front() == ' ')) type.remove_prefix(1);
    return type;
}

bool Names(const PictureFormat& format, std::string_view type) {
    type = WithoutDot(type);
    if (type.empty()) return false;
    std::string_view list = format.extensions;
    while (!list.empty()) {
        const size_t blank = list.find(' ');
        if (qv::AsciiEqualsNoCase(list.substr(0, blank), type)) return true;
        if (blank == std::string_view::npos) break;
        list.remove_prefix(blank + 1);
    }
    return false;
}

}  // namespace

const PictureFormat* DetectFormat(const QByteArray& bytes, std::string_view type) {
    const PictureFormat* first = nullptr;
    for (const PictureFormat& format : kFormats) {
        if (!format.matches(bytes)) continue;
        if (Names(format, type)) return &format;
        if (!first) first = &format;
    }
    return first;
}

const PictureFormat* FormatForType(std::string_view type) {
    for (const PictureFormat& format : kFormats)
        if (format.encode && Names(format, type)) return &format;
    return nullptr;
}

bool OpenEncoded(QByteArray bytes, std::string_view type, EncodedPicture* picture) {
    *picture = EncodedPicture{};
    picture->format = DetectFormat(bytes, type);
    if (!picture->format) return false;
    picture->bytes = std::move(bytes);
    if (!picture->format->measure(*picture) || !SizeAllowed(picture->width, picture->height)) {
        *picture = EncodedPicture{};
        return false;
    }
    return true;
}

}  // namespace pixwright
