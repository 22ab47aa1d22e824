// A plane resampled or turned on its own must be, byte for byte, the channel that the RGBX
// operations give for a grey picture holding it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "pixel_ops.h"
#include "resample.h"

using namespace pixwright;

namespace {

constexpr uint8_t kUntouched = 0xA5;

// A plane of random samples from a fixed seed, a third of them black or white so that the
// bicubic lobes reach past the byte range; its rows are padding bytes longer than its width.
struct Plane {
    int width = 0, height = 0;
    ptrdiff_t stride = 0;
    std::vector<uint8_t> bytes;

    Plane(int w, int h, int padding, unsigned seed) : width(w), height(h), stride(w + padding) {
        bytes.assign(static_cast<size_t>(stride) * h, kUntouched);
        std::mt19937 random(seed);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned r = random();
                bytes[y * stride + x] = static_cast<uint8_t>(r % 3 == 0 ? (r >> 8 & 1) * 255 : r >> 8);
            }
    }
    PlaneView View() const { return PlaneView{bytes.data(), width, height, stride}; }
};

// An opaque picture whose red, green and blue all hold the plane.
QImage GreyPicture(const Plane& plane) {
    QImage picture(plane.width, plane.height, QImage::Format_RGBX8888);
    for (int y = 0; y < plane.height; ++y) {
        uint8_t* p = picture.scanLine(y);
        for (int x = 0; x < plane.width; ++x, p += 4) {
            p[0] = p[1] = p[2] = plane.bytes[y * plane.stride + x];
            p[3] = 255;
        }
    }
    return picture;
}

// Where a sample differs from the picture's channels, or a padding byte was written; empty when
// none does.
std::string Difference(const std::vector<uint8_t>& out, ptrdiff_t stride, const QImage& expected) {
    for (int y = 0; y < expected.height(); ++y) {
        const uint8_t* row = &out[y * stride];
        const uint8_t* p = expected.constScanLine(y);
        for (int x = 0; x < expected.width(); ++x, p += 4)
            for (int c = 0; c < 3; ++c)
                if (row[x] != p[c])
                    return "sample " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(row[x]) +
                           ", channel " + std::to_string(c) + " is " + std::to_string(p[c]);
        for (ptrdiff_t x = expected.width(); x < stride; ++x)
            if (row[x] != kUntouched) return "padding written in row " + std::to_string(y);
    }
    return {};
}

const char* Name(Filter filter) {
    return filter == Filter::Nearest ? "nearest" : filter == Filter::Bilinear ? "bilinear" : "bicubic";
}

TEST(PlaneTest, ResamplingGivesTheGreyPicturesChannel) {
    struct Case {
        int srcWidth, srcHeight;
        SourceRegion region;  // the whole plane when empty
        int width, height;
    } cases[] = {
        {1, 1, {}, 1, 1},                          // a single sample, copied
        {1, 1, {}, 5, 3},                          // grown from one sample
        {9, 1, {}, 4, 1},                          // one row
        {1, 9, {}, 1, 20},                         // one column
        {37, 23, {}, 37, 23},                      // the same size: both sides copied
        {37, 23, {}, 37, 11},                      // only the columns copied
        {37, 23, {}, 18, 23},                      // only the rows copied
        {37, 23, {}, 13, 9},                       // shrunk
        {37, 23, {}, 83, 61},                      // grown
        {67, 45, {}, 53, 36},                      // the 1600 copy's ratio, wider than a vector
        {40, 30, {}, 32, 24},                      // its chroma's
        {67, 45, {3, 2, 40, 30}, 20, 15},          // a cut
        {67, 45, {2.5, 1.25, 40.5, 30.75}, 21, 16},  // a cut starting between pixels
        {67, 45, {0.4, 0.6, 7.2, 5.1}, 31, 29},    // a small cut grown between pixels
        {67, 45, {-3.5, -2, 74, 50}, 30, 20},      // reaching past every edge
        {67, 45, {50, 30, 30, 30}, 25, 25},        // reaching past the far edges
        {67, 45, {-10, -10, 5, 5}, 4, 4},          // wholly outside
        {600, 450, {75.5, 0, 450, 450}, 48, 48},   // the thumbnail's cut: dozens of taps
        {300, 300, {37.25, 37.25, 225, 225}, 8, 8},  // its chroma's
    };
    const Filter filters[] = {Filter::Nearest, Filter::Bilinear, Filter::Bicubic};
    const int paddings[] = {0, 13};
    unsigned seed = 1;
    for (const Case& c : cases)
        for (const Filter filter : filters)
            for (const int padding : paddings) {
                const Plane plane(c.srcWidth, c.srcHeight, padding, ++seed);
                const SourceRegion region = c.region.Width > 0 ? c.region
                                                               : SourceRegion{0, 0, static_cast<double>(c.srcWidth),
                                                                              static_cast<double>(c.srcHeight)};
                const QImage expected = Resample(GreyPicture(plane), region, c.width, c.height, filter);
                ASSERT_FALSE(expected.isNull());
                const ptrdiff_t stride = c.width + padding;
                std::vector<uint8_t> out(static_cast<size_t>(stride) * c.height, kUntouched);
                ASSERT_TRUE(ResamplePlane(plane.View(), region, c.width, c.height, filter, out.data(), stride));
                EXPECT_EQ(Difference(out, stride, expected), "")
                    << c.srcWidth << "x" << c.srcHeight << " part " << region.X << "," << region.Y << " " << region.Width
                    << "x" << region.Height << " to " << c.width << "x" << c.height << " " << Name(filter) << ", padding "
                    << padding;
            }
}

TEST(PlaneTest, RefusedSizesAndEmptyPartsWriteNothing) {
    const Plane plane(8, 6, 0, 7);
    struct Case {
        PlaneView src;
        SourceRegion region;
        int width, height;
    } cases[] = {
        {plane.View(), {0, 0, 0, 6}, 4, 3},
        {plane.View(), {0, 0, 8, -1}, 4, 3},
        {plane.View(), {0, 0, 8, 6}, 0, 3},
        {plane.View(), {0, 0, 8, 6}, 4, -2},
        {plane.View(), {0, 0, 8, 6}, kMaxSide + 1, 1},
        {PlaneView{nullptr, 8, 6, 8}, {0, 0, 8, 6}, 4, 3},
        {PlaneView{plane.bytes.data(), 0, 6, 8}, {0, 0, 8, 6}, 4, 3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out(64, kUntouched);
        EXPECT_FALSE(ResamplePlane(c.src, c.region, c.width, c.height, Filter::Bilinear, out.data(), 8))
            << c.region.Width << "x" << c.region.Height << " to " << c.width << "x" << c.height;
        EXPECT_EQ(out, std::vector<uint8_t>(64, kUntouched));
    }
}

TEST(PlaneTest, TurningGivesTheGreyPicturesChannel) {
    // Odd sizes, and sizes past the tiles a turn reads in; orientations outside 1 to 8 copy.
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {5, 3}, {3, 7}, {1, 6}, {67, 70}, {130, 65}};
    unsigned seed = 100;
    for (const auto& size : sizes)
        for (int orientation = 0; orientation <= 9; ++orientation) {
            const Plane plane(size.width, size.height, 5, ++seed);
            const QImage expected = Reorient(GreyPicture(plane), orientation);
            const ptrdiff_t stride = expected.width() + 3;
            std::vector<uint8_t> out(static_cast<size_t>(stride) * expected.height(), kUntouched);
            ReorientPlane(plane.View(), orientation, out.data(), stride);
            EXPECT_EQ(Difference(out, stride, expected), "") << size.width << "x" << size.height << " orientation " << orientation;
        }
}

}  // namespace
