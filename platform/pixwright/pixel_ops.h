// Pixel operations: plain functions over RGBA bitmaps (bitmap.h), no I/O. Functions that change
// the size return a new bitmap (null when the size is refused); the others work in place.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>

#include "bitmap.h"
#include "resample.h"

namespace pixwright {

// Whether the bitmap is known opaque by its format; IsOpaque also looks at every pixel otherwise.
bool IsOpaqueFormat(const QImage& image);
bool IsOpaque(const QImage& image);

// The picture turned and mirrored as an EXIF orientation (1 to 8) asks for display; 6 turns it
// 90 degrees clockwise, 3 by 180, 8 by 270, 2 and 4 mirror it, 5 and 7 transpose it.
QImage Reorient(const QImage& image, int orientation);
// src turned as Reorient turns a picture, into dst (rows dstStride bytes apart): dst is src's
// size, or its transposed size for orientations 5 to 8.
void ReorientPlane(const PlaneView& src, int orientation, uint8_t* dst, ptrdiff_t dstStride);

// Per-channel black and white points; a channel is applied only when 0 <= black < white <= 255.
struct ChannelLevels {
    std::array<int, 3> black{0, 0, 0};
    std::array<int, 3> white{255, 255, 255};
    bool IsIdentity() const;
};
void ApplyLevels(QImage& image, const ChannelLevels& levels);
// The levels that stretch each channel's darkest and brightest 0.1% to 0 and 255.
ChannelLevels MeasureAutoLevels(const QImage& image);

void Grayscale(QImage& image);
// Luminance mapped through a gradient of count stops (ascending) and their colours.
void Colorize(QImage& image, const uint8_t* stops, const Rgba* colours, int count);
void AdjustHsbcg(QImage& image, int hue, int saturation, int brightness, int contrast, int gamma);
void BoxBlurGaussian(QImage& image, int radius);
void Sharpen(QImage& image, int amount);
void Shine(QImage& image, int strength);

// Draws src over dst with its top-left corner at (x, y). opacity 0..255; useAlpha false draws
// src as if it were opaque.
void BlendOver(QImage& dst, const QImage& src, int x, int y, int opacity, bool useAlpha);
// Puts every not fully opaque pixel over the background: the tile repeated from (0, 0), or the
// colour when the tile is null.
void FlattenOver(QImage& image, const QImage& tile, Rgba colour);

// Where a picture of size inner goes within outer for a position code (see plain_image.h).
int AnchorOffset(int outer, int inner, int position, bool vertical);
QImage GrowCanvas(const QImage& image, int dw, int dh, int position, Rgba fill);
// A frame of width pixels painted over the picture's edge.
void PaintFrame(QImage& image, int width, Rgba colour);
QImage RoundedFrame(const QImage& image, int width, Rgba colour, int radius);
QImage DropShadow(const QImage& image, int dx, int dy, int radius, Rgba colour);
// Turns by an angle in radians, clockwise, on a canvas that holds the whole result; the
// uncovered corners are transparent.
QImage RotateAny(const QImage& image, double radians, Filter filter);

}  // namespace pixwright
