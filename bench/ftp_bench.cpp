// Publishing a 1,000-file album to a local pyftpdlib server: the first upload side by side with
// `lftp -e 'mirror -R'` to the same server, then a re-publish of the unchanged album.
//
// Then the album is written again with the same contents (as a new generation leaves it), so that
// the next re-publish reads every file to find that nothing changed.
//
// Prints the times, the ratio of the first upload to lftp's, how many times faster the re-publish
// is than the first upload, and peak memory.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "ftp_test_servers.h"
#include "process.h"
#include "publish_session.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// 1,000 files as a generated album holds them: pages, thumbnails and pictures in folders.
void MakeAlbum(const qvtest::TempFolder& album) {
    uint32_t state = 12345;
    auto bytes = [&](size_t size) {
        std::string data(size, '\0');
        for (char& c : data) {
            state = state * 1664525u + 1013904223u;
            c = static_cast<char>(state >> 24);
        }
        return data;
    };
    for (int i = 0; i < 1000; ++i) {
        std::string name;
        size_t size;
        if (i < 300) {
            name = "pages/page" + std::to_string(i) + ".html";
            size = 3000 + static_cast<size_t>(i % 7) * 400;
        } else if (i < 650) {
            name = "thumbs/thumb " + std::to_string(i) + ".jpg";
            size = 12000 + static_cast<size_t>(i % 11) * 500;
        } else {
            name = "images/photo " + std::to_string(i) + ".jpg";
            size = 120000 + static_cast<size_t>(i % 13) * 8000;
        }
        qvtest::WriteFile(album / name, bytes(size));
    }
}

// The seconds a transfer takes; *sent counts the files it sends, its file list among them.
double Publish(qv::publish::PublishSession& session, const std::string& albumFolder, const std::string& remote,
               int* sent) {
    std::vector<qv::publish::Notice> notices;
    *sent = 0;
    auto start = Clock::now();
    bool done = session.TransferAlbum(
        albumFolder, remote, [sent](int, const std::string&) {
            ++*sent;
            return false;
        }, &notices);
    double seconds = Seconds(start);
    if (!done) {
        std::fprintf(stderr, "the transfer failed: %s\n", notices.empty() ? "" : notices[0].text.c_str());
        return -1;
    }
    return seconds;
}

// Gives every file of the album a new modification time, as writing it again would.
void TouchAlbum(const std::string& albumFolder) {
    for (const std::string& path : qvtest::ListTree(albumFolder)) {
        if (path.back() != '/' && path != "filelist.xml") utimensat(AT_FDCWD, (albumFolder + "/" + path).c_str(), nullptr, 0);
    }
}

}  // namespace

int main() {
    qvtest::ScopedHive hive;
    qvtest::TempFolder work;
    qvtest::TempFolder album;
    MakeAlbum(album);
    qvtest::PyFtpServer server;
    const std::string address = "ftp://127.0.0.1:" + std::to_string(server.port());

    double lftp = -1;
    const std::string lftpProgram = qv::FindProgram("lftp");
    if (!lftpProgram.empty()) {
        auto start = Clock::now();
        const std::string script = "set ftp:passive-mode on; mirror -R --no-perms " + album.path() + " /lftp; quit";
        qvtest::ProgramRun run = qvtest::RunCapturing(
            lftpProgram, {"-u", std::string(qvtest::PyFtpServer::kUser) + "," + qvtest::PyFtpServer::kPassword, "-e",
                          script, address});
        lftp = Seconds(start);
        if (run.exitCode != 0) std::fprintf(stderr, "lftp failed: %s\n", run.output.c_str());
    } else {
        std::fprintf(stderr, "lftp is not installed: its figure is left out\n");
    }

    qv::AppProfile profile("Marbrook", "Quivera");
    qv::publish::PublishSession session(profile, qv::publish::FtpLog(work / "qv.ftp.log"),
                                        qv::publish::PasswordVault(work / "key"));
    session.Initialise();
    qvbench::ResetPeakMemory();
    auto connected = session.Connect(address, {false, false, qvtest::PyFtpServer::kUser, qvtest::PyFtpServer::kPassword});
    if (!connected.connected) {
        std::fprintf(stderr, "cannot connect\n");
        return 1;
    }
    const std::string remote = session.SelectedPath("/quivera");
    int sent = 0;
    double first = Publish(session, album.path(), remote, &sent);
    double again = Publish(session, album.path(), remote, &sent);
    TouchAlbum(album.path());
    double rewritten = Publish(session, album.path(), remote, &sent);
    if (first < 0 || again < 0 || rewritten < 0) return 1;

    std::printf("1,000-file album to a local pyftpdlib server\n");
    if (lftp >= 0) std::printf("lftp mirror -R:           %.3f s\n", lftp);
    std::printf("first upload:             %.3f s", first);
    if (lftp > 0) std::printf("  (%.2fx lftp's time, target at most 1.2x)", first / lftp);
    std::printf("\nunchanged re-publish:     %.3f s  (%.1fx faster than the first, target at least 20x)\n", again,
                first / again);
    std::printf("re-publish, album rewritten: %.3f s  (every file read, %d sent: the file list)\n", rewritten, sent);
    std::printf("peak memory:              %ld MB\n", qvbench::StatusMegabytes("VmHWM:"));
    return 0;
}
