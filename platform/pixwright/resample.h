// Separable resampling with precomputed fixed-point kernels.
#pragma once

#include <QImage>

namespace pixwright {

enum class Filter { Nearest, Bilinear, Bicubic };

// The filter an interpolation mode asks for (see plain_image.h).
Filter FilterForMode(int mode);

// src scaled to width x height. Shrinking widens the kernel to the scale; pictures with
// transparency are filtered premultiplied, so transparent pixels lend no colour. src may be a
// view into a larger bitmap (rows longer than its width). Null when the size is refused.
QImage Resample(const QImage& src, int width, int height, Filter filter);

}  // namespace pixwright
