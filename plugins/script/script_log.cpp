#include "script_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <new>
#include <set>

#include "process.h"

namespace tessary {

namespace {

// The log files that runs hold open.
class OpenLogs {
public:
    bool Claim(const std::string& path) {
        std::lock_guard lock(mutex_);
        return paths_.insert(path).second;
    }
    void Release(const std::string& path) {
        std::lock_guard lock(mutex_);
        paths_.erase(path);
    }

private:
    std::mutex mutex_;
    std::set<std::string> paths_;
};

OpenLogs& Claims() {
    static OpenLogs claims;
    return claims;
}

}  // namespace

std::string ScriptLogPath(const std::string& scriptPath) {
    size_t keep = scriptPath.size() >= 3 ? scriptPath.size() - 3 : 0;
    return scriptPath.substr(0, keep) + "log";
}

ScriptLog::ScriptLog() {
    cookie_io_functions_t functions{};
    functions.write = &ScriptLog::WriteToFile;
    stream_ = fopencookie(this, "w", functions);
    if (!stream_) throw std::bad_alloc();
    // Unbuffered, so that everything written is on disk even if the process ends abruptly.
    setvbuf(stream_, nullptr, _IONBF, 0);
}

ScriptLog::~ScriptLog() {
    Close();
    fclose(stream_);
}

bool ScriptLog::Open(const std::string& path) {
    Close();
    if (!Claims().Claim(path)) return false;
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        Claims().Release(path);
        return false;
    }
    path_ = path;
    written_ = false;
    return true;
}

void ScriptLog::Write(std::string_view text) {
    if (!text.empty()) fwrite(text.data(), 1, text.size(), stream_);
}

bool ScriptLog::IsEmpty() {
    fflush(stream_);
    return !written_;
}

void ScriptLog::Close() {
    fflush(stream_);
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
    Claims().Release(path_);
}

void ScriptLog::CloseAndDelete() {
    bool wasOpen = IsOpen();
    Close();
    if (wasOpen) unlink(path_.c_str());
}

void ScriptLog::CloseAndShow() {
    bool wasOpen = IsOpen();
    Close();
    if (wasOpen) qv::ShellOpen(path_);
}

ssize_t ScriptLog::WriteToFile(void* cookie, const char* data, size_t size) {
    auto* log = static_cast<ScriptLog*>(cookie);
    if (log->fd_ < 0) return static_cast<ssize_t>(size);
    log->written_ = true;
    size_t done = 0;
    while (done < size) {
        ssize_t put = write(log->fd_, data + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;  // a log that cannot be written is given up, not retried
        done += static_cast<size_t>(put);
    }
    return static_cast<ssize_t>(size);
}

}  // namespace tessary
