// The interfaces through which core code talks to the user. Core code never shows a window: the
// program hands it Qt implementations, tests hand it scripted ones.
#pragma once

#include <string>

// Progress of a long operation.
class IProgress {
public:
    virtual ~IProgress() = default;
    // Shows the display with a title, or changes its title.
    virtual void Show(const std::string& title) = 0;
    virtual void Hide() = 0;
    // Sets the percentage (0-100) and, when text is not null, the text; true when the user
    // cancelled.
    virtual bool SetProgress(int percent, const char* text) = 0;
    // Lets the user interface run; true when the user cancelled.
    virtual bool PumpMessages() = 0;
};

enum class PromptIcon { Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

// Message boxes and the small dialogs that core code needs.
class IUserPrompt {
public:
    virtual ~IUserPrompt() = default;
    // A message box titled with the program's name.
    virtual PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) = 0;
    // A file-open dialog; filter is "Description|*.ext||" style. False when cancelled.
    virtual bool ChooseOpenFile(const std::string& title, const std::string& filter,
                                const std::string& startFolder, std::string* chosen) = 0;
    // A file-save dialog with the same filter form. False when cancelled.
    virtual bool ChooseSaveFile(const std::string& title, const std::string& filter,
                                const std::string& startFolder, std::string* chosen) = 0;
    // A folder browser. False when cancelled.
    virtual bool ChooseFolder(const std::string& title, const std::string& startFolder, std::string* chosen) = 0;
    // Asks for a line of text under a label, starting from *text. False when cancelled.
    virtual bool AskText(const std::string& label, std::string* text) = 0;
};
