#include "startup.h"

#include <gtest/gtest.h>

#include "album_test_support.h"
#include "app_profile.h"
#include "registry.h"
#include "scoped_hive.h"
#include "settings.h"
#include "test_support.h"

namespace qv::wizard {
namespace {

void SetMachineValue(const std::string& path, const std::string& name, const std::string& value) {
    ScopedKey key;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, path, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(key.get(), name, value), ERROR_SUCCESS);
}

std::string UserValue(const std::string& path, const std::string& name) {
    ScopedKey key;
    if (RegOpenKey(HKEY_CURRENT_USER, path, KEY_READ, key.out()) != ERROR_SUCCESS) return "<no key>";
    std::vector<uint8_t> data;
    if (RegQueryValue(key.get(), name, nullptr, &data) != ERROR_SUCCESS) return "<no value>";
    return RegValueText(data);
}

class StartUpTest : public ::testing::Test {
protected:
    StartUpTest() {
        SetMachineValue("Software\\Marbrook\\Quivera\\Paths", "ResultPath", "/srv/albums");
        SetMachineValue("Software\\Marbrook\\HTML\\Templates\\Folio", "Path", "/themes/folio");
        SetMachineValue("Software\\Marbrook\\SWF", "Kind", "flash");
        SetMachineValue("Software\\Marbrook\\Lumivo", "Program Path", "/opt/lumivo");
    }

    qvtest::ScopedHive hive;
    qvtest::InstalledPrompt prompt;
};

TEST_F(StartUpTest, ANewUserReceivesTheMakersWholeKeyBeforeTheVersionIsWritten) {
    CQuiveraImpl album;
    EXPECT_TRUE(StartUp(album));
    EXPECT_EQ(UserValue("Software\\Marbrook\\Quivera\\Paths", "ResultPath"), "/srv/albums");
    EXPECT_EQ(UserValue("Software\\Marbrook\\Lumivo", "Program Path"), "/opt/lumivo");
    EXPECT_EQ(UserValue("Software\\Marbrook\\HTML\\Templates\\Folio", "Path"), "/themes/folio");
    EXPECT_EQ(WizardSettings().Get(setting::Version), 65539);
}

TEST_F(StartUpTest, AUserWithTheMakersKeyReceivesOnlyTheProductAndPlugInKeys) {
    AppProfile("Marbrook", "Postrel").WriteProfileString("Account", "Server", "mine");
    CQuiveraImpl album;
    EXPECT_TRUE(StartUp(album));
    EXPECT_EQ(UserValue("Software\\Marbrook\\Quivera\\Paths", "ResultPath"), "/srv/albums");
    EXPECT_EQ(UserValue("Software\\Marbrook\\HTML\\Templates\\Folio", "Path"), "/themes/folio");
    EXPECT_EQ(UserValue("Software\\Marbrook\\SWF", "Kind"), "flash");
    EXPECT_EQ(UserValue("Software\\Marbrook\\Lumivo", "Program Path"), "<no key>");
    EXPECT_EQ(UserValue("Software\\Marbrook\\Postrel\\Account", "Server"), "mine");
}

TEST_F(StartUpTest, AUserWithTheProductKeyKeepsItsOwnSettings) {
    AppProfile("Marbrook", "Quivera").WriteProfileString("Paths", "ResultPath", "/home/me/albums");
    CQuiveraImpl album;
    EXPECT_TRUE(StartUp(album));
    EXPECT_EQ(UserValue("Software\\Marbrook\\Quivera\\Paths", "ResultPath"), "/home/me/albums");
    EXPECT_EQ(UserValue("Software\\Marbrook\\HTML", ""), "<no key>");
}

TEST_F(StartUpTest, InstalledPlugInsAreLoaded) {
    qvtest::InstallPlugin(QV_PROBE_PLUGIN_PATH);
    CQuiveraImpl album;
    ASSERT_TRUE(StartUp(album));
    ASSERT_EQ(album.Plugins.size(), 1u);
    EXPECT_TRUE(album.NewAlbum);
}

TEST_F(StartUpTest, APlugInWithoutItsIdentityFailsTheStart) {
    // Registered by hand: the plug-in manager refuses to install it.
    ScopedKey key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera\\Plugins\\NoInfo", KEY_ALL_ACCESS,
                           key.out()),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(key.get(), "Path", QV_PROBE_WITHOUT_INFO_PATH), ERROR_SUCCESS);
    CQuiveraImpl album;
    EXPECT_FALSE(StartUp(album));
    EXPECT_EQ(WizardSettings().Get(setting::Version), 65539) << "the version is written before the plug-ins load";
}

TEST(ProjectToOpenTest, TheFirstArgumentThatIsNoSwitchNamesTheProject) {
    qvtest::TempFolder folder;
    qvtest::WriteFile(folder / "a.qvp", "x");
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{"/home/me/album.qvp"}, "/home/me/album.qvp"},
        {{"-x", "album.qvp"}, "album.qvp"},
        {{"/dde", "/p", "b.qvp"}, "b.qvp"},
        {{folder / "a.qvp"}, folder / "a.qvp"},
        {{""}, ""},
    };
    for (const Case& entry : cases) EXPECT_EQ(ProjectToOpen(entry.arguments), entry.expected);
}

}  // namespace
}  // namespace qv::wizard
