// qv-setup: prepares a user's first run from the programs beside it. It registers the bundled
// plug-ins with their themes (templates/HTML, templates/SWF, templates/Advanced) in the user's
// settings, and makes a sample album of the bundled sample pictures in the projects folder.
// Running it again changes nothing that is already there. Exit code 0, or 1 with the reason.
#include <exiv2/exiv2.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "album.h"
#include "batch_install.h"
#include "folders.h"
#include "module.h"
#include "paths.h"
#include "text.h"

namespace {

struct BundledPlugin {
    const char* module;
    const char* id;
    const char* themeFolder;
};
constexpr BundledPlugin kBundledPlugins[] = {
    {"libwebloom.so", "HTML", "templates/HTML"},
    {"libcorvane.so", "SWF", "templates/SWF"},
    {"libtessary.so", "Advanced", "templates/Advanced"},
};
constexpr const char* kSampleTheme = "Folio";
constexpr const char* kSampleName = "Sample Album";

bool RegisterPlugins() {
    std::string program = qv::ProgramFolder();
    bool registered = true;
    for (const BundledPlugin& plugin : kBundledPlugins) {
        if (!qv::FileExists(qv::JoinPath(program, plugin.module))) continue;
        std::string themes = qv::JoinPath(program, plugin.themeFolder);
        qv::CreateFolders(themes);
        int result = BatchInstallFolder(plugin.module, themes.c_str());
        if (result != QV_OK) {
            std::fprintf(stderr, "qv-setup: the %s themes could not be registered: %s\n", plugin.id,
                         GetErrorText(result).c_str());
            registered = false;
        }
    }
    return registered;
}

// The EXIF description of a picture, "" when it has none.
std::string ExifDescription(const std::string& path) {
    try {
        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        auto found = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.ImageDescription"));
        return found == image->exifData().end() ? std::string() : found->toString();
    } catch (const Exiv2::Error&) {
        return {};
    }
}

bool SelectSampleTheme(CQuiveraImpl& album) {
    for (size_t i = 0; i < album.Plugins.size(); ++i) {
        if (!qv::AsciiEqualsNoCase(album.Plugins[i].GetID(), "HTML")) continue;
        album.PluginIndex = static_cast<int>(i);
        qv_vector<TemplateInfo> templates;
        album.ListTemplates(templates);
        for (const TemplateInfo& info : templates)
            if (qv::AsciiEqualsNoCase(info.Name.view(), kSampleTheme)) album.TemplateId = info.Id;
    }
    return album.TemplateId >= 0;
}

bool MakeSampleAlbum() {
    std::string projects = qv::ProjectsFolder();
    std::string project = projects + kSampleName + ".qvp";
    if (projects.empty() || !qv::CreateFolders(projects)) return false;
    if (qv::FileExists(project)) return true;
    std::string source = qv::JoinPath(qv::ProgramFolder(), "sample");
    std::string pictures = qv::folders::ProgramFolderOf(qv::folders::UserFolder::Data, "Sample pictures");
    if (pictures.empty() || !qv::FolderExists(source)) return false;
    CQuiveraImpl album;
    if (!album.InitPlugins() || !SelectSampleTheme(album)) {
        std::fprintf(stderr, "qv-setup: the %s theme is not installed; no sample album made\n", kSampleTheme);
        return false;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(source))
        if (entry.path().extension() == ".jpg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::string copy = qv::JoinPath(pictures, file.filename().string());
        std::error_code error;
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::skip_existing, error);
        AlbumImage image;
        image.Name = file.filename().string().c_str();
        image.Description = ExifDescription(copy).c_str();
        image.Path = copy.c_str();
        image.Index = static_cast<int>(album.Images.size());
        album.Images.push_back(image);
    }
    album.SetAlbumName(kSampleName);
    int result = album.SaveProject(project);
    if (result != QV_OK) std::fprintf(stderr, "qv-setup: the sample album could not be saved: %s\n", GetErrorText(result).c_str());
    return result == QV_OK;
}

}  // namespace

int main() {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    bool registered = RegisterPlugins();
    bool sample = MakeSampleAlbum();
    return registered && sample ? 0 : 1;
}
