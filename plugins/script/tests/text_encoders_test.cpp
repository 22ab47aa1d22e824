// The text operations of the script's files against known encodings.
#include "text_encoders.h"

#include <gtest/gtest.h>

namespace {

using tessary::QuotedPrintable;

TEST(TextEncoders, TextFileLineEnds) {
    EXPECT_EQ(tessary::ToTextFile("a\nb\n\n"), "a\r\nb\r\n\r\n");
    EXPECT_EQ(tessary::ToTextFile("a\r\nb"), "a\r\r\nb");
    EXPECT_EQ(tessary::FromTextFile("a\r\nb\rc\n\xFF\xFF"), "a\nb\rc\n");
    EXPECT_EQ(tessary::FromTextFile("\xFF" "a\xFF"), "\xFF" "a");
}

std::string Base64Of(const std::string& bytes) {
    IStream* stream = CreateMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    stream->Seek(0, SeekOrigin::End, nullptr);  // the encoder starts from the beginning itself
    std::string text = tessary::Base64FromStream(stream);
    stream->Release();
    return text;
}

TEST(TextEncoders, Base64OfKnownTexts) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "\n\n\n"},
        {"f", "\n\nZg==\n"},
        {"fo", "\n\nZm8=\n"},
        {"foo", "\n\nZm9v\n"},
        {"abc", "\n\nYWJj\n"},
        {"foobar", "\n\nZm9vYmFy\n"},
        {std::string("\x00\xFF\xFE", 3), "\n\nAP/+\n"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(Base64Of(bytes), text) << bytes;
}

TEST(TextEncoders, Base64LinesHold57Bytes) {
    std::string line57(57, 'M');
    std::string encoded57;
    for (int i = 0; i < 19; ++i) encoded57 += "TU1N";
    EXPECT_EQ(Base64Of(line57), "\n\n" + encoded57 + "\n\n");
    EXPECT_EQ(Base64Of(line57 + "MM"), "\n\n" + encoded57 + "\nTU0=\n");
}

TEST(TextEncoders, QuotedPrintableEscapes) {
    const std::pair<std::string, std::string> cases[] = {
        {"a=b\x07", "a=3Db=07"},
        {"caf\xC3\xA9", "caf=C3=A9"},
        {"tab\there ~!", "tab\there ~!"},
        {"line one\nline two\n", "line one\nline two\n"},
        {"crlf\r\nbreak", "crlf\nbreak"},
        {"lone\rreturn", "lone=0Dreturn"},
        {"trailing \nblank\t", "trailing=20\nblank=09"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(QuotedPrintable(text), encoded) << text;
}

TEST(TextEncoders, QuotedPrintableLinesStayWithin76Characters) {
    // As Python's quopri and binascii.b2a_qp write them.
    EXPECT_EQ(QuotedPrintable(std::string(76, 'a')), std::string(76, 'a'));
    EXPECT_EQ(QuotedPrintable(std::string(77, 'a')), std::string(75, 'a') + "=\naa");
    EXPECT_EQ(QuotedPrintable(std::string(200, 'b') + "\nc"),
              std::string(75, 'b') + "=\n" + std::string(75, 'b') + "=\n" + std::string(50, 'b') + "\nc");
    // An escape is never split; the last one of a line may fill it.
    EXPECT_EQ(QuotedPrintable(std::string(73, 'a') + "="), std::string(73, 'a') + "=3D");
    EXPECT_EQ(QuotedPrintable(std::string(74, 'a') + "="), std::string(74, 'a') + "=\n=3D");
    EXPECT_EQ(QuotedPrintable(std::string(74, 'a') + "=b"), std::string(74, 'a') + "=\n=3Db");
    EXPECT_EQ(QuotedPrintable(std::string(75, 'a') + " "), std::string(75, 'a') + "=\n=20");
}

}  // namespace
