// What an album's icon shows of a picture: the camera's EXIF thumbnail when it fits, turned as
// the picture is, else the picture itself.
#include <gtest/gtest.h>

#include <QPainter>

#include "album_loader.h"
#include "picture_files.h"
#include "test_support.h"
#include "thumbnail.h"

namespace qv::wizard {
namespace {

constexpr uint32_t kPictureColour = 0xC03020FF, kLeftColour = 0x2040C0FF, kRightColour = 0x20B040FF;

// A bitmap whose left half and right half have two colours, so that turning shows.
QImage Halves(int width, int height) {
    QImage image = pixtest::SolidBitmap(width, height, kLeftColour);
    QPainter painter(&image);
    painter.fillRect(width / 2, 0, width - width / 2, height, QColor(0x20, 0xB0, 0x40));
    return image;
}

struct Look {
    QSize size;
    uint32_t topLeft, bottomRight;
};

Look LookOf(const QImage& image) {
    return {image.size(), pixtest::PixelAt(image, 2, 2), pixtest::PixelAt(image, image.width() - 3, image.height() - 3)};
}

TEST(AlbumIconTest, TheCamerasThumbnailStandsForThePictureWhenItFits) {
    struct Case {
        const char* what;
        QSize thumbnail;  // empty: none
        int orientation;
        Look expected;
    };
    const Look picture = {QSize(100, 75), kPictureColour, kPictureColour};
    const Case cases[] = {
        {"upright", QSize(160, 120), 1, {QSize(160, 120), kLeftColour, kRightColour}},
        {"mirrored", QSize(160, 120), 2, {QSize(160, 120), kRightColour, kLeftColour}},
        {"upside down", QSize(160, 120), 3, {QSize(160, 120), kRightColour, kLeftColour}},
        {"turned right", QSize(160, 120), 6, {QSize(120, 160), kLeftColour, kRightColour}},
        {"turned left", QSize(160, 120), 8, {QSize(120, 160), kRightColour, kLeftColour}},
        {"transposed", QSize(160, 120), 5, {QSize(120, 160), kLeftColour, kRightColour}},
        {"transversed", QSize(160, 120), 7, {QSize(120, 160), kRightColour, kLeftColour}},
        {"smaller than the icon's picture", QSize(80, 60), 1, picture},
        {"with bars: other proportions", QSize(160, 90), 1, picture},
        {"none", QSize(), 1, picture},
    };
    qvtest::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray jpeg = pixtest::EncodeWithQt(pixtest::SolidBitmap(400, 300, kPictureColour), "jpg");
        if (!c.thumbnail.isEmpty())
            jpeg = picturetest::WithExifThumbnail(jpeg, pixtest::EncodeWithQt(Halves(c.thumbnail.width(), c.thumbnail.height()), "jpg"));
        if (c.orientation != 1)
            jpeg = picturetest::WithMetadata(jpeg, {{"Exif.Image.Orientation", std::to_string(c.orientation)}});
        const std::string path = folder / "camera.jpg";
        picturetest::Write(path, jpeg);
        const QImage shown = IconPicture(path);
        ASSERT_FALSE(shown.isNull());
        const Look look = LookOf(shown);
        EXPECT_EQ(look.size, c.expected.size);
        EXPECT_LE(pixtest::ChannelDistance(look.topLeft, c.expected.topLeft), 12);
        EXPECT_LE(pixtest::ChannelDistance(look.bottomRight, c.expected.bottomRight), 12);
    }
}

TEST(AlbumIconTest, OtherPicturesAreDecodedAtTheIconsSizeAndBrokenOnesGiveNothing) {
    qvtest::TempFolder folder;
    const std::string png = folder / "picture.png", broken = folder / "broken.jpg";
    picturetest::Write(png, pixtest::EncodeWithQt(pixtest::SolidBitmap(300, 400, kPictureColour), "png"));
    picturetest::Write(broken, QByteArray("\xFF\xD8\xFF\xE1\x00\x10" "Exif\0\0II*\0", 16));
    EXPECT_EQ(IconPicture(png).size(), QSize(75, kAlbumIconPictureSize));
    EXPECT_TRUE(IconPicture(broken).isNull());
    EXPECT_TRUE(IconPicture(folder / "missing.jpg").isNull());
}

}  // namespace
}  // namespace qv::wizard
