// Blocking TCP with a time-out on every wait: the stand-in for the framework's sockets, shaped
// for line-based clients (FTP, SMTP) and the data connections of FTP.
//
// Every call that waits takes its own time-out in milliseconds and fails with TimedOut when it
// runs out; nothing waits without bound except the name look-up, which the system resolver does
// with its own limits. A socket can be given a cancel flag that another thread may raise: every
// wait then ends within a tenth of a second with Interrupted. That is how a Cancel button stops
// a transfer. Writes never raise SIGPIPE. Addresses are numeric texts (IPv4 or IPv6).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

enum class NetStatus {
    Ok,
    TimedOut,     // a wait ran out
    Closed,       // the peer closed the connection (or it was never open)
    Refused,      // nothing listens at the address
    Reset,        // the connection was reset or aborted
    NotFound,     // the host name does not resolve
    Interrupted,  // the cancel flag was raised
    TooLong,      // a line exceeded the allowed length
    Failed,       // any other system error
};

// A text for a status, with the system's detail when there is one.
std::string DescribeNetStatus(NetStatus status, int systemError = 0);

class TcpConnection {
public:
    TcpConnection() = default;
    ~TcpConnection();
    TcpConnection(TcpConnection&& other) noexcept;
    TcpConnection& operator=(TcpConnection&& other) noexcept;
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Connects to host (name or numeric address) and port, trying each resolved address in turn
    // until one answers within timeoutMs in total.
    NetStatus Connect(const std::string& host, uint16_t port, int timeoutMs);

    bool IsOpen() const { return fd_ >= 0; }
    // Sends every byte or fails; each wait for room in the send buffer may last timeoutMs.
    NetStatus SendAll(std::string_view bytes, int timeoutMs);
    // Receives what is there, at most capacity bytes, waiting up to timeoutMs for the first byte.
    // Ok with *received 0 means the peer closed its side.
    NetStatus Receive(char* buffer, size_t capacity, size_t* received, int timeoutMs);
    // Reads one line ending in "\n" and gives it without its "\r\n" or "\n". Each wait for more
    // bytes may last timeoutMs. A line longer than maxLength fails with TooLong; the peer closing
    // before the line end fails with Closed (the partial line is dropped).
    NetStatus ReadLine(std::string* line, int timeoutMs, size_t maxLength = 64 * 1024);

    // Ends the sending side so the peer sees the end of the data, and keeps receiving.
    void ShutdownSend();
    // While *cancel is true every wait fails with Interrupted; null for none.
    void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    void Close();

    std::string LocalAddress() const;
    std::string PeerAddress() const;
    uint16_t PeerPort() const;
    // errno of the last failure, 0 when there is none.
    int SystemError() const { return systemError_; }

private:
    friend class TcpListener;
    NetStatus ReceiveFromSocket(char* buffer, size_t capacity, size_t* received, int timeoutMs);
    NetStatus Fail(NetStatus status, int error);

    int fd_ = -1;
    const std::atomic<bool>* cancel_ = nullptr;
    int systemError_ = 0;
    std::string pending_;  // bytes read past the last line
};

// A listening socket for one incoming connection at a time (an FTP active-mode data connection).
class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(TcpListener&& other) noexcept;
    TcpListener& operator=(TcpListener&& other) noexcept;
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Listens on a numeric local address; port 0 takes a free port.
    NetStatus Listen(const std::string& address, uint16_t port);
    bool IsOpen() const { return fd_ >= 0; }
    uint16_t Port() const;
    // Waits up to timeoutMs in all for the next connection, which takes over the listener's cancel
    // flag. With a peer address, connections from any other address are closed unanswered and the
    // wait goes on.
    NetStatus Accept(TcpConnection* connection, int timeoutMs, std::string_view peerAddress = {});
    void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    void Close();
    int SystemError() const { return systemError_; }

private:
    int fd_ = -1;
    const std::atomic<bool>* cancel_ = nullptr;
    int systemError_ = 0;
};

}  // namespace qv
