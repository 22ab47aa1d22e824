#include <gtest/gtest.h>

#include "edited_page.h"

namespace {

using postrel::EngineBody;
using postrel::SaveBackPage;

// A page as an album writes it: doctype, comments, a head the engine would rewrite, CR LF.
const std::string kPage =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
    "<!-- made by the album; <body> in a comment -->\r\n"
    "<HTML><HEAD><TITLE>Coast</TITLE>\r\n"
    "<SCRIPT>var x = \"<body>\";</SCRIPT>\r\n"
    "<STYLE>td { color: red }</STYLE></HEAD>\r\n"
    "<BODY BGCOLOR=white  TEXT='#000000'>\r\n"
    "<P ALIGN=center><IMG SRC=pictures/harbour.jpg WIDTH=90></P>\r\n"
    "<!-- navigation --><A HREF=next.html>Next</A>\r\n"
    "</BODY>\r\n"
    "</HTML>\r\n"
    "<!-- trailer -->\r\n";

const EngineBody kLoaded{"<body bgcolor=\"white\" text=\"#000000\">",
                         "\n<p align=\"center\"><img src=\"pictures/harbour.jpg\" width=\"90\"></p>\n"
                         "<!-- navigation --><a href=\"next.html\">Next</a>\n\n"};

TEST(SaveBackPage, AnUntouchedPageIsWrittenBackByteForByte) {
    EXPECT_EQ(SaveBackPage(kPage, kLoaded, kLoaded, "<html>rewritten</html>"), kPage);
}

TEST(SaveBackPage, AnEditedBodyKeepsEverythingAroundItAsWritten) {
    EngineBody edited = kLoaded;
    edited.content = "<p>New text</p>";
    std::string saved = SaveBackPage(kPage, kLoaded, edited, "");
    size_t body = kPage.find("<BODY");
    size_t end = kPage.find("</BODY>");
    size_t tagEnd = kPage.find('>', body) + 1;
    EXPECT_EQ(saved, kPage.substr(0, tagEnd) + "<p>New text</p>" + kPage.substr(end));
}

TEST(SaveBackPage, ANewBackgroundChangesOnlyTheBodyTag) {
    EngineBody edited = kLoaded;
    edited.startTag = "<body bgcolor=\"#FFFFFF\" text=\"#000000\">";
    std::string saved = SaveBackPage(kPage, kLoaded, edited, "");
    std::string expected = kPage;
    expected.replace(kPage.find("<BODY"), std::string("<BODY BGCOLOR=white  TEXT='#000000'>").size(), edited.startTag);
    EXPECT_EQ(saved, expected);
}

TEST(SaveBackPage, APageWithoutABodyTagIsTheEnginesDocument) {
    EngineBody edited{"<body>", "<b>x</b>"};
    EXPECT_EQ(SaveBackPage("<p>x</p>", {"<body>", "<p>x</p>"}, edited, "<html><body><b>x</b></body></html>"),
              "<html><body><b>x</b></body></html>");
}

TEST(SaveBackPage, APageInAnEightBitEncodingGetsTypedTextAsReferences) {
    std::string latin1 = "<html><head><meta charset=iso-8859-1></head><body>Gr\xFC\xDF</body></html>";
    EngineBody loaded{"<body>", "Gr\xC3\xBC\xC3\x9F"};
    EngineBody edited{"<body>", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x93\xB7"};
    EXPECT_EQ(SaveBackPage(latin1, loaded, edited, ""),
              "<html><head><meta charset=iso-8859-1></head><body>Gr&#252;&#223; &#8364; &#128247;</body></html>");
    std::string utf8 = "<body>Gr\xC3\xBC\xC3\x9F</body>";
    EXPECT_EQ(SaveBackPage(utf8, loaded, edited, ""), "<body>" + edited.content + "</body>");
}

TEST(FindBody, SkipsCommentsAndRawTextAndFindsTheLastEndTag) {
    struct Case {
        std::string page;
        bool found;
        std::string tag;
        std::string content;
    };
    const Case cases[] = {
        {kPage, true, "<BODY BGCOLOR=white  TEXT='#000000'>", kPage.substr(kPage.find("'>") + 2,
                                                                           kPage.find("</BODY>") - kPage.find("'>") - 2)},
        {"<body onload=\"a>b\">x</body>", true, "<body onload=\"a>b\">", "x"},
        {"<bodyx><body>y", true, "<body>", "y"},
        {"<body>y</html>", true, "<body>", "y"},
        {"<body>a</body>b</body>", true, "<body>", "a</body>b"},
        {"<!-- <body> -->", false, "", ""},
        {"<script>x", false, "", ""},
        {"<body class='open", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        postrel::BodyRange range = postrel::FindBody(c.page);
        ASSERT_EQ(range.found, c.found) << c.page;
        if (!c.found) continue;
        EXPECT_EQ(c.page.substr(range.tagBegin, range.tagEnd - range.tagBegin), c.tag);
        EXPECT_EQ(c.page.substr(range.tagEnd, range.contentEnd - range.tagEnd), c.content);
    }
}

TEST(RelativeLocalAddresses, FileAddressesInsideThePageFolderBecomeRelative) {
    struct Case {
        std::string html;
        std::string relative;
    };
    const Case cases[] = {
        {"<img src=\"file:///album/pictures/a%20b.jpg\">", "<img src=\"pictures/a b.jpg\">"},
        {"<td background=\"file:///album/bg.gif\">", "<td background=\"bg.gif\">"},
        {"<img src=\"file:///elsewhere/a.jpg\">", "<img src=\"file:///elsewhere/a.jpg\">"},
        {"<img src=\"file:///albumx/a.jpg\">", "<img src=\"file:///albumx/a.jpg\">"},
        {"<img src=\"pictures/a.jpg\">", "<img src=\"pictures/a.jpg\">"},
        {"<img src=\"http://example.com/album/a.jpg\">", "<img src=\"http://example.com/album/a.jpg\">"},
        {"<img src=\"file:///album/R&amp;D.jpg\">", "<img src=\"R&amp;amp;D.jpg\">"},
        {"<img src=\"file:///album/open", "<img src=\"file:///album/open"},
    };
    for (const Case& c : cases) EXPECT_EQ(postrel::RelativeLocalAddresses(c.html, "/album"), c.relative) << c.html;
    EXPECT_EQ(postrel::RelativeLocalAddresses(cases[0].html, ""), cases[0].html);
}

}  // namespace
