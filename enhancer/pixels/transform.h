// Geometric changes of a picture: one affine resampler behind turns, flips, free rotation and
// resizing, its two samplers, and the cropping copy.
//
// Coordinates are (column, stored row); stored row 0 is the bottom row. A source point (x, y)
// goes to (x * m00 + y * m01, x * m10 + y * m11). Each output pixel is sampled at its centre,
// mapped back into the source through the inverse matrix and made from source pixels only: turns
// by quarters and flips copy pixels exactly, a scaling without a turn covers its whole output with
// the picture (the part-pixels at its far edges take the edge's colour), and a turn by another
// angle is white where its centre maps outside the source.
#pragma once

#include <functional>

#include "dib.h"

namespace lumivo {

struct Matrix2x2 {
    double m00 = 1, m01 = 0, m10 = 0, m11 = 1;
};

// Called with a percentage (0 to 99) as the work goes on; a negative answer cancels.
using ProgressCallback = std::function<int(int percent)>;

// Gauss-Jordan with partial pivoting; false for a matrix with a pivot under 0.0001 in magnitude.
bool InvertMatrix2x2(const Matrix2x2& matrix, Matrix2x2* inverse);

// The turn by angle degrees (90 turns clockwise as seen on screen), then the flips.
Matrix2x2 RotationMatrix(double angleDegrees, bool flipHorizontally, bool flipVertically);

// Samples at (x, y) in pixel units, pixel (i, j) having its centre at (i, j). Bilinear between the
// four nearest pixels (the edge pixels reach to the picture's border); white outside the picture.
Bgr SampleBilinear(double x, double y, const Dib& source);
// The rounded mean of the pixels whose squares meet the window x window square centred on (x, y),
// counting only pixels inside the picture; white when the centre lies outside the picture.
Bgr SampleBoxAverage(double x, double y, const Dib& source, double window);

// The picture mapped through the matrix onto the bounding box of its corners. Bilinear for a
// scale above 0.7, box averaging with window 1 / scale below. False, with *out empty, for a
// singular matrix, an empty or refused output size, a lack of memory or a cancellation.
bool TransformDib(const Dib& source, const Matrix2x2& matrix, Dib* out, const ProgressCallback& progress = {});

// A rectangle with rows counted from the top of the picture.
struct CropRectangle {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// Copies the rectangle, its corners put in order and clipped to the picture. False, with *out
// empty, when nothing of it lies inside the picture.
bool CropDib(const Dib& source, CropRectangle rectangle, Dib* out, const ProgressCallback& progress = {});

}  // namespace lumivo
