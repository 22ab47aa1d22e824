#include "pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace pixwright {

namespace {

inline uint8_t ClampByte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }
inline uint8_t ClampByte(double value) { return ClampByte(static_cast<int>(std::lround(value))); }

inline int Luminance(const uint8_t* p) { return (77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8; }

// Applies one lookup table per colour channel; alpha stays.
void ApplyTables(QImage& image, const std::array<std::array<uint8_t, 256>, 3>& tables) {
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0, width = image.width(); x < width; ++x, p += 4) {
            p[0] = tables[0][p[0]];
            p[1] = tables[1][p[1]];
            p[2] = tables[2][p[2]];
        }
    }
}

// Three box blurs of the bytes at stride step approximate a Gaussian; edges repeat.
void BoxBlurLine(uint8_t* data, int count, ptrdiff_t step, int radius, std::vector<int>& scratch) {
    scratch.resize(static_cast<size_t>(count));
    const int window = radius * 2 + 1;
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < count; ++i) scratch[i] = data[i * step];
        int sum = 0;
        for (int k = -radius; k <= radius; ++k) sum += scratch[std::clamp(k, 0, count - 1)];
        for (int i = 0; i < count; ++i) {
            data[i * step] = static_cast<uint8_t>((sum + window / 2) / window);
            sum += scratch[std::min(i + radius + 1, count - 1)] - scratch[std::max(i - radius, 0)];
        }
    }
}

void BlurChannels(QImage& image, int radius, int firstChannel, int channels) {
    std::vector<int> scratch;
    const int w = image.width(), h = image.height();
    uint8_t* bits = image.bits();
    const ptrdiff_t stride = image.bytesPerLine();
    for (int c = firstChannel; c < firstChannel + channels; ++c) {
        for (int y = 0; y < h; ++y) BoxBlurLine(bits + y * stride + c, w, 4, radius, scratch);
        for (int x = 0; x < w; ++x) BoxBlurLine(bits + x * 4 + c, h, stride, radius, scratch);
    }
}

// The coverage (0..1) of a rounded rectangle of size w x h with corner radius r at pixel (x, y).
double RoundedCoverage(int x, int y, int w, int h, double r) {
    double cx = x + 0.5, cy = y + 0.5;
    double dx = cx < r ? r - cx : cx > w - r ? cx - (w - r) : 0.0;
    double dy = cy < r ? r - cy : cy > h - r ? cy - (h - r) : 0.0;
    if (dx == 0.0 || dy == 0.0) return 1.0;
    return std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
}

// The w x h pixels at src (rows srcStride bytes apart), a Pixel each, turned for an orientation of
// 2 to 8 into dst.
template <typename Pixel>
void ReorientPixels(const uint8_t* src, ptrdiff_t srcStride, int w, int h, int orientation, uint8_t* dst, ptrdiff_t dstStride) {
    const bool transposed = orientation >= 5;
    const int ow = transposed ? h : w, oh = transposed ? w : h;
    // Source of output pixel (x, y).
    auto source = [&](int x, int y) {
        int sx = x, sy = y;
        switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = x; break;
        case 6: sx = y; sy = h - 1 - x; break;
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;
        case 8: sx = w - 1 - y; sy = x; break;
        }
        return reinterpret_cast<const Pixel*>(src + sy * srcStride)[sx];
    };
    // Tiles keep the column-wise reads of a turn within the cache.
    constexpr int kTile = 64;
    for (int ty = 0; ty < oh; ty += kTile)
        for (int tx = 0; tx < ow; tx += kTile)
            for (int y = ty; y < std::min(ty + kTile, oh); ++y) {
                auto* row = reinterpret_cast<Pixel*>(dst + y * dstStride);
                for (int x = tx; x < std::min(tx + kTile, ow); ++x) row[x] = source(x, y);
            }
}

}  // namespace

bool IsOpaqueFormat(const QImage& image) { return image.format() == QImage::Format_RGBX8888; }

bool IsOpaque(const QImage& image) {
    if (IsOpaqueFormat(image)) return true;
    // The fourth byte of each pixel, read as little-endian words of two pixels; four words at a
    // time, since camera pictures are scanned whole more than once.
    constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
    const size_t bytes = static_cast<size_t>(image.width()) * 4;
    for (int y = 0, height = image.height(); y < height; ++y) {
        const uint8_t* row = image.constScanLine(y);
        uint64_t lanes[4] = {kAlphas, kAlphas, kAlphas, kAlphas};
        size_t i = 0;
        for (; i + sizeof lanes <= bytes; i += sizeof lanes) {
            uint64_t words[4];
            memcpy(words, row + i, sizeof words);
            for (int k = 0; k < 4; ++k) lanes[k] &= words[k];
        }
        uint64_t all = lanes[0] & lanes[1] & lanes[2] & lanes[3];
        for (; i + 8 <= bytes; i += 8) {
            uint64_t word;
            memcpy(&word, row + i, 8);
            all &= word;
        }
        if (i < bytes) {
            uint32_t pixel;
            memcpy(&pixel, row + i, 4);
            all &= pixel | 0xFFFFFFFF00000000ull;
        }
        if ((all & kAlphas) != kAlphas) return false;
    }
    return true;
}

QImage Reorient(const QImage& image, int orientation) {
    const int w = image.width(), h = image.height();
    const bool transposed = orientation >= 5 && orientation <= 8;
    if (orientation < 2 || orientation > 8) return image.copy();
    QImage out = NewBitmap(transposed ? h : w, transposed ? w : h,
                           IsOpaqueFormat(image) ? QImage::Format_RGBX8888 : QImage::Format_RGBA8888);
    if (out.isNull()) return out;
    ReorientPixels<uint32_t>(image.constBits(), image.bytesPerLine(), w, h, orientation, out.bits(), out.bytesPerLine());
    return out;
}

void ReorientPlane(const PlaneView& src, int orientation, uint8_t* dst, ptrdiff_t dstStride) {
    if (orientation >= 2 && orientation <= 8) {
        ReorientPixels<uint8_t>(src.Bits, src.Stride, src.Width, src.Height, orientation, dst, dstStride);
        return;
    }
    for (int y = 0; y < src.Height; ++y) memcpy(dst + y * dstStride, src.Bits + y * src.Stride, static_cast<size_t>(src.Width));
}

bool ChannelLevels::IsIdentity() const {
    for (int c = 0; c < 3; ++c)
        if (black[c] != 0 || white[c] != 255) return false;
    return true;
}

void ApplyLevels(QImage& image, const ChannelLevels& levels) {
    std::array<std::array<uint8_t, 256>, 3> tables{};
    for (int c = 0; c < 3; ++c) {
        const int black = levels.black[c], white = levels.white[c];
        const bool applies = black >= 0 && black < white && white <= 255;
        for (int v = 0; v < 256; ++v)
            tables[c][v] = applies ? ClampByte((v - black) * 255.0 / (white - black)) : static_cast<uint8_t>(v);
    }
    ApplyTables(image, tables);
}

ChannelLevels MeasureAutoLevels(const QImage& image) {
    std::array<std::array<int64_t, 256>, 3> histogram{};
    int64_t counted = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* p = image.constScanLine(y);
        for (int x = 0, width = image.width(); x < width; ++x, p += 4) {
            if (p[3] == 0) continue;
            ++histogram[0][p[0]];
            ++histogram[1][p[1]];
            ++histogram[2][p[2]];
            ++counted;
        }
    }
    ChannelLevels levels;
    const int64_t clip = counted / 1000;
    for (int c = 0; c < 3; ++c) {
        int64_t seen = 0;
        int low = 0, high = 255;
        while (low < 255 && (seen += histogram[c][low]) <= clip) ++low;
        seen = 0;
        while (high > 0 && (seen += histogram[c][high]) <= clip) --high;
        if (low < high) {
            levels.black[c] = low;
            levels.white[c] = high;
        }
    }
    return levels;
}

void Grayscale(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0, width = image.width(); x < width; ++x, p += 4) p[0] = p[1] = p[2] = static_cast<uint8_t>(Luminance(p));
    }
}

void Colorize(QImage& image, const uint8_t* stops, const Rgba* colours, int count) {
    std::array<Rgba, 256> gradient{};
    for (int v = 0; v < 256; ++v) {
        int upper = 0;
        while (upper < count && stops[upper] < v) ++upper;
        if (upper == 0) gradient[v] = colours[0];
        else if (upper == count) gradient[v] = colours[count - 1];
        else {
            const Rgba& a = colours[upper - 1];
            const Rgba& b = colours[upper];
            const double t = static_cast<double>(v - stops[upper - 1]) / (stops[upper] - stops[upper - 1]);
            gradient[v] = Rgba{ClampByte(a.r + (b.r - a.r) * t), ClampByte(a.g + (b.g - a.g) * t),
                               ClampByte(a.b + (b.b - a.b) * t), 255};
        }
    }
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0, width = image.width(); x < width; ++x, p += 4) {
            const Rgba& c = gradient[Luminance(p)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
}

void AdjustHsbcg(QImage& image, int hue, int saturation, int brightness, int contrast, int gamma) {
    hue = std::clamp(hue, -180, 180);
    saturation = std::clamp(saturation, -100, 100);
    brightness = std::clamp(brightness, -100, 100);
    contrast = std::clamp(contrast, -100, 100);
    gamma = std::clamp(gamma, -100, 100);
    if (hue != 0 || saturation != 0) {
        // Hue turns the colour around the grey axis; saturation scales the distance from it.
        const double angle = hue * M_PI / 180.0, cosA = std::cos(angle), sinA = std::sin(angle);
        const double s = 1.0 + saturation / 100.0;
        double m[3][3];
        const double third = 1.0 / 3.0, root = std::sqrt(third);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double rotation = (i == j ? cosA : 0.0) + third * (1.0 - cosA) +
                                  (i == j ? 0.0 : ((j - i + 3) % 3 == 1 ? -1.0 : 1.0) * root * sinA);
                m[i][j] = third + s * (rotation - third);
            }
        for (int y = 0; y < image.height(); ++y) {
            uint8_t* p = image.scanLine(y);
            for (int x = 0, width = image.width(); x < width; ++x, p += 4) {
                const double r = p[0], g = p[1], b = p[2];
                p[0] = ClampByte(m[0][0] * r + m[0][1] * g + m[0][2] * b);
                p[1] = ClampByte(m[1][0] * r + m[1][1] * g + m[1][2] * b);
                p[2] = ClampByte(m[2][0] * r + m[2][1] * g + m[2][2] * b);
            }
        }
    }
    if (brightness == 0 && contrast == 0 && gamma == 0) return;
    std::array<uint8_t, 256> table{};
    const double exponent = 1.0 / std::pow(2.0, gamma / 100.0);
    const double factor = 1.0 + contrast / 100.0;
    for (int v = 0; v < 256; ++v) {
        double value = v + brightness * 2.55;
        value = (value - 127.5) * factor + 127.5;
        value = 255.0 * std::pow(std::clamp(value, 0.0, 255.0) / 255.0, exponent);
        table[v] = ClampByte(value);
    }
    ApplyTables(image, {table, table, table});
}

void BoxBlurGaussian(QImage& image, int radius) {
    radius = std::min(radius, 100);
    if (radius <= 0) return;
    // Three passes of a box of radius r/sqrt(3)... give the spread of a Gaussian of sigma r/2.
    const int box = std::max(1, static_cast<int>(std::lround(radius / 2.0)));
    const bool opaque = IsOpaque(image);
    if (!opaque) image.convertTo(QImage::Format_RGBA8888_Premultiplied);
    BlurChannels(image, box, 0, 4);
    if (!opaque) image.convertTo(QImage::Format_RGBA8888);
}

void Sharpen(QImage& image, int amount) {
    amount = std::clamp(amount, 0, 500);
    if (amount == 0) return;
    QImage blurred = image.copy();
    if (blurred.isNull()) return;
    BlurChannels(blurred, 1, 0, 3);
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        const uint8_t* q = blurred.constScanLine(y);
        for (int x = 0, width = image.width(); x < width; ++x, p += 4, q += 4)
            for (int c = 0; c < 3; ++c) p[c] = ClampByte(p[c] + (p[c] - q[c]) * amount / 100);
    }
}

void Shine(QImage& image, int strength) {
    strength = std::clamp(strength, 0, 100);
    if (strength == 0) return;
    const int w = image.width(), h = image.height();
    // The highlight fills the upper part under a gentle arc, strongest at the top. The arc's
    // height depends on the column only; rows below its highest point are left alone.
    std::vector<double> edges(static_cast<size_t>(w));
    double highest = 0;
    for (int x = 0; x < w; ++x) {
        const double u = (x + 0.5) / w - 0.5;
        edges[x] = h * (0.45 + 0.1 * (1.0 - 4.0 * u * u));
        highest = std::max(highest, edges[x]);
    }
    for (int y = 0; y < h && y < highest; ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            const double edge = edges[x];
            if (y >= edge) continue;
            const double a = strength / 100.0 * (0.6 - 0.4 * y / edge);
            for (int c = 0; c < 3; ++c) p[c] = ClampByte(p[c] + (255 - p[c]) * a);
        }
    }
}

void BlendOver(QImage& dst, const QImage& src, int x, int y, int opacity, bool useAlpha) {
    opacity = std::clamp(opacity, 0, 255);
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst.width(), x + src.width()), y1 = std::min(dst.height(), y + src.height());
    for (int row = y0; row < y1; ++row) {
        uint8_t* d = dst.scanLine(row) + x0 * 4;
        const uint8_t* s = src.constScanLine(row - y) + (x0 - x) * 4;
        for (int col = x0; col < x1; ++col, d += 4, s += 4) {
            const int sa = (useAlpha ? s[3] : 255) * opacity;  // 0..65025
            if (sa == 0) continue;
            if (sa == 65025) {
                memcpy(d, s, 3);
                d[3] = 255;
                continue;
            }
            const int da = d[3] * (65025 - sa) / 255;  // destination's share, 0..65025
            const int outA = sa + da;
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * sa + d[c] * da + outA / 2) / outA);
            d[3] = static_cast<uint8_t>((outA + 127) / 255);
        }
    }
}

void FlattenOver(QImage& image, const QImage& tile, Rgba colour) {
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        const uint8_t* t = tile.isNull() ? nullptr : tile.constScanLine(y % tile.height());
        for (int x = 0, width = image.width(); x < width; ++x, p += 4) {
            if (p[3] == 255) continue;
            const uint8_t* b = t ? t + (x % tile.width()) * 4 : &colour.r;
            const int a = p[3];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * a + b[c] * (255 - a) + 127) / 255);
            p[3] = 255;
        }
    }
}

int AnchorOffset(int outer, int inner, int position, bool vertical) {
    if (position < 0 || position > 8) position = 4;
    const int place = vertical ? position / 3 : position % 3;
    return place == 0 ? 0 : place == 1 ? (outer - inner) / 2 : outer - inner;
}

QImage GrowCanvas(const QImage& image, int dw, int dh, int position, Rgba fill) {
    const int64_t w = static_cast<int64_t>(image.width()) + dw, h = static_cast<int64_t>(image.height()) + dh;
    if (!SizeAllowed(w, h)) return QImage();
    QImage out = FilledBitmap(static_cast<int>(w), static_cast<int>(h), fill);
    if (out.isNull()) return out;
    const int ox = AnchorOffset(out.width(), image.width(), position, false);
    const int oy = AnchorOffset(out.height(), image.height(), position, true);
    const int x0 = std::max(0, ox), x1 = std::min(out.width(), ox + image.width());
    if (x1 <= x0) return out;
    for (int y = std::max(0, oy); y < std::min(out.height(), oy + image.height()); ++y)
        memcpy(out.scanLine(y) + x0 * 4, image.constScanLine(y - oy) + (x0 - ox) * 4, static_cast<size_t>(x1 - x0) * 4);
    return out;
}

void PaintFrame(QImage& image, int width, Rgba colour) {
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        uint8_t* p = image.scanLine(y);
        const bool fullRow = y < width || y >= h - width;
        for (int x = 0; x < w; ++x)
            if (fullRow || x < width || x >= w - width) memcpy(p + x * 4, &colour, 4);
    }
}

QImage RoundedFrame(const QImage& image, int width, Rgba colour, int radius) {
    QImage out = GrowCanvas(image, 2 * width, 2 * width, 4, colour);
    if (out.isNull()) return out;
    const int w = out.width(), h = out.height();
    const double r = std::min<double>(radius > 0 ? radius : 2 * width, std::min(w, h) / 2.0);
    for (int y = 0; y < h; ++y) {
        if (y >= r && y < h - r) continue;
        uint8_t* p = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const double coverage = RoundedCoverage(x, y, w, h, r);
            if (coverage < 1.0) p[x * 4 + 3] = static_cast<uint8_t>(std::lround(p[x * 4 + 3] * coverage));
        }
    }
    return out;
}

QImage DropShadow(const QImage& image, int dx, int dy, int radius, Rgba colour) {
    radius = std::clamp(radius, 0, 100);
    dx = std::clamp(dx, -1000, 1000);
    dy = std::clamp(dy, -1000, 1000);
    const int left = std::max(0, radius - dx), right = std::max(0, radius + dx);
    const int top = std::max(0, radius - dy), bottom = std::max(0, radius + dy);
    const int64_t w = static_cast<int64_t>(image.width()) + left + right;
    const int64_t h = static_cast<int64_t>(image.height()) + top + bottom;
    if (!SizeAllowed(w, h)) return QImage();
    QImage out = FilledBitmap(static_cast<int>(w), static_cast<int>(h), Rgba{colour.r, colour.g, colour.b, 0});
    if (out.isNull()) return out;
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* s = image.constScanLine(y);
        uint8_t* d = out.scanLine(y + top + dy) + (left + dx) * 4;
        for (int x = 0, width = image.width(); x < width; ++x) d[x * 4 + 3] = s[x * 4 + 3];
    }
    if (radius > 0) BlurChannels(out, std::max(1, radius / 2), 3, 1);
    BlendOver(out, image, left, top, 255, true);
    return out;
}

QImage RotateAny(const QImage& image, double radians, Filter filter) {
    const double c = std::cos(radians), s = std::sin(radians);
    const int w = image.width(), h = image.height();
    const double bw = std::fabs(w * c) + std::fabs(h * s), bh = std::fabs(w * s) + std::fabs(h * c);
    const int64_t ow = std::max<int64_t>(1, std::llround(bw)), oh = std::max<int64_t>(1, std::llround(bh));
    if (!SizeAllowed(ow, oh)) return QImage();
    QImage out = FilledBitmap(static_cast<int>(ow), static_cast<int>(oh), kTransparent);
    if (out.isNull()) return out;
    const double icx = w / 2.0, icy = h / 2.0, ocx = ow / 2.0, ocy = oh / 2.0;
    const uint8_t* bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    auto pixel = [&](int x, int y) -> const uint8_t* {
        return x < 0 || y < 0 || x >= w || y >= h ? nullptr : bits + y * stride + x * 4;
    };
    for (int y = 0; y < oh; ++y) {
        uint8_t* d = out.scanLine(y);
        for (int x = 0; x < ow; ++x, d += 4) {
            const double px = x + 0.5 - ocx, py = y + 0.5 - ocy;
            const double sx = c * px + s * py + icx - 0.5, sy = -s * px + c * py + icy - 0.5;
            if (filter == Filter::Nearest) {
                if (const uint8_t* p = pixel(static_cast<int>(std::floor(sx + 0.5)), static_cast<int>(std::floor(sy + 0.5))))
                    memcpy(d, p, 4);
                continue;
            }
            // Bilinear over premultiplied values, so the outside lends no colour.
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            double acc[4] = {0, 0, 0, 0};
            const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            for (int k = 0; k < 4; ++k) {
                const uint8_t* p = pixel(x0 + (k & 1), y0 + (k >> 1));
                if (!p) continue;
                const double a = p[3] * weights[k];
                for (int ch = 0; ch < 3; ++ch) acc[ch] += p[ch] * a;
                acc[3] += a;
            }
            if (acc[3] <= 0) continue;
            for (int ch = 0; ch < 3; ++ch) d[ch] = ClampByte(acc[ch] / acc[3]);
            d[3] = ClampByte(acc[3]);
        }
    }
    return out;
}

}  // namespace pixwright
