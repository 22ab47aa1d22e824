#include "sharpen.h"

#include <algorithm>
#include <cstring>

namespace lumivo {

Dib SharpenedCopy(const Dib& source, const ProgressCallback& progress) {
    Dib sharp = source.Clone();
    if (sharp.Empty()) return sharp;
    const int width = source.width(), height = source.height(), stride = source.stride();
    for (int row = 1; row < height - 1; ++row) {
        const uint8_t* in = source.Row(row);
        uint8_t* out = sharp.Row(row);
        for (int i = 3; i < 3 * (width - 1); ++i) {
            const int v = 5 * in[i] - in[i - 3] - in[i + 3] - in[i - stride] - in[i + stride];
            out[i] = static_cast<uint8_t>(std::clamp(v, 0, 255));
        }
        if (progress) progress(row * 100 / height);
    }
    return sharp;
}

void BlendSharpened(const Dib& source, const Dib& sharpened, int amount, Dib& out, const Region* region,
                    const ProgressCallback& progress) {
    const int width = source.width(), height = source.height();
    int left = 1, right = width - 1, top = 1, bottom = height - 1;  // columns and rows from the top, end excluded
    if (region) {
        left = std::max(left, region->x);
        right = std::min(right, region->x + region->width);
        top = std::max(top, region->y);
        bottom = std::min(bottom, region->y + region->height);
    }
    for (int y = top; y < bottom; ++y) {
        const int row = height - 1 - y;
        const uint8_t* in = source.Row(row);
        const uint8_t* sharp = sharpened.Row(row);
        uint8_t* result = out.Row(row);
        if (amount == 0) {
            if (result != in && right > left) std::memcpy(result + 3 * left, in + 3 * left, static_cast<size_t>(3 * (right - left)));
        } else {
            for (int i = 3 * left; i < 3 * right; ++i) {
                // Whole numbers throughout: the same amount gives the same bytes everywhere.
                const int v = (100 * in[i] + (sharp[i] - in[i]) * amount) / 100;
                result[i] = static_cast<uint8_t>(std::clamp(v, 0, 255));
            }
        }
        if (progress) progress((y - top + 1) * 100 / std::max(bottom - top, 1));
    }
}

int SharpenAmountFromSlider(int position) {
    const int amount = position - 100;
    return amount < 0 ? static_cast<int>(amount / 2.5) : amount;
}

}  // namespace lumivo
