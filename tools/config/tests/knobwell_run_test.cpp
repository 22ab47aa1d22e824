// Knobwell run as a program against the test's hive and the real plug-ins. Without a screen its
// messages go to standard error and its questions take the safe answer, No.
#include <gtest/gtest.h>

#include "knobwell_fixture.h"
#include "registry.h"

namespace {

class KnobwellRun : public knobtest::KnobwellFixture {
protected:
    qvtest::ProgramRun Run(const std::vector<std::string>& arguments) {
        return qvtest::RunCapturing(QV_KNOBWELL, arguments);
    }
    bool PluginRegistered(const std::string& id) {
        return tmpltest::HiveKeyExists("Marbrook\\Quivera\\Plugins\\" + id);
    }

    qvtest::ScopedVariable display_{"DISPLAY", nullptr};
    qvtest::ScopedVariable wayland_{"WAYLAND_DISPLAY", nullptr};
    qvtest::ScopedVariable platform_{"QT_QPA_PLATFORM", "offscreen"};
};

TEST_F(KnobwellRun, InstallsAThemePackageAndAsksBeforeAnUpdate) {
    const std::string package = Package("Blue");
    qvtest::ProgramRun run = Run({package});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("Theme package was successfully installed."), std::string::npos) << run.output;
    EXPECT_EQ(Templates(), std::vector<std::string>{"Blue"});

    // Silent still asks about the update; the answer here is No.
    run = Run({"-s", package});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Do you wish to update it?"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("successfully"), std::string::npos) << run.output;
    EXPECT_EQ(Templates(), std::vector<std::string>{"Blue"});
}

TEST_F(KnobwellRun, SilentInstallsSayNothing) {
    qvtest::ProgramRun run = Run({"-s", Package("Blue")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    run = Run({"-s", Template("Red")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(Templates(), (std::vector<std::string>{"Blue", "Red"}));

    run = Run({"-s"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
}

TEST_F(KnobwellRun, APathWithAnApostropheInstallsFromThatPath) {
    const std::string package = Package("Blue");
    const std::string named = folder_ / "Ann's \"best\" theme.thm";
    ASSERT_EQ(std::rename(package.c_str(), named.c_str()), 0);
    EXPECT_EQ(Run({"-s", named}).exitCode, 0);
    EXPECT_EQ(Templates(), std::vector<std::string>{"Blue"});
}

TEST_F(KnobwellRun, FailuresAreReportedUnlessSilent) {
    tmpltest::TemplateSpec spec;
    spec.PluginName = "PDF";
    tmpltest::WriteTemplate(folder_ / "pdf", spec);
    qvtest::ProgramRun run = Run({folder_ / "pdf/info.td"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Plugin format is unsupported"), std::string::npos) << run.output;

    run = Run({Template("Blue", "2.0")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Plugin version 2.0 is unsupported."), std::string::npos) << run.output;

    run = Run({"-s", Template("Green", "2.0")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(Templates().empty());
}

TEST_F(KnobwellRun, AnOrdinaryPathNeverRemovesThePlugins) {
    qvtest::ProgramRun run = Run({"/usr/local/cache/x.thm"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(PluginRegistered("HTML"));
    EXPECT_EQ(Run({"-U", "-C"}).exitCode, 0);
    EXPECT_TRUE(PluginRegistered("HTML"));
}

TEST_F(KnobwellRun, InstallsAPluginWithItsTemplatesAndRemovesEveryPlugin) {
    const std::string blue = Template("Blue");
    const std::string red = Template("Red");
    qvtest::ProgramRun run = Run({"-i", tmpltest::CorvanePath(), folder_ / "flash", blue, red});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(PluginRegistered("SWF"));
    EXPECT_EQ(tmpltest::HiveText("Marbrook\\Quivera\\Plugins\\SWF", "DefaultTemplateFolder"), folder_ / "flash");

    // The HTML plug-in is installed already: its templates come from the folder.
    run = Run({"-i", "-s", tmpltest::WebloomPath(), folder_ / "source"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Templates(), (std::vector<std::string>{"Blue", "Red"}));

    run = Run({"-c", "-u"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(PluginRegistered("HTML"));
    EXPECT_FALSE(PluginRegistered("SWF"));
}

}  // namespace
