// The album object driven as the wizard drives it: pictures added as the add-images page adds
// them, parameter values set as the parameters page sets them, and a progress display that
// records what it is shown.
#pragma once

#include <string>
#include <vector>

#include "album.h"
#include "user_interaction.h"

namespace qvtest {

// A progress display that records what it is shown and reports a cancel from a given pump on.
class ScriptedProgress : public IProgress {
public:
    void Show(const std::string& title) override { titles.push_back(title); }
    void Hide() override { ++hidden; }
    bool SetProgress(int percent, const char* text) override {
        steps.push_back(std::to_string(percent) + (text ? " " + std::string(text) : std::string()));
        return false;
    }
    bool PumpMessages() override { return ++pumps >= cancelAtPump && cancelAtPump > 0; }

    std::vector<std::string> titles;
    std::vector<std::string> steps;  // "<percent>" or "<percent> <text>"
    int hidden = 0;
    int pumps = 0;
    int cancelAtPump = 0;  // 0: never
};

// Registers a plug-in module as the configuration tool does; its position in the list.
int InstallPlugin(const std::string& module);

// Adds a picture file to the album as the add-images page does.
void AddPicture(CQuiveraImpl& album, const std::string& path, const std::string& name,
                const std::string& description = "", const std::string& subFolder = "");

// Sets the user's value of a parameter (its name in any case) as the parameters page does: a
// list's entry of that text (in any case) is chosen; for other types the first default or user
// entry becomes the user's, a new one when there is none.
void SetUserValue(CQuiveraImpl& album, const std::string& name, const std::string& text, int number = 0);

// Takes every parameter's default as the user's value, as the parameters page hands them over
// untouched (a new, empty user entry where a parameter has no default).
void TakeDefaults(CQuiveraImpl& album);

}  // namespace qvtest
