#include "generation_fixture.h"

#include <QImage>

#include "paths.h"
#include "picture_fixtures.h"
#include "result_codes.h"
#include "template_installer.h"

namespace tmpltest {

GenerationFixture::GenerationFixture() {
    host.SetTemplateParams({});
}

int GenerationFixture::InstallTemplate(const TemplateSpec& spec, const qv::tmpl::PluginFlavour& flavour) {
    WriteTemplate(TemplateFolder(), spec);
    qv::tmpl::CTemplateInstaller installer(flavour, true);
    EXPECT_EQ(installer.InstallFromInfoFile(TemplateFolder()), QV_OK);
    qv_vector<TemplateInfo> templates;
    installer.GetTemplates(&templates);
    for (const TemplateInfo& info : templates) {
        if (info.Name.str() == spec.Name) return info.Id;
    }
    ADD_FAILURE() << "template " << spec.Name << " not installed";
    return -1;
}

void GenerationFixture::AddPicture(const std::string& file, const std::string& title, const std::string& description,
                                   int width, int height) {
    std::string path = temp / ("photos/" + file);
    std::string format = qv::FileExtension(file);
    qvtest::WriteFile(path, pixtest::EncodeWithQt(pixtest::SolidBitmap(width, height, 0x3366CCFF), format.c_str())
                                .toStdString());
    host.AddPicture(title, description, "", path);
}

std::vector<WrittenPage> GenerationFixture::Generate(const TemplateSpec& spec, const qv::tmpl::PluginFlavour& flavour,
                                                     qv::tmpl::ImageJobQueue* jobs) {
    auto installed = installed_.find(flavour.Id);
    if (installed == installed_.end()) {
        installed = installed_.emplace(flavour.Id, InstallTemplate(spec, flavour)).first;
    } else {
        WriteTemplate(TemplateFolder(), spec);
    }
    const int id = installed->second;
    qv::tmpl::CTemplateInstaller installer(flavour, true);
    qv::tmpl::GenerationContext context(id, installer, &host);
    EXPECT_TRUE(context.ReadRunParameters());
    std::vector<WrittenPage> written;
    auto write = [&](const TiXmlDocument& page, const std::string& name) {
        std::string text;
        page.StreamOut(&text);
        written.push_back({name, text});
        return std::string();
    };
    int index = 0;
    for (const auto& [file, content] : spec.Pages) {
        TiXmlDocument tree;
        tree.SetHtmlPrintMode(flavour.HtmlPrintMode);
        EXPECT_TRUE(tree.Parse(content)) << file;
        context.GeneratePage(index++, tree, write);
    }
    if (jobs) *jobs = std::move(context.ImageJobs());
    return written;
}

std::string OneLine(const std::string& printed) {
    std::string line;
    bool lineStart = false;
    for (char c : printed) {
        if (c == '\n') {
            lineStart = true;
        } else if (!(lineStart && c == ' ')) {
            lineStart = false;
            line += c;
        }
    }
    return line;
}

}  // namespace tmpltest
