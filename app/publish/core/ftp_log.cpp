#include "ftp_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "module.h"
#include "paths.h"
#include "folders.h"

namespace qv::publish {

namespace {

constexpr const char* kRule = "=========================================\r\n";

void WriteFile(const std::string& path, std::string_view text, bool truncate) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
    int descriptor = open(path.c_str(), flags, 0600);
    if (descriptor < 0) return;
    ssize_t written = write(descriptor, text.data(), text.size());
    (void)written;  // a log that cannot be written is skipped
    close(descriptor);
}

}  // namespace

std::string LogTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[260] = {};
    std::strftime(text, sizeof text, "%c", &local);
    return text;
}

std::string FtpLog::DefaultPath() { return PathFor(ProgramPath()); }

std::string FtpLog::PathFor(const std::string& program) {
    if (!program.empty() && access(ParentFolder(program).c_str(), W_OK) == 0) return program + ".ftp.log";
    const std::string folder = folders::ProgramFolderOf(folders::UserFolder::State);
    return folder.empty() ? std::string() : JoinPath(folder, "ftp.log");
}

void FtpLog::WriteHeader() const {
    std::string header = "Marbrook Quivera FTP Log File\r\n";
    header += kRule;
    header += "Version: 3, 5, 566\r\n";
    header += "Started: " + LogTime() + "\r\n";
    header += kRule;
    header += "Please send the contents of this log file\r\n";
    header += "to support@marbrook.example if you are getting\r\nthis errors not for the first time.\r\n";
    header += kRule;
    WriteFile(path_, header, true);
}

void FtpLog::Write(std::string_view text) const {
    std::string entry(text);
    entry += " [" + LogTime() + "]\r\n";
    WriteFile(path_, entry, false);
}

void FtpLog::Append(std::string_view text) const { WriteFile(path_, text, false); }

}  // namespace qv::publish
