#include "resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bitmap.h"
#include "pixel_ops.h"

namespace pixwright {

Filter FilterForMode(int mode) {
    switch (mode) {
    case 5: return Filter::Nearest;
    case 2:
    case 4:
    case 7: return Filter::Bicubic;
    default: return Filter::Bilinear;
    }
}

namespace {

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

double Triangle(double x) {
    x = std::fabs(x);
    return x < 1.0 ? 1.0 - x : 0.0;
}

double CatmullRom(double x) {
    x = std::fabs(x);
    if (x < 1.0) return (1.5 * x - 2.5) * x * x + 1.0;
    if (x < 2.0) return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
    return 0.0;
}

// For every output position, the first source index and the weights of the taps from it.
struct Kernel {
    int taps = 0;                // weights per output position
    std::vector<int> first;      // first source index of each output position
    std::vector<int16_t> weights;  // taps per output position, summing to kWeightOne
};

Kernel MakeKernel(int source, int target, Filter filter) {
    Kernel kernel;
    kernel.first.resize(static_cast<size_t>(target));
    const double scale = static_cast<double>(target) / source;
    if (filter == Filter::Nearest) {
        kernel.taps = 1;
        kernel.weights.assign(static_cast<size_t>(target), kWeightOne);
        for (int i = 0; i < target; ++i)
            kernel.first[i] = std::min(source - 1, static_cast<int>((i + 0.5) / scale));
        return kernel;
    }
    const double radius = filter == Filter::Bicubic ? 2.0 : 1.0;
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;  // widen the kernel when shrinking
    const double support = radius * stretch;
    kernel.taps = std::min(source, static_cast<int>(std::ceil(support)) * 2 + 1);
    kernel.weights.assign(static_cast<size_t>(target) * kernel.taps, 0);
    std::vector<double> raw(static_cast<size_t>(kernel.taps));
    for (int i = 0; i < target; ++i) {
        const double centre = (i + 0.5) / scale;
        int first = static_cast<int>(std::floor(centre - support + 0.5));
        first = std::clamp(first, 0, source - kernel.taps);
        double sum = 0;
        for (int k = 0; k < kernel.taps; ++k) {
            double x = (first + k + 0.5 - centre) / stretch;
            raw[k] = filter == Filter::Bicubic ? CatmullRom(x) : Triangle(x);
            sum += raw[k];
        }
        int16_t* w = &kernel.weights[static_cast<size_t>(i) * kernel.taps];
        int total = 0, biggest = 0;
        for (int k = 0; k < kernel.taps; ++k) {
            w[k] = static_cast<int16_t>(std::lround(raw[k] / sum * kWeightOne));
            total += w[k];
            if (w[k] > w[biggest]) biggest = k;
        }
        w[biggest] = static_cast<int16_t>(w[biggest] + kWeightOne - total);  // exact unity gain
        kernel.first[i] = first;
    }
    return kernel;
}

inline uint8_t Narrow(int32_t value) {
    value = (value + (kWeightOne >> 1)) >> kWeightBits;
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// One output row of the vertical pass: the weighted sum of source rows, all bytes at once.
void VerticalRow(const QImage& src, const Kernel& kernel, int row, std::vector<int32_t>& sum, uint8_t* out) {
    const size_t bytes = static_cast<size_t>(src.width()) * 4;
    const int16_t* w = &kernel.weights[static_cast<size_t>(row) * kernel.taps];
    const int first = kernel.first[row];
    int32_t* acc = sum.data();
    std::fill(acc, acc + bytes, 0);
    for (int k = 0; k < kernel.taps; ++k) {
        if (w[k] == 0) continue;
        const int32_t weight = w[k];
        const uint8_t* in = src.constScanLine(first + k);
        for (size_t i = 0; i < bytes; ++i) acc[i] += weight * in[i];
    }
    for (size_t i = 0; i < bytes; ++i) out[i] = Narrow(acc[i]);
}

void HorizontalRow(const uint8_t* in, const Kernel& kernel, int width, uint8_t* out) {
    const int taps = kernel.taps;
    for (int x = 0; x < width; ++x) {
        const int16_t* w = &kernel.weights[static_cast<size_t>(x) * taps];
        const uint8_t* p = in + static_cast<size_t>(kernel.first[x]) * 4;
        int32_t r = 0, g = 0, b = 0, a = 0;
        for (int k = 0; k < taps; ++k, p += 4) {
            const int32_t weight = w[k];
            r += weight * p[0];
            g += weight * p[1];
            b += weight * p[2];
            a += weight * p[3];
        }
        out[x * 4 + 0] = Narrow(r);
        out[x * 4 + 1] = Narrow(g);
        out[x * 4 + 2] = Narrow(b);
        out[x * 4 + 3] = Narrow(a);
    }
}

QImage ResampleStraight(const QImage& src, int width, int height, Filter filter) {
    QImage dst = NewBitmap(width, height);
    if (dst.isNull()) return dst;
    const Kernel columns = MakeKernel(src.width(), width, filter);
    const Kernel rows = MakeKernel(src.height(), height, filter);
    // Scratch rows are kept per thread: every picture of a run reuses them.
    thread_local std::vector<int32_t> sum;
    thread_local std::vector<uint8_t> line;
    const size_t bytes = static_cast<size_t>(src.width()) * 4;
    sum.resize(bytes);
    line.resize(bytes);
    const bool sameWidth = width == src.width();
    for (int y = 0; y < height; ++y) {
        uint8_t* out = dst.scanLine(y);
        if (height == src.height() && filter != Filter::Nearest) {
            if (sameWidth) memcpy(out, src.constScanLine(y), bytes);
            else HorizontalRow(src.constScanLine(y), columns, width, out);
            continue;
        }
        VerticalRow(src, rows, y, sum, sameWidth ? out : line.data());
        if (!sameWidth) HorizontalRow(line.data(), columns, width, out);
    }
    return dst;
}

}  // namespace

QImage Resample(const QImage& src, int width, int height, Filter filter) {
    if (src.isNull() || !SizeAllowed(width, height)) return QImage();
    if (IsOpaque(src) || filter == Filter::Nearest) return ResampleStraight(src, width, height, filter);
    QImage premultiplied = src.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage scaled = ResampleStraight(premultiplied, width, height, filter);
    if (scaled.isNull()) return scaled;
    scaled.reinterpretAsFormat(QImage::Format_RGBA8888_Premultiplied);
    return scaled.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace pixwright
