#include "enhance.h"

#include <gtest/gtest.h>

namespace lumivo {
namespace {

// A picture whose pixels are filled column by column from a function of (column, stored row).
template <typename F>
Dib Filled(int width, int height, F colour) {
    Dib dib = Dib::Allocate(width, height);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) dib.SetPixel(x, row, colour(x, row));
    return dib;
}

TEST(ToneTableTest, SliderValuesGiveTheseLevels) {
    struct Case {
        int brightness, contrast, gamma;
        std::array<int, 8> at;  // levels 0, 1, 64, 127, 128, 200, 254, 255
    };
    const Case cases[] = {
        {0, 0, 0, {0, 1, 64, 127, 128, 200, 254, 255}},
        {0, -100, 0, {102, 102, 115, 127, 128, 142, 153, 153}},  // scale 0.2
        {0, 100, 0, {0, 0, 12, 126, 128, 255, 255, 255}},        // scale 1.8
        {0, 0, 100, {0, 63, 180, 214, 214, 239, 254, 255}},      // exponent 0.25 brightens mid-tones
        {0, 0, -100, {0, 0, 1, 15, 16, 96, 251, 255}},           // exponent 4
        {50, 0, 0, {50, 51, 113, 177, 178, 250, 255, 255}},
        {-30, 40, 20, {0, 0, 25, 119, 120, 204, 255, 255}},
    };
    const int levels[] = {0, 1, 64, 127, 128, 200, 254, 255};
    for (const Case& c : cases) {
        ImageEnhFuncs funcs;
        funcs.SetParameters(c.brightness, c.contrast, c.gamma);
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(funcs.Table()[static_cast<size_t>(levels[i])], c.at[i])
                << c.brightness << "/" << c.contrast << "/" << c.gamma << " level " << levels[i];
    }
}

TEST(ToneTableTest, NeutralSlidersChangeNothingAndFractionsAreTruncated) {
    ImageEnhFuncs funcs;
    funcs.SetParameters(0.9, -0.9, 0.99);
    for (int level = 0; level < 256; ++level) EXPECT_EQ(funcs.Table()[static_cast<size_t>(level)], level);
}

TEST(ImageEnhFuncsTest, ApplyWritesOnlyTheNamedChannel) {
    const Dib source = Filled(5, 3, [](int x, int row) { return Bgr{uint8_t(10 * x), uint8_t(100 + row), uint8_t(200 + x)}; });
    Dib destination = Filled(5, 3, [](int, int) { return Bgr{1, 2, 3}; });
    ImageEnhFuncs funcs;
    funcs.Apply(2, 50, 0, 0, destination, source);  // red, +50 (levels 200 to 204 of the source)
    const uint8_t red[] = {250, 251, 251, 252, 254};
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(destination.Pixel(x, row), (Bgr{1, 2, red[x]}));
    funcs.Apply(kAllChannels, 50, 0, 0, destination, source);
    EXPECT_EQ(destination.Pixel(4, 2), (Bgr{89, 152, 254}));
}

TEST(AutoLevelsTest, StretchesBetweenTheSignificantLevels) {
    // 10000 pixels: levels 20 to 200 hold most, 5 strays (0.05 %) at 3 and at 230 do not count,
    // and level 255 is never looked at.
    Dib dib = Filled(100, 100, [](int x, int row) {
        const int i = row * 100 + x;
        const uint8_t level = i < 5 ? 3 : i < 10 ? 230 : i < 20 ? 255 : uint8_t(20 + i % 181);
        return Bgr{level, 77, level};
    });
    const LevelsStretch stretch = AutoLevels(dib, 0);
    ASSERT_TRUE(stretch.stretched);
    EXPECT_EQ(stretch.black, 20);
    EXPECT_EQ(stretch.white, 200);
    EXPECT_EQ(static_cast<int>(stretch.brightness), 24);  // 24.99... from the single-precision scale
    EXPECT_EQ(static_cast<int>(stretch.contrast), 52);
    struct Case {
        int in, out;
    };
    const Case cases[] = {{3, 0}, {20, 0}, {21, 1}, {110, 127}, {200, 254}, {230, 255}, {255, 255}};
    for (const Case& c : cases) EXPECT_EQ(stretch.table[static_cast<size_t>(c.in)], c.out) << c.in;
    EXPECT_EQ(dib.Pixel(0, 0), (Bgr{0, 77, 3}));  // only blue changed
    EXPECT_EQ(dib.Pixel(5, 0), (Bgr{255, 77, 230}));
}

TEST(AutoLevelsTest, ConstantAndAllWhiteChannelsAreLeftAlone) {
    for (const uint8_t level : {uint8_t{0}, uint8_t{90}, uint8_t{255}}) {
        Dib dib = Filled(7, 4, [&](int x, int) { return Bgr{uint8_t(x * 30), level, 5}; });
        const LevelsStretch stretch = AutoLevels(dib, 1);
        EXPECT_FALSE(stretch.stretched) << int(level);
        EXPECT_EQ(stretch.brightness, 0);
        EXPECT_EQ(stretch.contrast, 0);
        for (int x = 0; x < 7; ++x) EXPECT_EQ(dib.Pixel(x, 3).g, level);
    }
}

TEST(AutoLevelsTest, BrightPixelsAt255TakeTheWhitePointFromBelow) {
    Dib dib = Filled(10, 10, [](int x, int) { return Bgr{0, 0, uint8_t(x < 5 ? 255 : 40 + x * 10)}; });
    const LevelsStretch stretch = AutoLevels(dib, 2);
    EXPECT_EQ(stretch.black, 90);
    EXPECT_EQ(stretch.white, 130);
}

TEST(ChannelTablesTest, EachChannelThroughItsOwnTableWithinTheRegion) {
    const Dib source = Filled(4, 4, [](int x, int row) { return Bgr{uint8_t(x), uint8_t(row), 9}; });
    ChannelTables tables = IdentityTables();
    for (size_t level = 0; level < 256; ++level) {
        tables[0][level] = static_cast<uint8_t>(255 - level);
        tables[2][level] = 100;
    }
    Dib out = Filled(4, 4, [](int, int) { return Bgr{}; });
    const Region region{1, 0, 2, 1};  // columns 1 and 2 of the top row (stored row 3)
    ApplyChannelTables(tables, source, out, &region);
    EXPECT_EQ(out.Pixel(1, 3), (Bgr{254, 3, 100}));
    EXPECT_EQ(out.Pixel(2, 3), (Bgr{253, 3, 100}));
    EXPECT_EQ(out.Pixel(0, 3), (Bgr{}));
    EXPECT_EQ(out.Pixel(1, 2), (Bgr{}));
    EXPECT_EQ(Compose(tables[0], tables[2])[7], 100);
    EXPECT_EQ(Compose(tables[0], tables[0])[7], 7);
}

}  // namespace
}  // namespace lumivo
