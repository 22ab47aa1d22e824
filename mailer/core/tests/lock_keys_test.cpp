#include <gtest/gtest.h>

#include "lock_keys.h"
#include "test_support.h"

namespace {

using postrel::LockKeys;

struct LightsCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lights;  // folder, brightness
    LockKeys expected;
};

class LockKeysTest : public ::testing::TestWithParam<LightsCase> {};

TEST_P(LockKeysTest, FollowTheKeyboardLights) {
    qvtest::TempFolder leds;
    for (const auto& [light, brightness] : GetParam().lights) qvtest::WriteFile(leds / (light + "/brightness"), brightness);
    EXPECT_EQ(postrel::ReadLockKeys(leds.path()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lights, LockKeysTest,
    ::testing::Values(
        LightsCase{"AllOff", {{"input3::capslock", "0\n"}, {"input3::numlock", "0\n"}, {"input3::scrolllock", "0\n"}}, {}},
        LightsCase{"EachOnItsOwn",
                   {{"input3::capslock", "1\n"}, {"input3::numlock", "0\n"}, {"input3::scrolllock", "255\n"}},
                   {true, false, true}},
        // A second keyboard whose light is on counts, whichever comes first in the folder.
        LightsCase{"AnyKeyboard", {{"input3::numlock", "0\n"}, {"input9::numlock", "1\n"}, {"input12::numlock", "0\n"}},
                   {false, true, false}},
        // Lights of other kinds, and lights that cannot be read, change nothing.
        LightsCase{"OtherLights",
                   {{"phy0-led", "1\n"}, {"input3::kana", "1\n"}, {"input3::capslockx", "1\n"}, {"input3::capslock", ""},
                    {"input4::scrolllock", "on\n"}},
                   {}}),
    [](const ::testing::TestParamInfo<LightsCase>& info) { return std::string(info.param.name); });

TEST(LockKeys, AreOffWithoutLights) {
    qvtest::TempFolder folder;
    EXPECT_EQ(postrel::ReadLockKeys(folder / "none"), LockKeys{});
    qvtest::WriteFile(folder / "file", "1");
    EXPECT_EQ(postrel::ReadLockKeys(folder / "file"), LockKeys{});
}

}  // namespace
