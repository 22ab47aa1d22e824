// Conversions between decoded pictures and the retoucher's buffers, with the black and white
// points of ReferenceBlackWhite applied on the way in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dib.h"

namespace lumivo {

// Black and white point of red, green and blue, in that order.
struct ReferenceLevels {
    std::array<double, 3> black{0, 0, 0};
    std::array<double, 3> white{255, 255, 255};
};

// For each of blue, green and red, the level every input level becomes: the black point 0, the
// white point 255, linear between and clamped outside. A channel whose points coincide stays.
using LevelTables = std::array<std::array<uint8_t, 256>, 3>;
LevelTables MakeLevelTables(const ReferenceLevels& levels);

// Rows of straight-alpha RGBA, top row first, as a picture: levels (when given) are applied and
// the result is laid over black by its opacity. Empty when the size is refused.
Dib DibFromRgba(const uint8_t* rgba, int width, int height, size_t bytesPerLine, const LevelTables* levels);
// The picture as opaque RGBA rows, top row first, into rows of at least width * 4 bytes.
void DibToRgba(const Dib& dib, uint8_t* rgba, size_t bytesPerLine);

}  // namespace lumivo
