#include "ftp_test_servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "test_support.h"

extern char** environ;

namespace qvtest {

namespace {

constexpr int kWaitMs = 10000;

std::string MakeFolder() {
    char pattern[] = "/tmp/qv-ftp-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) throw std::runtime_error("cannot make a temporary folder");
    return made;
}

void RemoveTree(const std::string& folder) {
    RunCapturing("/bin/rm", {"-rf", folder});
}

}  // namespace

PyFtpServer::PyFtpServer(const Options& options) : root_(options.root), work_(MakeFolder()) {
    if (root_.empty()) {
        root_ = MakeFolder();
        ownsRoot_ = true;
    }
    const std::string portFile = work_ + "/port";
    std::vector<std::string> argv{"/usr/bin/python3", QV_FTP_SERVER_SCRIPT, root_, portFile,
                                  "--user", kUser, kPassword};
    if (!options.masquerade.empty()) {
        argv.push_back("--masquerade");
        argv.push_back(options.masquerade);
    }
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0].c_str(), nullptr, nullptr, pointers.data(), environ) != 0) {
        throw std::runtime_error("cannot start pyftpdlib");
    }
    pid_ = child;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Exists(portFile)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() > deadline) {
            pid_ = -1;
            throw std::runtime_error("pyftpdlib did not start");
        }
        usleep(20 * 1000);
    }
    port_ = static_cast<uint16_t>(std::stoi(ReadFile(portFile)));
}

PyFtpServer::~PyFtpServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    RemoveTree(work_);
    if (ownsRoot_) RemoveTree(root_);
}

ForeignConnection::ForeignConnection(uint16_t port, const char* from) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
                     connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0)) {
        close(fd_);
        fd_ = -1;
    }
}

ForeignConnection::~ForeignConnection() {
    if (fd_ >= 0) close(fd_);
}

void ForeignConnection::SendAndFinish(const std::string& bytes) {
    if (fd_ < 0) return;
    send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    shutdown(fd_, SHUT_WR);
}

std::string ForeignConnection::ReceiveAll(int waitMs) {
    std::string bytes;
    char buffer[65536];
    pollfd entry{fd_, POLLIN, 0};
    while (fd_ >= 0 && poll(&entry, 1, waitMs) > 0) {
        ssize_t count = recv(fd_, buffer, sizeof buffer, 0);
        if (count <= 0) break;
        bytes.append(buffer, static_cast<size_t>(count));
    }
    return bytes;
}

void ScriptedSession::Send(const std::string& bytes) {
    if (!dropped_) control_.SendAll(bytes, kWaitMs);
}

void ScriptedSession::Drop() {
    control_.Close();
    dropped_ = true;
}

uint16_t ScriptedSession::ListenPassive() {
    passive_.Listen("127.0.0.1", 0);
    return passive_.Port();
}

qv::TcpConnection ScriptedSession::OpenData() {
    qv::TcpConnection data;
    if (passive_.IsOpen()) {
        passive_.Accept(&data, kWaitMs);
        passive_.Close();
    } else if (activePort_ != 0) {
        data.Connect(activeHost_, activePort_, kWaitMs);
        activePort_ = 0;
    }
    return data;
}

ScriptedFtpServer::ScriptedFtpServer() {
    listener_.SetCancelFlag(&stop_);
    if (listener_.Listen("127.0.0.1", 0) != qv::NetStatus::Ok) throw std::runtime_error("cannot listen");
    port_ = listener_.Port();
    thread_ = std::thread([this] { Serve(); });
}

ScriptedFtpServer::~ScriptedFtpServer() {
    stop_ = true;
    thread_.join();
}

void ScriptedFtpServer::SetHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void ScriptedFtpServer::SetListing(const std::string& listing) {
    std::lock_guard lock(mutex_);
    listing_ = listing;
}

void ScriptedFtpServer::SetFile(const std::string& name, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    files_[name] = bytes;
}

std::map<std::string, std::string> ScriptedFtpServer::Files() const {
    std::lock_guard lock(mutex_);
    return files_;
}

std::vector<std::string> ScriptedFtpServer::Commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

void ScriptedFtpServer::Serve() {
    while (!stop_) {
        ScriptedSession session;
        if (listener_.Accept(&session.control_, 200) != qv::NetStatus::Ok) continue;
        ++connections_;
        session.control_.SetCancelFlag(&stop_);
        session.passive_.SetCancelFlag(&stop_);
        session.Send("220 scripted server\r\n");
        std::string line;
        while (!session.dropped() && session.control_.ReadLine(&line, 60000) == qv::NetStatus::Ok) {
            size_t blank = line.find(' ');
            std::string verb = line.substr(0, blank);
            std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
            Handler handler;
            {
                std::lock_guard lock(mutex_);
                commands_.push_back(line);
                handler = handler_;
            }
            if (handler && handler(session, verb, argument)) continue;
            Answer(session, verb, argument);
        }
    }
}

void ScriptedFtpServer::Answer(ScriptedSession& session, const std::string& verb, const std::string& argument) {
    if (verb == "USER") return session.Send("331 password please\r\n");
    if (verb == "PASS") return session.Send("230 logged in\r\n");
    if (verb == "PWD") return session.Send("257 \"/\" is the current folder\r\n");
    if (verb == "CWD" || verb == "RMD" || verb == "DELE") return session.Send("250 done\r\n");
    if (verb == "MKD") return session.Send("257 \"" + argument + "\" created\r\n");
    if (verb == "TYPE") return session.Send("200 type set\r\n");
    if (verb == "QUIT") {
        session.Send("221 bye\r\n");
        return session.Drop();
    }
    if (verb == "RNFR") {
        std::lock_guard lock(mutex_);
        renameFrom_ = argument;
        return session.Send("350 go on\r\n");
    }
    if (verb == "RNTO") {
        std::lock_guard lock(mutex_);
        auto found = files_.find(renameFrom_);
        if (found == files_.end()) return session.Send("550 no such file\r\n");
        files_[argument] = found->second;
        files_.erase(renameFrom_);
        return session.Send("250 renamed\r\n");
    }
    if (verb == "PASV") {
        unsigned port = session.ListenPassive();
        return session.Send("227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
                            std::to_string(port % 256) + ")\r\n");
    }
    if (verb == "PORT") {
        int h[4], p[2];
        if (std::sscanf(argument.c_str(), "%d,%d,%d,%d,%d,%d", &h[0], &h[1], &h[2], &h[3], &p[0], &p[1]) != 6) {
            return session.Send("501 bad address\r\n");
        }
        session.activeHost_ = std::to_string(h[0]) + "." + std::to_string(h[1]) + "." + std::to_string(h[2]) + "." +
                              std::to_string(h[3]);
        session.activePort_ = static_cast<uint16_t>(p[0] * 256 + p[1]);
        return session.Send("200 port taken\r\n");
    }
    if (verb == "LIST" || verb == "RETR") {
        std::string bytes;
        {
            std::lock_guard lock(mutex_);
            if (verb == "LIST") {
                bytes = listing_;
            } else if (auto found = files_.find(argument); found != files_.end()) {
                bytes = found->second;
            } else {
                return session.Send("550 no such file\r\n");
            }
        }
        session.Send("150 here it comes\r\n");
        qv::TcpConnection data = session.OpenData();
        data.SendAll(bytes, kWaitMs);
        data.Close();
        return session.Send("226 done\r\n");
    }
    if (verb == "STOR") {
        session.Send("150 send it\r\n");
        qv::TcpConnection data = session.OpenData();
        std::string bytes;
        char buffer[65536];
        size_t received = 0;
        while (data.Receive(buffer, sizeof buffer, &received, kWaitMs) == qv::NetStatus::Ok && received > 0) {
            bytes.append(buffer, received);
        }
        data.Close();
        {
            std::lock_guard lock(mutex_);
            files_[argument] = bytes;
        }
        return session.Send("226 stored\r\n");
    }
    session.Send("502 not implemented\r\n");
}

}  // namespace qvtest
