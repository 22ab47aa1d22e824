// The bundled Postcard theme end to end: the page of the album's first pictures is generated,
// the script starts the real Postrel through LaunchEml with the command line it wrote, and
// Postrel writes the message file and opens it; the file parses back into the page and its
// pictures.
#include <gtest/gtest.h>

#include <QImageReader>

#include <chrono>
#include <thread>

#include "album_test_support.h"
#include "mail_test_support.h"
#include "result_codes.h"
#include "script_theme_fixture.h"
#include "tessary_test_support.h"
#include "text.h"
#include "theme_test_support.h"

namespace {

using tessary_test::FileText;

const std::vector<qvtest::PhotoShape> kShapes = qvtest::PhotoShapes("Tom & \"Jerry\" <3");

class PostcardThemeTest : public tessary_test::ScriptThemeTest {
protected:
    PostcardThemeTest() : ScriptThemeTest("Postcard") {}

    // Postrel runs on its own: waits until it has handed a file to the opener.
    std::vector<std::string> WaitForOpened() {
        for (int waited = 0; waited < 300 && shell.Opened().empty(); ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return shell.Opened();
    }
};

TEST_F(PostcardThemeTest, IsListedWithItsParameters) {
    EXPECT_EQ(description, "A short page of the album's first pictures in the look of Lightbox, mailed with Postrel.");
    qv_string preview;
    ASSERT_EQ(album.SelectedPlugin()->Manager->GetTemplatePreview(album.TemplateId, &preview, &album), 1);
    EXPECT_EQ(QImageReader(preview.c_str()).size(), QSize(480, 360));
    const std::map<std::string, QVParamType> expected = {
        {"Title", QV_EDIT},         {"Message", QV_EDIT},        {"Pictures", QV_INT_RANGE},
        {"PictureSize", QV_COMBOBOX}, {"SendWith", QV_COMBOBOX}, {"Background", QV_COLOR},
        {"Accent", QV_COLOR},       {"TitleFont", QV_FONT},      {"CaptionFont", QV_FONT},
        {"JPEGQuality", QV_INT_RANGE}, {"InterpolationMode", QV_COMBOBOX},
    };
    EXPECT_EQ(ParamTypes(), expected);
    EXPECT_FALSE(qvtest::Exists(templates / "Postcard/postcard.log"));
}

TEST_F(PostcardThemeTest, MailsTheFirstPicturesAsAMessageFile) {
    qvtest::AddPhotos(album, pictures.path(), kShapes);
    // The title becomes the subject through the command line, quotes and backslash included.
    const std::string title = "Tom \"Jerry\" \\ K\xC3\xBCste \\";
    qvtest::SetUserValue(album, "Title", title);
    qvtest::SetUserValue(album, "Message", "Three of them & more\nto come.");
    qvtest::SetUserValue(album, "Pictures", "", 3);
    qvtest::SetUserValue(album, "PictureSize", "640");
    qvtest::SetUserValue(album, "SendWith", "My mail program");
    ASSERT_EQ(album.Generate(), QV_OK);
    EXPECT_FALSE(qvtest::Exists(templates / "Postcard/postcard.log")) << FileText(templates / "Postcard/postcard.log");

    ASSERT_EQ(WaitForOpened(), std::vector<std::string>{Out("mail.eml")});
    EXPECT_EQ(qvtest::ListTree(output.path()),
              (std::vector<std::string>{"mail.eml", "mail.html", "pictures/", "pictures/0001.jpg", "pictures/0002.jpg",
                                        "pictures/0003.jpg", "postrel.txt"}));

    // The page shows the first three pictures, fitted into 640 pixels and shown in the column.
    std::string page = FileText(Out("mail.html"));
    EXPECT_NE(page.find("Three of them &amp; more<br>"), std::string::npos);
    EXPECT_NE(page.find("3 pictures of 7"), std::string::npos);
    std::vector<tessary_test::ImageTag> tags = tessary_test::ImageTags(page);
    ASSERT_EQ(tags.size(), 3u);
    for (size_t i = 0; i < tags.size(); ++i) {
        SCOPED_TRACE(tags[i].src);
        QSize size = QImageReader(QString::fromStdString(Out(tags[i].src))).size();
        EXPECT_LE(std::max(size.width(), size.height()), 640);
        EXPECT_EQ(tags[i].width, size.width());
        EXPECT_NEAR(tags[i].height, size.height(), 1);
    }

    // What a mail reader gets: the page with its pictures as parts, under the album's title.
    postrel_test::ParsedMessage message = postrel_test::ParseWithPython(Out("mail.eml"));
    ASSERT_TRUE(message.parsed) << message.output;
    EXPECT_EQ(message.subject, title);
    std::string expected = page;
    for (size_t i = 0; i < tags.size(); ++i) {
        ASSERT_TRUE(qv::ReplaceAll(expected, "src=\"" + tags[i].src + "\"",
                                   "src=\"cid:marbrook_image_id_" + std::to_string(i + 1) + "\""));
        EXPECT_EQ(message.Part("marbrook_image_id_" + std::to_string(i + 1)), FileText(Out(tags[i].src)));
    }
    EXPECT_EQ(postrel_test::WithCrLf(message.html) + "\r\n", postrel_test::WithCrLf(expected));
    EXPECT_EQ(message.structure.size(), 4u + tags.size());
}

}  // namespace
