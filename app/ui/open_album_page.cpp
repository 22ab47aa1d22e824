#include "open_album_page.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "album_prop.h"
#include "skin.h"
#include "string_table.h"
#include "text.h"
#include "user_prompt.h"

namespace qv::ui {

using wizard::PageMove;

namespace {

struct ButtonSpec {
    int id;
    int image;
};
constexpr ButtonSpec kButtons[] = {
    {COpenAlbum::kOpenId, 303},   {COpenAlbum::kViewId, 299},  {COpenAlbum::kRenameId, 300},
    {COpenAlbum::kPropertyId, 302}, {COpenAlbum::kPrintId, 301}, {COpenAlbum::kFindId, 264},
    {COpenAlbum::kDeleteId, 263},
};

// Context menu commands.
enum MenuCommand { kMenuOpen = 32773, kMenuView = 32774, kMenuProperties = 32775, kMenuRename = 32776,
                   kMenuDelete = 32777, kMenuPrint = 1157 };

constexpr int kIconSize = 128;
// Icons are shown a little smaller than they are made, three to a row.
constexpr int kShownIconSize = 112;

// The program's icon on the list's white, for entries without a picture of their own.
QImage PlaceholderIcon(const QIcon& programIcon) {
    QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    QPainter painter(&icon);
    QPixmap picture = programIcon.pixmap(72, 72);
    if (!picture.isNull()) painter.drawPixmap((kIconSize - 72) / 2, (kIconSize - 72) / 2, 72, 72, picture);
    return icon;
}

}  // namespace

COpenAlbum::COpenAlbum(wizard::CWizardSession& session, QWidget* parent)
    : CBasePage(parent), controller_(session, model_) {
    list_ = new QListView(this);
    list_->setObjectName("albumList");
    list_->setModel(&model_);
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(kShownIconSize, kShownIconSize));
    list_->setGridSize(QSize(kShownIconSize + 20, kShownIconSize + 46));
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setUniformItemSizes(true);
    list_->setWordWrap(true);
    list_->setTextElideMode(Qt::ElideRight);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setAccessibleName("Saved albums");
    list_->setStyleSheet(
        "QListView { background: white; border: 1px solid #c9ccd1; border-radius: 4px; }"
        "QListView::item { color: #2b2f36; padding: 4px; border-radius: 6px; }"
        "QListView::item:selected { background: #dbe8f7; color: #14375e; }");
    list_->viewport()->installEventFilter(this);
    list_->installEventFilter(this);
    for (const ButtonSpec& spec : kButtons) {
        auto* button = new CImageButton(spec.id, this);
        button->SetDisabledFrame(true);
        button->LoadSkin(spec.image, 2, true);
        buttons_.push_back(button);
    }
    connect(button(kOpenId), &QAbstractButton::clicked, this, [this] { PostAction(2); });
    connect(button(kViewId), &QAbstractButton::clicked, this, &COpenAlbum::OnViewAlbum);
    connect(button(kRenameId), &QAbstractButton::clicked, this, [this] { PostAction(3); });
    connect(button(kPropertyId), &QAbstractButton::clicked, this, [this] { PostAction(1); });
    connect(button(kPrintId), &QAbstractButton::clicked, this, &COpenAlbum::OnPrintAlbum);
    connect(button(kFindId), &QAbstractButton::clicked, this, &COpenAlbum::OnFindAlbum);
    connect(button(kDeleteId), &QAbstractButton::clicked, this, &COpenAlbum::OnDeleteAlbum);
    connect(list_, &QWidget::customContextMenuRequested, this, &COpenAlbum::ShowContextMenu);
    model_.SetRenameHandler([this](int row, const std::string& text) { OnRenameAlbum(row, text); });
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, &COpenAlbum::UpdateButtons);
    connect(&model_, &QAbstractItemModel::modelReset, this, &COpenAlbum::UpdateButtons);
    connect(&model_, &QAbstractItemModel::dataChanged, this, &COpenAlbum::UpdateButtons);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &COpenAlbum::UpdateButtons);
    // A label edit that ends without a commit (Escape) ends the editing too.
    connect(list_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { editingLabel_ = false; });
}

COpenAlbum::~COpenAlbum() {
    model_.Clear();
}

CImageButton* COpenAlbum::button(int controlId) const {
    for (CImageButton* candidate : buttons_)
        if (candidate->controlId() == controlId) return candidate;
    return nullptr;
}

void COpenAlbum::Layout() {
    // Beside the sheet's step column: what acts on the selected album above the list, finding
    // one elsewhere below it on the left, printing and deleting on the right.
    constexpr int kLeft = 152, kRight = 576, kGap = 6;
    int x = kLeft;
    for (int id : {kOpenId, kViewId, kRenameId, kPropertyId}) {
        CImageButton* each = button(id);
        each->move(x, 112);
        x += each->width() + kGap;
    }
    list_->setGeometry(kLeft, 144, kRight - kLeft, 286);
    button(kFindId)->move(kLeft, 440);
    CImageButton* remove = button(kDeleteId);
    remove->move(kRight - remove->width(), 440);
    button(kPrintId)->move(remove->x() - kGap - button(kPrintId)->width(), 440);
}

void COpenAlbum::OnInitDialog() {
    CBasePage::OnInitDialog();
    model_.SetPlaceholderIcon(PlaceholderIcon(window()->windowIcon()));
}

bool COpenAlbum::OnSetActive() {
    controller_.FindSiblingPrograms();
    Select(model_.Fill());
    if (CMyPropertySheet* owner = sheet()) owner->SetWizardButtons(CMyPropertySheet::kBack | CMyPropertySheet::kNext);
    UpdateButtons();
    PostAction(4);
    return true;
}

bool COpenAlbum::OnKillActive() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_.Clear();
    QApplication::restoreOverrideCursor();
    return true;
}

void COpenAlbum::OnClose() {
    model_.Clear();
}

void COpenAlbum::Select(int row) {
    if (row < 0) return;
    QModelIndex index = model_.index(row);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(index);
}

int COpenAlbum::SelectedRow() const {
    QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    return selected.size() == 1 ? selected.front().row() : -1;
}

void COpenAlbum::Say(const std::string& text) {
    UserPrompt().Ask(text, PromptButtons::Ok, PromptIcon::Information);
}

void COpenAlbum::UpdateButtons() {
    int row = SelectedRow();
    bool selected = row >= 0;
    button(kPrintId)->setEnabled(controller_.printer().found && selected);
    button(kOpenId)->setEnabled(selected);
    button(kRenameId)->setEnabled(selected);
    button(kPropertyId)->setEnabled(selected);
    button(kViewId)->setEnabled(selected && model_.Entry(row).summary && !model_.Entry(row).summary->AlbumPath.IsEmpty());
}

PageMove COpenAlbum::OnWizardNext() {
    if (int message = controller_.OpenEntry(SelectedRow())) {
        UserPrompt().Ask(wizard::LoadString(message), PromptButtons::Ok,
                         message == wizard::text::kOpenAlbumFailed ? PromptIcon::Error : PromptIcon::Information);
        return {PageMove::Stay};
    }
    return {PageMove::Proceed};
}

bool COpenAlbum::OnCommand(int command) {
    switch (command) {
    case kMenuOpen: PostAction(2); return true;
    case kMenuView: OnViewAlbum(); return true;
    case kMenuProperties: PostAction(1); return true;
    case kMenuRename: PostAction(3); return true;
    case kMenuDelete: OnDeleteAlbum(); return true;
    default: return false;
    }
}

void COpenAlbum::Action1() {
    int row = list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
    if (row < 0) return;
    std::optional<wizard::OpenAlbumController::AlbumProperties> shown = controller_.Properties(row);
    if (!shown) return;
    CAlbumProp dialog(shown->record, QString::fromStdString(shown->plugin), this);
    dialog.exec();
}

void COpenAlbum::Action2() {
    if (CMyPropertySheet* owner = sheet()) owner->PressButton(CMyPropertySheet::kNext);
}

void COpenAlbum::Action3() {
    int row = SelectedRow();
    if (row < 0) return;
    editingLabel_ = true;
    list_->edit(model_.index(row));
}

void COpenAlbum::Action4() {
    list_->setFocus(Qt::OtherFocusReason);
}

void COpenAlbum::OnRenameAlbum(int row, const std::string& text) {
    editingLabel_ = false;
    if (row < 0 || row >= model_.rowCount() || text == model_.Entry(row).text) return;
    int result = controller_.Rename(row, text);
    if (result != QV_OK) {
        char message[256];
        std::snprintf(message, sizeof message, wizard::LoadString(wizard::text::kRenameFailed), result);
        UserPrompt().Ask(message, PromptButtons::Ok, PromptIcon::Error);
    }
}

void COpenAlbum::OnFindAlbum() {
    std::string chosen;
    if (!UserPrompt().ChooseOpenFile("Open album", wizard::LoadString(wizard::text::kAlbumFilter),
                                     controller_.FindStartFolder(), &chosen))
        return;
    if (int message = controller_.OpenFile(chosen)) {
        UserPrompt().Ask(wizard::LoadString(message), PromptButtons::Ok, PromptIcon::Error);
        return;
    }
    model_.Clear();  // moving on directly does not ask the page to leave
    if (CMyPropertySheet* owner = sheet()) owner->SetActivePage(owner->GetActiveIndex() + 1);
}

void COpenAlbum::OnDeleteAlbum() {
    if (editingLabel_) return;
    int row = SelectedRow();
    if (row < 0) {
        Say(wizard::LoadString(wizard::text::kSelectAlbumToDelete));
        return;
    }
    std::string question = FillPlaceholder(wizard::LoadString(wizard::text::kDeleteAlbumQuestion), model_.Entry(row).text);
    if (UserPrompt().Ask(question, PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::No) return;
    std::string failure = controller_.Delete(row);
    if (!failure.empty()) UserPrompt().Ask(failure, PromptButtons::Ok, PromptIcon::Error);
    Select(std::min(row, model_.rowCount() - 1));
}

void COpenAlbum::OnViewAlbum() {
    int row = SelectedRow();
    if (!controller_.CanView(row)) return;
    if (controller_.View(row) < 0) {
        const AlbumFileInfo& info = *model_.Entry(row).summary;
        UserPrompt().Ask("The album \"" + info.AlbumName.str() + "\" in the folder \"" + info.AlbumPath.str() +
                             "\" cannot be shown.",
                         PromptButtons::Ok, PromptIcon::Error);
    }
}

void COpenAlbum::OnPrintAlbum() {
    controller_.Print(SelectedRow());
}

void COpenAlbum::ShowContextMenu(const QPoint& point) {
    int row = SelectedRow();
    if (row < 0) return;
    QMenu menu(this);
    auto add = [&](const char* text, int command) {
        QAction* action = menu.addAction(text);
        action->setData(command);
        return action;
    };
    menu.setDefaultAction(add("&Open Album \tCtrl+O", kMenuOpen));
    add("&View Album \tCtrl+V", kMenuView)->setEnabled(controller_.CanView(row));
    add("&Rename Album", kMenuRename);
    add("&Delete", kMenuDelete);
    menu.addSeparator();
    add("&Properties...", kMenuProperties);
    controller_.FindSiblingPrograms();
    if (controller_.printer().found) add(wizard::LoadString(wizard::text::kPrintMenuItem), kMenuPrint);
    QAction* chosen = menu.exec(list_->viewport()->mapToGlobal(point));
    if (!chosen) return;
    int command = chosen->data().toInt();
    if (command == kMenuPrint) OnPrintAlbum();
    else OnCommand(command);
}

void COpenAlbum::OnDoubleClick(const QModelIndex& index, const QPoint& point) {
    QRect item = list_->visualRect(index);
    bool onLabel = index.isValid() && point.y() > item.top() + kShownIconSize + 4;
    if (onLabel) {
        Select(index.row());
        PostAction(3);
    } else {
        PostAction(2);
    }
}

bool COpenAlbum::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        OnDoubleClick(list_->indexAt(mouse->position().toPoint()), mouse->position().toPoint());
        return true;
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            OnDeleteAlbum();
            return true;
        }
    }
    return CBasePage::eventFilter(watched, event);
}

}  // namespace qv::ui
