#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "module.h"
#include "paths.h"
#include "plugin_contract.h"
#include "plugin_manager.h"
#include "probe_log.h"
#include "registry.h"
#include "result_codes.h"
#include "scoped_hive.h"

namespace {

const std::string kProbe = QV_PROBE_PLUGIN;
const std::string kSecond = QV_PROBE_PLUGIN_SECOND;
const std::string kWithoutInfo = QV_PROBE_WITHOUT_INFO;
const std::string kInfoFalse = QV_PROBE_INFO_FALSE;
const std::string kWithoutManager = QV_PROBE_WITHOUT_MANAGER;
const std::string kWithoutInstall = QV_PROBE_WITHOUT_INSTALL;
const std::string kEmptyId = QV_PROBE_EMPTY_ID;

constexpr const char* kPlugins = "Software\\Marbrook\\Quivera\\Plugins";

class PluginManagerTest : public ::testing::Test {
protected:
    // Writes a registration the way an installation leaves it; empty texts are left out.
    static void Register(const std::string& id, const std::string& path, const std::string& company = "Marbrook",
                         const std::string& description = "", const std::string& folder = "") {
        ScopedKey plugins, key;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kPlugins, KEY_ALL_ACCESS, plugins.out()), ERROR_SUCCESS);
        ASSERT_EQ(RegCreateChild(plugins.get(), id, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
        RegSetString(key.get(), "Name", id + " themes");
        const std::pair<const char*, const std::string*> values[] = {
            {"Path", &path}, {"Company", &company}, {"Description", &description}, {"DefaultTemplateFolder", &folder}};
        for (const auto& [name, text] : values) {
            if (!text->empty()) {
                ASSERT_EQ(RegSetString(key.get(), name, *text), ERROR_SUCCESS);
            }
        }
    }

    static void CreateKey(const std::string& path) {
        ScopedKey key;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
    }

    static std::vector<std::string> Registered() {
        std::vector<std::string> names;
        ScopedKey plugins;
        if (RegOpenKey(HKEY_CURRENT_USER, kPlugins, KEY_READ, plugins.out()) != ERROR_SUCCESS) return names;
        std::string name;
        for (uint32_t i = 0; RegEnumKey(plugins.get(), i, &name) == ERROR_SUCCESS; ++i) names.push_back(name);
        return names;
    }

    static std::string RegisteredText(const std::string& id, const char* value) {
        ScopedKey key;
        if (RegOpenKey(HKEY_CURRENT_USER, std::string(kPlugins) + "\\" + id, KEY_READ, key.out()) != ERROR_SUCCESS) {
            return "<no key>";
        }
        std::vector<uint8_t> data;
        return RegQueryValue(key.get(), value, nullptr, &data) == ERROR_SUCCESS ? RegValueText(data) : "<missing>";
    }

    std::vector<std::string> Log() const { return qvtest::ReadProbeLog(log_); }
    int Count(const std::string& line) const {
        std::vector<std::string> lines = Log();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Every manager a probe made was released again.
    void ExpectManagersReleased(const std::string& id) const {
        EXPECT_EQ(Count(id + " CreateTemplateManager"), Count(id + " Release")) << id;
    }

    static std::vector<std::string> Ids(const std::vector<CPluginInfo>& plugins) {
        std::vector<std::string> ids;
        for (const CPluginInfo& plugin : plugins) ids.emplace_back(plugin.GetID());
        return ids;
    }

    qvtest::ScopedHive hive_;
    qvtest::TempFolder temp_;
    std::string log_ = temp_ / "probe.log";
    qvtest::ScopedVariable probeLog_{"QV_PROBE_LOG", log_.c_str()};
};

TEST_F(PluginManagerTest, EnumerationLoadsRegisteredPluginsWithTheirRegisteredNames) {
    Register("Probe", kProbe, "Marbrook", "Registered description", "/srv/templates/html");
    Register("Alpha", kSecond, "Elsewhere");
    CPluginManager manager;
    ASSERT_TRUE(manager.Init(false));
    std::vector<CPluginInfo> plugins;
    ASSERT_EQ(manager.EnumPlugins(plugins), QV_OK);
    ASSERT_EQ(Ids(plugins), (std::vector<std::string>{"Alpha", "Probe"}));

    const CPluginInfo& probe = plugins[1];
    EXPECT_STREQ(probe.GetName(), "Probe themes");  // as registered: "<id> themes"
    EXPECT_STREQ(plugins[0].GetName(), "Alpha themes");
    EXPECT_STREQ(probe.GetDescription(), "Registered description");
    EXPECT_STREQ(probe.GetCompany(), "Marbrook");
    EXPECT_EQ(probe.Version, 160);
    EXPECT_EQ(probe.Path, kProbe);
    EXPECT_EQ(probe.DefaultTemplateFolder, "/srv/templates/html");
    EXPECT_NE(probe.Manager, nullptr);
    EXPECT_NE(probe.Module, nullptr);
    qv_vector<TemplateInfo> templates;
    EXPECT_EQ(probe.Manager->GetTemplates(&templates), 0);
    EXPECT_EQ(templates.size(), 3);

    // Enumerating into a filled list releases what it held first.
    ASSERT_EQ(manager.EnumPlugins(plugins), QV_OK);
    EXPECT_EQ(plugins.size(), 2u);
    manager.ReleasePlugins(plugins);
    EXPECT_TRUE(plugins.empty());
    ExpectManagersReleased("Probe");
    ExpectManagersReleased("ProbeTwo");
    EXPECT_EQ(Count("Probe CreateTemplateManager"), 2);
    EXPECT_EQ(Count("Probe GetPluginInfo"), 2);
}

TEST_F(PluginManagerTest, ModulesThatCannotBeLoadedOrGiveNoManagerAreLeftOut) {
    qvtest::WriteFile(temp_ / "fake.so", "not a module");
    Register("A", "/nonexistent/folder/libmissing.so");
    Register("B", kWithoutManager);
    Register("C", "");
    Register("D", temp_ / "fake.so");
    Register("E", kProbe, "Marbrook", "has a description");
    Register("Ferdinand-with-a-long-name", kProbe);
    CPluginManager manager;
    ASSERT_TRUE(manager.Init(false));
    std::vector<CPluginInfo> plugins;
    ASSERT_EQ(manager.EnumPlugins(plugins), QV_OK);
    ASSERT_EQ(Ids(plugins), (std::vector<std::string>{"E", "Ferdinand-with-a-long-name"}));
    EXPECT_STREQ(plugins[1].GetDescription(), "");
    manager.ReleasePlugins(plugins);
    ExpectManagersReleased("Probe");
}

TEST_F(PluginManagerTest, AModuleWithoutIdentityFailsTheEnumerationAndKeepsWhatCameBefore) {
    struct Case {
        const char* label;
        std::string module;
        std::string probeId;
    };
    const Case cases[] = {{"without GetPluginInfo", kWithoutInfo, "NoInfo"},
                          {"answering false", kInfoFalse, "InfoFalse"}};
    for (const Case& c : cases) {
        qvtest::ScopedHive hive;
        Register("A", kProbe);
        Register("B", c.module);
        Register("C", kSecond);
        CPluginManager manager;
        ASSERT_TRUE(manager.Init(false));
        std::vector<CPluginInfo> plugins;
        EXPECT_EQ(manager.EnumPlugins(plugins), QV_E_PLUGIN_FORMAT) << c.label;
        ASSERT_EQ(Ids(plugins), std::vector<std::string>{"A"}) << c.label;
        EXPECT_NE(plugins[0].Manager, nullptr);
        manager.ReleasePlugins(plugins);
        ExpectManagersReleased(c.probeId);
        ExpectManagersReleased("Probe");
        EXPECT_EQ(Count("ProbeTwo CreateTemplateManager"), 0) << c.label;
    }
}

TEST_F(PluginManagerTest, ARelativePathIsTakenFromTheProgramFolder) {
    ASSERT_EQ(qv::ParentFolder(kProbe), qv::ProgramFolder());
    Register("Probe", qv::FileName(kProbe));
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(temp_.path().c_str()), 0);
    CPluginManager manager;
    ASSERT_TRUE(manager.Init(false));
    std::vector<CPluginInfo> plugins;
    int result = manager.EnumPlugins(plugins);
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_EQ(result, QV_OK);
    ASSERT_EQ(plugins.size(), 1u);
    EXPECT_EQ(plugins[0].Path, qv::FileName(kProbe));
    manager.ReleasePlugins(plugins);
}

TEST_F(PluginManagerTest, InstallingRegistersWhatThePluginReports) {
    CPluginManager manager;
    ASSERT_TRUE(manager.Init(false));
    int index = -5;
    ASSERT_EQ(manager.InstallPlugin(kSecond, index, ""), QV_OK);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(manager.InstallPlugin(kProbe, index, "/srv/templates/html"), QV_OK);
    EXPECT_EQ(index, 0);  // "Probe" enumerates before "ProbeTwo"
    EXPECT_EQ(Registered(), (std::vector<std::string>{"Probe", "ProbeTwo"}));
    EXPECT_EQ(RegisteredText("Probe", "Name"), "Probe themes");
    EXPECT_EQ(RegisteredText("Probe", "Path"), kProbe);
    EXPECT_EQ(RegisteredText("Probe", "Description"), "Records its calls");
    EXPECT_EQ(RegisteredText("Probe", "Company"), "Marbrook");
    EXPECT_EQ(RegisteredText("Probe", "DefaultTemplateFolder"), "/srv/templates/html");
    EXPECT_EQ(RegisteredText("ProbeTwo", "Company"), "Elsewhere");
    EXPECT_EQ(RegisteredText("ProbeTwo", "DefaultTemplateFolder"), "<missing>");

    // The same ID again, by another path: nothing changes.
    index = -5;
    EXPECT_EQ(manager.InstallPlugin(qv::FileName(kSecond), index, "/elsewhere"), QV_E_PLUGIN_INSTALLED);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(RegisteredText("ProbeTwo", "Path"), kSecond);
    EXPECT_EQ(RegisteredText("ProbeTwo", "DefaultTemplateFolder"), "<missing>");
    ExpectManagersReleased("Probe");
    ExpectManagersReleased("ProbeTwo");
}

TEST_F(PluginManagerTest, InstallingRefusesModulesThatAreNotPlugins) {
    struct Case {
        std::string module;
        int expected;
    };
    const Case cases[] = {{"/nonexistent/libnothing.so", QV_E_LOAD_LIBRARY},
                          {"", QV_E_LOAD_LIBRARY},
                          {kWithoutInfo, QV_E_PLUGIN_FORMAT},
                          {kInfoFalse, QV_E_PLUGIN_FORMAT},
                          {kEmptyId, QV_E_PLUGIN_FORMAT}};
    CPluginManager manager;
    ASSERT_TRUE(manager.Init(false));
    for (const Case& c : cases) {
        int index = 7;
        EXPECT_EQ(manager.InstallPlugin(c.module, index, "/t"), c.expected) << c.module;
        EXPECT_EQ(index, 7);
    }
    EXPECT_FALSE(qvtest::UserKeyExists("Software\\Marbrook"));
}

TEST_F(PluginManagerTest, UninstallingRemovesTemplatesOwnSettingsAndRegistration) {
    CPluginManager manager;
    ASSERT_TRUE(manager.Init(true));
    int index = 0;
    ASSERT_EQ(manager.InstallPlugin(kProbe, index, ""), QV_OK);
    ASSERT_EQ(manager.InstallPlugin(kSecond, index, ""), QV_OK);
    CreateKey("Software\\Marbrook\\Probe\\Templates\\Blue");

    EXPECT_EQ(manager.UnInstallPlugin(0), QV_OK);
    for (const char* id : {"10", "11", "12"}) EXPECT_EQ(Count(std::string("Probe UninstallTemplate ") + id + " 1"), 1);
    EXPECT_FALSE(qvtest::UserKeyExists("Software\\Marbrook\\Probe"));
    EXPECT_TRUE(qvtest::UserKeyExists("Software\\Marbrook\\Quivera"));
    EXPECT_EQ(Registered(), std::vector<std::string>{"ProbeTwo"});

    EXPECT_EQ(manager.UnInstallPlugin(-1), QV_E_PLUGIN_ID);
    EXPECT_EQ(manager.UnInstallPlugin(1), QV_E_PLUGIN_ID);
    EXPECT_EQ(Registered(), std::vector<std::string>{"ProbeTwo"});
    ExpectManagersReleased("Probe");
    ExpectManagersReleased("ProbeTwo");
}

TEST_F(PluginManagerTest, APluginWithoutTheUninstallExportIsNotRemoved) {
    Register("NoInstall", kWithoutInstall);
    CPluginManager manager;
    ASSERT_TRUE(manager.Init(false));
    EXPECT_EQ(manager.UnInstallPlugin(0), QV_E_PLUGIN_FORMAT);
    EXPECT_EQ(Registered(), std::vector<std::string>{"NoInstall"});
}

TEST_F(PluginManagerTest, AnEmptyCompanyNeverDeletesTheSoftwareKeys) {
    Register("Probe", kProbe, "");
    CreateKey("Software\\Probe");
    CPluginManager manager;
    ASSERT_TRUE(manager.Init(false));
    EXPECT_EQ(manager.UnInstallPlugin(0), QV_OK);
    EXPECT_TRUE(qvtest::UserKeyExists("Software\\Probe"));
    EXPECT_TRUE(qvtest::UserKeyExists("Software\\Marbrook\\Quivera\\Plugins"));
    EXPECT_TRUE(Registered().empty());
}

TEST_F(PluginManagerTest, PluginsStayRemovableWhenARegisteredModuleIsBroken) {
    Register("A", kProbe);
    Register("B", kWithoutInfo);
    Register("C", kSecond, "Elsewhere");
    CreateKey("Software\\Elsewhere\\C");
    CPluginManager manager;
    ASSERT_TRUE(manager.Init(false));

    // A plug-in listed before the broken one is removed by its index.
    EXPECT_EQ(manager.UnInstallPlugin(0), QV_OK);
    EXPECT_EQ(manager.UnInstallPlugin(1), QV_E_PLUGIN_NOT_INSTALLED);
    EXPECT_EQ(Registered(), (std::vector<std::string>{"B", "C"}));

    std::vector<CPluginInfo> entries;
    ASSERT_EQ(manager.EnumRegisteredPlugins(entries), QV_OK);
    ASSERT_EQ(Ids(entries), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(entries[0].Path, kWithoutInfo);
    EXPECT_EQ(entries[0].Module, nullptr);
    EXPECT_EQ(entries[1].Version, 0);

    EXPECT_EQ(manager.UnInstallPluginEntry("b"), QV_OK);
    std::vector<CPluginInfo> plugins;
    ASSERT_EQ(manager.EnumPlugins(plugins), QV_OK);
    EXPECT_EQ(Ids(plugins), std::vector<std::string>{"C"});
    manager.ReleasePlugins(plugins);

    // A working plug-in removed by its entry loses its templates and settings too.
    EXPECT_EQ(manager.UnInstallPluginEntry("C"), QV_OK);
    EXPECT_EQ(Count("ProbeTwo UninstallTemplate 12 0"), 1);
    EXPECT_FALSE(qvtest::UserKeyExists("Software\\Elsewhere\\C"));
    EXPECT_TRUE(Registered().empty());
    EXPECT_EQ(manager.UnInstallPluginEntry("C"), QV_E_PLUGIN_ID);
    EXPECT_EQ(manager.UnInstallPluginEntry(""), QV_E_PLUGIN_ID);
    ExpectManagersReleased("NoInfo");
    ExpectManagersReleased("ProbeTwo");
}

TEST_F(PluginManagerTest, TemplatesAreInstalledAndRemovedThroughThePluginWithTheSilentFlag) {
    for (bool silent : {false, true}) {
        qvtest::ScopedHive hive;
        Register("Probe", kProbe);
        Register("ZNoInstall", kWithoutInstall);
        CPluginManager manager;
        ASSERT_TRUE(manager.Init(silent));
        std::string flag = silent ? "1" : "0";
        EXPECT_EQ(manager.InstallTemplate(0, "/t/Blue/info.td"), QV_OK);
        EXPECT_EQ(Count("Probe InstallTemplate /t/Blue/info.td " + flag), 1);
        EXPECT_EQ(manager.InstallTemplate(0, "/t/invalid/info.td"), QV_E_TEMPLATE_INVALID);
        EXPECT_EQ(manager.UnInstallTemplate(0, 11), QV_OK);
        EXPECT_EQ(Count("Probe UninstallTemplate 11 " + flag), 1);
        EXPECT_EQ(manager.UnInstallTemplate(0, 99), QV_E_INVALID_PARAMETER);

        EXPECT_EQ(manager.InstallTemplate(1, "/t"), QV_E_PLUGIN_FORMAT);
        EXPECT_EQ(manager.UnInstallTemplate(1, 10), QV_E_PLUGIN_FORMAT);
        EXPECT_EQ(manager.InstallTemplate(2, "/t"), QV_E_PLUGIN_ID);
        EXPECT_EQ(manager.UnInstallTemplate(-1, 10), QV_E_PLUGIN_ID);
        ExpectManagersReleased("Probe");
    }
}

TEST_F(PluginManagerTest, TemplateListsOutliveThePrivateLoad) {
    Register("Probe", kProbe);
    Register("Broken", kInfoFalse);
    CPluginManager manager;
    ASSERT_TRUE(manager.Init(false));
    qv_vector<TemplateInfo> templates;
    TemplateInfo earlier;
    earlier.Name = "kept";
    templates.PushBack(earlier);
    // The broken plug-in fails every enumeration, and so every operation that needs one.
    EXPECT_EQ(manager.EnumTemplates(1, templates), QV_E_PLUGIN_FORMAT);
    EXPECT_EQ(manager.InstallTemplate(1, "/t"), QV_E_PLUGIN_FORMAT);

    ASSERT_EQ(manager.UnInstallPluginEntry("Broken"), QV_OK);
    EXPECT_EQ(manager.EnumTemplates(0, templates), 0);
    ASSERT_EQ(templates.size(), 4);
    EXPECT_EQ(templates[0].Name.str(), "kept");
    EXPECT_EQ(templates[1].Id, 10);
    EXPECT_EQ(templates[2].Name.str(), "Probe Two");
    EXPECT_EQ(templates[3].Name.str(), "Probe Three");
    EXPECT_EQ(manager.EnumTemplates(1, templates), QV_E_PLUGIN_ID);
    EXPECT_EQ(templates.size(), 4);
    ExpectManagersReleased("Probe");
}

TEST_F(PluginManagerTest, AManagerWithoutItsRegistryObjectFindsNothing) {
    Register("Probe", kProbe);
    CPluginManager manager;
    std::vector<CPluginInfo> plugins;
    EXPECT_EQ(manager.EnumPlugins(plugins), QV_OK);
    EXPECT_TRUE(plugins.empty());
    int index = 0;
    EXPECT_EQ(manager.InstallPlugin(kSecond, index, ""), QV_E_PLUGIN_NOT_INSTALLED);
    EXPECT_EQ(manager.UnInstallPlugin(0), QV_E_PLUGIN_ID);
    EXPECT_EQ(manager.dummy(), 0);

    ASSERT_TRUE(manager.Init(false));
    CPluginManager copy(manager);
    manager = CPluginManager();
    ASSERT_EQ(copy.EnumPlugins(plugins), QV_OK);
    EXPECT_EQ(plugins.size(), 1u);
    copy.ReleasePlugins(plugins);
}

}  // namespace
