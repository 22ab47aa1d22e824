// What each build writes into its pages: Corvane's .xml pages in UTF-16, and the apostrophes of
// substituted texts in both builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation_fixture.h"

namespace {

using qv::tmpl::kCorvane;
using qv::tmpl::kWebloom;
using tmpltest::GenerationFixture;
using tmpltest::OneLine;
using qvtest::Param;
using tmpltest::TemplateSpec;
using tmpltest::WrittenPage;

// The bytes of a UTF-16 page as the album player reads it.
std::string Utf16File(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class FlavourPages : public GenerationFixture {
protected:
    FlavourPages() {
        spec_.ParamSections = "[Page1Param1]\nName=Title\nType=QV_EDIT\nTag=#TITLE#\n";
        spec_.NumParameters = 1;
    }

    void SetTitle(const char* title) {
        qv_vector<QVParamInfo> params;
        params.PushBack(Param("Title", QV_EDIT, QV_VALUE_INPUTED, 0, title));
        host.SetTemplateParams(params);
    }

    // Runs the template's pages for the flavour, writing them into the album folder.
    void Run(const qv::tmpl::PluginFlavour& flavour) {
        spec_.PluginName = flavour.Id;
        int id = InstallTemplate(spec_, flavour);
        qv::tmpl::CTemplateInstaller installer(flavour, true);
        qv::tmpl::GenerationContext context(id, installer, &host);
        EXPECT_TRUE(context.RunGeneration());
    }

    std::string Album(const std::string& name) { return qvtest::ReadFile(AlbumFolder() + "/" + name); }

    TemplateSpec spec_;
};

TEST_F(FlavourPages, CorvaneWritesItsXmlPagesInUtf16) {
    SetTitle("Tom's trip");
    // The title puts a two-byte character across the 1024th byte of the page's text. A CDATA
    // section is written as its bare text, its line breaks as they are.
    const std::string head = "<gallery>\n    <title>Tom&apos;s trip</title>\n    <image name=\"";
    const size_t padding = 1023 - head.size();
    AddPicture("a.jpg", std::string(padding, 'x') + "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x85", "Line one\r\nLine two");
    const std::string page =
        "<gallery><title>#TITLE#</title><image name=\"#NAME0#\"/>"
        "<caption>#DESCRIPTION0#</caption><text><![CDATA[#DESCRIPTION0#]]></text></gallery>";
    spec_.Pages = {{"gallery.htm", page}, {"upper.xml", page}, {"notes.xml", page}};
    spec_.Extensions = {{"gallery.htm", "xml"}, {"upper.xml", "XML"}, {"notes.xml", "txt"}};
    Run(kCorvane);

    const std::u16string expected = u"<gallery>\n    <title>Tom&apos;s trip</title>\n    <image name=\"" +
                                    std::u16string(padding, u'x') +
                                    u"é € 🌅\" />\n    <caption>Line one&#x0D;&#x0A;Line two</caption>\n"
                                    u"    <text>Line one\nLine two\n    </text>\n</gallery>\n";
    EXPECT_EQ(Album("gallery0.xml"), Utf16File(expected));
    EXPECT_EQ(Album("upper0.XML"), Utf16File(expected));
    // Pages with other extensions stay as the XML model writes them.
    const std::string notes = Album("notes0.txt");
    EXPECT_EQ(notes.substr(0, head.size()), head);
    EXPECT_NE(notes.find("\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x85\" />\n"), std::string::npos);
    EXPECT_NE(notes.find("<text>Line one\r\nLine two\n    </text>"), std::string::npos);
}

TEST_F(FlavourPages, WebloomWritesXmlPagesAsTheXmlModelDoes) {
    SetTitle("Tom's trip");
    AddPicture("a.jpg", "Caf\xC3\xA9");
    spec_.Pages = {{"gallery.htm", "<gallery><title>#NAME0#</title></gallery>"}};
    spec_.Extensions = {{"gallery.htm", "xml"}};
    Run(kWebloom);
    EXPECT_EQ(Album("gallery0.xml"), "<gallery>\n    <title>Caf\xC3\xA9</title>\n</gallery>\n");
}

TEST_F(FlavourPages, SubstitutedApostrophesReachThePageOnceEscaped) {
    AddPicture("a.jpg", "a");
    spec_.Pages = {{"page.htm", "<p title=\"#TITLE#\"><!--#TITLE#-->#TITLE#<b>&lt; #TITLE#</b></p>"}};
    struct Case {
        const char* Title;
        const qv::tmpl::PluginFlavour* Flavour;
        std::string Expected;
    };
    const Case cases[] = {
        // Webloom texts keep the reference; in attribute values it becomes the character it stands
        // for, which browsers show the same; a text the model escapes gets the character too.
        {"Tom's trip", &kWebloom,
         "<p title=\"Tom\xE2\x80\x99s trip\"><!--Tom&#146;s trip-->Tom&#146;s trip<b>&lt; Tom\xE2\x80\x99s trip</b></p>"},
        {"Tom's \"trip\"", &kWebloom,
         "<p title='Tom\xE2\x80\x99s \"trip\"'><!--Tom&#146;s \"trip\"-->Tom&#146;s \"trip\""
         "<b>&lt; Tom\xE2\x80\x99s &quot;trip&quot;</b></p>"},
        // Corvane escapes texts and attribute values alike: the apostrophe is written once as
        // &apos; where the markup needs it.
        {"Tom's trip", &kCorvane, "<p title=\"Tom's trip\"><!--Tom&apos;s trip-->Tom&apos;s trip<b>&lt; Tom&apos;s trip</b></p>"},
        {"Tom's \"trip\"", &kCorvane,
         "<p title='Tom&apos;s \"trip\"'><!--Tom&apos;s \"trip\"-->Tom&apos;s &quot;trip&quot;"
         "<b>&lt; Tom&apos;s &quot;trip&quot;</b></p>"},
    };
    for (const Case& c : cases) {
        SetTitle(c.Title);
        spec_.PluginName = c.Flavour->Id;
        std::vector<WrittenPage> pages = Generate(spec_, *c.Flavour);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(OneLine(pages[0].Text), c.Expected) << c.Title << " " << c.Flavour->Id;
    }
}

}  // namespace
