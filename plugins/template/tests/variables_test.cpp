#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation_fixture.h"
#include "picture_fixtures.h"
#include "plugin_exception.h"
#include "variables.h"

namespace {

using qv::tmpl::ParseImageNumber;
using qv::tmpl::ResolvePageNumber;
using qv::tmpl::TemplatePage;
using qv::tmpl::VariableVocabulary;
using tmpltest::GenerationFixture;
using tmpltest::OneLine;
using tmpltest::TemplateSpec;
using tmpltest::WrittenPage;

TEST(Variables, PictureNumbersAreTheDigitsAtTheEnd) {
    struct Case {
        const char* Variable;
        int Number;
    };
    const Case cases[] = {
        {"IMG0", 0},   {"NAME12", 12}, {"INFOwidth3", 3}, {"EXIFcustom(271)2", 2}, {"GALLERY+1", 1},
        {"gallery++", 0}, {"DETAIL-", 0}, {"IMG", -1},    {"", -1},               {"IMG99999999999", 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseImageNumber(c.Variable), c.Number) << c.Variable;
}

TEST(Variables, PageNumbersCountFromThePass) {
    struct Case {
        const char* Variable;
        int Pass;
        bool Resolved;
        int Number;
    };
    const Case cases[] = {
        {"GALLERY+1", 2, true, 3}, {"gallery++", 2, true, 3}, {"gallery-1", 2, true, 1}, {"gallery--", 2, true, 1},
        {"GALLERY5", 2, true, 5},  {"gallery+++", 0, true, 2}, {"gallery+-", 4, true, 4}, {"gallery+12", 1, true, 13},
        {"gallery-1", 0, true, -1}, {"GALLERY", 2, false, -1}, {"gallery+99999999999", 1, true, 2147483647},
    };
    for (const Case& c : cases) {
        int number = -7;
        EXPECT_EQ(ResolvePageNumber(c.Variable, c.Pass, &number), c.Resolved) << c.Variable;
        if (c.Resolved) {
            EXPECT_EQ(number, c.Number) << c.Variable;
        }
    }
}

TEST(Variables, VariablesAreClassifiedByTheirFirstWord) {
    TemplatePage index;
    index.Path = "index.htm";
    TemplatePage detail;
    detail.Path = "pages\\detail.view.htm";
    VariableVocabulary vocabulary({index, detail});
    struct Case {
        const char* Variable;
        int Class;
    };
    const Case cases[] = {
        {"IMG0", qv::tmpl::kPictureFile},        {"name1", qv::tmpl::kPictureTitle},
        {"INDEX+1", qv::tmpl::kAlbumPosition},  // before the page of that name
        {"FOLDER2", qv::tmpl::kPictureFolder},   {"Description0", qv::tmpl::kPictureDescription},
        {"UNIQID3", qv::tmpl::kFingerprint},     {"INFOwidth0", qv::tmpl::kPictureInfo},
        {"EXIFdate0", qv::tmpl::kExifText},      {"pages\\DETAIL4", qv::tmpl::kPageFile},
        {"detail4", qv::tmpl::kNotVariable},     {"TITLE", qv::tmpl::kNotVariable},
    };
    for (const Case& c : cases) {
        int number = 0;
        EXPECT_EQ(vocabulary.ClassifyVariable(c.Variable, &number), c.Class) << c.Variable;
    }
}

TEST(Variables, TheNextVariableIsTheFirstOccurrenceOfAWordThatHasANumber) {
    TemplatePage gallery;
    gallery.Path = "gallery.htm";
    VariableVocabulary vocabulary({gallery});
    struct Case {
        const char* Text;
        bool Found;
        size_t Start;
        size_t End;
    };
    const Case cases[] = {
        {"a #NAME1# b", true, 2, 8},
        {"#name1# #img0#", true, 8, 13},    // the words are tried in their order, IMG first
        {"#IMG# #IMG0#", false, 0, 0},      // only the first occurrence of a word is looked at
        {"#IMG# #NAME0#", true, 6, 12},
        {"#gallery+1#", true, 0, 10},
        {"#TITLE# #", false, 0, 0},
        {"one # only", false, 0, 0},
    };
    for (const Case& c : cases) {
        size_t start = 99;
        size_t end = 99;
        ASSERT_EQ(vocabulary.FindNextVariable(c.Text, &start, &end), c.Found) << c.Text;
        if (!c.Found) continue;
        EXPECT_EQ(start, c.Start) << c.Text;
        EXPECT_EQ(end, c.End) << c.Text;
    }
}

class VariablePass : public GenerationFixture {
protected:
    std::vector<std::string> Pages(const std::string& content, const qv::tmpl::PluginFlavour& flavour = qv::tmpl::kWebloom) {
        TemplateSpec spec;
        spec.PluginName = flavour.Id;
        spec.Pages = {{"page.htm", content}};
        std::vector<std::string> texts;
        for (const WrittenPage& page : Generate(spec, flavour)) texts.push_back(page.Name + " " + OneLine(page.Text));
        return texts;
    }
};

TEST_F(VariablePass, PictureTextsAreFlattened) {
    AddPicture("lake.jpg", "Lake \"blue\"\nview", "Line one\r\nLine two\tend");
    host.pictures[0].Album = "day\t1";
    const std::string page = "<p>#NAME0#|#FOLDER0#|#DESCRIPTION0#|#INDEX0#|#UNIQID0#</p>";
    EXPECT_EQ(Pages(page), std::vector<std::string>{"page0.htm <p>Lake  blue  view|day 1|Line one<br/>Line two end|0|v1id0</p>"});
    EXPECT_EQ(Pages(page, qv::tmpl::kCorvane),
              std::vector<std::string>{"page0.htm <p>Lake  blue  view|day 1|Line one&#x0D;&#x0A;Line two end|0|v1id0</p>"});
}

TEST_F(VariablePass, EachPictureIsCopiedOnceWhateverNamesIt) {
    AddPicture("lake.jpg", "Lake");
    AddPicture("boat.png", "Boat");
    TemplateSpec spec;
    spec.Pages = {{"a.htm", "<p><img src=\"#IMG0#\"/>#IMG1#</p>"}, {"b.htm", "<p>#IMG1# #IMG0#</p>"}};
    std::vector<std::string> texts;
    for (const WrittenPage& page : Generate(spec)) texts.push_back(page.Name + " " + OneLine(page.Text));
    EXPECT_EQ(texts, (std::vector<std::string>{"a0.htm <p><img src=\"src/0.jpg\" />src/1.png</p>",
                                               "b0.htm <p>src/1.png src/0.jpg</p>"}));
    EXPECT_EQ(host.copies, (std::vector<std::string>{"0 src/0.jpg", "1 src/1.png"}));
    // Every use still reports progress, through which the user can cancel.
    EXPECT_EQ(host.progress, (std::vector<std::string>{"0 Transfering src/0.jpg", "25 Transfering src/1.png",
                                                       "75 Transfering src/1.png", "75 Transfering src/0.jpg"}));
    EXPECT_EQ(qvtest::ReadFile(AlbumFolder() + "/src/1.png"), qvtest::ReadFile(host.pictures[1].Path));
}

TEST_F(VariablePass, CancellingWhileAPictureIsCopiedEndsTheRun) {
    AddPicture("lake.jpg", "Lake");
    AddPicture("boat.jpg", "Boat");
    host.cancelAtProgress = 2;
    TemplateSpec spec;
    spec.Pages = {{"page.htm", "<p>#IMG0#</p>"}};
    try {
        Generate(spec);
        ADD_FAILURE() << "not cancelled";
    } catch (const qv::tmpl::PluginException& failure) {
        EXPECT_EQ(failure.Code, qv::tmpl::kCancelledByUser);
    }
    EXPECT_EQ(host.copies, std::vector<std::string>{"0 src/0.jpg"});
}

TEST_F(VariablePass, PlaceholdersStandForPicturesPastTheEnd) {
    AddPicture("lake.jpg", "Lake");
    TemplateSpec spec;
    spec.Extra = "EmptyPhoto=images/empty.gif\n";
    spec.Pages = {{"page.htm", "<p>#IMG1#|#NAME1#|#INDEX1#|#DESCRIPTION1#|#INFOwidth1#|#EXIFdate1#|#UNIQID1#</p>"}};
    std::vector<WrittenPage> pages = Generate(spec);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(OneLine(pages[0].Text), "<p>images/empty.gif||||||negative_image_id</p>");
    EXPECT_TRUE(host.copies.empty());
}

TEST_F(VariablePass, InformationAndExifComeFromThePictureFile) {
    pixtest::Tags tags;
    tags.others = {{"Exif.Image.Make", "Can<on> & \"Co\""},
                   {"Exif.Image.Model", "EOS\n5"},
                   {"Exif.Photo.DateTimeOriginal", "2024:05:17 14:03:22"},
                   {"Exif.Photo.ISOSpeedRatings", "200"}};
    std::string path = temp / "photos/lake.jpg";
    qvtest::WriteFile(path, pixtest::WithTags(pixtest::EncodeWithQt(pixtest::SolidBitmap(64, 48, 0x3366CCFF), "jpg"), tags)
                                .toStdString());
    host.AddPicture("Lake", "", "", path);
    host.AddPicture("Missing", "", "", temp / "photos/missing.jpg");
    const size_t kilobytes = (qvtest::ReadFile(path).size() + 512) / 1024;

    TemplateSpec spec;
    spec.Pages = {{"page.htm",
                   "<p>#INFOwidth0#x#INFOheight0# #INFOfilesize0#|#INFOWIDTH0#|#INFOdepth0#|#EXIFcamera0#|"
                   "#EXIFmodel0#|#EXIFdate0#|#EXIFiso0#|#EXIFcustom(271)0#|#EXIFcustom()0#|#EXIFcustom(0)0#|"
                   "#EXIFlens0#|#INFOwidth1#|#EXIFcamera1#</p>"}};
    std::vector<WrittenPage> pages = Generate(spec);
    ASSERT_EQ(pages.size(), 1u);
    const std::string error = "Error in struct parameter";
    EXPECT_EQ(OneLine(pages[0].Text), "<p>64x48 " + std::to_string(kilobytes) + " Kb|" + error + "|" + error +
                                          "|Can&lt;on&gt; &amp;  Co |EOS 5|2024-05-17 14:03:22|200|Can&lt;on&gt; &amp;  Co |" +
                                          error + "|" + error + "|" + error + "||</p>");
}

TEST_F(VariablePass, PicturesAreReadOnceForAllTheirVariables) {
    AddPicture("lake.jpg", "Lake", "", 64, 48);
    TemplateSpec spec;
    spec.Pages = {{"a.htm", "<p>#INFOwidth0# #EXIFdate0# #UNIQID0#</p>"},
                  {"b.htm", "<p>#INFOheight0# #EXIFdate0# #UNIQID0# #UNIQID0#</p>"}};
    int opened = 0;
    host.onOpenFile = [&](const std::string&) { ++opened; };
    std::vector<WrittenPage> pages = Generate(spec);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(OneLine(pages[1].Text), "<p>48  v1id0 v1id0</p>");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(host.fingerprintsAsked, std::vector<int>{0});
}

TEST_F(VariablePass, EveryPictureGetsItsOwnDetailPage) {
    for (int i = 0; i < 6; ++i) AddPicture("p" + std::to_string(i) + ".jpg", "P" + std::to_string(i));
    TemplateSpec spec;
    spec.Extra = "EmptyPhoto=empty.gif\n";
    spec.Pages = {
        {"gallery.htm",
         "<p><a href=\"#DETAIL0#\">#NAME0#</a><a href=\"#DETAIL1#\">#NAME1#</a><a href=\"#DETAIL2#\">#NAME2#</a>"
         "<a href=\"#DETAIL3#\">#NAME3#</a>|#GALLERY-1#|#GALLERY+1#|#gallery++#|#GALLERY5#|#INDEX+1#</p>"},
        {"detail.htm", "<p>#NAME0# #DETAIL-1# #DETAIL+1# #detail--#</p>"},
    };
    std::vector<std::string> texts;
    for (const WrittenPage& page : Generate(spec)) texts.push_back(page.Name + " " + OneLine(page.Text));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "detail0.htm <p>P0 detail-1.htm detail1.htm detail-1.htm</p>",
                         "detail1.htm <p>P1 detail0.htm detail2.htm detail0.htm</p>",
                         "detail2.htm <p>P2 detail1.htm detail3.htm detail1.htm</p>",
                         "detail3.htm <p>P3 detail2.htm detail4.htm detail2.htm</p>",
                         "detail4.htm <p>P4 detail3.htm detail5.htm detail3.htm</p>",
                         "detail5.htm <p>P5 detail4.htm detail6.htm detail4.htm</p>",
                         "gallery0.htm <p><a href=\"detail0.htm\">P0</a><a href=\"detail1.htm\">P1</a>"
                         "<a href=\"detail2.htm\">P2</a><a href=\"detail3.htm\">P3</a>|gallery-1.htm|gallery1.htm|"
                         "gallery1.htm|gallery5.htm|1</p>",
                         "gallery1.htm <p><a href=\"detail4.htm\">P4</a><a href=\"detail5.htm\">P5</a>"
                         "<a href=\"\"></a><a href=\"\"></a>|gallery0.htm|gallery2.htm|gallery2.htm|gallery5.htm|5</p>",
                     }));
}

TEST_F(VariablePass, PictureTextsThatNameVariablesDoNotRepeatForever) {
    AddPicture("lake.jpg", "#NAME0#", "see #DESCRIPTION0# and #DESCRIPTION0#");
    TemplateSpec spec;
    spec.Pages = {{"page.htm", "<p>#NAME0#|#DESCRIPTION0#|#IMG#|# one</p>"}};
    std::vector<WrittenPage> pages = Generate(spec);
    ASSERT_EQ(pages.size(), 1u);
    // Each round puts the texts in once more; after the last one they stay.
    const std::string text = OneLine(pages[0].Text);
    EXPECT_EQ(text.substr(0, 15), "<p>#NAME0#|see ");
    EXPECT_NE(text.find("#DESCRIPTION0#"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 16), "|#IMG#|# one</p>");
}

}  // namespace
