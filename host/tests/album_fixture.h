// What the album tests share: a fresh hive with the album probe installed through Mountwell, a
// projects folder, a scripted prompt and progress display, and picture files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "album.h"
#include "scoped_hive.h"
#include "test_support.h"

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

class AlbumFixture : public ::testing::Test {
protected:
    AlbumFixture();

    // Registers a plug-in module as the configuration tool does; its position in the list.
    int Install(const std::string& module);
    // An album object with the plug-ins loaded, the given template of the album probe selected.
    void SelectProbeTemplate(CQuiveraImpl& album, int templateId);
    // Adds a picture as the add-images page does.
    static void AddPicture(CQuiveraImpl& album, const std::string& path, const std::string& name,
                           const std::string& description = "", const std::string& subFolder = "");
    // Sets a parameter's value as the parameters page does (its first default entry becomes the
    // user's); for a list, the entry of that text is chosen.
    static void SetUserValue(CQuiveraImpl& album, const std::string& name, const std::string& text, int number = 0);
    // The lines the probes recorded, and forgetting them.
    std::vector<std::string> ProbeLog() const;
    void ClearProbeLog() const;

    // A picture file of width x height in a format Qt writes ("jpg", "png", ...).
    static void WritePicture(const std::string& path, int width, int height, const char* format,
                             uint32_t rgba = 0x3366CCFF);

    ScopedHive hive;
    TempFolder temp;
    InstalledPrompt prompt;
    ScriptedProgress progress;
    std::string projects;  // the projects folder, with its '/'
};

}  // namespace qvtest
