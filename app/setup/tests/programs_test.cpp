// The programs as a user starts them: qv-setup on a fresh account, and qv without a display.
#include <gtest/gtest.h>

#include "album.h"
#include "app_profile.h"
#include "paths.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace {

class ProgramsTest : public ::testing::Test {
protected:
    qvtest::ScopedHive hive;
    qvtest::TempFolder home;
    qvtest::ScopedVariable data{"XDG_DATA_HOME", home / "data"};
    qvtest::InstalledPrompt prompt;
};

TEST_F(ProgramsTest, SetupRegistersTheBundledThemesAndMakesTheSampleAlbum) {
    qv::AppProfile("Marbrook", "Quivera").WriteProfileString("Paths", "ProjectPath", home / "projects/");
    qvtest::ProgramRun run = qvtest::RunCapturing(QV_SETUP_PROGRAM, {});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string project = home / "projects/Sample Album.qvp";
    ASSERT_TRUE(qvtest::Exists(project));

    CQuiveraImpl album;
    ASSERT_TRUE(album.InitPlugins());
    std::vector<std::string> ids;
    for (CPluginInfo& plugin : album.Plugins) ids.push_back(plugin.GetID());
    EXPECT_EQ(ids, (std::vector<std::string>{"Advanced", "HTML", "SWF"}));  // registry order
    ASSERT_EQ(album.OpenProject(project, false), QV_OK);
    ASSERT_EQ(album.Images.size(), 5u);
    EXPECT_EQ(album.Images[1].Name.str(), "harbour.jpg");
    EXPECT_EQ(album.Images[1].Description.str(), "Harbour at dusk");
    EXPECT_TRUE(qvtest::Exists(album.Images[1].Path.str()));
    EXPECT_EQ(album.Images[1].Path.str().rfind(home / "data/quivera/", 0), 0u) << album.Images[1].Path.str();

    run = qvtest::RunCapturing(QV_SETUP_PROGRAM, {});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    CQuiveraImpl again;
    ASSERT_TRUE(again.InitPlugins());
    EXPECT_EQ(again.Plugins.size(), 3u) << "a second run registers nothing twice";
}

TEST_F(ProgramsTest, TheWizardWithoutADisplaySaysSoInOneLine) {
    qvtest::ScopedVariable display("DISPLAY", nullptr);
    qvtest::ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    qvtest::ScopedVariable platform("QT_QPA_PLATFORM", nullptr);
    qvtest::ProgramRun run = qvtest::RunCapturing(QV_PROGRAM, {});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(qvtest::Lines(run.output).size(), 1u) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
}

}  // namespace
