// FTP servers on 127.0.0.1 for tests and benchmarks: a real pyftpdlib server, and a scripted one
// whose answers a test can change to inject faults.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net.h"

namespace qvtest {

// pyftpdlib serving a folder (a fresh private one unless given) to the user and to anonymous
// log-ins with full rights. It stops when the object goes, or when the test process ends.
class PyFtpServer {
public:
    struct Options {
        std::string root;        // "" for a fresh folder, removed afterwards
        std::string masquerade;  // a host to name in PASV replies instead of 127.0.0.1
    };
    static constexpr const char* kUser = "photo";
    static constexpr const char* kPassword = "s3cret pass";

    PyFtpServer() : PyFtpServer(Options{}) {}
    explicit PyFtpServer(const Options& options);
    ~PyFtpServer();
    PyFtpServer(const PyFtpServer&) = delete;
    PyFtpServer& operator=(const PyFtpServer&) = delete;

    uint16_t port() const { return port_; }
    const std::string& root() const { return root_; }

private:
    std::string root_;
    bool ownsRoot_ = false;
    std::string work_;
    int pid_ = -1;
    uint16_t port_ = 0;
};

// A connection to 127.0.0.1 made from another loopback address, as a third host would make it.
class ForeignConnection {
public:
    ForeignConnection(uint16_t port, const char* from = "127.0.0.2");
    ~ForeignConnection();
    ForeignConnection(const ForeignConnection&) = delete;
    ForeignConnection& operator=(const ForeignConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // Sends bytes and ends the sending side, as a data connection ends its stream.
    void SendAndFinish(const std::string& bytes);
    // What arrives until the other side closes or waitMs pass without a byte.
    std::string ReceiveAll(int waitMs);

private:
    int fd_ = -1;
};

// One control connection of the scripted server, as a handler sees it.
class ScriptedSession {
public:
    // Sends raw bytes on the control connection (a reply needs its own "\r\n").
    void Send(const std::string& bytes);
    // Closes the control connection; the server then waits for the next one.
    void Drop();
    // Listens for the next passive data connection on 127.0.0.1; answers the port.
    uint16_t ListenPassive();
    // The data connection of the PASV or PORT command before, or a closed one.
    qv::TcpConnection OpenData();
    bool dropped() const { return dropped_; }

private:
    friend class ScriptedFtpServer;
    qv::TcpConnection control_;
    qv::TcpListener passive_;
    std::string activeHost_;
    uint16_t activePort_ = 0;
    bool dropped_ = false;
};

// A single-threaded FTP server with an in-memory file store. Every command goes first to the
// handler, which answers true when it took care of it; otherwise the server answers as a plain,
// obliging server: log-in, PWD "/", CWD, MKD, RMD, DELE, RNFR/RNTO, TYPE, PASV, PORT, LIST (the
// listing text), STOR and RETR (the file store), QUIT.
class ScriptedFtpServer {
public:
    using Handler = std::function<bool(ScriptedSession& session, const std::string& verb, const std::string& argument)>;

    ScriptedFtpServer();
    ~ScriptedFtpServer();
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

    uint16_t port() const { return port_; }
    void SetHandler(Handler handler);
    void SetListing(const std::string& listing);
    void SetFile(const std::string& name, const std::string& bytes);
    std::map<std::string, std::string> Files() const;
    // Every command received so far ("PASS" arguments included), in order.
    std::vector<std::string> Commands() const;
    int Connections() const { return connections_; }

private:
    void Serve();
    void Answer(ScriptedSession& session, const std::string& verb, const std::string& argument);

    qv::TcpListener listener_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    uint16_t port_ = 0;
    mutable std::mutex mutex_;
    Handler handler_;
    std::string listing_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> commands_;
    std::string renameFrom_;
    std::thread thread_;
};

}  // namespace qvtest
