#include "picture_list.h"

#include <algorithm>
#include <numeric>

namespace qv::wizard {

PictureListModel::PictureListModel(QObject* parent) : QAbstractTableModel(parent) {}

int PictureListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size(); }

int PictureListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PictureListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= size()) return {};
    const PictureRow& picture = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(index.column() == TitleColumn ? picture.title : picture.path);
    case Qt::ToolTipRole:
    case PathRole:
        return QString::fromStdString(picture.path);
    case DescriptionRole:
        return QString::fromStdString(picture.description);
    case SubFolderRole:
        return QString::fromStdString(picture.subFolder);
    default:
        return {};
    }
}

Qt::ItemFlags PictureListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == TitleColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

bool PictureListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != TitleColumn) return false;
    const std::string title = value.toString().toStdString();
    return !title.empty() && SetTitle(index.row(), title);
}

void PictureListModel::Load(const std::vector<AlbumImage>& images) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(images.size());
    for (const AlbumImage& image : images)
        rows_.push_back({image.Path.str(), image.Name.str(), image.Description.str(), image.Album.str()});
    endResetModel();
}

void PictureListModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

std::vector<AlbumImage> PictureListModel::ToAlbumImages() const {
    std::vector<AlbumImage> images(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        images[i].Name = rows_[i].title;
        images[i].Path = rows_[i].path;
        images[i].Description = rows_[i].description;
        images[i].Album = rows_[i].subFolder;
        images[i].Index = static_cast<int>(i);
    }
    return images;
}

void PictureListModel::Append(std::vector<PictureRow> rows) {
    if (rows.empty()) return;
    beginInsertRows({}, size(), size() + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
    emit contentChanged();
}

std::vector<int> PictureListModel::ValidRows(const std::vector<int>& rows) const {
    std::vector<int> valid;
    for (int row : rows)
        if (row >= 0 && row < size()) valid.push_back(row);
    std::sort(valid.begin(), valid.end());
    valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
    return valid;
}

void PictureListModel::Remove(const std::vector<int>& rows) {
    const std::vector<int> doomed = ValidRows(rows);
    if (doomed.empty()) return;
    // From the bottom, one contiguous run at a time, so the rows above keep their numbers.
    for (size_t end = doomed.size(); end > 0;) {
        size_t begin = end - 1;
        while (begin > 0 && doomed[begin - 1] == doomed[begin] - 1) --begin;
        const int first = doomed[begin], last = doomed[end - 1];
        beginRemoveRows({}, first, last);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
        end = begin;
    }
    emit contentChanged();
}

void PictureListModel::Reorder(const std::vector<int>& order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newPosition(order.size());
    for (size_t i = 0; i < order.size(); ++i) newPosition[static_cast<size_t>(order[i])] = static_cast<int>(i);
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& index : persistent)
        moved.append(this->index(newPosition[static_cast<size_t>(index.row())], index.column()));
    changePersistentIndexList(persistent, moved);
    std::vector<PictureRow> reordered;
    reordered.reserve(rows_.size());
    for (int old : order) reordered.push_back(std::move(rows_[static_cast<size_t>(old)]));
    rows_ = std::move(reordered);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit contentChanged();
}

std::vector<int> PictureListModel::MoveEach(const std::vector<int>& sortedRows, int offset) {
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    // Moving up from the first row (or down from the last) leaves the rows not yet moved where
    // they were, so each row's position when its turn comes is its original one.
    auto moveOne = [&](int row) {
        const int target = row + offset;
        const int old = order[static_cast<size_t>(row)];
        order.erase(order.begin() + row);
        order.insert(order.begin() + target, old);
    };
    if (offset < 0)
        std::for_each(sortedRows.begin(), sortedRows.end(), moveOne);
    else
        std::for_each(sortedRows.rbegin(), sortedRows.rend(), moveOne);
    Reorder(order);
    std::vector<int> moved;
    for (int row : sortedRows) moved.push_back(row + offset);
    return moved;
}

std::vector<int> PictureListModel::MoveUp(const std::vector<int>& rows) {
    const std::vector<int> valid = ValidRows(rows);
    if (valid.empty() || valid.front() == 0) return valid;
    return MoveEach(valid, -1);
}

std::vector<int> PictureListModel::MoveDown(const std::vector<int>& rows) {
    const std::vector<int> valid = ValidRows(rows);
    if (valid.empty() || valid.back() == size() - 1) return valid;
    return MoveEach(valid, 1);
}

std::vector<int> PictureListModel::MoveToTop(const std::vector<int>& rows) {
    const std::vector<int> valid = ValidRows(rows);
    if (valid.empty() || valid.front() == 0) return valid;
    return MoveEach(valid, -valid.front());
}

std::vector<int> PictureListModel::MoveToBottom(const std::vector<int>& rows) {
    const std::vector<int> valid = ValidRows(rows);
    if (valid.empty() || valid.back() == size() - 1) return valid;
    return MoveEach(valid, size() - 1 - valid.back());
}

bool PictureListModel::SetTitle(int row, const std::string& title) {
    if (row < 0 || row >= size()) return false;
    rows_[static_cast<size_t>(row)].title = title;
    const QModelIndex changed = index(row, TitleColumn);
    emit dataChanged(changed, changed);
    emit contentChanged();
    return true;
}

bool PictureListModel::SetDescription(int row, std::string description) {
    if (row < 0 || row >= size()) return false;
    rows_[static_cast<size_t>(row)].description = std::move(description);
    emit dataChanged(index(row, TitleColumn), index(row, PathColumn), {DescriptionRole});
    emit contentChanged();
    return true;
}

void PictureListModel::ChangedAll(int column) {
    if (!rows_.empty()) emit dataChanged(index(0, column), index(size() - 1, column));
    emit contentChanged();
}

void PictureListModel::ClearAllTitles() {
    for (PictureRow& row : rows_) row.title.clear();
    ChangedAll(TitleColumn);
}

void PictureListModel::ClearAllDescriptions() {
    for (PictureRow& row : rows_) row.description.clear();
    ChangedAll(PathColumn);
}

void PictureListModel::StripTitleExtensions() {
    for (PictureRow& row : rows_) {
        const size_t dot = row.title.rfind('.');
        if (dot != std::string::npos) row.title.erase(dot);
    }
    ChangedAll(TitleColumn);
}

std::string PictureListModel::CommonSubFolder(const std::vector<int>& rows) const {
    const std::vector<int> valid = ValidRows(rows);
    if (valid.empty()) return {};
    std::string common = row(valid.front()).subFolder;
    for (int index : valid) {
        const std::string& other = row(index).subFolder;
        size_t same = 0;
        while (same < common.size() && same < other.size() && common[same] == other[same]) ++same;
        common.resize(same);
    }
    return common;
}

void PictureListModel::SetSubFolder(const std::vector<int>& rows, std::string_view typed) {
    const std::vector<int> valid = ValidRows(rows);
    if (valid.empty()) return;
    const std::string subFolder = NormaliseSubFolder(typed);
    for (int index : valid) rows_[static_cast<size_t>(index)].subFolder = subFolder;
    emit dataChanged(index(valid.front(), TitleColumn), index(valid.back(), PathColumn), {SubFolderRole});
    emit contentChanged();
}

std::string PictureListModel::CleanDescription(std::string_view text) {
    auto lineBreak = [](char c) { return c == '\r' || c == '\n'; };
    while (!text.empty() && lineBreak(text.front())) text.remove_prefix(1);
    while (!text.empty() && lineBreak(text.back())) text.remove_suffix(1);
    std::string cleaned(text);
    for (char& c : cleaned)
        if (c == '"' || c == '\t') c = ' ';
    return cleaned;
}

std::string PictureListModel::NormaliseSubFolder(std::string_view typed) {
    std::string subFolder(typed);
    std::replace(subFolder.begin(), subFolder.end(), '/', '\\');
    if (!subFolder.empty() && subFolder.front() == '\\') subFolder.erase(0, 1);
    if (!subFolder.empty() && subFolder.back() == '\\') subFolder.pop_back();
    return subFolder;
}

}  // namespace qv::wizard
