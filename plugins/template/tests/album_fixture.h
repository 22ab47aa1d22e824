// What the tests of whole albums share: Webloom registered and loaded through Mountwell and
// driven by the real album object.
#pragma once

#include <string>

#include "album.h"
#include "plugin_manager.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace tmpltest {

// Installs Webloom and the template of that folder through the manager and selects both in the
// album object; false (with a test failure) when that does not work.
bool SelectWebloomTemplate(CPluginManager& manager, CQuiveraImpl& album, const std::string& templateFolder);

// What a whole-album test runs in: a private hive and folder, the prompts and shell opens
// recorded, and the album object over the plug-in manager.
struct AlbumSetting {
    qvtest::ScopedHive hive;
    qvtest::TempFolder temp;
    qvtest::InstalledPrompt prompt;
    qvtest::ShellOpenRecorder opener;
    CPluginManager manager;
    CQuiveraImpl album;
};

}  // namespace tmpltest
