#include "net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace qv {

namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into slices so that a raised cancel flag is seen soon.
constexpr int kCancelSliceMs = 100;

NetStatus StatusOfError(int error) {
    switch (error) {
    case ECONNREFUSED: return NetStatus::Refused;
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE: return NetStatus::Reset;
    case ETIMEDOUT: return NetStatus::TimedOut;
    case ENOTCONN: return NetStatus::Closed;
    default: return NetStatus::Failed;
    }
}

// Waits until fd is ready for events, timeoutMs elapsed or the cancel flag rose. On a socket
// error the pending error is taken into *error.
NetStatus WaitReady(int fd, short events, int timeoutMs, const std::atomic<bool>* cancel, int* error) {
    if (fd < 0) return NetStatus::Closed;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        if (cancel && cancel->load()) return NetStatus::Interrupted;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0) left = 0;
        pollfd entry{fd, events, 0};
        int slice = static_cast<int>(left < kCancelSliceMs ? left : kCancelSliceMs);
        int ready = poll(&entry, 1, slice);
        if (ready < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return NetStatus::Failed;
        }
        if (ready > 0) return NetStatus::Ok;  // errors and hang-ups surface in the next call
        if (left == 0) {
            *error = ETIMEDOUT;
            return NetStatus::TimedOut;
        }
    }
}

std::string AddressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    }
    return text;
}

uint16_t AddressPort(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return 0;
}

sockaddr_storage SocketAddress(int fd, bool peer) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (fd >= 0) {
        if (peer) getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length);
        else getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    }
    return address;
}

int OpenSocket(int family) { return socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP); }

void CloseDescriptor(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

std::string DescribeNetStatus(NetStatus status, int systemError) {
    std::string text;
    switch (status) {
    case NetStatus::Ok: return "no error";
    case NetStatus::TimedOut: text = "the operation timed out"; break;
    case NetStatus::Closed: text = "the connection was closed"; break;
    case NetStatus::Refused: text = "the connection was refused"; break;
    case NetStatus::Reset: text = "the connection was reset"; break;
    case NetStatus::NotFound: text = "the server name could not be resolved"; break;
    case NetStatus::Interrupted: text = "the operation was cancelled"; break;
    case NetStatus::TooLong: text = "the server sent an over-long line"; break;
    case NetStatus::Failed: text = "a network error occurred"; break;
    }
    if (systemError != 0 && status != NetStatus::TimedOut && status != NetStatus::NotFound) {
        text += " (";
        text += std::strerror(systemError);
        text += ")";
    }
    return text;
}

TcpConnection::~TcpConnection() { Close(); }

TcpConnection::TcpConnection(TcpConnection&& other) noexcept { *this = std::move(other); }

TcpConnection& TcpConnection::operator=(TcpConnection&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        cancel_ = other.cancel_;
        systemError_ = other.systemError_;
        pending_ = std::move(other.pending_);
        other.fd_ = -1;
        other.pending_.clear();
    }
    return *this;
}

NetStatus TcpConnection::Fail(NetStatus status, int error) {
    systemError_ = error;
    return status;
}

NetStatus TcpConnection::Connect(const std::string& host, uint16_t port, int timeoutMs) {
    Close();
    systemError_ = 0;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        return Fail(NetStatus::NotFound, 0);
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    NetStatus status = NetStatus::Failed;
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        int fd = OpenSocket(entry->ai_family);
        if (fd < 0) {
            status = Fail(NetStatus::Failed, errno);
            continue;
        }
        int error = 0;
        if (connect(fd, entry->ai_addr, entry->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                error = errno;
                status = StatusOfError(error);
            } else {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                status = WaitReady(fd, POLLOUT, static_cast<int>(left), cancel_, &error);
                if (status == NetStatus::Ok) {
                    socklen_t length = sizeof error;
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                    if (error != 0) status = StatusOfError(error);
                }
            }
        } else {
            status = NetStatus::Ok;
        }
        if (status == NetStatus::Ok) {
            int on = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            fd_ = fd;
            break;
        }
        close(fd);
        systemError_ = error;
        if (status == NetStatus::Interrupted || Clock::now() >= deadline) break;
    }
    freeaddrinfo(found);
    return status;
}

NetStatus TcpConnection::SendAll(std::string_view bytes, int timeoutMs) {
    if (fd_ < 0) return Fail(NetStatus::Closed, 0);
    while (!bytes.empty()) {
        ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Fail(StatusOfError(errno), errno);
        int error = 0;
        NetStatus status = WaitReady(fd_, POLLOUT, timeoutMs, cancel_, &error);
        if (status != NetStatus::Ok) return Fail(status, error);
    }
    return NetStatus::Ok;
}

NetStatus TcpConnection::ReceiveFromSocket(char* buffer, size_t capacity, size_t* received, int timeoutMs) {
    *received = 0;
    if (fd_ < 0) return Fail(NetStatus::Closed, 0);
    for (;;) {
        ssize_t count = recv(fd_, buffer, capacity, 0);
        if (count >= 0) {
            *received = static_cast<size_t>(count);
            return NetStatus::Ok;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return Fail(StatusOfError(errno), errno);
        int error = 0;
        NetStatus status = WaitReady(fd_, POLLIN, timeoutMs, cancel_, &error);
        if (status != NetStatus::Ok) return Fail(status, error);
    }
}

NetStatus TcpConnection::Receive(char* buffer, size_t capacity, size_t* received, int timeoutMs) {
    if (pending_.empty()) return ReceiveFromSocket(buffer, capacity, received, timeoutMs);
    size_t count = pending_.size() < capacity ? pending_.size() : capacity;
    std::memcpy(buffer, pending_.data(), count);
    pending_.erase(0, count);
    *received = count;
    return NetStatus::Ok;
}

NetStatus TcpConnection::ReadLine(std::string* line, int timeoutMs, size_t maxLength) {
    line->clear();
    size_t searched = 0;
    for (;;) {
        size_t end = pending_.find('\n', searched);
        if (end != std::string::npos) {
            if (end > maxLength) return Fail(NetStatus::TooLong, 0);
            size_t length = end > 0 && pending_[end - 1] == '\r' ? end - 1 : end;
            line->assign(pending_, 0, length);
            pending_.erase(0, end + 1);
            return NetStatus::Ok;
        }
        if (pending_.size() > maxLength) return Fail(NetStatus::TooLong, 0);
        searched = pending_.size();
        char chunk[4096];
        size_t received = 0;
        NetStatus status = ReceiveFromSocket(chunk, sizeof chunk, &received, timeoutMs);
        if (status != NetStatus::Ok) return status;
        if (received == 0) return Fail(NetStatus::Closed, 0);
        pending_.append(chunk, received);
    }
}

void TcpConnection::ShutdownSend() {
    if (fd_ >= 0) shutdown(fd_, SHUT_WR);
}

void TcpConnection::Close() {
    CloseDescriptor(fd_);
    pending_.clear();
}

std::string TcpConnection::LocalAddress() const { return AddressText(SocketAddress(fd_, false)); }
std::string TcpConnection::PeerAddress() const { return AddressText(SocketAddress(fd_, true)); }
uint16_t TcpConnection::PeerPort() const { return AddressPort(SocketAddress(fd_, true)); }

TcpListener::~TcpListener() { Close(); }

TcpListener::TcpListener(TcpListener&& other) noexcept { *this = std::move(other); }

TcpListener& TcpListener::operator=(TcpListener&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        cancel_ = other.cancel_;
        systemError_ = other.systemError_;
        other.fd_ = -1;
    }
    return *this;
}

NetStatus TcpListener::Listen(const std::string& address, uint16_t port) {
    Close();
    sockaddr_storage local{};
    socklen_t length = 0;
    auto& v4 = reinterpret_cast<sockaddr_in&>(local);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(local);
    if (inet_pton(AF_INET, address.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        length = sizeof v4;
    } else if (inet_pton(AF_INET6, address.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        length = sizeof v6;
    } else {
        systemError_ = EINVAL;
        return NetStatus::NotFound;
    }
    fd_ = OpenSocket(local.ss_family);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&local), length) != 0 || listen(fd_, 4) != 0) {
        systemError_ = errno;
        Close();
        return NetStatus::Failed;
    }
    return NetStatus::Ok;
}

uint16_t TcpListener::Port() const { return AddressPort(SocketAddress(fd_, false)); }

NetStatus TcpListener::Accept(TcpConnection* connection, int timeoutMs, std::string_view peerAddress) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        if (fd_ < 0) return NetStatus::Closed;
        int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0 && !peerAddress.empty() && AddressText(SocketAddress(fd, true)) != peerAddress) {
            close(fd);
            continue;
        }
        if (fd >= 0) {
            int on = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            connection->Close();
            connection->fd_ = fd;
            connection->cancel_ = cancel_;
            connection->systemError_ = 0;
            return NetStatus::Ok;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            systemError_ = errno;
            return NetStatus::Failed;
        }
        int error = 0;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        NetStatus status = WaitReady(fd_, POLLIN, static_cast<int>(left), cancel_, &error);
        if (status != NetStatus::Ok) {
            systemError_ = error;
            return status;
        }
    }
}

void TcpListener::Close() { CloseDescriptor(fd_); }

}  // namespace qv
