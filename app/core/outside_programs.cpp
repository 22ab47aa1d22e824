#include "outside_programs.h"

#include <unistd.h>

#include "folders.h"
#include "paths.h"
#include "process.h"
#include "registry.h"

namespace qv::wizard {

namespace {

std::optional<std::string> ProgramFolderValue(const char* key) {
    ScopedKey opened;
    if (RegOpenKey(HKEY_CURRENT_USER, key, KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY, opened.out()) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<uint8_t> data;
    if (RegQueryValue(opened.get(), "Program Path", nullptr, &data) != ERROR_SUCCESS) return std::nullopt;
    return RegValueText(data);
}

std::string InFolder(const std::string& folder, const char* executable) {
    return JoinPath(NormaliseSeparators(folder), executable);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

SiblingPrograms ReadSiblingPaths() {
    SiblingPrograms programs;
    programs.ombrelFolder = ProgramFolderValue("Software\\Marbrook\\Ombrel");
    programs.lumivoFolder = ProgramFolderValue("Software\\Marbrook\\Lumivo");
    return programs;
}

std::string WriteListFile(const std::string& albumTitle, const std::vector<std::string>& paths) {
    if (albumTitle.find('/') != std::string::npos) return {};
    std::optional<folders::PrivateFile> file = folders::PrivateFile::Create({}, "jx_" + albumTitle + ".");
    if (!file) return {};
    std::string text;
    for (const std::string& path : paths) text += path + "\n";
    const int fd = file->TakeDescriptor();
    const bool written = WriteAll(fd, text);
    if (::close(fd) != 0 || !written) {
        file->Remove();
        return {};
    }
    return file->path();
}

bool StartLumivo(const std::string& folder, const std::vector<std::string>& selected, const std::string& albumTitle,
                 int64_t receiverProcessId) {
    const std::string program = InFolder(folder, kLumivoExecutable);
    if (selected.empty()) return StartProgram(program, {});
    const std::string list = WriteListFile(albumTitle, selected);
    if (list.empty()) return false;
    if (StartProgram(program, {"\\b" + list, "\\w" + std::to_string(receiverProcessId)})) return true;
    ::unlink(list.c_str());
    return false;
}

bool StartOmbrel(const std::string& folder, const std::vector<std::string>& selected, bool listEmpty,
                 const std::string& markPath, const std::string& albumTitle) {
    const std::string program = InFolder(folder, kOmbrelExecutable);
    if (!selected.empty()) {
        const std::string list = WriteListFile(albumTitle, selected);
        if (list.empty()) return false;
        if (StartProgram(program, {"\\b", list})) return true;
        ::unlink(list.c_str());
        return false;
    }
    if (listEmpty) return StartProgram(program, {});
    if (markPath.empty()) return false;
    const std::string parent = ParentFolder(markPath);
    return StartProgram(program, {FileName(markPath), parent.empty() || parent.ends_with('/') ? parent : parent + "/"});
}

}  // namespace qv::wizard
