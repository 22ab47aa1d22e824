#include "add_image_page.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <unistd.h>

#include <algorithm>
#include <set>

#include "acquired_pictures.h"
#include "controls.h"
#include "exif_dlg.h"
#include "image_saved.h"
#include "module.h"
#include "my_static.h"
#include "paths.h"
#include "picture_intake.h"
#include "picture_tags.h"
#include "preview_control.h"
#include "scan_dialogs.h"
#include "settings.h"
#include "skin.h"
#include "skin_table.h"
#include "string_table.h"
#include "user_prompt.h"

namespace qv::ui {

using wizard::PageMove;
using wizard::PictureListModel;
namespace setting = wizard::setting;

namespace {

struct ButtonSpec {
    int id;
    int image;
    QRect place;  // x, y; the size comes from the skin image
};

// The page's image buttons where the page's design puts them.
constexpr ButtonSpec kButtons[] = {
    {CAddImageDlg::kAddId, 202, {140, 96, 0, 0}},
    {CAddImageDlg::kAddFolderId, 215, {240, 96, 0, 0}},
    {CAddImageDlg::kImportId, 32811, {340, 96, 0, 0}},
    {CAddImageDlg::kRemoveId, 205, {456, 96, 0, 0}},
    {CAddImageDlg::kTopId, 291, {556, 128, 0, 0}},
    {CAddImageDlg::kUpId, 281, {556, 156, 0, 0}},
    {CAddImageDlg::kDownId, 282, {556, 184, 0, 0}},
    {CAddImageDlg::kBottomId, 292, {556, 212, 0, 0}},
    {CAddImageDlg::kRightId, 293, {140, 452, 0, 0}},
    {CAddImageDlg::kLeftId, 294, {172, 452, 0, 0}},
    {CAddImageDlg::kAutoLevelsId, 295, {204, 452, 0, 0}},
    {CAddImageDlg::kEditTitleId, 297, {368, 282, 0, 0}},
    {CAddImageDlg::kExifId, 400, {470, 282, 0, 0}},
    {CAddImageDlg::kEnhanceId, 203, {368, 452, 0, 0}},
    {CAddImageDlg::kPrintId, 204, {470, 452, 0, 0}},
};

const QRect kTitleListPlace(140, 126, 146, 130);
const QRect kPathListPlace(290, 126, 258, 130);
const QRect kStatusPlace(140, 262, 408, 14);
const QRect kPreviewPlace(140, 282, 219, 163);
const QRect kDescriptionWithSubFolders(368, 310, 220, 76);
const QRect kDescriptionAlone(368, 310, 220, 136);
const QPoint kSubFolderImageAt(368, 392);
const QRect kSubFolderPlace(368, 420, 220, 24);

QString Qs(const std::string& text) { return QString::fromStdString(text); }

// The common-dialog filter ("Name|*.a;*.b|...||") as Qt's ("Name (*.a *.b);;...").
QString QtFilter(const char* filter) {
    const QStringList parts = QString::fromLatin1(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const int bracket = name.indexOf('(');
        if (bracket > 0) name = name.left(bracket).trimmed();
        filters << name + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    }
    return filters.join(";;");
}

}  // namespace

// The page's scanner connection: every picture it receives becomes a row.
class CAddImageDlg::PageTwain : public twain::CTwain {
public:
    explicit PageTwain(CAddImageDlg& page) : page_(page) {}

protected:
    void OnNativeImage(std::vector<uint8_t> bitmap) override { page_.OnTwainImage(bitmap); }

private:
    CAddImageDlg& page_;
};

CAddImageDlg::CAddImageDlg(wizard::CWizardSession& session, QWidget* parent)
    : CBasePage(parent),
      session_(session),
      titleList_(new QListView(this)),
      pathList_(new QListView(this)),
      preview_(new CMyImage(this)),
      description_(new QPlainTextEdit(this)),
      subFolder_(new QLineEdit(this)),
      status_(new CMyStatic(this)),
      twain_(std::make_unique<PageTwain>(*this)),
      qtSourceWindows_(std::make_unique<QtSourceWindows>(this)) {
    twain_->SetSourceWindows(qtSourceWindows_.get());
    for (const ButtonSpec& spec : kButtons) {
        auto* button = new CImageButton(spec.id, this);
        button->SetDisabledFrame(true);
        button->LoadSkin(spec.image, 2, true);
        if (spec.id == kAutoLevelsId) button->SetCheckStyle(true);
        connect(button, &QAbstractButton::clicked, this, [this, id = spec.id] { OnCommand(id); });
        buttons_.push_back(button);
    }
    titleList_->setModel(&model_);
    titleList_->setModelColumn(PictureListModel::TitleColumn);
    pathList_->setModel(&model_);
    pathList_->setModelColumn(PictureListModel::PathColumn);
    pathList_->setSelectionModel(titleList_->selectionModel());
    for (QListView* list : {titleList_, pathList_}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A row selected in one list is selected in the other.
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setUniformItemSizes(true);
        list->setFrameShape(QFrame::NoFrame);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        list->installEventFilter(this);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { ShowContextMenu(list, at); });
    }
    titleList_->setEditTriggers(QAbstractItemView::EditKeyPressed);
    titleList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pathList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The two lists scroll together.
    connect(titleList_->verticalScrollBar(), &QScrollBar::valueChanged, pathList_->verticalScrollBar(), &QScrollBar::setValue);
    connect(pathList_->verticalScrollBar(), &QScrollBar::valueChanged, titleList_->verticalScrollBar(), &QScrollBar::setValue);
    connect(titleList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!showingRow_) RefreshSelection();
    });
    connect(titleList_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { titleList_->edit(index); });
    connect(pathList_, &QAbstractItemView::doubleClicked, this, [this] {
        if (siblings_.lumivoFolder) OnEnhance();
    });
    connect(&model_, &PictureListModel::contentChanged, this, [this] { WriteBackToAlbum(); });
    connect(&model_, &QAbstractItemModel::rowsInserted, this, [this] { UpdateButtons(); });
    connect(description_, &QPlainTextEdit::textChanged, this, [this] {
        if (showingRow_) return;
        descriptionChanged_ = true;
        session_.MarkChanged();
    });
    description_->installEventFilter(this);
    connect(subFolder_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.toStdString() == commonSubFolder_) return;
        model_.SetSubFolder(SelectedRows(), text.toStdString());
    });
    status_->SetFormat(Qt::AlignLeft | Qt::AlignVCenter);
    status_->SetFitWithEllipsis(false);
    imageSaved_ = std::make_unique<ImageSavedListener>([this] { ReloadPreview(); });
    imageSaved_->Listen();
    chooseFiles_ = [this](const std::string& startFolder) {
        std::vector<std::string> chosen;
        for (const QString& file : QFileDialog::getOpenFileNames(this, QString(), Qs(startFolder),
                                                                  QtFilter(wizard::kSupportedFormatsFilter)))
            chosen.push_back(file.toStdString());
        return chosen;
    };
}

CAddImageDlg::~CAddImageDlg() = default;

void CAddImageDlg::SetFileChooser(std::function<std::vector<std::string>(const std::string&)> chooser) {
    chooseFiles_ = std::move(chooser);
}

void CAddImageDlg::SetSourceWindows(twain::SourceWindows* windows) { twain_->SetSourceWindows(windows); }

CImageButton& CAddImageDlg::button(int controlId) const {
    for (CImageButton* button : buttons_)
        if (button->controlId() == controlId) return *button;
    return *buttons_.front();
}

QString CAddImageDlg::statusText() const { return status_->text(); }

std::vector<int> CAddImageDlg::SelectedRows() const {
    std::set<int> rows;
    for (const QModelIndex& index : titleList_->selectionModel()->selectedIndexes()) rows.insert(index.row());
    return {rows.begin(), rows.end()};
}

void CAddImageDlg::Layout() {
    folderSupport_ = session_.TemplateHasFolderSupport();
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->move(kButtons[i].place.topLeft());
    titleList_->setGeometry(kTitleListPlace);
    pathList_->setGeometry(kPathListPlace);
    status_->setGeometry(kStatusPlace);
    preview_->setGeometry(kPreviewPlace);
    description_->setGeometry(folderSupport_ ? kDescriptionWithSubFolders : kDescriptionAlone);
    subFolder_->setGeometry(kSubFolderPlace);
    subFolder_->setVisible(folderSupport_);
    if (folderSupport_ && subFolderImage_.isNull()) subFolderImage_ = Skin::LoadSkinImage(407);
    update();
}

void CAddImageDlg::OnInitDialog() {
    CBasePage::OnInitDialog();
    ReadSiblingPaths();
    RefreshSelection();
    UpdateButtons();
    button(kEnhanceId).setEnabled(false);
    button(kPrintId).setEnabled(false);
}

bool CAddImageDlg::OnSetActive() {
    Layout();
    if (CMyPropertySheet* owner = sheet()) owner->SetWizardButtons(CMyPropertySheet::kBack | CMyPropertySheet::kNext);
    descriptionChanged_ = false;
    backups_.Restore();
    showingRow_ = true;
    model_.Load(session_.album().Images);
    description_->clear();
    showingRow_ = false;
    previousSelection_.clear();
    current_ = 0;
    if (model_.size() == 0 && !emptyListPicture_) {
        emptyListPicture_ = new CMyImage(this);
        emptyListPicture_->setGeometry(kTitleListPlace.united(kPathListPlace));
        emptyListPicture_->SetPath(JoinPath(ProgramFolder(), std::string("graphics/") + kEmptyListPictureFile));
        emptyListPicture_->LoadPicture(false);
        emptyListPicture_->show();
    }
    if (model_.size() > 0 && !titleList_->selectionModel()->hasSelection()) SelectRows({0}, 0);
    ReadSiblingPaths();
    RefreshSelection();
    UpdateButtons();
    PostAction(1);
    return true;
}

bool CAddImageDlg::OnKillActive() {
    delete std::exchange(emptyListPicture_, nullptr);
    StoreDescription();
    model_.Clear();
    backups_.Discard();
    return true;
}

PageMove CAddImageDlg::OnWizardNext() {
    StoreDescription();
    if (model_.size() == 0) {
        UserPrompt().Ask(wizard::LoadString(wizard::text::kAddImagesFirst), PromptButtons::Ok, PromptIcon::Information);
        return {PageMove::Stay};
    }
    WriteBackToAlbum();
    return {PageMove::Proceed};
}

PageMove CAddImageDlg::OnWizardBack() {
    StoreDescription();
    WriteBackToAlbum();
    return {PageMove::Proceed};
}

void CAddImageDlg::Action1() {
    if (model_.size() > 0) titleList_->setFocus();
    else button(kAddId).setFocus();
}

bool CAddImageDlg::OnCommand(int command) {
    switch (command) {
    case kAddId: OnAddImages(); return true;
    case kAddFolderId: OnAddFolder(); return true;
    case kImportId: OnImport(); return true;
    case kRemoveId: OnRemove(); return true;
    case kEditTitleId:
    case kEditTitleCommand: OnEditTitle(); return true;
    case kTopId:
    case kUpId:
    case kDownId:
    case kBottomId: OnMove(command); return true;
    case kRightId:
    case kRotate90Command: OnTurn(90); return true;
    case kRotate180Command: OnTurn(180); return true;
    case kLeftId:
    case kRotate270Command: OnTurn(270); return true;
    case kAutoLevelsId:
    case kAutoLevelsCommand: OnAutoLevels(); return true;
    case kEnhanceId: OnEnhance(); return true;
    case kPrintId: OnPrint(); return true;
    case kExifId: OnExif(); return true;
    case kStoreDescriptionCommand: StoreDescription(); return true;
    case kUndoCommand:
    case kUndoPreviousCommand: RestoreBackups(); return true;
    default: return false;
    }
}

void CAddImageDlg::ReadSiblingPaths() { siblings_ = wizard::ReadSiblingPaths(); }

void CAddImageDlg::WriteBackToAlbum() { session_.SetImages(model_.ToAlbumImages()); }

void CAddImageDlg::StoreDescription() {
    if (!descriptionChanged_) return;
    descriptionChanged_ = false;
    if (current_ >= 0 && current_ < model_.size()) model_.StoreDescription(current_, description_->toPlainText().toStdString());
}

void CAddImageDlg::SelectRows(const std::vector<int>& rows, int focus) {
    QItemSelection selection;
    for (int row : rows)
        if (row >= 0 && row < model_.size()) {
            const QModelIndex index = model_.index(row, PictureListModel::TitleColumn);
            selection.select(index, index);
        }
    QItemSelectionModel& model = *titleList_->selectionModel();
    model.select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (focus >= 0 && focus < model_.size()) {
        const QModelIndex index = model_.index(focus, PictureListModel::TitleColumn);
        model.setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        titleList_->scrollTo(index);
        pathList_->scrollTo(model_.index(focus, PictureListModel::PathColumn));
    }
}

void CAddImageDlg::RefreshSelection() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StoreDescription();
    const std::vector<int> selected = SelectedRows();
    int newRow = -1;
    if (!selected.empty()) {
        const std::set<int> before(previousSelection_.begin(), previousSelection_.end());
        for (int row : selected)
            if (previousSelection_.empty() || !before.count(row)) newRow = row;
        previousSelection_ = selected;
    } else {
        previousSelection_.clear();
    }
    if (selected.size() == 1 || newRow >= 0) {
        ShowRow(newRow >= 0 ? newRow : selected.front());
    } else if (!selected.empty()) {
        if (current_ < model_.size() && !model_.row(current_).path.empty()) ShowRow(current_);
    } else {
        preview_->ClearPicture();
        showingRow_ = true;
        description_->clear();
        showingRow_ = false;
    }
    QApplication::restoreOverrideCursor();
    UpdateSubFolderBox();
    UpdateButtons();
}

void CAddImageDlg::ShowRow(int row) {
    if (row < 0 || row >= model_.size()) return;
    current_ = row;
    preview_->SetPath(model_.row(row).path);
    preview_->LoadPicture(true);
    showingRow_ = true;
    description_->setPlainText(Qs(model_.row(row).description));
    showingRow_ = false;
    descriptionChanged_ = false;
}

void CAddImageDlg::ReloadPreview() {
    if (!preview_->path().empty()) preview_->LoadPicture(true);
    UpdateButtons();
    update();
}

bool CAddImageDlg::SelectionWritable() const {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return false;
    for (int row : rows)
        if (!wizard::PictureWritable(model_.row(row).path)) return false;
    return true;
}

void CAddImageDlg::UpdateButtons() {
    const std::vector<int> rows = SelectedRows();
    const bool any = !rows.empty();
    for (int id : {kRemoveId, kUpId, kDownId, kTopId, kBottomId}) button(id).setEnabled(any);
    const bool writable = SelectionWritable();
    for (int id : {kRightId, kLeftId, kAutoLevelsId}) button(id).setEnabled(writable);
    button(kAutoLevelsId).SetCheck(preview_->HasColourCorrection() ? 1 : 0);
    pathList_->setEnabled(model_.size() > 0);
    button(kEditTitleId).setEnabled(rows.size() == 1);
    if (!any) preview_->ClearPicture();
    status_->SetStaticText(QString::asprintf(wizard::LoadString(174), model_.size(), static_cast<int>(rows.size())));
}

void CAddImageDlg::UpdateSubFolderBox() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        subFolder_->clear();
        subFolder_->setEnabled(false);
    } else {
        commonSubFolder_ = model_.CommonSubFolder(rows);
        subFolder_->setEnabled(true);
        subFolder_->setText(Qs(commonSubFolder_));
    }
    description_->setEnabled(rows.size() == 1);
    button(kExifId).setEnabled(!rows.empty());
    button(kEnhanceId).setEnabled(siblings_.lumivoFolder.has_value());
    button(kPrintId).setEnabled(siblings_.ombrelFolder.has_value());
}

void CAddImageDlg::AddRows(const wizard::IntakeResult& added, bool selectLast) {
    for (const std::string& refused : added.refused)
        UserPrompt().Ask(refused, PromptButtons::Ok, PromptIcon::Warning);
    const int first = model_.size();
    std::vector<wizard::PictureRow> rows = added.rows;
    model_.Append(std::move(rows));
    if (model_.size() > first) {
        delete std::exchange(emptyListPicture_, nullptr);
        SelectRows({selectLast ? model_.size() - 1 : 0}, selectLast ? model_.size() - 1 : 0);
    }
    UpdateButtons();
}

void CAddImageDlg::OnAddImages() {
    const wizard::WizardSettings settings;
    const std::vector<std::string> chosen = chooseFiles_(settings.Get(setting::PhotosPath));
    if (chosen.empty()) return;
    session_.MarkChanged();
    settings.Set(setting::PhotosPath, ParentFolder(chosen.front()) + "/");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const wizard::IntakeResult added = wizard::PictureIntake(wizard::IntakeOptions::FromSettings(settings)).AddFiles(chosen);
    QApplication::restoreOverrideCursor();
    AddRows(added, true);
}

void CAddImageDlg::OnAddFolder() {
    const wizard::WizardSettings settings;
    CBrowseForFolderDlg browser(tr("Please select the folder with photos you wish to add to your album."), this);
    browser.SetInitialFolder(Qs(settings.Get(setting::PhotosPath)));
    browser.AddCheckBox(settings.Get(setting::AddWithSubfolders) != 0, tr("&Add photos from subfolders"));
    browser.AddCheckBox(settings.Get(setting::ParseSubfolders) != 0, tr("&Parse subfolder information"));
    if (browser.DoModal() != QDialog::Accepted) return;
    const bool walk = browser.CheckBoxState(0), keep = browser.CheckBoxState(1);
    settings.Set(setting::AddWithSubfolders, walk ? 1 : 0);
    settings.Set(setting::ParseSubfolders, keep ? 1 : 0);
    const std::string folder = browser.GetFolderPath().toStdString();
    settings.Set(setting::PhotosPath, folder);
    session_.MarkChanged();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const wizard::IntakeResult added =
        wizard::PictureIntake(wizard::IntakeOptions::FromSettings(settings)).AddFolder(folder, walk, keep);
    QApplication::restoreOverrideCursor();
    AddRows(added, false);
}

void CAddImageDlg::OnImport() {
    if (twain_->SelectSource()) twain_->Acquire();
}

void CAddImageDlg::OnTwainImage(const std::vector<uint8_t>& bitmap) {
    const std::string path = wizard::SaveAcquiredPicture(bitmap);
    if (path.empty()) {
        UserPrompt().Ask(wizard::LoadString(32813), PromptButtons::Ok, PromptIcon::Warning);
        return;
    }
    session_.MarkChanged();
    model_.Append({wizard::PictureRow{path, "", "", ""}});
    delete std::exchange(emptyListPicture_, nullptr);
    SelectRows({model_.size() - 1}, model_.size() - 1);
    UpdateButtons();
}

void CAddImageDlg::OnRemove() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    StoreDescription();
    showingRow_ = true;
    model_.Remove(rows);
    showingRow_ = false;
    previousSelection_.clear();
    if (model_.size() > 0) SelectRows({std::min(rows.front(), model_.size() - 1)}, std::min(rows.front(), model_.size() - 1));
    else RefreshSelection();
}

void CAddImageDlg::OnMove(int controlId) {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    StoreDescription();
    showingRow_ = true;
    std::vector<int> moved;
    switch (controlId) {
    case kUpId: moved = model_.MoveUp(rows); break;
    case kDownId: moved = model_.MoveDown(rows); break;
    case kTopId: moved = model_.MoveToTop(rows); break;
    default: moved = model_.MoveToBottom(rows); break;
    }
    showingRow_ = false;
    const std::string currentPath = current_ < model_.size() ? preview_->path() : std::string();
    previousSelection_ = moved;
    SelectRows(moved, moved.empty() ? -1 : moved.back());
    for (int row = 0; row < model_.size(); ++row)
        if (model_.row(row).path == currentPath) current_ = row;
}

void CAddImageDlg::OnEditTitle() {
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1) return;
    const QModelIndex index = model_.index(rows.front(), PictureListModel::TitleColumn);
    titleList_->setFocus();
    titleList_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    titleList_->edit(index);
}

void CAddImageDlg::OnTurn(int direction) {
    if (!SelectionWritable()) return;
    StoreDescription();
    WriteBackToAlbum();
    ChangeSelectedTags(
        [direction](wizard::PictureTagWriter& writer, const std::string& path) { return writer.Turn(path, direction); },
        tr("The picture could not be turned:\n%1"));
}

void CAddImageDlg::OnAutoLevels() {
    if (!SelectionWritable()) return;
    StoreDescription();
    WriteBackToAlbum();
    const bool switchOff = preview_->HasColourCorrection();
    ChangeSelectedTags(
        [switchOff](wizard::PictureTagWriter& writer, const std::string& path) { return writer.AutoLevels(path, switchOff); },
        tr("The levels of the picture could not be changed:\n%1"));
}

void CAddImageDlg::ChangeSelectedTags(const std::function<int(wizard::PictureTagWriter&, const std::string&)>& change,
                                      const QString& failure) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    wizard::PictureTagWriter writer(backups_);
    std::vector<std::string> failed;
    for (int row : SelectedRows())
        if (change(writer, model_.row(row).path) != 0) failed.push_back(model_.row(row).path);
    QApplication::restoreOverrideCursor();
    for (const std::string& path : failed)
        UserPrompt().Ask(failure.arg(Qs(path)).toStdString(), PromptButtons::Ok, PromptIcon::Warning);
    session_.MarkChanged();
    ReloadPreview();
}

void CAddImageDlg::RestoreBackups() {
    for (const std::string& path : backups_.Restore())
        UserPrompt().Ask(tr("The picture could not be restored:\n%1").arg(Qs(path)).toStdString(), PromptButtons::Ok,
                         PromptIcon::Warning);
    ReloadPreview();
}

void CAddImageDlg::OnExif() {
    StoreDescription();
    if (OnExifInfo(model_, SelectedRows(), wizard::WizardSettings(), this)) ShowRow(current_);
}

void CAddImageDlg::OnEnhance() {
    if (!siblings_.lumivoFolder) return;
    std::vector<std::string> selected;
    for (int row : SelectedRows()) selected.push_back(model_.row(row).path);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    wizard::StartLumivo(*siblings_.lumivoFolder, selected, session_.Title(), getpid());
    QApplication::restoreOverrideCursor();
}

void CAddImageDlg::OnPrint() {
    if (!siblings_.ombrelFolder) return;
    std::vector<std::string> selected;
    for (int row : SelectedRows()) selected.push_back(model_.row(row).path);
    const QModelIndex mark = titleList_->selectionModel()->currentIndex();
    const std::string markPath = mark.isValid() && mark.row() < model_.size() ? model_.row(mark.row()).path : std::string();
    wizard::StartOmbrel(*siblings_.ombrelFolder, selected, model_.size() == 0, markPath, session_.Title());
}

std::vector<std::pair<QString, int>> CAddImageDlg::ContextMenuEntries() {
    ReadSiblingPaths();
    std::vector<std::pair<QString, int>> entries;
    const int greyed = SelectionWritable() ? 1 : -1;
    entries.push_back({tr("&Rotate 90"), greyed * kRotate90Command});
    entries.push_back({tr("R&otate 180"), greyed * kRotate180Command});
    entries.push_back({tr("Ro&tate 270"), greyed * kRotate270Command});
    entries.push_back({tr("&Auto Levels"), greyed * kAutoLevelsCommand});
    if (siblings_.lumivoFolder || siblings_.ombrelFolder) entries.push_back({QString(), 0});
    if (siblings_.lumivoFolder) entries.push_back({QString::fromUtf8(wizard::LoadString(32799)), kEnhanceId});
    if (siblings_.ombrelFolder) entries.push_back({QString::fromUtf8(wizard::LoadString(32798)), kPrintId});
    if (!backups_.Empty()) {
        entries.push_back({QString(), 0});
        entries.push_back({QString::fromUtf8(wizard::LoadString(32800)), kUndoPreviousCommand});
    }
    return entries;
}

void CAddImageDlg::ShowContextMenu(QWidget* list, const QPoint& at) {
    if (SelectedRows().empty()) return;
    QMenu menu(this);
    for (const auto& [text, command] : ContextMenuEntries()) {
        if (text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(text);
        action->setEnabled(command > 0);
        if (command == kEnhanceId) menu.setDefaultAction(action);
        connect(action, &QAction::triggered, this, [this, command = std::abs(command)] { OnCommand(command); });
    }
    menu.exec(list->mapToGlobal(at));
}

bool CAddImageDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == description_ && event->type() == QEvent::FocusOut) StoreDescription();
    if ((watched == titleList_ || watched == pathList_) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        OnRemove();
        return true;
    }
    return CBasePage::eventFilter(watched, event);
}

void CAddImageDlg::paintEvent(QPaintEvent* event) {
    CBasePage::paintEvent(event);
    if (folderSupport_ && !subFolderImage_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(kSubFolderImageAt, subFolderImage_);
    }
}

}  // namespace qv::ui
