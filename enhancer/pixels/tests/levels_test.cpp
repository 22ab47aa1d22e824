#include "levels.h"

#include <gtest/gtest.h>

namespace lumivo {
namespace {

TEST(LevelTablesTest, BlackAndWhitePointsStretchEachChannel) {
    ReferenceLevels levels;
    levels.black = {16, 0, 50};
    levels.white = {235, 255, 50};
    const LevelTables tables = MakeLevelTables(levels);
    const auto& red = tables[2];
    struct Case {
        int in, out;
    };
    for (const Case& c : {Case{0, 0}, {16, 0}, {15, 0}, {235, 255}, {250, 255}, {125, 127}, {126, 128}})
        EXPECT_EQ(red[static_cast<size_t>(c.in)], c.out) << c.in;
    for (int level = 0; level < 256; ++level) {
        EXPECT_EQ(tables[1][static_cast<size_t>(level)], level);  // green: 0 to 255 is no change
        EXPECT_EQ(tables[0][static_cast<size_t>(level)], level);  // blue: coinciding points change nothing
    }
}

TEST(DibFromRgbaTest, ReversesRowsSwapsChannelsAndLaysOverBlack) {
    // 2 x 2, top row first: red, half-transparent white / blue, green.
    const uint8_t rgba[16] = {255, 0, 0, 255, 255, 255, 255, 128, 0, 0, 255, 255, 0, 255, 0, 255};
    const Dib dib = DibFromRgba(rgba, 2, 2, 8, nullptr);
    EXPECT_EQ(dib.Pixel(0, 1), (Bgr{0, 0, 255}));
    EXPECT_EQ(dib.Pixel(1, 1), (Bgr{128, 128, 128}));
    EXPECT_EQ(dib.Pixel(0, 0), (Bgr{255, 0, 0}));
    EXPECT_EQ(dib.Pixel(1, 0), (Bgr{0, 255, 0}));

    uint8_t back[16] = {};
    DibToRgba(dib, back, 8);
    EXPECT_EQ(back[0], 255);
    EXPECT_EQ(back[7], 255);  // opaque
    EXPECT_EQ(back[4], 128);
    EXPECT_EQ(back[13], 255);
}

TEST(DibFromRgbaTest, AppliesLevels) {
    ReferenceLevels levels;
    levels.black = {16, 16, 16};
    levels.white = {235, 235, 235};
    const LevelTables tables = MakeLevelTables(levels);
    const uint8_t rgba[4] = {16, 235, 126, 255};
    const Dib dib = DibFromRgba(rgba, 1, 1, 4, &tables);
    EXPECT_EQ(dib.Pixel(0, 0), (Bgr{128, 255, 0}));
}

}  // namespace
}  // namespace lumivo
