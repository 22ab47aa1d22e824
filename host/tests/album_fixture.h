// What the album tests share: a fresh hive with the album probe installed through Mountwell, the
// probes' log, a projects folder, a scripted prompt and progress display, and picture files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "album.h"
#include "album_test_support.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace qvtest {

class AlbumFixture : public ::testing::Test {
protected:
    AlbumFixture();

    // An album object with the plug-ins loaded, the given template of the album probe selected.
    void SelectProbeTemplate(CQuiveraImpl& album, int templateId);
    // The lines the probes recorded, and forgetting them.
    std::vector<std::string> ProbeLog() const;
    void ClearProbeLog() const;

    // A picture file of width x height in a format Qt writes ("jpg", "png", ...).
    static void WritePicture(const std::string& path, int width, int height, const char* format,
                             uint32_t rgba = 0x3366CCFF);

    ScopedHive hive;
    TempFolder temp;
    ScopedVariable probeLog{"QV_PROBE_LOG", temp / "probe.log"};
    InstalledPrompt prompt;
    ScriptedProgress progress;
    std::string projects;  // the projects folder, with its '/'
};

}  // namespace qvtest
