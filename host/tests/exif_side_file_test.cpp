#include "exif_side_file.h"

#include <gtest/gtest.h>

#include <QImage>

#include <exiv2/exiv2.hpp>

#include "picture_fixtures.h"
#include "plain_image.h"
#include "result_codes.h"
#include "stream.h"
#include "test_support.h"

namespace {

using qv::SideFileTags;
using qvtest::ReadFile;
using qvtest::TempFolder;
using qvtest::WriteFile;

std::string Bytes(const QByteArray& bytes) {
    return bytes.toStdString();
}

std::vector<uint8_t> ByteVector(const std::string& bytes) {
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

const std::array<int, 6> kLevels = {10, 200, 0, 255, 30, 128};

TEST(ExifSideFile, WrittenTagsReadBackExactly) {
    const SideFileTags cases[] = {
        {6, std::nullopt},
        {std::nullopt, kLevels},
        {8, kLevels},
        {std::nullopt, std::nullopt},
    };
    for (const SideFileTags& tags : cases) {
        TempFolder temp;
        std::string picture = temp / "scan.png";
        ASSERT_EQ(qv::WriteSideFile(picture, tags), QV_OK);
        EXPECT_EQ(qv::ReadSideFile(picture), tags);
        std::string side = ReadFile(temp / "scan.png.exif");
        EXPECT_EQ(side.substr(0, 2), "\xFF\xD8") << "a JPEG file";
        EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(side)).size(), QSize(1, 1));
    }
}

TEST(ExifSideFile, TurningAPngLeavesThePictureUntouched) {
    TempFolder temp;
    std::string png = Bytes(pixtest::EncodeWithQt(pixtest::SolidBitmap(4, 2, 0x336699FF), "png"));
    WriteFile(temp / "a.png", png);
    ASSERT_EQ(qv::WriteSideFile(temp / "a.png", {6, std::nullopt}), QV_OK);
    EXPECT_EQ(ReadFile(temp / "a.png"), png);
    EXPECT_EQ(qvtest::ListTree(temp.path()), (std::vector<std::string>{"a.png", "a.png.exif"}));
    ASSERT_EQ(qv::WriteSideFile(temp / "a.png", {3, std::nullopt}), QV_OK);
    EXPECT_EQ(qv::ReadSideFile(temp / "a.png"), (SideFileTags{3, std::nullopt}));
}

TEST(ExifSideFile, RewritingKeepsTheImageAndReplacesTheTags) {
    TempFolder temp;
    QByteArray holder = pixtest::WithTags(pixtest::EncodeWithQt(pixtest::SolidBitmap(3, 2, 0xFF0000FF), "jpg"),
                                          {6, std::vector<uint32_t>{0, 255, 0, 255, 0, 255}, {}});
    WriteFile(temp / "a.gif.exif", Bytes(holder));
    ASSERT_EQ(qv::WriteSideFile(temp / "a.gif", {8, std::nullopt}), QV_OK);
    EXPECT_EQ(qv::ReadSideFile(temp / "a.gif"), (SideFileTags{8, std::nullopt}));
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(ReadFile(temp / "a.gif.exif"))).size(), QSize(3, 2));
}

TEST(ExifSideFile, MissingOrUndecodableFilesMeanNoCorrection) {
    TempFolder temp;
    EXPECT_EQ(qv::ReadSideFile(temp / "none.png"), std::nullopt);
    WriteFile(temp / "broken.png.exif", "not a picture at all");
    EXPECT_EQ(qv::ReadSideFile(temp / "broken.png"), std::nullopt);
    // Writing over an undecodable side file starts a fresh one.
    ASSERT_EQ(qv::WriteSideFile(temp / "broken.png", {6, std::nullopt}), QV_OK);
    EXPECT_EQ(qv::ReadSideFile(temp / "broken.png"), (SideFileTags{6, std::nullopt}));
}

TEST(ExifSideFile, TagsOutsideTheirRangeReadAsAbsent) {
    struct Case {
        pixtest::Tags stored;
        SideFileTags read;
    } cases[] = {
        {{9, std::nullopt, {}}, {std::nullopt, std::nullopt}},
        {{6, std::vector<uint32_t>{0, 300, 0, 255, 0, 255}, {}}, {6, std::nullopt}},
        {{std::nullopt, std::vector<uint32_t>{10, 200, 0, 255, 30, 128}, {}}, {std::nullopt, kLevels}},
    };
    for (const Case& c : cases) {
        std::string side = Bytes(pixtest::MakeSideFile(c.stored));
        EXPECT_EQ(qv::ParseSideFile(ByteVector(side)), c.read);
    }
}

// The one reading of the tags that the wizard, the side file and the retoucher share.
TEST(ExifSideFile, AppliedTagsCountOnlyWellFormedValues) {
    using Rationals = std::vector<std::pair<int64_t, int64_t>>;
    const Rationals sample = {{10, 1}, {200, 1}, {0, 1}, {255, 1}, {30, 1}, {128, 1}};
    struct Case {
        const char* name;
        Exiv2::TypeId type;
        Rationals levels;
        std::optional<std::array<int, 6>> read;
    } cases[] = {
        {"six rationals", Exiv2::unsignedRational, sample, kLevels},
        {"fractions truncate", Exiv2::unsignedRational, {{21, 2}, {401, 2}, {0, 7}, {2550, 10}, {91, 3}, {257, 2}}, kLevels},
        {"signed rationals", Exiv2::signedRational, sample, std::nullopt},
        {"shorts", Exiv2::unsignedShort, {{10, 1}, {200, 1}, {0, 1}, {255, 1}, {30, 1}, {128, 1}}, std::nullopt},
        {"five values", Exiv2::unsignedRational, Rationals(sample.begin(), sample.begin() + 5), std::nullopt},
        {"seven values", Exiv2::unsignedRational, [&] { Rationals seven = sample; seven.push_back({1, 1}); return seven; }(), std::nullopt},
        {"zero denominator", Exiv2::unsignedRational, {{10, 1}, {200, 1}, {0, 1}, {255, 0}, {30, 1}, {128, 1}}, std::nullopt},
        {"level above 255", Exiv2::unsignedRational, {{10, 1}, {200, 1}, {0, 1}, {512, 2}, {30, 1}, {128, 1}}, std::nullopt},
        {"camera YCbCr set", Exiv2::unsignedRational, {{0, 1}, {255, 1}, {128, 1}, {255, 1}, {128, 1}, {255, 1}}, std::nullopt},
        {"camera YCbCr set as fractions", Exiv2::unsignedRational, {{0, 3}, {510, 2}, {256, 2}, {255, 1}, {128, 1}, {255, 1}}, std::nullopt},
    };
    for (const Case& c : cases) {
        Exiv2::ExifData data;
        auto value = Exiv2::Value::create(c.type);
        std::string text;
        for (auto [numerator, denominator] : c.levels) {
            if (!text.empty()) text += ' ';
            text += std::to_string(numerator);
            if (c.type != Exiv2::unsignedShort) text += "/" + std::to_string(denominator);
        }
        ASSERT_EQ(value->read(text), 0) << c.name;
        data.add(Exiv2::ExifKey("Exif.Image.ReferenceBlackWhite"), value.get());
        EXPECT_EQ(qv::AppliedTags(data), (SideFileTags{std::nullopt, c.read})) << c.name;
    }

    struct Orientation {
        Exiv2::TypeId type;
        const char* text;
        std::optional<int> read;
    } orientations[] = {
        {Exiv2::unsignedShort, "6", 6}, {Exiv2::unsignedShort, "8", 8}, {Exiv2::unsignedShort, "0", std::nullopt},
        {Exiv2::unsignedShort, "9", std::nullopt}, {Exiv2::unsignedShort, "6 6", std::nullopt},
        {Exiv2::unsignedLong, "6", std::nullopt},
    };
    for (const Orientation& o : orientations) {
        Exiv2::ExifData data;
        auto value = Exiv2::Value::create(o.type);
        ASSERT_EQ(value->read(o.text), 0) << o.text;
        data.add(Exiv2::ExifKey("Exif.Image.Orientation"), value.get());
        EXPECT_EQ(qv::AppliedTags(data), (SideFileTags{o.read, std::nullopt})) << o.text << " of type " << o.type;
    }
}

TEST(ExifSideFile, RefusesValuesItCannotStore) {
    TempFolder temp;
    EXPECT_EQ(qv::WriteSideFile(temp / "a.png", {0, std::nullopt}), QV_E_INVALID_PARAMETER);
    EXPECT_EQ(qv::WriteSideFile(temp / "a.png", {std::nullopt, std::array<int, 6>{0, 256, 0, 1, 0, 1}}),
              QV_E_INVALID_PARAMETER);
    EXPECT_EQ(qv::WriteSideFile(temp / "missing/a.png", {6, std::nullopt}), QV_E_CREATE_FILE);
    EXPECT_TRUE(qvtest::ListTree(temp.path()).empty());
}

// The image library, handed the side file as the picture's EXIF stream, applies both tags.
TEST(ExifSideFile, TheImageLibraryAppliesWhatWasWritten) {
    TempFolder temp;
    WriteFile(temp / "a.png", Bytes(pixtest::EncodeWithQt(pixtest::SolidBitmap(4, 2, 0x404040FF), "png")));
    ASSERT_EQ(qv::WriteSideFile(temp / "a.png", {6, std::array<int, 6>{0, 128, 0, 255, 0, 255}}), QV_OK);

    StreamRef picture(OpenFileStream(temp / "a.png", FileMode::Read));
    StreamRef side(OpenFileStream(temp / "a.png.exif", FileMode::Read));
    IPlainImage* image = CreatePlainImage();
    ASSERT_TRUE(image->Load(picture.get(), side.get(), "png"));
    EXPECT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetHeight(), 4);
    StreamRef saved(CreateMemoryStream());
    ASSERT_TRUE(image->Save(saved.get(), "png"));
    image->Release();

    saved->Seek(0, SeekOrigin::Begin, nullptr);
    std::vector<uint8_t> png;
    ASSERT_TRUE(ReadAll(saved.get(), png));
    QImage result = QImage::fromData(png.data(), static_cast<int>(png.size()));
    uint32_t pixel = pixtest::PixelAt(result, 1, 3);
    EXPECT_LE(pixtest::ChannelDistance(pixel, 0x804040FF), 2) << std::hex << pixel;
}

TEST(ExifSideFile, NamesAndFormats) {
    EXPECT_EQ(qv::SideFilePath("/photos/x.png"), "/photos/x.png.exif");
    for (const char* holder : {"jpg", "JPEG", "jpe", "tif", "TIFF"}) EXPECT_TRUE(qv::FormatHoldsExif(holder)) << holder;
    for (const char* other : {"png", "gif", "bmp", "ico", "wmf", "emf", "psd", ""}) EXPECT_FALSE(qv::FormatHoldsExif(other)) << other;
}

}  // namespace
