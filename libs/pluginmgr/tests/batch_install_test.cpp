// The batch functions, found by their unmangled names, over the real template plug-ins.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "module.h"
#include "plugin_fixture.h"
#include "plugin_manager.h"
#include "registry.h"
#include "result_codes.h"
#include "scoped_hive.h"

namespace {

using tmpltest::HiveKeyExists;
using tmpltest::HiveText;
using tmpltest::TemplateSpec;

using BatchInstallFn = int (*)(const char*, const char* const*, const char*);
using BatchInstallFolderFn = int (*)(const char*, const char*);
using BatchUnInstallFn = int (*)();
using InstallTemplateAtFn = int (*)(int, const char*);
using UnInstallTemplateAtFn = int (*)(int, int);
using UnInstallPluginAtFn = int (*)(int);
using ShowDialogsFn = bool (*)();

class BatchInstallation : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = qv::LoadModule(QV_MOUNTWELL_MODULE);
        ASSERT_NE(module_, nullptr);
        BatchInstall = Export<BatchInstallFn>("BatchInstall");
        BatchInstallFolder = Export<BatchInstallFolderFn>("BatchInstallFolder");
        BatchUnInstall = Export<BatchUnInstallFn>("BatchUnInstall");
        InstallTemplate = Export<InstallTemplateAtFn>("InstallTemplate");
        UnInstallTemplate = Export<UnInstallTemplateAtFn>("UnInstallTemplate");
        UnInstallPlugin = Export<UnInstallPluginAtFn>("UnInstallPlugin");
        ShowDialogs = Export<ShowDialogsFn>("ShowDialogs");
    }
    void TearDown() override { qv::FreeModule(module_); }

    template <typename Function>
    Function Export(const char* name) {
        Function function = qv::ModuleFunction<Function>(module_, name);
        EXPECT_NE(function, nullptr) << name;
        return function;
    }

    // The templates of each registered plug-in, as "ID/template" in registry order.
    std::vector<std::string> Installed() {
        CPluginManager manager;
        EXPECT_TRUE(manager.Init(true));
        std::vector<CPluginInfo> plugins;
        EXPECT_EQ(manager.EnumPlugins(plugins), QV_OK);
        std::vector<std::string> names;
        for (const CPluginInfo& plugin : plugins) {
            qv_vector<TemplateInfo> templates;
            plugin.Manager->GetTemplates(&templates);
            names.push_back(plugin.GetID());
            for (const TemplateInfo& info : templates) names.push_back(std::string(plugin.GetID()) + "/" + info.Name.str());
        }
        manager.ReleasePlugins(plugins);
        return names;
    }

    std::string Template(const std::string& folder, const std::string& name, const std::string& plugin = "HTML") {
        TemplateSpec spec;
        spec.Name = name;
        spec.PluginName = plugin;
        tmpltest::WriteTemplate(folder, spec);
        return folder;
    }

    BatchInstallFn BatchInstall = nullptr;
    BatchInstallFolderFn BatchInstallFolder = nullptr;
    BatchUnInstallFn BatchUnInstall = nullptr;
    InstallTemplateAtFn InstallTemplate = nullptr;
    UnInstallTemplateAtFn UnInstallTemplate = nullptr;
    UnInstallPluginAtFn UnInstallPlugin = nullptr;
    ShowDialogsFn ShowDialogs = nullptr;

    qvtest::ScopedHive hive_;
    qvtest::InstalledPrompt prompt_;
    qvtest::TempFolder folder_;
    QVModuleHandle module_ = nullptr;
};

TEST_F(BatchInstallation, InstallsAPluginWithItsTemplates) {
    std::string blue = Template(folder_ / "Blue", "Blue");
    std::string red = Template(folder_ / "Red", "Red") + "/info.td";
    const char* paths[] = {blue.c_str(), red.c_str(), nullptr};
    EXPECT_EQ(BatchInstall(tmpltest::WebloomPath().c_str(), paths, (folder_ / "themes").c_str()), QV_OK);

    EXPECT_EQ(Installed(), (std::vector<std::string>{"HTML", "HTML/Blue", "HTML/Red"}));
    EXPECT_EQ(HiveText("Marbrook\\Quivera\\Plugins\\HTML", "Path"), tmpltest::WebloomPath());
    EXPECT_EQ(HiveText("Marbrook\\Quivera\\Plugins\\HTML", "DefaultTemplateFolder"), folder_ / "themes");
}

TEST_F(BatchInstallation, AnInstalledPluginGetsTheTemplatesToo) {
    const char* none[] = {nullptr};
    ASSERT_EQ(BatchInstall(tmpltest::WebloomPath().c_str(), none, ""), QV_OK);
    std::string blue = Template(folder_ / "Blue", "Blue");
    std::string green = Template(folder_ / "Green", "Green");
    const char* paths[] = {blue.c_str(), green.c_str(), ""};
    EXPECT_EQ(BatchInstall(tmpltest::WebloomPath().c_str(), paths, ""), QV_OK);
    EXPECT_EQ(Installed(), (std::vector<std::string>{"HTML", "HTML/Blue", "HTML/Green"}));
    EXPECT_FALSE(HiveText("Marbrook\\Quivera\\Plugins\\HTML", "DefaultTemplateFolder"));

    // Not silent: installing Blue again asks, and the answer is not the batch's result.
    const char* again[] = {blue.c_str(), nullptr};
    prompt_.answers = {PromptAnswer::No};
    EXPECT_EQ(BatchInstall(tmpltest::WebloomPath().c_str(), again, ""), QV_OK);
    EXPECT_EQ(prompt_.asked.size(), 1u);
}

TEST_F(BatchInstallation, ATemplateListThatStartsEmptyInstallsNoTemplate) {
    std::string blue = Template(folder_ / "Blue", "Blue");
    const char* paths[] = {"", blue.c_str(), nullptr};
    EXPECT_EQ(BatchInstall(tmpltest::WebloomPath().c_str(), paths, ""), QV_OK);
    EXPECT_EQ(BatchInstall(tmpltest::CorvanePath().c_str(), nullptr, ""), QV_OK);
    EXPECT_EQ(Installed(), (std::vector<std::string>{"HTML", "SWF"}));
}

TEST_F(BatchInstallation, AModuleThatIsNoPluginIsReported) {
    const char* none[] = {nullptr};
    EXPECT_EQ(BatchInstall((folder_ / "missing.so").c_str(), none, ""), QV_E_LOAD_LIBRARY);
    EXPECT_EQ(BatchInstallFolder((folder_ / "missing.so").c_str(), folder_.path().c_str()), QV_E_LOAD_LIBRARY);
    EXPECT_TRUE(Installed().empty());
}

TEST_F(BatchInstallation, AFolderGivesEveryDescriptionBelowIt) {
    const std::string themes = folder_ / "themes";
    Template(themes + "/Blue", "Blue");
    qvtest::WriteFile(themes + "/Deep/Nested/info.TD", qvtest::ReadFile(Template(folder_ / "src/Nested", "Nested") + "/info.td"));
    qvtest::WriteFile(themes + "/Deep/Nested/index.htm", "<html/>");
    // notes.tdx counts, a file named td has no extension, and Flash templates are refused silently.
    Template(themes + "/Notes", "Notes");
    rename((themes + "/Notes/info.td").c_str(), (themes + "/Notes/notes.tdx").c_str());
    Template(themes + "/Plain", "Plain");
    rename((themes + "/Plain/info.td").c_str(), (themes + "/Plain/td").c_str());
    Template(themes + "/Night", "Night", "SWF");
    // A link back up the tree is not followed.
    ASSERT_EQ(symlink(themes.c_str(), (themes + "/Blue/loop").c_str()), 0);

    EXPECT_EQ(BatchInstallFolder(tmpltest::WebloomPath().c_str(), (themes + "/").c_str()), QV_OK);
    EXPECT_EQ(Installed(), (std::vector<std::string>{"HTML", "HTML/Blue", "HTML/Nested", "HTML/Notes"}));
    EXPECT_EQ(HiveText("Marbrook\\HTML\\Templates\\Nested", "Path"), themes + "/Deep/Nested/");
    EXPECT_EQ(HiveText("Marbrook\\HTML\\Templates\\Nested", "InfoFile"), "info.TD");
    EXPECT_EQ(HiveText("Marbrook\\Quivera\\Plugins\\HTML", "DefaultTemplateFolder"), themes + "/");
    EXPECT_TRUE(prompt_.asked.empty());
    EXPECT_TRUE(prompt_.fileDialogs.empty());
}

TEST_F(BatchInstallation, UnInstallingRemovesEveryPlugin) {
    EXPECT_EQ(BatchUnInstall(), QV_OK);

    std::string blue = Template(folder_ / "Blue", "Blue");
    std::string night = Template(folder_ / "Night", "Night", "SWF");
    const char* htmlPaths[] = {blue.c_str(), nullptr};
    const char* flashPaths[] = {night.c_str(), nullptr};
    ASSERT_EQ(BatchInstall(tmpltest::WebloomPath().c_str(), htmlPaths, ""), QV_OK);
    ASSERT_EQ(BatchInstall(tmpltest::CorvanePath().c_str(), flashPaths, ""), QV_OK);
    // A registration whose module has gone is removed with the others.
    ScopedKey gone;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera\\Plugins\\Gone", KEY_ALL_ACCESS, gone.out()),
              ERROR_SUCCESS);
    RegSetString(gone.get(), "Path", folder_ / "gone.so");
    RegSetString(gone.get(), "Company", "Marbrook");
    gone.reset();
    ASSERT_EQ(Installed(), (std::vector<std::string>{"HTML", "HTML/Blue", "SWF", "SWF/Night"}));

    EXPECT_EQ(BatchUnInstall(), QV_OK);
    EXPECT_FALSE(HiveKeyExists("Marbrook\\Quivera\\Plugins\\Gone"));
    EXPECT_FALSE(HiveKeyExists("Marbrook\\Quivera\\Plugins\\HTML"));
    EXPECT_FALSE(HiveKeyExists("Marbrook\\HTML"));
    EXPECT_FALSE(HiveKeyExists("Marbrook\\SWF"));
    EXPECT_TRUE(Installed().empty());
}

TEST_F(BatchInstallation, TheWrappersCallTheManager) {
    const char* none[] = {nullptr};
    ASSERT_EQ(BatchInstall(tmpltest::WebloomPath().c_str(), none, ""), QV_OK);
    std::string blue = Template(folder_ / "Blue", "Blue");

    EXPECT_EQ(InstallTemplate(0, blue.c_str()), QV_OK);
    EXPECT_EQ(Installed(), (std::vector<std::string>{"HTML", "HTML/Blue"}));
    EXPECT_EQ(InstallTemplate(1, blue.c_str()), QV_E_PLUGIN_ID);
    EXPECT_EQ(UnInstallTemplate(0, 0), QV_OK);
    EXPECT_EQ(Installed(), (std::vector<std::string>{"HTML"}));
    EXPECT_EQ(UnInstallTemplate(-1, 0), QV_E_PLUGIN_ID);
    EXPECT_EQ(UnInstallPlugin(1), QV_E_PLUGIN_ID);
    EXPECT_EQ(UnInstallPlugin(0), QV_OK);
    EXPECT_TRUE(Installed().empty());
    EXPECT_TRUE(ShowDialogs());
}

}  // namespace
