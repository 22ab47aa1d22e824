#include "generation_log.h"

#include <sys/utsname.h>

#include <iomanip>
#include <locale>
#include <sstream>

#include "folders.h"
#include "module.h"
#include "paths.h"
#include "process.h"
#include "stream.h"
#include "user_prompt.h"

namespace qv::tmpl {

namespace {

constexpr std::string_view kRule = "===============================\n";

// The operating system as the header names it: "Linux 6.1.0-18-amd64 (x86_64)".
std::string SystemText() {
    utsname name{};
    if (uname(&name) != 0) return "unknown\n";
    return std::string(name.sysname) + " " + name.release + " (" + name.machine + ")\n";
}

}  // namespace

CGenerationLog::~CGenerationLog() {
    Close();
}

bool CGenerationLog::Open(const std::string& templateFolder) {
    std::time_t started = std::time(nullptr);
    std::string beside = LogPathBesideProgram();
    if (!beside.empty() && OpenAt(beside, templateFolder, started)) return true;
    std::string inStateFolder = LogPathInStateFolder();
    return !inStateFolder.empty() && OpenAt(inStateFolder, templateFolder, started);
}

bool CGenerationLog::OpenAt(const std::string& path, const std::string& templateFolder, std::time_t started) {
    Close();
    written_ = false;
    stream_ = OpenFileStream(path, FileMode::Create);
    if (!stream_) return false;
    path_ = path;
    Write("Generation Log File\n");
    Write(kRule);
    Write("Version: Marbrook Quivera Pro 3.5 3, 5, 566\nOS version: ");
    Write(SystemText());
    Write("\nTemplate path: " + templateFolder + "\n");
    Write("\nGeneration started: " + FormatLogTime(started) + "\n");
    Write(kRule);
    return IsOpen();
}

void CGenerationLog::Write(std::string_view text) {
    if (!stream_) return;
    if (Succeeded(stream_->Write(text.data(), text.size(), nullptr))) return;
    DiscardFileStream(stream_);
    stream_->Release();
    stream_ = nullptr;
}

void CGenerationLog::Line(std::string_view text) {
    Write(text);
    Write("\n");
}

bool CGenerationLog::Close() {
    if (!stream_) return false;
    written_ = Succeeded(stream_->Commit());
    stream_->Release();
    stream_ = nullptr;
    return written_;
}

std::string LogPathBesideProgram() {
    std::string program = ProgramPath();
    return program.empty() ? program : program + ".log";
}

std::string LogPathInStateFolder() {
    std::string folder = folders::ProgramFolderOf(folders::UserFolder::State);
    return folder.empty() ? folder : JoinPath(folder, "qv.log");
}

std::string FormatLogTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::put_time(&local, "%I:%M %p, %B %d, %Y");
    return text.str();
}

void ReportFailedPictures(const CGenerationLog& log) {
    UserPrompt().Ask("There were some errors while processing images.\nThe resulting album may contain broken links.",
                     PromptButtons::Ok, PromptIcon::Error);
    if (log.Written()) ShellOpen(log.Path());
}

}  // namespace qv::tmpl
