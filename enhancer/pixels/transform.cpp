#include "transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace lumivo {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kPivot = 0.0001;
constexpr double kBilinearScale = 0.7;
// Sums of sines and cosines land this close to the whole numbers they stand for.
constexpr double kSnap = 1e-9;

double Snapped(double value) {
    const double nearest = std::round(value);
    return std::fabs(value - nearest) < kSnap ? nearest : value;
}

Matrix2x2 Snapped(const Matrix2x2& m) { return {Snapped(m.m00), Snapped(m.m01), Snapped(m.m10), Snapped(m.m11)}; }

// Sample points in fixed point with 16 fraction bits; bilinear weights keep 8 of them.
constexpr int kFraction = 16;
constexpr int64_t kOne = int64_t{1} << kFraction;
constexpr int64_t kHalf = kOne / 2;

int64_t ToFixed(double value) { return std::llround(value * static_cast<double>(kOne)); }

void StoreWhite(uint8_t* out) { out[0] = out[1] = out[2] = 255; }

// The bilinear sample at fixed-point (X, Y) in pixel units; the same arithmetic serves every
// path, so all of them give the same pixels for the same point.
inline void BilinearAt(const Dib& source, int64_t X, int64_t Y, uint8_t* out) {
    const int width = source.width(), height = source.height();
    if (X < -kHalf || Y < -kHalf || X >= (int64_t{width} << kFraction) - kHalf ||
        Y >= (int64_t{height} << kFraction) - kHalf) {
        StoreWhite(out);
        return;
    }
    int x0 = static_cast<int>(X >> kFraction), y0 = static_cast<int>(Y >> kFraction);
    const int fx = static_cast<int>((X >> 8) & 0xFF), fy = static_cast<int>((Y >> 8) & 0xFF);
    int x1 = x0 + 1, y1 = y0 + 1;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width - 1);
    y1 = std::min(y1, height - 1);
    const uint8_t* r0 = source.Row(y0);
    const uint8_t* r1 = source.Row(y1);
    const int a = 256 - fx, b = fx, c = 256 - fy, d = fy;
    for (int channel = 0; channel < 3; ++channel) {
        const int top = r0[x0 * 3 + channel] * a + r0[x1 * 3 + channel] * b;
        const int bottom = r1[x0 * 3 + channel] * a + r1[x1 * 3 + channel] * b;
        out[channel] = static_cast<uint8_t>((top * c + bottom * d + 32768) >> 16);
    }
}

// The source pixels, along one axis, whose squares meet a window centred on pixel position p.
struct Span {
    int first = 0, last = -1;  // inclusive; empty when first > last
    bool Empty() const { return first > last; }
};

// With whiteOutside a centre outside the picture gives no pixels; without it the window is
// moved onto the picture's nearest pixel when it misses the picture altogether.
Span WindowSpan(double position, double window, int size, bool whiteOutside) {
    const double centre = position + 0.5;
    if (whiteOutside && (centre < 0 || centre >= size)) return Span{};
    const double half = window / 2;
    Span span{static_cast<int>(std::floor(centre - half + kSnap)), static_cast<int>(std::ceil(centre + half - kSnap)) - 1};
    span.first = std::max(span.first, 0);
    span.last = std::min(span.last, size - 1);
    if (span.Empty()) span.first = span.last = std::clamp(static_cast<int>(std::floor(centre)), 0, size - 1);
    return span;
}

void BoxAt(const Dib& source, Span columns, Span rows, uint8_t* out) {
    if (columns.Empty() || rows.Empty()) {
        StoreWhite(out);
        return;
    }
    uint32_t sums[3] = {0, 0, 0};
    for (int row = rows.first; row <= rows.last; ++row) {
        const uint8_t* p = source.Row(row) + columns.first * 3;
        for (int column = columns.first; column <= columns.last; ++column, p += 3) {
            sums[0] += p[0];
            sums[1] += p[1];
            sums[2] += p[2];
        }
    }
    const uint32_t count = static_cast<uint32_t>(columns.last - columns.first + 1) * static_cast<uint32_t>(rows.last - rows.first + 1);
    for (int channel = 0; channel < 3; ++channel) out[channel] = static_cast<uint8_t>((sums[channel] + count / 2) / count);
}

// Where output pixels come from: output (t, l) has its centre at (t + 0.5 + minX, l + 0.5 + minY)
// in the transformed plane, whose inverse image less half a pixel is the source position.
struct Mapping {
    Matrix2x2 inverse;
    double minX = 0, minY = 0;

    double SourceX(double t, double l) const {
        return inverse.m00 * (t + 0.5 + minX) + inverse.m01 * (l + 0.5 + minY) - 0.5;
    }
    double SourceY(double t, double l) const {
        return inverse.m10 * (t + 0.5 + minX) + inverse.m11 * (l + 0.5 + minY) - 0.5;
    }
};

// Reports a finished output row; false when the caller cancelled.
bool RowDone(const ProgressCallback& progress, int row, int rows) {
    return !progress || progress(static_cast<int>(int64_t{row} * 100 / rows)) >= 0;
}

bool IsUnit(double value) { return value == 1.0 || value == -1.0; }

// Turns by quarters and flips move whole pixels: a copy in tiles, so that reading down a column
// of the source stays in the cache.
struct Permutation {
    int x0 = 0, y0 = 0;      // the source pixel of output (0, 0)
    int dxT = 0, dyT = 0;    // the source step for one output column
    int dxL = 0, dyL = 0;    // and for one output row
};

std::optional<Permutation> AsPermutation(const Dib& source, const Mapping& map, int width, int height) {
    const Matrix2x2& m = map.inverse;
    const bool permutes = (IsUnit(m.m00) && IsUnit(m.m11) && m.m01 == 0 && m.m10 == 0) ||
                          (IsUnit(m.m01) && IsUnit(m.m10) && m.m00 == 0 && m.m11 == 0);
    if (!permutes) return std::nullopt;
    const Permutation p{static_cast<int>(std::lround(map.SourceX(0, 0))), static_cast<int>(std::lround(map.SourceY(0, 0))),
                        static_cast<int>(m.m00), static_cast<int>(m.m10), static_cast<int>(m.m01), static_cast<int>(m.m11)};
    const auto inside = [&](int t, int l) {
        const int x = p.x0 + p.dxT * t + p.dxL * l, y = p.y0 + p.dyT * t + p.dyL * l;
        return x >= 0 && y >= 0 && x < source.width() && y < source.height();
    };
    if (!inside(0, 0) || !inside(width - 1, 0) || !inside(0, height - 1) || !inside(width - 1, height - 1)) return std::nullopt;
    return p;
}

bool PermutePixels(const Dib& source, const Permutation& p, Dib& out, const ProgressCallback& progress) {
    const int width = out.width(), height = out.height();
    const int x0 = p.x0, y0 = p.y0, dxT = p.dxT, dyT = p.dyT, dxL = p.dxL, dyL = p.dyL;
    const ptrdiff_t stride = source.stride();
    const ptrdiff_t stepT = dxT * 3 + dyT * stride, stepL = dxL * 3 + dyL * stride;
    const uint8_t* origin = source.Row(y0) + x0 * 3;
    if (dyT == 0) {
        // Each output row is one source row, as it is or mirrored.
        for (int l = 0; l < height; ++l) {
            uint8_t* o = out.Row(l);
            const uint8_t* s = origin + l * stepL;
            if (dxT == 1) {
                memcpy(o, s, static_cast<size_t>(width) * 3);
            } else {
                for (int t = 0; t < width; ++t, o += 3, s -= 3) memcpy(o, s, 3);
            }
            if (!RowDone(progress, l, height)) return false;
        }
        return true;
    }
    constexpr int kTile = 32;
    for (int top = 0; top < height; top += kTile) {
        const int bottom = std::min(top + kTile, height);
        for (int left = 0; left < width; left += kTile) {
            const int right = std::min(left + kTile, width);
            for (int l = top; l < bottom; ++l) {
                uint8_t* o = out.Row(l) + left * 3;
                const uint8_t* s = origin + l * stepL + left * stepT;
                for (int t = left; t < right; ++t, o += 3, s += stepT) memcpy(o, s, 3);
            }
        }
        if (!RowDone(progress, bottom - 1, height)) return false;
    }
    return true;
}

// One axis of a scaling without turn: for each output position its two source pixels and the
// weight of the second, out of 256. Every output pixel of a scaling lies at least partly over the
// picture, so positions past an edge take the edge pixel.
struct BilinearTap {
    int first = 0, second = 0, weight = 0;
};

std::vector<BilinearTap> BilinearTaps(int count, int size, const std::function<double(int)>& position) {
    std::vector<BilinearTap> taps(static_cast<size_t>(count));
    const int64_t last = int64_t{size - 1} << kFraction;
    for (int i = 0; i < count; ++i) {
        const int64_t p = std::clamp<int64_t>(ToFixed(position(i)), 0, last);
        BilinearTap& tap = taps[static_cast<size_t>(i)];
        tap.first = static_cast<int>(p >> kFraction);
        tap.second = std::min(tap.first + 1, size - 1);
        tap.weight = static_cast<int>((p >> 8) & 0xFF);
    }
    return taps;
}

// Resizing and mirroring without a turn: each source row is interpolated across once into a row
// of sums (kept while successive output rows share it), then output rows blend two such rows.
bool BilinearSeparable(const Dib& source, const Mapping& map, Dib& out, const ProgressCallback& progress) {
    const int width = out.width(), height = out.height();
    const auto columns = BilinearTaps(width, source.width(), [&](int t) { return map.SourceX(t, 0); });
    const auto rows = BilinearTaps(height, source.height(), [&](int l) { return map.SourceY(0, l); });
    std::vector<uint16_t> across[2] = {std::vector<uint16_t>(static_cast<size_t>(width) * 3),
                                       std::vector<uint16_t>(static_cast<size_t>(width) * 3)};
    int held[2] = {-1, -1};
    const auto fill = [&](int sourceRow, int slot) {
        const uint8_t* row = source.Row(sourceRow);
        uint16_t* sums = across[slot].data();
        for (int t = 0; t < width; ++t) {
            const BilinearTap& tap = columns[static_cast<size_t>(t)];
            const uint8_t* a = row + tap.first * 3;
            const uint8_t* b = row + tap.second * 3;
            const int wa = 256 - tap.weight, wb = tap.weight;
            for (int channel = 0; channel < 3; ++channel)
                sums[t * 3 + channel] = static_cast<uint16_t>(a[channel] * wa + b[channel] * wb);
        }
        held[slot] = sourceRow;
    };
    const auto slotOf = [&](int sourceRow) { return held[0] == sourceRow ? 0 : held[1] == sourceRow ? 1 : -1; };
    for (int l = 0; l < height; ++l) {
        uint8_t* o = out.Row(l);
        const BilinearTap& rowTap = rows[static_cast<size_t>(l)];
        int lowerSlot = slotOf(rowTap.first), upperSlot = slotOf(rowTap.second);
        if (lowerSlot < 0) {
            lowerSlot = upperSlot == 0 ? 1 : 0;
            fill(rowTap.first, lowerSlot);
        }
        if (upperSlot < 0) {
            upperSlot = 1 - lowerSlot;
            fill(rowTap.second, upperSlot);
        }
        const uint16_t* lower = across[lowerSlot].data();
        const uint16_t* upper = across[upperSlot].data();
        const int c = 256 - rowTap.weight, d = rowTap.weight;
        for (int i = 0; i < width * 3; ++i) o[i] = static_cast<uint8_t>((lower[i] * c + upper[i] * d + 32768) >> 16);
        if (!RowDone(progress, l, height)) return false;
    }
    return true;
}

// A turn by any angle: the source point steps along each output row in fixed point with 32
// fraction bits, read with 16 of them.
bool BilinearTurned(const Dib& source, const Mapping& map, Dib& out, const ProgressCallback& progress) {
    constexpr double kStepOne = 4294967296.0;
    const int64_t stepX = std::llround(map.inverse.m00 * kStepOne), stepY = std::llround(map.inverse.m10 * kStepOne);
    for (int l = 0; l < out.height(); ++l) {
        int64_t x = std::llround(map.SourceX(0, l) * kStepOne), y = std::llround(map.SourceY(0, l) * kStepOne);
        uint8_t* o = out.Row(l);
        for (int t = 0; t < out.width(); ++t, o += 3, x += stepX, y += stepY)
            BilinearAt(source, (x + (int64_t{1} << 15)) >> 16, (y + (int64_t{1} << 15)) >> 16, o);
        if (!RowDone(progress, l, out.height())) return false;
    }
    return true;
}

// Strong reductions without a turn: the spans of every output column and row are found once.
bool BoxSeparable(const Dib& source, const Mapping& map, double window, Dib& out, const ProgressCallback& progress) {
    const int width = out.width(), height = out.height();
    std::vector<Span> columns(static_cast<size_t>(width));
    int firstColumn = source.width(), lastColumn = -1;
    for (int t = 0; t < width; ++t) {
        Span& span = columns[static_cast<size_t>(t)];
        span = WindowSpan(map.SourceX(t, 0), window, source.width(), false);
        if (span.Empty()) continue;
        firstColumn = std::min(firstColumn, span.first);
        lastColumn = std::max(lastColumn, span.last);
    }
    std::vector<uint32_t> columnSums(static_cast<size_t>(source.width()) * 3);
    for (int l = 0; l < height; ++l) {
        uint8_t* o = out.Row(l);
        const Span rows = WindowSpan(map.SourceY(0, l), window, source.height(), false);
        if (rows.Empty() || lastColumn < firstColumn) {
            memset(o, 255, static_cast<size_t>(width) * 3);
        } else {
            uint32_t* sums = columnSums.data();
            std::fill(sums + firstColumn * 3, sums + (lastColumn + 1) * 3, 0u);
            for (int row = rows.first; row <= rows.last; ++row) {
                const uint8_t* p = source.Row(row);
                for (int i = firstColumn * 3; i < (lastColumn + 1) * 3; ++i) sums[i] += p[i];
            }
            const uint32_t rowCount = static_cast<uint32_t>(rows.last - rows.first + 1);
            for (int t = 0; t < width; ++t, o += 3) {
                const Span& span = columns[static_cast<size_t>(t)];
                if (span.Empty()) {
                    StoreWhite(o);
                    continue;
                }
                uint32_t total[3] = {0, 0, 0};
                for (int column = span.first; column <= span.last; ++column)
                    for (int channel = 0; channel < 3; ++channel) total[channel] += sums[column * 3 + channel];
                const uint32_t count = rowCount * static_cast<uint32_t>(span.last - span.first + 1);
                for (int channel = 0; channel < 3; ++channel) o[channel] = static_cast<uint8_t>((total[channel] + count / 2) / count);
            }
        }
        if (!RowDone(progress, l, height)) return false;
    }
    return true;
}

bool BoxTurned(const Dib& source, const Mapping& map, double window, Dib& out, const ProgressCallback& progress) {
    for (int l = 0; l < out.height(); ++l) {
        uint8_t* o = out.Row(l);
        for (int t = 0; t < out.width(); ++t, o += 3)
            BoxAt(source, WindowSpan(map.SourceX(t, l), window, source.width(), true),
                  WindowSpan(map.SourceY(t, l), window, source.height(), true), o);
        if (!RowDone(progress, l, out.height())) return false;
    }
    return true;
}

}  // namespace

bool InvertMatrix2x2(const Matrix2x2& matrix, Matrix2x2* inverse) {
    double a[2][2] = {{matrix.m00, matrix.m01}, {matrix.m10, matrix.m11}};
    double inv[2][2] = {{1, 0}, {0, 1}};
    if (std::fabs(a[1][0]) > std::fabs(a[0][0])) {
        std::swap(a[0], a[1]);
        std::swap(inv[0], inv[1]);
    }
    if (std::fabs(a[0][0]) < kPivot) return false;
    const double f = a[1][0] / a[0][0];
    for (int k = 0; k < 2; ++k) {
        a[1][k] -= f * a[0][k];
        inv[1][k] -= f * inv[0][k];
    }
    if (std::fabs(a[1][1]) < kPivot) return false;
    const double g = a[0][1] / a[1][1];
    for (int k = 0; k < 2; ++k) inv[0][k] -= g * inv[1][k];
    for (int k = 0; k < 2; ++k) {
        inv[0][k] /= a[0][0];
        inv[1][k] /= a[1][1];
    }
    *inverse = Matrix2x2{inv[0][0], inv[0][1], inv[1][0], inv[1][1]};
    return true;
}

Matrix2x2 RotationMatrix(double angleDegrees, bool flipHorizontally, bool flipVertically) {
    const double theta = angleDegrees / 180 * kPi;
    Matrix2x2 m{std::cos(theta), std::sin(theta), -std::sin(theta), std::cos(theta)};
    if (flipHorizontally) {
        m.m00 = -m.m00;
        m.m01 = -m.m01;
    }
    if (flipVertically) {
        m.m10 = -m.m10;
        m.m11 = -m.m11;
    }
    return m;
}

Bgr SampleBilinear(double x, double y, const Dib& source) {
    uint8_t out[3];
    BilinearAt(source, ToFixed(x), ToFixed(y), out);
    return Bgr{out[0], out[1], out[2]};
}

Bgr SampleBoxAverage(double x, double y, const Dib& source, double window) {
    uint8_t out[3];
    BoxAt(source, WindowSpan(x, window, source.width(), true), WindowSpan(y, window, source.height(), true), out);
    return Bgr{out[0], out[1], out[2]};
}

bool TransformDib(const Dib& source, const Matrix2x2& requested, Dib* out, const ProgressCallback& progress) {
    *out = Dib();
    if (source.Empty()) return false;
    const Matrix2x2 matrix = Snapped(requested);
    Matrix2x2 inverse;
    if (!InvertMatrix2x2(matrix, &inverse)) return false;
    const double w = source.width(), h = source.height();
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const auto& [x, y] : {std::pair{w, h}, std::pair{w, 0.0}, std::pair{0.0, h}}) {
        const double tx = Snapped(x * matrix.m00 + y * matrix.m01), ty = Snapped(x * matrix.m10 + y * matrix.m11);
        minX = std::min(minX, tx);
        maxX = std::max(maxX, tx);
        minY = std::min(minY, ty);
        maxY = std::max(maxY, ty);
    }
    const double outWidth = std::floor(maxX - minX + 0.9999), outHeight = std::floor(maxY - minY + 0.9999);
    if (!SizeAllowed(static_cast<int64_t>(std::min(outWidth, 1e9)), static_cast<int64_t>(std::min(outHeight, 1e9))))
        return false;
    Dib result = Dib::Allocate(static_cast<int>(outWidth), static_cast<int>(outHeight));
    if (result.Empty()) return false;
    const Mapping map{Snapped(inverse), minX, minY};
    const double scale = std::sqrt(std::fabs(matrix.m00 * matrix.m11 - matrix.m01 * matrix.m10));
    const bool axisAligned = map.inverse.m01 == 0 && map.inverse.m10 == 0;
    bool done = false;
    if (const auto permutation = AsPermutation(source, map, result.width(), result.height())) {
        done = PermutePixels(source, *permutation, result, progress);
    } else if (scale > kBilinearScale) {
        done = axisAligned ? BilinearSeparable(source, map, result, progress) : BilinearTurned(source, map, result, progress);
    } else {
        const double window = 1 / scale;
        done = axisAligned ? BoxSeparable(source, map, window, result, progress)
                           : BoxTurned(source, map, window, result, progress);
    }
    if (!done) return false;
    *out = std::move(result);
    return true;
}

bool CropDib(const Dib& source, CropRectangle r, Dib* out, const ProgressCallback& progress) {
    *out = Dib();
    if (source.Empty()) return false;
    const int width = source.width(), height = source.height();
    int left = r.left, right = r.right, top = height - r.top, bottom = height - r.bottom;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::clamp(left, 0, width);
    right = std::clamp(right, 0, width);
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, 0, height);
    if (right == left || bottom == top) return false;
    Dib result = Dib::Allocate(right - left, bottom - top);
    if (result.Empty()) return false;
    const int rows = bottom - top;
    for (int row = 0; row < rows; ++row) {
        memcpy(result.Row(row), source.Row(top + row) + left * 3, static_cast<size_t>(right - left) * 3);
        if (progress) progress(row * 100 / rows);
    }
    *out = std::move(result);
    return true;
}

}  // namespace lumivo
