#include "test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "folders.h"
#include "paths.h"
#include "user_prompt.h"

namespace fs = std::filesystem;

extern char** environ;

namespace qvtest {

TempFolder::TempFolder() {
    path_ = qv::folders::CreatePrivateFolder("qvtest-");
    if (path_.empty()) throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::operator/(const std::string& name) const {
    return qv::JoinPath(path_, name);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::string parent = qv::ParentFolder(path);
    if (!parent.empty()) fs::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Exists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::vector<std::string> ListTree(const std::string& root) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).generic_string();
        entries.push_back(entry.is_directory() ? relative + "/" : relative);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) previous_ = old;
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

ScopedVariable::~ScopedVariable() {
    if (previous_) {
        setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

ProgramRun RunCapturing(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& workingFolder) {
    TempFolder capture;
    const std::string outputPath = capture / "output";
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    if (spawned != 0) return run;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadFile(outputPath);
    return run;
}

namespace {

std::string PathWith(const std::string& folder) {
    const char* path = getenv("PATH");
    return folder + ":" + (path ? path : "/usr/bin:/bin");
}

}  // namespace

ShellOpenRecorder::ShellOpenRecorder(int exitCode) : path_("PATH", PathWith(folder_.path())) {
    const std::string opener = folder_ / "xdg-open";
    WriteFile(opener, "#!/bin/sh\nprintf '%s\\t%s\\n' \"$(pwd)\" \"$1\" >> \"" + (folder_ / "opened") + "\"\nexit " +
                          std::to_string(exitCode) + "\n");
    chmod(opener.c_str(), 0755);
}

std::vector<std::string> ShellOpenRecorder::Field(int field) const {
    std::vector<std::string> values;
    if (!Exists(folder_ / "opened")) return values;
    for (const std::string& line : Lines(ReadFile(folder_ / "opened"))) {
        size_t tab = line.find('\t');
        if (tab != std::string::npos) values.push_back(field == 0 ? line.substr(0, tab) : line.substr(tab + 1));
    }
    return values;
}

std::vector<std::string> ShellOpenRecorder::Opened() const {
    return Field(1);
}

std::vector<std::string> ShellOpenRecorder::Folders() const {
    return Field(0);
}

PromptAnswer ScriptedPrompt::Ask(const std::string& text, PromptButtons, PromptIcon) {
    asked.push_back(text);
    if (answers.empty()) return fallback;
    PromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

bool ScriptedPrompt::ChooseOpenFile(const std::string& title, const std::string&, const std::string&,
                                    std::string* chosen) {
    fileDialogs.push_back(title);
    if (chosenFiles.empty()) return false;
    *chosen = chosenFiles.front();
    chosenFiles.pop_front();
    return true;
}

bool ScriptedPrompt::ChooseSaveFile(const std::string& title, const std::string& filter,
                                    const std::string& startFolder, std::string* chosen) {
    return ChooseOpenFile(title, filter, startFolder, chosen);
}

bool ScriptedPrompt::ChooseFolder(const std::string&, const std::string& startFolder, std::string* chosen) {
    folderDialogs.push_back(startFolder);
    if (chosenFolders.empty()) return false;
    *chosen = chosenFolders.front();
    chosenFolders.pop_front();
    return true;
}

bool ScriptedPrompt::AskText(const std::string&, std::string* text) {
    textPresets.push_back(*text);
    if (texts.empty()) return false;
    *text = texts.front();
    texts.pop_front();
    return true;
}

InstalledPrompt::InstalledPrompt() {
    SetUserPrompt(this);
}

InstalledPrompt::~InstalledPrompt() {
    SetUserPrompt(nullptr);
}

}  // namespace qvtest
