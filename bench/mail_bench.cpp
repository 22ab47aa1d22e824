// The e-mail sender on a page with 50 camera pictures: the message is written to a file and sent
// to an SMTP server on 127.0.0.1 that discards what it gets, and the peak memory of each is
// printed beside the size of one encoded picture. Python's email package building the same
// message is the peer.
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "bench_support.h"
#include "composer.h"
#include "message_file.h"
#include "net.h"
#include "smtp_client.h"
#include "process.h"

namespace {

constexpr int kPictures = 50;
constexpr int kDistinctPictures = 5;

// A private folder for the pictures, removed at the end.
class BenchFolder {
public:
    BenchFolder() {
        char name[] = "/tmp/mail-bench-XXXXXX";
        if (mkdtemp(name)) path_ = name;
    }
    ~BenchFolder() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// A server that speaks just enough SMTP to take one message and throws its data away.
void DiscardingServer(qv::TcpListener* listener, uint64_t* received) {
    qv::TcpConnection connection;
    if (listener->Accept(&connection, 60000) != qv::NetStatus::Ok) return;
    connection.SendAll("220 sink\r\n", 5000);
    std::string line;
    while (connection.ReadLine(&line, 60000, 1 << 20) == qv::NetStatus::Ok) {
        if (line.rfind("DATA", 0) == 0) {
            connection.SendAll("354 go\r\n", 5000);
            while (connection.ReadLine(&line, 60000, 1 << 20) == qv::NetStatus::Ok && line != ".") {
                *received += line.size() + 2;
            }
            connection.SendAll("250 taken\r\n", 5000);
        } else if (line.rfind("QUIT", 0) == 0) {
            connection.SendAll("221 bye\r\n", 5000);
            return;
        } else {
            connection.SendAll("250 ok\r\n", 5000);
        }
    }
}

// Python's email package building the same message in memory; its peak memory in MB.
long PythonPeakMegabytes(const std::string& folder) {
    const std::string script =
        "import sys, os\n"
        "from email.mime.multipart import MIMEMultipart\n"
        "from email.mime.text import MIMEText\n"
        "from email.mime.image import MIMEImage\n"
        "folder = sys.argv[1]\n"
        "root = MIMEMultipart('related')\n"
        "root.attach(MIMEText(open(os.path.join(folder, 'page.html')).read(), 'html'))\n"
        "for name in sorted(os.listdir(folder)):\n"
        "    if name.endswith('.jpg'):\n"
        "        part = MIMEImage(open(os.path.join(folder, name), 'rb').read(), 'jpeg')\n"
        "        part.add_header('Content-ID', '<' + name + '>')\n"
        "        root.attach(part)\n"
        "open(os.devnull, 'wb').write(root.as_bytes())\n";
    WriteText(folder + "/peer.py", script);
    if (qv::RunProgram("/usr/bin/python3", {folder + "/peer.py", folder}) != 0) return -1;
    struct rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
}

}  // namespace

int main() {
    BenchFolder folder;
    if (folder.path().empty()) return 1;
    std::printf("Making %d camera pictures (4000 x 3000)...\n", kPictures);
    std::vector<std::vector<uint8_t>> photos;
    for (int i = 0; i < kDistinctPictures; ++i) photos.push_back(qvbench::MakeCameraJpeg(4000, 3000, 17 + i));
    std::string page = "<html><body>\n";
    uint64_t pictureBytes = 0, largest = 0;
    for (int i = 0; i < kPictures; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo-%02d.jpg", i);
        const std::vector<uint8_t>& photo = photos[i % kDistinctPictures];
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(photo.data()), photo.size());
        pictureBytes += photo.size();
        largest = std::max<uint64_t>(largest, photo.size());
        page += std::string("<p><img src=\"") + name + "\"></p>\n";
    }
    page += "</body></html>\n";
    WriteText(folder / "page.html", page);
    photos.clear();
    photos.shrink_to_fit();
    const double oneEncodedMb = static_cast<double>(largest) * 4 / 3 * 74 / 72 / (1 << 20);
    std::printf("Pictures: %.1f MB in all; the largest encoded as base64: %.1f MB\n",
                static_cast<double>(pictureBytes) / (1 << 20), oneEncodedMb);

    const long base = qvbench::StatusKilobytes("VmRSS:");
    qvbench::ResetPeakMemory();
    auto start = std::chrono::steady_clock::now();
    std::string error;
    if (!postrel::SaveHtmlAsEml(folder / "page.html", "Fifty pictures", folder / "page.eml", &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    double fileSeconds = Seconds(std::chrono::steady_clock::now() - start);
    long filePeak = qvbench::StatusKilobytes("VmHWM:");
    std::ifstream written(folder / "page.eml", std::ios::binary | std::ios::ate);
    double messageMb = static_cast<double>(written.tellg()) / (1 << 20);
    std::printf("Message file: %.1f MB in %.2f s; peak memory %ld kB, %ld kB above the %ld kB before\n", messageMb,
                fileSeconds, filePeak, filePeak - base, base);
    std::remove((folder / "page.eml").c_str());

    qv::TcpListener listener;
    if (listener.Listen("127.0.0.1", 0) != qv::NetStatus::Ok) return 1;
    uint64_t received = 0;
    std::thread server(DiscardingServer, &listener, &received);
    qvbench::ResetPeakMemory();
    start = std::chrono::steady_clock::now();
    postrel::DeliveryReport report =
        postrel::SendHtmlMail(page, "bob@example.com", "", "Fifty pictures", folder.path(),
                              {"127.0.0.1", "ann@example.com", listener.Port()});
    double sendSeconds = Seconds(std::chrono::steady_clock::now() - start);
    server.join();
    long sendPeak = qvbench::StatusKilobytes("VmHWM:");
    if (!report.sent) {
        std::fprintf(stderr, "%s\n", report.error.c_str());
        return 1;
    }
    std::printf("SMTP: %.1f MB sent in %.2f s; peak memory %ld kB, %ld kB above the %ld kB before\n",
                static_cast<double>(received) / (1 << 20), sendSeconds, sendPeak, sendPeak - base, base);

    long peer = PythonPeakMegabytes(folder.path());
    std::printf("Peer: Python's email package building the same message: peak memory %ld MB\n", peer);
    std::printf("Streaming: one encoded picture is %.1f MB; writing the message took %ld kB and sending it %ld kB "
                "above the start\n",
                oneEncodedMb, filePeak - base, sendPeak - base);
    return 0;
}
