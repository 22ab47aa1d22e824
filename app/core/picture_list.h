// The add-images page's picture rows: one row per picture with its path, title, description and
// sub-folder, in album order, as a Qt model for the page's two lists (thousands of rows, no widget
// per row).
//
// How the page uses it: one PictureListModel per page visit, filled by Load from the album when
// the page becomes active and handed back with ToAlbumImages (through the session) on Next, Back
// and before a picture file changes. The title list shows TitleColumn (editable), the path list
// PathColumn; both views share one QItemSelectionModel, so the selection is the same rows in
// both. The editing commands take the selected rows (any order, duplicates ignored) and answer
// the rows to select afterwards; moves reorder through layoutChanged, so persistent indexes and
// the selection follow the moved rows. Every change of the content emits contentChanged, which
// the page turns into the album's modified flag. Adding pictures is PictureIntake
// (picture_intake.h); turning and levels are PictureTagWriter (picture_tags.h).
#pragma once

#include <QAbstractTableModel>

#include <string>
#include <string_view>
#include <vector>

#include "album.h"

namespace qv::wizard {

struct PictureRow {
    std::string path;
    std::string title;
    std::string description;
    std::string subFolder;  // backslash-separated, as the album keeps it

    bool operator==(const PictureRow&) const = default;
};

class PictureListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { TitleColumn, PathColumn, ColumnCount };
    enum Role { PathRole = Qt::UserRole + 1, DescriptionRole, SubFolderRole };

    explicit PictureListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Editing a title in the title list: the new text (when not empty) becomes the title.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    int size() const { return static_cast<int>(rows_.size()); }
    const PictureRow& row(int index) const { return rows_.at(static_cast<size_t>(index)); }
    const std::vector<PictureRow>& rows() const { return rows_; }

    // --- Filling and handing back. Load and Clear do not count as changes.
    void Load(const std::vector<AlbumImage>& images);
    void Clear();
    // The rows as album pictures: title, path, description, sub-folder, index = position.
    std::vector<AlbumImage> ToAlbumImages() const;
    // Appends the rows at the end in one step.
    void Append(std::vector<PictureRow> rows);

    // --- Editing. Rows outside the list are ignored.
    void Remove(const std::vector<int>& rows);
    // Each answers the moved rows' new positions (the selection to show); nothing moves, and the
    // rows are answered as they were, when a move up starts at row 0 or a move down at the last.
    std::vector<int> MoveUp(const std::vector<int>& rows);
    std::vector<int> MoveDown(const std::vector<int>& rows);
    std::vector<int> MoveToTop(const std::vector<int>& rows);
    std::vector<int> MoveToBottom(const std::vector<int>& rows);

    bool SetTitle(int row, const std::string& title);
    bool SetDescription(int row, std::string description);
    // The description box's text, cleaned (CleanDescription), becomes the row's description.
    bool StoreDescription(int row, std::string_view text) { return SetDescription(row, CleanDescription(text)); }
    void ClearAllTitles();
    void ClearAllDescriptions();
    // Every title with a dot is cut before its last dot.
    void StripTitleExtensions();

    // The longest common beginning of the selected rows' sub-folders ("" for no rows).
    std::string CommonSubFolder(const std::vector<int>& rows) const;
    // Sets the typed sub-folder (NormaliseSubFolder) on the rows.
    void SetSubFolder(const std::vector<int>& rows, std::string_view typed);

    // Line breaks at both ends removed, every double quote and tab turned into a blank.
    static std::string CleanDescription(std::string_view text);
    // Forward slashes turned into backslashes, one leading and one trailing backslash removed.
    static std::string NormaliseSubFolder(std::string_view typed);

signals:
    void contentChanged();

private:
    // The rows sorted, without duplicates and rows outside the list.
    std::vector<int> ValidRows(const std::vector<int>& rows) const;
    // Puts rows_ into the order given (order[i] = old row now at i), keeping persistent indexes.
    void Reorder(const std::vector<int>& order);
    // Moves each row by offset (negative: up), one after the other in the given order; answers the
    // new positions.
    std::vector<int> MoveEach(const std::vector<int>& sortedRows, int offset);
    void ChangedAll(int column);

    std::vector<PictureRow> rows_;
};

}  // namespace qv::wizard
