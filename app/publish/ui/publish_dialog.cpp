#include "publish_dialog.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "controls.h"
#include "create_folder_dlg.h"
#include "image_button.h"
#include "module.h"
#include "my_static.h"
#include "progress_dlg.h"
#include "paths.h"
#include "process.h"
#include "publish_messages.h"
#include "skin.h"
#include "text.h"
#include "user_prompt.h"

namespace qv::publish {

namespace {

constexpr const char* kPlaceholder = "dummy";

// The skin images of the controls.
constexpr int kAddressLabelImage = 259, kLoginLabelImage = 255, kPasswordLabelImage = 256, kConnectImage = 254,
              kAnonymousImage = 214, kSavePasswordImage = 213, kCreateFolderImage = 249, kRemoveFolderImage = 248,
              kHelpImage = 271, kDoneImage = 253, kTransferImage = 250;

// A push button of frameCount frames and a disabled frame.
ui::CImageButton* SkinButton(int id, int image, int frameCount, QWidget* parent) {
    auto* button = new ui::CImageButton(id, parent);
    button->SetDisabledFrame(true);
    button->LoadSkin(image, frameCount, true);
    return button;
}

// A two-state check box: frame 1 while checked.
ui::CImageButton* SkinCheckBox(int id, int image, QWidget* parent) {
    auto* box = new ui::CImageButton(id, parent);
    box->LoadSkin(image, 2, true);
    box->SetCheckStyle(true);
    return box;
}

// A caption drawn by a skin image.
QLabel* SkinLabel(int image, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(ui::Skin::LoadSkinImageOrWarn(image));
    return label;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

// The root's folders and the folders along a path to open below it.
struct CFTPTREEDlg::TreeListing {
    bool connected = false;
    std::vector<std::string> rootFolders;
    std::vector<std::string> openPath;                    // the components found, in order
    std::vector<std::vector<std::string>> openFolders;    // the sub-folders of each of them
    std::vector<Notice> notices;
};

CFTPTREEDlg::CFTPTREEDlg(std::unique_ptr<PublishSession> session, QWidget* parent)
    : ui::CMyDlg(parent), session_(std::move(session)) {
    setWindowTitle("Publish album");
    BuildControls();
    session_->Initialise();
    ShowNotConnected();
    LoadSites();
    UpdateControls();
    UpdateLoginFields();
}

CFTPTREEDlg::~CFTPTREEDlg() {
    if (worker_.joinable()) {
        cancelRequested_ = true;
        session_->CancelFlag() = true;
        worker_.join();
    }
}

void CFTPTREEDlg::BuildControls() {
    setMinimumSize(480, 470);
    setStyleSheet(ui::Skin::FieldStyleSheet());
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(6);

    layout->addWidget(SkinLabel(kAddressLabelImage, this), 0, 0, 1, 2);
    address_ = new ui::CCJFlatComboBox;
    address_->setEditable(true);
    address_->setInsertPolicy(QComboBox::NoInsert);
    address_->setToolTip("Please enter your ftp server address here and press Connect button");
    address_->lineEdit()->setPlaceholderText("ftp://ftp.example.com/photos");
    address_->setMinimumHeight(28);
    layout->addWidget(address_, 1, 0, 1, 2);
    connect_ = SkinButton(1002, kConnectImage, 3, this);
    layout->addWidget(connect_, 1, 2, Qt::AlignLeft);

    layout->addWidget(SkinLabel(kLoginLabelImage, this), 2, 0);
    layout->addWidget(SkinLabel(kPasswordLabelImage, this), 2, 1);
    login_ = new QLineEdit;
    password_ = new QLineEdit;
    password_->setEchoMode(QLineEdit::Password);
    layout->addWidget(login_, 3, 0);
    layout->addWidget(password_, 3, 1);
    anonymous_ = SkinCheckBox(1111, kAnonymousImage, this);
    anonymous_->SetTooltipText("Enable anonymous access", true);
    savePassword_ = SkinCheckBox(1212, kSavePasswordImage, this);
    savePassword_->SetTooltipText("Save your password", true);
    layout->addWidget(anonymous_, 4, 0);
    layout->addWidget(savePassword_, 4, 1);
    layout->setRowMinimumHeight(5, 6);

    tree_ = new ui::CMyTreeCtl;
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    tree_->setIconSize(QSize(16, 16));
    layout->addWidget(tree_, 6, 0, 2, 2);
    layout->setRowStretch(7, 1);

    auto* folderButtons = new QVBoxLayout;
    folderButtons->setSpacing(6);
    createFolder_ = SkinButton(1040, kCreateFolderImage, 2, this);
    removeFolder_ = SkinButton(1043, kRemoveFolderImage, 2, this);
    folderButtons->addWidget(createFolder_);
    folderButtons->addWidget(removeFolder_);
    folderButtons->addStretch(1);
    help_ = new ui::CImageButton(9, this);
    help_->LoadSkin(kHelpImage, 2, true);
    done_ = SkinButton(2, kDoneImage, 2, this);
    folderButtons->addWidget(help_);
    folderButtons->addWidget(done_);
    layout->addLayout(folderButtons, 6, 2, 2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 8, 0, 0);
    bottom->setSpacing(12);
    transfer_ = SkinButton(1012, kTransferImage, 3, this);
    status_ = new ui::CMyStatic(this);
    status_->SetFormat(Qt::AlignVCenter | Qt::AlignLeft);
    status_->setMinimumHeight(transfer_->height());
    bottom->addWidget(transfer_);
    bottom->addWidget(status_, 1);
    layout->addLayout(bottom, 8, 0, 1, 3);

    connect(connect_, &QAbstractButton::clicked, this, &CFTPTREEDlg::OnConnect);
    // Enter connects while an address is typed and nothing is connected.
    connect(address_->lineEdit(), &QLineEdit::returnPressed, this, &CFTPTREEDlg::OnConnect);
    for (QLineEdit* field : {login_, password_}) {
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (!session_->Connected()) OnConnect();
        });
    }
    connect(address_, &QComboBox::activated, this, &CFTPTREEDlg::OnSiteSelected);
    connect(address_, &QComboBox::editTextChanged, this, [this] { UpdateControls(); });
    connect(anonymous_, &QAbstractButton::clicked, this, [this] { OnToggle(anonymous_); });
    connect(savePassword_, &QAbstractButton::clicked, this, [this] { OnToggle(savePassword_); });
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] {
        UpdateControls();
        UpdateLoginFields();
    });
    connect(tree_, &QTreeWidget::itemExpanded, this, &CFTPTREEDlg::OnItemExpandedOrCollapsed);
    connect(tree_, &QTreeWidget::itemCollapsed, this, &CFTPTREEDlg::OnItemExpandedOrCollapsed);
    connect(createFolder_, &QAbstractButton::clicked, this, &CFTPTREEDlg::OnCreateFolder);
    connect(removeFolder_, &QAbstractButton::clicked, this, &CFTPTREEDlg::OnRemoveFolder);
    connect(transfer_, &QAbstractButton::clicked, this, &CFTPTREEDlg::OnTransferAlbum);
    connect(done_, &QAbstractButton::clicked, this, &CFTPTREEDlg::reject);
    connect(help_, &QAbstractButton::clicked, this,
            [] { ShellOpen(JoinPath(ProgramFolder(), "help/Wizard/publish.html")); });
    const std::pair<QWidget*, const char*> names[] = {
        {address_, "address"}, {connect_, "connect"}, {login_, "login"}, {password_, "password"},
        {anonymous_, "anonymous"}, {savePassword_, "savePassword"}, {tree_, "tree"},
        {createFolder_, "createFolder"}, {removeFolder_, "removeFolder"}, {help_, "help"},
        {done_, "done"}, {transfer_, "transfer"}, {status_, "status"}};
    for (const auto& [widget, name] : names) widget->setObjectName(name);
}

void CFTPTREEDlg::OnToggle(ui::CImageButton* box) {
    box->SetCheck(!box->GetCheck());
    UpdateLoginFields();
}

void CFTPTREEDlg::LoadSites() {
    const QString typed = address_->currentText();
    address_->clear();
    for (const SiteEntry& entry : session_->Sites().Entries()) address_->addItem(Q(entry.text));
    address_->setCurrentIndex(-1);
    address_->setEditText(typed);
}

LoginFields CFTPTREEDlg::Fields() const {
    return LoginFields{anonymous_->GetCheck() != 0, savePassword_->GetCheck() != 0, S(login_->text()),
                       S(password_->text())};
}

void CFTPTREEDlg::UpdateLoginFields() {
    const bool named = !anonymous_->GetCheck() && !Busy();
    login_->setEnabled(named);
    password_->setEnabled(named);
    savePassword_->setEnabled(named);
}

void CFTPTREEDlg::UpdateControls() {
    const bool idle = !Busy();
    for (QWidget* widget : std::initializer_list<QWidget*>{address_, connect_, anonymous_, tree_, help_, done_}) {
        widget->setEnabled(idle);
    }
    QTreeWidgetItem* selected = tree_->currentItem();
    const bool folder = idle && session_->Connected() && selected && !tree_->selectedItems().isEmpty();
    transfer_->setEnabled(folder);
    createFolder_->setEnabled(folder);
    removeFolder_->setEnabled(folder && selected->parent() != nullptr);
    UpdateLoginFields();
}

void CFTPTREEDlg::Run(std::function<void()> work, std::function<void()> done) {
    if (busy_) return;
    busy_ = true;
    cancelRequested_ = false;
    setCursor(Qt::WaitCursor);
    UpdateControls();
    worker_ = std::thread([this, work = std::move(work), done = std::move(done)]() mutable {
        work();
        // Back on the interface thread; dropped if the dialog is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(done)] {
                worker_.join();
                busy_ = false;
                unsetCursor();
                done();
                UpdateControls();
            },
            Qt::QueuedConnection);
    });
}

void CFTPTREEDlg::ShowNotices(const std::vector<Notice>& notices) {
    for (const Notice& notice : notices) {
        if (!notice.text.empty()) UserPrompt().Ask(notice.text, PromptButtons::Ok, notice.icon);
    }
}

void CFTPTREEDlg::ShowNotConnected() {
    tree_->clear();
    tree_->setRootIsDecorated(false);
    auto* item = new QTreeWidgetItem(tree_, QStringList(kMsgNotConnected));
    item->setFlags(Qt::ItemIsEnabled);
    item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
    status_->SetStaticText("Not connected");
}

std::string CFTPTREEDlg::ItemPath(const QTreeWidgetItem* item) const {
    if (!item) return {};
    if (!item->parent()) return "/";
    std::string path;
    for (const QTreeWidgetItem* at = item; at->parent(); at = at->parent()) path = "/" + S(at->text(0)) + path;
    return path;
}

void CFTPTREEDlg::AddFolderItems(QTreeWidgetItem* parent, const std::vector<std::string>& folders) {
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    for (const std::string& name : folders) {
        auto* item = new QTreeWidgetItem(parent, QStringList(Q(name)));
        item->setIcon(0, icon);
        new QTreeWidgetItem(item, QStringList(kPlaceholder));
    }
}

void CFTPTREEDlg::ShowTree(const TreeListing& listing) {
    ShowNotices(listing.notices);
    if (!listing.connected) {
        ShowNotConnected();
        return;
    }
    const QSignalBlocker blocker(tree_);
    tree_->clear();
    auto* root = new QTreeWidgetItem(tree_, QStringList("/"));
    root->setIcon(0, style()->standardIcon(QStyle::SP_DriveNetIcon));
    AddFolderItems(root, listing.rootFolders);
    root->setExpanded(true);
    tree_->setRootIsDecorated(root->childCount() > 0);
    tree_->setCurrentItem(root);
    QTreeWidgetItem* at = root;
    for (size_t i = 0; i < listing.openPath.size(); ++i) {
        QTreeWidgetItem* match = nullptr;
        for (int c = 0; c < at->childCount() && !match; ++c) {
            if (S(at->child(c)->text(0)) == listing.openPath[i]) match = at->child(c);
        }
        if (!match) break;
        qDeleteAll(match->takeChildren());
        AddFolderItems(match, listing.openFolders[i]);
        at = match;
        if (match->childCount() == 0) break;
        match->setExpanded(true);
    }
    if (at != root) {
        QFont bold = at->font(0);
        bold.setBold(true);
        at->setFont(0, bold);
        tree_->setCurrentItem(at);
        tree_->scrollToItem(at);
    }
    status_->SetStaticText(Q("Connected to " + session_->SelectedPath("")));
}

void CFTPTREEDlg::InitTree(const std::string& openPath) {
    auto listing = std::make_shared<TreeListing>();
    Run(
        [this, listing, openPath] {
            listing->connected = session_->Connected();
            if (!listing->connected) return;
            auto root = session_->ListFolders("/", &listing->notices);
            listing->connected = root.has_value() && session_->Connected();
            if (!root) return;
            listing->rootFolders = *root;
            std::vector<std::string> folders = *root;
            std::string path;
            size_t start = openPath.empty() || openPath[0] != '/' ? 0 : 1;
            while (start < openPath.size()) {
                size_t end = openPath.find('/', start);
                if (end == std::string::npos) end = openPath.size();
                std::string component = openPath.substr(start, end - start);
                start = end + 1;
                if (component.empty()) continue;
                if (std::find(folders.begin(), folders.end(), component) == folders.end()) break;
                path += "/" + component;
                auto below = session_->ListFolders(path, &listing->notices);
                if (!below) break;
                listing->openPath.push_back(component);
                listing->openFolders.push_back(*below);
                folders = *below;
            }
        },
        [this, listing] { ShowTree(*listing); });
}

void CFTPTREEDlg::OnItemExpandedOrCollapsed(QTreeWidgetItem* item) {
    if (Busy() || !session_->Connected()) return;
    const std::string path = ItemPath(item);
    auto folders = std::make_shared<std::optional<std::vector<std::string>>>();
    auto notices = std::make_shared<std::vector<Notice>>();
    Run([this, path, folders, notices] { *folders = session_->ListFolders(path, notices.get()); },
        [this, item, folders, notices] {
            ShowNotices(*notices);
            if (!session_->Connected()) {
                ShowNotConnected();
                return;
            }
            const QSignalBlocker blocker(tree_);
            qDeleteAll(item->takeChildren());
            if (*folders) AddFolderItems(item, **folders);
        });
}

void CFTPTREEDlg::OnConnect() {
    if (Busy()) return;
    const std::string address = S(address_->currentText().trimmed());
    if (address.empty()) return;
    const LoginFields fields = Fields();
    ShowNotConnected();
    auto result = std::make_shared<PublishSession::ConnectResult>();
    status_->SetStaticText(Q("Connecting to " + address + "..."));
    Run([this, address, fields, result] { *result = session_->Connect(address, fields); },
        [this, result] {
            LoadSites();
            address_->setCurrentIndex(0);
            address_->setEditText(Q(result->addressText));
            address_->lineEdit()->selectAll();
            if (result->anonymous) anonymous_->SetCheck(1);
            ShowNotices(result->notices);
            if (result->connected) {
                InitTree("");
            } else {
                ShowNotConnected();
            }
        });
}

void CFTPTREEDlg::OnSiteSelected(int index) {
    if (Busy() || index < 0) return;
    std::optional<LoginFields> fields = session_->Sites().FieldsOf(static_cast<size_t>(index));
    if (!fields) return;
    anonymous_->SetCheck(fields->anonymous);
    login_->setText(Q(fields->login));
    password_->setText(Q(fields->savePassword ? fields->password : ""));
    savePassword_->SetCheck(fields->savePassword);
    if (session_->Connected()) {
        session_->Disconnect();
        ShowNotConnected();
    }
    UpdateControls();
}

void CFTPTREEDlg::OnCreateFolder() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (Busy() || !session_->Connected() || !item) return;
    CCreateFTPFolder ask(this);
    if (ask.exec() != QDialog::Accepted || ask.name().isEmpty()) return;
    const std::string name = S(ask.name());
    const std::string itemPath = ItemPath(item);
    auto treePath = std::make_shared<std::string>();
    auto notices = std::make_shared<std::vector<Notice>>();
    auto created = std::make_shared<bool>(false);
    Run([this, itemPath, name, treePath, notices, created] {
            *created = session_->CreateFolder(itemPath, name, treePath.get(), notices.get());
        },
        [this, treePath, notices, created] {
            ShowNotices(*notices);
            if (*created) InitTree(*treePath);
            else if (!session_->Connected()) ShowNotConnected();
        });
}

void CFTPTREEDlg::OnRemoveFolder() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (Busy() || !session_->Connected() || !item || !item->parent()) return;
    const std::string itemPath = ItemPath(item);
    const std::string selected = session_->SelectedPath(itemPath);
    if (UserPrompt().Ask(FillPlaceholder(kMsgConfirmRemoveFolder, selected), PromptButtons::YesNo,
                         PromptIcon::Question) != PromptAnswer::Yes) {
        return;
    }
    auto notices = std::make_shared<std::vector<Notice>>();
    auto removed = std::make_shared<bool>(false);
    const std::string parentPath = ItemPath(item->parent());
    Run([this, itemPath, notices, removed] { *removed = session_->RemoveFolder(itemPath, notices.get()); },
        [this, notices, removed, parentPath] {
            ShowNotices(*notices);
            if (session_->Connected()) InitTree(parentPath);
            else ShowNotConnected();
        });
}

void CFTPTREEDlg::OnProgress(int percent, const QString& text) {
    if (!progress_) return;
    progress_->bar().SetPos(percent);
    if (!text.isEmpty()) progress_->SetStatusText(text);
}

void CFTPTREEDlg::OnTransferAlbum() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (Busy() || !session_->Connected() || !item) return;
    const std::string selected = session_->SelectedPath(ItemPath(item));
    auto empty = std::make_shared<bool>(true);
    Run([this, selected, empty] { *empty = session_->IsRemoteFolderEmpty(selected); },
        [this, selected, empty] {
            if (!*empty && UserPrompt().Ask(FillPlaceholder(kMsgNonEmptyFolder, "ftp://" + selected),
                                            PromptButtons::YesNo, PromptIcon::Warning) != PromptAnswer::Yes) {
                return;
            }
            delete progress_;
            progress_ = new ui::CProgressDlg(this);
            connect(progress_, &ui::CProgressDlg::cancelPressed, this, [this] {
                cancelRequested_ = true;
                session_->CancelFlag() = true;
            });
            progress_->Show("Transfer...");
            progress_->SetStatusText("Preparing the file list...");
            auto notices = std::make_shared<std::vector<Notice>>();
            auto done = std::make_shared<bool>(false);
            ProgressReport report = [this](int percent, const std::string& text) {
                QMetaObject::invokeMethod(this, [this, percent, text = Q(text)] { OnProgress(percent, text); },
                                          Qt::QueuedConnection);
                return cancelRequested_.load();
            };
            Run([this, selected, notices, done, report] {
                    *done = session_->TransferAlbum(albumFolder_, selected, report, notices.get());
                },
                [this, notices, done] {
                    delete progress_;
                    progress_ = nullptr;
                    ShowNotices(*notices);
                    if (*done) {
                        status_->SetStaticText("Transfer finished successfully");
                        InitTree(ItemPath(tree_->currentItem()));
                    } else {
                        ShellOpen(session_->Log().Path());
                        if (!session_->Connected()) ShowNotConnected();
                    }
                });
        });
}

void CFTPTREEDlg::reject() {
    if (Busy()) return;
    if (!session_->Connected()) {
        ui::CMyDlg::reject();
        return;
    }
    const std::string itemPath = ItemPath(tree_->currentItem());
    const LoginFields fields = Fields();
    Run([this, itemPath, fields] { session_->RememberSelectedFolder(session_->SelectedPath(itemPath), fields); },
        [this] { ui::CMyDlg::reject(); });
}

std::unique_ptr<PublishSession> MakeProgramSession() {
    return std::make_unique<PublishSession>(AppProfile("Marbrook", "Quivera"), FtpLog(FtpLog::DefaultPath()),
                                            PasswordVault(PasswordVault::DefaultKeyFile()));
}

void RunPublishDialog(const std::string& albumFolder, QWidget* parent) {
    CFTPTREEDlg dialog(MakeProgramSession(), parent);
    dialog.SetAlbumFolder(albumFolder);
    dialog.exec();
}

}  // namespace qv::publish
