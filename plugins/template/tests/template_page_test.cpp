#include <gtest/gtest.h>

#include <string>

#include "template_page.h"
#include "test_support.h"

namespace {

using qv::tmpl::LoadTemplatePage;
using qv::tmpl::TemplatePage;

TemplatePage Page(const std::string& path, const std::string& extension = "htm") {
    TemplatePage page;
    page.Path = path;
    page.OutFileExtension = extension;
    return page;
}

TEST(TemplatePage, PagesWrittenAsHtmOrHtmlBeginWithTheSavedFromMark) {
    qvtest::TempFolder folder;
    qvtest::WriteFile(folder / "pages/index.htm", "<html><body>#TITLE#</body></html>");
    struct Case {
        std::string Extension;
        bool Marked;
    };
    const Case cases[] = {{"htm", true}, {"html", true}, {"HTML", false}, {"php", false}, {"xml", false}};
    for (const Case& c : cases) {
        TiXmlDocument doc;
        std::string message;
        ASSERT_TRUE(LoadTemplatePage(folder.path(), Page("pages\\index.htm", c.Extension), qv::tmpl::kWebloom, &doc,
                                     &message));
        const TiXmlComment* mark = doc.FirstChild() ? doc.FirstChild()->ToComment() : nullptr;
        EXPECT_EQ(mark != nullptr, c.Marked) << c.Extension;
        if (mark) {
            EXPECT_STREQ(mark->Value(), " saved from url=(0013)about:internet ");
        }
        EXPECT_NE(doc.FirstChildElement("html"), nullptr);
    }
}

TEST(TemplatePage, TheFlavourChoosesThePrintMode) {
    qvtest::TempFolder folder;
    qvtest::WriteFile(folder / "gallery.xml", "<gallery/>");
    for (const qv::tmpl::PluginFlavour* flavour : {&qv::tmpl::kWebloom, &qv::tmpl::kCorvane}) {
        TiXmlDocument doc;
        std::string message;
        ASSERT_TRUE(LoadTemplatePage(folder.path(), Page("gallery.xml", "xml"), *flavour, &doc, &message));
        EXPECT_EQ(doc.HtmlPrintMode(), flavour->HtmlPrintMode) << flavour->Id;
    }
}

TEST(TemplatePage, UnreadablePagesAndPagesOutsideTheFolderGiveTheParserMessage) {
    qvtest::TempFolder parent;
    const std::string folder = parent / "Blue";
    qvtest::WriteFile(parent / "outside.htm", "<html/>");
    qvtest::WriteFile(folder + "/bad.htm", "<html>\n  <p>\n  </b>\n</html>");
    struct Case {
        std::string Path;
        std::string Message;
    };
    const Case cases[] = {
        {"missing.htm", "File: " + folder + "/missing.htm\nRow: 1\nColumn: 1\n\nFailed to open file"},
        {"../outside.htm", "File: " + folder + "/../outside.htm\nRow: 1\nColumn: 1\n\nFailed to open file"},
        {"", "File: " + folder + "\nRow: 1\nColumn: 1\n\nFailed to open file"},
        {"bad.htm", "File: " + folder + "/bad.htm\nRow: 3\nColumn: 3\n\nError reading end tag."},
    };
    for (const Case& c : cases) {
        TiXmlDocument doc;
        std::string message;
        EXPECT_FALSE(LoadTemplatePage(folder, Page(c.Path), qv::tmpl::kWebloom, &doc, &message)) << c.Path;
        EXPECT_EQ(message, "Template parser error.\n\n" + c.Message);
    }
}

}  // namespace
