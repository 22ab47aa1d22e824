// CASE and FOR: the rule alone over parsed pages, then within whole generation runs, where the
// content they leave is substituted like any other.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case_for.h"
#include "generation_fixture.h"
#include "plugin_exception.h"

namespace {

using qv::tmpl::CCaseForRule;
using qv::tmpl::CPageWalk;
using qv::tmpl::CPixwright;
using tmpltest::GenerationFixture;
using tmpltest::OneLine;
using qvtest::Param;
using tmpltest::TemplateSpec;
using tmpltest::WrittenPage;

std::string Printed(const TiXmlNode& node) {
    std::string out;
    node.StreamOut(&out);
    return OneLine(out);
}

qv_vector<QVImageInfo> Pictures(int count) {
    qv_vector<QVImageInfo> pictures;
    for (int i = 0; i < count; ++i) {
        QVImageInfo picture;
        picture.Index = i;
        pictures.PushBack(picture);
    }
    return pictures;
}

// A rule over a list parameter Style set to Dark and an album of ten pictures whose current pass
// starts at picture 8.
class CaseForRule : public ::testing::Test {
protected:
    CaseForRule() : cursor_(Pictures(10), "") {
        params_.PushBack(Param("Number", QV_INT, QV_VALUE_DEFAULT, 7));
        QVParamInfo style = Param("Style", QV_COMBOBOX, QV_VALUE_ENUM, 0, "Light");
        style.Values.PushBack(Param("", QV_COMBOBOX, QV_VALUE_INPUTED, 0, "Dark").Values[0]);
        params_.PushBack(style);
        cursor_.BeginPage();
        cursor_.NextPass();
        QVImageInfo picture;
        cursor_.Fetch(7, &picture);
        cursor_.NextPass();
        walk_.AddElementRule(std::make_unique<CCaseForRule>(params_, cursor_));
    }

    // The page after the walk, on one line; its input must parse.
    std::string Walked(const std::string& page) {
        TiXmlDocument doc;
        EXPECT_TRUE(doc.Parse(page)) << page;
        walk_.WalkPageNode(doc);
        return Printed(doc);
    }

    std::string AsParsed(const std::string& page) {
        TiXmlDocument doc;
        EXPECT_TRUE(doc.Parse(page)) << page;
        return Printed(doc);
    }

    qv_vector<QVParamInfo> params_;
    CPixwright cursor_;
    CPageWalk walk_;
};

TEST_F(CaseForRule, ForRepeatsItsContentForEachNumber) {
    ASSERT_EQ(cursor_.PassStart(), 8);
    struct Case {
        std::string Page;
        std::string Expected;
    };
    const Case cases[] = {
        {"<p><FOR INDEX=\"$i\" START=\"1\" END=\"4\"><b>Picture $i</b></FOR></p>",
         "<p><b>Picture 1</b><b>Picture 2</b><b>Picture 3</b></p>"},
        // DIFF counts steps from START when there is no END.
        {"<p><FOR INDEX=\"k\" DIFF=\"3\" STEP=\"2\"><i n=\"k\">k</i></FOR></p>",
         "<p><i n=\"0\">0</i><i n=\"2\">2</i><i n=\"4\">4</i></p>"},
        {"<p><for index=\"k\" start=\"-2\" end=\"1\"><i>k</i></for></p>", "<p><i>-2</i><i>-1</i><i>0</i></p>"},
        // Numbers that do not read as decimal read as hexadecimal.
        {"<p><FOR INDEX=\"v\" START=\"c\" END=\"f\"><i>v</i></FOR></p>", "<p><i>12</i><i>13</i><i>14</i></p>"},
        // Every child is copied in order; the loop name is replaced in attribute values, texts and
        // comments, never in element names.
        {"<p><FOR INDEX=\"b\" END=\"2\"><b b=\"b-b\">b</b><!--b--></FOR></p>",
         "<p><b b=\"0-0\">0</b><!--0--><b b=\"1-1\">1</b><!--1--></p>"},
        {"<p><FOR INDEX=\"\" END=\"2\"><i>x</i></FOR></p>", "<p><i>x</i><i>x</i></p>"},
        // Nested loops: the inner ones are resolved in every copy of the outer.
        {"<table><FOR INDEX=\"$r\" END=\"2\"><tr><FOR INDEX=\"$c\" END=\"3\"><td>$r.$c</td></FOR></tr></FOR></table>",
         "<table><tr><td>0.0</td><td>0.1</td><td>0.2</td></tr><tr><td>1.0</td><td>1.1</td><td>1.2</td></tr></table>"},
        // No copies: an empty range, a STEP that never reaches END, numbers that read as nothing.
        {"<p>a<FOR INDEX=\"i\" START=\"2\" END=\"2\"><i>i</i></FOR></p>", "<p>a</p>"},
        {"<p>a<FOR INDEX=\"i\" START=\"3\" END=\"1\"><i>i</i></FOR></p>", "<p>a</p>"},
        {"<p>a<FOR INDEX=\"i\" END=\"5\" STEP=\"0\"><i>i</i></FOR></p>", "<p>a</p>"},
        {"<p>a<FOR INDEX=\"i\" END=\"5\" STEP=\"-1\"><i>i</i></FOR></p>", "<p>a</p>"},
        {"<p>a<FOR INDEX=\"i\" DIFF=\"4\" STEP=\"-1\"><i>i</i></FOR></p>", "<p>a</p>"},
        {"<p>a<FOR INDEX=\"i\" END=\"zz\"><i>i</i></FOR></p>", "<p>a</p>"},
        {"<p>a<FOR INDEX=\"i\" END=\"2000000000\"/></p>", "<p>a</p>"},
        // Without INDEX the element stays as written.
        {"<p><FOR START=\"0\" END=\"2\"><i>i</i></FOR></p>", "<p><FOR START=\"0\" END=\"2\"><i>i</i></FOR></p>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Walked(c.Page), AsParsed(c.Expected)) << c.Page;
}

TEST_F(CaseForRule, CaseKeepsOrDropsItsContent) {
    struct Case {
        std::string Page;
        bool Kept;
    };
    const Case cases[] = {
        // The first attribute names a parameter: its value decides, without regard to case.
        {"<CASE style=\"dark\">", true},
        {"<CASE STYLE=\"DARK\" index=\"0\">", true},
        {"<CASE Style=\"light\">", false},
        {"<CASE Number=\"7\">", true},
        {"<CASE Number=\"07\">", false},
        // Otherwise a position of the pass: pictures 8 and 9 exist, 10 and 11 do not.
        {"<CASE index=\"1\" IMG=\"valid\">", true},
        {"<CASE index=\"1\">", false},
        {"<CASE index=\"3\" IMG=\"VALID\">", false},
        {"<CASE index=\"3\">", true},
        {"<CASE index=\"2\" img=\"valid\">", false},
        {"<CASE index=\"+0\" IMG=\"valid\">", true},
        {"<CASE index=\"-1\" IMG=\"valid\">", false},
        {"<CASE index=\"-1\">", true},
        {"<CASE index=\"0\" IMG=\"yes\">", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Walked("<p>" + c.Page + "<b>in</b>side</CASE></p>"), AsParsed(c.Kept ? "<p><b>in</b>side</p>" : "<p></p>"))
            << c.Page;
    }
    // What CASE cannot decide on stays as written, as does every other element.
    for (const std::string page : {"<p><CASE><b>in</b></CASE></p>", "<p><CASE index=\"x\"><b>in</b></CASE></p>",
                                   "<p><CASE other=\"1\"><b>in</b></CASE></p>",
                                   "<head><title>t</title><PREPROCESS a=\"1\"/></head>"}) {
        EXPECT_EQ(Walked(page), AsParsed(page)) << page;
    }
}

TEST_F(CaseForRule, TheCopiesOfOnePageAreBounded) {
    const std::string bound = std::to_string(qv::tmpl::kMaxRepeatedNodes);
    auto codeOf = [&](const std::string& page) {
        try {
            Walked(page);
        } catch (const qv::tmpl::PluginException& e) {
            EXPECT_EQ(e.Detail, "FOR repeats more than " + bound + " nodes on one page");
            return e.Code;
        }
        return 0;
    };
    EXPECT_EQ(codeOf("<p><FOR INDEX=\"i\" END=\"" + bound + "\"><i/></FOR></p>"), 0);
    EXPECT_EQ(codeOf("<p><FOR INDEX=\"i\" END=\"" + bound + "\"><i>i</i></FOR></p>"), 4);
    EXPECT_EQ(codeOf("<p><FOR INDEX=\"i\" START=\"-2147483648\" END=\"2147483647\"><i/></FOR></p>"), 4);
    EXPECT_EQ(codeOf("<p><FOR INDEX=\"i\" DIFF=\"2147483647\" STEP=\"2147483647\"><i/></FOR></p>"), 4);
    // Nested loops count together.
    EXPECT_EQ(codeOf("<FOR INDEX=\"a\" END=\"1000\"><FOR INDEX=\"b\" END=\"1000\"><i/></FOR></FOR>"), 4);
    // Each walk of a page starts its count afresh.
    const std::string half = std::to_string(qv::tmpl::kMaxRepeatedNodes / 2 + 1);
    for (int walk = 0; walk < 2; ++walk) EXPECT_EQ(codeOf("<FOR INDEX=\"i\" END=\"" + half + "\"><i/></FOR>"), 0);
}

// Whole runs: the content that CASE and FOR leave goes through keys, variables and expressions.
class CaseForPages : public GenerationFixture {
protected:
    CaseForPages() {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) AddPicture(name, name);
        spec_.ParamSections =
            "[Page1Param1]\nName=PerPage\nType=QV_INT\nDefaultValue=3\nTag=#PERPAGE#\n"
            "[Page1Param2]\nName=Wanted\nType=QV_EDIT\nDefaultValue=Dark\nTag=#WANTED#\n";
        spec_.NumParameters = 2;
        qv_vector<QVParamInfo> params;
        params.PushBack(Param("PerPage", QV_INT, QV_VALUE_DEFAULT, 3));
        params.PushBack(Param("Wanted", QV_EDIT, QV_VALUE_DEFAULT, 0, "dark"));
        params.PushBack(Param("Style", QV_COMBOBOX, QV_VALUE_INPUTED, 0, "Dark"));
        host.SetTemplateParams(params);
    }

    std::vector<std::string> Pages(const std::string& gallery) {
        spec_.Pages = {{"gallery.htm", gallery}};
        std::vector<std::string> pages;
        for (const WrittenPage& page : Generate(spec_)) pages.push_back(page.Name + " " + OneLine(page.Text));
        return pages;
    }

    TemplateSpec spec_;
};

TEST_F(CaseForPages, AGalleryShowsAsManyPicturesAPassAsAParameterSays) {
    const std::string gallery =
        "<div><FOR INDEX=\"$i\" END=\"#PERPAGE#\"><CASE index=\"$i\" IMG=\"valid\">"
        "<a href=\"#INDEX$i#\">#NAME$i# #?($i+1)?#/#NUMIMAGES#</a></CASE></FOR>"
        "<CASE Style=\"#WANTED#\"><i>dark</i></CASE><CASE Style=\"light\"><i>light</i></CASE>"
        "<NEXT><a href=\"#GALLERY+1#\">more</a></NEXT></div>";
    EXPECT_EQ(Pages(gallery),
              (std::vector<std::string>{
                  "gallery0.htm <div><a href=\"0\">a.jpg 1/5</a><a href=\"1\">b.jpg 2/5</a><a href=\"2\">c.jpg 3/5</a>"
                  "<i>dark</i><a href=\"gallery1.htm\">more</a></div>",
                  "gallery1.htm <div><a href=\"3\">d.jpg 1/5</a><a href=\"4\">e.jpg 2/5</a><i>dark</i></div>",
              }));
}

}  // namespace
