#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <climits>
#include <string>

#include "test_support.h"
#include "text.h"
#include "xml_document.h"

namespace {

std::string Printed(const TiXmlNode& node) {
    std::string text;
    node.StreamOut(&text);
    return text;
}

// Parses text, expecting no error, and answers the document printed.
std::string Reprinted(std::string_view text, bool html = false) {
    TiXmlDocument document;
    document.SetHtmlPrintMode(html);
    EXPECT_TRUE(document.Parse(text)) << document.ErrorDesc() << " in " << text;
    return Printed(document);
}

// The text of a single-text element, printed in the given mode.
std::string PrintedText(std::string_view value, bool html) {
    TiXmlDocument document;
    document.SetHtmlPrintMode(html);
    TiXmlElement* p = document.LinkEndChild(new TiXmlElement("p"))->ToElement();
    p->LinkEndChild(new TiXmlText(value));
    std::string printed = Printed(document);
    return printed.substr(3, printed.size() - 3 - 5);  // without <p> and </p>\n
}

const char kProject[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE album>\n"
    "<project Version=\"1.0\">\n"
    "  <!-- pictures -->\n"
    "  <images Quantity=\"2\">\n"
    "    <image ImageName=\"Beach\" Path=\"/p/a.jpg\"/>\n"
    "    <image ImageName='Hill'></image>\n"
    "  </images>\n"
    "  <title>  My \n\t album  </title>\n"
    "  <note>before <b>bold</b> after</note>\n"
    "</project>\n";

const char kProjectPrinted[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
    "<!DOCTYPE album>\n"
    "<project Version=\"1.0\">\n"
    "    <!-- pictures -->\n"
    "    <images Quantity=\"2\">\n"
    "        <image ImageName=\"Beach\" Path=\"/p/a.jpg\" />\n"
    "        <image ImageName=\"Hill\" />\n"
    "    </images>\n"
    "    <title>My album</title>\n"
    "    <note>before\n"
    "        <b>bold</b>after\n"
    "    </note>\n"
    "</project>\n";

TEST(XmlDocument, PrintsFourSpacesPerLevelAndReadsItsOwnOutputBack) {
    EXPECT_EQ(Reprinted(kProject), kProjectPrinted);
    EXPECT_EQ(Reprinted(kProjectPrinted), kProjectPrinted);
}

TEST(XmlDocument, BuildsTheTreeItPrints) {
    TiXmlDocument document;
    ASSERT_TRUE(document.Parse(kProject));
    const TiXmlNode* declaration = document.FirstChild();
    ASSERT_EQ(declaration->Type(), TiXmlNode::DECLARATION);
    EXPECT_STREQ(declaration->ToDeclaration()->Version(), "1.0");
    EXPECT_STREQ(declaration->ToDeclaration()->Encoding(), "UTF-8");
    EXPECT_EQ(declaration->NextSibling()->Type(), TiXmlNode::UNKNOWN);
    EXPECT_STREQ(declaration->NextSibling()->Value(), "!DOCTYPE album");

    const TiXmlElement* project = document.FirstChildElement();
    ASSERT_NE(project, nullptr);
    EXPECT_STREQ(project->Value(), "project");
    EXPECT_EQ(project->FirstChild()->Type(), TiXmlNode::COMMENT);
    EXPECT_STREQ(project->FirstChild()->Value(), " pictures ");
    const TiXmlElement* image = project->FirstChildElement("images")->FirstChildElement();
    EXPECT_STREQ(image->Attribute("Path"), "/p/a.jpg");
    EXPECT_STREQ(image->NextSiblingElement()->Attribute("ImageName"), "Hill");
    EXPECT_EQ(image->NextSiblingElement()->NextSiblingElement(), nullptr);
    EXPECT_EQ(image->GetDocument(), &document);
    EXPECT_EQ(image->Row(), 5);
    EXPECT_EQ(image->Column(), 4);

    const TiXmlNode* note = project->FirstChildElement("note");
    ASSERT_EQ(note->FirstChild()->Type(), TiXmlNode::TEXT);
    EXPECT_STREQ(note->FirstChild()->Value(), "before");
    EXPECT_STREQ(note->LastChild()->Value(), "after");
}

TEST(XmlDocument, NamesAreLookedUpWithoutRegardToCase) {
    TiXmlDocument document;
    ASSERT_TRUE(document.Parse("<project><images Quantity='3' NAME='a'/><qvplugin/><Images id='2'/></project>"));
    TiXmlElement* project = document.FirstChildElement("PROJECT");
    ASSERT_NE(project, nullptr);
    TiXmlNode* images = project->FirstChild("IMAGES");
    ASSERT_NE(images, nullptr);
    EXPECT_STREQ(images->Value(), "images");
    EXPECT_STREQ(images->NextSibling("iMaGeS")->ToElement()->Attribute("ID"), "2");
    EXPECT_STREQ(images->NextSiblingElement("QVPLUGIN")->Value(), "qvplugin");
    EXPECT_EQ(images->NextSibling("absent"), nullptr);

    TiXmlElement* element = images->ToElement();
    int quantity = 0;
    EXPECT_EQ(element->QueryIntAttribute("quantity", &quantity), TIXML_SUCCESS);
    EXPECT_EQ(quantity, 3);
    element->SetAttribute("name", "b");
    element->SetAttribute("Extra", 7);
    EXPECT_EQ(Printed(*element), "<images Quantity=\"3\" NAME=\"b\" Extra=\"7\" />");
}

TEST(XmlDocument, RepeatedAttributeTakesTheLaterValue) {
    EXPECT_EQ(Reprinted("<a x='1' y='2' X='3'/><b/>"), "<a x=\"3\" y=\"2\" />\n<b />\n");

    // Many attributes, each given twice: the later values win and the order stays.
    std::string text = "<a";
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 5000; ++i) text += " n" + std::to_string(i) + "='" + std::to_string(i + round) + "'";
    }
    text += "/>";
    TiXmlDocument document;
    ASSERT_TRUE(document.Parse(text));
    const TiXmlElement* a = document.FirstChildElement();
    int count = 0;
    for (const TiXmlAttribute* attribute = a->FirstAttribute(); attribute; attribute = attribute->Next()) ++count;
    EXPECT_EQ(count, 5000);
    EXPECT_STREQ(a->FirstAttribute()->Name(), "n0");
    EXPECT_STREQ(a->Attribute("N4999"), "5000");
}

TEST(XmlDocument, QueryIntAttributeReadsDecimalThenHexadecimal) {
    struct Case {
        const char* text;
        int result;
        int value;
    } cases[] = {
        {"42", TIXML_SUCCESS, 42},
        {" -7", TIXML_SUCCESS, -7},
        {"+5", TIXML_SUCCESS, 5},
        {"12abc", TIXML_SUCCESS, 12},
        {"0x10", TIXML_SUCCESS, 0},
        {"ff", TIXML_SUCCESS, 255},
        {"abc", TIXML_SUCCESS, 0xabc},
        {"-ff", TIXML_SUCCESS, -255},
        {"FFFFFFFF", TIXML_SUCCESS, -1},
        {"99999999999", TIXML_SUCCESS, INT_MAX},
        {"-99999999999", TIXML_SUCCESS, INT_MIN},
        {"xyz", TIXML_WRONG_TYPE, -99},
        {"", TIXML_WRONG_TYPE, -99},
        {"-", TIXML_WRONG_TYPE, -99},
        {" g1", TIXML_WRONG_TYPE, -99},
    };
    for (const Case& c : cases) {
        TiXmlElement element("e");
        element.SetAttribute("v", c.text);
        int value = -99;
        EXPECT_EQ(element.QueryIntAttribute("V", &value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    TiXmlElement element("e");
    int value = -99;
    EXPECT_EQ(element.QueryIntAttribute("v", &value), TIXML_NO_ATTRIBUTE);
    EXPECT_EQ(value, -99);
    EXPECT_EQ(element.Attribute("v"), nullptr);
    element.SetAttribute("v", INT_MIN);
    EXPECT_STREQ(element.Attribute("v"), "-2147483648");
}

TEST(XmlDocument, DecodesEntitiesAndCondensesWhiteSpace) {
    struct Case {
        const char* markup;
        const char* text;
    } cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&#65;&#x42;&#233;&#x1F4F7;", "AB\xC3\xA9\xF0\x9F\x93\xB7"},
        {"a & b &unknown; &AMP;", "a & b &unknown; &AMP;"},
        {"&#0;|&#xD800;|&#x110000;|&#99999999999;", "\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD"},
        {"  one \n\t two\r\n  three  ", "one two three"},
        {"caf\xC3\xA9 &#x20AC;", "caf\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        TiXmlDocument document;
        ASSERT_TRUE(document.Parse(std::string("<t>") + c.markup + "</t>")) << c.markup;
        EXPECT_STREQ(document.FirstChildElement()->FirstChild()->Value(), c.text) << c.markup;
    }
    // Attribute values keep their white space; texts of white space only are dropped.
    TiXmlDocument document;
    ASSERT_TRUE(document.Parse("<a v=' x  &amp;\n y '>  \n <b/> &#32; </a>"));
    EXPECT_STREQ(document.FirstChildElement()->Attribute("v"), " x  &\n y ");
    EXPECT_EQ(document.FirstChildElement()->FirstChild()->Type(), TiXmlNode::ELEMENT);
    EXPECT_EQ(document.FirstChildElement()->FirstChild(), document.FirstChildElement()->LastChild());
}

TEST(XmlDocument, EscapesNamesAndTexts) {
    struct Case {
        const char* text;
        const char* printed;
    } cases[] = {
        {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&apos;"},
        {"tab\there\x01", "tab&#x09;here&#x01;"},
        {"&#xA9; kept", "&#xA9; kept"},  // a hexadecimal reference is copied through
        {"&#169;", "&amp;#169;"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) EXPECT_EQ(PrintedText(c.text, false), c.printed) << c.text;
}

TEST(XmlDocument, AttributeValuesRoundTripWithBothQuotesAndEntities) {
    struct Case {
        const char* value;
        const char* printed;
    } cases[] = {
        {"plain", "v=\"plain\""},
        {"say \"hi\"", "v='say \"hi\"'"},
        {"it's", "v=\"it's\""},
        {"both \" and '", "v='both \" and &apos;'"},
        {"&amp; <b> & ", "v=\"&amp;amp; &lt;b> &amp; \""},
        {"x<y & \"z\"", "v='x&lt;y &amp; \"z\"'"},
        {"", "v=\"\""},
        {" two\nlines ", "v=\" two\nlines \""},
    };
    for (const Case& c : cases) {
        TiXmlElement element("e");
        element.SetAttribute("v", c.value);
        std::string printed = Printed(element);
        EXPECT_EQ(printed, std::string("<e ") + c.printed + " />") << c.value;
        TiXmlDocument document;
        ASSERT_TRUE(document.Parse(printed)) << printed;
        EXPECT_STREQ(document.FirstChildElement()->Attribute("v"), c.value) << printed;
    }
}

TEST(XmlDocument, UnquotedAttributeValuesAreReadToTheTagEnd) {
    EXPECT_EQ(Reprinted("<a w=100 h=50/><b c=>x</b>"), "<a w=\"100\" h=\"50\" />\n<b c=\"\">x</b>\n");
}

TEST(XmlDocument, MalformedInputGivesTheErrorAndItsPlace) {
    struct Case {
        std::string text;
        int id;
        int row;
        int column;
    } cases[] = {
        {"", TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, 0, 0},
        {" \n\t ", TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, 0, 0},
        {"<a>", TiXmlBase::TIXML_ERROR_READING_ELEMENT_VALUE, 0, 3},
        {"<a><b/>", TiXmlBase::TIXML_ERROR_READING_ELEMENT_VALUE, 0, 7},
        {"<a>text", TiXmlBase::TIXML_ERROR_READING_ELEMENT_VALUE, 0, 3},
        {"<a>&#xZZ;</a>", TiXmlBase::TIXML_ERROR_READING_ELEMENT_VALUE, 0, 3},
        {"<a>&#12</a>", TiXmlBase::TIXML_ERROR_READING_ELEMENT_VALUE, 0, 3},
        {"<r>\n\t<a></b></r>", TiXmlBase::TIXML_ERROR_READING_END_TAG, 1, 7},
        {"<a></A>", TiXmlBase::TIXML_ERROR_READING_END_TAG, 0, 3},
        {"<a></a", TiXmlBase::TIXML_ERROR_READING_END_TAG, 0, 3},
        {"<a", TiXmlBase::TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME, 0, 1},
        {"<a ", TiXmlBase::TIXML_ERROR_READING_ATTRIBUTES, 0, 2},
        {"<a b>", TiXmlBase::TIXML_ERROR_READING_ATTRIBUTES, 0, 4},
        {"<a 1='x'/>", TiXmlBase::TIXML_ERROR_READING_ATTRIBUTES, 0, 3},
        {"<a b='1", TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, 0, 3},
        {"<a b='&#x;1' c='&#q;'/>", TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, 0, 13},
        {"<a/ >", TiXmlBase::TIXML_ERROR_PARSING_EMPTY, 0, 3},
        {"<a><!-- open</a>", TiXmlBase::TIXML_ERROR_PARSING_COMMENT, 0, 3},
        {"<!DOCTYPE x", TiXmlBase::TIXML_ERROR_PARSING_UNKNOWN, 0, 0},
        {"<a>\n  <![CDATA[ x > y</a>", TiXmlBase::TIXML_ERROR_PARSING_UNKNOWN, 1, 2},
        {"< word", TiXmlBase::TIXML_ERROR_PARSING_UNKNOWN, 0, 0},
        {"<?xml version='1.0'", TiXmlBase::TIXML_ERROR_PARSING_DECLARATION, 0, 0},
        {std::string("<a>x\0y</a>", 10), TiXmlBase::TIXML_ERROR_EMBEDDED_NULL, 0, 4},
    };
    const char* texts[] = {"Error parsing Element.", "Failed to read Element name", "Error reading Element value.",
                           "Error reading Attributes.", "Error: empty tag.", "Error reading end tag.",
                           "Error parsing Unknown.", "Error parsing Comment.", "Error parsing Declaration.",
                           "Error document empty.", "Error null (0) or unexpected EOF found in input stream."};
    for (const Case& c : cases) {
        TiXmlDocument document;
        EXPECT_FALSE(document.Parse(c.text)) << c.text;
        EXPECT_TRUE(document.Error());
        EXPECT_EQ(document.ErrorId(), c.id) << c.text;
        EXPECT_STREQ(document.ErrorDesc(), texts[c.id - TiXmlBase::TIXML_ERROR_PARSING_ELEMENT]) << c.text;
        EXPECT_EQ(document.ErrorRow(), c.row) << c.text;
        EXPECT_EQ(document.ErrorCol(), c.column) << c.text;
    }
}

TEST(XmlDocument, ReadingStopsWithoutErrorAtTextOutsideMarkup) {
    TiXmlDocument document;
    EXPECT_TRUE(document.Parse("just words"));
    EXPECT_EQ(document.FirstChild(), nullptr);
    EXPECT_STREQ(document.ErrorDesc(), "");
    EXPECT_EQ(Reprinted("<a/>\n<b/> trailing <c/>"), "<a />\n<b />\n");
    // A stray end tag at the top is kept as unknown markup.
    EXPECT_EQ(Reprinted("<a/></a>"), "<a />\n</a>\n");
}

TEST(XmlDocument, ParsesATextTakenFromItsOwnTree) {
    TiXmlDocument document;
    ASSERT_TRUE(document.Parse("<a>&lt;b x='1'/&gt;</a>"));
    ASSERT_TRUE(document.Parse(document.FirstChildElement()->FirstChild()->ValueStr()));
    EXPECT_EQ(Printed(document), "<b x=\"1\" />\n");
}

TEST(XmlDocument, DeepNestingIsAnErrorNotACrash) {
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    TiXmlDocument document;
    EXPECT_FALSE(document.Parse(deep));
    EXPECT_EQ(document.ErrorId(), TiXmlBase::TIXML_ERROR_PARSING_ELEMENT);
    EXPECT_EQ(document.ErrorCol(), 3000);

    std::string nested;
    for (int i = 0; i < 1000; ++i) nested += "<a>";
    for (int i = 0; i < 1000; ++i) nested += "</a>";
    ASSERT_TRUE(document.Parse(nested));
    TiXmlDocument copy;
    ASSERT_TRUE(copy.Parse(Printed(document)));
    EXPECT_EQ(Printed(copy), Printed(document));
}

TEST(XmlDocument, CdataSectionIsKeptWholeAndPrintsItsContentInPlace) {
    TiXmlDocument document;
    ASSERT_TRUE(document.Parse("<p>\n  <![CDATA[<b>x</b> > y]]]>\n</p><q><![cdata[z]]><r/></q>"));
    const TiXmlNode* cdata = document.FirstChildElement()->FirstChild();
    ASSERT_EQ(cdata->Type(), TiXmlNode::UNKNOWN);
    EXPECT_STREQ(cdata->Value(), "![CDATA[<b>x</b> > y]]]");
    // The newline before the section is taken back, and what follows overwrites its "]]".
    EXPECT_EQ(Printed(document), "<p><b>x</b> > y]\n</p>\n<q>z\n    <r />\n</q>\n");

    qvtest::TempFolder temp;
    ASSERT_TRUE(document.SaveFile(temp / "page.xml"));
    EXPECT_EQ(qvtest::ReadFile(temp / "page.xml"), Printed(document));
}

TEST(XmlDocument, CdataAtTheEndLeavesWhatTheOutputDidNotOverwrite) {
    TiXmlDocument document;
    ASSERT_TRUE(document.Parse("<a/><![CDATA[tail]]>"));
    std::string printed = Printed(document);
    EXPECT_EQ(printed, "<a />tail\n]");
    qvtest::TempFolder temp;
    ASSERT_TRUE(document.SaveFile(temp / "a.xml"));
    EXPECT_EQ(qvtest::ReadFile(temp / "a.xml"), printed);
}

TEST(XmlDocument, HtmlModeChangesEmptyElementsAndTexts) {
    EXPECT_EQ(Reprinted("<div/><br/><IMG/><p></p>", true), "<div></div>\n<br />\n<IMG />\n<p></p>\n");
    EXPECT_EQ(Reprinted("<div/><br/><IMG/><p></p>", false), "<div />\n<br />\n<IMG />\n<p />\n");

    struct Case {
        const char* text;
        const char* html;
        const char* plain;
    } cases[] = {
        {"<b>x</b>", "<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"},
        {"<b>x</b> & more", "<b>x</b> & more", "&lt;b&gt;x&lt;/b&gt; &amp; more"},
        {"a < b", "a < b", "a &lt; b"},
        {"< word", "&lt; word", "&lt; word"},
        {"<b>x", "&lt;b&gt;x", "&lt;b&gt;x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintedText(c.text, true), c.html) << c.text;
        EXPECT_EQ(PrintedText(c.text, false), c.plain) << c.text;
    }
}

TEST(XmlDocument, HtmlModeKeepsImgAndTableCellsOnTheLine) {
    const char page[] =
        "<html><body>\n"
        "<table><tr><td><img src='a.jpg'/><br/>caption<!-- c --><div></div></td></tr></table>\n"
        "<p><span>x</span><img src='b.jpg'/></p>\n"
        "<p><img src='c.jpg'/><em>y</em><i>z</i></p>\n"
        "<td><p>q</p></td>\n"
        "</body></html>";
    EXPECT_EQ(Reprinted(page, true),
              "<html>\n"
              "    <body>\n"
              "        <table>\n"
              "            <tr>\n"
              "                <td><img src=\"a.jpg\" /><br />caption<!-- c --><div></div></td>\n"
              "            </tr>\n"
              "        </table>\n"
              "        <p>\n"
              "            <span>x</span><img src=\"b.jpg\" /></p>\n"
              "        <p><img src=\"c.jpg\" />            <em>y</em>\n"
              "            <i>z</i>\n"
              "        </p>\n"
              "        <td><p>q</p></td>\n"
              "    </body>\n"
              "</html>\n");
}

TEST(XmlDocument, HtmlModeBelongsToEachDocument) {
    TiXmlDocument html;
    html.SetHtmlPrintMode(true);
    TiXmlDocument plain;
    ASSERT_TRUE(html.Parse("<div><i/></div>"));
    ASSERT_TRUE(plain.Parse("<div><i/></div>"));
    EXPECT_EQ(Printed(html), "<div>\n    <i></i>\n</div>\n");
    EXPECT_EQ(Printed(plain), "<div>\n    <i />\n</div>\n");
    EXPECT_EQ(Printed(*html.FirstChildElement()->FirstChild()), "<i></i>");
    TiXmlNode* detached = html.FirstChildElement()->FirstChild()->Clone();
    EXPECT_EQ(Printed(*detached), "<i />");
    delete detached;
}

TEST(XmlDocument, EditingTheTree) {
    TiXmlDocument document;
    TiXmlElement* root = document.LinkEndChild(new TiXmlElement("root"))->ToElement();
    ASSERT_NE(root, nullptr);
    TiXmlElement* a = root->LinkEndChild(new TiXmlElement("a"))->ToElement();
    a->SetAttribute("k", "v");
    a->LinkEndChild(new TiXmlText("t"));
    root->LinkEndChild(new TiXmlComment(" c "));

    // Linking refuses what would break the tree and leaves the node to the caller.
    EXPECT_EQ(root->LinkEndChild(a), nullptr);
    EXPECT_EQ(a->LinkEndChild(root), nullptr);
    EXPECT_EQ(root->LinkEndChild(nullptr), nullptr);
    TiXmlDocument other;
    EXPECT_EQ(root->LinkEndChild(&other), nullptr);
    TiXmlElement detached("top");
    TiXmlNode* child = detached.LinkEndChild(new TiXmlElement("inner"));
    EXPECT_EQ(child->LinkEndChild(&detached), nullptr);

    TiXmlNode* copy = root->InsertEndChild(*a);
    TiXmlNode* before = root->InsertBeforeChild(a, TiXmlUnknown("!-- raw --"));
    EXPECT_EQ(root->InsertBeforeChild(&detached, *a), nullptr);
    EXPECT_EQ(root->InsertEndChild(other), nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(copy->Parent(), root);
    EXPECT_EQ(root->FirstChild(), before);
    EXPECT_EQ(Printed(document),
              "<root>\n    <!-- raw -->\n    <a k=\"v\">t</a>\n    <!-- c -->\n    <a k=\"v\">t</a>\n</root>\n");

    EXPECT_FALSE(root->RemoveChild(&detached));
    EXPECT_TRUE(root->RemoveChild(a));
    EXPECT_TRUE(root->RemoveChild(before));
    EXPECT_EQ(Printed(document), "<root>\n    <!-- c -->\n    <a k=\"v\">t</a>\n</root>\n");

    TiXmlNode* clone = document.Clone();
    EXPECT_EQ(Printed(*clone), Printed(document));
    root->FirstChildElement("a")->SetAttribute("k", "changed");
    EXPECT_NE(Printed(*clone), Printed(document));
    delete clone;
    document.Clear();
    EXPECT_EQ(document.FirstChild(), nullptr);
}

TEST(XmlDocument, DeclarationAndUnknownMarkupPrintAsRead) {
    EXPECT_EQ(Reprinted("<?XML version='1.0' standalone=yes?><?php echo 1; ?><r/>"),
              "<?xml version=\"1.0\" standalone=\"yes?\" ?>\n<?php echo 1; ?>\n<r />\n");
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    EXPECT_EQ(Printed(document), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n");
}

TEST(XmlDocument, CommentsKeepTheirTextAsWritten) {
    EXPECT_EQ(Reprinted("<a><!-- if (x &amp;&amp; y < 2) --></a>"), "<a>\n    <!-- if (x &amp;&amp; y < 2) -->\n</a>\n");
}

TEST(XmlDocumentFile, LoadsAndSavesUnderItsName) {
    qvtest::TempFolder temp;
    std::string path = temp / "album.qvp";
    qvtest::WriteFile(path, kProject);
    TiXmlDocument document(path);
    ASSERT_TRUE(document.LoadFile());
    EXPECT_EQ(document.ValueStr(), path);
    document.FirstChildElement()->SetAttribute("Version", "2.0");
    ASSERT_TRUE(document.SaveFile());
    std::string expected = kProjectPrinted;
    expected.replace(expected.find("1.0\">"), 3, "2.0");
    EXPECT_EQ(qvtest::ReadFile(path), expected);
    EXPECT_EQ(qvtest::ListTree(temp.path()), std::vector<std::string>{"album.qvp"});

    TiXmlDocument again;
    ASSERT_TRUE(again.LoadFile(path));
    EXPECT_EQ(Printed(again), expected);
}

TEST(XmlDocumentFile, LoadFailures) {
    qvtest::TempFolder temp;
    TiXmlDocument document;
    EXPECT_FALSE(document.LoadFile(temp / "missing.xml"));
    EXPECT_EQ(document.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
    EXPECT_STREQ(document.ErrorDesc(), "Failed to open file");
    EXPECT_EQ(document.ValueStr(), temp / "missing.xml");

    EXPECT_FALSE(document.LoadFile(temp.path()));
    EXPECT_EQ(document.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);

    qvtest::WriteFile(temp / "empty.xml", "");
    EXPECT_FALSE(document.LoadFile(temp / "empty.xml"));
    EXPECT_FALSE(document.Error());

    qvtest::WriteFile(temp / "bad.xml", "<a>\r\n<b>\r\n</a>");
    EXPECT_FALSE(document.LoadFile(temp / "bad.xml"));
    EXPECT_EQ(document.ErrorId(), TiXmlBase::TIXML_ERROR_READING_END_TAG);
    EXPECT_EQ(document.ErrorRow(), 2);
    EXPECT_EQ(document.ErrorCol(), 0);
}

TEST(XmlDocumentFile, Windows1252FileIsDecoded) {
    qvtest::TempFolder temp;
    std::string path = temp / "page.htm";
    qvtest::WriteFile(path, "<p title=\"caf\xE9\">\x93na\xEFve\x94 \x80 5</p>\r\n");
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(path));
    const TiXmlElement* p = document.FirstChildElement();
    EXPECT_STREQ(p->Attribute("title"), "caf\xC3\xA9");
    EXPECT_STREQ(p->FirstChild()->Value(), "\xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D \xE2\x82\xAC 5");
    ASSERT_TRUE(document.SaveFile(path));
    EXPECT_EQ(qvtest::ReadFile(path),
              "<p title=\"caf\xC3\xA9\">\xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D \xE2\x82\xAC 5</p>\n");
}

TEST(XmlDocumentFile, NamesThatAreNotUtf8ReadBackAsTheSameBytes) {
    qvtest::TempFolder temp;
    std::string path = temp / "project.qvp";
    // One name that is not UTF-8 beside others that are, in attributes and in a text.
    const std::string odd = "/photos/caf\xE9 \xFF&\xC3.jpg";
    const std::string utf8 = "/photos/\xC3\x9Cnal/\xE2\x82\xAC.jpg";
    const std::string literal = "&#xDCE9; as typed";
    TiXmlDocument written;
    TiXmlElement* images = written.LinkEndChild(new TiXmlElement("images"))->ToElement();
    for (const std::string* value : {&odd, &utf8, &literal})
        images->LinkEndChild(new TiXmlElement("image"))->ToElement()->SetAttribute("Path", *value);
    images->LinkEndChild(new TiXmlText("title \xE9t\xE9"));
    ASSERT_TRUE(written.SaveFile(path));
    std::string bytes = qvtest::ReadFile(path);
    EXPECT_TRUE(qv::IsValidUtf8(bytes)) << "so that the file is never read as Windows-1252";
    EXPECT_NE(bytes.find("caf&#xDCE9; &#xDCFF;&amp;&#xDCC3;.jpg"), std::string::npos) << bytes;

    TiXmlDocument read;
    ASSERT_TRUE(read.LoadFile(path));
    const TiXmlElement* image = read.FirstChildElement()->FirstChildElement();
    for (const std::string* value : {&odd, &utf8, &literal}) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Attribute("Path"), *value);
        image = image->NextSiblingElement();
    }
    const TiXmlNode* text = read.FirstChildElement()->LastChild();
    ASSERT_EQ(text->Type(), TiXmlNode::TEXT);
    EXPECT_STREQ(text->Value(), "title \xE9t\xE9");
}

TEST(XmlDocumentFile, ByteOrderMarkAndLineEndsOfWindowsFiles) {
    qvtest::TempFolder temp;
    std::string path = temp / "list.xml";
    qvtest::WriteFile(path, "\xEF\xBB\xBF<r v='a\r\nb'>\r\n<x/></r>");
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(path));
    EXPECT_STREQ(document.FirstChildElement()->Attribute("v"), "a\nb");
    EXPECT_EQ(document.FirstChildElement()->FirstChildElement()->Row(), 2);
    EXPECT_EQ(document.FirstChildElement()->Column(), 0);
}

TEST(XmlDocumentFile, SaveReportsFailureAndKeepsWhatWasThere) {
    qvtest::TempFolder temp;
    TiXmlDocument document;
    ASSERT_TRUE(document.Parse("<r/>"));
    EXPECT_FALSE(document.SaveFile(temp / "missing/out.xml"));
    EXPECT_FALSE(document.SaveFile());  // no name

    qvtest::WriteFile(temp / "folder/keep.txt", "kept");
    EXPECT_FALSE(document.SaveFile(temp / "folder"));
    EXPECT_EQ(qvtest::ReadFile(temp / "folder/keep.txt"), "kept");
    EXPECT_EQ(qvtest::ListTree(temp.path()), (std::vector<std::string>{"folder/", "folder/keep.txt"}));
}

TEST(XmlDocumentFile, SaveReportsAFailedWrite) {
    qvtest::TempFolder temp;
    std::string path = temp / "big.xml";
    qvtest::WriteFile(path, "old");
    TiXmlDocument document;
    TiXmlElement* root = document.LinkEndChild(new TiXmlElement("root"))->ToElement();
    for (int i = 0; i < 20000; ++i) root->LinkEndChild(new TiXmlElement("entry"));

    // A file size limit makes the writes fail as a full disk would.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = document.SaveFile(path);
    setrlimit(RLIMIT_FSIZE, &limit);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(saved);
    EXPECT_EQ(qvtest::ReadFile(path), "old");
    EXPECT_EQ(qvtest::ListTree(temp.path()), std::vector<std::string>{"big.xml"});
}

}  // namespace
