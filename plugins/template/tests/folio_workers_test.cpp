// The bundled Folio theme generated end to end with one picture worker and with every core,
// within the memory budget: the album and its log come out the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "album_fixture.h"
#include "album_test_support.h"
#include "creg.h"
#include "module.h"
#include "plugin_fixture.h"
#include "plugin_manager.h"
#include "result_codes.h"
#include "scoped_hive.h"
#include "test_support.h"
#include "theme_test_support.h"

namespace {

namespace fs = std::filesystem;

class FolioWorkers : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(QV_HTML_THEME_FOLDER) / "Folio", fs::path(templates.path()) / "Folio", fs::copy_options::recursive);
        ASSERT_TRUE(tmpltest::SelectWebloomTemplate(plugins, album, templates / "Folio"));
        album.SetAlbumPath(output.path().c_str());
        qvtest::TakeDefaults(album);
        qvtest::AddPhotos(album, pictures.path(), qvtest::PhotoShapes("Tom's tower"));
        qvtest::SetUserValue(album, "OfferOriginals", "Yes");
    }
    void TearDown() override { album.ReleaseAlbum(); }

    // Every file of the album with its bytes, and the log without its start time.
    std::map<std::string, std::string> Generated() {
        fs::remove_all(output.path());
        fs::create_directories(output.path());
        EXPECT_EQ(album.Generate(), QV_OK);
        std::map<std::string, std::string> files;
        for (const std::string& name : qvtest::ListTree(output.path()))
            if (name.back() != '/') files[name] = qvtest::ReadFile(output / name);
        std::string log;
        for (const std::string& line : qvtest::Lines(qvtest::ReadFile(qv::ProgramPath() + ".log")))
            if (line.rfind("Generation started:", 0) != 0) log += line + "\n";
        files["(log)"] = log;
        return files;
    }

    void SetWorkers(int workers) {
        CReg settings("Marbrook", "HTML");
        ScopedKey key(settings.GetPluginRegistryKey());
        ASSERT_TRUE(settings.SetInt(key.get(), "Generation", "PictureWorkers", workers));
    }

    qvtest::ScopedHive hive;
    qvtest::InstalledPrompt prompt;
    qvtest::ShellOpenRecorder opener;
    qvtest::TempFolder templates;
    qvtest::TempFolder pictures;
    qvtest::TempFolder output;
    CPluginManager plugins;
    CQuiveraImpl album;
};

TEST_F(FolioWorkers, OneWorkerAndEveryCoreMakeTheSameAlbum) {
    SetWorkers(1);
    const std::map<std::string, std::string> alone = Generated();
    SetWorkers(0);
    const std::map<std::string, std::string> together = Generated();
    std::vector<std::string> aloneNames, names, differing;
    for (const auto& entry : alone) aloneNames.push_back(entry.first);
    for (const auto& [name, bytes] : together) {
        names.push_back(name);
        if (alone.count(name) && alone.at(name) != bytes) differing.push_back(name);
    }
    EXPECT_GT(names.size(), 20u);
    EXPECT_EQ(names, aloneNames);
    EXPECT_EQ(differing, std::vector<std::string>{});
    EXPECT_NE(together.at("(log)").find("Processed OK:"), std::string::npos);
}

}  // namespace
