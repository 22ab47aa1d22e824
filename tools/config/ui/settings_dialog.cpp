#include "settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls.h"
#include "image_button.h"
#include "result_codes.h"
#include "skin.h"
#include "user_prompt.h"

namespace knobwell {
namespace {

constexpr int kIndexRole = Qt::UserRole;
constexpr int kOkImage = 261, kCancelImage = 262, kApplyImage = 272, kInstallImage = 273, kUninstallImage = 274;

qv::ui::CImageButton* DialogButton(int id, int image, QWidget* parent, bool disabledFrame = false) {
    auto* button = new qv::ui::CImageButton(id, parent);
    button->SetDisabledFrame(disabledFrame);
    button->LoadSkin(image, 3, true);
    return button;
}

// A skinned button that can be switched off, with the Alt key of its mnemonic ("&Apply").
qv::ui::CImageButton* ActionButton(int id, int image, const QString& mnemonic, QWidget* parent) {
    qv::ui::CImageButton* button = DialogButton(id, image, parent, true);
    button->setShortcut(QKeySequence::mnemonic(mnemonic));
    button->setAccessibleName(QString(mnemonic).remove('&'));
    return button;
}

QSpinBox* RangedField(const FieldRange& range, int value, const QString& suffix, QWidget* parent) {
    auto* field = new QSpinBox(parent);
    field->setRange(range.minimum, range.maximum);
    field->setValue(value);
    field->setSuffix(suffix);
    field->setToolTip(QString::fromStdString(range.Message()));
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setFixedWidth(130);
    return field;
}

// The label and field rows of a settings page.
QFormLayout* PageForm() {
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(10);
    return form;
}

// A page's outer layout, with room around its contents.
QVBoxLayout* PageLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(10);
    return layout;
}

void Tell(const std::string& text) { UserPrompt().Ask(text, PromptButtons::Ok, PromptIcon::Error); }

}  // namespace

ThemesPage::ThemesPage(QWidget* parent)
    : QWidget(parent), tree_(new qv::ui::CMyTreeCtl(this)),
      install_(ActionButton(1020, kInstallImage, tr("&Install"), this)),
      uninstall_(ActionButton(1021, kUninstallImage, tr("&Uninstall"), this)) {
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(install_);
    buttons->addWidget(uninstall_);
    auto* layout = PageLayout(this);
    layout->addWidget(new QLabel(tr("Installed plug-ins and their themes:"), this));
    layout->addWidget(tree_);
    layout->addLayout(buttons);

    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &ThemesPage::UpdateButtons);
    connect(install_, &QAbstractButton::clicked, this, &ThemesPage::InstallTemplate);
    connect(uninstall_, &QAbstractButton::clicked, this, &ThemesPage::UninstallTemplate);
    // The plug-in buttons stay hidden; their keys reach them.
    auto* installPlugin = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_I), this);
    auto* uninstallPlugin = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_U), this);
    connect(installPlugin, &QShortcut::activated, this, &ThemesPage::InstallPlugin);
    connect(uninstallPlugin, &QShortcut::activated, this, &ThemesPage::UninstallPlugin);
    UpdateButtons();
}

void ThemesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (catalog_) return;
    catalog_ = std::make_unique<PluginCatalog>();
    FillTree();
}

void ThemesPage::FillTree() {
    tree_->clear();
    for (const CatalogPlugin& plugin : catalog_->List()) {
        auto* root = new QTreeWidgetItem(tree_, {QString::fromStdString(plugin.name)});
        root->setData(0, kIndexRole, plugin.index);
        root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        for (const CatalogTemplate& entry : plugin.templates) {
            auto* item = new QTreeWidgetItem(root, {QString::fromStdString(entry.name)});
            item->setData(0, kIndexRole, entry.id);
            item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        }
        root->setExpanded(true);
    }
    UpdateButtons();
}

void ThemesPage::UpdateButtons() {
    QTreeWidgetItem* item = tree_->currentItem();
    const bool selected = item && item->isSelected();
    const bool plugin = selected && (!item->parent() || item->childCount() > 0);
    install_->setEnabled(plugin);
    uninstall_->setEnabled(selected && !plugin);
}

bool ThemesPage::Succeeded(int result) {
    if (result < 0) Tell(GetErrorText(result));
    return result >= 0;
}

void ThemesPage::InstallTemplate() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item || item->parent()) return;
    const int result = catalog_->InstallTemplate(item->data(0, kIndexRole).toInt());
    if (result == QV_OK) {
        FillTree();
    } else {
        Tell(GetErrorText(result));
    }
}

void ThemesPage::UninstallTemplate() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item || !item->parent()) return;
    const int plugin = item->parent()->data(0, kIndexRole).toInt();
    if (Succeeded(catalog_->UninstallTemplate(plugin, item->data(0, kIndexRole).toInt()))) FillTree();
}

void ThemesPage::InstallPlugin() {
    std::string chosen;
    if (!UserPrompt().ChooseOpenFile("Install Plugin", "Quivera plugins (*.so)|*.so||", "", &chosen)) return;
    if (Succeeded(catalog_->InstallPlugin(chosen))) FillTree();
}

void ThemesPage::UninstallPlugin() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item || item->parent()) return;
    if (Succeeded(catalog_->UninstallPlugin(item->data(0, kIndexRole).toInt()))) FillTree();
}

GeneralPage::GeneralPage(const GeneralSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings),
      quality_(RangedField(kJpegQualityRange, settings.jpegQuality, {}, this)),
      resizing_(new qv::ui::CCJFlatComboBox(this)),
      removeImmediately_(new QCheckBox(tr("Do not move files to the Recycle Bin.\nRemove files immediately when deleted"), this)),
      autoDescriptions_(new QCheckBox(tr("&Automatically add image descriptions"), this)),
      iptc_(new QCheckBox(tr("&IPTC info"), this)), exif_(new QCheckBox(tr("&EXIF comment/description data"), this)) {
    removeImmediately_->setChecked(settings.removeImmediately);
    autoDescriptions_->setChecked(settings.autoDescriptions);
    iptc_->setChecked(settings.autoDescriptionIptc);
    exif_->setChecked(settings.autoDescriptionExif);
    iptc_->setEnabled(settings.autoDescriptions);
    exif_->setEnabled(settings.autoDescriptions);

    resizing_->setFixedWidth(200);
    auto* form = PageForm();
    form->addRow(tr("&JPEG Quality (%):"), quality_);
    form->addRow(tr("&Resizing Method:"), resizing_);
    auto* descriptions = new QVBoxLayout;
    descriptions->setContentsMargins(24, 0, 0, 0);
    descriptions->addWidget(iptc_);
    descriptions->addWidget(exif_);
    auto* layout = PageLayout(this);
    layout->addLayout(form);
    layout->addWidget(removeImmediately_);
    layout->addWidget(autoDescriptions_);
    layout->addLayout(descriptions);
    layout->addStretch();

    connect(quality_, &QSpinBox::valueChanged, this, &GeneralPage::Modified);
    connect(resizing_, &QComboBox::currentIndexChanged, this, &GeneralPage::Modified);
    connect(removeImmediately_, &QCheckBox::clicked, this, &GeneralPage::Modified);
    connect(autoDescriptions_, &QCheckBox::clicked, this, [this](bool on) {
        iptc_->setEnabled(on);
        exif_->setEnabled(on);
        emit Modified();
    });
}

void GeneralPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    const QSignalBlocker quiet(resizing_);
    resizing_->addItem(tr("Nearest neighbor"), kNearestNeighbor);
    resizing_->addItem(tr("Bilinear"), kBilinear);
    resizing_->addItem(tr("Bicubic"), kBicubic);
    resizing_->setCurrentIndex(settings_.interpolationMode ? resizing_->findData(*settings_.interpolationMode) : -1);
}

GeneralSettings GeneralPage::Settings() const {
    GeneralSettings settings = settings_;
    settings.jpegQuality = quality_->value();
    if (shown_) {
        const QVariant mode = resizing_->currentData();
        settings.interpolationMode = mode.isValid() ? std::optional<int>(mode.toInt()) : std::nullopt;
    }
    settings.removeImmediately = removeImmediately_->isChecked();
    settings.autoDescriptions = autoDescriptions_->isChecked();
    settings.autoDescriptionIptc = iptc_->isChecked();
    settings.autoDescriptionExif = exif_->isChecked();
    return settings;
}

FtpPage::FtpPage(const FtpSettings& settings, QWidget* parent)
    : QWidget(parent),
      passive_(new QCheckBox(tr("&Use Passive mode for data connections (For firewall and DSL compatibility)"), this)),
      connection_(RangedField(kTimeoutRange, settings.connectionTimeoutSeconds, tr(" seconds"), this)),
      operations_(RangedField(kTimeoutRange, settings.operationsTimeoutSeconds, tr(" seconds"), this)),
      retries_(RangedField(kRetriesRange, settings.numberOfRetries, {}, this)),
      retryDelay_(RangedField(kRetryDelayRange, settings.retryDelaySeconds, tr(" seconds"), this)) {
    passive_->setChecked(settings.forcePassiveMode);
    auto* form = PageForm();
    form->addRow(tr("&Connection Time-out:"), connection_);
    form->addRow(tr("&Operation Time-out:"), operations_);
    form->addRow(tr("&Number Of Retries:"), retries_);
    form->addRow(tr("&Retry Delay:"), retryDelay_);
    auto* layout = PageLayout(this);
    layout->addWidget(passive_);
    layout->addLayout(form);
    layout->addStretch();

    connect(passive_, &QCheckBox::clicked, this, &FtpPage::Modified);
    for (QSpinBox* field : {connection_, operations_, retries_, retryDelay_}) {
        connect(field, &QSpinBox::valueChanged, this, &FtpPage::Modified);
    }
}

FtpSettings FtpPage::Settings() const {
    return FtpSettings{passive_->isChecked(), connection_->value(), operations_->value(), retries_->value(),
                       retryDelay_->value()};
}

SettingsDialog::SettingsDialog(QWidget* parent)
    : qv::ui::CMyDlg(parent), pages_(new QTabWidget(this)), themes_(new ThemesPage(this)),
      general_(new GeneralPage(store_.ReadGeneral(), this)), ftp_(new FtpPage(store_.ReadFtp(), this)),
      ok_(DialogButton(1, kOkImage, this)), cancel_(DialogButton(2, kCancelImage, this)),
      apply_(ActionButton(12321, kApplyImage, tr("&Apply"), this)) {
    setWindowTitle(tr("Quivera Configuration Tool"));
    setStyleSheet(qv::ui::Skin::FieldStyleSheet());
    pages_->setDocumentMode(false);
    pages_->addTab(themes_, tr("Themes"));
    pages_->addTab(general_, tr("General"));
    pages_->addTab(ftp_, tr("FTP"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(apply_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(14);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    resize(560, 460);

    apply_->setEnabled(false);
    const auto modified = [this] { apply_->setEnabled(true); };
    connect(general_, &GeneralPage::Modified, this, modified);
    connect(ftp_, &FtpPage::Modified, this, modified);
    connect(ok_, &QAbstractButton::clicked, this, [this] {
        if (SaveAllPages()) accept();
    });
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(apply_, &QAbstractButton::clicked, this, [this] {
        if (SaveAllPages()) apply_->setEnabled(false);
    });
}

bool SettingsDialog::SaveAllPages() {
    if (store_.Save(general_->Settings(), ftp_->Settings(), general_->shown())) return true;
    Tell(SettingsStore::kSaveFailedText);
    return false;
}

}  // namespace knobwell
