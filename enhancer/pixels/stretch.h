// The part of a picture that a view shows, scaled into screen pixels (0xFFRRGGBB): a reduction
// averages the source pixels under each screen pixel, an enlargement repeats source pixels so that
// they stay sharp-edged squares.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dib.h"

namespace lumivo {

// Columns and rows counted from the top of the picture.
struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};

// Scales the region (clipped to the picture) onto outWidth x outHeight pixels whose rows lie
// outStride pixels apart.
void StretchToScreen(const Dib& source, Region region, uint32_t* out, size_t outStride, int outWidth, int outHeight);

}  // namespace lumivo
