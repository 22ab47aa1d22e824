#include <gtest/gtest.h>

#include "app_profile.h"
#include "enhance_session.h"
#include "printing.h"
#include "resize_settings.h"
#include "test_support.h"

namespace lumivo {
namespace {

TEST(ResizeSettingsTest, PercentThenPixels) {
    ResizeSettings resize(1600, 1200);
    EXPECT_TRUE(resize.SourceValid());
    resize.SetWidthValue(50);  // locked: the height follows in percent
    EXPECT_EQ(resize.HeightValue(), 50);
    EXPECT_EQ(resize.NewWidth(), 800);
    EXPECT_EQ(resize.NewHeight(), 600);
    EXPECT_EQ(resize.WidthLabel(), "%   (800 pixels)");
    EXPECT_EQ(resize.HeightLabel(), "%   (600 pixels)");
    resize.SetUnit(ResizeSettings::kPixels);
    EXPECT_EQ(resize.WidthValue(), 1600);
    EXPECT_EQ(resize.HeightValue(), 1200);
    EXPECT_EQ(resize.WidthLabel(), "pixels (100%)");
    resize.SetWidthValue(800);
    EXPECT_EQ(resize.HeightValue(), 600);
    EXPECT_EQ(resize.HeightLabel(), "pixels (50%)");
    resize.SetUnit(ResizeSettings::kPixels);  // the same unit: nothing happens
    EXPECT_EQ(resize.WidthValue(), 800);
    resize.SetUnit(ResizeSettings::kPercent);
    EXPECT_EQ(resize.WidthValue(), 50);
    EXPECT_EQ(resize.HeightValue(), 50);
}

TEST(ResizeSettingsTest, UnlockedSidesAndTheLimits) {
    ResizeSettings resize(1600, 1200);
    resize.SetLockAspect(false);
    resize.SetUnit(ResizeSettings::kPixels);
    resize.SetHeightValue(10000);
    EXPECT_EQ(resize.WidthValue(), 1600);
    struct Case {
        int width, height;
        ResizeSettings::Verdict verdict;
    };
    for (const Case& c : {Case{10001, 10000, ResizeSettings::Verdict::TooLarge}, {10000, 10000, ResizeSettings::Verdict::Ok},
                          {0, 600, ResizeSettings::Verdict::Undefined}, {1, 1, ResizeSettings::Verdict::Ok}}) {
        resize.SetWidthValue(c.width);
        resize.SetHeightValue(c.height);
        EXPECT_EQ(resize.Check(), c.verdict) << c.width << "x" << c.height;
    }
    EXPECT_FALSE(ResizeSettings(0, 100).SourceValid());
}

// The largest entries the edits take stay too large in every unit and never wrap round to a size
// that would pass.
TEST(ResizeSettingsTest, HugeEntriesAreRefusedAsTooLarge) {
    struct Case {
        ResizeSettings::Unit unit;
        int source, entry;
    };
    for (const Case& c : {Case{ResizeSettings::kPercent, 1600, 2684355}, {ResizeSettings::kPercent, 1600, 999999999},
                          {ResizeSettings::kPixels, 1, 999999999}, {ResizeSettings::kPixels, 1600, 999999999}}) {
        ResizeSettings resize(c.source, 1);
        resize.SetUnit(c.unit);
        resize.SetWidthValue(c.entry);  // locked: the height follows
        EXPECT_GE(resize.NewWidth(), 10000) << c.entry;
        EXPECT_GE(resize.HeightValue(), 0) << c.entry;
        EXPECT_EQ(resize.Check(), ResizeSettings::Verdict::TooLarge) << c.unit << " " << c.source << " " << c.entry;
    }
}

TEST(PrintPlacementTest, DotsPerPixelAndFittingOnThePage) {
    struct Case {
        int width, height, dpiX, dpiY, pageWidth, pageHeight;
        int dotsWide, dotsHigh;
    };
    const Case cases[] = {
        {1200, 800, 600, 600, 4960, 7016, 2400, 1600},
        {1200, 800, 300, 300, 2480, 3508, 1200, 800},
        {1200, 800, 150, 150, 1240, 1754, 1200, 800},  // below 300 dpi: one dot a pixel
        {3000, 2000, 150, 150, 1240, 1754, 1240, 826},
        {100, 80, 72, 72, 595, 842, 100, 80},
        {6000, 4000, 300, 300, 2480, 3508, 2480, 1653},  // larger than the page: fitted, same shape
    };
    for (const Case& c : cases) {
        const PrintPlacement p = PlaceOnPage(c.width, c.height, c.dpiX, c.dpiY, c.pageWidth, c.pageHeight);
        EXPECT_EQ(p.width, c.dotsWide) << c.width << " at " << c.dpiX;
        EXPECT_EQ(p.height, c.dotsHigh) << c.width << " at " << c.dpiX;
    }
}

TEST(PrintingTest, OmbrelCommandAndRegistration) {
    const OmbrelLaunch launch = OmbrelCommand("/opt/ombrel", "/photos/a.jpg");
    EXPECT_EQ(launch.program, "/opt/ombrel/Ombrel");
    EXPECT_EQ(launch.arguments, (std::vector<std::string>{"a.jpg", "/photos/"}));

    qvtest::TempFolder hive;
    qvtest::ScopedVariable location("QUIVERA_HIVE_DIR", hive.path());
    EXPECT_FALSE(RegisteredOmbrelFolder());
    EXPECT_FALSE(PrintNoteSwitchedOff());
    SwitchPrintNoteOff(true);
    EXPECT_TRUE(PrintNoteSwitchedOff());
    EXPECT_EQ(qv::AppProfile("Marbrook", "Lumivo").GetProfileInt("", "noshow_jx_dlg", 0), 1);
    qv::AppProfile("Marbrook", "Ombrel").WriteProfileString("", "Program path", "/opt/ombrel");
    EXPECT_EQ(RegisteredOmbrelFolder().value_or(""), "/opt/ombrel");
}

// A picture with blue levels 20 to 200, green constant 90 and red 0 to 255.
Dib Ramp() {
    Dib dib = Dib::Allocate(181, 2);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 181; ++x) dib.SetPixel(x, row, Bgr{uint8_t(20 + x), 90, uint8_t(x * 255 / 180)});
    return dib;
}

TEST(EnhanceSessionTest, SingleChannelSlidersMoveAllByAThird) {
    const Dib source = Ramp();
    EnhanceSession session(source);
    session.SelectChannel(2);
    session.SetSlider(EnhanceSession::kBrightness, 30);
    EXPECT_EQ(session.Value(kAllChannels, EnhanceSession::kBrightness), 10);
    EXPECT_EQ(session.Label(EnhanceSession::kBrightness), "Brightness: 30");
    session.SelectChannel(kAllChannels);
    EXPECT_EQ(session.Label(EnhanceSession::kBrightness), "Brightness: 10");
    session.SetSlider(EnhanceSession::kBrightness, 25);
    for (const int c : {0, 1}) EXPECT_EQ(session.Value(c, EnhanceSession::kBrightness), 15) << c;
    EXPECT_EQ(session.Value(2, EnhanceSession::kBrightness), 45);
    // The working picture: each channel through its own brightness.
    ImageEnhFuncs funcs;
    funcs.SetParameters(15, 0, 0);
    EXPECT_EQ(session.Tables()[0], funcs.Table());
    funcs.SetParameters(45, 0, 0);
    EXPECT_EQ(session.Tables()[2], funcs.Table());
    const Dib result = session.Result();
    EXPECT_EQ(result.Pixel(0, 0), (Bgr{session.Tables()[0][20], session.Tables()[1][90], session.Tables()[2][0]}));
    // Reset of All sets every channel's brightness to 0.
    session.Reset(EnhanceSession::kBrightness);
    for (const int c : {0, 1, 2, 3}) EXPECT_EQ(session.Value(c, EnhanceSession::kBrightness), 0) << c;
    EXPECT_EQ(session.Tables(), IdentityTables());
}

TEST(EnhanceSessionTest, ResetOfOneChannelTakesItsThirdBackFromAll) {
    const Dib source = Ramp();
    EnhanceSession session(source);
    session.SelectChannel(0);
    session.SetSlider(EnhanceSession::kContrast, 60);
    session.SelectChannel(1);
    session.SetSlider(EnhanceSession::kContrast, -30);
    EXPECT_EQ(session.Value(kAllChannels, EnhanceSession::kContrast), 10);
    session.Reset(EnhanceSession::kContrast);
    EXPECT_EQ(session.Value(kAllChannels, EnhanceSession::kContrast), 20);
    EXPECT_EQ(session.Value(0, EnhanceSession::kContrast), 60);
    EXPECT_EQ(session.Tables()[1], IdentityTables()[1]);
}

TEST(EnhanceSessionTest, AutoLevelsOnOneChannelAndBack) {
    const Dib source = Ramp();
    EnhanceSession session(source);
    session.SelectChannel(0);
    EXPECT_EQ(session.AutoLevelsButtonText(), "Auto level adjustment");
    session.ToggleAutoLevels();
    EXPECT_TRUE(session.AutoLevelsOn(0));
    EXPECT_EQ(session.AutoLevelsButtonText(), "Undo auto level");
    EXPECT_EQ(session.Label(EnhanceSession::kBrightness), "Brightness: 24");
    EXPECT_EQ(session.Label(EnhanceSession::kContrast), "Contrast: 52");
    EXPECT_NEAR(session.Value(kAllChannels, EnhanceSession::kBrightness), 25.0 / 3, 0.01);
    // The channel is rendered from its equivalent sliders: 20 goes to 0, 200 near the top.
    EXPECT_EQ(session.Tables()[0][20], 0);
    EXPECT_GE(session.Tables()[0][200], 250);
    session.ToggleAutoLevels();
    EXPECT_FALSE(session.AutoLevelsOn(0));
    EXPECT_EQ(session.Value(0, EnhanceSession::kBrightness), 0);
    EXPECT_NEAR(session.Value(kAllChannels, EnhanceSession::kBrightness), 0, 0.001);
    EXPECT_EQ(session.Tables(), IdentityTables());
}

TEST(EnhanceSessionTest, AutoLevelsOnAllLeavesTheConstantChannel) {
    const Dib source = Ramp();
    EnhanceSession session(source);
    EXPECT_EQ(session.AutoLevelsButtonText(), "Auto levels adjustment");
    session.ToggleAutoLevels();
    EXPECT_EQ(session.AutoLevelsButtonText(), "Undo auto levels");
    for (const int c : {0, 1, 2}) EXPECT_TRUE(session.AutoLevelsOn(c));
    EXPECT_EQ(session.Value(1, EnhanceSession::kBrightness), 0);  // green is one level
    EXPECT_EQ(session.Tables()[1], IdentityTables()[1]);
    EXPECT_EQ(session.Value(kAllChannels, EnhanceSession::kBrightness), 8);  // (24.99 + 0 + 0) / 3
    session.ToggleAutoLevels();
    for (const int c : {0, 1, 2, 3}) EXPECT_FALSE(session.AutoLevelsOn(c));
    EXPECT_EQ(session.Tables(), IdentityTables());
}

}  // namespace
}  // namespace lumivo
