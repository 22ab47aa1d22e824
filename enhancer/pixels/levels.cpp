#include "levels.h"

#include <algorithm>
#include <cmath>

namespace lumivo {

LevelTables MakeLevelTables(const ReferenceLevels& levels) {
    LevelTables tables;
    for (int channel = 0; channel < 3; ++channel) {
        // Tables run blue, green, red; the levels red, green, blue.
        const double black = levels.black[static_cast<size_t>(2 - channel)];
        const double white = levels.white[static_cast<size_t>(2 - channel)];
        auto& table = tables[static_cast<size_t>(channel)];
        for (int level = 0; level < 256; ++level) {
            double value = level;
            if (white != black) value = (level - black) * 255.0 / (white - black);
            table[static_cast<size_t>(level)] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
        }
    }
    return tables;
}

Dib DibFromRgba(const uint8_t* rgba, int width, int height, size_t bytesPerLine, const LevelTables* levels) {
    Dib dib = Dib::Allocate(width, height);
    if (dib.Empty()) return dib;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rgba + static_cast<size_t>(y) * bytesPerLine;
        uint8_t* out = dib.Row(height - 1 - y);
        uint8_t opacity = 255;
        for (int x = 0; x < width; ++x) opacity &= in[x * 4 + 3];
        if (!levels && opacity == 255) {
            // Photographs: opaque and without levels, a plain reordering.
            for (int x = 0; x < width; ++x, in += 4, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
            continue;
        }
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            uint8_t b = in[2], g = in[1], r = in[0];
            if (levels) {
                b = (*levels)[0][b];
                g = (*levels)[1][g];
                r = (*levels)[2][r];
            }
            const unsigned alpha = in[3];
            if (alpha != 255) {
                b = static_cast<uint8_t>((b * alpha + 127) / 255);
                g = static_cast<uint8_t>((g * alpha + 127) / 255);
                r = static_cast<uint8_t>((r * alpha + 127) / 255);
            }
            out[0] = b;
            out[1] = g;
            out[2] = r;
        }
    }
    return dib;
}

void DibToRgba(const Dib& dib, uint8_t* rgba, size_t bytesPerLine) {
    for (int y = 0; y < dib.height(); ++y) {
        const uint8_t* in = dib.Row(dib.height() - 1 - y);
        uint8_t* out = rgba + static_cast<size_t>(y) * bytesPerLine;
        for (int x = 0; x < dib.width(); ++x, in += 3, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
}

}  // namespace lumivo
