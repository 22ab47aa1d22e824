// Helpers shared by the tests of every module.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "user_interaction.h"

namespace qvtest {

// A fresh private folder, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // path() joined with a relative name.
    std::string operator/(const std::string& name) const;

private:
    std::string path_;
};

// Writes bytes to a file, creating missing folders.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// The lines of a text, without their '\n'.
std::vector<std::string> Lines(const std::string& text);
bool Exists(const std::string& path);
// Every file and folder below root, as sorted relative paths (folders end with '/').
std::vector<std::string> ListTree(const std::string& root);

// Sets (or, with null, unsets) an environment variable and puts back what was there when it goes.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value);
    ScopedVariable(const char* name, const std::string& value) : ScopedVariable(name, value.c_str()) {}
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// How a program run to completion ended and what it wrote.
struct ProgramRun {
    int exitCode = -1;   // -1 when it could not be started or did not exit
    std::string output;  // its standard output and error together
};

// Runs a program with the arguments to completion in workingFolder ("" keeps the caller's).
ProgramRun RunCapturing(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& workingFolder = {});

// Puts an xdg-open first in PATH for its lifetime that records the folder it runs in and its
// argument, and exits with exitCode.
class ShellOpenRecorder {
public:
    explicit ShellOpenRecorder(int exitCode = 0);
    // Every target opened so far, in order.
    std::vector<std::string> Opened() const;
    // The working folder of each opening, in order.
    std::vector<std::string> Folders() const;

private:
    std::vector<std::string> Field(int field) const;

    TempFolder folder_;
    ScopedVariable path_;
};

// A prompt that records what it was asked and answers from a queue (then with a default).
class ScriptedPrompt : public IUserPrompt {
public:
    PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;
    bool ChooseOpenFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                        std::string* chosen) override;
    bool ChooseSaveFile(const std::string& title, const std::string& filter, const std::string& startFolder,
                        std::string* chosen) override;
    bool ChooseFolder(const std::string& title, const std::string& startFolder, std::string* chosen) override;
    bool AskText(const std::string& label, std::string* text) override;

    std::deque<PromptAnswer> answers;
    PromptAnswer fallback = PromptAnswer::Cancel;
    std::deque<std::string> chosenFiles;    // open and save dialogs; empty: the dialog is cancelled
    std::deque<std::string> chosenFolders;  // empty: the folder browser is cancelled
    std::deque<std::string> texts;          // empty: the text question is cancelled
    std::vector<std::string> asked;         // every message text, in order
    std::vector<std::string> fileDialogs;   // every file dialog's title, in order
    std::vector<std::string> folderDialogs; // every folder browser's start folder, in order
    std::vector<std::string> textPresets;   // every text question's starting text, in order
};

// Installs a scripted prompt as the process-wide prompt for the lifetime of the object.
class InstalledPrompt : public ScriptedPrompt {
public:
    InstalledPrompt();
    ~InstalledPrompt() override;
};

}  // namespace qvtest
