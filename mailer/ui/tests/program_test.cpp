// The Postrel program in file mode, as a script theme starts it: the message file is written
// and handed to the desktop's opener.
#include <gtest/gtest.h>

#include "mail_test_support.h"
#include "scoped_hive.h"

namespace {

TEST(PostrelProgram, FileModeWritesTheMessageAndOpensIt) {
    qvtest::ScopedHive hive;
    qvtest::ShellOpenRecorder shell;
    qvtest::TempFolder out;
    qvtest::ProgramRun run = qvtest::RunCapturing(
        POSTREL_PROGRAM, {"-l", "-Subject", "Holiday", "-o", out / "msg.eml", postrel_test::FixturePage()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(shell.Opened(), (std::vector<std::string>{out / "msg.eml"}));
    postrel_test::ParsedMessage message = postrel_test::ParseWithPython(out / "msg.eml");
    ASSERT_TRUE(message.parsed) << message.output;
    EXPECT_EQ(message.subject, "Holiday");
    EXPECT_EQ(message.Part("marbrook_image_id_2"),
              qvtest::ReadFile(postrel_test::FixtureFolder() + "/pictures/harbour.jpg"));
    EXPECT_NE(qvtest::ReadFile(out / "msg.eml").find("From: default\r\n"), std::string::npos);
}

TEST(PostrelProgram, FileModeWithAPageThatCannotBeReadOpensNothing) {
    qvtest::ScopedHive hive;
    qvtest::ShellOpenRecorder shell;
    qvtest::TempFolder out;
    qvtest::ProgramRun run = qvtest::RunCapturing(POSTREL_PROGRAM, {"-L", "-O", out / "msg.eml", out / "none.html"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("Could not read the page"), std::string::npos) << run.output;
    EXPECT_TRUE(shell.Opened().empty());
    EXPECT_TRUE(qvtest::ListTree(out.path()).empty());
}

}  // namespace
