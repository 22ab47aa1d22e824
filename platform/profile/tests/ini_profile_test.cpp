#include <gtest/gtest.h>

#include "ini_profile.h"
#include "test_support.h"

namespace {

const char* const kInfo =
    "; a template description\r\n"
    "orphan=before any section\r\n"
    "[General]\r\n"
    "Name = Blue Frames  \r\n"
    "  PluginName=HTML\r\n"
    "PluginVersion=1.6\r\n"
    "Quoted=\"  kept blanks  \"\r\n"
    "Single='x'\r\n"
    "Unbalanced=\"open\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "name=second Name is never reached\r\n"
    "Equals=a=b\r\n"
    ";Commented=1\r\n"
    "[ Pages ]\n"
    "Count=3\n"
    "Negative= -42\n"
    "Trailing=12 pages\n"
    "Huge=99999999999\n"
    "Text=abc\n"
    "[general]\n"
    "Extra=in a repeated section\n";

TEST(IniProfile, ReadsWithTheWindowsRules) {
    qv::IniProfile ini = qv::IniProfile::FromText(kInfo);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;  // null: missing
    };
    const Case cases[] = {
        {"General", "Name", "Blue Frames"},
        {"GENERAL", "pluginname", "HTML"},
        {"General", "Quoted", "  kept blanks  "},
        {"General", "Single", "x"},
        {"General", "Unbalanced", "\"open"},
        {"General", "Empty", ""},
        {"General", "NoEquals", nullptr},
        {"General", "Equals", "a=b"},
        {"General", "Commented", nullptr},
        {"General", ";Commented", nullptr},
        {"General", "Extra", nullptr},  // the first [General] wins
        {"Pages", "Count", "3"},
        {"", "orphan", nullptr},
        {"Missing", "Name", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string> value = ini.Find(c.section, c.key);
        if (c.expected) {
            EXPECT_EQ(value, std::string(c.expected)) << c.section << "/" << c.key;
        } else {
            EXPECT_EQ(value, std::nullopt) << c.section << "/" << c.key;
        }
    }
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"General", "Pages", "general"}));
    EXPECT_EQ(ini.KeyNames("pages"), (std::vector<std::string>{"Count", "Negative", "Trailing", "Huge", "Text"}));
}

TEST(IniProfile, IntegersAreDecimalWithTheDefaultOnlyWhenMissingOrEmpty) {
    qv::IniProfile ini = qv::IniProfile::FromText(kInfo);
    EXPECT_EQ(ini.GetInt("Pages", "Count", 7), 3);
    EXPECT_EQ(ini.GetInt("Pages", "Negative", 7), -42);
    EXPECT_EQ(ini.GetInt("Pages", "Trailing", 7), 12);
    EXPECT_EQ(ini.GetInt("Pages", "Huge", 7), 2147483647);
    EXPECT_EQ(ini.GetInt("Pages", "Text", 7), 0);
    EXPECT_EQ(ini.GetInt("General", "Empty", 7), 7);
    EXPECT_EQ(ini.GetInt("Pages", "Absent", -1), -1);
    EXPECT_EQ(ini.GetInt("General", "PluginVersion", 0), 1);
}

TEST(IniProfile, DefaultsLoseTrailingBlanksAndLongTextsAreCut) {
    qv::IniProfile ini = qv::IniProfile::FromText("[S]\nLong=" + std::string(5000, 'x') + "\nWide=\xC3\xA9\xC3\xA9\n");
    EXPECT_EQ(ini.GetString("S", "Absent", "default.htm   "), "default.htm");
    EXPECT_EQ(ini.GetString("S", "Absent", ""), "");
    EXPECT_EQ(ini.GetString("S", "Long", "").size(), 4095u);
    EXPECT_EQ(ini.GetString("S", "Long", "", 10), std::string(10, 'x'));
    // Never cut inside a character.
    EXPECT_EQ(ini.GetString("S", "Wide", "", 3), "\xC3\xA9");
}

TEST(IniProfile, TextEncodingsAndLineEnds) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    static const char kLittle[] = "\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\xE9\0\r\0\n\0";
    static const char kBig[] = "\xFE\xFF\0[\0S\0]\0\n\0K\0=\0\xE9";
    const std::string utf16le(kLittle, sizeof kLittle - 1);
    const std::string utf16be(kBig, sizeof kBig - 1);
    const Case cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF[S]\nK=\xC3\xA9\n"},
        {"Windows-1252", "[S]\r\nK=\xE9\r\n"},
        {"old Mac line ends", "[S]\rK=\xC3\xA9\r"},
        {"UTF-16 little-endian", utf16le},
        {"UTF-16 big-endian", utf16be},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::IniProfile::FromText(c.bytes).Find("s", "k"), std::string("\xC3\xA9")) << c.label;
    }
}

TEST(IniProfile, FilesAreReadAfreshAndMissingFilesReadEmpty) {
    qvtest::TempFolder temp;
    std::string path = temp / "Blue/info.td";
    qvtest::WriteFile(path, "[General]\nName=Blue\nCount=2\n");
    EXPECT_EQ(qv::GetPrivateProfileString("general", "name", "none", path), "Blue");
    EXPECT_EQ(qv::GetPrivateProfileInt("General", "Count", 0, path), 2);
    // A template path that joins its folder and file with a backslash.
    EXPECT_EQ(qv::GetPrivateProfileString("General", "Name", "none", temp.path() + "/Blue\\info.td"), "Blue");

    qvtest::WriteFile(path, "[General]\nName=Green\n");
    EXPECT_EQ(qv::GetPrivateProfileString("General", "Name", "none", path), "Green");
    EXPECT_EQ(qv::GetPrivateProfileString("General", "Name", "none", temp / "missing.td"), "none");
    EXPECT_EQ(qv::GetPrivateProfileInt("General", "Count", 5, temp / "missing.td"), 5);
    EXPECT_EQ(qv::GetPrivateProfileString("General", "Name", "none", temp.path()), "none");
}

}  // namespace
