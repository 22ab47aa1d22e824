// What the tests of the generation run share: a fresh hive, a template installed from folders the
// tests write, a host of the tests' own over an album folder, and running pages through a
// GenerationContext without writing them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "generation_context.h"
#include "plain_image_object.h"
#include "plugin_fixture.h"
#include "recording_host.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace tmpltest {

// One page written by a run: its album name and its printed text.
struct WrittenPage {
    std::string Name;
    std::string Text;
};

class GenerationFixture : public ::testing::Test {
protected:
    GenerationFixture();

    // Writes the template into the test's folder and installs it for the flavour; its ID.
    int InstallTemplate(const TemplateSpec& spec, const qv::tmpl::PluginFlavour& flavour = qv::tmpl::kWebloom);
    std::string TemplateFolder() const { return temp / "template/"; }
    std::string AlbumFolder() const { return temp / "album"; }

    // A picture file of width x height (JPEG unless the name says otherwise) added to the album.
    void AddPicture(const std::string& file, const std::string& title, const std::string& description = "",
                    int width = 40, int height = 30);

    // Every page of the template written from the given page texts by a run over the host,
    // without files; the picture jobs they queued go to jobs when given. The template is
    // installed on the first run of a flavour and rewritten for the later ones.
    std::vector<WrittenPage> Generate(const TemplateSpec& spec, const qv::tmpl::PluginFlavour& flavour = qv::tmpl::kWebloom,
                                      qv::tmpl::ImageJobQueue* jobs = nullptr);

    qvtest::ScopedHive hive;
    qvtest::TempFolder temp;
    qvtest::InstalledPrompt prompt;
    // Over the tests' own copy of the image library, which counts its pictures.
    qvtest::RecordingHost host{temp / "album", pixwright::NewPlainImage};

private:
    std::map<std::string, int> installed_;  // template IDs by plug-in ID
};

// The text of a printed page without its line breaks and indentation.
std::string OneLine(const std::string& printed);

}  // namespace tmpltest
