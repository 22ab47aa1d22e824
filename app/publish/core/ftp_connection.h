// The publishing connection: an FTP connection that can open itself again, with the retry
// wrapper that every FTP call of publishing goes through and WinInet's error classes deciding
// what is retried.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "ftp_log.h"
#include "inet.h"

namespace qv::publish {

class CMyFtpConnection {
public:
    // Nothing is opened yet; the retry count and delay are at least 1.
    CMyFtpConnection(FtpLogin login, FtpTimeouts timeouts, int retryCount, int retryDelayMs, const FtpLog& log,
                     const std::atomic<bool>* cancel);

    // Connects and logs in; false with LastError() and LastResponse() telling why.
    bool Open();
    void Close();
    bool IsOpen() const { return ftp_.IsOpen(); }
    const std::string& ServerName() const { return login_.server; }
    bool Passive() const { return login_.passive; }
    FtpConnection& Ftp() { return ftp_; }
    int LastError() const { return ftp_.LastError(); }
    const FtpReply& LastResponse() const { return ftp_.LastResponse(); }
    // The text a failed call shows the user: the server's reply, or the error's text.
    std::string ErrorText() const;

    // The folder a re-opened connection returns to.
    void SetInitialDir(const std::string& folder) { initialDir_ = folder; }

    // The retry family: each makes up to the retry count of attempts, logging them.
    bool RetryGetCurrentDirectory(std::string* folder);
    bool RetrySetCurrentDirectory(const std::string& folder);
    bool RetryCreateDirectory(const std::string& folder);
    bool RetryRemoveDirectory(const std::string& folder);
    bool RetryPutFile(const std::string& localFile, const std::string& remoteFile);
    bool RetryRemove(const std::string& path);
    bool RetryRename(const std::string& from, const std::string& to);
    // A listing; false at once, without an error entry, when it found nothing.
    bool RetryFindFile(const std::string& pattern, std::vector<FtpFileInfo>* entries);

    // Records a failure; true to give up, false to retry (after re-opening a dropped connection).
    bool LogFtpError(int code, const std::string& operationText);
    // Opens the connection again and returns to the initial folder; true when usable again.
    bool ResetConnection();

private:
    enum class RetryKind { Plain, LogsDelay, Listing, CreatesFolder };
    template <typename Call>
    bool Retry(const char* name, const std::string& operationText, RetryKind kind, Call call);

    FtpLogin login_;
    FtpTimeouts timeouts_;
    int retryCount_;
    int retryDelayMs_;
    const FtpLog& log_;
    const std::atomic<bool>* cancel_;
    std::string initialDir_;
    bool resetting_ = false;
    FtpConnection ftp_;
};

}  // namespace qv::publish
