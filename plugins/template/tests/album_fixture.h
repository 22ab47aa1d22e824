// What the tests of whole albums share: Webloom registered and loaded through Mountwell and
// driven by the real album object.
#pragma once

#include <string>

#include "album.h"
#include "plugin_manager.h"

namespace tmpltest {

// Installs Webloom and the template of that folder through the manager and selects both in the
// album object; false (with a test failure) when that does not work.
bool SelectWebloomTemplate(CPluginManager& manager, CQuiveraImpl& album, const std::string& templateFolder);

}  // namespace tmpltest
