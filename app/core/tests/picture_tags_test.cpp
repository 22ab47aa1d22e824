#include "picture_tags.h"

#include <exiv2/exiv2.hpp>

#include <gtest/gtest.h>

#include <filesystem>

#include "exif_side_file.h"
#include "picture_backups.h"
#include "picture_files.h"
#include "test_support.h"

namespace qv::wizard {
namespace {

using picturetest::Keys;

TEST(PictureTagsTest, EveryOrientationTurnsByTheTable) {
    struct Case {
        int current, right, left, half;
    };
    // Mirrored orientations (2, 4, 5, 7) and none at all start over from upright.
    const Case cases[] = {{1, 6, 8, 3}, {2, 6, 8, 3}, {3, 8, 6, 1}, {4, 6, 8, 3},
                          {5, 6, 8, 3}, {6, 3, 1, 8}, {7, 6, 8, 3}, {8, 1, 3, 6}, {0, 6, 8, 3}};
    for (const Case& entry : cases) {
        EXPECT_EQ(NextOrientation(entry.current, 90), entry.right) << entry.current;
        EXPECT_EQ(NextOrientation(entry.current, 270), entry.left) << entry.current;
        EXPECT_EQ(NextOrientation(entry.current, 180), entry.half) << entry.current;
    }
}

TEST(PictureTagsTest, LevelsAreMeasuredAtMostFourHundredEightyPixelsWide) {
    struct Case {
        int width, height;
        QSize analysed;
    };
    const Case cases[] = {{1000, 600, {480, 288}}, {300, 200, {300, 200}}, {600, 600, {480, 480}},
                          {600, 1000, {288, 480}}, {480, 100, {480, 100}}, {10000, 5, {480, 1}}, {3, 20000, {1, 480}}};
    for (const Case& entry : cases)
        EXPECT_EQ(LevelsAnalysisSize(entry.width, entry.height), entry.analysed) << entry.width << "x" << entry.height;
}

QImage Pixels(int count, const std::function<QRgb(int)>& pixel) {
    QImage image(count, 1, QImage::Format_RGB32);
    for (int x = 0; x < count; ++x) image.setPixel(x, 0, pixel(x));
    return image;
}

TEST(PictureTagsTest, LevelsComeFromTheShareOfEachLevelAndFlatChannelsStayAsTheyAre) {
    // Red runs 10..200, green is constant, blue runs 20..100.
    const QImage ranges = Pixels(191, [](int x) { return qRgb(10 + x, 50, 20 + x % 81); });
    EXPECT_EQ(ComputeLevels(ranges), (Levels{10, 200, 0, 255, 20, 100}));

    // 10000 pixels at 100 and 150; five dark pixels (0.05 %) are below every threshold, six
    // (0.06 %) above the red and green ones and the blue one.
    auto withDark = [](int dark) {
        return Pixels(10000, [dark](int x) { return x < dark ? qRgb(0, 0, 0) : (x % 2 ? qRgb(100, 100, 100) : qRgb(150, 150, 150)); });
    };
    EXPECT_EQ(ComputeLevels(withDark(5)), (Levels{100, 150, 100, 150, 100, 150}));
    EXPECT_EQ(ComputeLevels(withDark(6)), (Levels{0, 150, 0, 150, 0, 150}));

    EXPECT_EQ(ComputeLevels(Pixels(50, [](int) { return qRgb(7, 7, 7); })), std::nullopt);      // all flat
    EXPECT_EQ(ComputeLevels(Pixels(256, [](int x) { return qRgb(x, x, x); })), std::nullopt);  // full range
    EXPECT_EQ(ComputeLevels(QImage()), std::nullopt);
}

int OrientationIn(const QByteArray& picture) {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(picture.constData()), static_cast<long>(picture.size()));
    image->readMetadata();
    auto found = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    return found == image->exifData().end() ? 0 : static_cast<int>(found->toLong());
}

// A dim picture: every channel stays between 40 and 140.
QImage DimPicture() {
    QImage dim = pixtest::PatternBitmap(640, 400, 3).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < dim.height(); ++y)
        for (int x = 0; x < dim.width(); ++x) {
            const QRgb p = dim.pixel(x, y);
            dim.setPixel(x, y, qRgb(40 + qRed(p) * 100 / 255, 40 + qGreen(p) * 100 / 255, 40 + qBlue(p) * 100 / 255));
        }
    return dim;
}

class PictureTagWriterTest : public ::testing::Test {
protected:
    std::string Put(const std::string& name, const QByteArray& bytes) {
        picturetest::Write(folder / name, bytes);
        return folder / name;
    }

    qvtest::TempFolder folder;
    PictureBackups backups{folder / "backups"};
    PictureTagWriter writer{backups};
};

TEST_F(PictureTagWriterTest, AJpegIsTurnedInPlaceFromEveryOrientationKeepingItsPictureDataAndMetadata) {
    const Keys keys = {{"Exif.Image.ImageDescription", "Harbour"}, {"Iptc.Application2.Caption", "Boats"}};
    for (int start = 0; start <= 8; ++start) {
        Keys withOrientation = keys;
        if (start) withOrientation.push_back({"Exif.Image.Orientation", std::to_string(start)});
        const QByteArray original = picturetest::WithMetadata(picturetest::Picture("jpg", 320, 240), withOrientation);
        const std::string path = Put("turn.jpg", original);
        ASSERT_EQ(writer.Turn(path, 90), 0) << start;
        const QByteArray turned = picturetest::Read(path);
        EXPECT_EQ(OrientationIn(turned), NextOrientation(start, 90)) << start;
        EXPECT_EQ(picturetest::CompressedData(turned), picturetest::CompressedData(original)) << start;
        EXPECT_EQ(picturetest::MetadataText(turned, "Exif.Image.ImageDescription"), "Harbour");
        EXPECT_EQ(picturetest::MetadataText(turned, "Iptc.Application2.Caption"), "Boats");
        EXPECT_FALSE(qvtest::Exists(SideFilePath(path)));
        EXPECT_EQ(ReadPictureTags(path).orientation, NextOrientation(start, 90));
        backups.Discard();
    }
}

TEST_F(PictureTagWriterTest, TurningTwiceAndBackGivesTheTableAndUndoRestoresTheBytes) {
    const QByteArray original = picturetest::Picture("jpg");
    const std::string path = Put("upright.jpg", original);
    ASSERT_EQ(writer.Turn(path, 90), 0);
    ASSERT_EQ(writer.Turn(path, 90), 0);
    EXPECT_EQ(ReadPictureTags(path).orientation, 3);
    ASSERT_EQ(writer.Turn(path, 270), 0);
    EXPECT_EQ(ReadPictureTags(path).orientation, 6);
    EXPECT_TRUE(backups.Restore().empty());
    EXPECT_EQ(picturetest::Read(path), original);

    const std::string untagged = Put("untagged.jpg", original);
    ASSERT_EQ(writer.Turn(untagged, 270), 0);
    EXPECT_EQ(ReadPictureTags(untagged).orientation, 8);
}

TEST_F(PictureTagWriterTest, OtherFormatsGetASideFileAndStayByteForByte) {
    for (const char* format : {"png", "bmp", "psd"}) {
        const QByteArray original = picturetest::Picture(format);
        const std::string path = Put(std::string("picture.") + format, original);
        ASSERT_EQ(writer.Turn(path, 90), 0) << format;
        EXPECT_EQ(ReadSideFile(path), (SideFileTags{6, std::nullopt})) << format;
        ASSERT_EQ(writer.Turn(path, 90), 0) << format;
        EXPECT_EQ(ReadSideFile(path), (SideFileTags{3, std::nullopt})) << format;
        EXPECT_EQ(picturetest::Read(path), original) << format;
        EXPECT_EQ(ReadPictureTags(path).orientation, 3) << format;
    }
    EXPECT_TRUE(backups.Restore().empty());
    for (const char* format : {"png", "bmp", "psd"}) EXPECT_FALSE(qvtest::Exists(folder / (std::string("picture.") + format + ".exif")));
}

TEST_F(PictureTagWriterTest, ATiffCarriesItsOwnTags) {
    const std::string path = Put("scan.tif", picturetest::WithMetadata(pixtest::EncodeWithQt(DimPicture(), "tif"), {{"Exif.Image.ImageDescription", "Slide"}}));
    ASSERT_EQ(writer.Turn(path, 270), 0);
    EXPECT_EQ(OrientationIn(picturetest::Read(path)), 8);
    EXPECT_EQ(picturetest::MetadataText(picturetest::Read(path), "Exif.Image.ImageDescription"), "Slide");
    EXPECT_FALSE(qvtest::Exists(SideFilePath(path)));
    ASSERT_EQ(writer.AutoLevels(path, false), 0);
    EXPECT_TRUE(ReadPictureTags(path).levels);
    EXPECT_FALSE(ReadSideFile(path).value_or(SideFileTags{}).Orientation);  // a TIFF's levels live beside it
    EXPECT_EQ(OrientationIn(picturetest::Read(path)), 8);
    ASSERT_EQ(writer.Turn(path, 90), 0);
    EXPECT_EQ(ReadPictureTags(path).orientation, 1);
    EXPECT_TRUE(ReadPictureTags(path).levels);
}

TEST_F(PictureTagWriterTest, AJpegsOwnTagWinsOverAStaleSideFileWhichLosesIt) {
    const std::string path = Put("stale.jpg", picturetest::WithMetadata(picturetest::Picture("jpg"), {{"Exif.Image.Orientation", "6"}}));
    ASSERT_EQ(WriteSideFile(path, {8, std::nullopt}), 0);
    EXPECT_EQ(ReadPictureTags(path).orientation, 6);
    ASSERT_EQ(writer.Turn(path, 90), 0);
    EXPECT_EQ(OrientationIn(picturetest::Read(path)), 3);
    EXPECT_FALSE(ReadSideFile(path).value_or(SideFileTags{}).Orientation);
}

TEST_F(PictureTagWriterTest, LevelsAreSetAndSwitchedOffWithoutTouchingThePictureData) {
    const QImage dim = DimPicture();
    const QByteArray original = pixtest::EncodeWithQt(dim, "jpg");
    const std::string path = Put("dim.jpg", original);
    ASSERT_EQ(writer.AutoLevels(path, false), 0);
    const std::optional<Levels> levels = ReadPictureTags(path).levels;
    ASSERT_TRUE(levels);
    for (size_t c = 0; c < 3; ++c) {
        EXPECT_GE((*levels)[2 * c], 35);
        EXPECT_LE((*levels)[2 * c + 1], 145);
        EXPECT_LT((*levels)[2 * c], (*levels)[2 * c + 1]);
    }
    EXPECT_EQ(picturetest::CompressedData(picturetest::Read(path)), picturetest::CompressedData(original));
    ASSERT_EQ(writer.AutoLevels(path, true), 0);
    EXPECT_FALSE(ReadPictureTags(path).levels);

    const std::string png = Put("dim.png", pixtest::EncodeWithQt(dim, "png"));
    ASSERT_EQ(writer.AutoLevels(png, false), 0);
    EXPECT_TRUE(ReadSideFile(png)->ReferenceBlackWhite);
    EXPECT_FALSE(ReadSideFile(png)->Orientation);

    const std::string flat = Put("flat.png", pixtest::EncodeWithQt(pixtest::SolidBitmap(50, 50, 0x808080FF), "png"));
    ASSERT_EQ(writer.AutoLevels(flat, false), 0);
    EXPECT_FALSE(ReadPictureTags(flat).levels);
}

TEST_F(PictureTagWriterTest, TheReferenceValuesOfACameraAreNoLevels) {
    const std::string path = Put("camera.jpg", picturetest::WithMetadata(picturetest::Picture("jpg"),
        {{"Exif.Image.ReferenceBlackWhite", "0/1 255/1 128/1 255/1 128/1 255/1"}}));
    EXPECT_FALSE(ReadPictureTags(path).levels);
    const std::string levelled = Put("levelled.jpg", picturetest::WithMetadata(picturetest::Picture("jpg"),
        {{"Exif.Image.ReferenceBlackWhite", "10/1 200/1 12/1 210/1 8/1 190/1"}}));
    EXPECT_EQ(ReadPictureTags(levelled).levels, (Levels{10, 200, 12, 210, 8, 190}));
}

TEST_F(PictureTagWriterTest, AnUnreadablePictureGetsASideFileAndFailuresAreReported) {
    const std::string garbage = Put("garbage.jpg", "no picture here");
    ASSERT_EQ(writer.Turn(garbage, 90), 0);
    EXPECT_EQ(ReadSideFile(garbage), (SideFileTags{6, std::nullopt}));
    EXPECT_EQ(picturetest::Read(garbage), "no picture here");
    EXPECT_EQ(writer.AutoLevels(garbage, false), -1004);
    EXPECT_TRUE(PictureWritable(garbage));
    EXPECT_FALSE(PictureWritable(folder / "missing.jpg"));

    // The side file's place is taken by a folder: nothing can be written, and the PNG stays.
    const QByteArray png = picturetest::Picture("png");
    const std::string path = Put("blocked.png", png);
    std::filesystem::create_directory(SideFilePath(path));
    EXPECT_NE(writer.Turn(path, 90), 0);
    EXPECT_EQ(picturetest::Read(path), png);
}

}  // namespace
}  // namespace qv::wizard
