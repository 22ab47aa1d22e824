#include "session.h"

#include "target_folder.h"

namespace qv::wizard {

CWizardSession::CWizardSession(CQuiveraImpl& album) : album_(album) {}

bool CWizardSession::OutputFolderHasFiles() const {
    return !AlbumPath().empty() && HasVisibleEntries(AlbumPath());
}

std::string CWizardSession::Title() {
    return album_.GetAlbumTitle().str();
}

std::vector<std::string> CWizardSession::PicturePaths() const {
    std::vector<std::string> paths;
    for (const AlbumImage& image : album_.Images) paths.push_back(image.Path.str());
    return paths;
}

std::string CWizardSession::AlbumEntryFile() {
    qv_string url;
    return album_.GetAlbumEntryFile(url) == QV_OK ? url.str() : std::string();
}

int CWizardSession::ShowAlbum() {
    return album_.ShowAlbum();
}

void CWizardSession::SetFavorite(const std::string& favorite) {
    album_.SetFavorite(favorite.c_str());
}

qv_vector<TemplateInfo> CWizardSession::TemplatesOf(int pluginIndex) const {
    qv_vector<TemplateInfo> templates;
    if (pluginIndex < 0 || pluginIndex >= static_cast<int>(album_.Plugins.size())) return templates;
    if (IAlbumTemplateManager* manager = album_.Plugins[pluginIndex].Manager) manager->GetTemplates(&templates);
    return templates;
}

std::string CWizardSession::TemplatePreview(int pluginIndex, int templateId) {
    ClosePreviews();
    if (pluginIndex < 0 || pluginIndex >= static_cast<int>(album_.Plugins.size())) return {};
    IAlbumTemplateManager* manager = album_.Plugins[pluginIndex].Manager;
    qv_string path;
    if (!manager || manager->GetTemplatePreview(templateId, &path, &album_) == 0) return {};
    return path.str();
}

void CWizardSession::ClosePreviews() {
    for (const CPluginInfo& plugin : album_.Plugins)
        if (plugin.Manager) plugin.Manager->ClosePreview();
}

qv_vector<QVParamInfo> CWizardSession::Params() {
    qv_vector<QVParamInfo> params;
    album_.GetTemplateParams(&params);
    return params;
}

void CWizardSession::StartNewAlbum() {
    album_.ResetAlbum();
}

int CWizardSession::OpenProject(const std::string& path, bool fromList) {
    int result = RunLongOperation([&] { return album_.OpenProject(path, true); });
    if (result == QV_OK && fromList) album_.NewAlbum = false;
    return result;
}

void CWizardSession::SelectTemplate(int pluginIndex, int templateId) {
    if (pluginIndex == album_.PluginIndex && templateId == album_.TemplateId) return;
    album_.PluginIndex = pluginIndex;
    album_.TemplateId = templateId;
    album_.ParamCache.Clear();
    ContentChanged();
}

bool CWizardSession::Rename(const std::string& name) {
    return album_.SetAlbumName(name.c_str());
}

void CWizardSession::SetImages(std::vector<AlbumImage> images) {
    album_.Images = std::move(images);
    ContentChanged();
}

void CWizardSession::SetParams(const qv_vector<QVParamInfo>& params, bool changed) {
    album_.ParamCache = params;
    if (changed) ContentChanged();
}

void CWizardSession::SetOutputFolder(const std::string& folder) {
    if (album_.AlbumPath.str() == folder) return;
    album_.SetAlbumPath(folder.c_str());
    ContentChanged();
}

void CWizardSession::ContentChanged() {
    album_.Modified = true;
    album_.Generated = false;
}

int CWizardSession::Generate() {
    return RunLongOperation([this] { return album_.Generate(); });
}

int CWizardSession::Save() {
    return RunLongOperation([this] { return album_.SaveProjectCommand(); });
}

int CWizardSession::RunLongOperation(const std::function<int()>& operation) {
    ++busy_;
    int result = operation();
    --busy_;
    return result;
}

bool CWizardSession::RequestClose() {
    if (!Busy()) return true;
    closePending_ = true;
    if (cancel_) cancel_();
    return false;
}

void CWizardSession::Release() {
    album_.ReleaseAlbum();
}

}  // namespace qv::wizard
