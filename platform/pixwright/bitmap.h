// The pixel buffer every stage works on: a QImage in Format_RGBA8888 (straight alpha), whose rows
// are exactly width * 4 bytes. A bitmap known to be opaque (a decoded JPEG) is Format_RGBX8888,
// the same bytes with every alpha 255, so that nothing scans it to find that out; operations that
// change pixels in place keep it opaque, and those that may uncover make a new RGBA bitmap.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>

namespace pixwright {

// Larger pictures are refused rather than allocated.
constexpr int64_t kMaxPixels = 200'000'000;
constexpr int kMaxSide = 65535;

// An uninitialised bitmap, or a null image when the size is refused or memory runs out. Large
// bitmaps take a buffer that an earlier bitmap freed, when one is large enough.
QImage NewBitmap(int width, int height, QImage::Format format = QImage::Format_RGBA8888);
bool SizeAllowed(int64_t width, int64_t height);
// Uninitialised bytes from the same buffers and counts as bitmaps, freed with the last copy; null
// when memory runs out.
std::shared_ptr<uint8_t[]> NewPixelBytes(size_t bytes);

// The pixel bytes of the bitmaps and planes made here and alive now, and the most alive at once
// since the last reset; for tests that check how much a run holds.
int64_t LiveBitmapBytes();
int64_t PeakBitmapBytes();
void ResetPeakBitmapBytes();
// The bytes of freed bitmaps kept for the next ones, at most kKeptBitmapBytes.
int64_t KeptBitmapBytes();
constexpr int64_t kKeptBitmapBytes = 64LL << 20;

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};
constexpr Rgba kTransparent{0, 0, 0, 0};

// A bitmap filled with one value.
QImage FilledBitmap(int width, int height, Rgba fill);
// 0x00RRGGBB, top byte ignored, as opaque RGBA.
constexpr Rgba ColourToRgba(int colour) {
    auto c = static_cast<uint32_t>(colour);
    return Rgba{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 255};
}

}  // namespace pixwright
