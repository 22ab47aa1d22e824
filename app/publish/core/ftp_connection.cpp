#include "ftp_connection.h"

#include <chrono>
#include <thread>

namespace qv::publish {

CMyFtpConnection::CMyFtpConnection(FtpLogin login, FtpTimeouts timeouts, int retryCount, int retryDelayMs,
                                   const FtpLog& log, const std::atomic<bool>* cancel)
    : login_(std::move(login)),
      timeouts_(timeouts),
      retryCount_(retryCount < 1 ? 1 : retryCount),
      retryDelayMs_(retryDelayMs < 1 ? 1 : retryDelayMs),
      log_(log),
      cancel_(cancel) {
    ftp_.SetCancelFlag(cancel);
}

bool CMyFtpConnection::Open() { return ftp_.Open(login_, timeouts_); }

void CMyFtpConnection::Close() { ftp_.Close(); }

std::string CMyFtpConnection::ErrorText() const {
    if (LastError() == kErrorExtended && !LastResponse().text.empty()) return LastResponse().text;
    return InternetErrorText(LastError());
}

template <typename Call>
bool CMyFtpConnection::Retry(const char* name, const std::string& operationText, RetryKind kind, Call call) {
    for (int attempt = 0; attempt < retryCount_; ++attempt) {
        // A time-out leaves the control connection out of step, so it was closed: open it again.
        if (attempt > 0 && !ftp_.IsOpen() && !resetting_ && !ResetConnection()) return false;
        if (call()) return true;
        int code = ftp_.LastError();
        if (kind == RetryKind::CreatesFolder && code == 0) return true;
        if (attempt > 0) {
            std::string line = std::string("Retry operation ") + name + " (" + std::to_string(attempt + 1) + " of " +
                               std::to_string(retryCount_) + ")";
            if (kind == RetryKind::LogsDelay) line += " Delay: " + std::to_string(retryDelayMs_);
            log_.Write(line);
        }
        if (kind == RetryKind::Listing && code == kErrorNoMoreFiles) return false;
        if (LogFtpError(code, operationText)) return false;
        if (attempt + 1 < retryCount_) {
            // The delay is cut short by Cancel.
            auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(retryDelayMs_);
            while (std::chrono::steady_clock::now() < until && !(cancel_ && cancel_->load())) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    return false;
}

bool CMyFtpConnection::RetryGetCurrentDirectory(std::string* folder) {
    return Retry("GetCurrentDirectory", "GetCurrentDirectory(" + *folder + ")", RetryKind::Plain,
                 [&] { return ftp_.GetCurrentDirectory(folder); });
}

bool CMyFtpConnection::RetrySetCurrentDirectory(const std::string& folder) {
    return Retry("SetCurrentDirectory", "SetCurrentDirectory(" + folder + ")", RetryKind::Plain,
                 [&] { return ftp_.SetCurrentDirectory(folder); });
}

bool CMyFtpConnection::RetryCreateDirectory(const std::string& folder) {
    if (folder.empty()) return true;
    return Retry("CreateDirectory", "CreateDirectory(" + folder + ")", RetryKind::CreatesFolder,
                 [&] { return ftp_.CreateDirectory(folder); });
}

bool CMyFtpConnection::RetryRemoveDirectory(const std::string& folder) {
    return Retry("RemoveDirectory", "RemoveDirectory(" + folder + ")", RetryKind::LogsDelay,
                 [&] { return ftp_.RemoveDirectory(folder); });
}

bool CMyFtpConnection::RetryPutFile(const std::string& localFile, const std::string& remoteFile) {
    return Retry("PutFile", "PutFile(" + remoteFile + ")", RetryKind::Plain,
                 [&] { return ftp_.PutFile(localFile, remoteFile); });
}

bool CMyFtpConnection::RetryRemove(const std::string& path) {
    return Retry("Remove", "Remove(" + path + ")", RetryKind::Plain, [&] { return ftp_.Remove(path); });
}

bool CMyFtpConnection::RetryRename(const std::string& from, const std::string& to) {
    return Retry("Rename", "Rename(" + from + ")", RetryKind::Plain, [&] { return ftp_.Rename(from, to); });
}

bool CMyFtpConnection::RetryFindFile(const std::string& pattern, std::vector<FtpFileInfo>* entries) {
    return Retry("FindFile", "FindFile(" + pattern + ")", RetryKind::Listing,
                 [&] { return ftp_.List(pattern, entries); });
}

bool CMyFtpConnection::LogFtpError(int code, const std::string& operationText) {
    if (code == 0) return false;
    std::string entry = LogTime() + " (" + operationText + ":" + std::to_string(code) + "): ";
    if (code == kErrorExtended) {
        const FtpReply& reply = ftp_.LastResponse();
        log_.Append(entry + "\t" + std::to_string(reply.code) + " - " + reply.text);
        return reply.code != 0;
    }
    if (code == kErrorConnectionAborted || code == kErrorConnectionReset) {
        log_.Append(entry + "\tconnection reset\n");
        // A reset met while resetting is the reset's own failure, not a new one.
        if (resetting_) return true;
        return !ResetConnection();
    }
    std::string text = InternetErrorText(code);
    if (!text.empty()) entry += "\t" + text + "\n";
    if (code == kErrorTimeout) entry += "\toperation timeout\n";
    log_.Append(entry);
    return code != kErrorTimeout;
}

bool CMyFtpConnection::ResetConnection() {
    resetting_ = true;
    ftp_.Close();
    bool usable = false;
    for (int attempt = 0; attempt < retryCount_ && !usable; ++attempt) {
        if (cancel_ && cancel_->load()) break;
        log_.Write("Trying to reset connection (" + std::to_string(attempt + 1) + " of " + std::to_string(retryCount_) +
                   ") Delay: " + std::to_string(retryDelayMs_));
        if (!ftp_.Open(login_, timeouts_)) {
            log_.Write("Failed with error: " + ErrorText());
            continue;
        }
        log_.Write("Connected to " + login_.server);
        if (!initialDir_.empty()) {
            log_.Write("Trying to set initial dir to \"" + initialDir_ + "\"");
            if (!RetrySetCurrentDirectory(initialDir_)) {
                log_.Write("Failed with error: " + ErrorText());
                continue;
            }
        }
        usable = true;
    }
    resetting_ = false;
    return usable;
}

}  // namespace qv::publish
