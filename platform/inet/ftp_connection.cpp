// The FTP connection: one control connection, data connections per transfer.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "inet.h"

namespace qv {

namespace {

constexpr size_t kTransferBuffer = 256 * 1024;
constexpr size_t kMaxReply = 256 * 1024;
constexpr uint64_t kMaxListing = 64 * 1024 * 1024;

int ErrorOfStatus(NetStatus status) {
    switch (status) {
    case NetStatus::Ok: return 0;
    case NetStatus::TimedOut: return kErrorTimeout;
    case NetStatus::Closed: return kErrorConnectionAborted;
    case NetStatus::Reset: return kErrorConnectionReset;
    case NetStatus::Refused: return kErrorCannotConnect;
    case NetStatus::NotFound: return kErrorNameNotResolved;
    case NetStatus::Interrupted: return kErrorOperationCancelled;
    case NetStatus::TooLong: return kErrorInternal;
    case NetStatus::Failed: return kErrorConnectionAborted;
    }
    return kErrorInternal;
}

// A line break would end the command early and start another; a NUL ends it early on many servers.
bool HoldsLineBreak(const std::string& text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

// A relative folder that starts with '-' would be read as LIST options.
std::string ListArgument(std::string folder) {
    if (!folder.empty() && folder[0] == '-') folder.insert(0, "./");
    return folder;
}

}  // namespace

// One data connection: connected out (passive) or accepted from the server (active).
class FtpConnection::DataChannel {
public:
    TcpListener listener;
    TcpConnection connection;
};

FtpConnection::FtpConnection() = default;
FtpConnection::~FtpConnection() { Close(); }

void FtpConnection::SetCancelFlag(const std::atomic<bool>* cancel) {
    cancel_ = cancel;
    control_.SetCancelFlag(cancel);
}

bool FtpConnection::IsOpen() const { return control_.IsOpen(); }

bool FtpConnection::Fail(int error) {
    lastError_ = error;
    return false;
}

bool FtpConnection::FailNet(NetStatus status) {
    // A broken or stalled control connection is out of step with the server: drop it.
    if (status != NetStatus::Ok) control_.Close();
    return Fail(ErrorOfStatus(status));
}

bool FtpConnection::FailReply() { return Fail(kErrorExtended); }

bool FtpConnection::ReadReply(FtpReply* reply) {
    std::string line;
    size_t total = 0;
    for (;;) {
        NetStatus status = control_.ReadLine(&line, timeouts_.receiveMs);
        if (status != NetStatus::Ok) return FailNet(status);
        total += line.size();
        if (total > kMaxReply) return FailNet(NetStatus::TooLong);
        if (reader_.Feed(line, reply)) break;
    }
    lastReply_ = *reply;
    return true;
}

bool FtpConnection::Command(const std::string& line, FtpReply* reply) {
    if (!control_.IsOpen()) return Fail(kErrorConnectionAborted);
    if (HoldsLineBreak(line)) return Fail(kErrorInvalidName);
    NetStatus status = control_.SendAll(line + "\r\n", timeouts_.sendMs);
    if (status != NetStatus::Ok) return FailNet(status);
    return ReadReply(reply);
}

bool FtpConnection::SimpleCommand(const std::string& line, int expectedClass) {
    FtpReply reply;
    if (!Command(line, &reply)) return false;
    if (reply.code / 100 != expectedClass) return FailReply();
    lastError_ = 0;
    return true;
}

bool FtpConnection::Open(const FtpLogin& login, const FtpTimeouts& timeouts) {
    Close();
    login_ = login;
    timeouts_ = timeouts;
    reader_ = FtpReplyReader();
    lastReply_ = {};
    binary_ = false;
    currentFolder_.reset();
    NetStatus status = control_.Connect(login.server, login.port, timeouts.connectMs);
    if (status != NetStatus::Ok) return Fail(ErrorOfStatus(status));
    FtpReply reply;
    do {
        if (!ReadReply(&reply)) return false;
    } while (reply.code / 100 == 1);
    if (reply.code / 100 != 2) {
        control_.Close();
        return FailReply();
    }
    const std::string user = login.user ? *login.user : "anonymous";
    const std::string password = login.user ? login.password.value_or("") : "anonymous@";
    bool loggedIn = Command("USER " + user, &reply);
    if (loggedIn && reply.code / 100 == 3) loggedIn = Command("PASS " + password, &reply);
    if (!loggedIn || reply.code / 100 != 2) {
        if (loggedIn) lastError_ = kErrorExtended;
        control_.Close();
        return false;
    }
    lastError_ = 0;
    return true;
}

void FtpConnection::Close() {
    if (control_.IsOpen()) {
        control_.SendAll("QUIT\r\n", 1000);
        std::string line;
        control_.ReadLine(&line, 1000);
    }
    control_.Close();
    currentFolder_.reset();
}

bool FtpConnection::GetCurrentDirectory(std::string* folder) {
    if (!currentFolder_) {
        FtpReply reply;
        if (!Command("PWD", &reply)) return false;
        std::optional<std::string> quoted = reply.code == 257 ? ParseQuotedFolder(reply.text) : std::nullopt;
        if (!quoted) return FailReply();
        currentFolder_ = *quoted;
    }
    *folder = *currentFolder_;
    lastError_ = 0;
    return true;
}

bool FtpConnection::SetCurrentDirectory(const std::string& folder) {
    currentFolder_.reset();
    return SimpleCommand("CWD " + folder, 2);
}

bool FtpConnection::CreateDirectory(const std::string& folder) { return SimpleCommand("MKD " + folder, 2); }
bool FtpConnection::RemoveDirectory(const std::string& folder) { return SimpleCommand("RMD " + folder, 2); }
bool FtpConnection::Remove(const std::string& file) { return SimpleCommand("DELE " + file, 2); }

bool FtpConnection::Rename(const std::string& from, const std::string& to) {
    return SimpleCommand("RNFR " + from, 3) && SimpleCommand("RNTO " + to, 2);
}

bool FtpConnection::EnsureBinary() {
    if (binary_) return true;
    binary_ = SimpleCommand("TYPE I", 2);
    return binary_;
}

bool FtpConnection::OpenDataChannel(const std::string& command, DataChannel* channel) {
    if (!control_.IsOpen()) return Fail(kErrorConnectionAborted);
    if (HoldsLineBreak(command)) return Fail(kErrorInvalidName);
    if (!EnsureBinary()) return false;
    channel->connection.SetCancelFlag(cancel_);
    channel->listener.SetCancelFlag(cancel_);
    // Data connections are made with the server of the control connection and no other host.
    const std::string server = control_.PeerAddress();
    if (server.empty()) return FailNet(NetStatus::Closed);
    FtpReply reply;
    if (login_.passive) {
        if (!Command("PASV", &reply)) return false;
        std::optional<uint16_t> port = reply.code == 227 ? ParsePassivePort(reply.text) : std::nullopt;
        if (!port) return FailReply();
        NetStatus status = channel->connection.Connect(server, *port, timeouts_.connectMs);
        if (status != NetStatus::Ok) return Fail(ErrorOfStatus(status));
    } else {
        const std::string local = control_.LocalAddress();
        NetStatus status = channel->listener.Listen(local, 0);
        if (status != NetStatus::Ok) return Fail(kErrorCannotConnect);
        unsigned port = channel->listener.Port();
        std::string portCommand;
        if (local.find(':') != std::string::npos) {
            portCommand = "EPRT |2|" + local + "|" + std::to_string(port) + "|";
        } else {
            portCommand = "PORT " + local + "," + std::to_string(port / 256) + "," + std::to_string(port % 256);
            for (char& c : portCommand) {
                if (c == '.') c = ',';
            }
        }
        if (!SimpleCommand(portCommand, 2)) return false;
    }
    if (!Command(command, &reply)) return false;
    if (reply.code / 100 != 1) return FailReply();
    if (!login_.passive) {
        // Another host could otherwise feed a listing or a download, or take an upload.
        NetStatus status = channel->listener.Accept(&channel->connection, timeouts_.receiveMs, server);
        channel->listener.Close();
        if (status != NetStatus::Ok) return FailNet(status);
    }
    return true;
}

bool FtpConnection::FinishTransfer(NetStatus dataStatus) {
    FtpReply reply;
    bool replied = ReadReply(&reply);
    if (dataStatus != NetStatus::Ok) {
        int error = ErrorOfStatus(dataStatus);
        if (!replied) control_.Close();
        return Fail(error);
    }
    if (!replied) return false;
    if (reply.code / 100 != 2) return FailReply();
    lastError_ = 0;
    return true;
}

bool FtpConnection::PutFile(const std::string& localFile, const std::string& remoteFile) {
    int descriptor = open(localFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return Fail(kErrorFileNotFound);
    DataChannel channel;
    if (!OpenDataChannel("STOR " + remoteFile, &channel)) {
        close(descriptor);
        return false;
    }
    std::vector<char> buffer(kTransferBuffer);
    NetStatus status = NetStatus::Ok;
    bool readFailed = false;
    for (;;) {
        ssize_t count = read(descriptor, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) readFailed = true;
        if (count <= 0) break;
        status = channel.connection.SendAll(std::string_view(buffer.data(), static_cast<size_t>(count)),
                                            timeouts_.sendMs);
        if (status != NetStatus::Ok) break;
    }
    close(descriptor);
    if (readFailed) {
        // The server must not keep a partial file as if it were complete: abort the data stream.
        channel.connection.Close();
        FinishTransfer(NetStatus::Reset);
        return Fail(kErrorFileNotFound);
    }
    channel.connection.ShutdownSend();
    if (status == NetStatus::Ok) {
        // Wait for the server to close its side, so its final reply describes the whole file.
        char probe[64];
        size_t received = 0;
        while ((status = channel.connection.Receive(probe, sizeof probe, &received, timeouts_.receiveMs)) ==
                   NetStatus::Ok &&
               received > 0) {
        }
    }
    channel.connection.Close();
    return FinishTransfer(status);
}

bool FtpConnection::GetFile(const std::string& remoteFile, int descriptor, uint64_t maxBytes) {
    DataChannel channel;
    if (!OpenDataChannel("RETR " + remoteFile, &channel)) return false;
    std::vector<char> buffer(kTransferBuffer);
    uint64_t total = 0;
    NetStatus status;
    size_t received = 0;
    int failure = 0;
    while ((status = channel.connection.Receive(buffer.data(), buffer.size(), &received, timeouts_.receiveMs)) ==
               NetStatus::Ok &&
           received > 0) {
        total += received;
        if (total > maxBytes) {
            failure = kErrorFileTooLarge;
            break;
        }
        if (write(descriptor, buffer.data(), received) != static_cast<ssize_t>(received)) {
            failure = kErrorWriteFault;
            break;
        }
    }
    channel.connection.Close();
    if (failure != 0) {
        FinishTransfer(NetStatus::Reset);
        return Fail(failure);
    }
    return FinishTransfer(status);
}

bool FtpConnection::List(const std::string& pattern, std::vector<FtpFileInfo>* entries) {
    entries->clear();
    size_t slash = pattern.rfind('/');
    std::string folder = slash == std::string::npos ? "" : pattern.substr(0, slash == 0 ? 1 : slash);
    std::string_view namePattern = slash == std::string::npos ? std::string_view(pattern)
                                                               : std::string_view(pattern).substr(slash + 1);
    if (namePattern.empty()) namePattern = "*";
    std::string command = "LIST";
    if (!folder.empty()) command.append(" ").append(ListArgument(folder));
    DataChannel channel;
    if (!OpenDataChannel(command, &channel)) {
        bool refused = lastError_ == kErrorExtended && (lastReply_.code == 450 || lastReply_.code == 550);
        return refused ? Fail(kErrorNoMoreFiles) : false;
    }
    std::string listing;
    std::vector<char> buffer(64 * 1024);
    NetStatus status;
    size_t received = 0;
    while ((status = channel.connection.Receive(buffer.data(), buffer.size(), &received, timeouts_.receiveMs)) ==
               NetStatus::Ok &&
           received > 0) {
        listing.append(buffer.data(), received);
        if (listing.size() > kMaxListing) {
            channel.connection.Close();
            FinishTransfer(NetStatus::Reset);
            return Fail(kErrorFileTooLarge);
        }
    }
    channel.connection.Close();
    if (!FinishTransfer(status)) return false;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        std::optional<FtpFileInfo> entry = ParseListLine(std::string_view(listing).substr(start, end - start));
        if (entry && MatchesPattern(namePattern, entry->name)) entries->push_back(std::move(*entry));
        start = end + 1;
    }
    return entries->empty() ? Fail(kErrorNoMoreFiles) : true;
}

}  // namespace qv
