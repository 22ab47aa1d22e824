#include "sharpen.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumivo {
namespace {

// A 5 x 4 picture with one bright pixel on a grey ground, at (2, 1) (stored row).
Dib Spot() {
    Dib dib = Dib::Allocate(5, 4);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 5; ++x) dib.SetPixel(x, row, Bgr{100, 100, 100});
    dib.SetPixel(2, 1, Bgr{140, 60, 100});
    return dib;
}

TEST(SharpenTest, LaplacianInsideTheBorderOnly) {
    const Dib source = Spot();
    const Dib sharp = SharpenedCopy(source);
    EXPECT_EQ(sharp.Pixel(2, 1), (Bgr{255, 0, 100}));  // 5*140-400 = 300 clamps, 5*60-400 < 0
    EXPECT_EQ(sharp.Pixel(1, 1), (Bgr{60, 140, 100}));  // 500-140-300
    EXPECT_EQ(sharp.Pixel(3, 1), (Bgr{60, 140, 100}));
    EXPECT_EQ(sharp.Pixel(2, 2), (Bgr{60, 140, 100}));
    // The border (first and last rows, first and last columns) keeps the source, so what lies
    // past the last pixel of a row never counts.
    EXPECT_EQ(sharp.Pixel(2, 0), (Bgr{100, 100, 100}));
    for (int row = 0; row < 4; ++row) EXPECT_EQ(sharp.Pixel(4, row), source.Pixel(4, row));
}

TEST(SharpenTest, ResultDoesNotDependOnTheRowPadding) {
    Dib a = Spot(), b = Spot();
    for (int row = 0; row < 4; ++row) {
        a.Row(row)[15] = 0;  // 5 pixels: 15 bytes, one byte of padding
        b.Row(row)[15] = 255;
    }
    a.SetPixel(4, 2, Bgr{7, 8, 9});
    b.SetPixel(4, 2, Bgr{7, 8, 9});
    const Dib sa = SharpenedCopy(a), sb = SharpenedCopy(b);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(sa.Pixel(x, row), sb.Pixel(x, row)) << x << "," << row;
}

TEST(SharpenTest, BlendByAmount) {
    const Dib source = Spot();
    const Dib sharp = SharpenedCopy(source);
    struct Case {
        int amount;
        Bgr centre, neighbour;
    };
    const Case cases[] = {
        {0, {140, 60, 100}, {100, 100, 100}},
        {100, {255, 0, 100}, {60, 140, 100}},
        {50, {197, 30, 100}, {80, 120, 100}},   // 140 + 115 / 2, 60 - 60 / 2
        {-40, {94, 84, 100}, {116, 84, 100}},   // blurs: away from the sharpened copy
    };
    for (const Case& c : cases) {
        Dib out = source.Clone();
        BlendSharpened(source, sharp, c.amount, out);
        EXPECT_EQ(out.Pixel(2, 1), c.centre) << c.amount;
        EXPECT_EQ(out.Pixel(1, 1), c.neighbour) << c.amount;
        EXPECT_EQ(out.Pixel(0, 1), source.Pixel(0, 1)) << c.amount;
    }
}

TEST(SharpenTest, BlendStaysInsideTheRegion) {
    const Dib source = Spot();
    const Dib sharp = SharpenedCopy(source);
    Dib out = source.Clone();
    const Region region{2, 1, 3, 1};  // rows from the top: row 1 is stored row 2
    BlendSharpened(source, sharp, 100, out, &region);
    EXPECT_EQ(out.Pixel(2, 2), (Bgr{60, 140, 100}));
    EXPECT_EQ(out.Pixel(2, 1), source.Pixel(2, 1));
    EXPECT_EQ(out.Pixel(1, 2), source.Pixel(1, 2));
}

TEST(SharpenTest, ProgressStaysWithinAHundredOnTallPictures) {
    Dib tall = Dib::Allocate(3, 500);
    std::fill(tall.bits(), tall.bits() + tall.ImageSize(), uint8_t{9});
    std::vector<int> seen;
    SharpenedCopy(tall, [&](int percent) {
        seen.push_back(percent);
        return 0;
    });
    ASSERT_FALSE(seen.empty());
    EXPECT_LE(*std::max_element(seen.begin(), seen.end()), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(SharpenTest, SliderPositionToAmount) {
    struct Case {
        int position, amount;
    };
    for (const Case& c : {Case{0, -40}, {50, -20}, {99, 0}, {98, 0}, {97, -1}, {100, 0}, {200, 100}, {137, 37}})
        EXPECT_EQ(SharpenAmountFromSlider(c.position), c.amount) << c.position;
}

}  // namespace
}  // namespace lumivo
