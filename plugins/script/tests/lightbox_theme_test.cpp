// The bundled Lightbox theme, generated end to end: the album object as host, the plug-in
// registered in a real hive and loaded through Mountwell, real JPEG pictures. Every page is
// checked for broken links and every picture for its size.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include <filesystem>
#include <map>

#include "album.h"
#include "album_test_support.h"
#include "browser_check.h"
#include "picture_fixtures.h"
#include "result_codes.h"
#include "script_theme_fixture.h"
#include "tessary_test_support.h"
#include "text.h"
#include "theme_test_support.h"

namespace {

namespace fs = std::filesystem;
using tessary_test::FileText;
using tessary_test::ImageTag;
using tessary_test::ImageTags;

// The portrait's title needs escaping in attributes.
const std::vector<qvtest::PhotoShape> kShapes = qvtest::PhotoShapes("Tom & \"Jerry\" <3");

QSize PictureSize(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    return reader.size();
}

class LightboxThemeTest : public tessary_test::ScriptThemeTest {
protected:
    LightboxThemeTest() : ScriptThemeTest("Lightbox") {}

    std::string Script() const { return templates / "Lightbox/lightbox.lua"; }
    void AddPictures() { qvtest::AddPhotos(album, pictures.path(), kShapes); }

    // Every page reached from the start page: a page of its own, its links leading to files of
    // the album, and every file of the album used by a page.
    void CheckLinks() {
        for (const auto& [page, text] : qvtest::WalkAlbumPages(output.path())) {
            EXPECT_EQ(text.rfind("<!DOCTYPE html>", 0), 0u) << page;
        }
    }
};

TEST_F(LightboxThemeTest, IsListedWithItsPreviewAndParameters) {
    EXPECT_EQ(description,
              "Rows of pictures fitted to their shapes, a page for every picture and printable contact sheets drawn "
              "from the pictures themselves.");
    qv_string preview;
    ASSERT_EQ(album.SelectedPlugin()->Manager->GetTemplatePreview(album.TemplateId, &preview, &album), 1);
    QSize previewSize = PictureSize(preview.str());
    EXPECT_GE(previewSize.width(), 200);
    EXPECT_EQ(QImageReader(preview.c_str()).format(), "jpeg");

    const std::map<std::string, QVParamType> expected = {
        {"Title", QV_EDIT},          {"Subtitle", QV_EDIT},       {"RowHeight", QV_INT_RANGE},
        {"PicturesPerPage", QV_SLIDER}, {"PictureSize", QV_COMBOBOX}, {"Look", QV_COMBOBOX},
        {"ContactSheets", QV_COMBOBOX}, {"Background", QV_COLOR},   {"Accent", QV_COLOR},
        {"TitleFont", QV_FONT},      {"CaptionFont", QV_FONT},    {"Watermark", QV_EDIT},
        {"Originals", QV_BOOL},      {"JPEGQuality", QV_INT_RANGE}, {"InterpolationMode", QV_COMBOBOX},
    };
    EXPECT_EQ(ParamTypes(), expected);
    // Nothing was written to the parameters run's log, which is therefore gone.
    EXPECT_FALSE(qvtest::Exists(templates / "Lightbox/lightbox.log"));
}

TEST_F(LightboxThemeTest, GeneratesACompleteAlbum) {
    AddPictures();
    qvtest::SetUserValue(album, "Title", "Coast & country");
    qvtest::SetUserValue(album, "PicturesPerPage", "", 4);
    qvtest::SetUserValue(album, "RowHeight", "", 150);
    qvtest::SetUserValue(album, "PictureSize", "1280");
    qvtest::SetUserValue(album, "Background", "", 0x5A2800);  // red 0, green 40, blue 90
    qvtest::SetUserValue(album, "Accent", "", 0x0000FF);      // red
    qvtest::SetUserValue(album, "Originals", "", 1);
    qvtest::SetUserValue(album, "Look", "Black and white");
    ASSERT_EQ(album.Generate(), QV_OK);
    EXPECT_FALSE(qvtest::Exists(templates / "Lightbox/lightbox.log")) << FileText(templates / "Lightbox/lightbox.log");
    EXPECT_TRUE(shell.Opened().empty());

    CheckLinks();
    const int count = static_cast<int>(kShapes.size());
    EXPECT_TRUE(qvtest::Exists(Out("index-2.html")));
    EXPECT_FALSE(qvtest::Exists(Out("index-3.html")));

    // Every picture page shows its large picture at its real size, fitted into 1280 pixels and
    // never enlarged, in the shape its EXIF data gives it.
    for (int i = 1; i <= count; ++i) {
        const qvtest::PhotoShape& shape = kShapes[i - 1];
        SCOPED_TRACE(shape.file);
        char name[32];
        snprintf(name, sizeof name, "photo-%04d.html", i);
        std::vector<ImageTag> tags = ImageTags(FileText(Out(name)));
        ASSERT_EQ(tags.size(), 1u);
        QSize actual = PictureSize(Out(tags[0].src));
        EXPECT_EQ(actual, QSize(tags[0].width, tags[0].height));
        bool turned = shape.orientation >= 5;
        double width = turned ? shape.height : shape.width, height = turned ? shape.width : shape.height;
        double scale = std::min(1.0, 1280.0 / std::max(width, height));
        EXPECT_NEAR(actual.width(), width * scale, 1.0);
        EXPECT_NEAR(actual.height(), height * scale, 1.0);
        snprintf(name, sizeof name, "originals/%04d.jpg", i);
        EXPECT_EQ(FileText(Out(name)), FileText(pictures / shape.file));
    }

    // Thumbnails are twice the row height, and the index pages give their real sizes.
    std::vector<ImageTag> thumbs = ImageTags(FileText(Out("index.html")));
    std::vector<ImageTag> more = ImageTags(FileText(Out("index-2.html")));
    thumbs.insert(thumbs.end(), more.begin(), more.end());
    ASSERT_EQ(thumbs.size(), static_cast<size_t>(count));
    for (const ImageTag& thumb : thumbs) {
        SCOPED_TRACE(thumb.src);
        EXPECT_EQ(PictureSize(Out(thumb.src)), QSize(thumb.width, thumb.height));
        EXPECT_EQ(thumb.height, 300);
        uint32_t middle = pixtest::PixelAt(QImage(QString::fromStdString(Out(thumb.src))), thumb.width / 2, 150);
        EXPECT_LE(pixtest::ChannelDistance(middle, (middle >> 24) * 0x01010100u | 0xFF), 3) << "not black and white";
    }

    // One contact sheet in the background colour, the pictures drawn into its cells.
    std::vector<ImageTag> sheets = ImageTags(FileText(Out("contact.html")));
    ASSERT_EQ(sheets.size(), 1u);
    QImage sheet(QString::fromStdString(Out(sheets[0].src)));
    EXPECT_EQ(sheet.size(), QSize(1232, 48 * 2 + 110 + 2 * (176 + 34) + 16));
    EXPECT_EQ(sheet.size(), QSize(sheets[0].width, sheets[0].height));
    EXPECT_LE(pixtest::ChannelDistance(pixtest::PixelAt(sheet, 5, 5), 0x00285AFF), 6);
    EXPECT_GT(pixtest::ChannelDistance(pixtest::PixelAt(sheet, 48 + 88, 48 + 110 + 88), 0x00285AFF), 40);

    std::string style = FileText(Out("style.css"));
    EXPECT_NE(style.find("--background: #00285a;"), std::string::npos);
    EXPECT_NE(style.find("--accent: #ff0000;"), std::string::npos);
    EXPECT_NE(style.find("\"DejaVu Serif\""), std::string::npos);
    EXPECT_FALSE(QString::fromStdString(style).contains(QRegularExpression("%[A-Z_]+%"))) << "a placeholder was left";

    std::string index = FileText(Out("index.html"));
    EXPECT_NE(index.find("<h1><a href=\"index.html\">Coast &amp; country</a></h1>"), std::string::npos);
    EXPECT_NE(index.find("alt=\"Tom &amp; &quot;Jerry&quot; &lt;3\""), std::string::npos);
    EXPECT_NE(FileText(Out("photo-0001.html")).find("<p>Boats<br>\r\nand gulls</p>"), std::string::npos);
}

TEST_F(LightboxThemeTest, LoadsCleanlyInABrowser) {
    AddPictures();
    qvtest::SetUserValue(album, "Title", "Coast & country");
    qvtest::SetUserValue(album, "PicturesPerPage", "", 4);
    ASSERT_EQ(album.Generate(), QV_OK);
    qvtest::CheckAlbumInBrowser(output.path(), "photo-0001.html", static_cast<int>(kShapes.size()), "photo-0001.html",
                                QV_TEST_OUTPUT, "lightbox");
}

TEST_F(LightboxThemeTest, PicturesThatCannotBeReadAreLeftOutAndReported) {
    AddPictures();
    std::string missing = pictures / kShapes[2].file;
    fs::remove(missing);
    ASSERT_EQ(album.Generate(), QV_OK);
    CheckLinks();
    EXPECT_FALSE(qvtest::Exists(Out("photo-0003.html")));
    EXPECT_TRUE(qvtest::Exists(Out("photo-0004.html")));
    std::string log = FileText(templates / "Lightbox/lightbox.log");
    EXPECT_NE(log.find("error: 'Image' : the picture"), std::string::npos) << log;
    EXPECT_NE(log.find("errors in file " + Script()), std::string::npos) << log;
    EXPECT_EQ(shell.Opened(), std::vector<std::string>{templates / "Lightbox/lightbox.log"});
}

TEST_F(LightboxThemeTest, AnEmptyAlbumHasAStartPage) {
    ASSERT_EQ(album.Generate(), QV_OK);
    CheckLinks();
    EXPECT_NE(FileText(Out("index.html")).find("This album has no pictures yet."), std::string::npos);
    EXPECT_EQ(qvtest::ListTree(output.path()), (std::vector<std::string>{"index.html", "style.css"}));
}

}  // namespace
