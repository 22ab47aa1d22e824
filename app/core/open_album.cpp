#include "open_album.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "folders.h"
#include "paths.h"
#include "process.h"
#include "registry.h"
#include "string_table.h"
#include "target_folder.h"
#include "text.h"

namespace qv::wizard {

namespace {

constexpr const char* kProjectExtension = ".qvp";

int64_t LastWriteSeconds(const std::filesystem::path& file) {
    std::error_code error;
    auto time = std::filesystem::last_write_time(file, error);
    if (error) return 0;
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace

// --- AlbumListModel

AlbumListModel::AlbumListModel(WizardSettings settings)
    : settings_(std::move(settings)), loader_([this](const LoadedAlbum& album) { Apply(album); }) {}

AlbumListModel::~AlbumListModel() {
    loader_.Stop();
}

int AlbumListModel::Fill() {
    Clear();
    std::string folder = settings_.ProjectsFolder();
    std::string lastOpen = settings_.Get(setting::LastAlbumOpen);
    std::vector<AlbumEntry> entries;
    std::error_code error;
    if (!folder.empty()) {
        for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
            if (file.path().extension() != kProjectExtension || !file.is_regular_file(error)) continue;
            AlbumEntry entry;
            entry.projectFile = file.path().string();
            entry.lastWrite = LastWriteSeconds(file.path());
            entry.text = file.path().stem().string();
            entries.push_back(std::move(entry));
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const AlbumEntry& a, const AlbumEntry& b) {
        return a.lastWrite != b.lastWrite ? a.lastWrite > b.lastWrite : a.projectFile < b.projectFile;
    });
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();

    std::vector<std::string> files;
    for (const AlbumEntry& entry : entries_) files.push_back(entry.projectFile);
    loader_.Start(std::move(files));

    if (entries_.empty()) return -1;
    for (size_t row = 0; row < entries_.size(); ++row)
        if (AsciiEqualsNoCase(entries_[row].projectFile, lastOpen)) return static_cast<int>(row);
    return 0;
}

void AlbumListModel::Clear() {
    loader_.Stop();
    beginResetModel();
    entries_.clear();
    endResetModel();
}

int AlbumListModel::Row(const std::string& projectFile) const {
    for (size_t row = 0; row < entries_.size(); ++row)
        if (entries_[row].projectFile == projectFile) return static_cast<int>(row);
    return -1;
}

void AlbumListModel::Remove(int row) {
    if (row < 0 || row >= rowCount()) return;
    beginRemoveRows({}, row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
}

void AlbumListModel::SetSummary(int row, const AlbumFileInfo& info) {
    if (row < 0 || row >= rowCount()) return;
    AlbumEntry& entry = entries_[static_cast<size_t>(row)];
    entry.summary = info;
    entry.summary->ProjectFile = entry.projectFile.c_str();
    entry.text = info.AlbumName.str();
    QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

void AlbumListModel::Apply(const LoadedAlbum& album) {
    int row = Row(album.projectFile);
    // A project deleted meanwhile is gone; one the page has read itself keeps what it read.
    if (row < 0 || entries_[static_cast<size_t>(row)].summary) return;
    if (album.opened) SetSummary(row, album.info);
    else Remove(row);
}

std::string AlbumListModel::InfoTip(int row) const {
    if (row < 0 || row >= rowCount() || !Entry(row).summary) return {};
    const AlbumFileInfo& info = *Entry(row).summary;
    char count[64];
    std::snprintf(count, sizeof count, "Contains %i images.\n", info.ImageCount);
    return "Album \"" + info.AlbumName.str() + "\"\n" + count + "Template: \"" + info.TemplateName.str() + "\"";
}

int AlbumListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant AlbumListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const AlbumEntry& entry = Entry(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString::fromStdString(entry.text);
    case Qt::DecorationRole:
        return entry.summary && !entry.summary->Thumbnail.isNull() ? entry.summary->Thumbnail : placeholder_;
    case Qt::ToolTipRole: {
        std::string tip = InfoTip(index.row());
        return tip.empty() ? QVariant() : QString::fromStdString(tip);
    }
    case kProjectFileRole: return QString::fromStdString(entry.projectFile);
    default: return {};
    }
}

bool AlbumListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role == Qt::EditRole && index.isValid() && rename_) rename_(index.row(), value.toString().toStdString());
    return false;  // the text changes only when the album was renamed
}

Qt::ItemFlags AlbumListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// --- Sibling programs

SiblingProgram FindSiblingProgram(const std::string& name) {
    SiblingProgram program;
    ScopedKey key;
    if (RegOpenKey(HKEY_CURRENT_USER, "Software\\Marbrook\\" + name, KEY_READ | KEY_WRITE, key.out()) != ERROR_SUCCESS)
        return program;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (RegQueryValue(key.get(), "Program path", &type, &data) != ERROR_SUCCESS || type != REG_SZ) return program;
    program.found = true;
    program.folder = RegValueText(data);
    return program;
}

// --- OpenAlbumController

OpenAlbumController::OpenAlbumController(CWizardSession& session, AlbumListModel& list, WizardSettings settings)
    : session_(session), list_(list), settings_(std::move(settings)) {}

void OpenAlbumController::FindSiblingPrograms() {
    printer_ = FindSiblingProgram("Ombrel");
    enhancer_ = FindSiblingProgram("Lumivo");
}

int OpenAlbumController::OpenIntoSession(const std::string& projectFile) {
    int result;
    {
        CAlbumLoader::Hold hold(list_.loader());
        result = session_.OpenProject(projectFile, true);
    }
    return result == QV_OK ? 0 : text::kOpenAlbumFailed;
}

int OpenAlbumController::OpenEntry(int row) {
    if (row < 0 || row >= list_.rowCount()) return text::kSelectAlbumFirst;
    int message = OpenIntoSession(list_.Entry(row).projectFile);
    if (message == 0) settings_.Set(setting::LastAlbumOpen, session_.album().ProjectPath.str());
    return message;
}

int OpenAlbumController::OpenFile(const std::string& projectFile) {
    settings_.Set(setting::LastProjectPath, projectFile);
    return OpenIntoSession(projectFile);
}

std::string OpenAlbumController::FindStartFolder() const {
    std::string last = settings_.Get(setting::LastProjectPath);
    return last.empty() ? settings_.ProjectsFolder() : last;
}

std::string OpenAlbumController::Delete(int row) {
    if (row < 0 || row >= list_.rowCount()) return {};
    std::string projectFile = list_.Entry(row).projectFile;
    bool deleted;
    {
        CAlbumLoader::Hold hold(list_.loader());
        std::error_code error;
        deleted = std::filesystem::remove(projectFile, error);
        if (deleted) std::filesystem::remove(projectFile + ".jpg", error);  // its thumbnail
    }
    list_.Remove(row);
    return deleted ? std::string() : FillPlaceholder(LoadString(text::kDeleteFailed), projectFile);
}

std::unique_ptr<CQuiveraImpl> OpenAlbumController::OpenTemporary(const std::string& projectFile, int* result) {
    auto album = std::make_unique<CQuiveraImpl>();
    int opened = album->OpenProject(projectFile, false);
    if (result) *result = opened;
    if (opened != QV_OK) return nullptr;
    return album;
}

int OpenAlbumController::Rename(int row, const std::string& name) {
    if (row < 0 || row >= list_.rowCount()) return QV_E_NOT_FOUND;
    const std::string projectFile = list_.Entry(row).projectFile;
    CAlbumLoader::Hold hold(list_.loader());
    int result = QV_OK;
    std::unique_ptr<CQuiveraImpl> album = OpenTemporary(projectFile, &result);
    if (!album) return result == QV_OK ? QV_FAILED : result;
    if (!album->SetAlbumName(name.c_str())) return QV_E_INVALID_PARAMETER;
    // The name the user gives stands, also for an album without a folder whose title would
    // otherwise come from its Title parameter.
    album->Generated = true;
    result = album->SaveProjectCommand();
    if (result != QV_OK) return result;
    if (!album->Favorite.IsEmpty()) {
        std::string subFolder = settings_.Get(setting::FavoritesPath);
        std::string title = album->GetAlbumTitle().str();
        std::string from = FavoriteLinkPath(subFolder, album->Favorite.str());
        std::string to = FavoriteLinkPath(subFolder, title);
        std::error_code error;
        if (!from.empty() && !to.empty() && std::filesystem::exists(from, error)) {
            std::filesystem::rename(from, to, error);
            if (!error) {
                album->SetFavorite(title.c_str());
                album->SaveProjectCommand();
            }
        }
    }
    AlbumFileInfo info;
    album->GetAlbumFileInfo(info);
    info.AlbumName = album->AlbumName;
    info.Favorite = album->Favorite;
    if (list_.Entry(row).summary) info.Thumbnail = list_.Entry(row).summary->Thumbnail;
    album->ReleaseAlbum();
    list_.SetSummary(row, info);
    return QV_OK;
}

bool OpenAlbumController::CanView(int row) const {
    if (row < 0 || row >= list_.rowCount() || !list_.Entry(row).summary) return false;
    std::string folder = list_.Entry(row).summary->AlbumPath.str();
    return !folder.empty() && FolderExists(folder);
}

int OpenAlbumController::View(int row) {
    if (!CanView(row)) return QV_FAILED;
    CAlbumLoader::Hold hold(list_.loader());
    std::unique_ptr<CQuiveraImpl> album = OpenTemporary(list_.Entry(row).projectFile);
    if (!album) return QV_FAILED;
    int result = album->ShowAlbum();
    album->ReleaseAlbum();
    return result;
}

bool OpenAlbumController::Print(int row) {
    std::string program = JoinPath(printer_.folder, "ombrel");
    if (row < 0) return StartProgram(program, {});
    std::unique_ptr<CQuiveraImpl> album;
    {
        CAlbumLoader::Hold hold(list_.loader());
        album = OpenTemporary(list_.Entry(row).projectFile);
    }
    if (!album) return false;
    std::string folder = folders::CreatePrivateFolder("qv-print-");
    if (folder.empty()) return false;
    std::string listFile = JoinPath(folder, "jx_" + MakeSafeFileName(album->GetAlbumTitle().str()));
    {
        std::ofstream out(listFile, std::ios::trunc);
        for (const AlbumImage& image : album->Images) out << image.Path.str() << '\n';
        out.close();
        if (!out) return false;
    }
    album->ReleaseAlbum();
    return StartProgram(program, {"\\b", listFile});
}

std::optional<OpenAlbumController::AlbumProperties> OpenAlbumController::Properties(int row) {
    if (row < 0 || row >= list_.rowCount()) return std::nullopt;
    std::unique_ptr<CQuiveraImpl> album;
    {
        CAlbumLoader::Hold hold(list_.loader());
        album = OpenTemporary(list_.Entry(row).projectFile);
    }
    AlbumProperties shown;
    if (list_.Entry(row).summary) {
        shown.record = *list_.Entry(row).summary;
    } else if (album) {
        album->GetAlbumFileInfo(shown.record);
    } else {
        return std::nullopt;
    }
    shown.plugin = shown.record.PluginId.str();
    if (!album) return shown;
    for (const CPluginInfo& plugin : album->Plugins)
        if (AsciiEqualsNoCase(plugin.ID.str(), shown.plugin) && !plugin.Name.IsEmpty()) shown.plugin = plugin.Name.str();
    album->ReleaseAlbum();
    return shown;
}

}  // namespace qv::wizard
