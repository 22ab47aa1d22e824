// The File and MemoryFile classes: pages written into the album and texts read from the
// template.
#include <gtest/gtest.h>

#include "file_object.h"
#include "generation_fixture.h"
#include "script_classes.h"

namespace {

using tessary_test::FileText;

class FileClassesTest : public tessary_test::GenerationTest {
protected:
    void SetUp() override {
        GenerationTest::SetUp();
        qvtest::WriteFile(temp / "layout.html", "<head>\r\n<!--page-->\r\n<h1>%TITLE%</h1>\r\n<!--end-->tail\xFF\xFF");
    }
    // Runs the script and collects everything, so that its files are complete.
    void RunAndCollect(const std::string& source) {
        ASSERT_TRUE(Run(source)) << Log();
        ASSERT_TRUE(state->Protected([](lua_State* L) { lua_gc(L, LUA_GCCOLLECT, 0); }));
    }
};

TEST_F(FileClassesTest, PagesAreWrittenAsTextFiles) {
    RunAndCollect("local page = File('page1.html') name = page:GetFileName()\n"
                  "page:AddString('one\\ntwo\\n') page:AddString(3) page = nil");
    EXPECT_EQ(Global("name"), AlbumFile("page1.html"));
    EXPECT_EQ(FileText(AlbumFile("page1.html")), "one\r\ntwo\r\n3");
    EXPECT_EQ(Log(), "");
}

TEST_F(FileClassesTest, WithoutANameTheFileIsIndex0) {
    RunAndCollect("File():AddString('x') collectgarbage()\nFile('a', 'b'):AddString('y')");
    EXPECT_EQ(FileText(AlbumFile("index0.html")), "y");
    EXPECT_EQ(Log(), At(1) + "error: 'File' : function does not take 0 parameters\n" + At(2) +
                         "error: 'File' : function does not take 2 parameters\n");
}

TEST_F(FileClassesTest, NamesThatCannotBeWrittenAreReported) {
    RunAndCollect("File('../outside.html'):AddString('x')\nFile('missing/page.html'):AddString('x')\n"
                  "name = File('/etc/page.html'):GetFileName()");
    EXPECT_EQ(Log(), At(1) + "error: 'File' : the name '../outside.html' leads outside the album\n" + At(2) +
                         "error: 'File' : cannot create " + AlbumFile("missing/page.html") + "\n" + At(3) +
                         "error: 'File' : the name '/etc/page.html' leads outside the album\n");
    EXPECT_EQ(Global("name"), "");
    EXPECT_FALSE(qvtest::Exists(temp / "outside.html"));
    EXPECT_EQ(qvtest::ListTree(AlbumFile("")), std::vector<std::string>{});
}

TEST_F(FileClassesTest, FilesAreCompleteWhenTheRunFinishesThem) {
    ASSERT_TRUE(Run("page = File('kept.html') page:AddString('before')"));
    ASSERT_TRUE(state->Protected(tessary::FinishGenerationClasses));
    EXPECT_EQ(FileText(AlbumFile("kept.html")), "before");
    ASSERT_TRUE(Run("page:AddString('after')"));
    state.reset();
    EXPECT_EQ(FileText(AlbumFile("kept.html")), "before");
}

TEST_F(FileClassesTest, TwoFilesOfOneNameWriteIndependently) {
    RunAndCollect("local first = File('same.html') first:AddString('first') first = nil collectgarbage()\n"
                  "local second = File('same.html') second:AddString('second')");
    EXPECT_EQ(FileText(AlbumFile("same.html")), "second");
}

TEST_F(FileClassesTest, TemplateTextsWholeAndBetweenMarkers) {
    struct Case {
        const char* arguments;
        std::string written;  // the text as the page holds it
    };
    const Case cases[] = {
        {"'layout.html'", "<head>\r\n<!--page-->\r\n<h1>%TITLE%</h1>\r\n<!--end-->tail"},
        {"'layout.html', '<!--page-->\\n', '<!--end-->'", "<h1>%TITLE%</h1>\r\n"},
        {"'layout.html', '<!--page-->', '<!--none-->'", "\r\n<h1>%TITLE%</h1>\r\n<!--end-->tail"},
        {"'layout.html', '<!--none-->', '<!--end-->'", ""},
        {"'layout.html', '<!--page-->', ''", ""},
        {"'layout.html', '', '<!--page-->'", "<head>\r\n"},
        {"'missing.html'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        RunAndCollect(std::string("local page = File('out.html') page:AddFile(MemoryFile(") + c.arguments +
                      ")) page:AddFile(" + c.arguments + ")");
        EXPECT_EQ(FileText(AlbumFile("out.html")), c.written + c.written);
        EXPECT_EQ(Log(), "");
    }
}

TEST_F(FileClassesTest, WrongArgumentCounts) {
    RunAndCollect("local text = MemoryFile('layout.html', '<!--page-->')\n"
                  "local page = File('out.html') page:AddFile(text) page:AddFile('layout.html', 'x')\n"
                  "page:AddFile({}) page:AddString()\n"
                  "text:Replace('x')");
    EXPECT_EQ(FileText(AlbumFile("out.html")), "");
    EXPECT_EQ(Log(), At(1) + "error: 'MemoryFile::MemoryFile' : function does not take 2 parameters\n" + At(2) +
                         "error: 'File::AddFile' : function does not take 2 parameters\n" + At(3) +
                         "error: 'File::AddString' : function does not take 0 parameters\n" + At(4) +
                         "error: 'MemoryFile::Replace' : function does not take 1 parameters\n");
}

TEST_F(FileClassesTest, ReplaceAndQuotedPrintable) {
    qvtest::WriteFile(temp / "mail.txt", "Caf\xC3\xA9 a=b " + std::string(80, 'x') + "\n");
    RunAndCollect("local page = MemoryFile('layout.html', '<!--page-->\\n', '<!--end-->')\n"
                  "page:Replace('%TITLE%', 'Summer & sea') page:Replace('', 'never')\n"
                  "local mail = MemoryFile('mail.txt') mail:MakeQuotedPrintable()\n"
                  "local out = File('out.html') out:AddFile(page) out:AddFile(mail)");
    EXPECT_EQ(FileText(AlbumFile("out.html")),
              "<h1>Summer & sea</h1>\r\nCaf=C3=A9 a=3Db " + std::string(59, 'x') + "=\r\n" + std::string(21, 'x') + "\r\n");
}

}  // namespace
