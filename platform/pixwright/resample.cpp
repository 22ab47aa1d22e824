#include "resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The kernel that scales the stretch of a side from start over extent source pixels (fractions
// allowed) to target pixels; taps read only the pixels that stretch covers, wholly or in part.
Kernel MakeKernel(int source, double start, double extent, int target, Filter filter) {
    Kernel kernel;
    kernel.first.resize(static_cast<size_t>(target));
    const double scale = static_cast<double>(target) / extent;
    const int low = std::clamp(static_cast<int>(std::floor(start)), 0, source - 1);
    const int high = std::clamp(static_cast<int>(std::ceil(start + extent)), low + 1, source);
    if (filter == Filter::Nearest) {
        kernel.taps = 1;
        kernel.weights.assign(static_cast<size_t>(target), kWeightOne);
        for (int i = 0; i < target; ++i)
            kernel.first[i] = std::clamp(static_cast<int>(std::floor(start + (i + 0.5) / scale)), low, high - 1);
        return kernel;
    }
    const double radius = filter == Filter::Bicubic ? 2.0 : 1.0;
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;  // widen the kernel when shrinking
    const double support = radius * stretch;
    kernel.taps = std::min(high - low, static_cast<int>(std::ceil(support)) * 2 + 1);
    kernel.weights.assign(static_cast<size_t>(target) * kernel.taps, 0);
    std::vector<double> raw(static_cast<size_t>(kernel.taps));
    for (int i = 0; i < target; ++i) {
        const double centre = start + (i + 0.5) / scale;
        int first = static_cast<int>(std::floor(centre - support + 0.5));
        first = std::clamp(first, low, high - kernel.taps);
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

// Weights of neighbouring taps packed in pairs, for multiply-add instructions; an odd last tap
// pairs with a zero weight.
std::vector<int32_t> PairWeights(const Kernel& kernel, int positions) {
    const int pairs = (kernel.taps + 1) / 2;
    std::vector<int32_t> packed(static_cast<size_t>(positions) * pairs);
    for (int i = 0; i < positions; ++i)
        for (int p = 0; p < pairs; ++p) {
            const int16_t* w = &kernel.weights[static_cast<size_t>(i) * kernel.taps];
            const int k = p * 2;
            const uint16_t low = static_cast<uint16_t>(w[k]);
            const uint16_t high = static_cast<uint16_t>(k + 1 < kernel.taps ? w[k + 1] : 0);
            packed[static_cast<size_t>(i) * pairs + p] = static_cast<int32_t>(low | static_cast<uint32_t>(high) << 16);
        }
    return packed;
}

// The rows of the vertical pass: the weighted sum of source rows, every byte alike.
void VerticalRowPlain(const uint8_t* const* rows, const int16_t* w, int taps, size_t bytes, int32_t* acc, uint8_t* out) {
    std::fill(acc, acc + bytes, 0);
    for (int k = 0; k < taps; ++k) {
        if (w[k] == 0) continue;
        const int32_t weight = w[k];
        const uint8_t* in = rows[k];
        for (size_t i = 0; i < bytes; ++i) acc[i] += weight * in[i];
    }
    for (size_t i = 0; i < bytes; ++i) out[i] = Narrow(acc[i]);
}

void HorizontalRowPlain(const uint8_t* in, const Kernel& kernel, int width, uint8_t* out) {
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

#if defined(__x86_64__)
// 16 bytes of every row at once: two rows' bytes interleaved meet their two weights in one
// multiply-add.
__attribute__((target("avx2"))) void VerticalRowAvx2(const uint8_t* const* rows, const int32_t* pairs, int taps,
                                                     size_t bytes, uint8_t* out) {
    const int pairCount = (taps + 1) / 2;
    const __m256i rounding = _mm256_set1_epi32(kWeightOne >> 1);
    size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        __m256i low = rounding, high = rounding;
        for (int p = 0; p < pairCount; ++p) {
            const int k = p * 2;
            const uint8_t* second = k + 1 < taps ? rows[k + 1] : rows[k];
            const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i)));
            const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(second + i)));
            const __m256i weights = _mm256_set1_epi32(pairs[p]);
            low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), weights));
            high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), weights));
        }
        low = _mm256_srai_epi32(low, kWeightBits);
        high = _mm256_srai_epi32(high, kWeightBits);
        const __m256i words = _mm256_packs_epi32(low, high);
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(packed));
    }
    for (; i < bytes; ++i) {
        int32_t sum = 0;
        for (int p = 0; p < pairCount; ++p) {
            const int k = p * 2;
            sum += static_cast<int16_t>(pairs[p] & 0xFFFF) * rows[k][i];
            if (k + 1 < taps) sum += static_cast<int16_t>(pairs[p] >> 16) * rows[k + 1][i];
        }
        out[i] = Narrow(sum);
    }
}

// Two neighbouring source pixels with their channels interleaved, as 8-bit lanes.
__attribute__((target("avx2"))) inline __m128i InterleavedPair(const uint8_t* p) {
    const __m128i interleave = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    return _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), interleave);
}

// Two output pixels at a time, one in each half of the register; two neighbouring source pixels
// per multiply-add, their channels interleaved. Reads up to one pixel past the last tap, which
// the padded line holds.
__attribute__((target("avx2"))) void HorizontalRowAvx2(const uint8_t* in, const Kernel& kernel, const int32_t* pairs,
                                                       int width, uint8_t* out) {
    const int pairCount = (kernel.taps + 1) / 2;
    const __m256i rounding = _mm256_set1_epi32(kWeightOne >> 1);
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        const uint8_t* p0 = in + static_cast<size_t>(kernel.first[x]) * 4;
        const uint8_t* p1 = in + static_cast<size_t>(kernel.first[x + 1]) * 4;
        const int32_t* w0 = pairs + static_cast<size_t>(x) * pairCount;
        const int32_t* w1 = w0 + pairCount;
        __m256i sum = rounding;
        for (int k = 0; k < pairCount; ++k, p0 += 8, p1 += 8) {
            const __m256i words = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(InterleavedPair(p0), InterleavedPair(p1)));
            const __m256i weights = _mm256_set_m128i(_mm_set1_epi32(w1[k]), _mm_set1_epi32(w0[k]));
            sum = _mm256_add_epi32(sum, _mm256_madd_epi16(words, weights));
        }
        sum = _mm256_srai_epi32(sum, kWeightBits);
        const __m256i shorts = _mm256_packs_epi32(sum, sum);
        const __m256i bytes = _mm256_packus_epi16(shorts, shorts);
        const int32_t first = _mm256_cvtsi256_si32(bytes);
        const int32_t second = _mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1));
        memcpy(out + static_cast<size_t>(x) * 4, &first, 4);
        memcpy(out + static_cast<size_t>(x + 1) * 4, &second, 4);
    }
    if (x < width) {
        const uint8_t* p = in + static_cast<size_t>(kernel.first[x]) * 4;
        const int32_t* w = pairs + static_cast<size_t>(x) * pairCount;
        __m128i sum = _mm256_castsi256_si128(rounding);
        for (int k = 0; k < pairCount; ++k, p += 8)
            sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_cvtepu8_epi16(InterleavedPair(p)), _mm_set1_epi32(w[k])));
        sum = _mm_srai_epi32(sum, kWeightBits);
        const __m128i shorts = _mm_packs_epi32(sum, sum);
        const int32_t pixel = _mm_cvtsi128_si32(_mm_packus_epi16(shorts, shorts));
        memcpy(out + static_cast<size_t>(x) * 4, &pixel, 4);
    }
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
bool HasAvx2() { return false; }
#endif

constexpr size_t kLinePadding = 16;

// The kernels' first taps counted from offset instead of 0.
void ShiftKernel(Kernel& kernel, int offset) {
    for (int& first : kernel.first) first -= offset;
}

// The span of source pixels a kernel's taps read.
std::pair<int, int> KernelSpan(const Kernel& kernel) {
    const auto [low, high] = std::minmax_element(kernel.first.begin(), kernel.first.end());
    return {*low, *high + kernel.taps};
}

// src through the two kernels into width x height; a kernel that copies its side is marked so.
// The kernels' unity gain keeps an opaque picture opaque, so it stays known as one.
QImage ResampleStraight(const QImage& src, const Kernel& columns, const Kernel& rows, bool copyColumns, bool copyRows,
                        int width, int height) {
    QImage dst = NewBitmap(width, height, IsOpaqueFormat(src) ? QImage::Format_RGBX8888 : QImage::Format_RGBA8888);
    if (dst.isNull()) return dst;
    const int srcWidth = src.width();
    const bool fast = HasAvx2();
    const std::vector<int32_t> columnPairs = fast ? PairWeights(columns, width) : std::vector<int32_t>();
    const std::vector<int32_t> rowPairs = fast ? PairWeights(rows, height) : std::vector<int32_t>();
    // Scratch rows are kept per thread: every picture of a run reuses them.
    thread_local std::vector<int32_t> sum;
    thread_local std::vector<uint8_t> line;
    thread_local std::vector<const uint8_t*> taps;
    const size_t bytes = static_cast<size_t>(srcWidth) * 4;
    if (!fast) sum.resize(bytes);
    line.resize(bytes + kLinePadding);
    taps.resize(static_cast<size_t>(rows.taps));
    const uint8_t* srcBits = src.constBits();
    const ptrdiff_t srcStride = src.bytesPerLine();
    uint8_t* dstBits = dst.bits();
    const ptrdiff_t dstStride = dst.bytesPerLine();
    const bool sameWidth = copyColumns;
    for (int y = 0; y < height; ++y) {
        uint8_t* out = dstBits + y * dstStride;
        uint8_t* vertical = sameWidth ? out : line.data();
        if (copyRows) {
            memcpy(vertical, srcBits + y * srcStride, bytes);
        } else {
            for (int k = 0; k < rows.taps; ++k) taps[k] = srcBits + (rows.first[y] + k) * srcStride;
            if (fast) VerticalRowAvx2(taps.data(), &rowPairs[static_cast<size_t>(y) * ((rows.taps + 1) / 2)], rows.taps, bytes, vertical);
            else VerticalRowPlain(taps.data(), &rows.weights[static_cast<size_t>(y) * rows.taps], rows.taps, bytes, sum.data(), vertical);
        }
        if (sameWidth) continue;
#if defined(__x86_64__)
        if (fast) {
            HorizontalRowAvx2(line.data(), columns, columnPairs.data(), width, out);
            continue;
        }
#endif
        HorizontalRowPlain(line.data(), columns, width, out);
    }
    return dst;
}

}  // namespace

QImage Resample(const QImage& src, int width, int height, Filter filter) {
    return Resample(src, SourceRegion{0, 0, static_cast<double>(src.width()), static_cast<double>(src.height())}, width,
                    height, filter);
}

QImage Resample(const QImage& src, const SourceRegion& region, int width, int height, Filter filter) {
    if (src.isNull() || !SizeAllowed(width, height) || !(region.Width > 0) || !(region.Height > 0)) return QImage();
    Kernel columns = MakeKernel(src.width(), region.X, region.Width, width, filter);
    Kernel rows = MakeKernel(src.height(), region.Y, region.Height, height, filter);
    const auto copies = [&](double start, double extent, int side, int target) {
        return filter != Filter::Nearest && start == 0 && extent == side && target == side;
    };
    const bool copyColumns = copies(region.X, region.Width, src.width(), width);
    const bool copyRows = copies(region.Y, region.Height, src.height(), height);
    // Only the pixels the taps read are filtered, where they lie in src: rows keep src's stride.
    const auto [left, right] = KernelSpan(columns);
    const auto [top, bottom] = KernelSpan(rows);
    ShiftKernel(columns, left);
    ShiftKernel(rows, top);
    const qsizetype stride = src.bytesPerLine();
    const QImage part(src.constBits() + top * stride + left * 4, right - left, bottom - top, stride, src.format());
    if (IsOpaque(part) || filter == Filter::Nearest) return ResampleStraight(part, columns, rows, copyColumns, copyRows, width, height);
    QImage premultiplied = part.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage scaled = ResampleStraight(premultiplied, columns, rows, copyColumns, copyRows, width, height);
    if (scaled.isNull()) return scaled;
    // Bicubic lobes can lift a colour above its alpha, which premultiplied values cannot hold.
    for (int y = 0; y < height; ++y) {
        uint8_t* p = scaled.scanLine(y);
        for (int x = 0; x < width; ++x, p += 4)
            for (int c = 0; c < 3; ++c) p[c] = std::min(p[c], p[3]);
    }
    scaled.reinterpretAsFormat(QImage::Format_RGBA8888_Premultiplied);
    return scaled.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace pixwright
