// The FTP log: a plain-text file emptied each time the publish dialog opens, one entry a line
// after a header, so that a failed transfer can be examined.
//
// Each write opens and closes the file, so it is complete on disk after every entry. A log that
// cannot be written never stops an FTP operation: its entries are skipped. The formats' own line
// ends are written as they stand (no text-mode translation). Passwords never reach the log: the
// callers log user names only, and replies to PASS are not logged.
#pragma once

#include <string>
#include <string_view>

namespace qv::publish {

class FtpLog {
public:
    explicit FtpLog(std::string path) : path_(std::move(path)) {}

    // The running program's path followed by ".ftp.log" when its folder is writable, else
    // "ftp.log" in the user's state folder.
    static std::string DefaultPath();
    // The same for a given program path.
    static std::string PathFor(const std::string& programPath);

    const std::string& Path() const { return path_; }
    // Truncates the file and writes the header.
    void WriteHeader() const;
    // Appends "text [time]\r\n".
    void Write(std::string_view text) const;
    // Appends raw text.
    void Append(std::string_view text) const;

private:
    std::string path_;
};

// The local time as the log writes it.
std::string LogTime();

}  // namespace qv::publish
