#include "enhance.h"

#include <algorithm>
#include <cmath>

namespace lumivo {

void ImageEnhFuncs::SetParameters(double brightness, double contrast, double gamma) {
    const int b = static_cast<int>(brightness), c = static_cast<int>(contrast), g = static_cast<int>(gamma);
    scale_ = 1 + c * 0.8 * 0.01;
    offset_ = b + 128 - 128 * scale_;
    const int a = static_cast<int>(-g * 0.6);
    if (a <= -100) {
        exponent_ = 0.0000001;
    } else if (a == 0) {
        exponent_ = 1;
    } else {
        const double part = a >= 100 ? 0.9999999 : a / 100.0;
        exponent_ = 2 / (1 - part) - 1;
    }
    Build();
}

void ImageEnhFuncs::SetLinear(double scale, double offset, double exponent) {
    scale_ = scale;
    offset_ = offset;
    exponent_ = exponent;
    Build();
}

void ImageEnhFuncs::Build() {
    for (int i = 0; i < 256; ++i) {
        const double x = std::clamp(scale_ * i / 255 + offset_ / 255, 0.0, 1.0);
        const double y = std::clamp(std::pow(x, exponent_), 0.0, 1.0);
        table_[static_cast<size_t>(i)] = static_cast<uint8_t>(y * 255);
    }
}

void ImageEnhFuncs::Apply(int channel, double brightness, double contrast, double gamma, Dib& destination, const Dib& source) {
    SetParameters(brightness, contrast, gamma);
    ApplyToneTable(table_, channel, destination, source);
}

void ApplyToneTable(const ToneTable& table, int channel, Dib& destination, const Dib& source) {
    const int width = source.width();
    for (int row = 0; row < source.height(); ++row) {
        const uint8_t* in = source.Row(row);
        uint8_t* out = destination.Row(row);
        if (channel == kAllChannels) {
            for (int i = 0; i < 3 * width; ++i) out[i] = table[in[i]];
        } else {
            for (int i = channel; i < 3 * width; i += 3) out[i] = table[in[i]];
        }
    }
}

ChannelTables IdentityTables() {
    ChannelTables tables{};
    for (ToneTable& table : tables)
        for (size_t level = 0; level < 256; ++level) table[level] = static_cast<uint8_t>(level);
    return tables;
}

void ApplyChannelTables(const ChannelTables& tables, const Dib& source, Dib& out, const Region* region) {
    const int height = source.height();
    int left = 0, right = source.width(), top = 0, bottom = height;  // rows from the top, ends excluded
    if (region) {
        left = std::max(left, region->x);
        right = std::min(right, region->x + region->width);
        top = std::max(top, region->y);
        bottom = std::min(bottom, region->y + region->height);
    }
    const ToneTable &blue = tables[0], &green = tables[1], &red = tables[2];
    for (int y = top; y < bottom; ++y) {
        const uint8_t* in = source.Row(height - 1 - y) + 3 * left;
        uint8_t* result = out.Row(height - 1 - y) + 3 * left;
        for (int x = left; x < right; ++x, in += 3, result += 3) {
            result[0] = blue[in[0]];
            result[1] = green[in[1]];
            result[2] = red[in[2]];
        }
    }
}

ToneTable Compose(const ToneTable& first, const ToneTable& second) {
    ToneTable table{};
    for (size_t level = 0; level < 256; ++level) table[level] = second[first[level]];
    return table;
}

Histogram ChannelHistogram(const Dib& pixels, int channel) {
    // Four counters a level let neighbouring pixels of one level count without waiting on each other.
    std::array<std::array<uint64_t, 256>, 4> counts{};
    const int width = pixels.width();
    for (int row = 0; row < pixels.height(); ++row) {
        const uint8_t* in = pixels.Row(row) + channel;
        int x = 0;
        for (; x + 4 <= width; x += 4, in += 12) {
            ++counts[0][in[0]];
            ++counts[1][in[3]];
            ++counts[2][in[6]];
            ++counts[3][in[9]];
        }
        for (; x < width; ++x, in += 3) ++counts[0][in[0]];
    }
    Histogram histogram{};
    for (size_t level = 0; level < 256; ++level) histogram[level] = counts[0][level] + counts[1][level] + counts[2][level] + counts[3][level];
    return histogram;
}

LevelsStretch FindLevelsStretch(const Histogram& histogram, uint64_t pixelCount) {
    LevelsStretch stretch;
    if (pixelCount == 0) return stretch;
    const auto significant = [&](int level) {
        return static_cast<double>(histogram[static_cast<size_t>(level)]) * 100 / static_cast<double>(pixelCount) >= 0.053;
    };
    for (int level = 0; level <= 254; ++level) {
        if (significant(level)) {
            stretch.black = level;
            break;
        }
    }
    for (int level = 254; level >= 0; --level) {
        if (significant(level)) {
            stretch.white = level;
            break;
        }
    }
    // One level, or none (a channel that is all 255): stretching would invert or flatten it.
    if (stretch.white <= stretch.black) return stretch;
    const float scale = 255.0f / static_cast<float>(stretch.white - stretch.black);
    const double offset = -stretch.black * static_cast<double>(scale);
    ImageEnhFuncs funcs;
    funcs.SetLinear(scale, offset, 1);
    stretch.table = funcs.Table();
    stretch.brightness = scale * 128.0 + offset - 128;
    stretch.contrast = (scale - 1.0) * 100 * 1.25;
    stretch.stretched = true;
    return stretch;
}

LevelsStretch AutoLevels(Dib& pixels, int channel) {
    const LevelsStretch stretch =
        FindLevelsStretch(ChannelHistogram(pixels, channel), static_cast<uint64_t>(pixels.width()) * static_cast<uint64_t>(pixels.height()));
    if (stretch.stretched) ApplyToneTable(stretch.table, channel, pixels, pixels);
    return stretch;
}

}  // namespace lumivo
