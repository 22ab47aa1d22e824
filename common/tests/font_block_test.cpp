#include <gtest/gtest.h>

#include "font_block.h"

namespace {

TEST(FontBlock, BinaryLayoutRoundTrip) {
    QVFontBlock block;
    block.iPointSize = 120;
    block.Flags = 0x41;
    block.rgbColors = 0x000000FF;  // red, Windows order
    block.nSizeMin = 8;
    block.nSizeMax = 72;
    block.lfHeight = -16;
    block.lfWeight = 700;
    block.lfItalic = 1;
    block.lfCharSet = 204;
    block.lfFaceName = "Verdana";
    auto bytes = block.ToBinary();
    EXPECT_EQ(bytes[0], 60);
    EXPECT_EQ(bytes[16], 120);
    EXPECT_EQ(bytes[24], 0xFF);
    EXPECT_EQ(bytes[52], 8);
    EXPECT_EQ(bytes[56], 72);
    EXPECT_EQ(bytes[60], 0xF0);  // -16 little-endian
    EXPECT_EQ(bytes[63], 0xFF);
    EXPECT_EQ(bytes[76], 0xBC);  // 700
    EXPECT_EQ(bytes[80], 1);
    EXPECT_EQ(bytes[83], 204);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[88])), "Verdana");

    uint8_t raw[QVFontBlock::kBinarySize];
    std::copy(bytes.begin(), bytes.end(), raw);
    QVFontBlock back = QVFontBlock::FromBinary(raw);
    EXPECT_EQ(back.iPointSize, 120);
    EXPECT_EQ(back.lfHeight, -16);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(back.lfCharSet, 204);
    EXPECT_EQ(back.lfFaceName, "Verdana");
    EXPECT_EQ(back.ColorRgb(), 0xFF0000u);
    EXPECT_TRUE(back.IsBold());
}

TEST(FontBlock, UnterminatedFaceNameIsCut) {
    uint8_t raw[QVFontBlock::kBinarySize];
    std::fill(std::begin(raw), std::end(raw), 'A');
    QVFontBlock block = QVFontBlock::FromBinary(raw);
    EXPECT_EQ(block.lfFaceName, std::string(31, 'A'));
}

TEST(FontBlock, ColourOrderAndMulDiv) {
    EXPECT_EQ(ColorRefToRgb(0x00332211), 0x112233u);
    EXPECT_EQ(ColorRefToRgb(0xFF332211), 0x112233u);
    EXPECT_EQ(RgbToColorRef(0x112233), 0x332211u);
    EXPECT_EQ(MulDiv(12, 96, 72), 16);
    EXPECT_EQ(MulDiv(1, 96, 72), 1);
    EXPECT_EQ(MulDiv(-1, 96, 72), -1);
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    QVFontBlock pointless;
    pointless.lfHeight = -16;
    EXPECT_DOUBLE_EQ(pointless.PointSize(), 12.0);
}

}  // namespace
