#include "links.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace qv::links {
namespace {

TEST(LinksTest, OnlyWebAndMailAddressesAreOpenable) {
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        {"https://www.example.org/help", true},
        {"HTTP://example.org", true},
        {"mailto:support@example.org?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"smb://server/share", false},
        {"http://", false},
        {"mailto:", false},
        {"", false},
        {"--help", false},
    };
    for (const Case& entry : cases) EXPECT_EQ(IsOpenableAddress(entry.address), entry.openable) << entry.address;
}

TEST(LinksTest, AUrlFileIsReadForItsAddress) {
    qvtest::TempFolder folder;
    qvtest::WriteFile(folder / "Support.url", "[DEFAULT]\r\nBASEURL=x\r\n[InternetShortcut]\r\nURL=https://s.example/\r\n");
    qvtest::WriteFile(folder / "Empty.url", "[InternetShortcut]\r\nIconIndex=0\r\n");
    EXPECT_EQ(ReadUrlFile(folder / "Support.url"), "https://s.example/");
    EXPECT_EQ(ReadUrlFile(folder / "Empty.url"), std::nullopt);
    EXPECT_EQ(ReadUrlFile(folder / "missing.url"), std::nullopt);
}

TEST(LinksTest, AnAddressThatMayNotBeOpenedNeverReachesTheOpener) {
    qvtest::ShellOpenRecorder shell(0);
    EXPECT_EQ(OpenAddress("file:///etc/passwd"), 31);
    EXPECT_TRUE(Opened(OpenAddress("https://www.example.org/")));
    EXPECT_EQ(shell.Opened(), std::vector<std::string>{"https://www.example.org/"});
}

TEST(LinksTest, TheOpenersFailureIsReportedInTheShellsNumbering) {
    struct Case {
        int exitCode;
        int result;
    };
    for (Case entry : {Case{2, 2}, Case{3, 31}, Case{4, 4}}) {
        qvtest::ShellOpenRecorder shell(entry.exitCode);
        EXPECT_EQ(OpenAddress("http://example.org/"), entry.result) << entry.exitCode;
    }
}

}  // namespace
}  // namespace qv::links
