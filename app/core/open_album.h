// The open-album page's logic: the list of saved projects (a list model that the page's view
// shows, filled at once from the file names and completed by the loader) and what the page does
// with a project: open it, delete it, rename it, view the album, print its pictures.
//
// Every operation that reads or writes a project file on the interface thread holds the loader
// first, so that the loader never reads a file half written.
#pragma once

#include <QAbstractListModel>
#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "album_loader.h"
#include "session.h"
#include "settings.h"

namespace qv::wizard {

namespace text {
inline constexpr int kSelectAlbumFirst = 183;
inline constexpr int kAlbumFilter = 184;
inline constexpr int kDeleteAlbumQuestion = 186;
inline constexpr int kDeleteFailed = 187;
inline constexpr int kRenameFailed = 189;
inline constexpr int kSelectAlbumToDelete = 1095;
inline constexpr int kPrintMenuItem = 32798;
}  // namespace text

// One saved project of the list.
struct AlbumEntry {
    std::string projectFile;
    int64_t lastWrite = 0;                  // seconds
    std::string text;                       // the file name without extension, then the album name
    std::optional<AlbumFileInfo> summary;   // once the project was read
};

class AlbumListModel final : public QAbstractListModel {
public:
    static constexpr int kProjectFileRole = Qt::UserRole + 1;

    explicit AlbumListModel(WizardSettings settings = {});
    ~AlbumListModel() override;

    // Stops the loader, lists the projects folder's *.qvp files newest first and starts the
    // loader on them. The row to select: the one of Settings\LastAlbumOpen, else 0; -1 when empty.
    int Fill();
    // Stops the loader and empties the list.
    void Clear();
    CAlbumLoader& loader() { return loader_; }

    const AlbumEntry& Entry(int row) const { return entries_.at(static_cast<size_t>(row)); }
    // The row of a project file, -1 when it is not listed.
    int Row(const std::string& projectFile) const;
    void Remove(int row);
    // The project's summary; the entry shows the album's name and icon.
    void SetSummary(int row, const AlbumFileInfo& info);

    // Image 0 of the list: what an entry shows until it has an icon of its own.
    void SetPlaceholderIcon(const QImage& icon) { placeholder_ = icon; }
    // A label edited in the view is handed here; the list's own text is never changed by it.
    void SetRenameHandler(std::function<void(int row, const std::string& text)> handler) {
        rename_ = std::move(handler);
    }

    // "Album "<name>"\nContains <n> images.\nTemplate: "<template>"", for an entry with a summary.
    std::string InfoTip(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void Apply(const LoadedAlbum& album);

    WizardSettings settings_;
    std::vector<AlbumEntry> entries_;
    QImage placeholder_;
    std::function<void(int, const std::string&)> rename_;
    CAlbumLoader loader_;  // last: stopped before the entries go
};


// A program found through its "Program path" value under Software\Marbrook\<name>.
struct SiblingProgram {
    bool found = false;
    std::string folder;
};
SiblingProgram FindSiblingProgram(const std::string& name);

class OpenAlbumController {
public:
    OpenAlbumController(CWizardSession& session, AlbumListModel& list, WizardSettings settings = {});

    // Reads where Ombrel (the printer) and Lumivo (the enhancer) are.
    void FindSiblingPrograms();
    const SiblingProgram& printer() const { return printer_; }
    const SiblingProgram& enhancer() const { return enhancer_; }

    // The session's album opens the project of a row (-1: none selected). 0 when it did (the
    // album no longer counts as new, LastAlbumOpen names it); else the text number to show.
    int OpenEntry(int row);
    // The same for a project chosen in the file dialog, which is remembered in LastProjectPath.
    int OpenFile(const std::string& projectFile);
    // Where the file dialog starts: LastProjectPath, else ProjectPath.
    std::string FindStartFolder() const;

    // Deletes a row's project file and removes the row either way; the message to show with
    // kDeleteFailed ("" when deleted).
    std::string Delete(int row);

    // Opens the project with an album of its own, sets the name and saves it, then moves the
    // album's favourites shortcut to the new title. 0 when renamed; else the failing step's
    // result (the number kRenameFailed shows). The row then shows the new name.
    int Rename(int row, const std::string& name);

    // True when the row's album has a folder that exists.
    bool CanView(int row) const;
    // Has the album's plug-in show it: the plug-in's answer, below 0 when it cannot.
    int View(int row);

    // Writes the pictures of the row's album (none: -1) into a list file and starts Ombrel on it;
    // without a row Ombrel starts alone. False when nothing was started.
    bool Print(int row);

    // What the properties dialog shows of a row, read with the project opened: the entry's
    // record (the project's own when the list has none yet) and the album's plug-in by name,
    // by id when it is not installed. nullopt when there is neither record.
    struct AlbumProperties {
        AlbumFileInfo record;
        std::string plugin;
    };
    std::optional<AlbumProperties> Properties(int row);

private:
    // A temporary album of its own opened on a project, without questions; null when it fails.
    std::unique_ptr<CQuiveraImpl> OpenTemporary(const std::string& projectFile, int* result = nullptr);
    int OpenIntoSession(const std::string& projectFile);

    CWizardSession& session_;
    AlbumListModel& list_;
    WizardSettings settings_;
    SiblingProgram printer_;
    SiblingProgram enhancer_;
};

}  // namespace qv::wizard
