#include "stretch.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumivo {
namespace {

// A 4 x 2 picture, top row 0 10 20 30, bottom row 100 110 120 130 (in every channel).
Dib Ramp() {
    Dib dib = Dib::Allocate(4, 2);
    for (int x = 0; x < 4; ++x) {
        const auto top = static_cast<uint8_t>(x * 10), bottom = static_cast<uint8_t>(100 + x * 10);
        dib.SetPixel(x, 1, Bgr{top, top, top});
        dib.SetPixel(x, 0, Bgr{bottom, bottom, bottom});
    }
    return dib;
}

std::vector<int> Greens(const Region& region, int width, int height) {
    std::vector<uint32_t> out(static_cast<size_t>(width * height), 0);
    StretchToScreen(Ramp(), region, out.data(), static_cast<size_t>(width), width, height);
    std::vector<int> greens;
    for (uint32_t p : out) {
        EXPECT_EQ(p >> 24, 0xFFu);
        greens.push_back(static_cast<int>((p >> 8) & 0xFF));
    }
    return greens;
}

TEST(StretchToScreenTest, Table) {
    struct Case {
        Region region;
        int width, height;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{{0, 0, 4, 2}, 4, 2, {0, 10, 20, 30, 100, 110, 120, 130}},
                          Case{{0, 0, 4, 2}, 2, 1, {55, 75}},  // averages of 2 x 2
                          Case{{1, 0, 2, 1}, 4, 2, {10, 10, 20, 20, 10, 10, 20, 20}},  // enlarged pixels repeat
                          Case{{2, 1, 9, 9}, 2, 1, {120, 130}},                        // clipped to the picture
                          Case{{0, 0, 4, 2}, 1, 1, {65}}})
        EXPECT_EQ(Greens(c.region, c.width, c.height), c.expected);
}

}  // namespace
}  // namespace lumivo
