// A hive with the real HTML plug-in installed, and templates and packages written on disk.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace knobtest {

class KnobwellFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // Writes the template in a folder of its own and returns its description's path.
    std::string Template(const std::string& name, const std::string& version = "1.6");
    // Packs that template; major and minor override its version when not negative.
    std::string Package(const std::string& name, int major = -1, int minor = -1);
    // The HTML plug-in's templates by name, in its order.
    std::vector<std::string> Templates();
    // The plug-in's template root.
    std::string Themes() const { return folder_ / "themes"; }

    qvtest::ScopedHive hive_;
    qvtest::TempFolder folder_;
};

}  // namespace knobtest
