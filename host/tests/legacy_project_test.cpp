#include "legacy_project.h"

#include <gtest/gtest.h>

#include <set>

#include "legacy_file_builder.h"
#include "result_codes.h"

namespace {

using qv::LegacyProject;
using qvtest::LegacyFileBuilder;

int Read(const std::string& bytes, LegacyProject* project) {
    StreamRef stream(CreateMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    return qv::ReadLegacyProject(stream.get(), project);
}

QVFontBlock SampleFont() {
    QVFontBlock font;
    font.iPointSize = 120;
    font.rgbColors = 0x0000FF;
    font.lfHeight = -16;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfFaceName = "Verdana";
    return font;
}

// A file of the given version with every field its version has.
std::string SampleFile(uint32_t version) {
    LegacyFileBuilder file;
    file.Header(version, 2).Byte(0).Byte(0).U32(0).U32(2).Line("Probe").Line("unused");
    if (version > 2) file.Line("Summer");
    file.U32(11).Line("Probe Two").U32(3);
    // An edit parameter with a tagged value given by the user.
    file.U32(0).Line("Title").Line("Title").Line("The album's title").U32(QV_EDIT).U32(1);
    file.U32(QV_VALUE_INPUTED).Tagged("Lake trip").U32(42);
    // A range parameter in the 260-byte form: its number is the field's first four bytes.
    file.U32(1).Line("Columns").Line("Columns").Line("").U32(QV_INT_RANGE).U32(2);
    file.U32(QV_VALUE_MIN).PlainValue(std::string("\x01\0\0\0", 4)).U32(QV_VALUE_DEFAULT).PlainValue("4x4");
    // A font parameter: the font block from version 5 on, a plain value before.
    file.U32(2).Line("CaptionFont").Line("Caption font").Line("").U32(QV_FONT).U32(1).U32(QV_VALUE_DEFAULT);
    if (version >= 5) {
        file.FontValue(SampleFont());
    } else {
        file.PlainValue("Verdana");
    }
    // Two pictures: plain lines written with Windows line ends, and texts of the second one that
    // end in a newline of their own.
    file.Line("Lake\r").Line("/photos/lake.jpg\r");
    if (version > 1) file.Line("../photos/lake.jpg\r");
    file.Line("At the lake\r");
    if (version > 5) file.Line("day1\r");
    file.Tagged("Boat\n").Tagged("C:\\photos\\boat.png\r\n");
    if (version > 1) file.Line("");
    file.Tagged("\n");
    if (version > 5) file.Line("");
    if (version >= 3) file.U32(215145).U32(2).U32(1).U32(0xFF112233).U32(0x80445566);
    if (version >= 4) file.Line("/albums/summer").Tagged("Summer 2005\n");
    return file.bytes();
}

TEST(LegacyProject, ReadsEveryFieldOfTheNewestVersion) {
    LegacyProject project;
    ASSERT_EQ(Read(SampleFile(10), &project), QV_OK);
    EXPECT_EQ(project.Version, 10);
    EXPECT_EQ(project.PictureCount, 2);
    EXPECT_TRUE(project.HasPictures);
    EXPECT_EQ(project.PluginIndex, 2);
    EXPECT_EQ(project.PluginId, "Probe");
    EXPECT_EQ(project.AlbumName, "Summer");
    EXPECT_EQ(project.TemplateId, 11);
    EXPECT_EQ(project.TemplateName, "Probe Two");

    ASSERT_EQ(project.Parameters.size(), 3u);
    const QVParamInfo& title = project.Parameters[0];
    EXPECT_EQ(title.InternalName.str(), "Title");
    EXPECT_EQ(title.Description.str(), "The album's title");
    EXPECT_EQ(title.Type, QV_EDIT);
    ASSERT_EQ(title.Values.size(), 1);
    EXPECT_EQ(title.Values[0].Kind, QV_VALUE_INPUTED) << "the user's value";
    EXPECT_EQ(title.Values[0].String.str(), "Lake trip");
    EXPECT_EQ(title.Values[0].Number, 42);

    const QVParamInfo& columns = project.Parameters[1];
    ASSERT_EQ(columns.Values.size(), 2);
    EXPECT_EQ(columns.Values[0].Kind, QV_VALUE_MIN);
    EXPECT_EQ(columns.Values[0].Number, 1);
    EXPECT_EQ(columns.Values[1].Kind, QV_VALUE_INPUTED) << "the first entry of kind 0 or 4 holds the user's value";
    EXPECT_EQ(columns.Values[1].String.str(), "4x4");
    EXPECT_EQ(columns.Values[1].Number, 0x00347834) << "the bytes of \"4x4\"";

    const QVParamInfo& font = project.Parameters[2];
    ASSERT_EQ(font.Values.size(), 1);
    ASSERT_TRUE(font.Values[0].FontBlock);
    EXPECT_EQ(font.Values[0].FontBlock->lfFaceName, "Verdana");
    EXPECT_EQ(font.Values[0].FontBlock->lfWeight, 700);
    EXPECT_EQ(font.Values[0].FontBlock->rgbColors, 0x0000FFu);

    ASSERT_EQ(project.Pictures.size(), 2u);
    EXPECT_EQ(project.Pictures[0].Name, "Lake");
    EXPECT_EQ(project.Pictures[0].Path, "/photos/lake.jpg");
    EXPECT_EQ(project.Pictures[0].RelativePath, "../photos/lake.jpg");
    EXPECT_EQ(project.Pictures[0].Description, "At the lake");
    EXPECT_EQ(project.Pictures[0].Album, "day1");
    EXPECT_EQ(project.Pictures[1].Name, "Boat");
    EXPECT_EQ(project.Pictures[1].Path, "C:\\photos\\boat.png");
    EXPECT_EQ(project.Pictures[1].Description, "");

    EXPECT_EQ(project.Thumbnail.Width, 2);
    EXPECT_EQ(project.Thumbnail.Height, 1);
    EXPECT_EQ(project.Thumbnail.Pixels, (std::vector<uint32_t>{0xFF112233, 0x80445566}));
    EXPECT_EQ(project.AlbumFolder, "/albums/summer");
    EXPECT_EQ(project.Favorite, "Summer 2005");
}

TEST(LegacyProject, OlderVersionsLackTheirLaterFields) {
    struct Case {
        uint32_t version;
        const char* albumName;
        const char* relativePath;
        bool fontBlock;
        bool thumbnail;
        const char* albumFolder;
    } cases[] = {
        {1, "", "", false, false, ""},
        {2, "", "../photos/lake.jpg", false, false, ""},
        {3, "Summer", "../photos/lake.jpg", false, true, ""},
        {4, "Summer", "../photos/lake.jpg", false, true, "/albums/summer"},
        {5, "Summer", "../photos/lake.jpg", true, true, "/albums/summer"},
    };
    for (const Case& c : cases) {
        LegacyProject project;
        ASSERT_EQ(Read(SampleFile(c.version), &project), QV_OK) << c.version;
        EXPECT_EQ(project.AlbumName, c.albumName) << c.version;
        ASSERT_EQ(project.Pictures.size(), 2u) << c.version;
        EXPECT_EQ(project.Pictures[0].RelativePath, c.relativePath) << c.version;
        EXPECT_EQ(project.Pictures[0].Album, "") << c.version;
        EXPECT_EQ(project.Pictures[0].Description, "At the lake") << c.version;
        EXPECT_EQ(static_cast<bool>(project.Parameters[2].Values[0].FontBlock), c.fontBlock) << c.version;
        EXPECT_EQ(!project.Thumbnail.Empty(), c.thumbnail) << c.version;
        EXPECT_EQ(project.AlbumFolder, c.albumFolder) << c.version;
    }
}

TEST(LegacyProject, AnEmptyAlbumFolderHasNoFavouritesLine) {
    LegacyFileBuilder file;
    file.Header(4, 0).Byte(1).Byte(0).U32(0).U32(0).Line("Probe").Line("").Line("Name").U32(1).Line("T").U32(0);
    file.U32(215145).U32(0).U32(0).Line("");
    LegacyProject project;
    ASSERT_EQ(Read(file.bytes(), &project), QV_OK);
    EXPECT_FALSE(project.HasPictures);
    EXPECT_TRUE(project.Thumbnail.Empty());
    EXPECT_EQ(project.AlbumFolder, "");
}

TEST(LegacyProject, LongTextsAreCutAndTheirRestSkipped) {
    LegacyFileBuilder file;
    file.Header(2, 0).Byte(1).Byte(0).U32(0).U32(0).Tagged(std::string(9000, 'p')).Line("");
    file.U32(1).Line(std::string(8200, 't')).U32(1);
    file.U32(0).Line("Text").Line("").Line("").U32(QV_EDIT).U32(1).U32(QV_VALUE_DEFAULT).Tagged(std::string(2000, 's')).U32(7);
    LegacyProject project;
    // The plain template name line is longer than the buffer: its rest is read as the next field.
    EXPECT_NE(Read(file.bytes(), &project), QV_OK);
    EXPECT_EQ(project.PluginId, std::string(8191, 'p'));
    EXPECT_EQ(project.TemplateName, std::string(8191, 't'));

    LegacyFileBuilder fitting;
    fitting.Header(2, 0).Byte(1).Byte(0).U32(0).U32(0).Line("Probe").Line("").U32(1).Line("T").U32(1);
    fitting.U32(0).Line("Text").Line("").Line("").U32(QV_EDIT).U32(1).U32(QV_VALUE_DEFAULT).Tagged(std::string(2000, 's')).U32(7);
    ASSERT_EQ(Read(fitting.bytes(), &project), QV_OK);
    EXPECT_EQ(project.Parameters[0].Values[0].String.str(), std::string(1039, 's'));
    EXPECT_EQ(project.Parameters[0].Values[0].Number, 7);
}

TEST(LegacyProject, TextsFromWindowsAreDecoded) {
    LegacyFileBuilder file;
    file.Header(3, 0).Byte(1).Byte(0).U32(0).U32(0).Line("Probe").Line("").Line("Caf\xe9 \r").U32(1).Line("T\r").U32(0);
    file.U32(215145).U32(0).U32(0);
    LegacyProject project;
    ASSERT_EQ(Read(file.bytes(), &project), QV_OK);
    EXPECT_EQ(project.AlbumName, "Caf\xc3\xa9 ");
    EXPECT_EQ(project.TemplateName, "T");
}

TEST(LegacyProject, DecodesABitmapThumbnail) {
    LegacyFileBuilder file;
    file.Header(3, 0).Byte(1).Byte(0).U32(0).U32(0).Line("Probe").Line("").Line("A").U32(1).Line("T").U32(0);
    // A 2 x 2 bitmap, 24 bits, rows bottom-up and padded to 8 bytes.
    file.U32(40).U32(2).U32(2).Byte(1).Byte(0).Byte(24).Byte(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    std::string pixels = std::string("\x01\x02\x03\x04\x05\x06\0\0", 8) + std::string("\x0a\x0b\x0c\x0d\x0e\x0f\0\0", 8);
    pixels.resize(43202, '\0');
    file.Raw(pixels);
    LegacyProject project;
    ASSERT_EQ(Read(file.bytes(), &project), QV_OK);
    EXPECT_EQ(project.Thumbnail.Width, 2);
    EXPECT_EQ(project.Thumbnail.Pixels, (std::vector<uint32_t>{0xFF0C0B0A, 0xFF0F0E0D, 0xFF030201, 0xFF060504}));

    // A header describing more pixels than the block holds gives no thumbnail, and reading goes on.
    LegacyFileBuilder big;
    big.Header(4, 0).Byte(1).Byte(0).U32(0).U32(0).Line("Probe").Line("").Line("A").U32(1).Line("T").U32(0);
    big.U32(40).U32(1000).U32(1000).Byte(1).Byte(0).Byte(32).Byte(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    big.Raw(std::string(43202, '\x7f')).Line("/albums/a").Line("fav");
    ASSERT_EQ(Read(big.bytes(), &project), QV_OK);
    EXPECT_TRUE(project.Thumbnail.Empty());
    EXPECT_EQ(project.AlbumFolder, "/albums/a");
    EXPECT_EQ(project.Favorite, "fav");
}

TEST(LegacyProject, RefusesBadHeadersAndMarkedFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"shorter than its header", std::string(19, '\0'), QV_E_CORRUPTED},
        {"another header size", LegacyFileBuilder().Header(3, 0, 24).bytes() + std::string(64, '\n'), QV_E_CORRUPTED},
        {"a newer version", LegacyFileBuilder().Header(11, 0).bytes() + std::string(64, '\n'), QV_E_CORRUPTED},
        {"an XML project", "<project Version=\"1.0\" ImageData=\"false\"><images/></project>", QV_E_CORRUPTED},
        {"marked as refused", LegacyFileBuilder().Header(3, 0).Byte(0).Byte(1).U32(0).U32(0).Line("P").Line("").bytes(),
         QV_E_NOT_IMPLEMENTED},
        {"ends after the flags", LegacyFileBuilder().Header(3, 0).Byte(0).Byte(0).bytes(), QV_E_READ_FILE},
        {"more than 100 parameters",
         LegacyFileBuilder().Header(3, 0).Byte(1).Byte(0).U32(0).U32(0).Line("P").Line("").Line("A").U32(0).Line("T").U32(101).bytes(),
         QV_E_READ_FILE},
    };
    for (const Case& c : cases) {
        LegacyProject project;
        EXPECT_EQ(Read(c.bytes, &project), c.result) << c.what;
    }
    LegacyProject project;
    Read(LegacyFileBuilder().Header(3, 0).Byte(0).Byte(1).U32(0).U32(0).Line("P").Line("").bytes(), &project);
    EXPECT_EQ(project.PluginId, "P") << "the names are read before the file is refused";
}

TEST(LegacyProject, HostileSizesFailWithoutReadingOrReserving) {
    auto start = [] {
        LegacyFileBuilder file;
        file.Header(4, 1).Byte(0).Byte(0).U32(0).U32(0).Line("P").Line("").Line("A").U32(0).Line("T");
        return file;
    };
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"a tagged line longer than the file", start().U32(0).Tagged("").U32(0x23871287).U32(0xFFFFFFF0).bytes(),
         QV_E_CORRUPTED},
        {"a parameter string longer than the file",
         start().U32(1).U32(0).Line("n").Line("").Line("").U32(QV_EDIT).U32(1).U32(0).U32(0x23871287).U32(0x7FFFFFFF).bytes(),
         QV_E_CORRUPTED},
        {"countless values", start().U32(1).U32(0).Line("n").Line("").Line("").U32(QV_EDIT).U32(0xFFFFFFFF).bytes(),
         QV_E_READ_FILE},
        {"countless pictures",
         LegacyFileBuilder().Header(4, 0xFFFFFFFF).Byte(0).Byte(0).U32(0).U32(0).Line("P").Line("").Line("A").U32(0).Line("T").U32(0)
             .Line("pic").Line("/p.jpg").bytes(),
         QV_E_READ_FILE},
        {"a thumbnail larger than the file",
         start().U32(0).Line("t").Line("p").Line("r").Line("d").U32(215145).U32(0x10000).U32(0x10000).bytes(), QV_E_CORRUPTED},
        {"a bitmap block cut short", start().U32(0).Line("t").Line("p").Line("r").Line("d").U32(40).Raw(std::string(100, '\0')).bytes(),
         QV_E_CORRUPTED},
    };
    for (const Case& c : cases) {
        LegacyProject project;
        EXPECT_EQ(Read(c.bytes, &project), c.result) << c.what;
    }
}

TEST(LegacyProject, EveryTruncationFailsCleanly) {
    const std::string whole = SampleFile(10);
    // The last field is a tagged line; a cut inside its tag leaves a short plain line, which reads.
    const size_t lastField = whole.size() - 8 - std::string("Summer 2005\n").size();
    std::set<int> results;
    for (size_t length = 0; length < whole.size(); ++length) {
        if (length > lastField && length < lastField + 4) continue;
        LegacyProject project;
        int result = Read(whole.substr(0, length), &project);
        EXPECT_NE(result, QV_OK) << length;
        results.insert(result);
    }
    EXPECT_EQ(results, (std::set<int>{QV_E_CORRUPTED, QV_E_READ_FILE}));
}

}  // namespace
