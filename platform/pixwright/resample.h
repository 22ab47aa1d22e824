// Separable resampling with precomputed fixed-point kernels.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace pixwright {

enum class Filter { Nearest, Bilinear, Bicubic };

// The filter an interpolation mode asks for (see plain_image.h).
Filter FilterForMode(int mode);

// src scaled to width x height. Shrinking widens the kernel to the scale; pictures with
// transparency are filtered premultiplied, so transparent pixels lend no colour. src may be a
// view into a larger bitmap (rows longer than its width). Null when the size is refused.
QImage Resample(const QImage& src, int width, int height, Filter filter);

// A part of a bitmap in its pixels; it may start and end between pixels.
struct SourceRegion {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
};

// That part of src scaled to width x height, sampled where it lies: a part that starts between
// pixels is not moved onto them. The filter reads only the pixels the part covers, wholly or in
// part. Null when the size is refused or the part is empty.
QImage Resample(const QImage& src, const SourceRegion& region, int width, int height, Filter filter);

// One channel of a picture, a byte a sample; rows Stride bytes apart.
struct PlaneView {
    const uint8_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    ptrdiff_t Stride = 0;
};

// That part of src scaled to width x height into dst (rows dstStride bytes apart), sampled as
// Resample samples a region: the channel Resample gives for an opaque picture whose colours all
// hold the plane. False when the size is refused or the part is empty.
bool ResamplePlane(const PlaneView& src, const SourceRegion& region, int width, int height, Filter filter,
                   uint8_t* dst, ptrdiff_t dstStride);

}  // namespace pixwright
