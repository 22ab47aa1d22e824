#include <gtest/gtest.h>

#include <thread>

#include "creg.h"
#include "scoped_hive.h"

namespace {

using Key = ScopedKey;

Key Open(const char* path) {
    Key key;
    RegOpenKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, key.out());
    return key;
}

TEST(CReg, KeysLieUnderTheApplicationKeyAndReadingCreatesThem) {
    qvtest::ScopedHive hive;
    CReg reg("Marbrook", "HTML");
    EXPECT_EQ(reg.GetProfileIntA("Templates", "Count", 4), 4);
    EXPECT_TRUE(qvtest::UserKeyExists("Software\\Marbrook\\HTML\\Templates"));

    Key application(reg.GetPluginRegistryKey());
    ASSERT_TRUE(application);
    Key section(reg.GetSectionKey(application.get(), "Extra"));
    ASSERT_TRUE(section);
    EXPECT_TRUE(qvtest::UserKeyExists("Software\\Marbrook\\HTML\\Extra"));
    EXPECT_EQ(reg.GetSectionKey(nullptr, "Extra"), nullptr);
}

TEST(CReg, NothingIsCreatedWithoutTheSoftwareKey) {
    qvtest::ScopedHive hive;
    ASSERT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software"), ERROR_SUCCESS);
    CReg reg("Marbrook", "Quivera");
    EXPECT_EQ(reg.GetPluginRegistryKey(), nullptr);
    EXPECT_EQ(reg.GetSectionKey("Plugins"), nullptr);
    EXPECT_FALSE(reg.SetInt(nullptr, "Settings", "Recycle", 1));
    EXPECT_EQ(reg.GetProfileIntA("Settings", "Recycle", 3), 3);
    EXPECT_FALSE(qvtest::UserKeyExists("Software"));
}

TEST(CReg, ReadsUpToFourBytesOfAnyTypeWithoutCreatingKeys) {
    qvtest::ScopedHive hive;
    CReg reg("Marbrook", "Quivera");
    EXPECT_EQ(reg.GetIntFromHKEY(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera\\Settings", "Recycle", 9), 9);
    EXPECT_FALSE(qvtest::UserKeyExists("Software\\Marbrook"));

    Key settings(reg.GetSectionKey("Settings"));
    ASSERT_TRUE(settings);
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint8_t> bytes;
        int expected;
    };
    const Case cases[] = {
        {"dword", REG_DWORD, {0x2A, 0, 0, 0}, 42},
        {"negative", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {"two bytes", REG_BINARY, {0x01, 0x02}, 0x0201},
        {"short text", REG_SZ, {'1', '2', 0}, 0x3231},
        {"empty", REG_BINARY, {}, 0},
        {"five bytes", REG_BINARY, {1, 2, 3, 4, 5}, -7},
        {"long text", REG_SZ, {'1', '2', '3', '4', 0}, -7},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(RegSetValue(settings.get(), c.name, c.type, c.bytes.data(), c.bytes.size()), ERROR_SUCCESS);
    }
    for (const Case& c : cases) {
        EXPECT_EQ(reg.GetIntFromHKEY(HKEY_CURRENT_USER, "software\\marbrook\\quivera\\settings", c.name, -7), c.expected)
            << c.name;
        EXPECT_EQ(reg.GetProfileIntA("Settings", c.name, -7), c.expected) << c.name;
    }
    EXPECT_EQ(reg.GetIntFromHKEY(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera\\Settings", "missing", -7), -7);
}

TEST(CReg, StringGettersAnswerTheirDefaultAfterAFoundValue) {
    qvtest::ScopedHive hive;
    CReg reg("Marbrook", "HTML");
    ASSERT_TRUE(reg.SetString(nullptr, "Templates", "Name", "Blue"));
    EXPECT_EQ(reg.GetProfileStringA("Templates", "Name", "none"), "Blue");
    EXPECT_EQ(reg.GetProfileStringA("Templates", "Missing", "none"), "none");
    EXPECT_EQ(reg.GetProfileStringA("Templates", "Missing", nullptr), "");

    const char* path = "Software\\Marbrook\\HTML\\Templates";
    EXPECT_EQ(reg.GetStringFromHKEY(HKEY_CURRENT_USER, path, "Name", "none"), "Blue");
    EXPECT_EQ(reg.GetStringFromHKEY(HKEY_CURRENT_USER, path, "Missing", "fallback"), "fallback");
    EXPECT_EQ(reg.GetStringFromHKEY(HKEY_CURRENT_USER, "Software\\Nowhere", "Name", nullptr), "");
    EXPECT_FALSE(qvtest::UserKeyExists("Software\\Nowhere"));

    // Each getter keeps its own string, overwritten only by its next call.
    const std::string& fromProfile = reg.GetProfileStringA("Templates", "Name", "");
    const std::string& fromKey = reg.GetStringFromHKEY(HKEY_CURRENT_USER, path, "Missing", "other");
    EXPECT_EQ(fromProfile, "Blue");
    EXPECT_EQ(fromKey, "other");
    EXPECT_NE(&fromProfile, &fromKey);
}

TEST(CReg, KeptStringsArePerThread) {
    qvtest::ScopedHive hive;
    CReg reg("Marbrook", "HTML");
    ASSERT_TRUE(reg.SetString(nullptr, "S", "Main", "main thread"));
    ASSERT_TRUE(reg.SetString(nullptr, "S", "Worker", "worker thread"));
    const std::string& mine = reg.GetProfileStringA("S", "Main", "");
    std::string seenByWorker;
    std::thread worker([&] { seenByWorker = reg.GetProfileStringA("S", "Worker", ""); });
    worker.join();
    EXPECT_EQ(mine, "main thread");
    EXPECT_EQ(seenByWorker, "worker thread");
}

TEST(CReg, TextsAreWrittenWithoutTheirTerminatorAndReadBackUnchanged) {
    qvtest::ScopedHive hive;
    CReg reg("Marbrook", "HTML");
    Key application(reg.GetPluginRegistryKey());
    ASSERT_TRUE(reg.SetString(application.get(), "Templates", "Path", "/usr/share/quivera/Blue/"));
    ASSERT_TRUE(reg.SetInt(application.get(), "Templates", "ID", -3));
    ASSERT_TRUE(reg.SetString(nullptr, "Templates", "Empty", ""));
    ASSERT_TRUE(reg.SetString(nullptr, "Templates", "Null", nullptr));

    Key templates = Open("Software\\Marbrook\\HTML\\Templates");
    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_EQ(RegQueryValue(templates.get(), "Path", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::string(data.begin(), data.end()), "/usr/share/quivera/Blue/");
    ASSERT_EQ(RegQueryValue(templates.get(), "ID", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, (std::vector<uint8_t>{0xFD, 0xFF, 0xFF, 0xFF}));

    EXPECT_EQ(reg.GetProfileStringA("Templates", "Path", ""), "/usr/share/quivera/Blue/");
    EXPECT_EQ(reg.GetProfileStringA("Templates", "Empty", "none"), "");
    EXPECT_EQ(reg.GetProfileIntA("Templates", "ID", 0), -3);
}

TEST(CReg, ProfileGettersWithAFileReadItAndNeverTouchTheHive) {
    qvtest::ScopedHive hive;
    qvtest::TempFolder temp;
    std::string info = temp / "Blue/info.td";
    qvtest::WriteFile(info, "[General]\r\nName=Blue\r\nPluginVersion=1.6\r\nID=12\r\nLong=" + std::string(5000, 'z'));
    CReg reg("Marbrook", "HTML");
    EXPECT_EQ(reg.GetProfileStringA("general", "NAME", "none", info.c_str()), "Blue");
    EXPECT_EQ(reg.GetProfileStringA("General", "Missing", "none ", info.c_str()), "none");
    EXPECT_EQ(reg.GetProfileStringA("General", "Long", "", info.c_str()).size(), 4095u);
    EXPECT_EQ(reg.GetProfileIntA("General", "ID", 0, info.c_str()), 12);
    EXPECT_EQ(reg.GetProfileIntA("General", "Missing", 5, info.c_str()), 5);
    EXPECT_EQ(reg.GetProfileIntA("General", "ID", 5, (temp / "none.td").c_str()), 5);
    EXPECT_FALSE(qvtest::UserKeyExists("Software\\Marbrook"));
}

TEST(CReg, BinaryValuesAsRawBytesOrAsLetters) {
    qvtest::ScopedHive hive;
    CReg reg("Marbrook", "Quivera");
    Key section(reg.GetSectionKey("Data"));
    const uint8_t raw[] = {0x00, 0x9C, 0xFF};
    ASSERT_EQ(RegSetValue(section.get(), "Raw", REG_BINARY, raw, sizeof raw), ERROR_SUCCESS);
    // 0x12 is "CB" (low half first), 0xF0 is "AP".
    ASSERT_TRUE(reg.SetString(nullptr, "Data", "Letters", "CBAP"));

    uint8_t* data = nullptr;
    unsigned count = 99;
    ASSERT_NE(reg.GetProfileBinary("Data", "Raw", &data, &count, "raw"), 0);
    EXPECT_EQ(std::vector<uint8_t>(data, data + count), std::vector<uint8_t>(raw, raw + 3));
    delete[] data;

    ASSERT_NE(reg.GetProfileBinary("Data", "Letters", &data, &count, nullptr), 0);
    EXPECT_EQ(std::vector<uint8_t>(data, data + count), (std::vector<uint8_t>{0x12, 0xF0}));
    delete[] data;

    EXPECT_EQ(reg.GetProfileBinary("Data", "Missing", &data, &count, "raw"), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(reg.GetProfileBinary("Data", "Missing", &data, &count, nullptr), 0);
}

TEST(CReg, DeletingThePluginKeyKeepsTheCompanyAndRefusesEmptyNames) {
    qvtest::ScopedHive hive;
    CReg html("Marbrook", "HTML");
    CReg product("Marbrook", "Quivera");
    Key templates(html.GetSectionKey("Templates"));
    ASSERT_TRUE(html.SetInt(templates.get(), "Blue", "ID", 1));
    ASSERT_TRUE(product.SetInt(nullptr, "Settings", "Recycle", 1));
    EXPECT_TRUE(qvtest::UserKeyExists("Software\\Marbrook\\HTML\\Templates\\Blue"));

    EXPECT_FALSE(CReg("", "Marbrook").DeletePluginKey());
    EXPECT_FALSE(CReg("Marbrook", "").DeletePluginKey());
    EXPECT_FALSE(CReg(nullptr, nullptr).DeletePluginKey());
    EXPECT_TRUE(qvtest::UserKeyExists("Software\\Marbrook\\HTML"));

    EXPECT_TRUE(html.DeletePluginKey());
    EXPECT_FALSE(qvtest::UserKeyExists("Software\\Marbrook\\HTML"));
    EXPECT_TRUE(qvtest::UserKeyExists("Software\\Marbrook\\Quivera\\Settings"));
    EXPECT_FALSE(html.DeletePluginKey());
    EXPECT_FALSE(CReg("Other", "App").DeletePluginKey());
}

TEST(CReg, NamesAreSingleKeysThatNeverNest) {
    qvtest::ScopedHive hive;
    CReg odd("Mar\\brook", "HT\\ML");
    ASSERT_TRUE(odd.SetInt(nullptr, "Templates\\Blue", "ID", 1));
    EXPECT_EQ(odd.GetProfileIntA("Templates\\Blue", "ID", 0), 1);
    EXPECT_FALSE(qvtest::UserKeyExists("Software\\Mar"));
    Key company = Open("Software");
    HKEY application = nullptr;
    ASSERT_EQ(RegOpenChild(company.get(), "Mar\\brook", KEY_READ, &application), ERROR_SUCCESS);
    std::string name;
    EXPECT_EQ(RegEnumKey(application, 0, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, "HT\\ML");
    RegCloseKey(application);
    EXPECT_TRUE(odd.DeletePluginKey());
}

TEST(CReg, CopiesNameTheSameKeys) {
    qvtest::ScopedHive hive;
    CReg original("Marbrook", "HTML");
    CReg copy(original);
    CReg assigned("Someone", "Else");
    assigned = original;
    ASSERT_TRUE(copy.SetString(nullptr, "S", "v", "x"));
    EXPECT_EQ(assigned.GetProfileStringA("S", "v", ""), "x");
    EXPECT_EQ(original.GetProfileStringA("S", "v", ""), "x");
}

}  // namespace
