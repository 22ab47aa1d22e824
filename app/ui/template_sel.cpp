#include "template_sel.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

#include "links.h"
#include "module.h"
#include "paths.h"
#include "skin.h"
#include "string_table.h"
#include "user_prompt.h"

namespace qv::ui {

namespace {

constexpr int kPluginRole = Qt::UserRole;
constexpr int kTemplateRole = Qt::UserRole + 1;

}  // namespace

CTelmplateSel::CTelmplateSel(wizard::CWizardSession& session, QWidget* parent)
    : CBasePage(parent), controller_(session) {
    tree_ = new CMyTreeCtl(this);
    tree_->setHeaderHidden(true);
    tree_->setIconSize(QSize(20, 20));
    tree_->setAccessibleName("Themes");
    preview_ = new QLabel(this);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setObjectName("themePreview");
    preview_->setStyleSheet("#themePreview { background: rgba(0, 0, 0, 40); border-radius: 6px; }");
    download_ = new CImageButton(kDownloadId, this);
    download_->SetDisabledFrame(true);
    download_->LoadSkin(283, 2, false);
    download_->SetHoverHighlight(false);
    download_->SetFocusRect(QRect(QPoint(4, 4), QPoint(27, 26)));
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &CTelmplateSel::ShowTemplatePreview);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent()) {
            if (CMyPropertySheet* owner = sheet()) owner->Next();
        }
    });
    connect(download_, &QAbstractButton::clicked, this, &CTelmplateSel::OnDownloadThemes);
}

// The skin's step column takes the page's left edge: the tree and preview sit right of it. The
// tree is wide enough for the plug-ins' group names; a longer name is elided, whole in its tooltip.
void CTelmplateSel::Layout() {
    tree_->setGeometry(152, 96, 196, 356);
    preview_->setGeometry(356, 96, 222, 356);
    download_->move(152, 461);
}

void CTelmplateSel::OnInitDialog() {
    CBasePage::OnInitDialog();
    FillTemplateTree();
}

void CTelmplateSel::FillTemplateTree() {
    filling_ = true;
    tree_->clear();
    QIcon pluginIcon = style()->standardIcon(QStyle::SP_DirIcon);
    QIcon templateIcon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const wizard::ThemeTreeRoot& root : controller_.BuildTree()) {
        auto* item = new QTreeWidgetItem(tree_, {QString::fromStdString(root.name)});
        item->setToolTip(0, item->text(0));
        item->setData(0, kPluginRole, root.pluginIndex);
        item->setData(0, kTemplateRole, -1);
        item->setIcon(0, pluginIcon);
        for (const wizard::ThemeTreeTemplate& entry : root.templates) {
            auto* child = new QTreeWidgetItem(item, {QString::fromStdString(entry.name)});
            child->setToolTip(0, child->text(0));
            child->setData(0, kPluginRole, root.pluginIndex);
            child->setData(0, kTemplateRole, entry.id);
            child->setIcon(0, templateIcon);
        }
        item->setExpanded(true);
    }
    if (tree_->topLevelItemCount() > 0) tree_->scrollToItem(tree_->topLevelItem(0));
    filling_ = false;
}

void CTelmplateSel::ShowTemplatePreview() {
    QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    if (filling_ || selected.isEmpty()) return;
    QTreeWidgetItem* item = selected.front();
    int plugin = item->data(0, kPluginRole).toInt();
    if (!item->parent()) {
        controller_.SelectRoot(plugin);
        return;
    }
    std::string path = controller_.SelectTemplate(plugin, item->data(0, kTemplateRole).toInt());
    if (path.empty()) return;  // the previous preview stays
    QPixmap picture(QString::fromStdString(path));
    previewPath_ = QString::fromStdString(path);
    previewPicture_ = picture;
    preview_->setPixmap(picture.isNull() ? QPixmap()
                                         : picture.scaled(preview_->size() - QSize(16, 16), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
}

bool CTelmplateSel::SelectTemplate(int pluginIndex, int templateId) {
    for (int i = tree_->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* root = tree_->topLevelItem(i);
        if (root->data(0, kPluginRole).toInt() != pluginIndex) continue;
        for (int k = 0; k < root->childCount(); ++k) {
            if (root->child(k)->data(0, kTemplateRole).toInt() != templateId) continue;
            tree_->setCurrentItem(root->child(k));
            return true;
        }
        return false;
    }
    return false;
}

bool CTelmplateSel::OnSetActive() {
    if (CMyPropertySheet* owner = sheet()) owner->SetWizardButtons(CMyPropertySheet::kBack | CMyPropertySheet::kNext);
    if (controller_.tentativePlugin() < 0) FillTemplateTree();
    auto [plugin, id] = controller_.InitialSelection(controller_.BuildTree());
    if (plugin >= 0) SelectTemplate(plugin, id);
    PostAction(1);
    return true;
}

bool CTelmplateSel::OnKillActive() {
    controller_.ClosePreviews();
    return true;
}

wizard::PageMove CTelmplateSel::OnWizardNext() {
    int message = 0;
    wizard::PageMove move = controller_.Next(&message);
    if (message) UserPrompt().Ask(wizard::LoadString(message), PromptButtons::Ok, PromptIcon::Information);
    return move;
}

wizard::PageMove CTelmplateSel::OnWizardBack() {
    return controller_.Back();
}

void CTelmplateSel::Action1() {
    tree_->setFocus(Qt::OtherFocusReason);
}

void CTelmplateSel::OnDownloadThemes() {
    std::optional<std::string> address = links::ReadUrlFile(JoinPath(ProgramFolder(), "themes.url"));
    if (!address || !links::Opened(links::OpenAddress(*address))) links::OpenAddress(kThemesPage);
    if (CMyPropertySheet* owner = sheet()) owner->Back();
}

}  // namespace qv::ui
