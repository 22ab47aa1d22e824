// The picture every retouching tool works on: 24 bits a pixel, blue-green-red, rows stored bottom
// row first, each row padded to a multiple of 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lumivo {

struct Bgr {
    uint8_t b = 0, g = 0, r = 0;
    bool operator==(const Bgr&) const = default;
};
constexpr Bgr kWhite{255, 255, 255};

// Large pixel buffers go back to a small pool for the next picture (see dib.cpp).
struct PixelRelease {
    size_t capacity = 0;  // 0: from the heap
    void operator()(uint8_t* pixels) const;
};

class Dib {
public:
    Dib() = default;
    // An uninitialised picture; empty when the size is refused or memory runs out.
    static Dib Allocate(int width, int height);

    static int StrideFor(int width) { return (3 * width + 3) & ~3; }

    bool Empty() const { return !pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return StrideFor(width_); }
    size_t ImageSize() const { return static_cast<size_t>(stride()) * static_cast<size_t>(height_); }

    // Stored row 0 is the bottom row of the picture.
    uint8_t* Row(int storedRow) { return pixels_.get() + static_cast<size_t>(storedRow) * stride(); }
    const uint8_t* Row(int storedRow) const { return pixels_.get() + static_cast<size_t>(storedRow) * stride(); }
    uint8_t* bits() { return pixels_.get(); }
    const uint8_t* bits() const { return pixels_.get(); }

    Bgr Pixel(int column, int storedRow) const;
    void SetPixel(int column, int storedRow, Bgr colour);

    Dib Clone() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<uint8_t[], PixelRelease> pixels_;
};

// Larger pictures are refused rather than allocated.
constexpr int kMaxSide = 65535;
constexpr int64_t kMaxPixels = 200'000'000;
bool SizeAllowed(int64_t width, int64_t height);

}  // namespace lumivo
