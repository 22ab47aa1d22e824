#include "command_line.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace lumivo {
namespace {

TEST(CommandLineTest, ListFileGivesWholeLinesAndIsDeleted) {
    qvtest::TempFolder folder;
    const std::string longPath = "/photos/" + std::string(300, 'x') + "/holiday 1.jpg";
    const std::string list = folder / "jx_Summer";
    qvtest::WriteFile(list, "/photos/a.jpg\n" + longPath + "\r\n\n/photos/b c.png");
    const CommandLine line = ParseCommandLine({"\\b" + list, "\\w4242"});
    EXPECT_EQ(line.batchList, (std::vector<std::string>{"/photos/a.jpg", longPath, "/photos/b c.png"}));
    EXPECT_EQ(line.callerProcess, 4242);
    EXPECT_TRUE(line.fileToOpen.empty());
    EXPECT_FALSE(qvtest::Exists(list));
}

TEST(CommandLineTest, Table) {
    struct Case {
        std::vector<std::string> arguments;
        int64_t caller;
        std::string file;
    };
    for (const Case& c : {Case{{}, 0, ""}, {{"\\wabc"}, 0, ""}, {{"\\w12x"}, 12, ""}, {{"\\W12"}, 0, "\\W12"},
                          {{"/photos/x.jpg", "/photos/y.jpg"}, 0, "/photos/x.jpg"}, {{"\\b/no/such/list"}, 0, ""},
                          {{"\\B/list"}, 0, "\\B/list"}}) {
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.callerProcess, c.caller);
        EXPECT_EQ(line.fileToOpen, c.file);
        EXPECT_TRUE(line.batchList.empty());
    }
}

}  // namespace
}  // namespace lumivo
