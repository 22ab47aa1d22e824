#include <gtest/gtest.h>

#include "ftp_test_servers.h"
#include "publish_test_support.h"

namespace {

using qv::publish::LoginFields;
using qvtest::PublishFixture;
using qvtest::PyFtpServer;
using qvtest::ScriptedFtpServer;
using qvtest::ScriptedSession;

LoginFields Named() { return LoginFields{false, false, PyFtpServer::kUser, PyFtpServer::kPassword}; }

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(PublishConnect, LogsInActiveWhenDataConnectionsWorkAndNeverLogsThePassword) {
    PyFtpServer server;
    PublishFixture fixture;
    auto result = fixture.session->Connect(PublishFixture::Address(server.port()), Named());
    ASSERT_TRUE(result.connected) << (result.notices.empty() ? "" : result.notices[0].text);
    std::string log = fixture.LogText();
    EXPECT_TRUE(Holds(log, "Connecting to 127.0.0.1 ["));
    EXPECT_TRUE(Holds(log, "Username: photo\r\nPassword: (hidden)\r\n"));
    EXPECT_TRUE(Holds(log, "Connected to 127.0.0.1, PassiveMode = false"));
    EXPECT_FALSE(Holds(log, PyFtpServer::kPassword));
    EXPECT_FALSE(Holds(log, "Trying passive mode"));
    // The site is saved first, with its log-in.
    EXPECT_EQ(fixture.profile.GetProfileString("FTPSites", "Server0"), PublishFixture::Address(server.port()));
    EXPECT_EQ(fixture.profile.GetProfileString("FTPSites", "Login0"), "photo");
}

TEST(PublishConnect, FallsBackToPassiveWhenTheActiveProbeFails) {
    ScriptedFtpServer server;
    server.SetHandler([](ScriptedSession& session, const std::string& verb, const std::string&) {
        if (verb != "PORT") return false;
        session.Send("500 active mode is not allowed here\r\n");
        return true;
    });
    PublishFixture fixture;
    auto result = fixture.session->Connect("127.0.0.1:" + std::to_string(server.port()), LoginFields{});
    ASSERT_TRUE(result.connected);
    EXPECT_TRUE(result.anonymous);
    std::string log = fixture.LogText();
    EXPECT_TRUE(Holds(log, "Anonymous login. ["));
    EXPECT_TRUE(Holds(log, "Connection failed.\r\nTrying passive mode..."));
    EXPECT_TRUE(Holds(log, "Connected to 127.0.0.1, PassiveMode = true"));
    EXPECT_EQ(fixture.profile.GetProfileInt("FTPSites", "Config0", -1), 2);
}

TEST(PublishConnect, ForcedPassiveMakesNoActiveAttempt) {
    ScriptedFtpServer server;
    PublishFixture fixture(3, 1, true);
    ASSERT_TRUE(fixture.session->Connect(PublishFixture::Address(server.port()), Named()).connected);
    EXPECT_FALSE(Holds(fixture.LogText(), "Connection failed."));
    for (const std::string& command : server.Commands()) EXPECT_NE(command.rfind("PORT", 0), 0u) << command;
}

TEST(PublishConnect, AppendsThePathToALoginFolderThatRefusesIt) {
    ScriptedFtpServer server;
    std::string current = "/home/anna";
    server.SetHandler([&](ScriptedSession& session, const std::string& verb, const std::string& argument) {
        if (verb == "PWD") session.Send("257 \"" + current + "\"\r\n");
        else if (verb == "CWD" && argument == "/home/anna/album") current = argument, session.Send("250 ok\r\n");
        else if (verb == "CWD") session.Send("550 no such folder\r\n");
        else return false;
        return true;
    });
    PublishFixture fixture;
    auto result = fixture.session->Connect(PublishFixture::Address(server.port(), "/album"), Named());
    ASSERT_TRUE(result.connected);
    EXPECT_EQ(fixture.session->SelectedPath("/"), "127.0.0.1/home/anna/album/");
}

TEST(PublishConnect, RefusesAddressesThatAreNotFtpAndReportsFailedLogIns) {
    PublishFixture fixture;
    auto result = fixture.session->Connect("ftp://:21/", Named());
    EXPECT_FALSE(result.connected);
    ASSERT_EQ(result.notices.size(), 1u);
    EXPECT_EQ(result.notices[0].text.rfind("Please enter a valid FTP URL.", 0), 0u);

    PyFtpServer server;
    LoginFields wrong = Named();
    wrong.password = "wrong";
    result = fixture.session->Connect(PublishFixture::Address(server.port()), wrong);
    EXPECT_FALSE(result.connected);
    ASSERT_EQ(result.notices.size(), 1u);
    EXPECT_EQ(result.notices[0].text.rfind("530", 0), 0u);
    EXPECT_FALSE(fixture.session->Connected());
}

TEST(RetryWrapper, RetriesTimeOutsWithTheDelayButNotRefusals) {
    ScriptedFtpServer server;
    int mkd = 0;
    server.SetHandler([&](ScriptedSession& session, const std::string& verb, const std::string&) {
        if (verb == "MKD") return ++mkd < 3;  // two time-outs, then the default answer
        if (verb == "RMD") {
            session.Send("550 Permission denied.\r\n");
            return true;
        }
        return false;
    });
    qvtest::TempFolder folder;
    qv::publish::FtpLog log(folder / "log");
    qv::FtpLogin login{"127.0.0.1", server.port(), std::nullopt, std::nullopt, true};
    qv::publish::CMyFtpConnection connection(login, qv::FtpTimeouts{2000, 2000, 300}, 4, 5, log, nullptr);
    ASSERT_TRUE(connection.Open());
    // Every time-out also cost the control connection, so each retry first opens it again.
    EXPECT_TRUE(connection.RetryCreateDirectory("new"));
    EXPECT_FALSE(connection.RetryRemoveDirectory("locked"));
    std::string text = folder / "log";
    text = qvtest::ReadFile(text);
    EXPECT_TRUE(Holds(text, "(CreateDirectory(new):12002): \tThe operation timed out\n\toperation timeout\n"));
    EXPECT_TRUE(Holds(text, "Retry operation CreateDirectory (2 of 4) ["));
    EXPECT_TRUE(Holds(text, "Trying to reset connection (1 of 4) Delay: 5 ["));
    EXPECT_FALSE(Holds(text, "(3 of 4) ["));  // the third attempt went through
    EXPECT_TRUE(Holds(text, "(RemoveDirectory(locked):12003): \t550 - 550 Permission denied.\r\n"));
    EXPECT_FALSE(Holds(text, "Retry operation RemoveDirectory"));
}

TEST(RetryWrapper, OpensADroppedConnectionAgainAndReturnsToTheInitialFolder) {
    ScriptedFtpServer server;
    int stores = 0;
    server.SetHandler([&](ScriptedSession& session, const std::string& verb, const std::string&) {
        if (verb != "STOR" || ++stores > 1) return false;
        session.Send("150 send it\r\n");
        qv::TcpConnection data = session.OpenData();
        char buffer[100];
        size_t received = 0;
        data.Receive(buffer, sizeof buffer, &received, 2000);
        session.Drop();  // mid-transfer
        return true;
    });
    qvtest::TempFolder folder;
    qvtest::WriteFile(folder / "picture.jpg", std::string(500000, 'p'));
    qv::publish::FtpLog log(folder / "log");
    qv::FtpLogin login{"127.0.0.1", server.port(), std::string("anna"), std::string("pw"), true};
    qv::publish::CMyFtpConnection connection(login, qv::FtpTimeouts{2000, 2000, 2000}, 3, 1, log, nullptr);
    ASSERT_TRUE(connection.Open());
    connection.SetInitialDir("/album");
    ASSERT_TRUE(connection.RetryPutFile(folder / "picture.jpg", "picture.jpg"));
    EXPECT_EQ(server.Files()["picture.jpg"].size(), 500000u);
    EXPECT_EQ(server.Connections(), 2);
    std::string text = qvtest::ReadFile(folder / "log");
    EXPECT_TRUE(Holds(text, "(PutFile(picture.jpg):1203"));
    EXPECT_TRUE(Holds(text, "\tconnection reset\n"));
    EXPECT_TRUE(Holds(text, "Trying to reset connection (1 of 3) Delay: 1 ["));
    EXPECT_TRUE(Holds(text, "Connected to 127.0.0.1 ["));
    EXPECT_TRUE(Holds(text, "Trying to set initial dir to \"/album\" ["));
    std::vector<std::string> commands = server.Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "CWD /album"), commands.end());
}

TEST(RetryWrapper, ARetryCountOfOneMakesOneAttemptAndAnEndedListingNoEntry) {
    ScriptedFtpServer server;
    server.SetHandler([](ScriptedSession& session, const std::string& verb, const std::string&) {
        if (verb != "DELE") return false;
        session.Send("450 busy\r\n");
        return true;
    });
    qvtest::TempFolder folder;
    qv::publish::FtpLog log(folder / "log");
    qv::FtpLogin login{"127.0.0.1", server.port(), std::nullopt, std::nullopt, true};
    qv::publish::CMyFtpConnection connection(login, qv::FtpTimeouts{2000, 2000, 2000}, 1, 1, log, nullptr);
    ASSERT_TRUE(connection.Open());
    EXPECT_FALSE(connection.RetryRemove("x"));
    std::vector<qv::FtpFileInfo> entries;
    EXPECT_FALSE(connection.RetryFindFile("/*", &entries));
    EXPECT_EQ(connection.LastError(), qv::kErrorNoMoreFiles);
    std::string text = qvtest::ReadFile(folder / "log");
    EXPECT_FALSE(Holds(text, "Retry operation"));
    EXPECT_FALSE(Holds(text, "FindFile"));
    EXPECT_TRUE(Holds(text, "(Remove(x):12003)"));
}

}  // namespace
