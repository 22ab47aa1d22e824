#include "settings.h"

#include <gtest/gtest.h>

#include "scoped_hive.h"

namespace qv::wizard {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    qvtest::ScopedHive hive;
    WizardSettings settings;
};

TEST_F(SettingsTest, EveryValueReadsItsDefaultFromAnEmptyHive) {
    struct Case {
        IntSetting setting;
        int expected;
    };
    const Case cases[] = {
        {setting::CreateNew, 1},       {setting::ContinueWithQV, 1},   {setting::Recycle, 0},
        {setting::NotShowAgain, 0},    {setting::SaveOnExit, 1},       {setting::AddFavorites, 1},
        {setting::AutoDescriptions, 1}, {setting::AutoDescriptionIPTC, 1}, {setting::AutoDescriptionEXIF, 1},
        {setting::AddWithSubfolders, 1}, {setting::ParseSubfolders, 1}, {setting::JPEGQuality, 75},
        {setting::InterpolationMode, 5}, {setting::TipStartUp, 0},     {setting::TipFilePos, 0},
    };
    for (const Case& entry : cases) EXPECT_EQ(settings.Get(entry.setting), entry.expected) << entry.setting.name;
    EXPECT_EQ(settings.Get(setting::FavoritesPath), "Marbrook Albums");
    EXPECT_EQ(settings.Get(setting::LastAlbumOpen), "");
    EXPECT_EQ(settings.UserFieldFormat("Camera model"), "Camera model");
    EXPECT_EQ(settings.ExifDialogBox(1200), WizardSettings::kExifBoxAbsent);
    EXPECT_FALSE(qvtest::UserKeyExists("Software\\Marbrook\\Quivera\\Settings")) << "reading created a key";
}

TEST_F(SettingsTest, WrittenValuesAreReadBackUnderTheProductKey) {
    EXPECT_TRUE(settings.Set(setting::CreateNew, 0));
    EXPECT_TRUE(settings.Set(setting::ResultPath, "/albums"));
    EXPECT_TRUE(settings.SetExifDialogBox(1200, 1));
    EXPECT_TRUE(settings.SetUserFieldFormat("Camera model", "Camera: "));
    AppProfile profile("Marbrook", "Quivera");
    EXPECT_EQ(profile.GetProfileInt("Settings", "CreateNew", 9), 0);
    EXPECT_EQ(profile.GetProfileString("Paths", "ResultPath"), "/albums");
    EXPECT_EQ(profile.GetProfileInt("Exif Dialog", "1200", 9), 1);
    EXPECT_EQ(settings.UserFieldFormat("Camera model"), "Camera: ");
}

TEST_F(SettingsTest, VersionIsWrittenAsTheLayoutNumber) {
    EXPECT_TRUE(settings.WriteVersion());
    EXPECT_EQ(settings.Get(setting::Version), 65539);
}

TEST_F(SettingsTest, SkinColoursAreCorrectedOnlyWhenTheBackgroundIsNegative) {
    struct Case {
        const char* what;
        std::optional<int> background, text, label;
        SkinColors expected;
        bool writtenBack;
    };
    const Case cases[] = {
        {"none kept", std::nullopt, std::nullopt, std::nullopt, kDefaultSkinColors, true},
        {"negative background", -5, 10, 20, kDefaultSkinColors, true},
        {"background without text", 0x112233, std::nullopt, 0x445566, {0x112233, -1, 0x445566}, false},
        {"all kept", 1, 2, 3, {1, 2, 3}, false},
    };
    for (const Case& entry : cases) {
        qvtest::ScopedHive fresh;
        AppProfile profile("Marbrook", "Quivera");
        if (entry.background) profile.WriteProfileInt("SkinInfo", "BkgroundColor", *entry.background);
        if (entry.text) profile.WriteProfileInt("SkinInfo", "TxtColor", *entry.text);
        if (entry.label) profile.WriteProfileInt("SkinInfo", "LabelColor", *entry.label);
        SkinColors colors = WizardSettings().LoadSkinColors();
        EXPECT_EQ(colors.background, entry.expected.background) << entry.what;
        EXPECT_EQ(colors.text, entry.expected.text) << entry.what;
        EXPECT_EQ(colors.label, entry.expected.label) << entry.what;
        EXPECT_EQ(profile.GetProfileInt("SkinInfo", "TxtColor", -1) == kDefaultSkinColors.text, entry.writtenBack)
            << entry.what;
    }
}

}  // namespace
}  // namespace qv::wizard
