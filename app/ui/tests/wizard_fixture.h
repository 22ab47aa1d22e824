// The wizard as a user meets it: a fresh hive with the bundled plug-ins and their themes
// registered, a projects folder of the test's own, the sample pictures, and the program started
// up to its shown sheet with the test answering every question.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include "qv_app.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace qv::ui {

class WizardWalk : public ::testing::Test {
protected:
    WizardWalk();
    ~WizardWalk() override;

    CAlbumSheet& Start(std::vector<std::string> arguments = {});
    // Index in the album's list of the plug-in with that id.
    int PluginIndex(const std::string& id) const;
    // The sample pictures copied into the test's folder, as album pictures.
    std::vector<AlbumImage> SamplePictures(const std::string& folder) const;
    // Moves the sheet with its Next or Back button and lets posted actions run.
    void PressNext();
    void PressBack();

    qvtest::ScopedHive hive;
    qvtest::TempFolder temp;
    qvtest::ScopedVariable dataHome{"XDG_DATA_HOME", temp / "data"};
    qvtest::ScopedVariable home{"HOME", temp / "home"};
    qvtest::InstalledPrompt prompt;
    qvtest::ShellOpenRecorder browser;
    std::unique_ptr<CQVApp> program;
    CAlbumSheet* sheet = nullptr;
};

}  // namespace qv::ui
