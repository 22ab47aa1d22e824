#include "stretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lumivo {

namespace {

struct Span {
    int first = 0, last = 0;  // inclusive
    bool operator==(const Span&) const = default;
};

// The source pixels under each of count screen pixels laid over size source pixels from start.
std::vector<Span> Spans(int start, int size, int count) {
    std::vector<Span> spans(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Span& span = spans[static_cast<size_t>(i)];
        if (size >= count) {
            span.first = start + static_cast<int>(int64_t{i} * size / count);
            span.last = std::max(span.first, start + static_cast<int>(int64_t{i + 1} * size / count) - 1);
        } else {
            span.first = span.last = start + static_cast<int>((int64_t{2} * i + 1) * size / (int64_t{2} * count));
        }
    }
    return spans;
}

}  // namespace

void StretchToScreen(const Dib& source, Region region, uint32_t* out, size_t outStride, int outWidth, int outHeight) {
    const int left = std::clamp(region.x, 0, source.width()), top = std::clamp(region.y, 0, source.height());
    const int width = std::min(region.width, source.width() - left), height = std::min(region.height, source.height() - top);
    if (source.Empty() || width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return;
    const std::vector<Span> columns = Spans(left, width, outWidth);
    const std::vector<Span> rows = Spans(top, height, outHeight);
    std::vector<uint32_t> sums(static_cast<size_t>(width) * 3);
    for (int j = 0; j < outHeight; ++j) {
        uint32_t* o = out + static_cast<size_t>(j) * outStride;
        const Span& rowSpan = rows[static_cast<size_t>(j)];
        if (j > 0 && rowSpan == rows[static_cast<size_t>(j - 1)]) {
            memcpy(o, o - outStride, static_cast<size_t>(outWidth) * sizeof(uint32_t));
            continue;
        }
        std::fill(sums.begin(), sums.end(), 0u);
        for (int row = rowSpan.first; row <= rowSpan.last; ++row) {
            const uint8_t* p = source.Row(source.height() - 1 - row) + left * 3;
            for (size_t i = 0; i < sums.size(); ++i) sums[i] += p[i];
        }
        const uint32_t rowCount = static_cast<uint32_t>(rowSpan.last - rowSpan.first + 1);
        for (int i = 0; i < outWidth; ++i) {
            const Span& span = columns[static_cast<size_t>(i)];
            uint32_t b = 0, g = 0, r = 0;
            for (int column = span.first - left; column <= span.last - left; ++column) {
                b += sums[static_cast<size_t>(column) * 3];
                g += sums[static_cast<size_t>(column) * 3 + 1];
                r += sums[static_cast<size_t>(column) * 3 + 2];
            }
            const uint32_t count = rowCount * static_cast<uint32_t>(span.last - span.first + 1), half = count / 2;
            o[i] = 0xFF000000u | ((r + half) / count) << 16 | ((g + half) / count) << 8 | (b + half) / count;
        }
    }
}

}  // namespace lumivo
