// The real plug-in modules, both builds loaded at once, over a real hive and template folders on
// disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "plugin_manager.h"
#include "registry.h"
#include "result_codes.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace {

using qvtest::ShellOpenRecorder;
using tmpltest::HiveKeyExists;
using tmpltest::HiveNumber;
using tmpltest::HiveText;
using tmpltest::LoadedPlugin;
using tmpltest::TemplateSpec;

struct ReleaseManager {
    void operator()(IAlbumTemplateManager* manager) const { manager->Release(); }
};
using Manager = std::unique_ptr<IAlbumTemplateManager, ReleaseManager>;

struct Listed {
    int Id;
    std::string Name;
};

bool operator==(const Listed& a, const Listed& b) {
    return a.Id == b.Id && a.Name == b.Name;
}

void PrintTo(const Listed& listed, std::ostream* out) {
    *out << "{" << listed.Id << ", " << listed.Name << "}";
}

class TemplatePlugin : public ::testing::Test {
protected:
    Manager ManagerOf(LoadedPlugin& plugin) {
        IAlbumTemplateManager* manager = nullptr;
        EXPECT_EQ(plugin.CreateTemplateManager(&manager), QV_OK);
        EXPECT_NE(manager, nullptr);
        return Manager(manager);
    }

    std::vector<Listed> List(LoadedPlugin& plugin) {
        qv_vector<TemplateInfo> templates;
        EXPECT_EQ(ManagerOf(plugin)->GetTemplates(&templates), QV_OK);
        std::vector<Listed> listed;
        for (const TemplateInfo& info : templates) listed.push_back({info.Id, info.Name.str()});
        return listed;
    }

    // Writes a template folder named after the template, below the test's folder.
    std::string Template(const std::string& name, TemplateSpec spec = {}) {
        spec.Name = name;
        std::string folder = templates_ / name;
        tmpltest::WriteTemplate(folder, spec);
        return folder;
    }

    int Install(LoadedPlugin& plugin, const std::string& path, bool silent = true) {
        return plugin.InstallTemplate(path.c_str(), silent ? 1 : 0);
    }

    qvtest::ScopedHive hive_;
    qvtest::InstalledPrompt prompt_;
    qvtest::TempFolder templates_;
    LoadedPlugin webloom_{tmpltest::WebloomPath()};
    LoadedPlugin corvane_{tmpltest::CorvanePath()};
};

TEST_F(TemplatePlugin, BothBuildsReportTheirIdentity) {
    struct Case {
        LoadedPlugin* Plugin;
        const char* Id;
        const char* Name;
        const char* Description;
    };
    const Case cases[] = {
        {&webloom_, "HTML", "HTML themes", "Creates HTML Albums"},
        {&corvane_, "SWF", "Flash themes", "Creates Flash Albums"},
    };
    for (const Case& c : cases) {
        QVPluginInfo info;
        ASSERT_TRUE(c.Plugin->GetPluginInfo(&info));
        EXPECT_STREQ(info.GetID(), c.Id);
        EXPECT_STREQ(info.GetName(), c.Name);
        EXPECT_STREQ(info.GetDescription(), c.Description);
        EXPECT_STREQ(info.GetCompany(), "Marbrook");
        EXPECT_EQ(info.Version, 160);
    }
    EXPECT_FALSE(webloom_.GetPluginInfo(nullptr));
    EXPECT_EQ(webloom_.CreateTemplateManager(nullptr), QV_E_INVALID_PARAMETER);
}

TEST_F(TemplatePlugin, InstallingFromAFolderRegistersTheTemplate) {
    TemplateSpec spec;
    spec.Extra = "StartPage=index.html\nEmptyPhoto=empty.jpg\nFolderSupport=Yes\n";
    std::string folder = Template("Blue", spec);

    ASSERT_EQ(Install(webloom_, folder), QV_OK);

    const std::string key = "Marbrook\\HTML\\Templates\\Blue";
    EXPECT_EQ(HiveText(key, "Name"), "Blue");
    EXPECT_EQ(HiveText(key, "Path"), folder + "/");
    EXPECT_EQ(HiveText(key, "InfoFile"), "info.td");
    EXPECT_EQ(HiveText(key, "StartPage"), "index.html");
    EXPECT_EQ(HiveText(key, "EmptyPhoto"), "empty.jpg");
    EXPECT_EQ(HiveText(key, "FolderSupport"), "Yes");
    EXPECT_EQ(HiveNumber(key, "ID"), 0u);
    EXPECT_EQ(List(webloom_), (std::vector<Listed>{{0, "Blue"}}));
    EXPECT_TRUE(List(corvane_).empty());
    EXPECT_TRUE(prompt_.asked.empty());
}

TEST_F(TemplatePlugin, ATemplateIsFoundByItsFolderOrItsDescription) {
    std::string folder = Template("Blue");
    for (const std::string& path : {folder, folder + "/", folder + "/info.td", folder + "\\info.td"}) {
        qvtest::ScopedHive fresh;
        EXPECT_EQ(Install(webloom_, path), QV_OK) << path;
        EXPECT_EQ(HiveText("Marbrook\\HTML\\Templates\\Blue", "Path"), folder + "/") << path;
        EXPECT_EQ(HiveText("Marbrook\\HTML\\Templates\\Blue", "StartPage"), "default.htm") << path;
    }
}

TEST_F(TemplatePlugin, NewTemplatesGetAnIdAboveEveryIdInUse) {
    for (const char* name : {"A", "B", "C"}) ASSERT_EQ(Install(webloom_, Template(name)), QV_OK);
    EXPECT_EQ(List(webloom_), (std::vector<Listed>{{0, "A"}, {1, "B"}, {2, "C"}}));

    // With C removed, two templates remain: the count gives the next ID.
    ASSERT_EQ(webloom_.UninstallTemplate(2, 1), QV_OK);
    ASSERT_EQ(Install(webloom_, Template("D")), QV_OK);
    EXPECT_EQ(HiveNumber("Marbrook\\HTML\\Templates\\D", "ID"), 2u);

    // An ID above the count wins over it.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Marbrook\\HTML\\Templates\\B", KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(key, "ID", 5), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(Install(webloom_, Template("E")), QV_OK);
    EXPECT_EQ(HiveNumber("Marbrook\\HTML\\Templates\\E", "ID"), 6u);
}

TEST_F(TemplatePlugin, UpdatingAsksFirstAndKeepsTheId) {
    ASSERT_EQ(Install(webloom_, Template("Red")), QV_OK);
    ASSERT_EQ(Install(webloom_, Template("Blue")), QV_OK);
    TemplateSpec newer;
    newer.Name = "BLUE";
    newer.Extra = "StartPage=start.htm\n";
    std::string newFolder = templates_ / "Blue2";
    tmpltest::WriteTemplate(newFolder, newer);

    struct Case {
        bool Silent;
        PromptAnswer Answer;
        int Result;
        bool Asked;
        std::string Folder;  // Path afterwards
    };
    const std::string oldFolder = templates_ / "Blue/";
    const std::string question = "Template \"BLUE\" is already installed.\r\n\r\nWould you like to update it?";
    const Case cases[] = {
        {true, PromptAnswer::Yes, QV_E_TEMPLATE_INSTALLED, false, oldFolder},
        {false, PromptAnswer::No, QV_E_TEMPLATE_INSTALLED, true, oldFolder},
        {false, PromptAnswer::Yes, QV_OK, true, newFolder + "/"},
    };
    for (const Case& c : cases) {
        prompt_.asked.clear();
        prompt_.answers = {c.Answer};
        EXPECT_EQ(Install(webloom_, newFolder, c.Silent), c.Result);
        EXPECT_EQ(prompt_.asked, c.Asked ? std::vector<std::string>{question} : std::vector<std::string>{});
        std::vector<Listed> listed = List(webloom_);
        ASSERT_EQ(listed.size(), 2u);
        const Listed& blue = listed[0].Name == "Red" ? listed[1] : listed[0];
        EXPECT_EQ(blue.Id, 1);
        EXPECT_EQ(HiveText("Marbrook\\HTML\\Templates\\Blue", "Path"), c.Folder);
    }
    EXPECT_EQ(HiveText("Marbrook\\HTML\\Templates\\Blue", "StartPage"), "start.htm");
    EXPECT_EQ(HiveText("Marbrook\\HTML\\Templates\\Blue", "Name"), "BLUE");
}

TEST_F(TemplatePlugin, AFailedUpdateLeavesTheInstalledTemplate) {
    ASSERT_EQ(Install(webloom_, Template("Blue")), QV_OK);
    TemplateSpec broken;
    broken.Name = "Blue";
    broken.Pages = {{"a.htm", "<html><p>fine</p></html>\n"}, {"b.htm", "<html>\n<p>\n</div>\n</html>\n"}};
    std::string brokenFolder = templates_ / "Broken";
    tmpltest::WriteTemplate(brokenFolder, broken);

    prompt_.answers = {PromptAnswer::Yes};
    EXPECT_EQ(Install(webloom_, brokenFolder, false), QV_E_TEMPLATE_INVALID);

    ASSERT_EQ(prompt_.asked.size(), 2u);
    EXPECT_EQ(prompt_.asked[0], "Template \"Blue\" is already installed.\r\n\r\nWould you like to update it?");
    EXPECT_EQ(prompt_.asked[1], "Template parser error.\n\nFile: " + brokenFolder +
                                    "/b.htm\nRow: 3\nColumn: 1\n\nError reading end tag.");
    EXPECT_EQ(HiveText("Marbrook\\HTML\\Templates\\Blue", "Path"), templates_ / "Blue/");
    EXPECT_EQ(List(webloom_), (std::vector<Listed>{{0, "Blue"}}));
}

TEST_F(TemplatePlugin, ATemplateWhosePageDoesNotParseIsNotInstalled) {
    TemplateSpec spec;
    spec.Pages = {{"index.htm", "<html>\n<body>\n<p>one</p>\n<p a=\"1\" b>two</p>\n</body>\n</html>\n"}};
    std::string folder = Template("Blue", spec);
    EXPECT_EQ(Install(webloom_, folder, false), QV_E_TEMPLATE_INVALID);
    EXPECT_EQ(prompt_.asked, std::vector<std::string>{"Template parser error.\n\nFile: " + folder +
                                                      "/index.htm\nRow: 4\nColumn: 11\n\nError reading Attributes."});
    EXPECT_TRUE(List(webloom_).empty());

    // Silent: the same answer without the message.
    prompt_.asked.clear();
    EXPECT_EQ(Install(webloom_, folder), QV_E_TEMPLATE_INVALID);
    EXPECT_TRUE(prompt_.asked.empty());
}

TEST_F(TemplatePlugin, DescriptionsWithoutAUsableNameOrPluginAreRefused) {
    struct Case {
        LoadedPlugin* Plugin;
        std::string Name;
        std::string PluginName;
        std::string Message;  // "" when it installs
    };
    const Case cases[] = {
        {&webloom_, "Blue", "", "Plugin name is not specified"},
        {&webloom_, "Blue", "SWF", "Plugin name mismatch: HTML plugin can not install template for SWF"},
        {&corvane_, "Blue", "HTML", "Plugin name mismatch: SWF plugin can not install template for HTML"},
        {&webloom_, "", "HTML", "Template name id not specified"},
        {&webloom_, "..", "HTML", "Template name \"..\" is not valid"},
        {&webloom_, ".", "HTML", "Template name \".\" is not valid"},
        {&webloom_, "a/b", "HTML", "Template name \"a/b\" is not valid"},
        {&webloom_, "..\\..\\Quivera", "HTML", "Template name \"..\\..\\Quivera\" is not valid"},
        {&webloom_, "Blue", "html", ""},
        {&corvane_, "Blue", "swf", ""},
    };
    for (const Case& c : cases) {
        for (bool silent : {false, true}) {
            qvtest::ScopedHive fresh;
            prompt_.asked.clear();
            TemplateSpec spec;
            spec.Name = c.Name;
            spec.PluginName = c.PluginName;
            std::string folder = templates_ / "t";
            tmpltest::WriteTemplate(folder, spec);
            int result = Install(*c.Plugin, folder, silent);
            SCOPED_TRACE(c.Name + " for " + c.PluginName + (silent ? ", silent" : ""));
            EXPECT_EQ(result, c.Message.empty() ? QV_OK : QV_E_INVALID_PARAMETER);
            std::vector<std::string> shown;
            if (!silent && !c.Message.empty()) shown.push_back(c.Message);
            EXPECT_EQ(prompt_.asked, shown);
            EXPECT_EQ(List(*c.Plugin).size(), c.Message.empty() ? 1u : 0u);
        }
    }
}

TEST_F(TemplatePlugin, ATooNewTemplateOffersTheDownloadPage) {
    struct Case {
        bool Silent;
        PromptAnswer Answer;
        int Result;
        bool Asked;
        bool Opened;
    };
    const Case cases[] = {
        {false, PromptAnswer::Yes, QV_E_PLUGIN_VERSION, true, true},
        {false, PromptAnswer::No, QV_E_INVALID_PARAMETER, true, false},
        {true, PromptAnswer::Yes, QV_E_PLUGIN_VERSION, false, false},
    };
    // The question names the version the template asks for, an empty one as empty.
    struct Version {
        const char* Name;
        const char* Text;
        const char* Named;
    };
    for (const auto& [name, version, named] : {Version{"Blue", "1.7", "1.7"}, Version{"Grey", "", "(empty)"}}) {
        TemplateSpec spec;
        spec.PluginVersion = version;
        std::string folder = Template(name, spec);
        const std::string question = std::string("Plugin version ") + named +
                                     " is unsupported.\n\nPlease download the latest version and build available from our "
                                     "website and upgrade your installation.\n\nWould you like to open the download page now?";
        for (const Case& c : cases) {
            ShellOpenRecorder opener;
            prompt_.asked.clear();
            prompt_.answers = {c.Answer};
            EXPECT_EQ(Install(webloom_, folder, c.Silent), c.Result) << version;
            EXPECT_EQ(prompt_.asked, c.Asked ? std::vector<std::string>{question} : std::vector<std::string>{});
            std::vector<std::string> opened = opener.Opened();
            ASSERT_EQ(opened.size(), c.Opened ? 1u : 0u);
            if (c.Opened) {
                EXPECT_EQ(opened[0].rfind("http", 0), 0u) << opened[0];
            }
            EXPECT_TRUE(List(webloom_).empty());
        }
    }
}

TEST_F(TemplatePlugin, AnUnusablePathAsksForTheDescriptionUnlessSilent) {
    std::string folder = Template("Blue");
    std::string missing = templates_ / "nowhere/info.td";

    // Silent: no dialog, a code that says what was wrong.
    EXPECT_EQ(Install(webloom_, ""), QV_E_NOT_FOUND);
    EXPECT_EQ(Install(webloom_, missing), QV_E_FILE_NOT_FOUND);
    EXPECT_TRUE(prompt_.fileDialogs.empty());

    // Cancelled dialog.
    EXPECT_EQ(Install(webloom_, missing, false), QV_E_NOT_FOUND);
    EXPECT_EQ(prompt_.fileDialogs.size(), 1u);

    // A chosen description is installed and its path remembered for the calling program.
    prompt_.chosenFiles = {folder + "/info.td"};
    EXPECT_EQ(Install(webloom_, "", false), QV_OK);
    EXPECT_EQ(prompt_.fileDialogs.size(), 2u);
    EXPECT_EQ(List(webloom_), (std::vector<Listed>{{0, "Blue"}}));
    EXPECT_EQ(HiveText("Marbrook\\Quivera\\Paths", "TemplatePath"), folder + "/info.td");
}

TEST_F(TemplatePlugin, RemovingDeletesTheKeyThatHoldsTheId) {
    ASSERT_EQ(Install(webloom_, Template("Blue")), QV_OK);
    // A key whose Name value names another key.
    for (const auto& [keyName, id] : {std::pair{"Odd", 7u}, std::pair{"Other", 8u}}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, std::string("Software\\Marbrook\\HTML\\Templates\\") + keyName,
                               KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        RegSetString(key, "Name", "Other");
        RegSetDword(key, "ID", id);
        RegCloseKey(key);
    }

    EXPECT_EQ(webloom_.UninstallTemplate(7, 0), QV_OK);
    EXPECT_FALSE(HiveKeyExists("Marbrook\\HTML\\Templates\\Odd"));
    EXPECT_TRUE(HiveKeyExists("Marbrook\\HTML\\Templates\\Other"));

    EXPECT_EQ(webloom_.UninstallTemplate(7, 0), QV_E_INVALID_PARAMETER);
    EXPECT_EQ(prompt_.asked, std::vector<std::string>{"Error while accessing templates data"});
    EXPECT_EQ(webloom_.UninstallTemplate(7, 1), QV_E_INVALID_PARAMETER);
    EXPECT_EQ(prompt_.asked.size(), 1u);

    EXPECT_EQ(webloom_.UninstallTemplate(0, 1), QV_OK);
    EXPECT_EQ(List(webloom_), (std::vector<Listed>{{8, "Other"}}));
}

TEST_F(TemplatePlugin, BothBuildsKeepTheirTemplatesApart) {
    TemplateSpec flash;
    flash.PluginName = "SWF";
    flash.Pages = {{"gallery.xml", "<gallery><image src=\"#SRC#\"/></gallery>\n"}};
    ASSERT_EQ(Install(webloom_, Template("Blue")), QV_OK);
    ASSERT_EQ(Install(corvane_, Template("Blue-flash", flash)), QV_OK);
    ASSERT_EQ(Install(corvane_, Template("Green-flash", flash)), QV_OK);

    EXPECT_EQ(List(webloom_), (std::vector<Listed>{{0, "Blue"}}));
    EXPECT_EQ(List(corvane_), (std::vector<Listed>{{0, "Blue-flash"}, {1, "Green-flash"}}));
    EXPECT_TRUE(HiveKeyExists("Marbrook\\SWF\\Templates\\Green-flash"));

    EXPECT_EQ(corvane_.UninstallTemplate(0, 1), QV_OK);
    EXPECT_EQ(List(webloom_), (std::vector<Listed>{{0, "Blue"}}));
    EXPECT_EQ(List(corvane_), (std::vector<Listed>{{1, "Green-flash"}}));
}

TEST_F(TemplatePlugin, TheManagerGivesPreviewFolderSupportAndParameters) {
    TemplateSpec spec;
    spec.Extra = "FolderSupport=yes\n";
    spec.NumParameters = 2;
    spec.ParamSections =
        "[Page1Param1]\nName=title\nDisplayName=Title\nTag=#TITLE#\nType=QV_EDIT\nDefaultValue=Holiday\n"
        "[Page1Param2]\nName=font\nType=QV_FONT\nDefaultFace=Georgia\nDefaultSize=12\n";
    std::string folder = Template("Blue", spec);
    ASSERT_EQ(Install(webloom_, folder), QV_OK);
    ASSERT_EQ(Install(webloom_, Template("Plain")), QV_OK);
    Manager manager = ManagerOf(webloom_);

    qv_string preview;
    EXPECT_EQ(manager->GetTemplatePreview(0, &preview, nullptr), 1);
    EXPECT_EQ(preview.str(), folder + "/preview.jpg");
    EXPECT_EQ(manager->GetTemplatePreview(42, &preview, nullptr), 1);
    EXPECT_EQ(preview.str(), "preview.jpg");
    EXPECT_EQ(manager->ClosePreview(), QV_OK);

    EXPECT_TRUE(manager->HasFolderSupport(0));
    EXPECT_FALSE(manager->HasFolderSupport(1));
    EXPECT_FALSE(manager->HasFolderSupport(42));

    qv_vector<QVParamInfo> params;
    ASSERT_EQ(manager->GetTemplateParams(0, &params), QV_OK);
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params[0].Id, 0);
    EXPECT_EQ(params[0].InternalName.str(), "title");
    EXPECT_EQ(params[0].FriendlyName.str(), "Title");
    EXPECT_EQ(params[0].Type, QV_EDIT);
    ASSERT_EQ(params[0].Values.size(), 1);
    EXPECT_EQ(params[0].Values[0].String.str(), "Holiday");
    EXPECT_EQ(params[1].Type, QV_FONT);
    ASSERT_TRUE(params[1].Values[0].FontBlock);
    EXPECT_EQ(params[1].Values[0].FontBlock->iPointSize, 120);

    // Read afresh: an edited description shows at once.
    spec.NumParameters = 3;
    spec.ParamSections += "[Page1Param3]\nName=more\nType=QV_INT\n";
    tmpltest::WriteTemplate(folder, spec);
    qv_vector<QVParamInfo> again;
    ASSERT_EQ(manager->GetTemplateParams(0, &again), QV_OK);
    EXPECT_EQ(again.size(), 3);

    qv_vector<QVParamInfo> none;
    EXPECT_EQ(manager->GetTemplateParams(1, &none), QV_FAILED);
    EXPECT_EQ(manager->GetTemplateParams(42, &none), QV_FAILED);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(manager->Generate(0, nullptr), QV_E_INVALID_PARAMETER);
    EXPECT_TRUE(prompt_.asked.empty());
}

TEST_F(TemplatePlugin, FontValuesOutliveTheModuleThatMadeThem) {
    TemplateSpec spec;
    spec.NumParameters = 1;
    spec.ParamSections = "[Page1Param1]\nName=font\nType=QV_FONT\nDefaultFace=Georgia\n";
    ASSERT_EQ(Install(webloom_, Template("Blue", spec)), QV_OK);
    auto params = std::make_unique<qv_vector<QVParamInfo>>();
    {
        LoadedPlugin plugin(tmpltest::WebloomPath());
        ASSERT_EQ(ManagerOf(plugin)->GetTemplateParams(0, params.get()), QV_OK);
    }
    webloom_.Free();
    ASSERT_EQ(params->size(), 1);
    EXPECT_EQ((*params)[0].Values[0].FontBlock->lfFaceName, "Georgia");
    params.reset();
}

TEST_F(TemplatePlugin, LaunchAndAddressFindTheStartPageInsideTheAlbum) {
    TemplateSpec withStart;
    withStart.Extra = "StartPage=pages\\start.htm\n";
    TemplateSpec noStart;
    noStart.Extra = "StartPage=\n";
    TemplateSpec outside;
    outside.Extra = "StartPage=../secret.htm\n";
    ASSERT_EQ(Install(webloom_, Template("WithStart", withStart)), QV_OK);
    ASSERT_EQ(Install(webloom_, Template("NoStart", noStart)), QV_OK);
    ASSERT_EQ(Install(webloom_, Template("Outside", outside)), QV_OK);
    qvtest::TempFolder parent;
    qvtest::WriteFile(parent / "secret.htm", "<html/>");
    const std::string albumFolder = parent / "album";
    qvtest::WriteFile(albumFolder + "/pages/start.htm", "<html/>");
    qvtest::WriteFile(albumFolder + "/index.html", "<html/>");
    Manager manager = ManagerOf(webloom_);

    struct Case {
        int TemplateId;
        std::string Folder;
        int Result;
        std::string Page;  // "" when nothing is opened
    };
    const Case cases[] = {
        {0, albumFolder, 1, albumFolder + "/pages/start.htm"},
        {0, albumFolder + "/", 1, albumFolder + "/pages/start.htm"},
        {1, albumFolder, 1, albumFolder + "/index.html"},
        {42, albumFolder, 1, albumFolder + "/index.html"},
        {2, albumFolder, QV_E_FILE_NOT_FOUND, ""},
        {0, parent / "empty", QV_E_FILE_NOT_FOUND, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TemplateId);
        ShellOpenRecorder opener;
        qv_string folder(c.Folder.c_str());
        EXPECT_EQ(manager->LaunchAlbum(c.TemplateId, &folder), c.Result);
        EXPECT_EQ(opener.Opened(), c.Page.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Page});
        EXPECT_EQ(opener.Folders(), c.Page.empty() ? std::vector<std::string>{} : std::vector<std::string>{albumFolder});
        qv_string url("unchanged");
        EXPECT_EQ(manager->GetAlbumUrl(c.TemplateId, &folder, &url), c.Page.empty() ? QV_E_FILE_NOT_FOUND : QV_OK);
        EXPECT_EQ(url.str(), c.Page.empty() ? "unchanged" : c.Page);
    }

    ShellOpenRecorder failing(3);
    qv_string folder(albumFolder.c_str());
    EXPECT_EQ(manager->LaunchAlbum(0, &folder), QV_FAILED);
}

TEST_F(TemplatePlugin, MountwellInstallsListsAndRemovesTemplatesOfBothBuilds) {
    CPluginManager mountwell;
    ASSERT_TRUE(mountwell.Init(true));
    int html = -1;
    int flash = -1;
    ASSERT_EQ(mountwell.InstallPlugin(tmpltest::WebloomPath(), html, templates_ / "html"), QV_OK);
    ASSERT_EQ(mountwell.InstallPlugin(tmpltest::CorvanePath(), flash, templates_ / "flash"), QV_OK);

    TemplateSpec htmlSpec;
    htmlSpec.NumParameters = 2;
    htmlSpec.ParamSections =
        "[Page1Param1]\nName=columns\nType=QV_SLIDER\nDefaultValue=4\nMinValue=1\nMaxValue=8\n"
        "[Page1Param2]\nName=style\nType=QV_COMBOBOX\nNumValues=2\nDefaultValue=Dark\nValue0=Light\n";
    TemplateSpec flashSpec;
    flashSpec.PluginName = "SWF";
    flashSpec.Pages = {{"gallery.xml", "<gallery/>\n"}};
    flashSpec.NumParameters = 1;
    flashSpec.ParamSections = "[Page1Param1]\nName=background\nType=QV_COLOR\nDefaultValue=#000080\n";
    ASSERT_EQ(mountwell.InstallTemplate(html, Template("Blue", htmlSpec)), QV_OK);
    ASSERT_EQ(mountwell.InstallTemplate(flash, Template("Night", flashSpec)), QV_OK);
    EXPECT_EQ(mountwell.InstallTemplate(flash, templates_ / "Blue"), QV_E_INVALID_PARAMETER);

    struct Expected {
        std::string Plugin;
        std::string Template;
        std::vector<std::string> Params;
    };
    std::vector<Expected> listed;
    std::vector<CPluginInfo> plugins;
    ASSERT_EQ(mountwell.EnumPlugins(plugins), QV_OK);
    for (const CPluginInfo& plugin : plugins) {
        qv_vector<TemplateInfo> templates;
        ASSERT_EQ(plugin.Manager->GetTemplates(&templates), QV_OK);
        for (const TemplateInfo& info : templates) {
            qv_vector<QVParamInfo> params;
            EXPECT_EQ(plugin.Manager->GetTemplateParams(info.Id, &params), QV_OK);
            std::vector<std::string> names;
            for (const QVParamInfo& param : params) {
                names.push_back(param.InternalName.str() + ":" + std::to_string(param.Type) + ":" +
                                std::to_string(param.Values.size()));
            }
            listed.push_back({plugin.GetID(), info.Name.str(), names});
        }
    }
    mountwell.ReleasePlugins(plugins);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Plugin + "/" + listed[0].Template, "HTML/Blue");
    EXPECT_EQ(listed[0].Params, (std::vector<std::string>{"columns:12:3", "style:3:2"}));
    EXPECT_EQ(listed[1].Plugin + "/" + listed[1].Template, "SWF/Night");
    EXPECT_EQ(listed[1].Params, (std::vector<std::string>{"background:7:1"}));

    EXPECT_EQ(mountwell.UnInstallTemplate(html, 0), QV_OK);
    qv_vector<TemplateInfo> left;
    EXPECT_EQ(mountwell.EnumTemplates(html, left), QV_OK);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(mountwell.UnInstallPlugin(flash), QV_OK);
    EXPECT_FALSE(HiveKeyExists("Marbrook\\SWF"));
    EXPECT_TRUE(HiveKeyExists("Marbrook\\Quivera\\Plugins\\HTML"));
}

}  // namespace
