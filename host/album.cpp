#include "album.h"

#include <unistd.h>

#include "album_settings.h"
#include "folders.h"
#include "module.h"
#include "paths.h"
#include "text.h"
#include "user_prompt.h"

namespace {

constexpr const char* kTitleParameter = "Title";

// The resize methods of the built-in parameter, with the interpolation mode each stands for.
struct ResizeMethod {
    const char* name;
    int mode;
};
constexpr ResizeMethod kResizeMethods[] = {{"Nearest Neighbor", 5}, {"Bilinear", 6}, {"Bicubic", 7}};

// Splits an absolute path into its names.
std::vector<std::string> PathNames(std::string_view path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) names.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return names;
}

// Where the projects folder goes by default: beside the program when its folder can be written
// to, otherwise in the user's data folder.
std::string DefaultProjectsFolder() {
    std::string beside = qv::JoinPath(qv::ProgramFolder(), "Projects");
    if (qv::CreateFolders(beside) && access(beside.c_str(), W_OK) == 0) return beside;
    return qv::folders::ProgramFolderOf(qv::folders::UserFolder::Data, "Projects");
}

}  // namespace

CQuiveraImpl::ProgressScope::ProgressScope(CQuiveraImpl& album, const char* title) : album_(album) {
    if (!album_.progressDisplay_ || album_.Progress) return;
    album_.progressDisplay_->Show(title);
    album_.Progress = album_.progressDisplay_;
    shown_ = true;
}

CQuiveraImpl::ProgressScope::~ProgressScope() {
    if (!shown_) return;
    album_.Progress->Hide();
    album_.Progress = nullptr;
}

CQuiveraImpl::CQuiveraImpl() = default;

CQuiveraImpl::~CQuiveraImpl() {
    PluginManager.ReleasePlugins(Plugins);
}

bool CQuiveraImpl::InitPlugins() {
    PluginIndex = -1;
    TemplateId = -1;
    AlbumName.Clear();
    Modified = false;
    NewAlbum = true;
    return PluginManager.Init(false) && PluginManager.EnumPlugins(Plugins) == QV_OK;
}

void CQuiveraImpl::ResetAlbum() {
    Images.clear();
    ParamCache.Clear();
    PluginManager.ReleasePlugins(Plugins);
    AlbumPath.Clear();
    Favorite.Clear();
    InitPlugins();  // clears the selection and the name as well
    Generated = false;
    ProjectPath.Clear();
}

void CQuiveraImpl::ReleaseAlbum() {
    PluginManager.ReleasePlugins(Plugins);
    Images.clear();
    ParamCache.Clear();
}

int CQuiveraImpl::Generate() {
    CPluginInfo* plugin = SelectedPlugin();
    if (!plugin || TemplateId < 0) return QV_FAILED;
    int result;
    {
        ProgressScope progress(*this, "Generating album...");
        result = plugin->Manager->Generate(TemplateId, this);
    }
    if (result == QV_OK) Generated = true;
    return result;
}

qv_string CQuiveraImpl::GetAlbumTitle() {
    if (!AlbumName.IsEmpty() && (Generated || !AlbumPath.IsEmpty())) return AlbumName;
    for (const QVParamInfo& param : ParamCache) {
        if (!qv::AsciiEqualsNoCase(param.InternalName.view(), kTitleParameter)) continue;
        AlbumName = param.Values.empty() ? qv_string() : param.Values[0].String;
        return AlbumName;
    }
    if (TemplateId < 0) return qv_string();
    std::optional<std::string> templateName = SelectedTemplateName();
    if (!templateName) return qv_string();
    AlbumName = templateName->c_str();
    return AlbumName;
}

bool CQuiveraImpl::SetAlbumName(const qv_string& name) {
    if (name.IsEmpty()) return false;
    AlbumName = name;
    return true;
}

void CQuiveraImpl::SetAlbumPath(const qv_string& path) {
    AlbumPath = path;
}

void CQuiveraImpl::SetFavorite(const qv_string& favorite) {
    Favorite = favorite;
}

qv_string CQuiveraImpl::GetAlbumPath() const {
    return AlbumPath;
}

void CQuiveraImpl::GetAlbumFileInfo(AlbumFileInfo& info) const {
    info = FileInfo;
}

CPluginInfo* CQuiveraImpl::SelectedPlugin() {
    if (PluginIndex < 0 || PluginIndex >= static_cast<int>(Plugins.size())) return nullptr;
    CPluginInfo& plugin = Plugins[static_cast<size_t>(PluginIndex)];
    return plugin.Manager ? &plugin : nullptr;
}

int CQuiveraImpl::ListTemplates(qv_vector<TemplateInfo>& templates) {
    CPluginInfo* plugin = SelectedPlugin();
    if (!plugin) return QV_E_PLUGIN_ID;
    return plugin->Manager->GetTemplates(&templates);
}

std::optional<std::string> CQuiveraImpl::SelectedTemplateName() {
    qv_vector<TemplateInfo> templates;
    ListTemplates(templates);
    for (const TemplateInfo& info : templates)
        if (info.Id == TemplateId) return info.Name.str();
    return std::nullopt;
}

int CQuiveraImpl::ShowAlbum() {
    CPluginInfo* plugin = SelectedPlugin();
    if (!plugin) return QV_FAILED;
    return plugin->Manager->LaunchAlbum(TemplateId, &AlbumPath);
}

int CQuiveraImpl::GetAlbumEntryFile(qv_string& url) {
    CPluginInfo* plugin = SelectedPlugin();
    if (!plugin) return QV_FAILED;
    return plugin->Manager->GetAlbumUrl(TemplateId, &AlbumPath, &url);
}

bool CQuiveraImpl::QueryTemplateOption() {
    CPluginInfo* plugin = SelectedPlugin();
    return plugin && plugin->Manager->HasFolderSupport(TemplateId);
}

bool CQuiveraImpl::MakeRelativePath(const qv_string& fromFile, const qv_string& toFile, qv_string& relative) {
    std::string from = qv::NormaliseSeparators(fromFile.view());
    std::string to = qv::NormaliseSeparators(toFile.view());
    if (from.empty() || to.empty() || (from.front() == '/') != (to.front() == '/')) return false;
    std::vector<std::string> fromNames = PathNames(from);
    std::vector<std::string> toNames = PathNames(to);
    if (fromNames.empty() || toNames.empty()) return false;
    fromNames.pop_back();  // the folder of the file it starts from
    size_t common = 0;
    while (common < fromNames.size() && common + 1 < toNames.size() && fromNames[common] == toNames[common]) ++common;
    std::string text = common == fromNames.size() ? "./" : "";
    for (size_t i = common; i < fromNames.size(); ++i) text += "../";
    for (size_t i = common; i < toNames.size(); ++i) text += toNames[i] + (i + 1 < toNames.size() ? "/" : "");
    relative = text.c_str();
    return true;
}

bool CQuiveraImpl::MakeProjectPath() {
    std::string folder = qv::ProjectsFolder();
    if (folder.empty()) return false;
    std::string title = GetAlbumTitle().str();
    if (ProjectPath.IsEmpty()) {
        std::string answer = title;
        if (UserPrompt().AskText("Please name your new album", &answer) && !answer.empty()) {
            AlbumName = answer.c_str();
            title = answer;
        }
    }
    if (title.empty()) return false;  // a project named ".qvp" would be hidden
    std::string name = qv::ProjectFileName(title);
    std::string path = folder + name + ".qvp";
    for (int number = 0; qv::FileExists(path) || qv::FolderExists(path); ++number)
        path = folder + name + std::to_string(number) + ".qvp";
    ProjectPath = path.c_str();
    return true;
}

void CQuiveraImpl::AddBuiltinParams() {
    qv::AppProfile profile = qv::AlbumProfile();
    QVParamInfo quality;
    quality.Id = ParamCache.Count;
    quality.InternalName = qv::kJpegQualitySetting;
    quality.FriendlyName = "JPEG Quality (%)";
    quality.Description = "Adjust the JPEG quality of the resulting images";
    quality.Type = QV_INT_RANGE;
    quality.Values.PushBack(ParamValue(QV_VALUE_MIN, 1));
    quality.Values.PushBack(ParamValue(QV_VALUE_MAX, 100));
    quality.Values.PushBack(
        ParamValue(QV_VALUE_DEFAULT, profile.GetProfileInt(qv::kSettingsSection, qv::kJpegQualitySetting, 75)));
    ParamCache.PushBack(quality);

    // Each entry's number is the interpolation mode it stands for, which the plug-ins apply.
    int mode = profile.GetProfileInt(qv::kSettingsSection, qv::kInterpolationModeSetting, 5);
    QVParamInfo method;
    method.Id = ParamCache.Count;
    method.InternalName = qv::kInterpolationModeSetting;
    method.FriendlyName = "Resize method";
    method.Description = "Select resizing method";
    method.Type = QV_COMBOBOX;
    for (const ResizeMethod& entry : kResizeMethods)
        method.Values.PushBack(ParamValue(entry.mode == mode ? QV_VALUE_DEFAULT : QV_VALUE_ENUM, entry.mode, entry.name));
    ParamCache.PushBack(method);
}

int CQuiveraImpl::GetTemplateParams(qv_vector<QVParamInfo>* params) {
    try {
        if (ParamCache.empty()) {
            CPluginInfo* plugin = SelectedPlugin();
            if (!plugin || TemplateId < 0) return QV_FAILED;
            plugin->Manager->GetTemplateParams(TemplateId, &ParamCache);
            AddBuiltinParams();
        }
        if (params) *params = ParamCache;
        return QV_OK;
    } catch (...) {
        return QV_FAILED;
    }
}

IGraphicProcessor* CQuiveraImpl::GetGraphicProcessor() {
    return &Processor;
}

bool CQuiveraImpl::SetProgress(int percent, const char* text) {
    if (!Progress) return false;
    bool cancelled = Progress->SetProgress(percent, text && *text ? text : nullptr);
    return Progress->PumpMessages() || cancelled;
}

void CQuiveraImpl::Reserved() {}

namespace qv {

std::string ProjectsFolder() {
    AppProfile profile = AlbumProfile();
    std::string folder = NormaliseSeparators(profile.GetProfileString(kPathsSection, kProjectPathSetting));
    if (folder.empty()) {
        folder = DefaultProjectsFolder();
        if (folder.empty() || !CreateFolders(folder)) return std::string();
        folder += '/';
        profile.WriteProfileString(kPathsSection, kProjectPathSetting, folder);
    }
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string ProjectFileName(std::string_view title) {
    constexpr std::string_view kReplaced = " ;:$\"'.,\\/&^@#!~`()-=|";
    std::string name(title);
    for (char& c : name)
        if (kReplaced.find(c) != std::string_view::npos) c = '_';
    return name;
}

}  // namespace qv
