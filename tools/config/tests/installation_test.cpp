// Installing templates and theme packages in the test process, over the real HTML plug-in.
#include <gtest/gtest.h>

#include "installation_job.h"
#include "knobwell_fixture.h"
#include "package_bytes.h"
#include "result_codes.h"
#include "template_installation.h"

namespace {

using knobwell::InstallTemplateInfoFile;
using knobwell::InstallThemePackage;

class Installation : public knobtest::KnobwellFixture {
protected:
    // A package of Blue built byte by byte, to be cut short or given odd names.
    thmtest::PackageBytes BluePackage(const std::string& name = "Blue") {
        const std::string description = Template("Blue");
        const std::string folder = description.substr(0, description.rfind('/'));
        thmtest::PackageBytes bytes;
        bytes.Header(name, "HTML", "Blue", 1, 6)
            .File("info.td", qvtest::ReadFile(description))
            .File("index.htm", qvtest::ReadFile(folder + "/index.htm"));
        return bytes;
    }
    std::string Write(const thmtest::PackageBytes& bytes, const std::string& name = "made.thm") {
        qvtest::WriteFile(folder_ / name, bytes.bytes());
        return folder_ / name;
    }

    qvtest::InstalledPrompt prompt_;
};

TEST_F(Installation, APackageUnpacksIntoThePluginsFolderAndIsListed) {
    EXPECT_EQ(InstallThemePackage(Package("Blue"), false).code, QV_OK);
    EXPECT_EQ(Templates(), std::vector<std::string>{"Blue"});
    EXPECT_EQ(qvtest::ListTree(Themes()), (std::vector<std::string>{"Blue/", "Blue/index.htm", "Blue/info.td"}));
}

struct VersionCase {
    int major;
    int minor;
    int expected;
};

class PackageVersions : public Installation, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(PackageVersions, FollowTheVersionRules) {
    EXPECT_EQ(InstallThemePackage(Package("Blue", GetParam().major, GetParam().minor), false).code, GetParam().expected);
    EXPECT_EQ(Templates().size(), GetParam().expected == QV_OK ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Versions, PackageVersions,
                         ::testing::Values(VersionCase{1, 6, QV_OK}, VersionCase{1, 0, QV_OK},
                                           VersionCase{1, 7, QV_E_PLUGIN_FORMAT}, VersionCase{2, 0, QV_E_PLUGIN_FORMAT}));

TEST_F(Installation, ADescriptionForANewerPluginAsksForTheVersion) {
    const knobwell::InstallResult result = InstallTemplateInfoFile(Template("Blue", "2.0"), false);
    EXPECT_EQ(result.code, QV_E_PLUGIN_VERSION);
    EXPECT_EQ(result.versionText, "2.0");
    EXPECT_EQ(InstallTemplateInfoFile(Template("Red", "1.6"), false).code, QV_OK);
    EXPECT_EQ(Templates(), std::vector<std::string>{"Red"});
}

TEST_F(Installation, ATemplateForAPluginNotInstalledIsRefused) {
    tmpltest::TemplateSpec spec;
    spec.PluginName = "PDF";
    tmpltest::WriteTemplate(folder_ / "pdf", spec);
    EXPECT_EQ(InstallTemplateInfoFile(folder_ / "pdf/info.td", false).code, QV_E_PLUGIN_FORMAT);
    EXPECT_TRUE(Templates().empty());
}

TEST_F(Installation, TheSameTemplateTwiceIsReplacedOnlyWithOverwrite) {
    const std::string package = Package("Blue");
    ASSERT_EQ(InstallThemePackage(package, false).code, QV_OK);
    EXPECT_EQ(InstallThemePackage(package, false).code, QV_E_TEMPLATE_INSTALLED);
    EXPECT_EQ(InstallThemePackage(package, true).code, QV_OK);
    EXPECT_EQ(Templates(), std::vector<std::string>{"Blue"});

    const std::string description = Template("Red");
    ASSERT_EQ(InstallTemplateInfoFile(description, false).code, QV_OK);
    EXPECT_EQ(InstallTemplateInfoFile(description, false).code, QV_E_TEMPLATE_INSTALLED);
    EXPECT_EQ(InstallTemplateInfoFile(description, true).code, QV_OK);
    EXPECT_EQ(Templates(), (std::vector<std::string>{"Blue", "Red"}));
}

TEST_F(Installation, NamesThatAreNoPlainNamesAreRefused) {
    for (const std::string name : {"", ".", "..", "..\\Windows", "../Windows", "a:b"}) {
        SCOPED_TRACE(name);
        thmtest::PackageBytes bytes = BluePackage(name);
        EXPECT_EQ(InstallThemePackage(Write(bytes.End()), false).code, QV_FAILED);
    }
    EXPECT_FALSE(qvtest::Exists(Themes()));
    EXPECT_EQ(InstallThemePackage(folder_ / "missing.thm", false).code, QV_FAILED);
    qvtest::WriteFile(folder_ / "text.thm", "not a package");
    EXPECT_EQ(InstallThemePackage(folder_ / "text.thm", false).code, QV_FAILED);
    EXPECT_TRUE(Templates().empty());
}

TEST_F(Installation, APackageThatFailsHalfWayLeavesTheInstalledThemeAsItWas) {
    ASSERT_EQ(InstallThemePackage(Package("Blue"), false).code, QV_OK);
    const std::string page = qvtest::ReadFile(Themes() + "/Blue/index.htm");

    thmtest::PackageBytes cut = BluePackage();
    cut.File("extra.htm", "<html/>").Record(100, "cut.htm").Raw("short");
    EXPECT_EQ(InstallThemePackage(Write(cut), true).code, QV_FAILED);
    EXPECT_EQ(qvtest::ListTree(Themes()), (std::vector<std::string>{"Blue/", "Blue/index.htm", "Blue/info.td"}));
    EXPECT_EQ(qvtest::ReadFile(Themes() + "/Blue/index.htm"), page);
    EXPECT_EQ(Templates(), std::vector<std::string>{"Blue"});
}

TEST_F(Installation, ModuleFilesInAPackageAreNeverInstalled) {
    thmtest::PackageBytes bytes = BluePackage();
    bytes.File("helper.so", "\x7f" "ELF").File("setup.dll", "MZ").End();
    EXPECT_EQ(InstallThemePackage(Write(bytes), false).code, QV_OK);
    EXPECT_EQ(qvtest::ListTree(Themes()), (std::vector<std::string>{"Blue/", "Blue/index.htm", "Blue/info.td"}));
}

TEST_F(Installation, TheDownloadPageBranchSaysNothingWasInstalled) {
    qvtest::ShellOpenRecorder opened;
    knobwell::Command command;
    command.job = knobwell::Job::InstallFile;
    command.file = Template("Blue", "3.1");
    prompt_.answers = {PromptAnswer::Yes};
    EXPECT_EQ(knobwell::RunInstallation(command, prompt_, QV_DOWNLOAD_PAGE), 1);
    EXPECT_EQ(opened.Opened(), std::vector<std::string>{QV_DOWNLOAD_PAGE});
    ASSERT_EQ(prompt_.asked.size(), 2u);
    EXPECT_NE(prompt_.asked[0].find("Plugin version 3.1 is unsupported."), std::string::npos);
    EXPECT_EQ(prompt_.asked[1], knobwell::kNotInstalledText);
    EXPECT_TRUE(Templates().empty());
}

TEST_F(Installation, AnUpdateIsAskedEvenWhenSilentAndConfirmed) {
    knobwell::Command command;
    command.job = knobwell::Job::InstallFile;
    command.silent = true;
    command.file = Package("Blue");
    EXPECT_EQ(knobwell::RunInstallation(command, prompt_, QV_DOWNLOAD_PAGE), 0);
    EXPECT_TRUE(prompt_.asked.empty());

    prompt_.answers = {PromptAnswer::Yes};
    EXPECT_EQ(knobwell::RunInstallation(command, prompt_, QV_DOWNLOAD_PAGE), 0);
    EXPECT_EQ(prompt_.asked, (std::vector<std::string>{knobwell::kUpdateQuestion, knobwell::kInstalledText}));
    EXPECT_EQ(Templates(), std::vector<std::string>{"Blue"});
}

}  // namespace
