#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

#include "generation_log.h"
#include "module.h"
#include "paths.h"
#include "plugin_fixture.h"
#include "process.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace {

using qv::tmpl::CGenerationLog;

// 2024-05-17 14:03:22 UTC.
constexpr std::time_t kStarted = 1715954602;

class GenerationLog : public ::testing::Test {
protected:
    GenerationLog() { tzset(); }

    qvtest::ScopedVariable timeZone_{"TZ", "UTC"};
    qvtest::TempFolder temp_;
};

TEST_F(GenerationLog, TheLogIsItsHeaderAndOneLineAnEvent) {
    const std::string path = temp_ / "qv.log";
    CGenerationLog log;
    ASSERT_TRUE(log.OpenAt(path, "/themes/Blue/", kStarted));
    log.Line("Page processed: /album/index0.html");
    log.Line("Page processed: /album/index1.html");
    ASSERT_TRUE(log.Close());
    EXPECT_TRUE(log.Written());

    const std::string text = qvtest::ReadFile(path);
    const std::string head = "Generation Log File\n===============================\n"
                             "Version: Marbrook Quivera Pro 3.5 3, 5, 566\nOS version: ";
    ASSERT_EQ(text.substr(0, head.size()), head);
    const size_t system = text.find("\n\nTemplate path: ", head.size());
    ASSERT_NE(system, std::string::npos);
    EXPECT_GT(system, head.size());  // some name of the system
    EXPECT_EQ(text.substr(system),
              "\n\nTemplate path: /themes/Blue/\n\nGeneration started: 02:03 PM, May 17, 2024\n"
              "===============================\n"
              "Page processed: /album/index0.html\nPage processed: /album/index1.html\n");
}

TEST_F(GenerationLog, AnEarlierLogStaysWholeUntilTheNewOneIsClosed) {
    const std::string path = temp_ / "qv.log";
    qvtest::WriteFile(path, "the last run\n");
    {
        CGenerationLog log;
        ASSERT_TRUE(log.OpenAt(path, "/themes/Blue/", kStarted));
        log.Line("Page processed: /album/index0.html");
        EXPECT_EQ(qvtest::ReadFile(path), "the last run\n");
    }
    const std::string text = qvtest::ReadFile(path);
    EXPECT_EQ(text.substr(0, 20), "Generation Log File\n");
    EXPECT_EQ(text.substr(text.size() - 35), "Page processed: /album/index0.html\n");
}

TEST_F(GenerationLog, ALogThatCannotBeMadeIsSkipped) {
    CGenerationLog log;
    EXPECT_FALSE(log.OpenAt(temp_ / "no such folder/qv.log", "/themes/Blue/", kStarted));
    EXPECT_FALSE(log.IsOpen());
    log.Line("Page processed: /album/index0.html");
    EXPECT_FALSE(log.Close());
    EXPECT_FALSE(log.Written());
    EXPECT_EQ(qvtest::ListTree(temp_.path()), std::vector<std::string>{});
}

TEST_F(GenerationLog, TheLogLiesBesideTheProgramElseInTheUsersStateFolder) {
    EXPECT_EQ(qv::tmpl::LogPathBesideProgram(), qv::ProgramPath() + ".log");
    CGenerationLog log;
    ASSERT_TRUE(log.Open("/themes/Blue/"));
    EXPECT_EQ(log.Path(), qv::ProgramPath() + ".log");
    EXPECT_TRUE(log.Close());

    {
        qvtest::ScopedVariable state("XDG_STATE_HOME", (temp_ / "state").c_str());
        EXPECT_EQ(qv::tmpl::LogPathInStateFolder(), temp_ / "state/quivera/qv.log");
        EXPECT_TRUE(qv::FolderExists(temp_ / "state/quivera"));
    }
    {
        // A relative state folder does not count.
        qvtest::ScopedVariable state("XDG_STATE_HOME", "state");
        qvtest::ScopedVariable home("HOME", temp_.path().c_str());
        EXPECT_EQ(qv::tmpl::LogPathInStateFolder(), temp_ / ".local/state/quivera/qv.log");
    }
}

TEST_F(GenerationLog, TheStartTimeIsWrittenInTheCLocale) {
    // A locale that names months in German, built for the test.
    const std::string locales = temp_ / "locales";
    qv::CreateFolders(locales);
    qv::RunProgram("localedef", {"-i", "de_DE", "-c", "-f", "UTF-8", locales + "/de_DE.UTF-8"});
    qvtest::ScopedVariable path("LOCPATH", locales.c_str());
    if (!setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale could be made";
    char month[32];
    std::tm may{};
    may.tm_mon = 4;
    strftime(month, sizeof month, "%B", &may);
    EXPECT_STREQ(month, "Mai");
    EXPECT_EQ(qv::tmpl::FormatLogTime(kStarted), "02:03 PM, May 17, 2024");
    setlocale(LC_ALL, "C");
}

TEST_F(GenerationLog, FailedPicturesAreReportedAndTheLogOpened) {
    qvtest::InstalledPrompt prompt;
    qvtest::ShellOpenRecorder opener;
    const std::string text = "There were some errors while processing images.\nThe resulting album may contain broken links.";

    CGenerationLog log;
    ASSERT_TRUE(log.OpenAt(temp_ / "qv.log", "/themes/Blue/", kStarted));
    ASSERT_TRUE(log.Close());
    qv::tmpl::ReportFailedPictures(log);
    EXPECT_EQ(prompt.asked, std::vector<std::string>{text});
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{temp_ / "qv.log"});

    // Without a log there is nothing to open.
    CGenerationLog none;
    qv::tmpl::ReportFailedPictures(none);
    EXPECT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(opener.Opened().size(), 1u);
}

}  // namespace
