#include "wizard_fixture.h"

#include <QTest>

#include <algorithm>
#include <filesystem>

#include "app_profile.h"
#include "batch_install.h"
#include "paths.h"
#include "qt_test_support.h"
#include "text.h"
#include "user_prompt.h"

namespace qv::ui {

namespace {

struct Bundled {
    const char* module;
    const char* themes;
};
constexpr Bundled kBundled[] = {
    {QV_CORVANE_MODULE, QV_THEMES_FOLDER "/SWF"},
    {QV_TESSARY_MODULE, QV_THEMES_FOLDER "/Advanced"},
};

}  // namespace

WizardWalk::WizardWalk() {
    qv::CreateFolders(temp / "home");
    // The HTML themes: the bundled ones and one with a parameter of every kind.
    std::string html = temp / "themes/HTML";
    qv::CreateFolders(html);
    for (const char* themes : {QV_THEMES_FOLDER "/HTML", QV_FIXTURE_THEMES})
        std::filesystem::copy(themes, html, std::filesystem::copy_options::recursive);
    EXPECT_EQ(BatchInstallFolder(QV_WEBLOOM_MODULE, html.c_str()), QV_OK);
    for (const Bundled& plugin : kBundled) {
        qv::CreateFolders(plugin.themes);
        EXPECT_EQ(BatchInstallFolder(plugin.module, plugin.themes), QV_OK) << plugin.module;
    }
    AppProfile("Marbrook", "Quivera").WriteProfileString("Paths", "ProjectPath", temp / "projects/");
    qv::CreateFolders(temp / "projects");
}

WizardWalk::~WizardWalk() {
    program.reset();
    qvtest::UseBuiltSkin();
}

CAlbumSheet& WizardWalk::Start(std::vector<std::string> arguments) {
    program = std::make_unique<CQVApp>();
    EXPECT_TRUE(program->StartUp());
    SetUserPrompt(&prompt);
    sheet = &program->BuildSheet(arguments);
    sheet->show();
    QApplication::setActiveWindow(sheet);
    QCoreApplication::processEvents();
    return *sheet;
}

int WizardWalk::PluginIndex(const std::string& id) const {
    const std::vector<CPluginInfo>& plugins = program->album().Plugins;
    for (size_t i = 0; i < plugins.size(); ++i)
        if (qv::AsciiEqualsNoCase(plugins[i].GetID(), id)) return static_cast<int>(i);
    ADD_FAILURE() << "no plug-in " << id;
    return -1;
}

std::vector<AlbumImage> WizardWalk::SamplePictures(const std::string& folder) const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(QV_SAMPLE_FOLDER)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<AlbumImage> images;
    qv::CreateFolders(folder);
    for (const std::filesystem::path& file : files) {
        std::string copy = qv::JoinPath(folder, file.filename().string());
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
        AlbumImage image;
        image.Name = file.stem().string().c_str();
        image.Description = ("A walk by the " + file.stem().string()).c_str();
        image.Path = copy.c_str();
        image.Index = static_cast<int>(images.size());
        images.push_back(image);
    }
    return images;
}

void WizardWalk::PressNext() {
    QTest::mouseClick(sheet->button(CMyPropertySheet::kNextId), Qt::LeftButton);
    QCoreApplication::processEvents();
}

void WizardWalk::PressBack() {
    QTest::mouseClick(sheet->button(CMyPropertySheet::kBackId), Qt::LeftButton);
    QCoreApplication::processEvents();
}

}  // namespace qv::ui
