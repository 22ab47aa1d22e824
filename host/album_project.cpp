// Saving and opening projects: what the album puts into a project file and takes from one.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "album.h"
#include "album_settings.h"
#include "folders.h"
#include "legacy_project.h"
#include "paths.h"
#include "project_xml.h"
#include "text.h"
#include "thumbnail.h"
#include "user_prompt.h"
#include "xml_document.h"

namespace {

using qv::ProjectDocument;
using qv::ProjectSetting;

constexpr const char* kMissingPluginQuestion =
    "The album was made with the plug-in \"%s\", which is not installed.\nContinue opening album?";
constexpr const char* kMissingTemplateQuestion = "Template with the name \"%s\" is not installed.\nContinue opening album?";
constexpr const char* kMissingPictureQuestion =
    "Could not access image file \"%s\", listed in the album.\nDo you want to specify an additional search folder?";
constexpr const char* kSearchFolderTitle = "Please select the folder with photos you wish to add to your album.";
constexpr const char* kNoProjectsFolderQuestion =
    "The album cannot be saved in the projects folder.\nWould you like to choose where to save it?";
constexpr const char* kProjectFilter = "Quivera albums (*.qvp)|*.qvp||";
constexpr const char* kSaveDialogTitle = "Save album";
constexpr const char* kProjectExtension = ".qvp";
constexpr const char* kThumbnailSuffix = ".jpg";
// Pictures are shrunk to this before they are drawn into a project's icon.
constexpr int kIconSourceSize = 512;

bool Confirmed(const char* question, std::string_view argument) {
    return UserPrompt().Ask(qv::FillPlaceholder(question, argument), PromptButtons::YesNo, PromptIcon::Question) ==
           PromptAnswer::Yes;
}

// The folders in which missing pictures are looked for, kept for the whole run of the program.
class SearchFolders {
public:
    std::vector<std::string> List() {
        std::lock_guard lock(mutex_);
        return folders_;
    }
    void Add(const std::string& folder) {
        std::lock_guard lock(mutex_);
        folders_.push_back(folder);
    }

private:
    std::mutex mutex_;
    std::vector<std::string> folders_;
};

SearchFolders& MissingPictureFolders() {
    static SearchFolders folders;
    return folders;
}

// Whether a file can be created in the folder of path, found without touching path itself.
bool CanCreateBeside(const std::string& path) {
    if (qv::FolderExists(path)) return false;
    std::string folder = qv::ParentFolder(path);
    std::optional<qv::folders::PrivateFile> probe =
        qv::folders::PrivateFile::Create(folder.empty() ? "." : folder, ".qvp-probe-");
    if (!probe) return false;
    probe->Remove();
    return true;
}

bool SameLogFont(const QVFontBlock& a, const QVFontBlock& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily && a.lfFaceName == b.lfFaceName;
}

bool SameValue(int type, const QVParamValueInfo& a, const QVParamValueInfo& b) {
    if (type == QV_FONT) {
        if (!a.FontBlock || !b.FontBlock) return !a.FontBlock && !b.FontBlock;
        return SameLogFont(*a.FontBlock, *b.FontBlock);
    }
    return qv::AsciiEqualsNoCase(a.String.view(), b.String.view()) && a.Number == b.Number;
}

// The position of the first parameter of that name (with value entries when asked), or -1.
int FindParameter(const qv_vector<QVParamInfo>& params, std::string_view name, bool withValues) {
    for (int i = 0; i < params.Count; ++i)
        if (qv::AsciiEqualsNoCase(params[i].InternalName.view(), name) && (!withValues || !params[i].Values.empty()))
            return i;
    return -1;
}

int FirstOfKind(const QVParamInfo& param, std::initializer_list<int> kinds) {
    for (int i = 0; i < param.Values.Count; ++i)
        for (int kind : kinds)
            if (param.Values[i].Kind == kind) return i;
    return -1;
}

// The user's entry: the first of kind 4 that the template did not give itself (file parameters
// carry their destination name as a kind-4 entry of the template's own); -1 when there is none.
int UserEntry(const QVParamInfo& param, const QVParamInfo* current) {
    for (int i = 0; i < param.Values.Count; ++i) {
        const QVParamValueInfo& value = param.Values[i];
        if (value.Kind != QV_VALUE_INPUTED) continue;
        bool templates = current && i < current->Values.Count && current->Values[i].Kind == QV_VALUE_INPUTED &&
                         SameValue(param.Type, current->Values[i], value);
        if (!templates) return i;
    }
    return -1;
}

// A parameter the user changed from the template's current default, as the file keeps it; none
// for one the user did not set or left as the template gives it.
std::optional<ProjectSetting> ChangedSetting(const QVParamInfo& param, const qv_vector<QVParamInfo>& fresh) {
    int found = FindParameter(fresh, param.InternalName.view(), false);
    const QVParamInfo* current = found >= 0 ? &fresh[found] : nullptr;
    int user = UserEntry(param, current);
    if (user < 0) return std::nullopt;
    const QVParamValueInfo& value = param.Values[user];
    // A parameter the template no longer has is kept, should the template bring it back.
    if (current) {
        int reference = FirstOfKind(*current, {QV_VALUE_INPUTED, QV_VALUE_DEFAULT});
        bool appended = user == current->Values.Count;
        if (reference >= 0 && !appended && SameValue(param.Type, current->Values[reference], value)) return std::nullopt;
    }
    ProjectSetting setting{param.Type, param.Id, param.InternalName.str(), param.FriendlyName.str(),
                           param.Description.str(), qv::ProjectValue{}};
    if (param.Type == QV_FONT && value.FontBlock) {
        setting.Value->Font = qv::FontToAttributes(*value.FontBlock);
    } else {
        setting.Value->String = value.String.str();
        setting.Value->Number = value.Number;
    }
    return setting;
}

// Puts a restored value where the user's value belongs, so that saving writes it again.
void RestoreValue(QVParamInfo& param, const qv::ProjectValue& stored) {
    if (param.Type == QV_COMBOBOX) {
        bool offered = false;
        for (const QVParamValueInfo& entry : param.Values)
            offered = offered || qv::AsciiEqualsNoCase(entry.String.view(), stored.String);
        if (!offered) return;  // a choice the template no longer offers keeps the template's own
        for (QVParamValueInfo& entry : param.Values)
            entry.Kind = qv::AsciiEqualsNoCase(entry.String.view(), stored.String) ? QV_VALUE_INPUTED : QV_VALUE_ENUM;
        return;
    }
    int index = FirstOfKind(param, {QV_VALUE_INPUTED, QV_VALUE_DEFAULT});
    if (index < 0) {
        param.Values.PushBack(param.Values[param.Values.Count - 1]);
        index = param.Values.Count - 1;
    }
    QVParamValueInfo& entry = param.Values[index];
    entry.Kind = QV_VALUE_INPUTED;
    if (param.Type == QV_FONT) {
        if (!stored.Font) return;
        // Copies of an entry share its block; the restored font gets a block of its own.
        auto font = QVFontBlockRef(entry.FontBlock ? *entry.FontBlock : QVFontBlock());
        qv::ApplyFontAttributes(*stored.Font, *font);
        entry.FontBlock = std::move(font);
        return;
    }
    entry.String = stored.String.c_str();
    if (stored.Number) entry.Number = *stored.Number;
}

QImage IconFromPixels(const qv::LegacyThumbnail& thumbnail) {
    if (thumbnail.Empty()) return QImage();
    QImage picture(thumbnail.Width, thumbnail.Height, QImage::Format_ARGB32);
    for (int y = 0; y < thumbnail.Height; ++y)
        for (int x = 0; x < thumbnail.Width; ++x)
            picture.setPixel(x, y, thumbnail.Pixels[static_cast<size_t>(y) * thumbnail.Width + x]);
    return qv::MakeThumbnailIcon(picture, qv::kAlbumIconSize, qv::kAlbumIconPictureSize);
}

}  // namespace

int CQuiveraImpl::SaveProjectCommand() {
    if (!ProjectPath.IsEmpty() || MakeProjectPath()) {
        ProgressScope progress(*this, "Saving...");
        return SaveProject(ProjectPath.str());
    }
    if (UserPrompt().Ask(kNoProjectsFolderQuestion, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
        return QV_OK;
    qv::AppProfile profile = qv::AlbumProfile();
    std::string chosen;
    if (!UserPrompt().ChooseSaveFile(kSaveDialogTitle, kProjectFilter,
                                     profile.GetProfileString(qv::kPathsSection, qv::kProjectPathSetting), &chosen))
        return QV_OK;
    if (qv::FileName(chosen).find('.') == std::string::npos) chosen += kProjectExtension;
    profile.WriteProfileString(qv::kPathsSection, qv::kLastProjectPathSetting, chosen);
    int result;
    {
        ProgressScope progress(*this, "Saving...");
        result = SaveProject(chosen);
    }
    if (result == QV_OK) ProjectPath = chosen.c_str();
    return result;
}

int CQuiveraImpl::SaveProject(const std::string& path) {
    try {
        return WriteProject(path);
    } catch (const std::exception&) {
        return QV_E_OUT_OF_RESOURCES;
    }
}

int CQuiveraImpl::WriteProject(const std::string& path) {
    using namespace std::chrono_literals;
    if (SetProgress(0, "")) return QV_SAVE_CANCELLED;
    if (!CanCreateBeside(path)) return QV_E_CREATE_FILE;
    if (SetProgress(10, "")) return QV_SAVE_CANCELLED;

    CPluginInfo* plugin = SelectedPlugin();
    if (!plugin) return QV_E_NOT_FOUND;
    // A moment for the progress display to show.
    std::this_thread::sleep_for(50ms);
    if (SetProgress(30, "")) {
        std::this_thread::sleep_for(50ms);
        return QV_SAVE_CANCELLED;
    }

    ProjectDocument project;
    project.PluginFile = plugin->Path;
    project.PluginId = plugin->ID.str();
    project.PluginVersion = plugin->Version;  // the plug-in's build constant
    project.PluginPosition = PluginIndex;
    project.TemplateId = TemplateId;
    project.TemplateName = SelectedTemplateName();

    if (SetProgress(40, "")) return QV_SAVE_CANCELLED;
    project.AlbumName = GetAlbumTitle().str();
    project.AlbumPath = AlbumPath.str();
    project.Favorite = Favorite.str();
    project.ParameterCount = ParamCache.Count;
    // Only values that differ from the template's current defaults are kept.
    qv_vector<QVParamInfo> album = std::move(ParamCache);
    ParamCache.Clear();
    GetTemplateParams(nullptr);
    for (const QVParamInfo& param : album)
        if (std::optional<ProjectSetting> setting = ChangedSetting(param, ParamCache)) project.Settings.push_back(*setting);
    ParamCache = std::move(album);

    for (const AlbumImage& image : Images) {
        qv_string relative;
        MakeRelativePath(path.c_str(), image.Path, relative);
        project.Pictures.push_back(
            {image.Name.str(), image.Path.str(), relative.str(), image.Description.str(), image.Album.str()});
    }
    if (SetProgress(90, "")) return QV_SAVE_CANCELLED;

    std::string thumbnail = path + kThumbnailSuffix;
    if (!Images.empty() && qv::WriteProjectThumbnail(Images[0].Path.str(), thumbnail)) {
        project.ThumbnailFile = thumbnail;
    } else {
        std::remove(thumbnail.c_str());  // an older save's thumbnail would stand for this album
    }

    TiXmlDocument document;
    qv::BuildProjectXml(project, &document);
    if (!document.SaveFile(path)) return QV_E_WRITE_FILE;
    Modified = false;
    return QV_OK;
}

bool CQuiveraImpl::SelectPlugin(const std::string& id, bool interactive, int fallback) {
    for (size_t i = 0; i < Plugins.size(); ++i) {
        if (!qv::AsciiEqualsNoCase(Plugins[i].GetID(), id)) continue;
        PluginIndex = static_cast<int>(i);
        return true;
    }
    if (interactive) {
        if (!Confirmed(kMissingPluginQuestion, id)) return false;
        fallback = static_cast<int>(Plugins.size()) - 1;
    }
    PluginIndex = fallback >= 0 && fallback < static_cast<int>(Plugins.size()) ? fallback : -1;
    return true;
}

bool CQuiveraImpl::SelectTemplate(const std::string& name, bool ignoreCase, bool interactive, int fallback) {
    qv_vector<TemplateInfo> templates;
    ListTemplates(templates);
    for (const TemplateInfo& info : templates) {
        if (ignoreCase ? !qv::AsciiEqualsNoCase(info.Name.view(), name) : info.Name.view() != name) continue;
        TemplateId = info.Id;
        return true;
    }
    if (interactive) {
        if (!Confirmed(kMissingTemplateQuestion, name)) return false;
        fallback = templates.empty() ? -1 : templates[templates.Count - 1].Id;  // the last template
    }
    TemplateId = fallback;
    return true;
}

bool CQuiveraImpl::LoadProjectXml(const std::string& path, bool interactive) {
    try {
        ResetAlbum();
        TiXmlDocument document;
        ProjectDocument project;
        if (!document.LoadFile(path) || !qv::ReadProjectXml(document, &project)) return false;
        FileInfo = AlbumFileInfo();
        FileInfo.ProjectFile = path.c_str();
        FileInfo.PluginId = project.PluginId.c_str();
        std::string templateName = project.TemplateName.value_or("");
        FileInfo.TemplateName = templateName.c_str();

        if (!SelectPlugin(project.PluginId, interactive, -1)) return false;
        if (!SelectTemplate(templateName, true, interactive, -1)) return false;

        AlbumName = project.AlbumName.c_str();
        AlbumPath = qv::NormaliseSeparators(project.AlbumPath).c_str();
        Favorite = project.Favorite.c_str();
        FileInfo.AlbumName = AlbumName;
        FileInfo.AlbumPath = AlbumPath;
        FileInfo.Favorite = Favorite;

        ParamCache.Clear();
        GetTemplateParams(nullptr);
        for (const ProjectSetting& setting : project.Settings) {
            if (!setting.Value) continue;
            int found = FindParameter(ParamCache, setting.InternalName, true);
            if (found >= 0) RestoreValue(ParamCache[found], *setting.Value);
        }

        AddImportedPictures(path, project.Pictures, interactive);

        FileInfo.ImageCount = static_cast<int>(Images.size());
        QImage picture = qv::LoadPicture(path + kThumbnailSuffix, kIconSourceSize);
        if (picture.isNull() && !Images.empty()) picture = qv::LoadPicture(Images[0].Path.str(), kIconSourceSize);
        FileInfo.Thumbnail = qv::MakeThumbnailIcon(picture, qv::kAlbumIconSize, qv::kAlbumIconPictureSize);

        ProjectPath = path.c_str();
        Modified = false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void CQuiveraImpl::AddImportedPictures(const std::string& projectPath, const std::vector<qv::ProjectPicture>& pictures,
                                       bool interactive) {
    Images.clear();
    for (const qv::ProjectPicture& picture : pictures) {
        std::string path = qv::NormaliseSeparators(picture.Path);
        if (interactive && !qv::FileExists(path)) {
            const std::string& relative = picture.RelativePath.empty() ? picture.Path : picture.RelativePath;
            // After a cancel every later picture is taken as it is.
            if (!FindMissingImage(projectPath, relative, path, true)) interactive = false;
        }
        if (interactive && !qv::FileExists(path)) continue;
        AlbumImage image;
        image.Name = picture.Name.c_str();
        image.Description = picture.Description.c_str();
        image.Album = picture.Album.c_str();
        image.Path = path.c_str();
        image.Index = static_cast<int>(Images.size());
        Images.push_back(std::move(image));
    }
}

bool CQuiveraImpl::FindMissingImage(const std::string&, const std::string&, std::string& picturePath, bool interactive) {
    const std::string name = qv::FileName(qv::NormaliseSeparators(picturePath));
    for (;;) {
        for (const std::string& folder : MissingPictureFolders().List()) {
            std::string candidate = qv::JoinPath(folder, name);
            if (!name.empty() && qv::FileExists(candidate)) {
                picturePath = candidate;
                return true;
            }
        }
        if (!interactive) return true;
        PromptAnswer answer = UserPrompt().Ask(qv::FillPlaceholder(kMissingPictureQuestion, name), PromptButtons::YesNoCancel,
                                               PromptIcon::Question);
        if (answer == PromptAnswer::Cancel) return false;
        if (answer != PromptAnswer::Yes) return true;
        std::string chosen;
        if (UserPrompt().ChooseFolder(kSearchFolderTitle, qv::ParentFolder(qv::NormaliseSeparators(picturePath)), &chosen) &&
            !chosen.empty())
            MissingPictureFolders().Add(qv::NormaliseSeparators(chosen));
    }
}

int CQuiveraImpl::OpenProject(const std::string& path, bool interactive) {
    if (LoadProjectXml(path, interactive)) return QV_OK;
    try {
        return OpenLegacyProject(path, interactive);
    } catch (const std::exception&) {
        return QV_E_OUT_OF_RESOURCES;
    }
}

int CQuiveraImpl::OpenLegacyProject(const std::string& path, bool interactive) {
    ResetAlbum();
    FileInfo = AlbumFileInfo();
    FileInfo.ProjectFile = path.c_str();
    StreamRef file(::OpenFileStream(path, FileMode::Read));
    if (!file) return QV_E_READ_FILE;
    qv::LegacyProject project;
    int result = qv::ReadLegacyProject(file.get(), &project);
    FileInfo.ImageCount = project.PictureCount;
    FileInfo.PluginId = project.PluginId.c_str();
    if (result != QV_OK) return result;

    if (project.AlbumName.empty()) project.AlbumName = project.TemplateName;
    AlbumName = project.AlbumName.c_str();
    FileInfo.AlbumName = AlbumName;
    FileInfo.TemplateName = project.TemplateName.c_str();

    if (!SelectPlugin(project.PluginId, interactive, project.PluginIndex)) return QV_E_READ_FILE;
    if (!SelectTemplate(project.TemplateName, false, interactive, project.TemplateId)) return QV_E_READ_FILE;

    ParamCache.Clear();
    for (const QVParamInfo& param : project.Parameters) ParamCache.PushBack(param);

    if (project.HasPictures) AddImportedPictures(path, project.Pictures, interactive);
    FileInfo.Thumbnail = IconFromPixels(project.Thumbnail);

    if (!project.AlbumFolder.empty()) {
        AlbumPath = qv::NormaliseSeparators(project.AlbumFolder).c_str();
        Favorite = project.Favorite.c_str();
        FileInfo.AlbumPath = AlbumPath;
        FileInfo.Favorite = Favorite;
    }
    ProjectPath = path.c_str();
    Modified = false;
    return QV_OK;
}
