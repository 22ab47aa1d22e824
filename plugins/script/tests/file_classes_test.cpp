// The File and MemoryFile classes: pages written into the album and texts read from the
// template.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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
    EXPECT_EQ(FileText(AlbumFile("kept.html")), "(missing)") << "written beside its name until committed";
    ASSERT_TRUE(state->Protected(tessary::FinishGenerationClasses));
    EXPECT_EQ(FileText(AlbumFile("kept.html")), "before");
    ASSERT_TRUE(Run("page:AddString(' after')"));
    state.reset();
    EXPECT_EQ(FileText(AlbumFile("kept.html")), "before after") << "a committed file goes on";
}

TEST_F(FileClassesTest, FilesAreCommittedWhenClosedAndBeforeAProgramStarts) {
    qvtest::ShellOpenRecorder shell;
    ASSERT_TRUE(Run("closed = File('closed.html') closed:AddString('one') closed:Close()\n"
                    "open = File('open.html') open:AddString('first')\n"
                    "LaunchApp(open:GetFileName())"));
    EXPECT_EQ(FileText(AlbumFile("closed.html")), "one");
    EXPECT_EQ(FileText(AlbumFile("open.html")), "first") << "committed before the program started";
    EXPECT_EQ(shell.Opened(), std::vector<std::string>{AlbumFile("open.html")});

    ASSERT_TRUE(Run("closed:AddString(' two') open:AddString(' and more') closed:Close()"));
    EXPECT_EQ(FileText(AlbumFile("closed.html")), "one two");
    EXPECT_EQ(FileText(AlbumFile("open.html")), "first") << "until it is committed again";
    ASSERT_TRUE(state->Protected(tessary::FinishGenerationClasses));
    EXPECT_EQ(FileText(AlbumFile("open.html")), "first and more");
    EXPECT_EQ(Log(), "");
}

TEST_F(FileClassesTest, RunningOutOfFileHandlesCollectsTheFilesNoLongerUsed) {
    // In a child process whose handles are few: every File the script made and dropped holds one
    // until it is collected.
    EXPECT_EXIT(
        {
            int open = 0;
            for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) open += entry.is_symlink();
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(open + 16);
            setrlimit(RLIMIT_NOFILE, &limit);
            bool ran = Run("for i = 1, 200 do\n"
                           "  File('page' .. i .. '.html'):AddString('page ' .. i)\n"
                           "  File('copy' .. i .. '.html'):AddFile('layout.html', '<h1>', '</h1>')\n"
                           "end");
            bool finished = state->Protected(tessary::FinishGenerationClasses);
            int complete = 0;
            for (int i = 1; i <= 200; ++i) {
                complete += FileText(AlbumFile("page" + std::to_string(i) + ".html")) == "page " + std::to_string(i) &&
                            FileText(AlbumFile("copy" + std::to_string(i) + ".html")) == "%TITLE%";
            }
            fprintf(stderr, "%d of 200 complete; log: %s\n", complete, Log().c_str());
            std::_Exit(ran && finished && complete == 200 && Log().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "200 of 200 complete; log: \n");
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
