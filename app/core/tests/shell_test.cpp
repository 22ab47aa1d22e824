#include "shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "string_table.h"
#include "test_support.h"

namespace qv::wizard {
namespace {

TEST(ShellTest, PageHelpAndAcceleratorsFollowThePageIndex) {
    EXPECT_EQ(PageHelpTopic(0), "Wizard/welcome.html");
    EXPECT_EQ(PageHelpTopic(4), "Wizard/setaparams.html");
    EXPECT_EQ(PageHelpTopic(7), "");
    EXPECT_EQ(PageAccelerators(0).size(), 2u);
    EXPECT_EQ(PageAccelerators(1).size(), 6u);
    EXPECT_TRUE(PageAccelerators(2).empty());
    EXPECT_EQ(PageAccelerators(3).size(), 3u);
    EXPECT_EQ(PageAccelerators(6).size(), 2u);
    for (const Accelerator& accelerator : PageAccelerators(0))
        EXPECT_NE(accelerator.key, Qt::Key_F2) << "the start page has no F2";
}

class ShellCommandsTest : public ::testing::Test {
protected:
    ShellCommandsTest() {
        qvtest::WriteFile(folder / "help/index.html", "<html></html>");
        qvtest::WriteFile(folder / "help/Wizard/welcome.html", "<html></html>");
    }
    ShellCommands Commands() const {
        return ShellCommands(folder / "help", folder.path(),
                             {"https://n.example/", "https://help.example/", "https://support.example/",
                              "help@support.example"});
    }

    qvtest::TempFolder folder;
};

TEST_F(ShellCommandsTest, HelpOpensTheContentsWhenTheShellCan) {
    qvtest::ShellOpenRecorder shell(0);
    EXPECT_TRUE(Commands().OpenHelp());
    EXPECT_TRUE(Commands().ShowPageHelp(0));
    EXPECT_FALSE(Commands().ShowPageHelp(2)) << "no page for the theme topic";
    EXPECT_EQ(shell.Opened(), (std::vector<std::string>{folder / "help/index.html", folder / "help/Wizard/welcome.html"}));
}

TEST_F(ShellCommandsTest, HelpFallsBackToTheShortcutAndThenToTheOnlinePage) {
    qvtest::WriteFile(folder / "Online Help.url", "[InternetShortcut]\nURL=https://mirror.example/help\n");
    qvtest::ShellOpenRecorder shell(3);
    EXPECT_FALSE(Commands().OpenHelp());
    EXPECT_EQ(shell.Opened(), (std::vector<std::string>{folder / "help/index.html", "https://mirror.example/help",
                                                        "https://help.example/"}));
}

TEST_F(ShellCommandsTest, AShortcutToAnythingButAWebAddressIsNotRun) {
    qvtest::WriteFile(folder / "Support.url", "[InternetShortcut]\nURL=file:///usr/bin/xterm\n");
    qvtest::ShellOpenRecorder shell(0);
    EXPECT_TRUE(Commands().OpenSupportLink());
    EXPECT_EQ(shell.Opened(), std::vector<std::string>{"https://support.example/"});
}

TEST_F(ShellCommandsTest, SupportMailFallsBackToTheMailProgram) {
    qvtest::ShellOpenRecorder shell(1);
    qvtest::WriteFile(folder / "bin/xdg-email", "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + (folder / "mail") + "\"\n");
    chmod((folder / "bin/xdg-email").c_str(), 0755);
    qvtest::ScopedVariable path("PATH", folder / "bin" + ":" + getenv("PATH"));
    EXPECT_EQ(Commands().MailSupport(), 0);
    ASSERT_EQ(shell.Opened().size(), 1u);
    EXPECT_EQ(shell.Opened()[0],
              "mailto:help@support.example?subject=Technical%20Support%20Marbrook%20Quivera%20Pro%203.5%20%20Version%3A%20"
              "3%2C%205%2C%20566");
    EXPECT_EQ(qvtest::ReadFile(folder / "mail"), std::string("--subject|") + kSupportSubject + "|help@support.example|");
}

TEST_F(ShellCommandsTest, SupportMailWithoutAnyMailProgramSaysSo) {
    qvtest::ShellOpenRecorder shell(1);
    qvtest::ScopedVariable path("PATH", folder / "nothing");
    EXPECT_EQ(Commands().MailSupport(), text::kMailSystemNotLoaded);
}

}  // namespace
}  // namespace qv::wizard
