#include <gtest/gtest.h>

#include "text.h"

namespace {

TEST(Text, CaseInsensitiveComparisonFoldsAsciiOnly) {
    EXPECT_EQ(qv::AsciiCompareNoCase("Software", "SOFTWARE"), 0);
    EXPECT_LT(qv::AsciiCompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(qv::AsciiCompareNoCase("b", "A"), 0);
    EXPECT_LT(qv::AsciiCompareNoCase("ab", "abc"), 0);
    EXPECT_FALSE(qv::AsciiEqualsNoCase("\xc3\xa9", "\xc3\x89"));  // é and É stay distinct
    EXPECT_TRUE(qv::AsciiStartsWithNoCase("![CDATA[x", "![cdata["));
    EXPECT_EQ(qv::AsciiFindNoCase("a #Name0# b", "#NAME0#"), 2u);
    EXPECT_EQ(qv::AsciiToUpper("a1z"), "A1Z");
}

TEST(Text, ReplacingEveryOccurrence) {
    struct Case {
        std::string Text, Search, Replacement, Expected;
        bool Replaced;
    };
    const Case cases[] = {
        {"$i and $i", "$i", "12", "12 and 12", true},
        {"aaa", "a", "aa", "aaaaaa", true},  // what was put in is not searched again
        {"aaaa", "aa", "b", "bb", true},
        {"Abc", "a", "x", "Abc", false},     // case-sensitive
        {"abc", "", "x", "abc", false},
        {"", "a", "x", "", false},
    };
    for (const Case& c : cases) {
        std::string text = c.Text;
        EXPECT_EQ(qv::ReplaceAll(text, c.Search, c.Replacement), c.Replaced) << c.Text;
        EXPECT_EQ(text, c.Expected) << c.Text;
    }
}

TEST(Text, FillingTheFirstPlaceholder) {
    EXPECT_EQ(qv::FillPlaceholder("Version %s is unsupported.", "1.7"), "Version 1.7 is unsupported.");
    EXPECT_EQ(qv::FillPlaceholder("%s and %s", "a"), "a and %s");
    EXPECT_EQ(qv::FillPlaceholder("none here", "a"), "none here");
    EXPECT_EQ(qv::FillPlaceholder("%s", "%s"), "%s");  // the argument is not searched
}

TEST(Text, FileTextFallsBackToWindows1252) {
    EXPECT_EQ(qv::DecodeFileText("caf\xc3\xa9"), "caf\xc3\xa9");
    EXPECT_EQ(qv::DecodeFileText("caf\xe9"), "caf\xc3\xa9");
    EXPECT_EQ(qv::DecodeFileText("\x80 \x93x\x94"), "\xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d");
    EXPECT_FALSE(qv::IsValidUtf8("\xc0\xaf"));      // overlong
    EXPECT_FALSE(qv::IsValidUtf8("\xed\xa0\x80"));  // surrogate
    EXPECT_FALSE(qv::IsValidUtf8("\xe2\x82"));      // truncated
    EXPECT_TRUE(qv::IsValidUtf8("\xf0\x9f\x93\xb7"));
}

TEST(Text, BytesThatAreNotUtf8AreEscapedAndComeBack) {
    struct Case {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"caf\xC3\xA9 \xF0\x9F\x93\xB7 &#x41;", "caf\xC3\xA9 \xF0\x9F\x93\xB7 &#x41;"},  // UTF-8 stays as it is
        {"caf\xE9.jpg", "caf&#xDCE9;.jpg"},
        {"\xC0\xAF", "&#xDCC0;&#xDCAF;"},                      // overlong
        {"\xED\xB3\xA9", "&#xDCED;&#xDCB3;&#xDCA9;"},          // an encoded surrogate
        {"\xE2\x82", "&#xDCE2;&#xDC82;"},                      // cut short
        {"\xFF\xC3\xA9\x80", "&#xDCFF;\xC3\xA9&#xDC80;"},
    };
    for (const Case& c : cases) {
        std::string escaped = qv::EscapeNonUtf8Bytes(c.text);
        EXPECT_EQ(escaped, c.escaped) << c.text;
        EXPECT_TRUE(qv::IsValidUtf8(escaped)) << c.text;
    }
    EXPECT_EQ(qv::EscapedNonUtf8Byte(0xDC80), std::optional<char>('\x80'));
    EXPECT_EQ(qv::EscapedNonUtf8Byte(0xDCFF), std::optional<char>('\xFF'));
    for (char32_t other : {char32_t{0xDC7F}, char32_t{0xDD00}, char32_t{0xE9}, char32_t{0xD800}})
        EXPECT_EQ(qv::EscapedNonUtf8Byte(other), std::nullopt) << static_cast<uint32_t>(other);
}

TEST(Text, Utf16RoundTrip) {
    std::string text = "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x93\xb7";
    std::u16string wide = qv::Utf8ToUtf16(text);
    EXPECT_EQ(wide, (std::u16string{u'A', 0x00E9, 0x20AC, 0xD83D, 0xDCF7}));
    EXPECT_EQ(qv::Utf16ToUtf8(wide), text);
    EXPECT_EQ(qv::Utf16ToUtf8(std::u16string{0xD800}), "\xef\xbf\xbd");
    EXPECT_EQ(qv::Utf8ToUtf16("\xff"), std::u16string{0xFFFD});
}

TEST(Text, IntegerReadingIsDefinedForEveryInput) {
    EXPECT_EQ(qv::AtoI("  42abc"), 42);
    EXPECT_EQ(qv::AtoI("-17"), -17);
    EXPECT_EQ(qv::AtoI("x"), 0);
    EXPECT_EQ(qv::AtoI("99999999999999999999"), INT_MAX);
    EXPECT_EQ(qv::AtoI("-99999999999999999999"), INT_MIN);
    EXPECT_EQ(qv::ParseInt(" 12 "), 12);
    EXPECT_EQ(qv::ParseInt("-2147483648"), INT_MIN);
    EXPECT_EQ(qv::ParseInt("2147483648"), std::nullopt);
    EXPECT_EQ(qv::ParseInt("12a"), std::nullopt);
    EXPECT_EQ(qv::ParseInt("-"), std::nullopt);
}

}  // namespace
