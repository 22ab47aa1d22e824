#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "page_walk.h"
#include "text.h"

namespace {

using qv::tmpl::ApplyPrevNextElements;
using qv::tmpl::CPageWalk;
using qv::tmpl::IElementRule;
using qv::tmpl::ITextPass;

// Records every text it is given and upper-cases it.
class UpperCasePass final : public ITextPass {
public:
    explicit UpperCasePass(std::vector<std::string>* seen) : seen_(seen) {}
    bool Apply(std::string& text, size_t) override {
        seen_->push_back(text);
        std::string upper = qv::AsciiToUpper(text);
        if (upper == text) return false;
        text = upper;
        return true;
    }

private:
    std::vector<std::string>* seen_;
};

// Counts the passes it ran, to show that every pass runs on every text.
class CountingPass final : public ITextPass {
public:
    explicit CountingPass(int* count) : count_(count) {}
    bool Apply(std::string&, size_t) override {
        ++*count_;
        return false;
    }

private:
    int* count_;
};

// Puts a megabyte after every text, as far as the limit lets it: the limit it was given, each time.
class GrowingPass final : public ITextPass {
public:
    explicit GrowingPass(std::vector<size_t>* limits) : limits_(limits) {}
    bool Apply(std::string& text, size_t limit) override {
        limits_->push_back(limit);
        text.append(size_t{1} << 20, 'x');
        return true;
    }

private:
    std::vector<size_t>* limits_;
};

// <KEEP when="#yes#"> is unwrapped when its attribute reads "#YES#" (upper-cased by the pass
// before the rule looks), otherwise removed.
class KeepRule final : public IElementRule {
public:
    bool Apply(TiXmlElement& element, TiXmlNode** resume) override {
        if (element.ValueStr() != "KEEP") return false;
        const char* when = element.Attribute("when");
        *resume = when && std::string(when) == "#YES#" ? qv::tmpl::UnwrapElement(element)
                                                        : qv::tmpl::RemoveElement(element);
        return true;
    }
};

std::string Printed(const TiXmlNode& node) {
    std::string out;
    node.StreamOut(&out);
    return out;
}

std::string PrintedXml(const std::string& xml) {
    TiXmlDocument doc;
    EXPECT_TRUE(doc.Parse(xml)) << xml;
    return Printed(doc);
}

std::unique_ptr<TiXmlDocument> Parsed(const std::string& xml) {
    auto doc = std::make_unique<TiXmlDocument>("page.htm");
    EXPECT_TRUE(doc->Parse(xml)) << xml;
    return doc;
}

TEST(PageWalk, AttributesTextsCommentsAndMarkupGoThroughThePasses) {
    std::unique_ptr<TiXmlDocument> doc = Parsed(
        "<!DOCTYPE #doc#><html><tag a=\"#x#\" b=\"plain\" c=\"\"><!--#note#-->#text#<i>y #z#</i></tag></html>");
    doc->SetValue("#the file name#");
    std::vector<std::string> seen;
    CPageWalk walk;
    walk.AddTextPass(std::make_unique<UpperCasePass>(&seen));
    walk.WalkPageNode(*doc);

    EXPECT_EQ(seen, (std::vector<std::string>{"!DOCTYPE #doc#", "#x#", "#note#", "#text#", "y #z#"}));
    EXPECT_EQ(Printed(*doc), PrintedXml("<!DOCTYPE #DOC#><html><tag a=\"#X#\" b=\"plain\" c=\"\"><!--#NOTE#-->#TEXT#"
                                       "<i>Y #Z#</i></tag></html>"));
    EXPECT_EQ(doc->ValueStr(), "#the file name#");
}

TEST(PageWalk, EveryPassRunsOnEveryTextThatHoldsAHash) {
    int first = 0;
    int second = 0;
    CPageWalk walk;
    walk.AddTextPass(std::make_unique<CountingPass>(&first));
    walk.AddTextPass(std::make_unique<CountingPass>(&second));
    std::string text = "a # b";
    EXPECT_FALSE(walk.ApplyPasses(text));
    std::string plain = "no hash";
    EXPECT_FALSE(walk.ApplyPasses(plain));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(PageWalk, APageThatSubstitutionGrowsPastItsAllowanceIsNotFinished) {
    std::string xml;
    for (int i = 0; i < 20; ++i) xml += "<p>#" + std::to_string(i) + "#</p>";
    std::unique_ptr<TiXmlDocument> doc = Parsed("<body>" + xml + "</body>");
    std::vector<size_t> limits;
    CPageWalk walk;
    walk.AddTextPass(std::make_unique<GrowingPass>(&limits));
    EXPECT_FALSE(walk.WalkPageNode(*doc));
    EXPECT_TRUE(walk.Overgrown());
    // 8 MB and 8 bytes for every byte of the page's texts; each text may take what is left.
    const size_t allowance = qv::tmpl::kSubstitutionGrowth + qv::tmpl::kGrowthPerPageByte * 70;
    EXPECT_EQ(walk.Allowance(), allowance);
    ASSERT_EQ(limits.size(), 9u);
    EXPECT_EQ(limits[0], 3 + allowance);
    EXPECT_EQ(limits[8], 3 + allowance - 8 * ((size_t{1} << 20)));
    // The texts after the one that grew too much are left as they were.
    EXPECT_EQ(doc->FirstChild()->LastChild()->FirstChild()->ValueStr(), "#19#");
}

TEST(PageWalk, ReplacedElementsAreWalkedOnceWhereTheirContentLands) {
    std::unique_ptr<TiXmlDocument> doc = Parsed(
        "<body><p>#before#</p>"
        "<KEEP when=\"#yes#\"><b>#kept#</b><KEEP when=\"#yes#\">#inner#</KEEP><KEEP when=\"no\">#gone#</KEEP></KEEP>"
        "<KEEP when=\"no\"><b>#dropped#</b></KEEP>"
        "<p>#after#</p></body><footer>#last#</footer>");
    std::vector<std::string> seen;
    CPageWalk walk;
    walk.AddTextPass(std::make_unique<UpperCasePass>(&seen));
    walk.AddElementRule(std::make_unique<KeepRule>());
    walk.WalkPageNode(*doc);

    EXPECT_EQ(Printed(*doc),
              PrintedXml("<body><p>#BEFORE#</p><b>#KEPT#</b>#INNER#<p>#AFTER#</p></body><footer>#LAST#</footer>"));
    // Each text went through the passes once, the attributes of the KEEP elements included.
    EXPECT_EQ(seen, (std::vector<std::string>{"#before#", "#yes#", "#kept#", "#yes#", "#inner#", "#after#",
                                              "#last#"}));
}

TEST(PageWalk, AnElementReplacedByNothingAtTheEndOfItsParentEndsThatParent) {
    std::unique_ptr<TiXmlDocument> doc = Parsed("<div><p>#a#</p><KEEP when=\"no\"/></div><p>#b#</p>");
    std::vector<std::string> seen;
    CPageWalk walk;
    walk.AddTextPass(std::make_unique<UpperCasePass>(&seen));
    walk.AddElementRule(std::make_unique<KeepRule>());
    walk.WalkPageNode(*doc);
    EXPECT_EQ(Printed(*doc), PrintedXml("<div><p>#A#</p></div><p>#B#</p>"));
}

TEST(PageWalk, NavigationElementsKeepOrDropTheirContent) {
    const std::string page =
        "<p><PREVIOUS><a href=\"prev\">back</a></PREVIOUS><noprevious><i>first</i></noprevious>"
        "<Next x=\"1\"><a href=\"next\">on</a><NONEXT>nested</NONEXT></Next><NONEXT><i>last</i></NONEXT></p>";
    struct Case {
        bool HasPrevious;
        bool HasNext;
        std::string Expected;
    };
    const Case cases[] = {
        {false, true, "<p><i>first</i><a href=\"next\">on</a></p>"},
        {true, true, "<p><a href=\"prev\">back</a><a href=\"next\">on</a></p>"},
        {true, false, "<p><a href=\"prev\">back</a><i>last</i></p>"},
        {false, false, "<p><i>first</i><i>last</i></p>"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TiXmlDocument> doc = Parsed(page);
        ApplyPrevNextElements(*doc, c.HasPrevious, c.HasNext);
        EXPECT_EQ(Printed(*doc), PrintedXml(c.Expected)) << c.HasPrevious << c.HasNext;
    }
}

}  // namespace
