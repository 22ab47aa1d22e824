// The FTP client of publishing: the stand-in for WinInet's FTP functions, on platform/net.
//
// Shaped as WinInet is: a connection logs in once and keeps one control connection; the current
// folder is kept by the server (PWD/CWD, the answer of PWD cached until the next change); every
// failing call leaves an error code of WinInet's classes in LastError() and the server's last
// reply in LastResponse(); listings are read from LIST in the Unix or the DOS format and matched
// against their pattern here, not by the server. Every wait has a time-out: connecting takes the
// connect time-out, every other wait the send or receive time-out. A transfer can be cancelled
// from another thread through the cancel flag; the call then fails with kErrorOperationCancelled.
//
// Passive data connections always go to the address of the control connection, whatever host a
// server names in its PASV reply, so that a server cannot point the client at a third host; in
// active mode only a connection from the control connection's server address is taken as the data
// connection, others are closed while the wait for the server goes on.
// Transfers are binary. A call on a connection that is not open (or that dropped) fails with
// kErrorConnectionAborted, so that the retry logic opens it again. Explicit FTPS is not offered.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net.h"

namespace qv {

// WinInet's error codes as the retry logic classifies them.
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorWriteFault = 29;
constexpr int kErrorNoMoreFiles = 18;
constexpr int kErrorInvalidName = 123;          // a name holding a line break
constexpr int kErrorTimeout = 12002;           // a wait ran out
constexpr int kErrorExtended = 12003;          // the server refused: see LastResponse()
constexpr int kErrorInternal = 12004;
constexpr int kErrorInvalidUrl = 12005;
constexpr int kErrorNameNotResolved = 12007;
constexpr int kErrorOperationCancelled = 12017;
constexpr int kErrorCannotConnect = 12029;
constexpr int kErrorConnectionAborted = 12030;  // the server closed the connection
constexpr int kErrorConnectionReset = 12031;
constexpr int kErrorFileTooLarge = 12036;       // a download exceeded its bound

// The text for one of the codes above (WinInet's message table).
std::string InternetErrorText(int code);

struct FtpTimeouts {
    int connectMs = 50000;
    int sendMs = 30000;
    int receiveMs = 30000;
};

// Everything needed to open (and open again) one FTP connection.
struct FtpLogin {
    std::string server;
    uint16_t port = 21;
    std::optional<std::string> user;  // none: anonymous
    std::optional<std::string> password;
    bool passive = false;
};

// One entry of a listing.
struct FtpFileInfo {
    std::string name;
    bool folder = false;
    uint64_t size = 0;
};

// A parsed ftp:// address: AfxParseURL's answer for the FTP service.
struct FtpUrl {
    std::string scheme;  // lower case
    std::string server;
    uint16_t port = 21;
    std::string user;
    std::string password;
    std::string path;    // from the first '/' after the host, "" when none
};

// Parses "scheme://[user[:password]@]host[:port][/path]"; nullopt without "://" or with a bad
// port. The host may be empty (the caller refuses it); the path is kept as typed.
std::optional<FtpUrl> ParseUrl(std::string_view text);
// InternetCanonicalizeUrl with no flags: unsafe characters and blanks percent-encoded, "." and
// ".." segments of the path resolved; nullopt for an address that does not parse or is longer
// than capacity - 1 characters.
std::optional<std::string> CanonicalizeUrl(std::string_view url, size_t capacity = 260);

// Reads a LIST line in the Unix ("drwxr-xr-x 1 u g 0 Jan 1 12:00 name") or the DOS
// ("01-01-24  12:00PM  <DIR>  name") format; nullopt for "total" lines and lines of neither form.
std::optional<FtpFileInfo> ParseListLine(std::string_view line);
// The port of a PASV reply "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)" (the host is read but
// not used); nullopt when the six numbers are missing, out of range or give port 0.
std::optional<uint16_t> ParsePassivePort(std::string_view reply);
// The folder of a PWD reply "257 "/a ""b"" c" is current", its doubled quotes made single;
// nullopt without a closing quote.
std::optional<std::string> ParseQuotedFolder(std::string_view reply);
// Matches a name against a pattern of '*' and '?' the way Windows does; "*.*" matches every name.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// One complete server reply: its code and every line, each ending in "\r\n".
struct FtpReply {
    int code = 0;
    std::string text;
};

// Reads replies from lines: multi-line replies ("123-" ... "123 ") are gathered whole.
class FtpReplyReader {
public:
    // Feeds one line (without its line end); true when it completed a reply, now in *reply.
    // A line that is not a reply where one must begin gives the code 0 and its text.
    bool Feed(std::string_view line, FtpReply* reply);

private:
    int pendingCode_ = 0;
    std::string pendingText_;
};

class FtpConnection {
public:
    FtpConnection();
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // Connects and logs in (anonymous with the password "anonymous@" when the login has no user).
    bool Open(const FtpLogin& login, const FtpTimeouts& timeouts);
    // Sends QUIT when open and closes.
    void Close();
    bool IsOpen() const;
    const FtpLogin& Login() const { return login_; }

    bool GetCurrentDirectory(std::string* folder);
    bool SetCurrentDirectory(const std::string& folder);
    bool CreateDirectory(const std::string& folder);
    bool RemoveDirectory(const std::string& folder);
    bool Remove(const std::string& file);
    bool Rename(const std::string& from, const std::string& to);
    // Sends a local file; fails with kErrorFileNotFound when it cannot be read.
    bool PutFile(const std::string& localFile, const std::string& remoteFile);
    // Receives a remote file into an open descriptor, at most maxBytes of it.
    bool GetFile(const std::string& remoteFile, int descriptor, uint64_t maxBytes);
    // Lists the folder part of pattern ("" or up to its last '/') and keeps the entries whose
    // name matches the rest (case counts). The entries "." and ".." are kept when a server sends
    // them. As WinInet's FindFile, fails with kErrorNoMoreFiles when nothing matches, also when
    // the server refuses to list a folder that does not exist.
    bool List(const std::string& pattern, std::vector<FtpFileInfo>* entries);

    int LastError() const { return lastError_; }
    // The server's last reply, with its code; empty when none came.
    const FtpReply& LastResponse() const { return lastReply_; }

    // While *cancel is true every wait fails with kErrorOperationCancelled; null for none.
    void SetCancelFlag(const std::atomic<bool>* cancel);

private:
    class DataChannel;

    bool Fail(int error);
    bool FailNet(NetStatus status);
    bool FailReply();
    bool Command(const std::string& line, FtpReply* reply);
    bool ReadReply(FtpReply* reply);
    bool SimpleCommand(const std::string& line, int expectedClass);
    bool OpenDataChannel(const std::string& command, DataChannel* channel);
    bool FinishTransfer(NetStatus dataStatus);
    bool EnsureBinary();

    FtpLogin login_;
    FtpTimeouts timeouts_;
    TcpConnection control_;
    FtpReplyReader reader_;
    FtpReply lastReply_;
    int lastError_ = 0;
    bool binary_ = false;
    std::optional<std::string> currentFolder_;  // what PWD last said
    const std::atomic<bool>* cancel_ = nullptr;
};

}  // namespace qv
