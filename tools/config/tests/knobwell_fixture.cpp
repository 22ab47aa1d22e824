#include "knobwell_fixture.h"

#include "plugin_manager.h"
#include "result_codes.h"
#include "theme_package.h"

namespace knobtest {

void KnobwellFixture::SetUp() {
    CPluginManager manager;
    ASSERT_TRUE(manager.Init(true));
    int index = -1;
    ASSERT_EQ(manager.InstallPlugin(tmpltest::WebloomPath(), index, Themes()), QV_OK);
}

std::string KnobwellFixture::Template(const std::string& name, const std::string& version) {
    tmpltest::TemplateSpec spec;
    spec.Name = name;
    spec.PluginVersion = version;
    const std::string folder = folder_ / ("source/" + name);
    tmpltest::WriteTemplate(folder, spec);
    return folder + "/info.td";
}

std::string KnobwellFixture::Package(const std::string& name, int major, int minor) {
    const std::string description = Template(name);
    qv::ThemePackageHeader header = qv::ReadThemePackageHeader(description);
    if (major >= 0) header.Major = static_cast<int16_t>(major);
    if (minor >= 0) header.Minor = static_cast<int16_t>(minor);
    const std::string package = folder_ / ("packages/" + name + ".thm");
    qvtest::WriteFile(package, "");
    std::vector<std::string> warnings;
    EXPECT_EQ(qv::WriteThemePackage(description.substr(0, description.rfind('/')), header, package, warnings), QV_OK);
    return package;
}

std::vector<std::string> KnobwellFixture::Templates() {
    CPluginManager manager;
    EXPECT_TRUE(manager.Init(true));
    std::vector<CPluginInfo> plugins;
    manager.EnumPlugins(plugins);
    std::vector<std::string> names;
    for (const CPluginInfo& plugin : plugins) {
        qv_vector<TemplateInfo> templates;
        plugin.Manager->GetTemplates(&templates);
        for (const TemplateInfo& info : templates) names.push_back(info.Name.str());
    }
    manager.ReleasePlugins(plugins);
    return names;
}

}  // namespace knobtest
