// A bundled script theme generated end to end: a copy of the installed theme in a template
// folder of its own, the plug-in registered in a real hive and loaded through Mountwell, and the
// album object as host, with the theme selected and an output folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "album.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace tessary_test {

// The attributes of every <img> of a page that gives them in this order: src, width, height.
struct ImageTag {
    std::string src;
    int width, height;
};
std::vector<ImageTag> ImageTags(const std::string& page);

class ScriptThemeTest : public ::testing::Test {
protected:
    explicit ScriptThemeTest(std::string theme) : theme_(std::move(theme)) {}
    void SetUp() override;
    void TearDown() override { album.ReleaseAlbum(); }

    std::string Out(const std::string& name) const { return output / name; }
    // The theme's parameters by internal name, with their types, as the album lists them.
    std::map<std::string, QVParamType> ParamTypes();

    qvtest::ScopedHive hive;
    qvtest::ShellOpenRecorder shell;
    qvtest::TempFolder templates;
    qvtest::TempFolder pictures;
    qvtest::TempFolder output;
    CQuiveraImpl album;
    std::string description;  // the theme's, as listed

private:
    std::string theme_;
};

}  // namespace tessary_test
