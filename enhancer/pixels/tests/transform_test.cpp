#include "transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "lumivo_fixtures.h"

namespace lumivo {
namespace {

// A picture drawn with letters as seen on screen, top row first; each letter is its own colour.
Bgr Colour(char letter) {
    const int i = letter - 'A';
    return Bgr{static_cast<uint8_t>(10 + i), static_cast<uint8_t>(100 + 3 * i), static_cast<uint8_t>(250 - 7 * i)};
}

Dib Picture(const std::vector<std::string>& rows) {
    Dib dib = Dib::Allocate(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < dib.height(); ++y)
        for (int x = 0; x < dib.width(); ++x) dib.SetPixel(x, dib.height() - 1 - y, Colour(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]));
    return dib;
}

// The picture's letters as seen on screen; '?' for a colour no letter has, '#' for white.
std::vector<std::string> Letters(const Dib& dib) {
    std::vector<std::string> rows;
    for (int y = dib.height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < dib.width(); ++x) {
            const Bgr p = dib.Pixel(x, y);
            char found = p == kWhite ? '#' : '?';
            for (char c = 'A'; c <= 'Z'; ++c)
                if (Colour(c) == p) found = c;
            row += found;
        }
        rows.push_back(row);
    }
    return rows;
}

Dib Transformed(const Dib& source, const Matrix2x2& matrix) {
    Dib out;
    EXPECT_TRUE(TransformDib(source, matrix, &out));
    return out;
}

Dib Filled(int width, int height, Bgr colour) {
    Dib dib = Dib::Allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) dib.SetPixel(x, y, colour);
    return dib;
}

Dib Noise(int width, int height, uint32_t seed) {
    std::mt19937 random(seed);
    Dib dib = Dib::Allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) dib.Row(y)[x] = static_cast<uint8_t>(random());
    return dib;
}

struct TurnCase {
    const char* name;
    double angle;
    bool flipH, flipV;
    std::vector<std::string> expected;
};

class TurnTest : public testing::TestWithParam<TurnCase> {};

TEST_P(TurnTest, MovesEveryPixelExactly) {
    const TurnCase& c = GetParam();
    const Dib source = Picture({"ABC", "DEF"});
    EXPECT_EQ(Letters(Transformed(source, RotationMatrix(c.angle, c.flipH, c.flipV))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    QuarterTurnsAndFlips, TurnTest,
    testing::Values(TurnCase{"Right", 90, false, false, {"DA", "EB", "FC"}},
                    TurnCase{"Left", 270, false, false, {"CF", "BE", "AD"}},
                    TurnCase{"Half", 180, false, false, {"FED", "CBA"}},
                    TurnCase{"Horizontal", 0, true, false, {"CBA", "FED"}},
                    TurnCase{"Vertical", 0, false, true, {"DEF", "ABC"}},
                    TurnCase{"Both", 0, true, true, {"FED", "CBA"}},
                    TurnCase{"RightThenHorizontal", 90, true, false, {"AD", "BE", "CF"}},
                    TurnCase{"MinusNinety", -90, false, false, {"CF", "BE", "AD"}}),
    [](const testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

TEST(TransformDibTest, FourQuarterTurnsAndTwoFlipsGiveTheOriginalBack) {
    const Dib source = Noise(37, 23, 1);
    Dib turned = source.Clone();
    for (int i = 0; i < 4; ++i) turned = Transformed(turned, RotationMatrix(90, false, false));
    EXPECT_TRUE(lumivotest::SamePixels(turned, source));
    EXPECT_TRUE(lumivotest::SamePixels(Transformed(Transformed(source, RotationMatrix(0, true, false)), RotationMatrix(0, true, false)), source));
    EXPECT_TRUE(lumivotest::SamePixels(Transformed(Transformed(source, RotationMatrix(0, false, true)), RotationMatrix(0, false, true)), source));
}

TEST(TransformDibTest, QuarterTurnOfAWidePictureSwapsItsSides) {
    const Dib turned = Transformed(Noise(400, 300, 2), RotationMatrix(90, false, false));
    EXPECT_EQ(turned.width(), 300);
    EXPECT_EQ(turned.height(), 400);
}

TEST(TransformDibTest, TurnByFortyFiveDegreesIsWhiteInTheCornersOnly) {
    const Dib turned = Transformed(Filled(400, 300, Bgr{0, 0, 0}), RotationMatrix(45, false, false));
    const int side = static_cast<int>(std::floor(700 * std::sqrt(0.5) + 0.9999));
    EXPECT_EQ(turned.width(), side);
    EXPECT_EQ(turned.height(), side);
    for (auto [x, y] : {std::pair{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}})
        EXPECT_EQ(turned.Pixel(x, y), kWhite) << x << "," << y;
    EXPECT_EQ(turned.Pixel(side / 2, side / 2), (Bgr{0, 0, 0}));
}

TEST(TransformDibTest, DoublingInterpolatesAndKeepsTheEdgePixels) {
    Dib source = Dib::Allocate(2, 1);
    source.SetPixel(0, 0, Bgr{0, 0, 0});
    source.SetPixel(1, 0, Bgr{255, 255, 255});
    const Dib doubled = Transformed(source, Matrix2x2{2, 0, 0, 2});
    ASSERT_EQ(doubled.width(), 4);
    ASSERT_EQ(doubled.height(), 2);
    const uint8_t expected[4] = {0, 64, 191, 255};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(doubled.Pixel(x, y).g, expected[x]) << x << "," << y;
}

TEST(TransformDibTest, HalvingAveragesEachTwoByTwoSquare) {
    Dib source = Dib::Allocate(4, 2);
    const uint8_t levels[2][4] = {{0, 10, 100, 101}, {20, 30, 200, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) source.SetPixel(x, y, Bgr{levels[y][x], 0, 0});
    const Dib half = Transformed(source, Matrix2x2{0.5, 0, 0, 0.5});
    ASSERT_EQ(half.width(), 2);
    ASSERT_EQ(half.height(), 1);
    EXPECT_EQ(half.Pixel(0, 0).b, 15);   // (0 + 10 + 20 + 30) / 4
    EXPECT_EQ(half.Pixel(1, 0).b, 164);  // (100 + 101 + 200 + 255) / 4 = 164
}

struct SamplerCase {
    const char* name;
    double scale;
    bool box;
};

class SamplerChoiceTest : public testing::TestWithParam<SamplerCase> {};

// Inner pixels of a scaled picture are the sampler's value at their centre's source position.
TEST_P(SamplerChoiceTest, ScaleDecidesTheSampler) {
    const SamplerCase& c = GetParam();
    const Dib source = Noise(40, 30, 3);
    const Dib scaled = Transformed(source, Matrix2x2{c.scale, 0, 0, c.scale});
    for (int y = 2; y < scaled.height() - 2; ++y)
        for (int x = 2; x < scaled.width() - 2; ++x) {
            const double sx = (x + 0.5) / c.scale - 0.5, sy = (y + 0.5) / c.scale - 0.5;
            const Bgr expected = c.box ? SampleBoxAverage(sx, sy, source, 1 / c.scale) : SampleBilinear(sx, sy, source);
            ASSERT_EQ(scaled.Pixel(x, y), expected) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Scales, SamplerChoiceTest,
                         testing::Values(SamplerCase{"Eighty", 0.8, false}, SamplerCase{"Seventy", 0.7, true},
                                         SamplerCase{"Half", 0.5, true}, SamplerCase{"Third", 1.0 / 3, true},
                                         SamplerCase{"Double", 2.0, false}),
                         [](const testing::TestParamInfo<SamplerCase>& info) { return info.param.name; });

// The far edges of a picture whose new size is not whole stay the picture's colour.
TEST(TransformDibTest, ScalingNeverAddsWhite) {
    for (auto [side, scale] : {std::pair{5, 0.5}, {7, 0.3}, {10, 0.93}, {10, 0.95}, {9, 1.37}, {3, 0.1}}) {
        const Dib scaled = Transformed(Filled(side, side, Bgr{0, 0, 0}), Matrix2x2{scale, 0, 0, scale});
        ASSERT_FALSE(scaled.Empty());
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x) ASSERT_EQ(scaled.Pixel(x, y), (Bgr{0, 0, 0})) << side << " " << scale;
    }
}

TEST(TransformDibTest, RefusesSingularMatricesAndTinyScales) {
    const Dib source = Noise(8, 8, 4);
    Dib out = source.Clone();
    EXPECT_FALSE(TransformDib(source, Matrix2x2{0, 0, 0, 0}, &out));
    EXPECT_TRUE(out.Empty());
    EXPECT_FALSE(TransformDib(source, Matrix2x2{0.00005, 0, 0, 0.00005}, &out));
    EXPECT_FALSE(TransformDib(Dib(), Matrix2x2{}, &out));
}

TEST(TransformDibTest, CancellingGivesNoPictureAndProgressStaysBelowAHundred) {
    const Dib source = Noise(300, 200, 5);
    for (const Matrix2x2& matrix : {RotationMatrix(30, false, false), RotationMatrix(90, false, false), Matrix2x2{0.5, 0, 0, 0.5},
                                    Matrix2x2{1.5, 0, 0, 1.5}, Matrix2x2{0.3, 0.3, -0.3, 0.3}}) {
        int calls = 0;
        Dib out;
        EXPECT_FALSE(TransformDib(source, matrix, &out, [&](int percent) {
            EXPECT_GE(percent, 0);
            EXPECT_LT(percent, 100);
            return ++calls == 3 ? -1 : 0;
        }));
        EXPECT_TRUE(out.Empty());
        EXPECT_EQ(calls, 3);
    }
}

TEST(SampleBilinearTest, Table) {
    Dib source = Dib::Allocate(2, 2);
    source.SetPixel(0, 0, Bgr{0, 0, 0});
    source.SetPixel(1, 0, Bgr{100, 100, 100});
    source.SetPixel(0, 1, Bgr{200, 200, 200});
    source.SetPixel(1, 1, Bgr{40, 40, 40});
    struct Case {
        double x, y;
        uint8_t expected;
    };
    for (const Case& c : {Case{0, 0, 0}, {1, 1, 40}, {0.5, 0, 50}, {0, 0.5, 100}, {0.5, 0.5, 85}, {1.4, 1.4, 40},
                          {-0.5, 0, 0}, {-0.6, 0, 255}, {1.5, 0, 255}, {0, 1.5, 255}, {0.25, 0, 25}})
        EXPECT_EQ(SampleBilinear(c.x, c.y, source).g, c.expected) << c.x << "," << c.y;
}

TEST(SampleBoxAverageTest, CountsOnlyPixelsInsideThePicture) {
    Dib source = Dib::Allocate(2, 2);
    source.SetPixel(0, 0, Bgr{0, 0, 0});
    source.SetPixel(1, 0, Bgr{100, 100, 100});
    source.SetPixel(0, 1, Bgr{200, 200, 200});
    source.SetPixel(1, 1, Bgr{41, 41, 41});
    struct Case {
        double x, y, window;
        uint8_t expected;
    };
    for (const Case& c : {Case{0.5, 0.5, 2, 85}, {0, 0, 3, 85}, {1, 1, 1, 41}, {0, 0, 1, 0}, {1, 0, 1, 100}, {1, 1, 2, 85},
                          {-0.6, 0, 2, 255}, {0.5, 1.6, 2, 255}})
        EXPECT_EQ(SampleBoxAverage(c.x, c.y, source, c.window).r, c.expected) << c.x << "," << c.y << " " << c.window;
}

TEST(InvertMatrixTest, Table) {
    struct Case {
        Matrix2x2 matrix;
        bool invertible;
        Matrix2x2 inverse;
    };
    for (const Case& c : {Case{{1, 0, 0, 1}, true, {1, 0, 0, 1}}, Case{{2, 0, 0, 4}, true, {0.5, 0, 0, 0.25}},
                          Case{{0, 1, 1, 0}, true, {0, 1, 1, 0}}, Case{{0, 1, -1, 0}, true, {0, -1, 1, 0}},
                          Case{{1, 2, 3, 4}, true, {-2, 1, 1.5, -0.5}}, Case{{1, 2, 2, 4}, false, {}},
                          Case{{0, 0, 0, 0}, false, {}}, Case{{0.00005, 0, 0, 1}, false, {}}}) {
        Matrix2x2 inverse;
        ASSERT_EQ(InvertMatrix2x2(c.matrix, &inverse), c.invertible);
        if (!c.invertible) continue;
        EXPECT_NEAR(inverse.m00, c.inverse.m00, 1e-12);
        EXPECT_NEAR(inverse.m01, c.inverse.m01, 1e-12);
        EXPECT_NEAR(inverse.m10, c.inverse.m10, 1e-12);
        EXPECT_NEAR(inverse.m11, c.inverse.m11, 1e-12);
    }
}

TEST(CropDibTest, Table) {
    const Dib source = Picture({"ABCD", "EFGH", "IJKL"});
    struct Case {
        CropRectangle rectangle;
        std::vector<std::string> expected;  // empty: no picture
    };
    for (const Case& c : {Case{{1, 0, 3, 2}, {"BC", "FG"}}, Case{{3, 2, 1, 0}, {"BC", "FG"}}, Case{{0, 0, 4, 3}, {"ABCD", "EFGH", "IJKL"}},
                          Case{{-5, 2, 1, 9}, {"I"}}, Case{{2, -1, 99, 1}, {"CD"}}, Case{{5, 0, 9, 3}, {}},
                          Case{{-9, 0, -1, 3}, {}}, Case{{0, 4, 4, 8}, {}}, Case{{1, 1, 1, 3}, {}}}) {
        Dib out;
        EXPECT_EQ(CropDib(source, c.rectangle, &out), !c.expected.empty());
        if (c.expected.empty()) {
            EXPECT_TRUE(out.Empty());
            continue;
        }
        EXPECT_EQ(Letters(out), c.expected);
    }
}

TEST(DibTest, RowsArePaddedToFourBytes) {
    EXPECT_EQ(Dib::StrideFor(1), 4);
    EXPECT_EQ(Dib::StrideFor(4), 12);
    EXPECT_EQ(Dib::StrideFor(5), 16);
    EXPECT_TRUE(Dib::Allocate(0, 5).Empty());
    EXPECT_TRUE(Dib::Allocate(70000, 1).Empty());
}

}  // namespace
}  // namespace lumivo
