#include "image_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "codecs.h"
#include "exif_side_file.h"
#include "file_access.h"
#include "lumivo_fixtures.h"
#include "picture_fixtures.h"
#include "test_support.h"

namespace lumivo {
namespace {

using lumivotest::QuarterAt;
using lumivotest::Quarters;

// The quarters seen at the four corners: top left, top right, bottom left, bottom right.
std::string Corners(const Dib& dib) {
    const int w = dib.width(), h = dib.height();
    return {QuarterAt(dib, w / 4, h / 4), QuarterAt(dib, 3 * w / 4, h / 4), QuarterAt(dib, w / 4, 3 * h / 4),
            QuarterAt(dib, 3 * w / 4, 3 * h / 4)};
}

class ImageFileTest : public testing::Test {
protected:
    qvtest::TempFolder folder_;

    std::string Write(const std::string& name, const QByteArray& bytes) {
        const std::string path = folder_ / name;
        lumivotest::WriteBytes(path, bytes);
        return path;
    }
    Dib Load(const std::string& path) {
        Dib dib;
        EXPECT_TRUE(LoadImageFile(path, &dib)) << path;
        return dib;
    }
};

TEST_F(ImageFileTest, LoadsEveryFormatAsTwentyFourBitsBottomUp) {
    QByteArray gif;
    ASSERT_TRUE(pixwright::EncodeGif(Quarters(40, 20), 0, &gif));
    for (const char* format : {"jpg", "png", "gif", "bmp", "tif"}) {
        const QByteArray bytes = std::string_view(format) == "gif" ? gif : pixtest::EncodeWithQt(Quarters(40, 20), format);
        const Dib dib = Load(Write(std::string("quarters.") + format, bytes));
        EXPECT_EQ(dib.width(), 40) << format;
        EXPECT_EQ(dib.height(), 20) << format;
        EXPECT_EQ(Corners(dib), "RGBW") << format;
    }
    const Dib psd = Load(Write("solid.psd", pixtest::MakePsd(7, 3, 0x102030)));
    EXPECT_EQ(psd.width(), 7);
    EXPECT_EQ(psd.Pixel(6, 2), (Bgr{0x30, 0x20, 0x10}));
}

TEST_F(ImageFileTest, UnreadablePicturesFail) {
    Dib dib;
    EXPECT_FALSE(LoadImageFile(folder_ / "missing.jpg", &dib));
    EXPECT_FALSE(LoadImageFile(Write("text.jpg", "not a picture"), &dib));
    EXPECT_TRUE(dib.Empty());
}

TEST_F(ImageFileTest, OrientationTurnsThePicture) {
    struct Case {
        uint16_t orientation;
        int width, height;
        const char* corners;
    };
    for (const Case& c : {Case{1, 400, 300, "RGBW"}, {6, 300, 400, "BRWG"}, {3, 400, 300, "WBGR"}, {8, 300, 400, "GWRB"},
                          {2, 400, 300, "RGBW"}}) {
        pixtest::Tags tags;
        tags.orientation = c.orientation;
        const Dib dib = Load(Write("turned.jpg", pixtest::WithTags(pixtest::EncodeWithQt(Quarters(400, 300), "jpg"), tags)));
        EXPECT_EQ(dib.width(), c.width) << c.orientation;
        EXPECT_EQ(dib.height(), c.height) << c.orientation;
        EXPECT_EQ(Corners(dib), c.corners) << c.orientation;
    }
}

TEST_F(ImageFileTest, OrientationOfAnotherTypeIsIgnored) {
    const QByteArray jpeg = pixtest::EncodeWithQt(Quarters(40, 30), "jpg");
    const Dib dib = Load(Write("long.jpg", lumivotest::WithRawTag(jpeg, "Exif.Image.Orientation", "Long", "6")));
    EXPECT_EQ(dib.width(), 40);
}

TEST_F(ImageFileTest, SideFileTurnsAndStretchesAPicture) {
    pixtest::Tags side;
    side.orientation = 8;
    side.referenceBlackWhite = std::vector<uint32_t>{16, 235, 16, 235, 16, 235};
    const std::string png = Write("quarters.png", pixtest::EncodeWithQt(Quarters(40, 30), "png"));
    Write("quarters.png.exif", pixtest::MakeSideFile(side));
    const Dib turned = Load(png);
    EXPECT_EQ(turned.width(), 30);
    EXPECT_EQ(Corners(turned), "GWRB");

    const std::string grey = Write("grey.png", pixtest::EncodeWithQt(pixtest::SolidBitmap(4, 4, 0x7E10EBFF), "png"));
    Write("grey.png.exif", pixtest::MakeSideFile(side));
    EXPECT_EQ(Load(grey).Pixel(0, 0), (Bgr{255, 0, 128}));  // blue 235, green 16, red 126
}

TEST_F(ImageFileTest, APictureOwnOrientationWinsOverItsSideFile) {
    pixtest::Tags own, side;
    own.orientation = 6;
    side.orientation = 8;
    side.referenceBlackWhite = std::vector<uint32_t>{100, 200, 100, 200, 100, 200};
    const std::string turned = Write("own.jpg", pixtest::WithTags(pixtest::EncodeWithQt(Quarters(40, 30), "jpg"), own));
    Write("own.jpg.exif", pixtest::MakeSideFile(side));
    EXPECT_EQ(Corners(Load(turned)), "BRWG");
    // Without levels of its own it takes the side file's.
    const std::string grey = Write("grey.jpg", pixtest::WithTags(pixtest::EncodeWithQt(pixtest::SolidBitmap(40, 30, 0x7E7E7EFF), "jpg"), own));
    Write("grey.jpg.exif", pixtest::MakeSideFile(side));
    EXPECT_NEAR(Load(grey).Pixel(15, 20).g, 66, 4);  // (126 - 100) * 255 / 100
}

// A PNG holding EXIF data of its own is turned and levelled by its side file alone, where the
// wizard records the user's turns.
TEST_F(ImageFileTest, APngOwnTagsGiveWayToItsSideFile) {
    pixtest::Tags own, side;
    own.orientation = 6;
    own.referenceBlackWhite = std::vector<uint32_t>{100, 200, 100, 200, 100, 200};
    side.orientation = 8;
    const std::string png = Write("own.png", pixtest::WithTags(pixtest::EncodeWithQt(Quarters(40, 30), "png"), own));
    EXPECT_EQ(Corners(Load(png)), "RGBW");
    Write("own.png.exif", pixtest::MakeSideFile(side));
    EXPECT_EQ(Corners(Load(png)), "GWRB");
    const std::string grey = Write("grey.png", pixtest::WithTags(pixtest::EncodeWithQt(pixtest::SolidBitmap(40, 30, 0x7E7E7EFF), "png"), own));
    EXPECT_NEAR(Load(grey).Pixel(15, 20).g, 126, 1);
}

// ReferenceBlackWhite counts only as six RATIONALs whose denominators are not zero.
TEST_F(ImageFileTest, MalformedReferenceBlackWhiteIsIgnored) {
    struct Case {
        const char* type;
        const char* values;
    };
    const QByteArray png = pixtest::EncodeWithQt(pixtest::SolidBitmap(4, 4, 0x7E7E7EFF), "png");
    const std::string path = Write("grey.png", png);
    for (const Case& c : {Case{"Rational", "16/0 235/1 16/1 235/1 16/1 235/1"}, {"Rational", "16/1 235/1 16/1"},
                          {"Short", "16 235 16 235 16 235"}, {"SRational", "16/1 235/1 16/1 235/1 16/1 235/1"}}) {
        const QByteArray sideJpeg = pixtest::MakeSideFile(pixtest::Tags{});
        Write("grey.png.exif", lumivotest::WithRawTag(sideJpeg, "Exif.Image.ReferenceBlackWhite", c.type, c.values));
        EXPECT_EQ(Load(path).Pixel(0, 0), (Bgr{126, 126, 126})) << c.type << " " << c.values;
    }
}

TEST_F(ImageFileTest, EncoderTable) {
    struct Case {
        const char* path;
        bool savable;
    };
    for (const Case& c : {Case{"a.jpg", true}, {"a.JPG", true}, {"a.Tiff", true}, {"a.jpe", true}, {"a.dib", true},
                          {"a.bmp", true}, {"a.png", true}, {"a.gif", true}, {"a.tif", true}, {"a.ico", false},
                          {"a.emf", false}, {"a.wmf", false}, {"a.psd", false}, {"noextension", false}, {"dir.jpg/name", false}})
        EXPECT_EQ(HasEncoderForFile(c.path), c.savable) << c.path;
}

TEST_F(ImageFileTest, SavesEveryEncodableFormatAndRefusesOthers) {
    const Dib picture = Load(Write("q.png", pixtest::EncodeWithQt(Quarters(40, 20), "png")));
    for (const char* extension : {"png", "bmp", "dib", "gif", "tif", "jpg"}) {
        const std::string path = folder_ / (std::string("saved.") + extension);
        ASSERT_TRUE(SaveImageFile(path, picture, "")) << extension;
        EXPECT_EQ(Corners(Load(path)), "RGBW") << extension;
    }
    EXPECT_FALSE(SaveImageFile(folder_ / "saved.ico", picture, ""));
    EXPECT_FALSE(SaveImageFile(folder_ / "no/such/folder.png", picture, ""));
    EXPECT_FALSE(qvtest::Exists(folder_ / "saved.ico"));
}

TEST_F(ImageFileTest, SavingKeepsOtherMetadataWithTheAppliedTagsReset) {
    pixtest::Tags tags;
    tags.orientation = 6;
    tags.referenceBlackWhite = std::vector<uint32_t>{0, 250, 0, 250, 0, 250};
    tags.others = {{"Exif.Image.Make", "Lumen Optics"}, {"Exif.Photo.DateTimeOriginal", "2024:05:17 14:03:22"}};
    const std::string source = Write("camera.jpg", pixtest::WithTags(pixtest::EncodeWithQt(Quarters(400, 300), "jpg"), tags));
    const Dib picture = Load(source);
    for (const char* name : {"saved.jpg", "saved.tif"}) {
        const std::string path = folder_ / name;
        ASSERT_TRUE(SaveImageFile(path, picture, source)) << name;
        EXPECT_EQ(lumivotest::ExifValue(path, "Exif.Image.Make"), "Lumen Optics") << name;
        EXPECT_EQ(lumivotest::ExifValue(path, "Exif.Photo.DateTimeOriginal"), "2024:05:17 14:03:22") << name;
        EXPECT_EQ(lumivotest::ExifValue(path, "Exif.Image.Orientation"), "1") << name;
        EXPECT_EQ(lumivotest::ExifValue(path, "Exif.Image.ReferenceBlackWhite"), "") << name;
        const Dib reloaded = Load(path);
        EXPECT_EQ(reloaded.width(), 300) << name;  // turned once, not twice
        EXPECT_EQ(Corners(reloaded), "BRWG") << name;
    }
}

TEST_F(ImageFileTest, ResetSideFileKeepsNoAppliedTag) {
    pixtest::Tags side;
    side.orientation = 6;
    side.referenceBlackWhite = std::vector<uint32_t>{16, 235, 16, 235, 16, 235};
    const std::string png = Write("p.png", pixtest::EncodeWithQt(Quarters(40, 30), "png"));
    Write("p.png.exif", pixtest::MakeSideFile(side));
    ASSERT_TRUE(ResetSideFile(png));
    const auto tags = qv::ReadSideFile(png);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->Orientation, 1);
    EXPECT_FALSE(tags->ReferenceBlackWhite);
    EXPECT_TRUE(ResetSideFile(folder_ / "none.png"));
    EXPECT_FALSE(qvtest::Exists(folder_ / "none.png.exif"));
}

// Tests run as root, whom no access check stops: the mode bits decide.
TEST_F(ImageFileTest, ReadOnlyComesFromTheModeBits) {
    const std::string path = Write("locked.png", "x");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(FileStateOf(path), FileState::ReadOnly);
    ASSERT_TRUE(ClearReadOnly(path));
    EXPECT_EQ(FileStateOf(path), FileState::Writable);
    EXPECT_EQ(FileStateOf(folder_ / "missing.png"), FileState::Missing);
    EXPECT_FALSE(ClearReadOnly(folder_ / "missing.png"));
}

}  // namespace
}  // namespace lumivo
