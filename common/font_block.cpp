#include "font_block.h"

#include <algorithm>
#include <cstring>

#include "byte_order.h"

namespace {

constexpr size_t kPointSizeOffset = 16;
constexpr size_t kFlagsOffset = 20;
constexpr size_t kColorOffset = 24;
constexpr size_t kSizeMinOffset = 52;
constexpr size_t kSizeMaxOffset = 56;
constexpr size_t kLogFontOffset = 60;
constexpr size_t kFaceNameOffset = 88;

int32_t ReadI32(const uint8_t* p) {
    return static_cast<int32_t>(qv::ReadLittle32(p));
}

}  // namespace

QVFontBlock QVFontBlock::FromBinary(const uint8_t (&bytes)[kBinarySize]) {
    QVFontBlock block;
    block.iPointSize = ReadI32(bytes + kPointSizeOffset);
    block.Flags = qv::ReadLittle32(bytes + kFlagsOffset);
    block.rgbColors = qv::ReadLittle32(bytes + kColorOffset);
    block.nSizeMin = ReadI32(bytes + kSizeMinOffset);
    block.nSizeMax = ReadI32(bytes + kSizeMaxOffset);
    const uint8_t* lf = bytes + kLogFontOffset;
    block.lfHeight = ReadI32(lf);
    block.lfWidth = ReadI32(lf + 4);
    block.lfEscapement = ReadI32(lf + 8);
    block.lfOrientation = ReadI32(lf + 12);
    block.lfWeight = ReadI32(lf + 16);
    block.lfItalic = lf[20];
    block.lfUnderline = lf[21];
    block.lfStrikeOut = lf[22];
    block.lfCharSet = lf[23];
    block.lfOutPrecision = lf[24];
    block.lfClipPrecision = lf[25];
    block.lfQuality = lf[26];
    block.lfPitchAndFamily = lf[27];
    const char* face = reinterpret_cast<const char*>(bytes + kFaceNameOffset);
    block.lfFaceName.assign(face, strnlen(face, kFaceNameSize - 1));
    return block;
}

std::array<uint8_t, QVFontBlock::kBinarySize> QVFontBlock::ToBinary() const {
    std::array<uint8_t, kBinarySize> bytes{};
    uint8_t* p = bytes.data();
    qv::WriteLittle32(p, 60);  // the dialog record's structure size
    qv::WriteLittle32(p + kPointSizeOffset, static_cast<uint32_t>(iPointSize));
    qv::WriteLittle32(p + kFlagsOffset, Flags);
    qv::WriteLittle32(p + kColorOffset, rgbColors);
    qv::WriteLittle32(p + kSizeMinOffset, static_cast<uint32_t>(nSizeMin));
    qv::WriteLittle32(p + kSizeMaxOffset, static_cast<uint32_t>(nSizeMax));
    uint8_t* lf = p + kLogFontOffset;
    qv::WriteLittle32(lf, static_cast<uint32_t>(lfHeight));
    qv::WriteLittle32(lf + 4, static_cast<uint32_t>(lfWidth));
    qv::WriteLittle32(lf + 8, static_cast<uint32_t>(lfEscapement));
    qv::WriteLittle32(lf + 12, static_cast<uint32_t>(lfOrientation));
    qv::WriteLittle32(lf + 16, static_cast<uint32_t>(lfWeight));
    lf[20] = lfItalic;
    lf[21] = lfUnderline;
    lf[22] = lfStrikeOut;
    lf[23] = lfCharSet;
    lf[24] = lfOutPrecision;
    lf[25] = lfClipPrecision;
    lf[26] = lfQuality;
    lf[27] = lfPitchAndFamily;
    memcpy(p + kFaceNameOffset, lfFaceName.data(), std::min(lfFaceName.size(), kFaceNameSize - 1));
    return bytes;
}

uint32_t QVFontBlock::ColorRgb() const {
    return ColorRefToRgb(rgbColors);
}

double QVFontBlock::PointSize() const {
    if (iPointSize > 0) return iPointSize / 10.0;
    int32_t height = lfHeight < 0 ? -lfHeight : lfHeight;
    return height * 72.0 / 96.0;
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    int64_t product = int64_t(a) * b;
    int64_t half = (c < 0 ? -int64_t(c) : int64_t(c)) / 2;
    bool negative = (product < 0) != (c < 0);
    int64_t magnitude = (product < 0 ? -product : product) + half;
    int64_t quotient = magnitude / (c < 0 ? -int64_t(c) : int64_t(c));
    int64_t result = negative ? -quotient : quotient;
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int32_t>(result);
}
