#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <functional>

#include "ftp_test_servers.h"
#include "publish_messages.h"
#include "publish_test_support.h"
#include "text.h"

namespace {

using qv::publish::LoginFields;
using qv::publish::Notice;
using qvtest::PublishFixture;
using qvtest::PyFtpServer;
using qvtest::ScriptedFtpServer;
using qvtest::ScriptedSession;
using qvtest::TempFolder;

LoginFields Named() { return LoginFields{false, false, PyFtpServer::kUser, PyFtpServer::kPassword}; }

// Records every file the transfer reports before sending it, and cancels after a number of them.
struct Recorder {
    std::vector<std::string> sent;
    size_t cancelAfter = SIZE_MAX;
    qv::publish::ProgressReport Report() {
        return [this](int, const std::string& text) {
            if (sent.size() >= cancelAfter) return true;
            sent.push_back(text);
            return false;
        };
    }
};

void MakeAlbum(const TempFolder& album) {
    qvtest::WriteFile(album / "index.html", "<html>index</html>");
    qvtest::WriteFile(album / "my photo (1) & 'friends' [2026].html", "awkward");
    qvtest::WriteFile(album / "images/été \"quoted\".jpg", std::string(50000, 'e'));
    qvtest::WriteFile(album / "images/big.jpg", std::string(40000, 'b'));
    qvtest::WriteFile(album / "thumbs/t1.jpg", "t1");
    qvtest::WriteFile(album / "thumbs/deeper/t2.jpg", "t2");
}

// The files of a folder with their content, without the file lists.
std::map<std::string, std::string> Contents(const std::string& root) {
    std::map<std::string, std::string> contents;
    for (const std::string& path : qvtest::ListTree(root)) {
        if (path.back() == '/' || path.find("filelist.xml") != std::string::npos) continue;
        contents[path] = qvtest::ReadFile(root + "/" + path);
    }
    return contents;
}

class Transfer : public testing::TestWithParam<bool> {
protected:
    PyFtpServer server;
    TempFolder album;
    PublishFixture fixture{3, 1, GetParam()};

    void SetUp() override {
        MakeAlbum(album);
        auto result = fixture.session->Connect(PublishFixture::Address(server.port()), Named());
        ASSERT_TRUE(result.connected);
        std::vector<Notice> notices;
        std::string treePath;
        ASSERT_TRUE(fixture.session->CreateFolder("/", "my album", &treePath, &notices));
        EXPECT_EQ(treePath, "/my album/");
    }
    bool Run(Recorder& recorder, std::vector<Notice>* notices = nullptr) {
        std::vector<Notice> ignored;
        return fixture.session->TransferAlbum(album.path(), fixture.session->SelectedPath("/my album"),
                                              recorder.Report(), notices ? notices : &ignored);
    }
    std::string Remote() const { return server.root() + "/my album"; }
};

TEST_P(Transfer, SendsEverythingFirstThenOnlyTheListAndTheListLast) {
    Recorder first;
    ASSERT_TRUE(Run(first));
    EXPECT_EQ(Contents(Remote()), Contents(album.path()));
    ASSERT_EQ(first.sent.size(), 7u);
    EXPECT_EQ(first.sent.back(), "127.0.0.1/my album/filelist.xml.uploading");
    EXPECT_EQ(qvtest::ReadFile(Remote() + "/filelist.xml"), qvtest::ReadFile(album / "filelist.xml"));
    EXPECT_FALSE(qvtest::Exists(Remote() + "/filelist.xml.uploading"));

    Recorder second;
    ASSERT_TRUE(Run(second));
    EXPECT_EQ(second.sent, std::vector<std::string>{"127.0.0.1/my album/filelist.xml.uploading"});
    std::string log = fixture.LogText();
    EXPECT_NE(log.find("Transferring album to folder:\r\n127.0.0.1/my album ["), std::string::npos);
    EXPECT_NE(log.find("Transfer finished successfully\r\n ["), std::string::npos);
}

TEST_P(Transfer, SendsAFileChangedAtTheSameSizeOrAfterItsFirst30016Bytes) {
    Recorder first;
    ASSERT_TRUE(Run(first));
    qvtest::WriteFile(album / "index.html", "<html>INDEX</html>");
    std::string big(40000, 'b');
    big[35000] = 'X';
    qvtest::WriteFile(album / "images/big.jpg", big);
    Recorder second;
    ASSERT_TRUE(Run(second));
    EXPECT_EQ(second.sent.size(), 3u);
    EXPECT_EQ(Contents(Remote()), Contents(album.path()));
}

TEST_P(Transfer, ABrokenTransferLeavesAListThatMakesTheNextSendWhatIsMissing) {
    Recorder first;
    ASSERT_TRUE(Run(first));
    for (const char* name : {"index.html", "thumbs/t1.jpg", "thumbs/deeper/t2.jpg", "images/big.jpg"}) {
        qvtest::WriteFile(album / name, std::string("changed ") + name);
    }
    Recorder broken;
    broken.cancelAfter = 2;
    std::vector<Notice> notices;
    EXPECT_FALSE(Run(broken, &notices));
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().text, qv::FillPlaceholder(qv::publish::kMsgTransferFailed, "127.0.0.1/my album"));
    EXPECT_NE(fixture.LogText().find("Can not transfer album data to \"127.0.0.1/my album\" folder."), std::string::npos);

    Recorder next;
    ASSERT_TRUE(Run(next));
    EXPECT_EQ(next.sent.size(), 5u);
    EXPECT_EQ(Contents(Remote()), Contents(album.path()));
}

TEST_P(Transfer, AnUnreadableServerListIsReportedAndEverythingSent) {
    Recorder first;
    ASSERT_TRUE(Run(first));
    qvtest::WriteFile(Remote() + "/filelist.xml", "<FileList><f.index.html type=\"file\"");
    Recorder second;
    std::vector<Notice> notices;
    ASSERT_TRUE(Run(second, &notices));
    EXPECT_EQ(second.sent.size(), 7u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].icon, PromptIcon::Warning);
    EXPECT_NE(notices[0].text.find("could not be read"), std::string::npos);
    EXPECT_NE(fixture.LogText().find("could not be read"), std::string::npos);
}

TEST_P(Transfer, BrowsesCreatesAndRemovesRemoteFolders) {
    std::vector<Notice> notices;
    std::string treePath;
    ASSERT_TRUE(fixture.session->CreateFolder("/my album", "nested/deeper", &treePath, &notices));
    qvtest::WriteFile(server.root() + "/my album/nested/deeper/file.txt", "x");
    qvtest::WriteFile(server.root() + "/plain", "x");
    ASSERT_TRUE(fixture.session->CreateFolder("/", "100%", &treePath, &notices));
    auto folders = fixture.session->ListFolders("/", &notices);
    ASSERT_TRUE(folders);
    // Folders whose address changes when made canonical stay out of the tree.
    EXPECT_EQ(*folders, std::vector<std::string>{});
    ASSERT_TRUE(fixture.session->CreateFolder("/", "visible", &treePath, &notices));
    folders = fixture.session->ListFolders("/", &notices);
    EXPECT_EQ(*folders, std::vector<std::string>{"visible"});

    EXPECT_FALSE(fixture.session->IsRemoteFolderEmpty("127.0.0.1/my album"));
    EXPECT_TRUE(fixture.session->IsRemoteFolderEmpty("127.0.0.1/visible"));
    EXPECT_FALSE(fixture.session->RemoveFolder("/", &notices));
    EXPECT_FALSE(fixture.session->RemoveFolder("/visible/..", &notices));
    EXPECT_TRUE(qvtest::Exists(server.root() + "/visible"));
    ASSERT_TRUE(fixture.session->RemoveFolder("/my album", &notices));
    EXPECT_FALSE(qvtest::Exists(server.root() + "/my album"));
    EXPECT_TRUE(qvtest::Exists(server.root() + "/plain"));
}

INSTANTIATE_TEST_SUITE_P(ActiveAndPassive, Transfer, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Passive" : "Active"; });

TEST(TransferFaults, ARefusedPutFailsTheTransferAndKeepsTheListOff) {
    ScriptedFtpServer server;
    server.SetHandler([](ScriptedSession& session, const std::string& verb, const std::string& argument) {
        if (verb != "STOR" || argument != "b.jpg") return false;
        session.Send("553 Could not create file.\r\n");
        return true;
    });
    TempFolder album;
    qvtest::WriteFile(album / "b.jpg", "b");
    PublishFixture fixture;
    ASSERT_TRUE(fixture.session->Connect(PublishFixture::Address(server.port()), Named()).connected);
    Recorder recorder;
    std::vector<Notice> notices;
    EXPECT_FALSE(fixture.session->TransferAlbum(album.path(), fixture.session->SelectedPath("/"), recorder.Report(),
                                                &notices));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].text, "553 Could not create file.\r\n");
    EXPECT_EQ(server.Files().count("filelist.xml"), 0u);
    EXPECT_EQ(server.Files().count("filelist.xml.uploading"), 0u);
    EXPECT_TRUE(fixture.session->Connected());
}

// While it lives, the calling thread (and threads it starts) meets file permissions as they are
// set, also when the tests run as root: the capabilities that override them leave its effective set.
class PermissionsHold {
public:
    PermissionsHold() {
        if (geteuid() != 0) return;
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            held_ = false;
            return;
        }
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        held_ = syscall(SYS_capset, &header_, lowered) == 0;
        lowered_ = held_;
    }
    ~PermissionsHold() {
        if (lowered_) syscall(SYS_capset, &header_, saved_);
    }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;
    bool held() const { return held_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool held_ = true;
    bool lowered_ = false;
};

const std::string kDeepName(200, 'd');

// Makes folders below parent, one inside the other, until a path below them is longer than the
// system takes; answers the first such path.
std::string MakeTooDeep(const std::string& parent) {
    const std::string& name = kDeepName;
    int folder = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string path = parent;
    while (folder >= 0) {
        path += "/" + name;
        if (path.size() >= PATH_MAX) break;
        mkdirat(folder, name.c_str(), 0755);
        int inner = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(folder);
        folder = inner;
    }
    if (folder >= 0) {
        close(openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        close(folder);
    }
    return path;
}

TEST(TransferFaults, ALocalFolderOrEntryThatCannotBeReadStopsTheTransferAndLeavesTheServerAsItWas) {
    struct Case {
        const char* name;
        // Makes part of the album unreadable; answers the path the failure names.
        std::function<std::string(const TempFolder& album)> spoil;
        std::function<void(const TempFolder& album)> mend;
        std::string reason;
    };
    const Case cases[] = {
        {"an entry whose path is too long to look at",
         [](const TempFolder& album) { return MakeTooDeep(album / "thumbs"); },
         [](const TempFolder& album) { qvtest::RunCapturing("/bin/rm", {"-rf", album / ("thumbs/" + kDeepName)}); },
         std::strerror(ENAMETOOLONG)},
        {"a folder that cannot be listed",
         [](const TempFolder& album) {
             chmod((album / "images").c_str(), 0);
             return album / "images";
         },
         [](const TempFolder& album) { chmod((album / "images").c_str(), 0755); }, std::strerror(EACCES)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PyFtpServer server;
        TempFolder album;
        MakeAlbum(album);
        PublishFixture fixture;
        ASSERT_TRUE(fixture.session->Connect(PublishFixture::Address(server.port()), Named()).connected);
        Recorder first;
        std::vector<Notice> notices;
        ASSERT_TRUE(fixture.session->TransferAlbum(album.path(), fixture.session->SelectedPath("/"), first.Report(),
                                                   &notices));
        const auto published = Contents(server.root());
        const std::string publishedList = qvtest::ReadFile(server.root() + "/filelist.xml");
        const std::string localList = qvtest::ReadFile(album / "filelist.xml");
        qvtest::WriteFile(album / "index.html", "<html>changed</html>");

        const std::string unreadable = test.spoil(album);
        notices.clear();
        bool done = false;
        {
            PermissionsHold permissions;
            if (!permissions.held()) {
                test.mend(album);
                GTEST_SKIP() << "the capabilities that override file permissions cannot be dropped";
            }
            Recorder second;
            done = fixture.session->TransferAlbum(album.path(), fixture.session->SelectedPath("/"), second.Report(),
                                                  &notices);
            EXPECT_EQ(second.sent, std::vector<std::string>{});
        }
        test.mend(album);
        EXPECT_FALSE(done);
        const std::string text = "Could not read " + unreadable + " (" + test.reason + ")";
        std::vector<std::string> shown;
        for (const Notice& notice : notices) shown.push_back(notice.text);
        const std::string failed = qv::FillPlaceholder(qv::publish::kMsgTransferFailed, "127.0.0.1/");
        EXPECT_EQ(shown, (std::vector<std::string>{text, failed}));
        EXPECT_NE(fixture.LogText().find(text), std::string::npos);
        // Nothing was sent and no list claims less than the server holds.
        EXPECT_TRUE(Contents(server.root()) == published);
        EXPECT_EQ(qvtest::ReadFile(server.root() + "/filelist.xml"), publishedList);
        EXPECT_EQ(qvtest::ReadFile(album / "filelist.xml"), localList);
    }
}

TEST(TransferFaults, AnAlbumFileWhoseNameCouldLeaveTheFolderIsRefusedAndNamed) {
    for (const std::string& name : {std::string("..\\..\\escape.html"), std::string("bell\x07.html"),
                                    std::string("line\nbreak.html")}) {
        SCOPED_TRACE(testing::PrintToString(name));
        ScriptedFtpServer server;
        TempFolder album;
        qvtest::WriteFile(album / name, "x");
        PublishFixture fixture;
        ASSERT_TRUE(fixture.session->Connect(PublishFixture::Address(server.port()), Named()).connected);
        Recorder recorder;
        std::vector<Notice> notices;
        EXPECT_FALSE(fixture.session->TransferAlbum(album.path(), fixture.session->SelectedPath("/"),
                                                    recorder.Report(), &notices));
        ASSERT_EQ(notices.size(), 2u);
        EXPECT_EQ(notices[0].text, qv::FillPlaceholder(qv::publish::kMsgUnpublishableName, album / name));
        EXPECT_TRUE(server.Files().empty());
        for (const std::string& command : server.Commands()) EXPECT_NE(command.rfind("STOR", 0), 0u) << command;
    }
}

}  // namespace

namespace {

TEST(RemoveFolderFaults, NeverDeletesANameThatIsNotOnePathComponent) {
    const std::string names[] = {"../../outside", "/etc/passwd", "..\\up", std::string("cut\0short", 9),
                                 "bell\x07name", "delete\x7fname"};
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        ScriptedFtpServer server;
        // Every folder lists the same: the bad name first, so it is met before anything is deleted.
        server.SetListing("-rw-r--r-- 1 a b 3 Dec 27 23:00 " + name + "\r\ndrwxr-xr-x 2 a b 0 Dec 27 23:00 victim\r\n");
        PublishFixture fixture;
        ASSERT_TRUE(fixture.session->Connect(PublishFixture::Address(server.port()), Named()).connected);
        std::vector<Notice> notices;
        EXPECT_FALSE(fixture.session->RemoveFolder("/victim", &notices));
        for (const std::string& command : server.Commands()) {
            EXPECT_NE(command.rfind("DELE", 0), 0u) << command;
            EXPECT_NE(command.rfind("RMD", 0), 0u) << command;
        }
    }
}

}  // namespace
