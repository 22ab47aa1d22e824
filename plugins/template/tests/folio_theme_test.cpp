// The bundled Folio theme, generated end to end: Webloom registered in a real hive and loaded
// through Mountwell, the album object as host, real JPEG pictures. Every page is checked for
// broken links and for the way it leads through the album, every picture for its size.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "album_fixture.h"
#include "album_test_support.h"
#include "browser_check.h"
#include "plugin_fixture.h"
#include "plugin_manager.h"
#include "result_codes.h"
#include "scoped_hive.h"
#include "test_support.h"
#include "text.h"
#include "theme_test_support.h"

namespace {

namespace fs = std::filesystem;

// The portrait's title needs escaping in attributes and in the page title.
const std::vector<qvtest::PhotoShape> kShapes = qvtest::PhotoShapes("Tom's \"tower\" & <keep>");
const int kCount = static_cast<int>(kShapes.size());

std::vector<std::string> Matches(const std::string& text, const QRegularExpression& pattern) {
    std::vector<std::string> found;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(QString::fromStdString(text))) {
        found.push_back(match.captured(1).toStdString());
    }
    return found;
}

// The target of the first link with that rel, or "" when the page has none.
std::string Rel(const std::string& page, const std::string& rel) {
    QRegularExpression link("rel=\"" + QString::fromStdString(rel) + "\" href=\"([^\"]*)\"");
    std::vector<std::string> found = Matches(page, link);
    return found.empty() ? "" : found[0];
}

class FolioTheme : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy of the installed theme: installing it is what a user's configuration does.
        fs::copy(fs::path(QV_HTML_THEME_FOLDER) / "Folio", fs::path(templates.path()) / "Folio",
                 fs::copy_options::recursive);
        ASSERT_TRUE(tmpltest::SelectWebloomTemplate(plugins, album, templates / "Folio"));
        album.SetAlbumPath(output.path().c_str());
        qvtest::TakeDefaults(album);
    }
    void TearDown() override { album.ReleaseAlbum(); }

    std::string Out(const std::string& name) const { return output / name; }
    std::string Page(const std::string& name) const {
        EXPECT_TRUE(qvtest::Exists(Out(name))) << name;
        return qvtest::Exists(Out(name)) ? qvtest::ReadFile(Out(name)) : "";
    }

    void AddPictures() { qvtest::AddPhotos(album, pictures.path(), kShapes); }

    // Every page reached from the album's entry page: its links lead to files of the album, and
    // every file of the album is used by a page; only the entry page lacks the mark of a saved
    // page. The pages reached.
    std::set<std::string> CheckLinks() {
        std::set<std::string> reached;
        for (const auto& [page, text] : qvtest::WalkAlbumPages(output.path())) {
            EXPECT_NE(text.find("<!DOCTYPE html>"), std::string::npos) << page;
            EXPECT_EQ(page == "index.html", text.find("saved from url") == std::string::npos) << page;
            reached.insert(page);
        }
        return reached;
    }

    qvtest::ScopedHive hive;
    qvtest::InstalledPrompt prompt;
    qvtest::ShellOpenRecorder opener;
    qvtest::TempFolder templates;
    qvtest::TempFolder pictures;
    qvtest::TempFolder output;
    CPluginManager plugins;
    CQuiveraImpl album;
};

TEST_F(FolioTheme, IsListedWithItsPreviewAndParameters) {
    qv_string preview;
    ASSERT_EQ(album.SelectedPlugin()->Manager->GetTemplatePreview(album.TemplateId, &preview, &album), 1);
    QImageReader reader(preview.c_str());
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_GE(reader.size().width(), 400);

    ASSERT_EQ(album.GetTemplateParams(nullptr), QV_OK);
    std::vector<std::pair<std::string, QVParamType>> params;
    for (const QVParamInfo& param : album.ParamCache) params.emplace_back(param.InternalName.str(), param.Type);
    const std::vector<std::pair<std::string, QVParamType>> expected = {
        {"WordsSeparator", QV_SEPARATOR}, {"Title", QV_EDIT},          {"Subtitle", QV_EDIT},
        {"Footer", QV_EDIT},              {"TitleFont", QV_FONT},      {"ColoursSeparator", QV_SEPARATOR},
        {"Background", QV_COLOR},         {"TextColour", QV_COLOR},    {"Accent", QV_COLOR},
        {"PicturesSeparator", QV_SEPARATOR}, {"ThumbnailSize", QV_INT_RANGE}, {"PictureSize", QV_INT_RANGE},
        {"PerPage", QV_SLIDER},           {"Captions", QV_COMBOBOX},   {"ShowDetails", QV_COMBOBOX},
        {"OfferOriginals", QV_COMBOBOX},  {"JPEGQuality", QV_INT_RANGE}, {"InterpolationMode", QV_COMBOBOX},
    };
    EXPECT_EQ(params, expected);
}

TEST_F(FolioTheme, GeneratesAnAlbumWhosePagesLeadEverywhere) {
    AddPictures();
    qvtest::SetUserValue(album, "Title", "Tom's coast");
    qvtest::SetUserValue(album, "PerPage", "", 3);
    qvtest::SetUserValue(album, "Background", "", 0x5A2800);  // red 0, green 40, blue 90
    qvtest::SetUserValue(album, "OfferOriginals", "Yes");
    qvtest::SetUserValue(album, "ThumbnailSize", "", 150);
    qvtest::SetUserValue(album, "PictureSize", "", 1000);
    ASSERT_EQ(album.Generate(), QV_OK);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_TRUE(opener.Opened().empty());

    std::set<std::string> pages = CheckLinks();
    std::set<std::string> expected = {"index.html", "gallery0.html", "gallery1.html", "gallery2.html"};
    for (int i = 0; i < kCount; ++i) expected.insert("detail" + std::to_string(i) + ".html");
    EXPECT_EQ(pages, expected);

    // The thumbnail pages: three pictures each, the last page with the seventh alone.
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        std::string text = Page("gallery" + std::to_string(page) + ".html");
        std::vector<std::string> details = Matches(text, QRegularExpression(R"re(class="tile" href="([^"]*)")re"));
        std::vector<std::string> wanted;
        for (int i = page * 3; i < std::min(kCount, page * 3 + 3); ++i) wanted.push_back("detail" + std::to_string(i) + ".html");
        EXPECT_EQ(details, wanted);
        EXPECT_EQ(Rel(text, "prev"), page > 0 ? "gallery" + std::to_string(page - 1) + ".html" : "");
        EXPECT_EQ(Rel(text, "next"), page < 2 ? "gallery" + std::to_string(page + 1) + ".html" : "");
        EXPECT_NE(text.find("Page " + std::to_string(page + 1) + " of 3"), std::string::npos);
        EXPECT_NE(text.find("<title>Tom&#146;s coast</title>"), std::string::npos);
        EXPECT_NE(text.find("--bg: #00285a;"), std::string::npos);
    }

    // Thumbnails are squares of the thumbnail size, their tags saying so.
    for (int i = 0; i < kCount; ++i) {
        const std::string thumb = "thumbs/" + std::to_string(i) + ".jpg";
        EXPECT_EQ(QImageReader(QString::fromStdString(Out(thumb))).size(), QSize(150, 150)) << thumb;
        EXPECT_NE(Page("gallery" + std::to_string(i / 3) + ".html")
                      .find("<img src=\"" + thumb + "\" width=\"150\" height=\"150\" alt=\""),
                  std::string::npos)
            << thumb;
    }

    // Each picture page shows its picture fitted into the picture size, never enlarged, upright
    // as its EXIF data says; it leads to its neighbours and back to the thumbnails that show it.
    for (int i = 0; i < kCount; ++i) {
        const qvtest::PhotoShape& shape = kShapes[i];
        SCOPED_TRACE(shape.file);
        std::string text = Page("detail" + std::to_string(i) + ".html");
        const std::string picture = "pictures/" + std::to_string(i) + ".jpg";
        EXPECT_NE(text.find("<img src=\"" + picture + "\""), std::string::npos);
        const bool turned = shape.orientation >= 5;
        const double width = turned ? shape.height : shape.width;
        const double height = turned ? shape.width : shape.height;
        const double scale = std::min(1.0, 1000.0 / std::max(width, height));
        QSize size = QImageReader(QString::fromStdString(Out(picture))).size();
        EXPECT_NEAR(size.width(), width * scale, 1.0);
        EXPECT_NEAR(size.height(), height * scale, 1.0);
        EXPECT_EQ(Rel(text, "prev"), i > 0 ? "detail" + std::to_string(i - 1) + ".html" : "");
        EXPECT_EQ(Rel(text, "next"), i + 1 < kCount ? "detail" + std::to_string(i + 1) + ".html" : "");
        EXPECT_NE(text.find("href=\"gallery" + std::to_string(i / 3) + ".html\" rel=\"up\""), std::string::npos);
        EXPECT_NE(text.find(std::to_string(i + 1) + " / " + std::to_string(kCount)), std::string::npos);
        EXPECT_NE(text.find("href=\"src/" + std::to_string(i) + ".jpg\""), std::string::npos);
    }

    // Titles, descriptions and camera details, written so that the browser shows them as given.
    std::string harbour = Page("detail0.html");
    EXPECT_NE(harbour.find("<h1 class=\"name\">Harbour at dawn</h1>"), std::string::npos);
    EXPECT_NE(harbour.find("Boats<br/>and gulls"), std::string::npos);
    EXPECT_NE(harbour.find("<dd>2024-05-17 06:12:40</dd>"), std::string::npos);
    EXPECT_NE(harbour.find("<dd>Nikon Z 6</dd>"), std::string::npos);
    EXPECT_NE(harbour.find("<dd class=\"aperture\">2.8</dd>"), std::string::npos);
    EXPECT_NE(harbour.find("<dd>200</dd>"), std::string::npos);
    EXPECT_NE(harbour.find("<dd>2400 × 1600</dd>"), std::string::npos);
    std::string tower = Page("detail1.html");
    EXPECT_NE(tower.find("alt=\"Tom's  tower  &amp; &lt;keep>\""), std::string::npos);
    EXPECT_NE(Page("detail5.html").find("<dd>1200 × 1800</dd>"), std::string::npos);
}

TEST_F(FolioTheme, LoadsCleanlyInABrowser) {
    AddPictures();
    qvtest::SetUserValue(album, "Title", "Tom's coast");
    qvtest::SetUserValue(album, "Subtitle", "Spring by the sea");
    qvtest::SetUserValue(album, "PerPage", "", 4);
    ASSERT_EQ(album.Generate(), QV_OK);
    qvtest::CheckAlbumInBrowser(output.path(), "detail0.html", kCount, "detail0.html", QV_TEST_OUTPUT, "folio");
}

TEST_F(FolioTheme, TheChoicesShapeThePages) {
    AddPictures();
    qvtest::SetUserValue(album, "ShowDetails", "No");
    qvtest::SetUserValue(album, "Captions", "Never");
    qvtest::SetUserValue(album, "Subtitle", "Spring by the sea");
    ASSERT_EQ(album.Generate(), QV_OK);
    CheckLinks();

    // Every picture on one page; picture pages without camera details or originals.
    std::string gallery = Page("gallery0.html");
    EXPECT_FALSE(qvtest::Exists(Out("gallery1.html")));
    EXPECT_EQ(Rel(gallery, "prev"), "");
    EXPECT_EQ(Rel(gallery, "next"), "");
    EXPECT_NE(gallery.find("data-captions=\"Never\""), std::string::npos);
    EXPECT_NE(gallery.find("<p class=\"subtitle\">Spring by the sea</p>"), std::string::npos);
    EXPECT_NE(gallery.find("font-family: Georgia; color: #f3ede4; font-size: 30pt;"), std::string::npos);
    std::string harbour = Page("detail0.html");
    EXPECT_EQ(harbour.find("class=\"exif\""), std::string::npos);
    EXPECT_EQ(harbour.find("src/"), std::string::npos);
    EXPECT_FALSE(qvtest::Exists(Out("src")));
}

}  // namespace
