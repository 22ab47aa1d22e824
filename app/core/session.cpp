#include "session.h"

#include <filesystem>

namespace qv::wizard {

CWizardSession::CWizardSession(CQuiveraImpl& album) : album_(album) {}

bool CWizardSession::OutputFolderHasFiles() const {
    std::error_code error;
    std::filesystem::directory_iterator entries(AlbumPath(), error);
    if (error || AlbumPath().empty()) return false;
    for (const std::filesystem::directory_entry& entry : entries)
        if (!entry.path().filename().string().starts_with('.')) return true;
    return false;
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

void CWizardSession::SetParams(const qv_vector<QVParamInfo>& params) {
    album_.ParamCache = params;
    ContentChanged();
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
