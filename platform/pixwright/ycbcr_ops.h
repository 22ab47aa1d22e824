// Operations on pictures kept as YCbCr planes (ycbcr_picture.h), each plane through the one-plane
// resampling and turning that the bitmap operations use. Null when the size is refused or memory
// runs out.
#pragma once

#include <QImage>

#include <memory>

#include "resample.h"
#include "ycbcr_picture.h"

namespace pixwright {

// The planes turned as an EXIF orientation (2 to 8) asks; those that transpose the picture swap
// its subsampling across and down.
std::shared_ptr<YCbCrPicture> ReorientPlanes(const YCbCrPicture& picture, int orientation);

// A part of the picture (in its luma samples) scaled to width x height as Resample scales a
// region, each chroma plane from the part of it that lies under the luma part, into planes
// subsampled across x down (4:2:0 unless told) at the grid's corner. The padding of the luma plane
// repeats the picture's last column and row, as a JPEG encoder pads.
std::shared_ptr<YCbCrPicture> ResizePlanes(const YCbCrPicture& picture, const SourceRegion& region, int width, int height,
                                           Filter filter, int across = 2, int down = 2);
// The whole picture, as a region.
SourceRegion WholePicture(const YCbCrPicture& picture);
// Whether the planes are what a JPEG is saved from: 4:2:0 at the grid's corner.
bool IsJpegReady(const YCbCrPicture& picture);

// The picture as an opaque bitmap (bitmap.h), through the JPEG decoder's own upsampling and
// colour conversion.
QImage PlanesToBitmap(const YCbCrPicture& picture);

}  // namespace pixwright
