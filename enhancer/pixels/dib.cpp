#include "dib.h"

#include <cstring>
#include <new>

namespace lumivo {

bool SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

Dib Dib::Allocate(int width, int height) {
    Dib dib;
    if (!SizeAllowed(width, height)) return dib;
    const size_t bytes = static_cast<size_t>(StrideFor(width)) * static_cast<size_t>(height);
    dib.pixels_.reset(new (std::nothrow) uint8_t[bytes]);
    if (!dib.pixels_) return dib;
    dib.width_ = width;
    dib.height_ = height;
    return dib;
}

Bgr Dib::Pixel(int column, int storedRow) const {
    const uint8_t* p = Row(storedRow) + column * 3;
    return Bgr{p[0], p[1], p[2]};
}

void Dib::SetPixel(int column, int storedRow, Bgr colour) {
    uint8_t* p = Row(storedRow) + column * 3;
    p[0] = colour.b;
    p[1] = colour.g;
    p[2] = colour.r;
}

Dib Dib::Clone() const {
    if (Empty()) return Dib();
    Dib copy = Allocate(width_, height_);
    if (!copy.Empty()) memcpy(copy.bits(), bits(), ImageSize());
    return copy;
}

}  // namespace lumivo
