// The generation log: a plain-text file that starts with a header (product, version, operating
// system, template folder, start time) and then holds one line per event of the run (pages
// written, files copied, pictures processed).
//
// It lies beside the main program, named after the program's file with ".log" appended, when
// that folder can be written; otherwise it is qv.log in the user's state folder
// ($XDG_STATE_HOME/quivera, by default ~/.local/state/quivera). A run whose log cannot be made goes
// on without one. The log is written to a temporary file and takes its name when it is closed,
// so an earlier log stays whole until the new one is complete.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

class IStream;

namespace qv::tmpl {

class CGenerationLog {
public:
    CGenerationLog() = default;
    ~CGenerationLog();
    CGenerationLog(const CGenerationLog&) = delete;
    CGenerationLog& operator=(const CGenerationLog&) = delete;

    // Opens the log at the first of its places that takes it and writes the header.
    bool Open(const std::string& templateFolder);
    // Opens the log at path (replacing the file when it is closed) and writes the header.
    bool OpenAt(const std::string& path, const std::string& templateFolder, std::time_t started);
    bool IsOpen() const { return stream_ != nullptr; }
    // The file of the open or closed log; "" when none was opened.
    const std::string& Path() const { return path_; }

    // Writes text and a line break; nothing without a log. A write that fails ends the log.
    void Line(std::string_view text);
    // Puts the log in place; true when the whole log was written.
    bool Close();
    // True once a whole log was put in place.
    bool Written() const { return written_; }

private:
    void Write(std::string_view text);

    IStream* stream_ = nullptr;
    std::string path_;
    bool written_ = false;
};

// The places of the log in the order they are tried.
std::string LogPathBesideProgram();
std::string LogPathInStateFolder();

// The header's start time, local time in the C locale: "05:07 PM, May 17, 2024".
std::string FormatLogTime(std::time_t time);

// Tells the user that some pictures failed and opens the log in the desktop's viewer.
void ReportFailedPictures(const CGenerationLog& log);

}  // namespace qv::tmpl
