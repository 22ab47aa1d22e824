// A Flash album generated end to end: Corvane registered and loaded through Mountwell, driven by
// the real album object over JPEG pictures, from a template whose image list is an .xml page and
// whose start page is an .htm page. The list is written in UTF-16 and compared byte for byte with
// the expected album; the .htm page stays as the XML model writes it. One test only: the log's
// place is the test program's.
#include <gtest/gtest.h>

#include <QImageReader>

#include <string>
#include <vector>

#include "album_fixture.h"
#include "album_test_support.h"
#include "picture_fixtures.h"
#include "plugin_fixture.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace {

const std::string kFixture = std::string(QV_TEMPLATE_TESTS_FOLDER) + "/albums/flash";

struct Picture {
    const char* File;
    int Width, Height;
    const char* Title;
    const char* Description;
};

const Picture kPictures[] = {
    {"lake.jpg", 400, 300, "\xC3\x89t\xC3\xA9 \xC3\xA0 Gen\xC3\xA8ve", "On the lake\r\nat dawn"},
    {"boat.jpg", 240, 360, "Tom's \"boat\"", ""},
    {"sun.jpg", 500, 500, "Caf\xC3\xA9 \xF0\x9F\x8C\x85", ""},
};

TEST(FlashAlbum, TheImageListIsWrittenInUtf16) {
    qvtest::ScopedHive hive;
    qvtest::TempFolder temp;
    qvtest::InstalledPrompt prompt;
    qvtest::ShellOpenRecorder opener;

    CPluginManager manager;
    ASSERT_TRUE(manager.Init(true));
    int corvane = -1;
    ASSERT_EQ(manager.InstallPlugin(tmpltest::CorvanePath(), corvane, ""), QV_OK);
    ASSERT_EQ(manager.InstallTemplate(corvane, kFixture + "/template"), QV_OK);
    CQuiveraImpl album;
    ASSERT_TRUE(album.InitPlugins());
    album.PluginIndex = corvane;
    qv_vector<TemplateInfo> templates;
    ASSERT_EQ(album.ListTemplates(templates), QV_OK);
    ASSERT_EQ(templates.size(), 1);
    album.TemplateId = templates[0].Id;

    for (const Picture& picture : kPictures) {
        std::string path = temp / ("photos/" + std::string(picture.File));
        qvtest::WriteFile(path, pixtest::EncodeWithQt(pixtest::SolidBitmap(picture.Width, picture.Height, 0x3366CCFF), "jpg")
                                    .toStdString());
        AlbumImage image;
        image.Path = path.c_str();
        image.Name = picture.Title;
        image.Description = picture.Description;
        image.Index = static_cast<int>(album.Images.size());
        album.Images.push_back(image);
    }
    album.AlbumPath = (temp / "album").c_str();
    ASSERT_EQ(album.GetTemplateParams(nullptr), QV_OK);
    qvtest::SetUserValue(album, "Title", "Tom's slides \xE2\x80\x93 2024");
    ASSERT_EQ(album.Generate(), QV_OK);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_TRUE(opener.Opened().empty());

    EXPECT_EQ(qvtest::ListTree(temp / "album"),
              (std::vector<std::string>{"album0.htm", "gallery0.xml", "pictures/", "pictures/0.jpg", "pictures/1.jpg",
                                        "pictures/2.jpg", "thumbs/", "thumbs/0.jpg", "thumbs/1.jpg", "thumbs/2.jpg"}));
    for (const char* page : {"gallery0.xml", "album0.htm"}) {
        EXPECT_EQ(qvtest::ReadFile(temp / ("album/" + std::string(page))), qvtest::ReadFile(kFixture + "/expected/" + page))
            << page;
    }
    for (int i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i);
        EXPECT_EQ(QImageReader(QString::fromStdString(temp / ("album/thumbs/" + number + ".jpg"))).size(), QSize(64, 48));
        QSize size = QImageReader(QString::fromStdString(temp / ("album/pictures/" + number + ".jpg"))).size();
        EXPECT_EQ(size, i == 0 ? QSize(320, 240) : i == 1 ? QSize(213, 320) : QSize(320, 320)) << i;
    }
}

}  // namespace
