// The script log: the text file beside a script that receives the error output of one run (the
// engine's messages, the host's checks and the script's own io.stderr), the script path with
// its last three characters replaced by "log".
//
// Each run has a sink of its own; the process's standard error is never touched. While a run
// has a log open no other run opens the same file: a second run of the same script (from
// another thread) writes into a sink without a file, so that neither run's log is clobbered.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tessary {

std::string ScriptLogPath(const std::string& scriptPath);

class ScriptLog {
public:
    ScriptLog();  // a sink without a file: everything written is dropped
    ~ScriptLog();
    ScriptLog(const ScriptLog&) = delete;
    ScriptLog& operator=(const ScriptLog&) = delete;

    // Creates or empties the file; false when it cannot be opened, writes are then dropped.
    bool Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // The stream through which everything reaches the log, also handed to scripts as io.stderr.
    FILE* Stream() const { return stream_; }
    void Write(std::string_view text);
    // True when nothing was written since Open.
    bool IsEmpty();

    // Closes the file; later writes are dropped.
    void Close();
    // Closes the file and deletes it.
    void CloseAndDelete();
    // Closes the file and opens it with the desktop's default application.
    void CloseAndShow();

private:
    static ssize_t WriteToFile(void* cookie, const char* data, size_t size);

    FILE* stream_;
    int fd_ = -1;
    bool written_ = false;
    std::string path_;
};

}  // namespace tessary
