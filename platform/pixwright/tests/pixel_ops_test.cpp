#include "pixel_ops.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bitmap.h"
#include "picture_fixtures.h"

using namespace pixwright;
using pixtest::MakeBitmap;
using pixtest::PixelAt;
using pixtest::SolidBitmap;

namespace {

constexpr uint32_t A = 0x010101FF, B = 0x020202FF, C = 0x030303FF, D = 0x040404FF, E = 0x050505FF, F = 0x060606FF;

std::vector<uint32_t> AllPixels(const QImage& image) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) pixels.push_back(PixelAt(image, x, y));
    return pixels;
}

// Freed camera-size bitmaps are kept for the next ones of their size, but never more than the
// pool's bound in all, however many were alive at once.
TEST(BitmapPoolTest, FreedBitmapsAreReusedAndKeptWithinTheirBound) {
    constexpr int kSide = 1500;  // 9 MB each
    constexpr int64_t kBytes = int64_t{kSide} * kSide * 4;
    std::vector<QImage> alive;
    for (int i = 0; i < 12; ++i) alive.push_back(pixwright::NewBitmap(kSide, kSide));
    alive.clear();
    const int64_t kept = pixwright::KeptBitmapBytes();
    EXPECT_LE(kept, pixwright::kKeptBitmapBytes);
    EXPECT_GE(kept, pixwright::kKeptBitmapBytes - 2 * kBytes);
    const QImage again = pixwright::NewBitmap(kSide, kSide);
    EXPECT_FALSE(again.isNull());
    EXPECT_LE(pixwright::KeptBitmapBytes(), kept - kBytes);
}

// A bitmap of another size than the one freed takes that buffer resized: the pages the freed one
// had serve it without a fault, whether it is smaller or larger.
TEST(BitmapPoolTest, ABitmapOfAnotherSizeTakesTheFreedBufferResized) {
    auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    };
    const struct {
        int freedSide, takenSide;  // square bitmaps, 4 bytes a pixel
    } cases[] = {{3000, 2600}, {2600, 3000}};
    for (const auto& c : cases) {
        {
            QImage freed = NewBitmap(c.freedSide, c.freedSide);
            ASSERT_FALSE(freed.isNull());
            std::memset(freed.bits(), 1, static_cast<size_t>(freed.sizeInBytes()));
        }
        const long before = faults();
        QImage taken = NewBitmap(c.takenSide, c.takenSide);
        ASSERT_FALSE(taken.isNull());
        std::memset(taken.bits(), 2, static_cast<size_t>(taken.sizeInBytes()));
        const long pages = static_cast<long>(taken.sizeInBytes()) / 4096;
        const long newPages = std::max(0L, pages - static_cast<long>(c.freedSide) * c.freedSide * 4 / 4096);
        EXPECT_LT(faults() - before, newPages + pages / 4) << c.freedSide << " then " << c.takenSide;
        EXPECT_EQ(taken.pixel(c.takenSide - 1, c.takenSide - 1), 0x02020202u);
    }
}

TEST(OpacityTest, APixelThatIsNotOpaqueIsFoundWhereverItLies) {
    // Rows of every length around the words the scan reads at once, with the pixel in each place.
    for (int width = 1; width <= 19; ++width) {
        EXPECT_TRUE(IsOpaque(SolidBitmap(width, 2, 0x336699FF))) << width;
        for (int x = 0; x < width; ++x) {
            QImage picture = SolidBitmap(width, 2, 0x336699FF);
            picture.scanLine(1)[x * 4 + 3] = 0xFE;
            EXPECT_FALSE(IsOpaque(picture)) << width << " " << x;
        }
    }
}

TEST(ReorientTest, EveryOrientationMovesEveryPixel) {
    const QImage source = MakeBitmap(3, 2, {A, B, C, D, E, F});
    struct Case {
        int orientation, width, height;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {1, 3, 2, {A, B, C, D, E, F}}, {2, 3, 2, {C, B, A, F, E, D}}, {3, 3, 2, {F, E, D, C, B, A}},
        {4, 3, 2, {D, E, F, A, B, C}}, {5, 2, 3, {A, D, B, E, C, F}}, {6, 2, 3, {D, A, E, B, F, C}},
        {7, 2, 3, {F, C, E, B, D, A}}, {8, 2, 3, {C, F, B, E, A, D}},
    };
    for (const Case& c : cases) {
        const QImage turned = Reorient(source, c.orientation);
        EXPECT_EQ(turned.width(), c.width) << c.orientation;
        EXPECT_EQ(turned.height(), c.height) << c.orientation;
        EXPECT_EQ(AllPixels(turned), c.pixels) << c.orientation;
    }
}

TEST(LevelsTest, OnlyValidChannelsAreStretched) {
    struct Case {
        int black, white, in, out;
    } cases[] = {
        {0, 255, 77, 77},   {10, 245, 10, 0},   {10, 245, 245, 255}, {10, 245, 127, 127}, {10, 245, 5, 0},
        {200, 100, 150, 150}, {128, 128, 50, 50}, {-1, 255, 50, 50}, {0, 256, 50, 50},
    };
    for (const Case& c : cases) {
        QImage image = SolidBitmap(1, 1, static_cast<uint32_t>(c.in) << 24 | 0x0000FF);
        ChannelLevels levels;
        levels.black[0] = c.black;
        levels.white[0] = c.white;
        ApplyLevels(image, levels);
        EXPECT_EQ(PixelAt(image, 0, 0) >> 24, static_cast<uint32_t>(c.out)) << c.black << ".." << c.white << " of " << c.in;
        EXPECT_EQ(PixelAt(image, 0, 0) & 0x00FFFFFF, 0x0000FFu) << "other channels and alpha stay";
    }
}

TEST(LevelsTest, AutoLevelsStretchesEachChannelToTheFullRange) {
    QImage image = MakeBitmap(2, 1, {0x3250C8FF, 0xC89632FF});
    ApplyLevels(image, MeasureAutoLevels(image));
    EXPECT_EQ(PixelAt(image, 0, 0), 0x0000FFFFu);
    EXPECT_EQ(PixelAt(image, 1, 0), 0xFFFF00FFu);
}

TEST(ResampleTest, SizesAreExactAndFlatColourStaysFlat) {
    const QImage source = SolidBitmap(37, 23, 0x336699FF);
    for (Filter filter : {Filter::Nearest, Filter::Bilinear, Filter::Bicubic})
        for (auto [w, h] : {std::pair{5, 3}, {37, 1}, {100, 70}, {1, 1}}) {
            const QImage scaled = Resample(source, w, h, filter);
            ASSERT_EQ(scaled.size(), QSize(w, h));
            for (uint32_t pixel : AllPixels(scaled)) ASSERT_EQ(pixel, 0x336699FFu);
        }
}

TEST(ResampleTest, NeighbouringPixelsAndChannelsStayApart) {
    // Each channel its own ramp across the row: a shrunk row keeps every ramp's direction, the
    // mirrored row shrinks to the mirrored result, and a flat channel stays flat.
    for (Filter filter : {Filter::Bilinear, Filter::Bicubic})
        for (auto [from, to] : {std::pair{29, 13}, {40, 8}, {9, 4}, {64, 1}, {7, 6}}) {
            std::vector<uint32_t> row, mirrored;
            for (int x = 0; x < from; ++x) {
                const uint32_t r = static_cast<uint32_t>(x * 4), g = 252 - r;
                row.push_back(r << 24 | g << 16 | 0x5500 | 0xFF);
            }
            mirrored.assign(row.rbegin(), row.rend());
            const std::vector<uint32_t> scaled = AllPixels(Resample(MakeBitmap(from, 2, [&] {
                std::vector<uint32_t> both = row;
                both.insert(both.end(), row.begin(), row.end());
                return both;
            }()), to, 1, filter));
            const std::vector<uint32_t> mirror = AllPixels(Resample(MakeBitmap(from, 1, mirrored), to, 1, filter));
            ASSERT_EQ(scaled.size(), static_cast<size_t>(to));
            for (int x = 0; x < to; ++x) {
                const uint32_t pixel = scaled[static_cast<size_t>(x)];
                EXPECT_EQ(pixel & 0xFFFF, 0x55FFu) << from << ">" << to << " at " << x;
                const int red = static_cast<int>(pixel >> 24), green = static_cast<int>(pixel >> 16 & 0xFF);
                const uint32_t other = mirror[static_cast<size_t>(to - 1 - x)];
                EXPECT_LE(std::abs(red - static_cast<int>(other >> 24 & 0xFF)), 1) << from << ">" << to << " at " << x;
                EXPECT_LE(std::abs(green - static_cast<int>(other >> 16 & 0xFF)), 1) << from << ">" << to << " at " << x;
                EXPECT_LE(std::abs(red + green - 252), 2) << from << ">" << to << " at " << x;
                if (x > 0) {
                    EXPECT_GE(red, static_cast<int>(scaled[static_cast<size_t>(x - 1)] >> 24)) << from << ">" << to;
                }
            }
        }
}

// Rows of grey levels with their exact results. The weights follow from the kernels: bilinear at
// 2:1 weighs a pixel's four nearest sources 1/8, 3/8, 3/8, 1/8; bicubic at 2:1 weighs its eight
// 0.8671875, 0.2265625, -0.0703125 and -0.0234375 on each side, over 2; both in units of 1/16384,
// rounded to nearest; a kernel cut by an edge is scaled up to unity gain; lobes past black or
// white are clipped.
struct LevelsCase {
    const char* name;
    Filter filter;
    std::vector<int> source;
    int target;
    std::vector<int> expected;
};

std::vector<int> Step(int length, int at) {
    std::vector<int> levels(static_cast<size_t>(length), 0);
    std::fill(levels.begin() + at, levels.end(), 255);
    return levels;
}

const LevelsCase kLevelsCases[] = {
    // A step under a pixel's centre: half its weight on each side; the others see one side.
    {"bilinear step at a centre", Filter::Bilinear, Step(8, 3), 4, {0, 128, 255, 255}},
    // A step between two pixels: each has an outer tap, 1/8, across it (255 / 8 = 31.9).
    {"bilinear step between", Filter::Bilinear, Step(8, 4), 4, {0, 32, 223, 255}},
    // The taps next to the step see a lobe: 255 * 1088 / 16384 = 16.9, 255 * 15296 / 16384 =
    // 238.1; one pixel further the lobe goes below black and above white.
    {"bicubic step", Filter::Bicubic, Step(16, 8), 8, {0, 0, 0, 17, 238, 255, 255, 255}},
    // A single pixel of a shrink to one: the two sources weigh half each.
    {"two to one", Filter::Bilinear, {0, 255}, 1, {128}},
    // Growing one pixel repeats it.
    {"one to five", Filter::Bicubic, {77}, 5, {77, 77, 77, 77, 77}},
    // Scale 1 samples every pixel at its centre, where the others weigh nothing.
    {"same size", Filter::Bicubic, {9, 200, 3, 250, 0, 128, 64}, 7, {9, 200, 3, 250, 0, 128, 64}},
};

// The pixel of a level at the across-th row or column of the levels' bitmap: red the level, green
// telling the rows or columns apart, blue and alpha flat.
uint32_t LevelPixel(int level, int across) { return static_cast<uint32_t>(level) << 24 | static_cast<uint32_t>(across * 20) << 16 | 0x80FF; }

QImage LevelsBitmap(const std::vector<int>& levels, int width, int height, bool alongRows) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(LevelPixel(levels[static_cast<size_t>(alongRows ? x : y)], alongRows ? y : x));
    return MakeBitmap(width, height, pixels);
}

// Every case along a row and down the columns of a bitmap wide enough for whole blocks of bytes
// and a remainder; the channels that are flat along the way stay exactly as they were.
TEST(ResampleTest, StepsAndEdgesGiveTheirExactLevelsBothWays) {
    constexpr int kColumns = 11;
    for (const LevelsCase& test : kLevelsCases) {
        const int length = static_cast<int>(test.source.size());
        for (bool alongRows : {true, false}) {
            const QImage scaled = alongRows ? Resample(LevelsBitmap(test.source, length, 1, true), test.target, 1, test.filter)
                                            : Resample(LevelsBitmap(test.source, kColumns, length, false), kColumns, test.target, test.filter);
            ASSERT_FALSE(scaled.isNull()) << test.name;
            for (int i = 0; i < test.target; ++i)
                for (int across = 0; across < (alongRows ? 1 : kColumns); ++across) {
                    const uint32_t pixel = alongRows ? PixelAt(scaled, i, 0) : PixelAt(scaled, across, i);
                    EXPECT_EQ(pixel, LevelPixel(test.expected[static_cast<size_t>(i)], across))
                        << test.name << (alongRows ? " along the row" : " down the column") << " at " << i;
                }
        }
    }
}

// A 1000:1 reduction reads 400 pixels per tap set: the step at 500 reaches the four pixels whose
// kernels cover it, the first of which sees only the negative lobe; the others stay exact.
TEST(ResampleTest, AHugeReductionKeepsAStepWithinTheKernelsThatReachIt) {
    const std::vector<int> step = Step(1000, 500);
    const QImage scaled = Resample(LevelsBitmap(step, 1000, 1, true), 10, 1, Filter::Bicubic);
    std::vector<int> levels;
    for (int x = 0; x < 10; ++x) levels.push_back(static_cast<int>(PixelAt(scaled, x, 0) >> 24));
    for (int x : {0, 1, 2, 3}) EXPECT_EQ(levels[static_cast<size_t>(x)], 0) << x;
    for (int x : {6, 7, 8, 9}) EXPECT_EQ(levels[static_cast<size_t>(x)], 255) << x;
    // The step's mirror: the two pixels beside it share its whole height (about 21 and 234).
    EXPECT_GT(levels[4], 10);
    EXPECT_LT(levels[4], 32);
    EXPECT_NEAR(levels[4] + levels[5], 255, 1);
}

// A part of a bitmap is sampled where it lies and reads nothing outside it.
TEST(ResampleTest, RegionsReadOnlyTheirPixels) {
    // Whole pixels at scale 1 are copied; the white pixels around them are never read.
    const QImage row = LevelsBitmap({255, 255, 10, 20, 30, 40, 255, 255}, 8, 1, true);
    const QImage copied = Resample(row, SourceRegion{2, 0, 4, 1}, 4, 1, Filter::Bicubic);
    // Half a pixel in, each output pixel lies across two sources and is their mean, rounded up.
    const QImage shifted = Resample(LevelsBitmap({0, 100, 200, 101, 0, 255}, 6, 1, true), SourceRegion{0.5, 0, 4, 1}, 4, 1,
                                    Filter::Bilinear);
    // A part that reaches past the picture: the last pixel repeats beyond it, as at any edge.
    const QImage beyond = Resample(LevelsBitmap({90, 90, 0, 200}, 4, 1, true), SourceRegion{2, 0, 4, 1}, 8, 1, Filter::Bilinear);
    const std::pair<const QImage*, std::vector<int>> expected[] = {
        {&copied, {10, 20, 30, 40}}, {&shifted, {50, 150, 151, 51}}, {&beyond, {0, 50, 150, 200, 200, 200, 200, 200}}};
    for (const auto& [scaled, levels] : expected)
        for (int x = 0; x < static_cast<int>(levels.size()); ++x)
            EXPECT_EQ(PixelAt(*scaled, x, 0), LevelPixel(levels[static_cast<size_t>(x)], 0)) << x;
}

TEST(ResampleTest, NearestRepeatsPixelsExactly) {
    const QImage scaled = Resample(MakeBitmap(2, 1, {A, B}), 4, 2, Filter::Nearest);
    EXPECT_EQ(AllPixels(scaled), (std::vector<uint32_t>{A, A, B, B, A, A, B, B}));
}

TEST(ResampleTest, ShrinkingAveragesInsteadOfPickingPixels) {
    // Alternating black and white columns shrink to grey, not to one of the two.
    std::vector<uint32_t> stripes;
    for (int i = 0; i < 64; ++i) stripes.push_back(i % 2 ? 0xFFFFFFFF : 0x000000FF);
    const QImage scaled = Resample(MakeBitmap(64, 1, stripes), 8, 1, Filter::Bilinear);
    for (uint32_t pixel : AllPixels(scaled)) EXPECT_LE(pixtest::ChannelDistance(pixel, 0x808080FF), 8);
}

TEST(ResampleTest, TransparentPixelsLendNoColour) {
    const QImage scaled = Resample(MakeBitmap(2, 1, {0xFF0000FF, 0x00FF0000}), 3, 1, Filter::Bilinear);
    const uint32_t middle = PixelAt(scaled, 1, 0);
    EXPECT_GT(middle & 0xFF, 0u);
    EXPECT_EQ(middle & 0xFFFFFF00, 0xFF000000u) << std::hex << middle;
}

TEST(CanvasTest, PositionCodesPlaceThePicture) {
    struct Case {
        int position, x, y;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 1}, {4, 1, 1}, {8, 2, 2}, {9, 1, 1}, {-3, 1, 1}};
    for (const Case& c : cases) {
        const QImage grown = GrowCanvas(SolidBitmap(1, 1, 0xFFFFFFFF), 2, 2, c.position, Rgba{0, 0, 0, 255});
        ASSERT_EQ(grown.size(), QSize(3, 3));
        EXPECT_EQ(PixelAt(grown, c.x, c.y), 0xFFFFFFFFu) << c.position;
        EXPECT_EQ(PixelAt(grown, (c.x + 1) % 3, c.y), 0x000000FFu) << c.position;
    }
}

TEST(CanvasTest, NegativeAmountsCutAndTooSmallIsRefused) {
    const QImage cut = GrowCanvas(MakeBitmap(3, 1, {A, B, C}), -2, 0, 4, Rgba{});
    EXPECT_EQ(AllPixels(cut), std::vector<uint32_t>{B});
    EXPECT_TRUE(GrowCanvas(SolidBitmap(3, 3, A), -3, 0, 4, Rgba{}).isNull());
}

TEST(CompositeTest, BlendOverMixesByOpacityAndAlpha) {
    struct Case {
        uint32_t below, above;
        int opacity;
        bool useAlpha;
        uint32_t expected;
    } cases[] = {
        {0x0000FFFF, 0xFF0000FF, 255, true, 0xFF0000FF},
        {0x0000FFFF, 0xFF0000FF, 128, true, 0x80007FFF},
        {0x0000FFFF, 0xFF000080, 255, true, 0x80007FFF},
        {0x0000FFFF, 0xFF000000, 255, false, 0xFF0000FF},
        {0x0000FF00, 0xFF000080, 255, true, 0xFF000080},
        {0x0000FFFF, 0xFF0000FF, 0, true, 0x0000FFFF},
    };
    for (const Case& c : cases) {
        QImage below = SolidBitmap(1, 1, c.below);
        BlendOver(below, SolidBitmap(1, 1, c.above), 0, 0, c.opacity, c.useAlpha);
        EXPECT_LE(pixtest::ChannelDistance(PixelAt(below, 0, 0), c.expected), 1) << std::hex << PixelAt(below, 0, 0);
    }
}

TEST(CompositeTest, FlattenPutsTransparencyOverTheBackground) {
    QImage image = MakeBitmap(2, 1, {0xFF000000, 0xFF0000FF});
    FlattenOver(image, QImage(), Rgba{0, 255, 0, 255});
    EXPECT_EQ(AllPixels(image), (std::vector<uint32_t>{0x00FF00FF, 0xFF0000FF}));
    QImage tiled = SolidBitmap(3, 1, 0x00000000);
    FlattenOver(tiled, MakeBitmap(2, 1, {A, B}), Rgba{});
    EXPECT_EQ(AllPixels(tiled), (std::vector<uint32_t>{A, B, A}));
}

TEST(ColourTest, SepiaGradientHitsItsStops) {
    const uint8_t stops[3] = {0, 127, 255};
    const Rgba colours[3] = {ColourToRgba(0x16120E), ColourToRgba(0x9F8360), ColourToRgba(0xF7F5F3)};
    QImage image = MakeBitmap(3, 1, {0x000000FF, 0x7F7F7FFF, 0xFFFFFFFF});
    Colorize(image, stops, colours, 3);
    EXPECT_EQ(AllPixels(image), (std::vector<uint32_t>{0x16120EFF, 0x9F8360FF, 0xF7F5F3FF}));
}

TEST(ColourTest, GrayscaleAndHsbcg) {
    QImage grey = SolidBitmap(1, 1, 0xFF0000FF);
    Grayscale(grey);
    EXPECT_EQ(PixelAt(grey, 0, 0), 0x4D4D4DFFu);

    struct Case {
        int h, s, b, c, g;
        uint32_t in, expected;
    } cases[] = {
        {0, 0, 0, 0, 0, 0x123456FF, 0x123456FF},
        {0, -100, 0, 0, 0, 0xFF0000FF, 0x555555FF},
        {180, 0, 0, 0, 0, 0xFF0000FF, 0x00AAAAFF},
        {0, 0, 100, 0, 0, 0x102030FF, 0xFFFFFFFF},
        {0, 0, 0, -100, 0, 0x102030FF, 0x808080FF},
        {0, 0, 0, 0, 100, 0x404040FF, 0x808080FF},
    };
    for (const Case& c : cases) {
        QImage image = SolidBitmap(1, 1, c.in);
        AdjustHsbcg(image, c.h, c.s, c.b, c.c, c.g);
        EXPECT_LE(pixtest::ChannelDistance(PixelAt(image, 0, 0), c.expected), 2) << std::hex << PixelAt(image, 0, 0);
    }
}

TEST(FilterTest, BlurSpreadsAndSharpenSteepensAnEdge) {
    std::vector<uint32_t> edge;
    for (int i = 0; i < 20; ++i) edge.push_back(i < 10 ? 0x404040FF : 0xC0C0C0FF);
    QImage blurred = MakeBitmap(20, 1, edge);
    BoxBlurGaussian(blurred, 4);
    EXPECT_GT(PixelAt(blurred, 9, 0) >> 24, 0x40u);
    EXPECT_LT(PixelAt(blurred, 10, 0) >> 24, 0xC0u);
    EXPECT_EQ(PixelAt(blurred, 0, 0), 0x404040FFu);

    QImage sharpened = MakeBitmap(20, 1, edge);
    Sharpen(sharpened, 100);
    EXPECT_LT(PixelAt(sharpened, 9, 0) >> 24, 0x40u);
    EXPECT_GT(PixelAt(sharpened, 10, 0) >> 24, 0xC0u);
    EXPECT_EQ(PixelAt(sharpened, 0, 0), 0x404040FFu);
}

TEST(FilterTest, ShineLightensTheTopUnderItsArcOnly) {
    QImage image = SolidBitmap(40, 20, 0x404040FF);
    Shine(image, 100);
    // Strongest at the top; the arc reaches lower in the middle than at the sides.
    EXPECT_GT(PixelAt(image, 20, 0) >> 24, 0xA0u);
    EXPECT_GT(PixelAt(image, 20, 0) >> 24, PixelAt(image, 20, 8) >> 24);
    EXPECT_GT(PixelAt(image, 20, 10) >> 24, 0x40u);
    EXPECT_EQ(PixelAt(image, 0, 10), 0x404040FFu);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(PixelAt(image, x, 19), 0x404040FFu) << x;
    EXPECT_EQ(PixelAt(image, 20, 0) & 0xFF, 0xFFu) << "alpha stays";

    QImage untouched = SolidBitmap(4, 4, 0x404040FF);
    Shine(untouched, 0);
    EXPECT_EQ(untouched, SolidBitmap(4, 4, 0x404040FF));
}

TEST(GeometryTest, RotateAnyHoldsTheWholePictureWithClearCorners) {
    const QImage turned = RotateAny(SolidBitmap(20, 10, 0xFF0000FF), M_PI / 6, Filter::Bilinear);
    EXPECT_EQ(turned.width(), static_cast<int>(std::lround(20 * std::cos(M_PI / 6) + 10 * std::sin(M_PI / 6))));
    EXPECT_EQ(turned.height(), static_cast<int>(std::lround(20 * std::sin(M_PI / 6) + 10 * std::cos(M_PI / 6))));
    EXPECT_EQ(PixelAt(turned, 0, 0) & 0xFF, 0u);
    EXPECT_EQ(PixelAt(turned, turned.width() / 2, turned.height() / 2), 0xFF0000FFu);
}

TEST(GeometryTest, RoundedFrameClearsItsCornersAndDropShadowGrows) {
    const QImage framed = RoundedFrame(SolidBitmap(10, 10, 0xFFFFFFFF), 3, Rgba{0, 0, 255, 255}, 6);
    ASSERT_EQ(framed.size(), QSize(16, 16));
    EXPECT_EQ(PixelAt(framed, 0, 0) & 0xFF, 0u);
    EXPECT_EQ(PixelAt(framed, 8, 0), 0x0000FFFFu);
    EXPECT_EQ(PixelAt(framed, 8, 8), 0xFFFFFFFFu);

    const QImage shadowed = DropShadow(SolidBitmap(10, 10, 0xFFFFFFFF), 4, 2, 0, Rgba{0, 0, 0, 255});
    ASSERT_EQ(shadowed.size(), QSize(14, 12));
    EXPECT_EQ(PixelAt(shadowed, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(shadowed, 13, 11), 0x000000FFu);
    EXPECT_EQ(PixelAt(shadowed, 13, 0) & 0xFF, 0u);
}

}  // namespace
