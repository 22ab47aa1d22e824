#include <gtest/gtest.h>

#include "app_profile.h"
#include "registry.h"
#include "scoped_hive.h"

namespace {

TEST(AppProfile, WritesAndReadsUnderTheProductKey) {
    qvtest::ScopedHive hive;
    qv::AppProfile profile("Marbrook", "Quivera");
    EXPECT_TRUE(profile.WriteProfileInt("Settings", "JPEGQuality", 85));
    EXPECT_TRUE(profile.WriteProfileInt("SkinInfo", "BkgroundColor", -1));
    EXPECT_TRUE(profile.WriteProfileString("Paths", "ProjectPath", "/home/ann/Projects/"));
    EXPECT_TRUE(profile.WriteProfileBinary("Exif Dialog", "State", {0, 1, 2}));

    EXPECT_EQ(profile.GetProfileInt("settings", "jpegquality", 75), 85);
    EXPECT_EQ(profile.GetProfileInt("SkinInfo", "BkgroundColor", 0), -1);
    EXPECT_EQ(profile.GetProfileString("Paths", "ProjectPath", ""), "/home/ann/Projects/");
    std::vector<uint8_t> data;
    EXPECT_TRUE(profile.GetProfileBinary("Exif Dialog", "State", &data));
    EXPECT_EQ(data, (std::vector<uint8_t>{0, 1, 2}));

    // The framework's layout: a REG_SZ with its NUL, a REG_DWORD, below the product key.
    HKEY paths = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera\\Paths", KEY_READ, &paths), ERROR_SUCCESS);
    uint32_t type = 0;
    ASSERT_EQ(RegQueryValue(paths, "ProjectPath", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data.size(), 20u);
    EXPECT_EQ(data.back(), 0);
    RegCloseKey(paths);
}

TEST(AppProfile, ReadingGivesDefaultsAndCreatesNothing) {
    qvtest::ScopedHive hive;
    qv::AppProfile profile("Marbrook", "Quivera");
    EXPECT_EQ(profile.GetProfileInt("Settings", "Recycle", 0), 0);
    EXPECT_EQ(profile.GetProfileString("Paths", "FavoritesPath", "Marbrook Albums"), "Marbrook Albums");
    std::vector<uint8_t> data{1};
    EXPECT_FALSE(profile.GetProfileBinary("Exif Dialog", "State", &data));
    EXPECT_TRUE(data.empty());
    HKEY maker = nullptr;
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Marbrook", KEY_READ, &maker), ERROR_FILE_NOT_FOUND);
}

TEST(AppProfile, AValueOfAnotherTypeReadsAsMissing) {
    qvtest::ScopedHive hive;
    qv::AppProfile profile("Marbrook", "Quivera");
    ASSERT_TRUE(profile.WriteProfileString("Settings", "Count", "12"));
    ASSERT_TRUE(profile.WriteProfileInt("Settings", "Name", 12));
    EXPECT_EQ(profile.GetProfileInt("Settings", "Count", 5), 5);
    EXPECT_EQ(profile.GetProfileString("Settings", "Name", "none"), "none");

    HKEY settings = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera\\Settings", KEY_ALL_ACCESS, &settings),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValue(settings, "Short", REG_DWORD, "\1\2", 2), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValue(settings, "Bare", REG_SZ, "no NUL", 6), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValue(settings, "Expand", REG_EXPAND_SZ, "$HOME\0", 6), ERROR_SUCCESS);
    RegCloseKey(settings);
    EXPECT_EQ(profile.GetProfileInt("Settings", "Short", 5), 5);
    EXPECT_EQ(profile.GetProfileString("Settings", "Bare"), "no NUL");
    EXPECT_EQ(profile.GetProfileString("Settings", "Expand"), "$HOME");
}

TEST(AppProfile, EmptySectionIsTheApplicationKeyAndNamesNeverNest) {
    qvtest::ScopedHive hive;
    qv::AppProfile lumivo("Marbrook", "Lumivo");
    ASSERT_TRUE(lumivo.WriteProfileInt("", "noshow_jx_dlg", 1));
    EXPECT_EQ(lumivo.GetProfileInt("", "noshow_jx_dlg", 0), 1);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Lumivo", KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValue(key, "noshow_jx_dlg", nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);

    qv::AppProfile odd("Mar\\brook", "Quivera");
    ASSERT_TRUE(odd.WriteProfileString("A\\B", "v", "x"));
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Mar", KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(odd.GetProfileString("A\\B", "v"), "x");
    EXPECT_EQ(odd.GetProfileString("A", "v", "none"), "none");
}

}  // namespace
