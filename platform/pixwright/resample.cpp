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

// std::lround of a weight (halves away from zero), which the compiler cannot inline: every
// picture's kernels round thousands of them.
inline int RoundWeight(double weight) {
    int whole = static_cast<int>(weight);
    const double fraction = weight - whole;
    if (fraction >= 0.5) ++whole;
    else if (fraction <= -0.5) --whole;
    return whole;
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
    // The first tap lies within the support's reach of the centre, so the taps that can weigh
    // anything fit in the support's whole width.
    kernel.taps = std::min(high - low, static_cast<int>(std::ceil(support * 2)));
    kernel.weights.assign(static_cast<size_t>(target) * kernel.taps, 0);
    std::vector<double> raw(static_cast<size_t>(kernel.taps));
    for (int i = 0; i < target; ++i) {
        const double centre = start + (i + 0.5) / scale;
        int first = static_cast<int>(std::floor(centre - support + 0.5));
        first = std::clamp(first, low, high - kernel.taps);
        // A part that reaches past the picture repeats the picture's edge there, where no tap
        // might weigh anything.
        const bool outside = centre < low || centre > high;
        const int nearest = std::clamp(static_cast<int>(std::floor(centre)), low, high - 1);
        double sum = 0;
        for (int k = 0; k < kernel.taps; ++k) {
            const double x = (first + k + 0.5 - centre) / stretch;
            raw[k] = outside ? (first + k == nearest ? 1.0 : 0.0) : filter == Filter::Bicubic ? CatmullRom(x) : Triangle(x);
            sum += raw[k];
        }
        int16_t* w = &kernel.weights[static_cast<size_t>(i) * kernel.taps];
        int total = 0, biggest = 0;
        for (int k = 0; k < kernel.taps; ++k) {
            w[k] = static_cast<int16_t>(RoundWeight(raw[k] / sum * kWeightOne));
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

// The weights of taps k and k + 1 of a position's weights w packed for a multiply-add; taps past
// the kernel's weigh nothing.
int32_t WeightPair(const Kernel& kernel, const int16_t* w, int k) {
    const auto weight = [&](int tap) { return static_cast<uint16_t>(tap < kernel.taps ? w[tap] : 0); };
    return static_cast<int32_t>(weight(k) | static_cast<uint32_t>(weight(k + 1)) << 16);
}

// The horizontal pass of a plane, ready for the fast pass, in runs of eight output samples. Where
// the taps of every four neighbouring samples lie within sixteen bytes (enlarging, and reducing
// by up to about a half), one load serves the four and a shuffle deals each pair of taps out to
// them; otherwise each sample reads its own taps, eight at a time.
struct PlaneColumns {
    static constexpr int kRun = 8;
    static constexpr int kQuarter = 4;  // the samples of one window
    static constexpr int kWindow = 16;
    bool windowed = false;
    int groups = 0;              // pairs of taps when windowed, else groups of eight taps
    std::vector<int> starts;     // windowed: each four samples' first tap
    std::vector<uint8_t> deals;  // windowed: per run and pair, the window's bytes each sample takes
    // Windowed: per run and pair, the two taps' weights of each sample. Otherwise: per run, the
    // taps of samples j and j + 4 (j = 0 to 3) side by side, eight of each per group.
    std::vector<int16_t> weights;
};

bool FitsWindows(const Kernel& kernel, int positions) {
    for (int x = 0; x < positions; x += PlaneColumns::kQuarter) {
        const int last = std::min(x + PlaneColumns::kQuarter, positions) - 1;
        if (kernel.first[last] - kernel.first[x] + kernel.taps > PlaneColumns::kWindow) return false;
    }
    return true;
}

// Taps past the kernel's and samples past the last weigh nothing.
PlaneColumns MakePlaneColumns(const Kernel& kernel, int positions) {
    constexpr int kRun = PlaneColumns::kRun;
    PlaneColumns columns;
    const int runs = (positions + kRun - 1) / kRun;
    const auto weight = [&](int x, int tap) { return kernel.weights[static_cast<size_t>(x) * kernel.taps + tap]; };
    columns.windowed = FitsWindows(kernel, positions);
    if (!columns.windowed) {
        columns.groups = (kernel.taps + 7) / 8;
        columns.weights.assign(static_cast<size_t>(runs) * 4 * columns.groups * 16, 0);
        for (int x = 0; x < positions; ++x) {
            const size_t pair = static_cast<size_t>(x / kRun) * 4 + x % 4;
            for (int k = 0; k < kernel.taps; ++k)
                columns.weights[(pair * columns.groups + k / 8) * 16 + x % kRun / 4 * 8 + k % 8] = weight(x, k);
        }
        return columns;
    }
    // Each tap's byte is dealt as the low byte of a 16-bit lane; the high bytes take zero.
    columns.groups = (kernel.taps + 1) / 2;
    columns.starts.assign(static_cast<size_t>(runs) * 2, 0);
    columns.deals.assign(static_cast<size_t>(runs) * columns.groups * 32, 0x80);
    columns.weights.assign(static_cast<size_t>(runs) * columns.groups * 16, 0);
    for (int x = 0; x < positions; ++x) {
        const int run = x / kRun, j = x % kRun;
        int& start = columns.starts[static_cast<size_t>(x / PlaneColumns::kQuarter)];
        if (j % PlaneColumns::kQuarter == 0) start = kernel.first[x];
        for (int k = 0; k < kernel.taps; ++k) {
            const size_t at = (static_cast<size_t>(run) * columns.groups + k / 2) * 16 + j * 2 + k % 2;
            columns.deals[at * 2] = static_cast<uint8_t>(kernel.first[x] - start + k);
            columns.weights[at] = weight(x, k);
        }
    }
    return columns;
}

// Weights of neighbouring taps packed in pairs, for the vertical multiply-adds.
std::vector<int32_t> PairWeights(const Kernel& kernel, int positions) {
    const int pairs = (kernel.taps + 1) / 2;
    std::vector<int32_t> packed(static_cast<size_t>(positions) * pairs);
    for (int i = 0; i < positions; ++i)
        for (int p = 0; p < pairs; ++p)
            packed[static_cast<size_t>(i) * pairs + p] = WeightPair(kernel, &kernel.weights[static_cast<size_t>(i) * kernel.taps], p * 2);
    return packed;
}

// The horizontal weights in groups of eight taps, ready for the multiply-adds: per group, the
// pairs of taps 0-1 and 4-5, then those of taps 2-3 and 6-7, each repeated for the four channels.
std::vector<int32_t> GroupWeights(const Kernel& kernel, int positions) {
    const int groups = (kernel.taps + 7) / 8;
    std::vector<int32_t> packed(static_cast<size_t>(positions) * groups * 16);
    for (int i = 0; i < positions; ++i) {
        const int16_t* w = &kernel.weights[static_cast<size_t>(i) * kernel.taps];
        for (int g = 0; g < groups; ++g) {
            int32_t* out = &packed[(static_cast<size_t>(i) * groups + g) * 16];
            for (int c = 0; c < 4; ++c)
                for (int part = 0; part < 4; ++part) out[part * 4 + c] = WeightPair(kernel, w, g * 8 + (part % 2) * 4 + (part / 2) * 2);
        }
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

// Each output pixel's channels, Bytes of them, summed over its taps.
template <int Bytes>
void HorizontalRowPlain(const uint8_t* in, const Kernel& kernel, int width, uint8_t* out) {
    const int taps = kernel.taps;
    for (int x = 0; x < width; ++x, out += Bytes) {
        const int16_t* w = &kernel.weights[static_cast<size_t>(x) * taps];
        const uint8_t* p = in + static_cast<size_t>(kernel.first[x]) * Bytes;
        int32_t sums[Bytes] = {};
        for (int k = 0; k < taps; ++k, p += Bytes) {
            const int32_t weight = w[k];
            for (int c = 0; c < Bytes; ++c) sums[c] += weight * p[c];
        }
        for (int c = 0; c < Bytes; ++c) out[c] = Narrow(sums[c]);
    }
}

#if defined(__x86_64__)
// 32 bytes of every row at once: two rows' bytes interleaved meet their two weights in one
// multiply-add; the four sums hold bytes 0-3, 4-7, 8-11 and 12-15 of each half, so that packing
// them puts the bytes back in order.
__attribute__((target("avx2"))) void VerticalRowAvx2(const uint8_t* const* rows, const int32_t* pairs, int taps,
                                                     size_t bytes, uint8_t* out) {
    const int pairCount = (taps + 1) / 2;
    const __m256i rounding = _mm256_set1_epi32(kWeightOne >> 1);
    const __m256i zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        __m256i sums[4] = {rounding, rounding, rounding, rounding};
        for (int p = 0; p < pairCount; ++p) {
            const int k = p * 2;
            const uint8_t* second = k + 1 < taps ? rows[k + 1] : rows[k];
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second + i));
            const __m256i weights = _mm256_set1_epi32(pairs[p]);
            const __m256i low = _mm256_unpacklo_epi8(a, b), high = _mm256_unpackhi_epi8(a, b);
            sums[0] = _mm256_add_epi32(sums[0], _mm256_madd_epi16(_mm256_unpacklo_epi8(low, zero), weights));
            sums[1] = _mm256_add_epi32(sums[1], _mm256_madd_epi16(_mm256_unpackhi_epi8(low, zero), weights));
            sums[2] = _mm256_add_epi32(sums[2], _mm256_madd_epi16(_mm256_unpacklo_epi8(high, zero), weights));
            sums[3] = _mm256_add_epi32(sums[3], _mm256_madd_epi16(_mm256_unpackhi_epi8(high, zero), weights));
        }
        for (__m256i& sum : sums) sum = _mm256_srai_epi32(sum, kWeightBits);
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(sums[0], sums[1]), _mm256_packs_epi32(sums[2], sums[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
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

// The sums of one output pixel's taps, eight source pixels per load: a shuffle puts the channels
// of two neighbouring pixels side by side as 16-bit lanes, which meet their two weights in one
// multiply-add. Each half of the result holds a part of the four channels' sums.
__attribute__((target("avx2"))) inline __m256i TapSums(const uint8_t* p, const __m256i* w, int groups) {
    const __m256i nearPairs = _mm256_broadcastsi128_si256(_mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1));
    const __m256i farPairs =
        _mm256_broadcastsi128_si256(_mm_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1));
    __m256i sum = _mm256_setzero_si256();
    for (int g = 0; g < groups; ++g, p += 32, w += 2) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, nearPairs), _mm256_loadu_si256(w)));
        sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, farPairs), _mm256_loadu_si256(w + 1)));
    }
    return sum;
}

// The finished channels of two pixels' tap sums, one pixel in each half.
__attribute__((target("avx2"))) inline __m256i TwoPixels(__m256i first, __m256i second) {
    const __m256i sums = _mm256_add_epi32(_mm256_permute2x128_si256(first, second, 0x20), _mm256_permute2x128_si256(first, second, 0x31));
    return _mm256_srai_epi32(_mm256_add_epi32(sums, _mm256_set1_epi32(kWeightOne >> 1)), kWeightBits);
}

// Four output pixels per step, so that their sums are finished and stored together. Reads up to
// seven pixels past the last tap, which the padded line holds.
__attribute__((target("avx2"))) void HorizontalRowAvx2(const uint8_t* in, const Kernel& kernel, const int32_t* groupWeights,
                                                       int width, uint8_t* out) {
    const int groups = (kernel.taps + 7) / 8;
    const __m256i* w = reinterpret_cast<const __m256i*>(groupWeights);
    const auto source = [&](int x) { return in + static_cast<size_t>(kernel.first[x]) * 4; };
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5);
    int x = 0;
    for (; x + 4 <= width; x += 4, w += 8 * groups) {
        const __m256i front = TwoPixels(TapSums(source(x), w, groups), TapSums(source(x + 1), w + 2 * groups, groups));
        const __m256i back = TwoPixels(TapSums(source(x + 2), w + 4 * groups, groups), TapSums(source(x + 3), w + 6 * groups, groups));
        const __m256i shorts = _mm256_packs_epi32(front, back);  // pixels 0 2 | 1 3
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(shorts, shorts), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<size_t>(x) * 4), _mm256_castsi256_si128(bytes));
    }
    for (; x < width; ++x, w += 2 * groups) {
        const __m256i shorts = _mm256_packs_epi32(TwoPixels(TapSums(source(x), w, groups), _mm256_setzero_si256()), _mm256_setzero_si256());
        const int32_t pixel = _mm256_cvtsi256_si32(_mm256_packus_epi16(shorts, shorts));
        memcpy(out + static_cast<size_t>(x) * 4, &pixel, 4);
    }
}

// Eight finished sums of a run stored as bytes; a run past the last sample stores only its part.
__attribute__((target("avx2"))) inline void StoreRun(__m256i sums, uint8_t* out, int count) {
    const __m256i rounded = _mm256_srai_epi32(_mm256_add_epi32(sums, _mm256_set1_epi32(kWeightOne >> 1)), kWeightBits);
    const __m128i shorts = _mm_packs_epi32(_mm256_castsi256_si128(rounded), _mm256_extracti128_si256(rounded, 1));
    const __m128i bytes = _mm_packus_epi16(shorts, shorts);
    if (count == PlaneColumns::kRun) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
        return;
    }
    uint8_t run[PlaneColumns::kRun];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(run), bytes);
    memcpy(out, run, static_cast<size_t>(count));
}

// A window for each four samples of a run, in the two halves of a vector; per pair of taps a
// shuffle deals each sample its two bytes as 16-bit lanes, which meet their weights in one
// multiply-add, so the sums come out in order.
__attribute__((target("avx2"))) void HorizontalPlaneWindowsAvx2(const uint8_t* in, const PlaneColumns& columns, int width,
                                                                uint8_t* out) {
    const __m256i* deals = reinterpret_cast<const __m256i*>(columns.deals.data());
    const __m256i* w = reinterpret_cast<const __m256i*>(columns.weights.data());
    const int* start = columns.starts.data();
    for (int x = 0; x < width; x += PlaneColumns::kRun, start += 2) {
        const __m256i windows = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(in + start[1]),
                                                     reinterpret_cast<const __m128i*>(in + start[0]));
        __m256i sums = _mm256_setzero_si256();
        for (int p = 0; p < columns.groups; ++p, ++deals, ++w) {
            const __m256i taps = _mm256_shuffle_epi8(windows, _mm256_loadu_si256(deals));
            sums = _mm256_add_epi32(sums, _mm256_madd_epi16(taps, _mm256_loadu_si256(w)));
        }
        StoreRun(sums, out + x, std::min(PlaneColumns::kRun, width - x));
    }
}

// Eight taps of two samples, j and j + 4, widened to 16 bits meet their weights in one
// multiply-add; three rounds of pairwise adds finish the run's eight sums in order.
__attribute__((target("avx2"))) void HorizontalPlaneTapsAvx2(const uint8_t* in, const Kernel& kernel, const PlaneColumns& columns,
                                                             int width, uint8_t* out) {
    const __m256i* w = reinterpret_cast<const __m256i*>(columns.weights.data());
    // Samples past the last read the line's start.
    const auto source = [&](int x) { return in + (x < width ? kernel.first[x] : 0); };
    for (int x = 0; x < width; x += PlaneColumns::kRun) {
        __m256i sums[4];
        for (int j = 0; j < 4; ++j) {
            const uint8_t* near = source(x + j);
            const uint8_t* far = source(x + j + 4);
            __m256i sum = _mm256_setzero_si256();
            for (int g = 0; g < columns.groups; ++g, ++w) {
                const __m128i taps = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(near + g * 8)),
                                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(far + g * 8)));
                sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_cvtepu8_epi16(taps), _mm256_loadu_si256(w)));
            }
            sums[j] = sum;
        }
        const __m256i total = _mm256_hadd_epi32(_mm256_hadd_epi32(sums[0], sums[1]), _mm256_hadd_epi32(sums[2], sums[3]));
        StoreRun(total, out + x, std::min(PlaneColumns::kRun, width - x));
    }
}

// Both read up to fifteen bytes past the span the taps read, which the padded line holds.
__attribute__((target("avx2"))) void HorizontalPlaneAvx2(const uint8_t* in, const Kernel& kernel, const PlaneColumns& columns,
                                                         int width, uint8_t* out) {
    if (columns.windowed) HorizontalPlaneWindowsAvx2(in, columns, width, out);
    else HorizontalPlaneTapsAvx2(in, kernel, columns, width, out);
}
#endif

// Built with PIXWRIGHT_PLAIN_PASSES, the plain passes run everywhere, so that tests can hold
// them against the fast ones.
#if defined(__x86_64__) && !defined(PIXWRIGHT_PLAIN_PASSES)
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
bool HasAvx2() { return false; }
#endif

// Row y of the vertical pass, through the fast pass where the processor has one.
void VerticalRow(const uint8_t* const* taps, const Kernel& rows, [[maybe_unused]] const std::vector<int32_t>& rowPairs,
                 int y, size_t bytes, [[maybe_unused]] bool fast, int32_t* sum, uint8_t* out) {
#if defined(__x86_64__)
    if (fast) {
        VerticalRowAvx2(taps, &rowPairs[static_cast<size_t>(y) * ((rows.taps + 1) / 2)], rows.taps, bytes, out);
        return;
    }
#endif
    VerticalRowPlain(taps, &rows.weights[static_cast<size_t>(y) * rows.taps], rows.taps, bytes, sum, out);
}

constexpr size_t kLinePadding = 32;

// The kernels' first taps counted from offset instead of 0.
void ShiftKernel(Kernel& kernel, int offset) {
    for (int& first : kernel.first) first -= offset;
}

// The span of source pixels a kernel's taps read.
std::pair<int, int> KernelSpan(const Kernel& kernel) {
    const auto [low, high] = std::minmax_element(kernel.first.begin(), kernel.first.end());
    return {*low, *high + kernel.taps};
}

// How a region of a picture reaches the target size: the two kernels, counted from the first
// pixel their taps read, and whether a kernel copies its side.
struct Plan {
    Kernel columns, rows;
    bool copyColumns = false, copyRows = false;
    int left = 0, top = 0;              // the first pixel the taps read
    int spanWidth = 0, spanHeight = 0;  // the pixels from there that they read
};

bool Accepts(const SourceRegion& region, int width, int height) {
    return SizeAllowed(width, height) && region.Width > 0 && region.Height > 0;
}

Plan MakePlan(int srcWidth, int srcHeight, const SourceRegion& region, int width, int height, Filter filter) {
    Plan plan;
    plan.columns = MakeKernel(srcWidth, region.X, region.Width, width, filter);
    plan.rows = MakeKernel(srcHeight, region.Y, region.Height, height, filter);
    const auto copies = [&](double start, double extent, int side, int target) {
        return filter != Filter::Nearest && start == 0 && extent == side && target == side;
    };
    plan.copyColumns = copies(region.X, region.Width, srcWidth, width);
    plan.copyRows = copies(region.Y, region.Height, srcHeight, height);
    const auto [left, right] = KernelSpan(plan.columns);
    const auto [top, bottom] = KernelSpan(plan.rows);
    ShiftKernel(plan.columns, left);
    ShiftKernel(plan.rows, top);
    plan.left = left;
    plan.top = top;
    plan.spanWidth = right - left;
    plan.spanHeight = bottom - top;
    return plan;
}

// The plan's span of pixels, pixelBytes (1 or 4) a pixel from src (rows srcStride bytes apart),
// through its two kernels into width x height at dst, vertical pass first.
void ResampleBytes(const uint8_t* srcBits, ptrdiff_t srcStride, int pixelBytes, const Plan& plan, int width, int height,
                   uint8_t* dstBits, ptrdiff_t dstStride) {
    const Kernel& columns = plan.columns;
    const Kernel& rows = plan.rows;
    const bool fast = HasAvx2();
    const std::vector<int32_t> columnGroups = fast && pixelBytes == 4 ? GroupWeights(columns, width) : std::vector<int32_t>();
    const PlaneColumns planeColumns = fast && pixelBytes == 1 ? MakePlaneColumns(columns, width) : PlaneColumns();
    const std::vector<int32_t> rowPairs = fast ? PairWeights(rows, height) : std::vector<int32_t>();
    // Scratch rows are kept per thread: every picture of a run reuses them.
    thread_local std::vector<int32_t> sum;
    thread_local std::vector<uint8_t> line;
    thread_local std::vector<const uint8_t*> taps;
    const size_t bytes = static_cast<size_t>(plan.spanWidth) * pixelBytes;
    if (!fast) sum.resize(bytes);
    line.resize(bytes + kLinePadding);
    taps.resize(static_cast<size_t>(rows.taps));
    for (int y = 0; y < height; ++y) {
        uint8_t* out = dstBits + y * dstStride;
        uint8_t* vertical = plan.copyColumns ? out : line.data();
        if (plan.copyRows) {
            memcpy(vertical, srcBits + y * srcStride, bytes);
        } else {
            for (int k = 0; k < rows.taps; ++k) taps[k] = srcBits + (rows.first[y] + k) * srcStride;
            VerticalRow(taps.data(), rows, rowPairs, y, bytes, fast, sum.data(), vertical);
        }
        if (plan.copyColumns) continue;
#if defined(__x86_64__)
        if (fast) {
            if (pixelBytes == 1) HorizontalPlaneAvx2(line.data(), columns, planeColumns, width, out);
            else HorizontalRowAvx2(line.data(), columns, columnGroups.data(), width, out);
            continue;
        }
#endif
        if (pixelBytes == 1) HorizontalRowPlain<1>(line.data(), columns, width, out);
        else HorizontalRowPlain<4>(line.data(), columns, width, out);
    }
}

// The part through the plan into a new bitmap. The kernels' unity gain keeps an opaque picture
// opaque, so it stays known as one.
QImage ResampleStraight(const QImage& part, const Plan& plan, int width, int height) {
    QImage dst = NewBitmap(width, height, IsOpaqueFormat(part) ? QImage::Format_RGBX8888 : QImage::Format_RGBA8888);
    if (dst.isNull()) return dst;
    ResampleBytes(part.constBits(), part.bytesPerLine(), 4, plan, width, height, dst.bits(), dst.bytesPerLine());
    return dst;
}

}  // namespace

QImage Resample(const QImage& src, int width, int height, Filter filter) {
    return Resample(src, SourceRegion{0, 0, static_cast<double>(src.width()), static_cast<double>(src.height())}, width,
                    height, filter);
}

QImage Resample(const QImage& src, const SourceRegion& region, int width, int height, Filter filter) {
    if (src.isNull() || !Accepts(region, width, height)) return QImage();
    const Plan plan = MakePlan(src.width(), src.height(), region, width, height, filter);
    // Only the pixels the taps read are filtered, where they lie in src: rows keep src's stride.
    const qsizetype stride = src.bytesPerLine();
    const QImage part(src.constBits() + plan.top * stride + plan.left * 4, plan.spanWidth, plan.spanHeight, stride, src.format());
    if (IsOpaque(part) || filter == Filter::Nearest) return ResampleStraight(part, plan, width, height);
    QImage premultiplied = part.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage scaled = ResampleStraight(premultiplied, plan, width, height);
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

bool ResamplePlane(const PlaneView& src, const SourceRegion& region, int width, int height, Filter filter,
                   uint8_t* dst, ptrdiff_t dstStride) {
    if (!src.Bits || src.Width <= 0 || src.Height <= 0 || !Accepts(region, width, height)) return false;
    const Plan plan = MakePlan(src.Width, src.Height, region, width, height, filter);
    ResampleBytes(src.Bits + plan.top * src.Stride + plan.left, src.Stride, 1, plan, width, height, dst, dstStride);
    return true;
}

}  // namespace pixwright
