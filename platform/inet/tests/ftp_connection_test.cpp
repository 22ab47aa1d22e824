#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include "ftp_test_servers.h"
#include "inet.h"
#include "test_support.h"

namespace {

using qv::FtpConnection;
using qv::FtpFileInfo;
using qv::FtpLogin;
using qv::FtpTimeouts;
using qvtest::ForeignConnection;
using qvtest::PyFtpServer;
using qvtest::ScriptedFtpServer;
using qvtest::ScriptedSession;
using qvtest::TempFolder;

constexpr FtpTimeouts kTimeouts{5000, 5000, 5000};

FtpLogin LoginTo(uint16_t port, bool passive, bool anonymous = false) {
    FtpLogin login;
    login.server = "127.0.0.1";
    login.port = port;
    login.passive = passive;
    if (!anonymous) {
        login.user = PyFtpServer::kUser;
        login.password = PyFtpServer::kPassword;
    }
    return login;
}

// Reads a remote file through GetFile into memory.
bool Download(FtpConnection& ftp, const std::string& remote, std::string* bytes, uint64_t limit = 1 << 30) {
    TempFolder folder;
    const std::string path = folder / "download";
    int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool done = ftp.GetFile(remote, descriptor, limit);
    close(descriptor);
    *bytes = qvtest::ReadFile(path);
    return done;
}

std::vector<std::string> Names(const std::vector<FtpFileInfo>& entries) {
    std::vector<std::string> names;
    for (const FtpFileInfo& entry : entries) names.push_back(entry.name + (entry.folder ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

class FtpConnectionOnPyftpdlib : public testing::TestWithParam<bool> {
protected:
    PyFtpServer server;
};

TEST_P(FtpConnectionOnPyftpdlib, DoesEveryOperationInFoldersWithAwkwardNames) {
    FtpConnection ftp;
    ASSERT_TRUE(ftp.Open(LoginTo(server.port(), GetParam()), kTimeouts)) << ftp.LastError();
    std::string folder;
    ASSERT_TRUE(ftp.GetCurrentDirectory(&folder));
    EXPECT_EQ(folder, "/");

    const std::string awkward = "my photos [2026] & \"friends\" \xc3\xa9t\xc3\xa9";
    ASSERT_TRUE(ftp.CreateDirectory(awkward)) << ftp.LastResponse().text;
    ASSERT_TRUE(ftp.SetCurrentDirectory(awkward));
    ASSERT_TRUE(ftp.GetCurrentDirectory(&folder));
    EXPECT_EQ(folder, "/" + awkward);

    TempFolder local;
    std::string content(3 * 1024 * 1024 + 5, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 251);
    qvtest::WriteFile(local / "picture.jpg", content);
    ASSERT_TRUE(ftp.PutFile(local / "picture.jpg", "picture 1 's.jpg"));
    EXPECT_EQ(qvtest::ReadFile(server.root() + "/" + awkward + "/picture 1 's.jpg"), content);
    ASSERT_TRUE(ftp.CreateDirectory("sub"));

    std::vector<FtpFileInfo> entries;
    ASSERT_TRUE(ftp.List("*", &entries));
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"picture 1 's.jpg", "sub/"}));
    ASSERT_TRUE(ftp.List("/" + awkward + "/*.jpg", &entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].size, content.size());
    EXPECT_FALSE(ftp.List("/" + awkward + "/*.png", &entries));
    EXPECT_EQ(ftp.LastError(), qv::kErrorNoMoreFiles);
    EXPECT_FALSE(ftp.List("/no such folder/*", &entries));
    EXPECT_EQ(ftp.LastError(), qv::kErrorNoMoreFiles);

    std::string back;
    ASSERT_TRUE(Download(ftp, "picture 1 's.jpg", &back));
    EXPECT_EQ(back, content);

    ASSERT_TRUE(ftp.Rename("picture 1 's.jpg", "renamed.jpg"));
    EXPECT_TRUE(qvtest::Exists(server.root() + "/" + awkward + "/renamed.jpg"));
    ASSERT_TRUE(ftp.Remove("renamed.jpg"));
    ASSERT_TRUE(ftp.RemoveDirectory("sub"));
    ASSERT_TRUE(ftp.SetCurrentDirectory("/"));
    ASSERT_TRUE(ftp.RemoveDirectory(awkward));
    EXPECT_EQ(qvtest::ListTree(server.root()), std::vector<std::string>{});
}

TEST_P(FtpConnectionOnPyftpdlib, ReportsRefusalsWithTheServersReply) {
    FtpConnection ftp;
    FtpLogin wrong = LoginTo(server.port(), GetParam());
    wrong.password = "wrong";
    EXPECT_FALSE(ftp.Open(wrong, kTimeouts));
    EXPECT_EQ(ftp.LastError(), qv::kErrorExtended);
    EXPECT_EQ(ftp.LastResponse().code, 530);
    EXPECT_FALSE(ftp.IsOpen());

    ASSERT_TRUE(ftp.Open(LoginTo(server.port(), GetParam(), true), kTimeouts));
    EXPECT_FALSE(ftp.SetCurrentDirectory("/missing"));
    EXPECT_EQ(ftp.LastError(), qv::kErrorExtended);
    EXPECT_EQ(ftp.LastResponse().code, 550);
    EXPECT_FALSE(ftp.PutFile("/no/such/local/file", "x"));
    EXPECT_EQ(ftp.LastError(), qv::kErrorFileNotFound);

    // A download over its bound fails and leaves the connection usable.
    TempFolder local;
    qvtest::WriteFile(local / "big", std::string(200000, 'b'));
    ASSERT_TRUE(ftp.PutFile(local / "big", "big"));
    std::string bytes;
    EXPECT_FALSE(Download(ftp, "big", &bytes, 1000));
    EXPECT_EQ(ftp.LastError(), qv::kErrorFileTooLarge);
    EXPECT_LE(bytes.size(), 1000u);
    std::string folder;
    EXPECT_TRUE(ftp.GetCurrentDirectory(&folder));
    EXPECT_TRUE(ftp.Remove("big"));
}

INSTANTIATE_TEST_SUITE_P(ActiveAndPassive, FtpConnectionOnPyftpdlib, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Passive" : "Active"; });

TEST(FtpConnectionPassive, ConnectsToTheControlAddressWhateverHostThePasvReplyNames) {
    PyFtpServer server(PyFtpServer::Options{"", "127.0.0.2"});
    FtpConnection ftp;
    ASSERT_TRUE(ftp.Open(LoginTo(server.port(), true), kTimeouts));
    TempFolder local;
    qvtest::WriteFile(local / "a.txt", "hello");
    ASSERT_TRUE(ftp.PutFile(local / "a.txt", "a.txt"));
    std::vector<FtpFileInfo> entries;
    ASSERT_TRUE(ftp.List("/*", &entries));
    EXPECT_EQ(Names(entries), std::vector<std::string>{"a.txt"});
}

// The port of a PORT argument "h1,h2,h3,h4,p1,p2"; 0 when it does not read.
uint16_t PortOf(const std::string& argument) {
    int h[4], p[2];
    if (std::sscanf(argument.c_str(), "%d,%d,%d,%d,%d,%d", &h[0], &h[1], &h[2], &h[3], &p[0], &p[1]) != 6) return 0;
    return static_cast<uint16_t>(p[0] * 256 + p[1]);
}

const std::string kPlantedListing = "-rw-r--r-- 1 a b 7 Dec 27 23:00 planted.txt\r\n";

TEST(FtpConnectionActive, TakesTheDataConnectionOnlyFromTheServersAddress) {
    struct Case {
        const char* name;
        std::string planted;  // what the third host sends on its data connection
        std::function<bool(FtpConnection&, ScriptedFtpServer&, std::string*)> transfer;
        std::string expected;
    };
    const std::string photo = "the server's photo";
    const std::string upload = "the album's page";
    const Case cases[] = {
        {"listing", kPlantedListing,
         [](FtpConnection& ftp, ScriptedFtpServer&, std::string* got) {
             std::vector<FtpFileInfo> entries;
             bool done = ftp.List("*", &entries);
             for (const std::string& name : Names(entries)) *got += name + ";";
             return done;
         },
         "Two/;one.txt;"},
        {"download", "planted bytes",
         [](FtpConnection& ftp, ScriptedFtpServer&, std::string* got) { return Download(ftp, "photo.jpg", got); },
         photo},
        {"upload", "",
         [&](FtpConnection& ftp, ScriptedFtpServer& server, std::string* got) {
             TempFolder local;
             qvtest::WriteFile(local / "up.jpg", upload);
             bool done = ftp.PutFile(local / "up.jpg", "up.jpg");
             *got = server.Files()["up.jpg"];
             return done;
         },
         upload},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ScriptedFtpServer server;
        server.SetListing("-rw-r--r-- 1 a b 3 Dec 27 23:00 one.txt\r\n12-27-26  11:00PM  <DIR>  Two\r\n");
        server.SetFile("photo.jpg", photo);
        // A third host connects to the announced port before the server does.
        std::mutex mutex;
        std::unique_ptr<ForeignConnection> foreign;
        server.SetHandler([&](ScriptedSession&, const std::string& verb, const std::string& argument) {
            if (verb != "PORT") return false;
            std::lock_guard lock(mutex);
            foreign = std::make_unique<ForeignConnection>(PortOf(argument));
            if (!test.planted.empty()) foreign->SendAndFinish(test.planted);
            return false;
        });
        FtpConnection ftp;
        ASSERT_TRUE(ftp.Open(LoginTo(server.port(), false), kTimeouts));
        std::string got;
        EXPECT_TRUE(test.transfer(ftp, server, &got)) << ftp.LastError();
        EXPECT_EQ(got, test.expected);
        std::lock_guard lock(mutex);
        ASSERT_TRUE(foreign && foreign->connected());
        EXPECT_EQ(foreign->ReceiveAll(200), "");
    }
}

TEST(FtpConnectionActive, TheWaitForTheServerEndsWithItsTimeOutWhileOtherHostsKeepConnecting) {
    ScriptedFtpServer server;
    constexpr int kForeignTries = 40;
    std::atomic<int> arrived{0};
    uint16_t port = 0;
    server.SetHandler([&](ScriptedSession& session, const std::string& verb, const std::string& argument) {
        if (verb == "PORT") port = PortOf(argument);
        if (verb != "LIST") return false;
        session.Send("150 here it comes\r\n");
        // The server never connects; a third host does, again and again, until the port closes.
        for (int i = 0; i < kForeignTries; ++i) {
            ForeignConnection foreign(port);
            if (!foreign.connected()) break;
            foreign.SendAndFinish(kPlantedListing);
            ++arrived;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        session.Send("425 no data connection\r\n");
        return true;
    });
    FtpConnection ftp;
    ASSERT_TRUE(ftp.Open(LoginTo(server.port(), false), FtpTimeouts{5000, 5000, 400}));
    std::vector<FtpFileInfo> entries;
    EXPECT_FALSE(ftp.List("*", &entries));
    EXPECT_EQ(ftp.LastError(), qv::kErrorTimeout);
    EXPECT_TRUE(entries.empty());
    EXPECT_GT(arrived.load(), 0);
    // Each foreign connection must not start the wait again.
    EXPECT_LT(arrived.load(), kForeignTries);
}

TEST(FtpConnectionFaults, GathersMultiLineRepliesSplitAcrossReads) {
    ScriptedFtpServer server;
    server.SetHandler([](ScriptedSession& session, const std::string& verb, const std::string&) {
        if (verb != "PASS") return false;
        for (const char* piece : {"230-Wel", "come\r\n230-", "more\r\n2", "30 in\r\n"}) {
            session.Send(piece);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    });
    FtpConnection ftp;
    ASSERT_TRUE(ftp.Open(LoginTo(server.port(), true), kTimeouts));
    EXPECT_EQ(ftp.LastResponse().code, 230);
    EXPECT_EQ(ftp.LastResponse().text, "230-Welcome\r\n230-more\r\n230 in\r\n");
    std::string folder;
    EXPECT_TRUE(ftp.GetCurrentDirectory(&folder));
}

TEST(FtpConnectionFaults, ClassifiesRefusalsDropsAndTimeOuts) {
    ScriptedFtpServer server;
    server.SetHandler([](ScriptedSession& session, const std::string& verb, const std::string& argument) {
        if (verb == "MKD") {
            session.Send("550 Permission denied.\r\n");
            return true;
        }
        if (verb == "RETR" && argument == "half") {
            session.Send("150 here it comes\r\n");
            qv::TcpConnection data = session.OpenData();
            data.SendAll(std::string(1000, 'h'), 1000);
            session.Drop();
            return true;
        }
        return verb == "NOOP" || verb == "RMD";  // never answered
    });
    server.SetFile("half", std::string(5000, 'h'));
    FtpConnection ftp;
    FtpTimeouts quick{2000, 2000, 300};
    ASSERT_TRUE(ftp.Open(LoginTo(server.port(), true), quick));

    EXPECT_FALSE(ftp.CreateDirectory("x"));
    EXPECT_EQ(ftp.LastError(), qv::kErrorExtended);
    EXPECT_EQ(ftp.LastResponse().text, "550 Permission denied.\r\n");
    EXPECT_TRUE(ftp.IsOpen());

    EXPECT_FALSE(ftp.RemoveDirectory("x"));
    EXPECT_EQ(ftp.LastError(), qv::kErrorTimeout);
    EXPECT_FALSE(ftp.IsOpen());

    ASSERT_TRUE(ftp.Open(LoginTo(server.port(), false), quick));
    std::string bytes;
    EXPECT_FALSE(Download(ftp, "half", &bytes));
    EXPECT_EQ(ftp.LastError(), qv::kErrorConnectionAborted);
    EXPECT_FALSE(ftp.IsOpen());
    EXPECT_FALSE(ftp.Remove("y"));
    EXPECT_EQ(ftp.LastError(), qv::kErrorConnectionAborted);
}

TEST(FtpConnectionFaults, FollowsNoPasvHostButTheControlConnections) {
    ScriptedFtpServer server;
    // The data port listens on 127.0.0.1 only, so following the named host would fail.
    server.SetHandler([](ScriptedSession& session, const std::string& verb, const std::string&) {
        if (verb != "PASV") return false;
        unsigned port = session.ListenPassive();
        session.Send("227 Entering Passive Mode (127,0,0,2," + std::to_string(port / 256) + "," +
                     std::to_string(port % 256) + ")\r\n");
        return true;
    });
    server.SetListing("-rw-r--r-- 1 a b 3 Dec 27 23:00 one.txt\r\n12-27-26  11:00PM  <DIR>  Two\r\n");
    FtpConnection ftp;
    ASSERT_TRUE(ftp.Open(LoginTo(server.port(), true), kTimeouts));
    std::vector<FtpFileInfo> entries;
    ASSERT_TRUE(ftp.List("*", &entries));
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"Two/", "one.txt"}));
}

TEST(FtpConnectionFaults, RefusesLineBreaksAndNulsInNamesAndStopsOnCancel) {
    ScriptedFtpServer server;
    server.SetHandler([](ScriptedSession&, const std::string& verb, const std::string&) { return verb == "PWD"; });
    FtpConnection ftp;
    std::atomic<bool> cancel{false};
    ftp.SetCancelFlag(&cancel);
    ASSERT_TRUE(ftp.Open(LoginTo(server.port(), true), FtpTimeouts{5000, 5000, 60000}));
    EXPECT_FALSE(ftp.SetCurrentDirectory("a\r\nDELE important"));
    EXPECT_EQ(ftp.LastError(), qv::kErrorInvalidName);
    EXPECT_FALSE(ftp.PutFile("/etc/hostname", "a\nDELE b"));
    EXPECT_FALSE(ftp.Remove(std::string("kept\0DELE", 9)));
    EXPECT_EQ(ftp.LastError(), qv::kErrorInvalidName);
    for (const std::string& command : server.Commands()) EXPECT_EQ(command.find("DELE"), std::string::npos);

    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    std::string folder;
    EXPECT_FALSE(ftp.GetCurrentDirectory(&folder));
    EXPECT_EQ(ftp.LastError(), qv::kErrorOperationCancelled);
    canceller.join();
}

}  // namespace
