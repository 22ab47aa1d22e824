// An album generated end to end: Webloom registered and loaded through Mountwell, driven by the
// real album object over picture files, from a template folder of several pages with keys,
// variables, expressions and navigation, compared page by page with the expected album, and its
// generation log beside the program. One test only: the log's place is the test program's, which
// parallel tests of the same program would share.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "album_fixture.h"
#include "album_test_support.h"
#include "module.h"
#include "paths.h"
#include "picture_fixtures.h"
#include "plugin_fixture.h"
#include "plugin_manager.h"
#include "scoped_hive.h"
#include "test_support.h"
#include "text.h"

namespace {

const std::string kFixture = std::string(QV_TEMPLATE_TESTS_FOLDER) + "/albums/holiday";

TEST(AlbumGeneration, AnAlbumOfSeveralPagesIsGeneratedThroughTheHost) {
    tmpltest::AlbumSetting setting;
    qvtest::TempFolder& temp = setting.temp;
    CQuiveraImpl& album = setting.album;
    ASSERT_TRUE(tmpltest::SelectWebloomTemplate(setting.manager, album, kFixture + "/template"));

    const char* const titles[] = {"Lake", "Boat \"Ida\"", "Hill", "Camp", "Home"};
    for (int i = 0; i < 5; ++i) {
        std::string path = temp / ("photos/" + std::to_string(i) + ".jpg");
        QByteArray picture = pixtest::EncodeWithQt(pixtest::SolidBitmap(40 + i, 30, 0x3366CCFF), "jpg");
        if (i == 0) picture = pixtest::WithTags(picture, {std::nullopt, std::nullopt, {{"Exif.Image.Make", "Nikon & Co"}}});
        qvtest::WriteFile(path, picture.toStdString());
        AlbumImage image;
        image.Path = path.c_str();
        image.Name = titles[i];
        image.Description = i == 1 ? "On the lake\r\nat dawn" : "";
        image.Index = i;
        album.Images.push_back(image);
    }
    album.AlbumPath = (temp / "album").c_str();
    ASSERT_EQ(album.GetTemplateParams(nullptr), QV_OK);
    qvtest::SetUserValue(album, "Title", "Tom's trip");
    qvtest::SetUserValue(album, "Columns", "", 3);
    qvtest::SetUserValue(album, "Style", "Dark");
    qvtest::SetUserValue(album, "JPEGQuality", "", 85);
    qvtest::ScriptedProgress progress;
    album.SetProgressDisplay(&progress);

    ASSERT_EQ(album.Generate(), QV_OK);
    EXPECT_TRUE(album.Generated);
    EXPECT_TRUE(setting.prompt.asked.empty());
    EXPECT_TRUE(setting.opener.Opened().empty());

    // The album holds the expected pages and a copy of every picture.
    std::vector<std::string> expected = qvtest::ListTree(kFixture + "/expected");
    for (int i = 0; i < 5; ++i) expected.push_back("src/" + std::to_string(i) + ".jpg");
    expected.push_back("src/");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(qvtest::ListTree(temp / "album"), expected);
    for (const std::string& page : qvtest::ListTree(kFixture + "/expected")) {
        EXPECT_EQ(qvtest::ReadFile(temp / ("album/" + page)), qvtest::ReadFile(kFixture + "/expected/" + page)) << page;
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(qvtest::ReadFile(temp / ("album/src/" + std::to_string(i) + ".jpg")),
                  qvtest::ReadFile(temp / ("photos/" + std::to_string(i) + ".jpg")));
    }
    EXPECT_EQ(progress.steps.front(), "0 Transfering src/0.jpg");
    EXPECT_EQ(progress.steps.size(), 10u);  // each picture on the gallery and on its detail page

    // The log beside the program: its header, then every page written.
    std::vector<std::string> log = qvtest::Lines(qvtest::ReadFile(qv::ProgramPath() + ".log"));
    ASSERT_EQ(log.size(), 9u + 2 + 5 + 5);
    EXPECT_EQ(log[0], "Generation Log File");
    EXPECT_EQ(log[1], std::string(31, '='));
    EXPECT_EQ(log[2], "Version: Marbrook Quivera Pro 3.5 3, 5, 566");
    EXPECT_EQ(log[3].rfind("OS version: ", 0), 0u);
    EXPECT_EQ(log[4], "");
    EXPECT_EQ(log[5], "Template path: " + kFixture + "/template/");
    EXPECT_EQ(log[6], "");
    EXPECT_EQ(log[7].rfind("Generation started: ", 0), 0u);
    EXPECT_EQ(log[8], std::string(31, '='));
    std::vector<std::string> pages(log.begin() + 9, log.end());
    std::vector<std::string> written;
    for (const char* page : {"gallery0.html", "gallery1.html", "detail0.html", "detail1.html", "detail2.html",
                             "detail3.html", "detail4.html", "about0.htm", "about1.htm", "about2.htm", "about3.htm",
                             "about4.htm"}) {
        written.push_back("Page processed: " + temp / "album" + "/" + page);
    }
    EXPECT_EQ(pages, written);
}

}  // namespace
