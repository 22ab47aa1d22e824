#include <gtest/gtest.h>

#include "command_line.h"

namespace {

using postrel::MyCommandLineInfo;
using postrel::ParseMailerCommandLine;

struct Case {
    const char* what;
    std::vector<std::string> arguments;
    bool fileMode;
    const char* subject;
    const char* outputFile;
    const char* pageFile;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, IsReadFromTheArguments) {
    const Case& c = GetParam();
    MyCommandLineInfo info = ParseMailerCommandLine(c.arguments);
    EXPECT_EQ(info.fileMode, c.fileMode);
    EXPECT_EQ(info.subject, c.subject);
    EXPECT_EQ(info.outputFile, c.outputFile);
    EXPECT_EQ(info.pageFile, c.pageFile);
}

INSTANTIATE_TEST_SUITE_P(
    Postrel, CommandLine,
    ::testing::Values(
        Case{"all three switches", {"-l", "-s", "Holiday", "-o", "/out/msg.eml", "/album/page.htm"}, true, "Holiday",
             "/out/msg.eml", "/album/page.htm"},
        Case{"switches by their first letter in either case", {"-Subject", "Trip", "-LETTER", "-OUT", "a.eml", "p.html"},
             true, "Trip", "a.eml", "p.html"},
        Case{"a subject switch at the end leaves the subject empty", {"page.html", "-S"}, false, "", "", "page.html"},
        Case{"a path is never a switch", {"/l", "-s", "/subject"}, false, "/subject", "", "/l"},
        Case{"the first plain argument is the page", {"first.html", "second.html"}, false, "", "", "first.html"},
        Case{"other switches are left alone", {"-x", "-", "page.html"}, false, "", "", "-"},
        Case{"a later switch replaces a pending one", {"-s", "-o", "msg.eml", "page.html"}, false, "", "msg.eml",
             "page.html"},
        Case{"backslashes and blanks stay as given", {"-s", "Summer \\ 2026", "C:\\album\\page.htm"}, false,
             "Summer \\ 2026", "", "C:\\album\\page.htm"},
        Case{"nothing", {}, false, "", "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
