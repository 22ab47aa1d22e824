#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ftp_log.h"
#include "ftp_settings.h"
#include "registry.h"
#include "saved_sites.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace {

using qv::AppProfile;
using qv::publish::FtpLog;
using qv::publish::LoginFields;
using qv::publish::PasswordVault;
using qv::publish::SiteList;
using qvtest::ScopedHive;
using qvtest::TempFolder;

AppProfile Profile() { return AppProfile("Marbrook", "Quivera"); }

TEST(FtpSettings, CorrectsValuesAndWritesThemBack) {
    struct Case {
        int connection, operations, retries, delay, passive;
        int wantConnection, wantOperations, wantRetries, wantDelay, wantPassive;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 50000, 30000, 5, 1000, 0},
        {4999, 5000, -3, 1, 7, 50000, 5000, 5, 1, 1},
        {-1, -20, 1, -5, -1, -1, -20, 1, 1000, 1},
        {60000, 90000, 9, 250, 1, 60000, 90000, 9, 250, 1},
    };
    for (const Case& c : cases) {
        ScopedHive hive;
        AppProfile profile = Profile();
        profile.WriteProfileInt("Settings", "FTPConnectionTimeout", c.connection);
        profile.WriteProfileInt("Settings", "FTPOperationsTimeout", c.operations);
        profile.WriteProfileInt("Settings", "FTPNumberOfRetries", c.retries);
        profile.WriteProfileInt("Settings", "FTPRetryDelay", c.delay);
        profile.WriteProfileInt("Settings", "FTPForcePassiveMode", c.passive);
        qv::publish::FtpSettings settings = qv::publish::ReadFtpSettings(profile);
        EXPECT_EQ(settings.connectionTimeout, c.wantConnection);
        EXPECT_EQ(settings.operationsTimeout, c.wantOperations);
        EXPECT_EQ(settings.retryCount, c.wantRetries);
        EXPECT_EQ(settings.retryDelay, c.wantDelay);
        EXPECT_EQ(settings.forcePassive, c.wantPassive == 1);
        EXPECT_EQ(profile.GetProfileInt("Settings", "FTPConnectionTimeout", 1), c.wantConnection);
        EXPECT_EQ(profile.GetProfileInt("Settings", "FTPOperationsTimeout", 1), c.wantOperations);
        EXPECT_EQ(profile.GetProfileInt("Settings", "FTPNumberOfRetries", 0), c.wantRetries);
        EXPECT_EQ(profile.GetProfileInt("Settings", "FTPRetryDelay", 0), c.wantDelay);
        EXPECT_EQ(profile.GetProfileInt("Settings", "FTPForcePassiveMode", 9), c.wantPassive);
    }
}

TEST(FtpSettings, AFirstRunWritesTheDefaultsAndNegativeTimeOutsWaitLong) {
    ScopedHive hive;
    AppProfile profile = Profile();
    qv::publish::FtpSettings settings = qv::publish::ReadFtpSettings(profile);
    EXPECT_EQ(profile.GetProfileInt("Settings", "FTPConnectionTimeout", 0), 50000);
    EXPECT_EQ(profile.GetProfileInt("Settings", "FTPOperationsTimeout", 0), 30000);
    EXPECT_EQ(profile.GetProfileInt("Settings", "FTPNumberOfRetries", 0), 5);
    EXPECT_EQ(profile.GetProfileInt("Settings", "FTPRetryDelay", 0), 1000);
    EXPECT_EQ(profile.GetProfileInt("Settings", "FTPForcePassiveMode", 9), 0);
    EXPECT_EQ(qv::publish::SettingsLogEntry(settings),
              "FTP Settings:\r\nConnection TimeOut: 50000\r\nOperations TimeOut: 30000\r\nRetry Number: 5\r\n"
              "Retry Delay: 1000\r\n");
    settings.operationsTimeout = -1;
    EXPECT_GT(qv::publish::SessionTimeouts(settings).receiveMs, 1000000);
}

class SavedSites : public testing::Test {
protected:
    ScopedHive hive;
    TempFolder folder;
    PasswordVault vault{folder / "private/ftp-passwords.key"};
    AppProfile profile = Profile();

    SiteList SaveAndReload(const SiteList& sites) {
        sites.Save(profile, vault);
        SiteList loaded;
        loaded.Load(profile, vault);
        return loaded;
    }
};

TEST_F(SavedSites, AFirstRunHasNoSites) {
    SiteList sites;
    sites.Load(profile, vault);
    EXPECT_EQ(sites.Size(), 0u);
}

TEST_F(SavedSites, KeepPasswordsProtectedAndReadBackNewestFirst) {
    SiteList sites;
    sites.PutFirst("ftp.example.com/old");
    sites.SaveCurrentSite(0, LoginFields{true, false, "ignored", ""});
    sites.PutFirst("ftp://ftp.example.com/photos");
    sites.SaveCurrentSite(0, LoginFields{false, true, "anna", "pä55 word"});
    SiteList loaded = SaveAndReload(sites);
    ASSERT_EQ(loaded.Size(), 2u);
    EXPECT_EQ(loaded.Entries()[0].text, "ftp://ftp.example.com/photos");
    auto fields = loaded.FieldsOf(0);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->login, "anna");
    EXPECT_EQ(fields->password, "pä55 word");
    EXPECT_TRUE(fields->savePassword);
    EXPECT_EQ(profile.GetProfileInt("FTPSites", "Config0", -1), 1);
    // The anonymous site reloads with empty fields and Config 2.
    EXPECT_EQ(profile.GetProfileInt("FTPSites", "Config1", -1), 2);
    EXPECT_TRUE(loaded.FieldsOf(1)->anonymous);
    EXPECT_EQ(loaded.FieldsOf(1)->login, "");

    // Nothing of the password stands in the hive in the clear, and the key is the owner's alone.
    std::string hiveBytes = qvtest::ReadFile(hive.UserStoreFile());
    EXPECT_EQ(hiveBytes.find("pä55"), std::string::npos);
    struct stat info{};
    ASSERT_EQ(stat((folder / "private/ftp-passwords.key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Another user's key cannot open it.
    PasswordVault other(folder / "other.key");
    SiteList foreign;
    foreign.Load(profile, other);
    EXPECT_EQ(foreign.FieldsOf(0)->password, "");
}

TEST_F(SavedSites, UncheckingSavePasswordRemovesTheStoredPassword) {
    SiteList sites;
    sites.PutFirst("host");
    sites.SaveCurrentSite(0, LoginFields{false, true, "anna", "secret"});
    sites.Save(profile, vault);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(profile.GetProfileBinary("FTPSites", "PWD0", &bytes));
    sites.SaveCurrentSite(0, LoginFields{false, false, "anna", "secret"});
    SiteList loaded = SaveAndReload(sites);
    EXPECT_FALSE(profile.GetProfileBinary("FTPSites", "PWD0", &bytes));
    EXPECT_EQ(profile.GetProfileString("FTPSites", "PWD0", "gone"), "gone");
    EXPECT_EQ(profile.GetProfileInt("FTPSites", "Config0", -1), 0);
    EXPECT_EQ(loaded.FieldsOf(0)->password, "");
}

TEST_F(SavedSites, AnEleventhAddressDropsTheOldestAndStaleValuesAreDeleted) {
    SiteList sites;
    for (int i = 0; i < 11; ++i) {
        sites.PutFirst("host" + std::to_string(i));
        sites.SaveCurrentSite(0, LoginFields{false, true, "user", "pw"});
    }
    SiteList loaded = SaveAndReload(sites);
    ASSERT_EQ(loaded.Size(), 10u);
    EXPECT_EQ(loaded.Entries()[0].text, "host10");
    EXPECT_EQ(loaded.Entries()[9].text, "host1");

    SiteList fewer;
    fewer.PutFirst("only");
    fewer.SaveCurrentSite(0, LoginFields{});
    fewer.Save(profile, vault);
    EXPECT_EQ(profile.GetProfileInt("FTPSites", "Count", 0), 1);
    for (const char* name : {"Server5", "Login5", "Config9", "PWD9"}) {
        EXPECT_EQ(profile.GetProfileString("FTPSites", name, "gone"), "gone") << name;
        EXPECT_EQ(profile.GetProfileInt("FTPSites", name, -7), -7) << name;
    }
}

TEST_F(SavedSites, ReadAPlainPasswordOfAnEarlierVersionAndStoreItProtected) {
    profile.WriteProfileInt("FTPSites", "Count", 3);
    profile.WriteProfileString("FTPSites", "Server0", "");
    profile.WriteProfileString("FTPSites", "Server1", "old.example.com");
    profile.WriteProfileString("FTPSites", "Login1", "bob");
    profile.WriteProfileString("FTPSites", "PWD1", "plain");
    profile.WriteProfileInt("FTPSites", "Config1", 1);
    profile.WriteProfileString("FTPSites", "Server2", "next");
    SiteList sites;
    sites.Load(profile, vault);
    ASSERT_EQ(sites.Size(), 2u);
    EXPECT_EQ(sites.FieldsOf(0)->password, "plain");
    EXPECT_EQ(sites.Entries()[1].text, "next");
    sites.Save(profile, vault);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(profile.GetProfileBinary("FTPSites", "PWD0", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("plain"), std::string::npos);
}

TEST(SavedSiteAddresses, AreKeptWithoutTheCredentialsTypedIntoThem) {
    EXPECT_EQ(qv::publish::AddressWithoutCredentials("ftp://me:pw@host/a@b"), "ftp://host/a@b");
    EXPECT_EQ(qv::publish::AddressWithoutCredentials("me:pw@host/x"), "host/x");
    EXPECT_EQ(qv::publish::AddressWithoutCredentials("ftp://host/x"), "ftp://host/x");
    SiteList sites;
    EXPECT_EQ(sites.PutFirst("ftp://me:pw@host/x"), "ftp://host/x");
    EXPECT_EQ(sites.Entries()[0].text, "ftp://host/x");
}

TEST(FtpLogFile, StartsWithAHeaderEachTimeAndSkipsAnUnwritableFolder) {
    TempFolder folder;
    FtpLog log(folder / "qv.ftp.log");
    log.WriteHeader();
    log.Write("first");
    log.WriteHeader();
    log.Write("Connecting to host");
    std::vector<std::string> lines = qvtest::Lines(qvtest::ReadFile(log.Path()));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Marbrook Quivera FTP Log File\r");
    EXPECT_EQ(lines[1], std::string(41, '=') + "\r");
    EXPECT_EQ(lines[2], "Version: 3, 5, 566\r");
    EXPECT_EQ(lines[3].rfind("Started: ", 0), 0u);
    EXPECT_EQ(lines[5], "Please send the contents of this log file\r");
    EXPECT_EQ(lines[6], "to support@marbrook.example if you are getting\r");
    EXPECT_EQ(lines[8], std::string(41, '=') + "\r");
    EXPECT_EQ(lines[9].rfind("Connecting to host [", 0), 0u);

    FtpLog nowhere(folder / "missing/folder/qv.ftp.log");
    nowhere.WriteHeader();
    nowhere.Write("x");
    EXPECT_FALSE(qvtest::Exists(nowhere.Path()));
}

TEST(FtpLogFile, GoesToTheStateFolderWhenTheProgramFolderIsNotWritable) {
    TempFolder folder;
    qvtest::ScopedVariable state("XDG_STATE_HOME", folder.path());
    EXPECT_EQ(FtpLog::PathFor(folder / "bin/qv"), folder / "quivera/ftp.log");
    qvtest::WriteFile(folder / "bin/qv", "");
    EXPECT_EQ(FtpLog::PathFor(folder / "bin/qv"), folder / "bin/qv.ftp.log");
}

}  // namespace
