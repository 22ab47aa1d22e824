// An album with pictures generated end to end: Webloom through Mountwell and the real album
// object, from a template whose pages ask for thumbnails and framed pictures, with files of its
// own and a file parameter. The theme also tries to write outside the album and to read a file
// outside its folder: both fail alone, the user is told once, and nothing outside the album
// changes. One test only: the log's place is the test program's.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "album_fixture.h"
#include "album_test_support.h"
#include "module.h"
#include "paths.h"
#include "picture_fixtures.h"
#include "plain_image_object.h"
#include "plugin_fixture.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace {

using pixtest::EncodeWithQt;
using pixtest::SolidBitmap;

tmpltest::TemplateSpec FramesTemplate() {
    tmpltest::TemplateSpec spec;
    spec.Name = "Frames";
    std::string thumbs;
    for (const char* n : {"0", "1", "2"})
        thumbs += std::string("<a href=\"#DETAIL") + n + "#\"><img src=\"{#Out(ResizeKeepAsp(Load(" + n +
                  "),80,80),'thumbs/(" + n + ").jpg')}\"/></a>";
    spec.Pages = {
        {"index.htm", "<html><head><title>#TITLE#</title></head><body><img src=\"images/logo.png\"/>" + thumbs +
                          "<img src=\"{#Out(Load(0),'../escape.jpg')}\"/>"
                          "<img src=\"{#Out(Load('../secret.png'),'secret.png')}\"/></body></html>"},
        {"detail.htm", "<html><body><img src=\"{#Out(Border(ResizeKeepAsp(Load(0),320,320),4,'ffffff'),"
                       "'pictures/(0).jpg')}\"/><p>#NAME0#</p></body></html>"},
    };
    spec.Extensions = {{"index.htm", "html"}, {"detail.htm", "html"}};
    spec.NumParameters = 3;
    spec.ParamSections =
        "[Page1Param1]\nName=Title\nType=QV_EDIT\nDefaultValue=Frames\nTag=#TITLE#\n"
        "[Page1Param2]\nName=Logo\nType=QV_FILE\nDefaultValue=logo.png\nDestination=images/logo.png\nTag=#LOGO#\n"
        "[Page1Param3]\nName=Escape\nType=QV_FILE\nDefaultValue=logo.png\nDestination=../escaped.png\nTag=#ESCAPE#\n";
    return spec;
}

TEST(AlbumPictures, AnAlbumGetsItsPicturesAndFilesAndNothingLeavesIt) {
    qvtest::ScopedHive hive;
    qvtest::TempFolder temp;
    qvtest::InstalledPrompt prompt;
    qvtest::ShellOpenRecorder opener;

    const std::string templateFolder = temp / "template/";
    tmpltest::WriteTemplate(templateFolder, FramesTemplate());
    const std::string png = EncodeWithQt(SolidBitmap(8, 8, 0xFF8000FF), "png").toStdString();
    qvtest::WriteFile(templateFolder + "logo.png", png);
    qvtest::WriteFile(templateFolder + "preview.jpg", EncodeWithQt(SolidBitmap(8, 8, 0), "jpg").toStdString());
    qvtest::WriteFile(templateFolder + "style.css", "body { margin: 0; }\n");
    qvtest::WriteFile(templateFolder + "img/bg.gif", EncodeWithQt(SolidBitmap(4, 4, 0x336699FF), "gif").toStdString());
    qvtest::WriteFile(templateFolder + "theme.thm", "an old package");
    qvtest::WriteFile(temp / "secret.png", png);

    CPluginManager manager;
    CQuiveraImpl album;
    ASSERT_TRUE(tmpltest::SelectWebloomTemplate(manager, album, templateFolder));
    album.Processor = CGProcessor(pixwright::NewPlainImage);  // images the test can count
    std::vector<std::string> photos;
    for (int i = 0; i < 3; ++i) {
        photos.push_back(temp / ("photos/" + std::to_string(i) + ".jpg"));
        QByteArray picture = EncodeWithQt(SolidBitmap(640, 480, 0x3366CCFF), "jpg");
        if (i == 2) picture = pixtest::WithTags(picture, {6, std::nullopt, {{"Exif.Image.Make", "Nikon"}}});
        qvtest::WriteFile(photos.back(), picture.toStdString());
        AlbumImage image;
        image.Path = photos.back().c_str();
        image.Name = ("Photo " + std::to_string(i)).c_str();
        album.Images.push_back(image);
    }
    album.AlbumPath = (temp / "album").c_str();
    ASSERT_EQ(album.GetTemplateParams(nullptr), QV_OK);
    qvtest::SetUserValue(album, "JPEGQuality", "", 85);
    qvtest::ScriptedProgress progress;
    album.SetProgressDisplay(&progress);
    const std::vector<std::string> outside = qvtest::ListTree(temp.path());
    const int images = pixwright::LivePlainImages();
    const int decodes = pixwright::PictureDecodes();

    ASSERT_EQ(album.Generate(), QV_OK);

    std::map<std::string, std::string> made;
    for (const std::string& name : qvtest::ListTree(temp / "album")) {
        const QImage picture(QString::fromStdString(temp / ("album/" + name)));
        made[name] = name.back() == '/' ? "" : picture.isNull() ? "file" : std::to_string(picture.width()) + "x" + std::to_string(picture.height());
    }
    EXPECT_EQ(made, (std::map<std::string, std::string>{
                        {"detail0.html", "file"}, {"detail1.html", "file"}, {"detail2.html", "file"},
                        {"images/", ""}, {"images/logo.png", "8x8"}, {"img/", ""}, {"img/bg.gif", "file"},
                        {"index0.html", "file"}, {"logo.png", "8x8"}, {"pictures/", ""}, {"pictures/0.jpg", "328x248"},
                        {"pictures/1.jpg", "328x248"}, {"pictures/2.jpg", "248x328"}, {"style.css", "file"},
                        {"thumbs/", ""}, {"thumbs/0.jpg", "80x60"}, {"thumbs/1.jpg", "80x60"}, {"thumbs/2.jpg", "60x80"}}));
    std::vector<std::string> after = qvtest::ListTree(temp.path());
    after.erase(std::remove_if(after.begin(), after.end(), [](const std::string& name) { return name.rfind("album/", 0) == 0; }),
                after.end());
    EXPECT_EQ(after, outside) << "nothing was written outside the album";
    EXPECT_EQ(qvtest::ReadFile(temp / "album/img/bg.gif"), qvtest::ReadFile(templateFolder + "img/bg.gif"));
    const std::string index = qvtest::ReadFile(temp / "album/index0.html");
    EXPECT_NE(index.find("<a href=\"detail2.html\"><img src=\"thumbs/2.jpg\" /></a>"), std::string::npos) << index;
    EXPECT_EQ(pixwright::LivePlainImages(), images);
    EXPECT_EQ(pixwright::PictureDecodes() - decodes, 3) << "each photo decoded once for its thumbnail and its picture";

    // The user hears of the failed pictures once, and the log opens.
    EXPECT_EQ(prompt.asked, std::vector<std::string>{"There were some errors while processing images.\n"
                                                     "The resulting album may contain broken links."});
    const std::string logPath = qv::ProgramPath() + ".log";
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{logPath});

    std::vector<std::string> log = qvtest::Lines(qvtest::ReadFile(logPath));
    ASSERT_EQ(log.size(), 9u + 4 + 3 + 2 + 8);
    const std::string albumFolder = temp / "album/";
    std::vector<std::string> pages(log.begin() + 9, log.begin() + 13);
    EXPECT_EQ(pages, (std::vector<std::string>{"Page processed: " + albumFolder + "detail0.html",
                                               "Page processed: " + albumFolder + "detail1.html",
                                               "Page processed: " + albumFolder + "detail2.html",
                                               "Page processed: " + albumFolder + "index0.html"}));
    std::vector<std::string> copies(log.begin() + 13, log.begin() + 16);
    std::sort(copies.begin(), copies.end());  // in the order the file system lists them
    EXPECT_EQ(copies, (std::vector<std::string>{
                          "File copied OK: " + templateFolder + "img/bg.gif -> " + albumFolder + "img/bg.gif",
                          "File copied OK: " + templateFolder + "logo.png -> " + albumFolder + "logo.png",
                          "File copied OK: " + templateFolder + "style.css -> " + albumFolder + "style.css"}));
    EXPECT_EQ(std::vector<std::string>(log.begin() + 16, log.end()),
              (std::vector<std::string>{
                  "QV_FILE copied OK: " + templateFolder + "logo.png -> " + albumFolder + "images/logo.png",
                  "Failed to copy QV_FILE: " + templateFolder + "logo.png -> ../escaped.png",
                  "Error processing: ../secret.png -> secret.png. Failed in function: Load",
                  "Error processing: " + photos[0] + " -> ../escape.jpg. Failed in function: CreateFile",
                  "Processed OK: " + photos[0] + " -> pictures/0.jpg.",
                  "Processed OK: " + photos[0] + " -> thumbs/0.jpg.",
                  "Processed OK: " + photos[1] + " -> pictures/1.jpg.",
                  "Processed OK: " + photos[1] + " -> thumbs/1.jpg.",
                  "Processed OK: " + photos[2] + " -> pictures/2.jpg.",
                  "Processed OK: " + photos[2] + " -> thumbs/2.jpg.",
              }));
    EXPECT_EQ(progress.steps.back(), "87 Graphic processing on: thumbs/2.jpg");
}

}  // namespace
