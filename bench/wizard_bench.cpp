// Generating from the wizard beside generating with the album object alone: the same album of
// camera-size JPEGs (made here, 12 MP) through the real Webloom plug-in and its bundled Folio
// theme, once with no progress display, as the album benchmark runs, and once under the wizard's
// progress dialog on the offscreen platform, which pumps the interface's messages at every step.
// Each way runs in turn, several times; the best of each is compared. The wizard's figure should
// stay within 5 % of the album object's.
//
//   wizard_bench [--photos=N] [--runs=N]
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "album.h"
#include "bench_support.h"
#include "plugin_manager.h"
#include "progress_dlg.h"
#include "text.h"

namespace {

constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;

int Option(int argc, char** argv, const std::string& name, int fallback) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind(name + "=", 0) == 0) return std::max(1, qv::AtoI(argv[i] + name.size() + 1));
    return fallback;
}

// Generates the album into a fresh folder; the seconds it took, or -1 when it failed.
double Generate(int webloom, const std::vector<std::string>& photos, const std::string& folder, IProgress* display) {
    CQuiveraImpl album;
    qv_vector<TemplateInfo> templates;
    if (!album.InitPlugins()) return -1;
    album.PluginIndex = webloom;
    if (album.ListTemplates(templates) != QV_OK) return -1;
    for (const TemplateInfo& info : templates)
        if (qv::AsciiEqualsNoCase(info.Name.view(), "Folio")) album.TemplateId = info.Id;
    if (album.TemplateId < 0) return -1;
    for (size_t i = 0; i < photos.size(); ++i) {
        AlbumImage image;
        image.Path = photos[i].c_str();
        image.Name = ("Photo " + std::to_string(i + 1)).c_str();
        image.Index = static_cast<int>(i);
        album.Images.push_back(image);
    }
    std::filesystem::remove_all(folder);
    album.AlbumPath = folder.c_str();
    album.GetTemplateParams(nullptr);
    for (QVParamInfo& param : album.ParamCache)
        for (QVParamValueInfo& value : param.Values)
            if (value.Kind == QV_VALUE_DEFAULT) value.Kind = QV_VALUE_INPUTED;
    album.SetProgressDisplay(display);
    const auto start = std::chrono::steady_clock::now();
    const int generated = album.Generate();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    album.ReleaseAlbum();
    return generated == QV_OK ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int count = Option(argc, argv, "--photos", 40);
    const int runs = Option(argc, argv, "--runs", 3);
    char folderName[] = "/tmp/qv-wizard-bench-XXXXXX";
    if (!mkdtemp(folderName)) return 1;
    const std::string folder = folderName;
    setenv("QUIVERA_HIVE_DIR", (folder + "/hive").c_str(), 1);
    std::filesystem::create_directories(folder + "/hive");
    QApplication application(argc, argv);

    std::printf("Making %d photos of %dx%d...\n", count, kPhotoWidth, kPhotoHeight);
    std::fflush(stdout);
    std::vector<std::string> photos;
    std::filesystem::create_directories(folder + "/photos");
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t> jpeg = qvbench::MakeCameraJpeg(kPhotoWidth, kPhotoHeight, 1000 + i);
        photos.push_back(folder + "/photos/img_" + std::to_string(i) + ".jpg");
        std::ofstream(photos.back(), std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    }

    int result = 0;
    {
        CPluginManager manager;
        int webloom = -1;
        if (!manager.Init(true) || manager.InstallPlugin(QV_WEBLOOM_MODULE, webloom, "") != QV_OK ||
            manager.InstallTemplate(webloom, QV_FOLIO_FOLDER) != QV_OK) {
            std::fprintf(stderr, "Webloom or Folio cannot be installed\n");
            return 1;
        }
        qv::ui::CProgressDlg dialog;
        double alone = 1e9, wizard = 1e9;
        for (int run = 0; run < runs; ++run) {
            alone = std::min(alone, Generate(webloom, photos, folder + "/album", nullptr));
            wizard = std::min(wizard, Generate(webloom, photos, folder + "/album", &dialog));
        }
        if (alone < 0 || wizard < 0) {
            std::fprintf(stderr, "generation failed\n");
            result = 1;
        } else {
            std::printf("Album of %d photos, best of %d: album object %.2f s, from the wizard %.2f s: %+.1f %% (target: at most +5 %%)\n",
                        count, runs, alone, wizard, (wizard / alone - 1) * 100);
        }
    }
    std::filesystem::remove_all(folder);
    return result;
}
