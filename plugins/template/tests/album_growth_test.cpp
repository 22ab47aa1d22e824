// A title that holds its own key and a picture variable, generated end to end through the real
// album object and Webloom. Its copies are put in round by round, so a few copies make a larger
// page; many would grow it without end, and the run stops at once, naming the page in its
// message and in the generation log beside the program. One test only: the log's place is the
// test program's, which parallel tests of the same program would share.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "album_fixture.h"
#include "album_test_support.h"
#include "module.h"
#include "picture_fixtures.h"
#include "plugin_fixture.h"
#include "result_codes.h"

namespace {

const std::string kTemplate = std::string(QV_TEMPLATE_TESTS_FOLDER) + "/albums/holiday/template";

std::string RepeatedTitle(int copies) {
    std::string title;
    for (int i = 0; i < copies; ++i) title += "#TITLE# #NAME0# ";
    return title;
}

TEST(AlbumGrowth, ATitleThatHoldsItsOwnKeyGrowsTheGalleryOnlyWithinItsBound) {
    tmpltest::AlbumSetting setting;
    qvtest::TempFolder& temp = setting.temp;
    CQuiveraImpl& album = setting.album;
    const std::vector<std::string>& asked = setting.prompt.asked;
    ASSERT_TRUE(tmpltest::SelectWebloomTemplate(setting.manager, album, kTemplate));
    for (int i = 0; i < 3; ++i) {
        std::string path = temp / ("photos/" + std::to_string(i) + ".jpg");
        qvtest::WriteFile(path, pixtest::EncodeWithQt(pixtest::SolidBitmap(40, 30, 0x3366CCFF), "jpg").toStdString());
        AlbumImage image;
        image.Path = path.c_str();
        image.Name = "Lake";
        image.Index = i;
        album.Images.push_back(image);
    }
    album.AlbumPath = (temp / "album").c_str();
    ASSERT_EQ(album.GetTemplateParams(nullptr), QV_OK);
    qvtest::ScriptedProgress progress;
    album.SetProgressDisplay(&progress);
    const std::string gallery = temp / "album/gallery0.html";

    // 14 copies: 14 to the third in the title after the last round, each with its picture's name;
    // the album is made.
    for (int copies : {2, 14}) {
        std::filesystem::remove_all(temp / "album");
        qvtest::SetUserValue(album, "Title", RepeatedTitle(copies));
        ASSERT_EQ(album.Generate(), QV_OK) << copies;
        EXPECT_TRUE(asked.empty()) << copies;
        const std::string page = qvtest::ReadFile(gallery);
        EXPECT_NE(page.find("#TITLE# Lake #TITLE# Lake"), std::string::npos) << copies;
        EXPECT_EQ(page.find("#NAME0#"), std::string::npos) << copies;
    }

    // 40 copies would make 40 MB of the title: the gallery is not written, the message and the
    // log name it.
    std::filesystem::remove_all(temp / "album");
    qvtest::SetUserValue(album, "Title", RepeatedTitle(40));
    EXPECT_EQ(album.Generate(), QV_E_TEMPLATE_INVALID);
    ASSERT_EQ(asked.size(), 1u);
    const std::string named = "Page \"gallery.htm\", pass 0: its keys and variables make it more than ";
    EXPECT_EQ(asked[0].rfind("Error while parsing template\n" + named, 0), 0u) << asked[0];
    EXPECT_FALSE(qvtest::Exists(gallery));
    const std::vector<std::string> log = qvtest::Lines(qvtest::ReadFile(qv::ProgramPath() + ".log"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind(named, 0), 0u) << log.back();
    EXPECT_EQ("Error while parsing template\n" + log.back(), asked[0]);
}

}  // namespace
