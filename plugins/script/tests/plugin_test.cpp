// The real plug-in library, registered in a real hive and loaded through Mountwell, over small
// template folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <thread>

#include "module.h"
#include "paths.h"
#include "plugin_manager.h"
#include "recording_host.h"
#include "registry.h"
#include "result_codes.h"
#include "scoped_hive.h"
#include "tessary_test_support.h"

namespace {

using qvtest::RecordingHost;
using tessary_test::FileText;

constexpr const char* kPlugins = "Software\\Marbrook\\Quivera\\Plugins";

void SetFolderValue(const std::string& id, const std::string* folder) {
    ScopedKey key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, std::string(kPlugins) + "\\" + id, KEY_ALL_ACCESS, key.out()),
              ERROR_SUCCESS);
    if (folder) {
        ASSERT_EQ(RegSetString(key.get(), "DefaultTemplateFolder", *folder), ERROR_SUCCESS);
    }
}

std::string Describing(const std::string& name, const std::string& description = "") {
    return "function GetTemplateDescription() return '" + name + "', '" + description + "' end\n";
}

// The script log beside a script: its path with "log" for its last three characters.
std::string LogPath(const std::string& script) {
    return script.substr(0, script.size() - 3) + "log";
}

// The bytes of a path folded as template ids are, without clearing the top bit.
uint32_t FoldedPath(const std::string& path) {
    uint32_t bytes[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < path.size(); ++i) bytes[i % 4] ^= static_cast<unsigned char>(path[i]);
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
}

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plugins.Init(false));
        int index = -1;
        ASSERT_EQ(plugins.InstallPlugin(TESSARY_PATH, index, templates.path()), QV_OK);
    }
    void TearDown() override { plugins.ReleasePlugins(loaded); }

    // The plug-in's template manager from a fresh enumeration.
    IAlbumTemplateManager* Manager() {
        plugins.ReleasePlugins(loaded);
        EXPECT_EQ(plugins.EnumPlugins(loaded), QV_OK);
        EXPECT_EQ(loaded.size(), 1u);
        return loaded.empty() ? nullptr : loaded[0].Manager;
    }

    std::string Script(const std::string& name, const std::string& source) {
        return tessary_test::WriteScript(templates, name, source);
    }

    // Name -> id of every listed template.
    std::map<std::string, int> Listed(IAlbumTemplateManager* manager) {
        qv_vector<TemplateInfo> list;
        EXPECT_EQ(manager->GetTemplates(&list), QV_OK);
        std::map<std::string, int> names;
        for (const TemplateInfo& info : list) names[info.Name.str()] = info.Id;
        return names;
    }

    qvtest::ScopedHive hive;
    qvtest::ShellOpenRecorder shell;
    qvtest::TempFolder templates;
    qvtest::TempFolder album;
    CPluginManager plugins;
    std::vector<CPluginInfo> loaded;
};

TEST_F(PluginTest, IdentifiesItself) {
    Manager();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].ID.str(), "Advanced");
    EXPECT_EQ(loaded[0].Version, 160);
    EXPECT_EQ(loaded[0].Company.str(), "Marbrook");
    EXPECT_EQ(loaded[0].Name.str(), "Advanced themes");
    EXPECT_EQ(loaded[0].Description.str(), "Creates Various Albums Using LUA script");
}

TEST_F(PluginTest, ListsEveryUsableScriptBelowTheTemplateFolder) {
    Script("blue.lua", Describing("Blue", "A blue album"));
    Script("deep/er/upper.LUA", Describing("Upper"));
    Script("one.lua", "function GetTemplateDescription() return 'One' end");
    Script(".lua", Describing("Hidden"));
    Script("blue.lua.bak", Describing("Backup"));
    std::string broken = Script("broken.lua", "x = = 1");
    std::string undescribed = Script("undescribed.lua", "x = 1");
    std::map<std::string, int> names = Listed(Manager());
    EXPECT_EQ(names.size(), 3u);
    for (const char* name : {"Blue", "Upper", "One"}) EXPECT_EQ(names.count(name), 1u) << name;
    for (const auto& [name, id] : names) EXPECT_GE(id, 0) << name;

    EXPECT_EQ(FileText(templates / "blue.log"), "");
    EXPECT_EQ(FileText(templates / "deep/er/upper.log"), "");
    EXPECT_EQ(FileText(LogPath(broken)),
              broken + ":1: unexpected symbol near '='\nerrors in file " + broken);
    EXPECT_EQ(FileText(LogPath(undescribed)),
              "attempt to call a nil value\nerrors in file " + undescribed);
    std::vector<std::string> opened = shell.Opened();
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{LogPath(broken), LogPath(undescribed)}));
}

TEST_F(PluginTest, IdsOfNonAsciiPathsStayUsable) {
    // Find a name whose folded path has its top bit set, which as a signed id would be negative.
    std::string name;
    for (int length = 1; length < 40 && name.empty(); ++length) {
        std::string candidate = "album-";
        for (int i = 0; i < length; ++i) candidate += "\xC3\xA9";  // é
        candidate += ".lua";
        if (FoldedPath(templates / candidate) & 0x80000000u) name = candidate;
    }
    ASSERT_FALSE(name.empty());
    Script(name, Describing("Accented") + "function GenerateAlbum() LoadIO() io.open('" + (album / "page.html") +
                     "', 'w'):close() end");
    IAlbumTemplateManager* manager = Manager();
    std::map<std::string, int> names = Listed(manager);
    ASSERT_EQ(names.count("Accented"), 1u);
    EXPECT_EQ(names["Accented"], static_cast<int>(FoldedPath(templates / name) & 0x7FFFFFFFu));
    RecordingHost host(album.path());
    EXPECT_EQ(manager->Generate(names["Accented"], &host), QV_OK);
    EXPECT_TRUE(qvtest::Exists(album / "page.html"));
}

TEST_F(PluginTest, ScriptsWithTheSameIdShareItAndTheLaterOneWins) {
    // Bytes four places apart fold into the same byte of the id.
    std::string first = Script("x123y.lua", Describing("First"));
    std::string second = Script("y123x.lua", Describing("Second"));
    ASSERT_EQ(FoldedPath(first), FoldedPath(second));
    IAlbumTemplateManager* manager = Manager();
    qv_vector<TemplateInfo> list;
    manager->GetTemplates(&list);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Id, list[1].Id);
    qv_string preview;
    EXPECT_EQ(manager->GetTemplatePreview(list[0].Id, &preview, nullptr), 1);
    std::string later = list[1].Name.str() == "First" ? first : second;
    EXPECT_EQ(preview.str(), later + ".jpg");
}

TEST_F(PluginTest, PreviewIsTheScriptPathWithJpg) {
    std::string script = Script("a.lua", Describing("A"));
    IAlbumTemplateManager* manager = Manager();
    int id = Listed(manager)["A"];
    qv_string preview = "old";
    EXPECT_EQ(manager->GetTemplatePreview(id, &preview, nullptr), 1);
    EXPECT_EQ(preview.str(), script + ".jpg");
    EXPECT_EQ(manager->GetTemplatePreview(id + 1, &preview, nullptr), 1);
    EXPECT_EQ(preview.str(), ".jpg");
    EXPECT_EQ(manager->ClosePreview(), QV_OK);
    EXPECT_FALSE(manager->HasFolderSupport(id));
}

TEST_F(PluginTest, GeneratesLaunchesAndNamesTheAlbum) {
    Script("album.lua", Describing("Album") +
                            "function GenerateAlbum() LoadIO() local f = io.open('" + (album / "index.html") +
                            "', 'w') f:write('<html>', GetImgCount(), '</html>') f:close() end\n"
                            "function GetUrlBase() return 'index.html' end\n"
                            "function LaunchAlbum(folder) LaunchApp(folder .. '/index.html') end\n");
    IAlbumTemplateManager* manager = Manager();
    int id = Listed(manager)["Album"];
    RecordingHost host(album.path());
    host.AddPicture("one");
    EXPECT_EQ(manager->Generate(id, &host), QV_OK);
    EXPECT_EQ(FileText(album / "index.html"), "<html>1</html>");

    qv_string folder = album.path().c_str();
    qv_string url = "old";
    EXPECT_EQ(manager->GetAlbumUrl(id, &folder, &url), QV_OK);
    EXPECT_EQ(url.str(), album / "index.html");
    EXPECT_EQ(manager->LaunchAlbum(id, &folder), QV_OK);
    EXPECT_EQ(shell.Opened(), std::vector<std::string>{album / "index.html"});
}

TEST_F(PluginTest, AScriptMailsThePageItWroteInAFreshAndARegeneratedAlbum) {
    // The script writes a page and the e-mail sender's command line naming it, and starts the
    // sender on that file while both are still open.
    Script("mail.lua", Describing("Mail") +
                           "function GenerateAlbum()\n"
                           "  local page = File('page.html') page:AddString('<p>' .. Subject .. '</p>')\n"
                           "  local command = File('mail.txt')\n"
                           "  command:AddString('-s \"' .. Subject .. '\" \"' .. page:GetFileName() .. '\"')\n"
                           "  LaunchEml(command:GetFileName())\n"
                           "end\n");
    IAlbumTemplateManager* manager = Manager();
    int id = Listed(manager)["Mail"];
    qvtest::ScopedVariable output("PROBE_OUTPUT", album / "record");
    for (const char* subject : {"Lakes", "Lakes again"}) {
        SCOPED_TRACE(subject);
        for (const char* name : {"record", "record.page"}) std::remove((album / name).c_str());
        RecordingHost host(album.path());
        host.AddParam("Subject", QV_EDIT, 0, subject);
        EXPECT_EQ(manager->Generate(id, &host), QV_OK);
        std::vector<std::string> record = tessary_test::WaitForRecord(album / "record");
        ASSERT_EQ(record.size(), 4u) << "the e-mail sender was started";
        EXPECT_EQ(std::vector<std::string>(record.begin() + 1, record.end()),
                  (std::vector<std::string>{"-s", subject, album / "page.html"}));
        EXPECT_EQ(FileText(album / "record.page"), std::string("<p>") + subject + "</p>") << "the page of this run";
    }
    EXPECT_EQ(FileText(templates / "mail.log"), "(missing)");
}

TEST_F(PluginTest, GenerateAnswersFailureWhenNothingWasGenerated) {
    Script("failing.lua", Describing("Failing") + "LoadBase() function GenerateAlbum() error('broken') end");
    Script("cancelled.lua", Describing("Cancelled") + "function GenerateAlbum() CheckAbort(1) end");
    IAlbumTemplateManager* manager = Manager();
    std::map<std::string, int> names = Listed(manager);
    RecordingHost host(album.path());
    host.cancelAtProgress = 1;
    EXPECT_EQ(manager->Generate(names["Failing"], &host), QV_FAILED);
    EXPECT_EQ(manager->Generate(names["Cancelled"], &host), QV_FAILED);
    int unknown = 0;
    while (unknown == names["Failing"] || unknown == names["Cancelled"]) ++unknown;
    EXPECT_EQ(manager->Generate(unknown, &host), QV_FAILED);
    qv_string folder = "/album", url = "page.html";
    EXPECT_EQ(manager->GetAlbumUrl(unknown, &folder, &url), QV_OK);
    EXPECT_EQ(url.str(), "/album/page.html");
}

TEST_F(PluginTest, IdsOfAnEarlierLoadMeanNothing) {
    Script("a.lua", Describing("A") + "function GenerateAlbum() LoadIO() io.open('" + (album / "page") + "', 'w'):close() end");
    int id = Listed(Manager())["A"];
    plugins.ReleasePlugins(loaded);
    IAlbumTemplateManager* fresh = Manager();
    RecordingHost host(album.path());
    EXPECT_EQ(fresh->Generate(id, &host), QV_FAILED);
    EXPECT_FALSE(qvtest::Exists(album / "page"));
}

TEST_F(PluginTest, ProgressStartsAfreshInANewLoad) {
    Script("a.lua", Describing("A") + "function GenerateAlbum() CheckAbort() end");
    Script("b.lua", Describing("B") + "function GenerateAlbum() CheckAbort(50, 'Half') end");
    RecordingHost host(album.path());
    IAlbumTemplateManager* manager = Manager();
    std::map<std::string, int> names = Listed(manager);
    manager->Generate(names["B"], &host);
    manager->Generate(names["A"], &host);
    plugins.ReleasePlugins(loaded);
    manager = Manager();
    manager->Generate(Listed(manager)["A"], &host);
    EXPECT_EQ(host.progress, (std::vector<std::string>{"50 Half", "50 Half", "0 "}));
}

TEST_F(PluginTest, ParametersRunThroughTheManager) {
    Script("p.lua", Describing("P") + "function SetTemplateParams() LoadIO() io.stderr:write('asked') end");
    IAlbumTemplateManager* manager = Manager();
    qv_vector<QVParamInfo> params;
    params.PushBack(QVParamInfo());
    EXPECT_EQ(manager->GetTemplateParams(Listed(manager)["P"], &params), QV_OK);
    EXPECT_EQ(params.size(), 0);
    EXPECT_EQ(FileText(templates / "p.log"), "asked");
}

TEST_F(PluginTest, TemplateListsFromTwoThreadsAtOnce) {
    for (char digit = '0'; digit < '8'; ++digit) Script(std::string("t") + digit + ".lua", Describing(std::string("T") + digit));
    Script("broken.lua", "x = = 1");
    IAlbumTemplateManager* manager = Manager();
    std::map<std::string, int> lists[2];
    std::thread other([&] { lists[1] = Listed(manager); });
    lists[0] = Listed(manager);
    other.join();
    EXPECT_EQ(lists[0].size(), 8u);
    EXPECT_EQ(lists[0], lists[1]);
    EXPECT_EQ(FileText(templates / "broken.log"), (templates / "broken.lua") + ":1: unexpected symbol near '='\n"
                                                  "errors in file " + (templates / "broken.lua"));
}

class TemplateFolderTest : public ::testing::Test {
protected:
    // The template names the plug-in lists, loaded directly (it need not be registered).
    std::vector<std::string> ListedNames() {
        QVModuleHandle module = qv::LoadModule(TESSARY_PATH);
        EXPECT_NE(module, nullptr);
        auto create = qv::ModuleFunction<CreateTemplateManagerFn>(module, kCreateTemplateManagerExport);
        IAlbumTemplateManager* manager = nullptr;
        create(&manager);
        qv_vector<TemplateInfo> list;
        manager->GetTemplates(&list);
        manager->Release();
        qv::FreeModule(module);
        std::vector<std::string> names;
        for (const TemplateInfo& info : list) names.push_back(info.Name.str());
        return names;
    }

    qvtest::ScopedHive hive;
    qvtest::ShellOpenRecorder shell;
    qvtest::TempFolder themes;
};

TEST_F(TemplateFolderTest, FallsBackToTheHtmlPluginsSiblingFolder) {
    tessary_test::WriteScript(themes, "Advanced/a.lua", Describing("Sibling"));
    for (const std::string& html : {themes / "HTML", themes / "HTML/"}) {
        SetFolderValue("HTML", &html);
        EXPECT_EQ(ListedNames(), std::vector<std::string>{"Sibling"}) << html;
    }
}

TEST_F(TemplateFolderTest, OwnKeyWithoutFolderListsNothing) {
    tessary_test::WriteScript(themes, "Advanced/a.lua", Describing("Sibling"));
    std::string html = themes / "HTML";
    SetFolderValue("HTML", &html);
    SetFolderValue("Advanced", nullptr);
    EXPECT_TRUE(ListedNames().empty());
}

TEST_F(TemplateFolderTest, NoRegistrationListsNothing) {
    EXPECT_TRUE(ListedNames().empty());
}

class InstallTest : public PluginTest {
protected:
    int Install(const std::string& path) { return plugins.InstallTemplate(0, path); }
    qvtest::TempFolder source;
};

TEST_F(InstallTest, CopiesTheTemplateFolderUnderItsName) {
    qvtest::WriteFile(source / "New/info.td", "[General]\nName=Blue\nPluginName=Advanced\n");
    qvtest::WriteFile(source / "New/blue.lua", Describing("Blue"));
    qvtest::WriteFile(source / "New/img/bg.png", "png");
    qvtest::WriteFile(templates / "Blue/blue.lua", Describing("Kept"));
    EXPECT_EQ(Install(source / "New/info.td"), QV_OK);
    EXPECT_EQ(qvtest::ListTree(templates / "Blue"),
              (std::vector<std::string>{"blue.lua", "img/", "img/bg.png", "info.td"}));
    EXPECT_EQ(FileText(templates / "Blue/blue.lua"), Describing("Kept"));

    qvtest::WriteFile(source / "Green/info.td", "[General]\nName=Green\n");
    qvtest::WriteFile(source / "Green/green.lua", Describing("Green"));
    EXPECT_EQ(Install(source / "Green"), QV_OK);
    std::map<std::string, int> names = Listed(Manager());
    EXPECT_EQ(names.count("Green"), 1u);
    EXPECT_EQ(names.count("Kept"), 1u);
}

TEST_F(InstallTest, RefusesWhatCannotBeInstalled) {
    qvtest::WriteFile(source / "evil/info.td", "[General]\nName=..\\evil\n");
    qvtest::WriteFile(source / "dots/info.td", "[General]\nName=..\n");
    qvtest::WriteFile(source / "nameless/info.td", "[General]\nPluginName=Advanced\n");
    struct Case {
        std::string path;
        int result;
    };
    const Case cases[] = {
        {source / "evil/info.td", QV_E_TEMPLATE_INVALID},
        {source / "dots/info.td", QV_E_TEMPLATE_INVALID},
        {source / "nameless/info.td", QV_E_TEMPLATE_INVALID},
        {source / "missing/info.td", QV_E_FILE_NOT_FOUND},
        {source / "nameless", QV_E_TEMPLATE_INVALID},
        {source.path(), QV_E_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) EXPECT_EQ(Install(c.path), c.result) << c.path;
    EXPECT_TRUE(qvtest::ListTree(templates.path()).empty());
    EXPECT_FALSE(qvtest::Exists(qv::ParentFolder(templates.path()) + "/evil"));
}

TEST_F(InstallTest, RefusesATemplateFolderInsideTheTemplate) {
    // The description lies in a folder that holds the template folder itself.
    qvtest::WriteFile(templates / "info.td", "[General]\nName=Loop\n");
    EXPECT_EQ(Install(templates / "info.td"), QV_E_INVALID_PARAMETER);
    EXPECT_FALSE(qvtest::Exists(templates / "Loop"));
}

TEST_F(InstallTest, AFolderAlreadyInPlaceIsInstalled) {
    qvtest::WriteFile(templates / "Blue/info.td", "[General]\nName=Blue\n");
    qvtest::WriteFile(templates / "Blue/blue.lua", Describing("Blue"));
    EXPECT_EQ(Install(templates / "Blue"), QV_OK);
    EXPECT_EQ(qvtest::ListTree(templates / "Blue"), (std::vector<std::string>{"blue.lua", "info.td"}));
}

TEST_F(InstallTest, WithoutAPathTheUserChoosesUnlessSilent) {
    qvtest::WriteFile(source / "New/info.td", "[General]\nName=Chosen\n");
    qvtest::InstalledPrompt prompt;
    prompt.chosenFiles.push_back(source / "New/info.td");
    EXPECT_EQ(Install(""), QV_OK);
    EXPECT_TRUE(qvtest::Exists(templates / "Chosen/info.td"));
    EXPECT_EQ(Install(""), QV_E_NOT_FOUND);  // the dialog is cancelled
    EXPECT_EQ(prompt.fileDialogs, (std::vector<std::string>{"Select Template Info File", "Select Template Info File"}));

    CPluginManager silent;
    ASSERT_TRUE(silent.Init(true));
    prompt.chosenFiles.push_back(source / "New/info.td");
    EXPECT_EQ(silent.InstallTemplate(0, ""), QV_E_NOT_FOUND);
    EXPECT_EQ(prompt.fileDialogs.size(), 2u);
}

TEST_F(InstallTest, UninstallInAFreshLoadScansThenDeletesScriptAndPreview) {
    std::string script = Script("a.lua", Describing("A"));
    qvtest::WriteFile(script + ".jpg", "jpg");
    int id = Listed(Manager())["A"];
    plugins.ReleasePlugins(loaded);
    EXPECT_EQ(plugins.UnInstallTemplate(0, id), QV_OK);
    EXPECT_FALSE(qvtest::Exists(script));
    EXPECT_FALSE(qvtest::Exists(script + ".jpg"));
    EXPECT_TRUE(qvtest::Exists(templates / "a.log"));
    EXPECT_EQ(plugins.UnInstallTemplate(0, id), QV_E_NOT_FOUND);
}

TEST_F(InstallTest, UninstallReportsAFileThatCannotBeDeleted) {
    std::string script = Script("a.lua", Describing("A"));
    int id = Listed(Manager())["A"];
    // What lies under the script's name now is a folder, which no unlink removes.
    ASSERT_EQ(unlink(script.c_str()), 0);
    qvtest::WriteFile(script + "/inside", "x");
    EXPECT_EQ(plugins.UnInstallTemplate(0, id), QV_E_DELETE_FILE);
    EXPECT_TRUE(qvtest::Exists(script + "/inside"));
}

}  // namespace
