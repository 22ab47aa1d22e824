#include "preview_picture.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "exif_side_file.h"
#include "picture_fixtures.h"
#include "test_support.h"

namespace qv::wizard {
namespace {

// A 40 x 30 picture in four quarters: red top left, green top right, blue bottom left, white
// bottom right, so that every turn and mirror shows.
QImage Quarters() {
    QImage image(40, 30, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 15, Qt::red);
    painter.fillRect(20, 0, 20, 15, Qt::green);
    painter.fillRect(0, 15, 20, 15, Qt::blue);
    painter.fillRect(20, 15, 20, 15, Qt::white);
    return image;
}

void Write(const std::string& path, const QByteArray& bytes) { qvtest::WriteFile(path, bytes.toStdString()); }

// The colour of a quarter of the display, sampled at its middle: 'r', 'g', 'b', 'w' or '?'.
char QuarterAt(const QImage& image, int column, int row) {
    const QColor colour = image.pixelColor(image.width() * (1 + 2 * column) / 4, image.height() * (1 + 2 * row) / 4);
    auto near = [&](int r, int g, int b) {
        return std::abs(colour.red() - r) < 40 && std::abs(colour.green() - g) < 40 && std::abs(colour.blue() - b) < 40;
    };
    if (near(255, 255, 255)) return 'w';
    if (near(255, 0, 0)) return 'r';
    if (near(0, 255, 0)) return 'g';
    if (near(0, 0, 255)) return 'b';
    return '?';
}

std::string Layout(const QImage& image) {
    return {QuarterAt(image, 0, 0), QuarterAt(image, 1, 0), QuarterAt(image, 0, 1), QuarterAt(image, 1, 1)};
}

// Every orientation, in a JPEG's own tags and in a PNG's side file: the quarters as seen, the
// display's shape and the turn code.
TEST(PreviewPictureTest, EveryOrientationIsShownAsTheTagSays) {
    struct Case {
        int orientation;
        const char* layout;  // top left, top right, bottom left, bottom right
        bool turned;         // sides exchanged
        int turnCode;
    };
    const Case cases[] = {
        {1, "rgbw", false, 0}, {2, "grwb", false, 0}, {3, "wbgr", false, 2}, {4, "bwrg", false, 0},
        {5, "rbgw", true, 0},  {6, "brwg", true, 1},  {7, "wgbr", true, 0},  {8, "gwrb", true, 3},
    };
    qvtest::TempFolder folder;
    for (const Case& c : cases) {
        for (bool sideFile : {false, true}) {
            SCOPED_TRACE(std::to_string(c.orientation) + (sideFile ? " side file" : " in the picture"));
            pixtest::Tags tags;
            tags.orientation = static_cast<uint16_t>(c.orientation);
            const std::string path = folder / (sideFile ? "quarters.png" : "quarters.jpg");
            if (sideFile) {
                Write(path, pixtest::EncodeWithQt(Quarters(), "png"));
                Write(SideFilePath(path), pixtest::MakeSideFile(tags));
            } else {
                Write(path, pixtest::WithTags(pixtest::EncodeWithQt(Quarters(), "jpg"), tags));
            }
            PreviewPicture preview;
            ASSERT_TRUE(preview.LoadPicture(path, QSize(200, 200), false));
            EXPECT_EQ(Layout(preview.Display()), c.layout);
            EXPECT_EQ(preview.Display().size(), c.turned ? QSize(30, 40) : QSize(40, 30));
            EXPECT_EQ(ReadExifCorrection(path).turnCode, c.turnCode);
            EXPECT_FALSE(preview.HasColourCorrection());
        }
    }
}

TEST(PreviewPictureTest, ATurnedPictureIsFittedWithItsTurnedAspect) {
    qvtest::TempFolder folder;
    pixtest::Tags tags;
    tags.orientation = 6;
    const std::string path = folder / "wide.jpg";
    Write(path, pixtest::WithTags(pixtest::EncodeWithQt(pixtest::PatternBitmap(400, 300, 1), "jpg"), tags));
    PreviewPicture preview;
    ASSERT_TRUE(preview.LoadPicture(path, QSize(200, 200), false));
    EXPECT_EQ(preview.Display().size(), QSize(150, 200));
    EXPECT_EQ(preview.PictureRect(), QRect(25, 0, 150, 200));
}

// Levels stretch each channel from black..white to 0..255; the picture's own tag wins over its
// side file, and levels that would divide by zero or that cameras write for YCbCr data change
// nothing.
TEST(PreviewPictureTest, LevelsAreAppliedToTheShownPicture) {
    struct Case {
        const char* what;
        std::optional<std::vector<uint32_t>> inPicture;
        std::optional<std::vector<uint32_t>> inSideFile;
        QRgb shown;  // of a picture of rgb(50, 128, 200)
        bool correction;
    };
    const Case cases[] = {
        {"side file 10..245", std::nullopt, std::vector<uint32_t>{10, 245, 10, 245, 10, 245}, qRgb(43, 128, 206), true},
        {"per channel", std::nullopt, std::vector<uint32_t>{50, 100, 0, 255, 0, 200}, qRgb(0, 128, 255), true},
        {"black equals white", std::nullopt, std::vector<uint32_t>{50, 50, 128, 128, 0, 0}, qRgb(50, 128, 200), false},
        {"white below black in one channel", std::nullopt, std::vector<uint32_t>{200, 100, 0, 255, 0, 255},
         qRgb(50, 128, 200), false},
        {"YCbCr reference", std::nullopt, std::vector<uint32_t>{0, 255, 128, 255, 128, 255}, qRgb(50, 128, 200), false},
        {"the picture's own tag wins", std::vector<uint32_t>{0, 255, 0, 255, 0, 255},
         std::vector<uint32_t>{10, 245, 10, 245, 10, 245}, qRgb(50, 128, 200), false},
    };
    qvtest::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A PNG keeps the colours exactly; a JPEG carries tags of its own.
        const std::string path = folder / (c.inPicture ? "flat.jpg" : "flat.png");
        QByteArray picture = pixtest::EncodeWithQt(pixtest::SolidBitmap(16, 8, 0x3280C8FF), c.inPicture ? "jpg" : "png");
        if (c.inPicture) picture = pixtest::WithTags(picture, pixtest::Tags{std::nullopt, c.inPicture, {}});
        Write(path, picture);
        unlink(SideFilePath(path).c_str());
        if (c.inSideFile) Write(SideFilePath(path), pixtest::MakeSideFile(pixtest::Tags{std::nullopt, c.inSideFile, {}}));
        PreviewPicture preview;
        ASSERT_TRUE(preview.LoadPicture(path, QSize(100, 100), true));
        const QColor shown = preview.Display().pixelColor(8, 4);
        EXPECT_NEAR(shown.red(), qRed(c.shown), 2);
        EXPECT_NEAR(shown.green(), qGreen(c.shown), 2);
        EXPECT_NEAR(shown.blue(), qBlue(c.shown), 2);
        EXPECT_EQ(preview.HasColourCorrection(), c.correction);
    }
}

TEST(PreviewPictureTest, PhotoshopFilesAndUnreadableFiles) {
    qvtest::TempFolder folder;
    Write(folder / "layers.psd", pixtest::MakePsd(64, 32, 0x336699));
    PreviewPicture preview;
    ASSERT_TRUE(preview.LoadPicture(folder / "layers.psd", QSize(219, 163), true));
    EXPECT_EQ(preview.Display().size(), QSize(64, 32));
    EXPECT_EQ(preview.Display().pixelColor(10, 10), QColor(0x33, 0x66, 0x99));

    qvtest::WriteFile(folder / "broken.jpg", "\xFF\xD8 not a picture");
    EXPECT_FALSE(preview.LoadPicture(folder / "broken.jpg", QSize(219, 163), true));
    EXPECT_FALSE(preview.HasPicture());
    EXPECT_FALSE(preview.LoadPicture(folder / "missing.jpg", QSize(219, 163), true));
    EXPECT_FALSE(preview.HasPicture());
}

TEST(PreviewPictureTest, ClearingForgetsThePicture) {
    qvtest::TempFolder folder;
    Write(folder / "a.png", pixtest::EncodeWithQt(Quarters(), "png"));
    PreviewPicture preview;
    ASSERT_TRUE(preview.LoadPicture(folder / "a.png", QSize(100, 100), true));
    preview.ClearPicture();
    EXPECT_FALSE(preview.HasPicture());
    EXPECT_EQ(preview.Path(), "");
}

TEST(FitPictureRectTest, PlacesTheDisplayInTheControl) {
    struct Case {
        const char* what;
        bool framed;
        int w, h;
        QRect expected;
    };
    const QRect client(0, 0, 219, 163);
    const Case cases[] = {
        {"smaller than the framed area: own size, centred", true, 40, 30, QRect(89, 66, 40, 30)},
        {"wide: full width", true, 219, 100, QRect(10, 36, 199, 90)},
        {"tall: full height", true, 100, 163, QRect(66, 10, 87, 143)},
        {"unframed: the whole client", false, 219, 163, QRect(0, 0, 219, 163)},
        {"as wide as the area", true, 199, 50, QRect(10, 56, 199, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitPictureRect(client, c.framed, c.w, c.h), c.expected);
    }
    EXPECT_EQ(FitPictureRect(QRect(0, 0, 15, 15), true, 10, 10), QRect()) << "no area left inside the frame";
}

}  // namespace
}  // namespace qv::wizard
