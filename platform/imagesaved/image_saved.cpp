#include "image_saved.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "folders.h"
#include "paths.h"

namespace qv {

namespace {

constexpr char kMessage[] = "IMAGE_SAVED\n";
constexpr char kAcknowledgement[] = "OK\n";

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short events, Clock::time_point deadline) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

}  // namespace

std::string ImageSavedSocketPath(int64_t processId) {
    const std::string folder = folders::BaseFolder(folders::UserFolder::Runtime);
    if (folder.empty()) return std::string();
    return JoinPath(folder, "quivera-wizard-" + std::to_string(processId) + ".socket");
}

bool SendImageSaved(int64_t receiverProcessId, int timeoutMs) {
    if (receiverProcessId <= 0) return false;
    const std::string path = ImageSavedSocketPath(receiverProcessId);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    memcpy(address.sun_path, path.data(), path.size());
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0) return false;
    if (connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t sent = 0;
    while (sent < sizeof kMessage - 1) {
        if (!WaitFor(socket.get(), POLLOUT, deadline)) return false;
        const ssize_t n = send(socket.get(), kMessage + sent, sizeof kMessage - 1 - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    std::string reply;
    while (reply.find('\n') == std::string::npos && reply.size() < 16) {
        if (!WaitFor(socket.get(), POLLIN, deadline)) return false;
        char buffer[16];
        const ssize_t n = recv(socket.get(), buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        reply.append(buffer, static_cast<size_t>(n));
    }
    return reply == kAcknowledgement;
}

ImageSavedListener::ImageSavedListener(std::function<void()> onImageSaved) : onImageSaved_(std::move(onImageSaved)) {}

ImageSavedListener::~ImageSavedListener() = default;

bool ImageSavedListener::Listen() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const std::string socketPath = ImageSavedSocketPath(getpid());
    if (socketPath.empty()) return false;
    const QString path = QString::fromStdString(socketPath);
    QLocalServer::removeServer(path);  // left by an earlier process that had this id
    if (!server_->listen(path)) {
        server_.reset();
        return false;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* connection = server_->nextPendingConnection()) {
            QObject::connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
            QObject::connect(connection, &QLocalSocket::readyRead, connection, [this, connection] {
                if (!connection->canReadLine()) {
                    if (connection->bytesAvailable() > 64) connection->abort();
                    return;
                }
                if (connection->readLine() == kMessage) {
                    onImageSaved_();
                    connection->write(kAcknowledgement);
                    connection->flush();
                }
                connection->disconnectFromServer();
            });
        }
    });
    return true;
}

}  // namespace qv
