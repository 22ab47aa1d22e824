// What the tests of whole albums share: Webloom registered and loaded through Mountwell and
// driven by the real album object, the user's parameter values, the progress the album shows and
// the lines of a log.
#pragma once

#include <string>
#include <vector>

#include "album.h"
#include "plugin_manager.h"
#include "user_interaction.h"

namespace tmpltest {

// Records what the album object shows while it generates.
class RecordingProgress final : public IProgress {
public:
    void Show(const std::string&) override {}
    void Hide() override {}
    bool SetProgress(int percent, const char* text) override;
    bool PumpMessages() override { return false; }

    std::vector<std::string> steps;  // "<percent> <text>"
};

// Installs Webloom and the template of that folder through the manager and selects both in the
// album object; false (with a test failure) when that does not work.
bool SelectWebloomTemplate(CPluginManager& manager, CQuiveraImpl& album, const std::string& templateFolder);

// Sets the user's value of a template parameter in the album's parameters (a list's entry by
// its text, other types as text and number).
void SetUserValue(CQuiveraImpl& album, const std::string& name, const std::string& text, int number = 0);

std::vector<std::string> Lines(const std::string& text);

}  // namespace tmpltest
