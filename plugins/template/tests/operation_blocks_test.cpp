// The picture operation pass: blocks parsed into the graphic processor's operations, replaced by
// their output names in the pages, and queued as picture jobs with their sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "generation_fixture.h"
#include "operation_blocks.h"
#include "plugin_exception.h"
#include "tokenizer.h"

namespace {

using qv::tmpl::ImageJob;
using qv::tmpl::ImageJobQueue;
using qv::tmpl::PluginException;
using tmpltest::GenerationFixture;
using tmpltest::TemplateSpec;

// "Load('0') Resize(100,80)": numbers as written, colours in hexadecimal, texts quoted.
std::string Describe(const qv_stack<OpInfo>& operations) {
    std::string text;
    for (const OpInfo& op : operations) {
        if (!text.empty()) text += ' ';
        text += op.Name.str() + "(";
        for (int i = 0; i < op.Params.size(); ++i) {
            const QVParamValue& value = op.Params[i];
            if (i > 0) text += ',';
            if (value.Type == QV_STRING) {
                text += "'" + value.String.str() + "'";
            } else if (value.Type == QV_COLOR) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(value.Number));
                text += hex;
            } else {
                text += std::to_string(value.Number);
            }
        }
        text += ")";
        if (op.ParamCount != op.Params.size()) text += "[count " + std::to_string(op.ParamCount) + "]";
    }
    return text;
}

class OperationBlocks : public GenerationFixture {
protected:
    OperationBlocks() {
        for (const char* name : {"a.jpg", "b.jpg", "c.png"}) AddPicture(name, name);
    }

    // The page written from a paragraph (whose pass shows the album's three pictures).
    std::string Page(const std::string& paragraph, ImageJobQueue* jobs) {
        TemplateSpec spec;
        spec.Pages = {{"index.htm", "<p>#INDEX2#|" + paragraph + "</p>"}};
        spec.Extensions = {{"index.htm", "php"}};
        std::vector<tmpltest::WrittenPage> pages = Generate(spec, qv::tmpl::kWebloom, jobs);
        if (pages.size() != 1) return "pages: " + std::to_string(pages.size());
        const std::string& text = pages[0].Text;
        return text.substr(5, text.size() - 5 - 5);  // without "<p>2|" and "</p>\n"
    }

    std::string Photo(int index) const { return host.pictures[static_cast<size_t>(index)].Path; }
};

TEST_F(OperationBlocks, BlocksBecomeTheirOutputNamesAndQueueTheirJobs) {
    struct Case {
        const char* Block;
        const char* Text;  // the page's text where the block was
        int SourcePicture;  // -1: none; -2: the template file bg.png
        const char* TargetType;
        const char* Operations;
    };
    const Case cases[] = {
        {"{#Out(Resize(Load(0),100,80),'thumbs/(0).jpg')}", "thumbs/0.jpg", 0, ".jpg", "Load('0') Resize(100,80)"},
        {"{#Out(ResizeKeepAsp(LoadThumbnail(2,10,10),160,120),'t/(2).PNG')}", "t/2.PNG", 2, ".PNG",
         "LoadThumbnail('2',10,10) ResizeKeepAsp(160,120)"},
        {"{#Out('t_*.png')}", "t_-1.png", -1, ".png", ""},
        {"{#Out('(2)')}", "2.jpg", -1, ".jpg", ""},
        {"{#Out('pics/(1)_*.gif')}", "pics/1_1.gif", -1, ".gif", ""},
        {"{#Out('\\\\pics\\\\')}", "pics\\-1.jpg", -1, ".jpg", ""},
        {"{#Out(Load('bg.png'),'b.png')}", "b.png", -2, ".png", "Load('bg.png')"},
        {"{#Out(CreateImage(0,20,10,'ff8000'),'made.png')}", "made.png", -1, ".png", "CreateImage('0',20,10,#FF8000)"},
        {"{#Out(CreateImage('bg.png',20,10,336699),'over.png')}", "over.png", -2, ".png",
         "CreateImage('bg.png',20,10,#336699)"},
        // Every operation takes only the arguments written in its own parentheses.
        {"{#Out(Border(Resize(Load(1),100,80),5),'b.jpg')}", "b.jpg", 1, ".jpg", "Load('1') Resize(100,80) Border(5)"},
        {"{#Out(Gray(Resize(Load(0))),'g.jpg')}", "g.jpg", 0, ".jpg", "Load('0') Resize() Gray()"},
        {"{#Out(ResizeCanvas(Load(0),,20),'c.jpg')}", "c.jpg", 0, ".jpg", "Load('0') ResizeCanvas(0,20)"},
        {"{#Out(Border(Load(0),1,2,3,4),'x.jpg')}", "x.jpg", 0, ".jpg", "Load('0') Border(1,#000002,3)"},
        // The nested calls run last written first, each after those nested in it.
        {"{#Out(AddImage(Rotate90(Load(0)),'s.png',1,2),Gray(),'n.jpg')}", "n.jpg", 0, ".jpg",
         "Gray() Load('0') Rotate90() AddImage('s.png',1,2)"},
        {"{# Out ( Resize ( Load ( 1 ) , 100 , 80 ) , 'my thumbs/(1).jpg' ) }", "my thumbs/1.jpg", 1, ".jpg",
         "Load('1') Resize(100,80)"},
        {"{#Out(TextOut(Load(0),\"say \\\"hi\\\"\",'Arial',12,4,5,5,'0'),'q.jpg')} after", "q.jpg after", 0, ".jpg",
         "Load('0') TextOut('say \"hi\"','Arial',12,4,5,5,#000000)"},
        {"{#Out('a')}{#Out('b.gif')}", "a.jpgb.gif", -1, nullptr, nullptr},
        // Not a block, or one that cannot be named: the text stays, nothing is queued.
        {"{#Out('pic(x).jpg')}{#Out('b')}", "{#Out('pic(x).jpg')}{#Out('b')}", -1, nullptr, nullptr},
        {"{#Out('')}", "{#Out('')}", -1, nullptr, nullptr},
        {"{#Out()}", "{#Out()}", -1, nullptr, nullptr},
        {"{#IMG(0)}", "{#IMG(0)}", -1, nullptr, nullptr},
        {"{#Out('pic(1.jpg')}", "{#Out('pic(1.jpg')}", -1, nullptr, nullptr},
        {"{Out('a')}", "{Out('a')}", -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        ImageJobQueue jobs;
        EXPECT_EQ(Page(c.Block, &jobs), c.Text) << c.Block;
        if (!c.TargetType) {
            if (std::string(c.Text) == "a.jpgb.gif") {
                EXPECT_EQ(jobs.size(), 2u);
            } else {
                EXPECT_TRUE(jobs.empty()) << c.Block;
            }
            continue;
        }
        ASSERT_EQ(jobs.size(), 1u) << c.Block;
        const ImageJob& job = jobs.begin()->second;
        EXPECT_EQ(jobs.begin()->first, job.OutputName);
        EXPECT_EQ(job.OutputName, std::string(c.Text).substr(0, job.OutputName.size())) << c.Block;
        EXPECT_EQ(job.TargetType, c.TargetType) << c.Block;
        const std::string source = c.SourcePicture >= 0 ? Photo(c.SourcePicture)
                                   : c.SourcePicture == -2 ? TemplateFolder() + "bg.png" : "";
        EXPECT_EQ(job.SourcePath, source) << c.Block;
        EXPECT_EQ(job.SourceType, c.SourcePicture == -2 ? ".png" : "") << c.Block;
        EXPECT_FALSE(job.SourceMissing) << c.Block;
        EXPECT_EQ(Describe(job.Operations), c.Operations) << c.Block;
    }
}

TEST_F(OperationBlocks, PicturesAreCountedFromThePassAndTheFirstRequestForANameWins) {
    for (int i = 0; i < 7; ++i) AddPicture("more" + std::to_string(i) + ".jpg", "more");
    TemplateSpec spec;
    // Seven pictures a pass: the second pass starts at album picture 7.
    spec.Pages = {{"index.htm", "<p>#INDEX6#</p><img src=\"{#Out(Resize(Load(0),100,80),'thumbs/(0).jpg')}\"/>"},
                  {"again.htm", "<p>#INDEX6#</p><img src=\"{#Out(Gray(Load(0)),'thumbs/(0).jpg')}\"/>"}};
    spec.Extensions = {{"index.htm", "php"}, {"again.htm", "php"}};
    ImageJobQueue jobs;
    std::vector<tmpltest::WrittenPage> pages = Generate(spec, qv::tmpl::kWebloom, &jobs);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_NE(pages[1].Text.find("thumbs/7.jpg"), std::string::npos) << pages[1].Text;
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs.at("thumbs/7.jpg").SourcePath, Photo(7));
    // again.htm comes first in the page list: its requests were the first.
    EXPECT_EQ(Describe(jobs.at("thumbs/0.jpg").Operations), "Load('0') Gray()");
}

TEST_F(OperationBlocks, TextArgumentsGetBackTheApostrophesOfKeys) {
    TemplateSpec spec;
    spec.Pages = {{"index.htm", "<p>#INDEX2#{#Out(TextOut(Load(0),'#TITLE#','Arial',12,4,5,5,'0'),'t.jpg')}</p>"}};
    spec.NumParameters = 1;
    spec.ParamSections = "[Page1Param1]\nName=Title\nType=QV_EDIT\nDefaultValue=x\nTag=#TITLE#\n";
    qv_vector<QVParamInfo> params;
    params.PushBack(qvtest::Param("Title", QV_EDIT, QV_VALUE_INPUTED, 0, "Tom's"));
    host.SetTemplateParams(params);
    for (const qv::tmpl::PluginFlavour* flavour : {&qv::tmpl::kWebloom, &qv::tmpl::kCorvane}) {
        spec.PluginName = flavour->Id;
        ImageJobQueue jobs;
        Generate(spec, *flavour, &jobs);
        ASSERT_EQ(jobs.size(), 1u) << flavour->Id;
        EXPECT_EQ(Describe(jobs.begin()->second.Operations), "Load('0') TextOut('Tom's','Arial',12,4,5,5,#000000)")
            << flavour->Id;
    }
}

TEST_F(OperationBlocks, SourcesThatCannotBeReadAreMarkedAndNeverOpened) {
    std::remove(Photo(1).c_str());
    TemplateSpec spec;
    spec.Extra = "EmptyPhoto=empty.gif\n";
    spec.Pages = {{"index.htm",
                   "<p>#INDEX2#{#Out(Load(1),'gone.jpg')}{#Out(Load('../photos/a.jpg'),'up.jpg')}"
                   "{#Out(Load('/etc/passwd'),'root.jpg')}{#Out(Load(5),'empty.jpg')}</p>"}};
    std::vector<std::string> opened;
    host.onOpenFile = [&](const std::string& path) { opened.push_back(path); };
    ImageJobQueue jobs;
    Generate(spec, qv::tmpl::kWebloom, &jobs);
    struct Expected {
        const char* Output;
        std::string Source;
        bool Missing;
    };
    const Expected expected[] = {{"gone.jpg", Photo(1), true},
                                 {"up.jpg", "../photos/a.jpg", true},
                                 {"root.jpg", "/etc/passwd", true},
                                 {"empty.jpg", "", false}};  // the placeholder: drawn from nothing
    ASSERT_EQ(jobs.size(), 4u);
    for (const Expected& e : expected) {
        EXPECT_EQ(jobs.at(e.Output).SourcePath, e.Source) << e.Output;
        EXPECT_EQ(jobs.at(e.Output).SourceMissing, e.Missing) << e.Output;
    }
    for (const std::string& path : opened) EXPECT_EQ(path, Photo(1)) << "only the missing picture is looked for";
}

TEST_F(OperationBlocks, UnknownOperationsEndTheRun) {
    struct Case {
        const char* Block;
        const char* Detail;
    };
    const Case cases[] = {
        {"{#Out(Resise(Load(0),1,1),'a')}", "Unknown symbol: Resise("},
        {"{#Out(Gray,'a')}", "Operator Gray missing parameter list"},
        {"{#Out(Border(Load(0),2,ff8000),'a')}", "Unknown symbol: ff8000)"},
    };
    for (const Case& c : cases) {
        try {
            Page(c.Block, nullptr);
            ADD_FAILURE() << c.Block;
        } catch (const PluginException& failure) {
            EXPECT_EQ(failure.Code, qv::tmpl::kTemplateParseError);
            EXPECT_EQ(failure.Detail, c.Detail);
        }
    }
}

TEST_F(OperationBlocks, EachBlockReportsProgressAndACancelEndsTheRun) {
    ImageJobQueue jobs;
    Page("{#Out('a')}{#Out('b')}", &jobs);
    EXPECT_EQ(std::vector<std::string>(host.progress.end() - 2, host.progress.end()),
              (std::vector<std::string>{"66 Processing page with:a.jpg", "66 Processing page with:b.jpg"}));
    host.cancelAtProgress = static_cast<int>(host.progress.size()) + 1;
    try {
        Page("{#Out('a')}", nullptr);
        ADD_FAILURE() << "no cancel";
    } catch (const PluginException& failure) {
        EXPECT_EQ(failure.Code, qv::tmpl::kCancelledByUser);
    }
}

TEST(OperationBlockParts, FindCommandBlockTakesTheFirstBraceAfterTheOpening) {
    struct Case {
        const char* Text;
        bool Found;
        size_t Start, End;
        const char* Content;
    };
    const Case cases[] = {
        {"x{#Out('a')}y}", true, 1, 11, "#Out('a')"},
        {"} {#a", false, 0, 0, ""},
        {"{#}", true, 0, 2, "#"},
        {"# {", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::string content;
        size_t start = 0, end = 0;
        EXPECT_EQ(qv::tmpl::FindCommandBlock(c.Text, &content, &start, &end), c.Found) << c.Text;
        if (!c.Found) continue;
        EXPECT_EQ(start, c.Start) << c.Text;
        EXPECT_EQ(end, c.End) << c.Text;
        EXPECT_EQ(content, c.Content) << c.Text;
    }
}

}  // namespace
