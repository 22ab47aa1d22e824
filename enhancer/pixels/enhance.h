// Tone tables for brightness, contrast and gamma, and automatic levels, for one channel of a
// picture or for all three. Channel indices follow the bytes: 0 blue, 1 green, 2 red, 3 all.
#pragma once

#include <array>
#include <cstdint>

#include "dib.h"
#include "stretch.h"

namespace lumivo {

constexpr int kAllChannels = 3;

using ToneTable = std::array<uint8_t, 256>;
using Histogram = std::array<uint64_t, 256>;

// The parameters of one tone table and the table they make.
class ImageEnhFuncs {
public:
    virtual ~ImageEnhFuncs() = default;

    // From slider values (-100 to 100, truncated to integers): scale 0.2 to 1.8 from contrast,
    // offset from brightness, exponent 4 to 0.25 from gamma.
    void SetParameters(double brightness, double contrast, double gamma);
    // Straight from a scale, an offset in levels and an exponent.
    void SetLinear(double scale, double offset, double exponent);
    // Each level becomes (scale * level / 255 + offset / 255) ^ exponent, clamped, times 255,
    // truncated.
    const ToneTable& Table() const { return table_; }

    // destination := the table of the three values over the channel (every channel for 3) of
    // source; the other channels of destination stay. Both pictures have the same size.
    void Apply(int channel, double brightness, double contrast, double gamma, Dib& destination, const Dib& source);

private:
    void Build();

    double offset_ = 0;
    double scale_ = 1;
    double exponent_ = 1;
    ToneTable table_{};
};

// Writes table[source byte] of one channel (every channel for 3) into destination.
void ApplyToneTable(const ToneTable& table, int channel, Dib& destination, const Dib& source);

// One table for each of blue, green and red.
using ChannelTables = std::array<ToneTable, 3>;
ChannelTables IdentityTables();
// out := each channel of source through its table, within the region (rows from the top; the
// whole picture without one). Both pictures have the same size.
void ApplyChannelTables(const ChannelTables& tables, const Dib& source, Dib& out, const Region* region = nullptr);
// The table that does first then second.
ToneTable Compose(const ToneTable& first, const ToneTable& second);

// The count of every level of one channel.
Histogram ChannelHistogram(const Dib& pixels, int channel);

// What automatic levels found on a channel: its darkest and brightest significant levels, and
// the brightness and contrast whose tone table comes closest to the stretch.
struct LevelsStretch {
    int black = 255;
    int white = 0;
    double brightness = 0;
    double contrast = 0;
    bool stretched = false;  // false: the channel is left as it is
    ToneTable table{};
};

// Levels from 0 to 254 held by at least 0.053 % of the pixels count; the channel is stretched
// from the lowest to the highest of them. A channel with fewer than two such levels is left alone.
LevelsStretch FindLevelsStretch(const Histogram& histogram, uint64_t pixelCount);

// Measures one channel (0 to 2) and stretches it in place.
LevelsStretch AutoLevels(Dib& pixels, int channel);

}  // namespace lumivo
