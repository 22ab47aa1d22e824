#include "bitmap.h"

#include <cstring>

namespace pixwright {

bool SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

QImage NewBitmap(int width, int height) {
    if (!SizeAllowed(width, height)) return QImage();
    QImage image(width, height, QImage::Format_RGBA8888);
    return image;  // null when the allocation failed
}

QImage FilledBitmap(int width, int height, Rgba fill) {
    QImage image = NewBitmap(width, height);
    if (image.isNull()) return image;
    const uint8_t bytes[4] = {fill.r, fill.g, fill.b, fill.a};
    uint8_t* row = image.bits();
    for (int x = 0; x < width; ++x) memcpy(row + x * 4, bytes, 4);
    for (int y = 1; y < height; ++y) memcpy(image.scanLine(y), row, static_cast<size_t>(width) * 4);
    return image;
}

}  // namespace pixwright
