#include "save_album.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "skin.h"
#include "string_table.h"
#include "text.h"
#include "user_prompt.h"

namespace qv::ui {

using wizard::PageMove;
namespace setting = wizard::setting;

namespace {

constexpr const char* kDeletionText =
    "Every file and folder in \"%s\" will be removed before the album is generated.";

CImageButton* CheckBox(int id, int image, QWidget* parent) {
    auto* box = new CImageButton(id, parent);
    box->SetDisabledFrame(true);
    box->LoadSkin(image, 2, false);
    box->SetCheckStyle(true);
    box->SetHoverHighlight(false);
    box->SetFocusRect(QRect(QPoint(0, 0), QPoint(105, 14)));
    return box;
}

}  // namespace

// --- CPromptIdiots

CPromptIdiots::CPromptIdiots(const std::string& folder, QWidget* parent) : QDialog(parent) {
    setWindowTitle("File Deletion Warning");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QString::fromStdString(FillPlaceholder(kDeletionText, folder)), this);
    label->setWordWrap(true);
    label->setMinimumWidth(380);
    recycle_ = new QCheckBox("Do not move files to the Recycle Bin.\nRemove files immediately when deleted", this);
    notAgain_ = new QCheckBox("Do &not warn me again", this);
    wizard::WizardSettings settings;
    recycle_->setChecked(settings.Get(setting::Recycle) == 1);
    notAgain_->setChecked(settings.Get(setting::NotShowAgain) != 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(label);
    layout->addSpacing(8);
    layout->addWidget(recycle_);
    layout->addWidget(notAgain_);
    layout->addWidget(buttons);
}

void CPromptIdiots::accept() {
    wizard::WizardSettings settings;
    settings.Set(setting::Recycle, recycle_->isChecked() ? 1 : 0);
    settings.Set(setting::NotShowAgain, notAgain_->isChecked() ? 1 : 0);
    QDialog::accept();
}

// --- CSaveAlbum

CSaveAlbum::CSaveAlbum(wizard::CWizardSession& session, QWidget* parent)
    : CBasePage(parent), session_(session), controller_(session) {
    folder_ = new QLineEdit(this);
    folder_->setObjectName("albumFolder");
    folder_->setToolTip("Enter the path where to place the album");
    connect(folder_, &QLineEdit::textChanged, folder_, &QWidget::setToolTip);
    change_ = new CImageButton(kChangeId, this);
    change_->LoadSkin(284, 3, false);
    generate_ = new CImageButton(kGenerateId, this);
    generate_->SetDisabledFrame(true);
    generate_->LoadSkin(209, 3, false);
    generate_->SetFocusRect(QRect(QPoint(0, 0), QPoint(175, 176)));
    save_ = CheckBox(kSaveId, 211, this);
    save_->setToolTip(QString::fromUtf8(wizard::LoadString(wizard::text::kSaveHint)));
    favorites_ = CheckBox(kFavoritesId, 212, this);
    connect(change_, &QAbstractButton::clicked, this, &CSaveAlbum::OnChangeFolder);
    connect(generate_, &QAbstractButton::clicked, this, [this] { OnGenerate(); });
    connect(save_, &QAbstractButton::clicked, this, [this] { save_->SetCheck(!save_->GetCheck()); });
    connect(favorites_, &QAbstractButton::clicked, this, [this] { favorites_->SetCheck(!favorites_->GetCheck()); });
}

// The skin's step column takes the page's left edge: the controls sit right of it.
void CSaveAlbum::Layout() {
    folder_->setGeometry(152, 150, 340, 24);
    change_->move(500, folder_->y() + (folder_->height() - change_->height()) / 2);
    generate_->move(278, 205);
    save_->move(300, 424);
    favorites_->move(300, 444);
}

void CSaveAlbum::OnInitDialog() {
    CBasePage::OnInitDialog();
    SetBoxesFromSettings();
    change_->setFocus(Qt::OtherFocusReason);
}

void CSaveAlbum::SetBoxesFromSettings() {
    save_->SetCheck(settings_.Get(setting::SaveOnExit) != 0);
    favorites_->SetCheck(settings_.Get(setting::AddFavorites) != 0);
}

bool CSaveAlbum::OnSetActive() {
    SetBoxesFromSettings();
    folder_->setText(QString::fromStdString(controller_.ProposedFolder()));
    if (CMyPropertySheet* owner = sheet()) owner->SetWizardButtons(CMyPropertySheet::kBack | CMyPropertySheet::kNext);
    update();
    return true;
}

void CSaveAlbum::OnChangeFolder() {
    std::string chosen;
    std::string start = settings_.Get(setting::ResultPath).substr(0, 259);
    if (!UserPrompt().ChooseFolder("Select the location you want place your album", start, &chosen)) return;
    controller_.FolderChosen(chosen);
    folder_->setText(QString::fromStdString(chosen));
}

void CSaveAlbum::EnableControls(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{folder_, change_, generate_, save_, favorites_})
        control->setEnabled(enabled);
    if (CMyPropertySheet* owner = sheet()) owner->repaint();
}

int CSaveAlbum::OnGenerate() {
    if (busy_) return -1;
    std::string folder = folder_->text().left(259).toStdString();
    int prepared = controller_.PrepareGeneration(folder, [this](const std::string& shown) {
        CPromptIdiots warning(shown, this);
        return warning.exec() == QDialog::Accepted;
    });
    if (prepared != 0) return prepared;
    busy_ = true;
    EnableControls(false);
    int result = controller_.GenerateInto(folder, save_->GetCheck() != 0, favorites_->GetCheck() != 0);
    if (QWidget* top = window()) {
        top->raise();
        top->activateWindow();
    }
    EnableControls(true);
    busy_ = false;
    return result;
}

PageMove CSaveAlbum::OnWizardNext() {
    if (busy_) return {PageMove::Stay};
    return controller_.Next(save_->GetCheck() != 0, favorites_->GetCheck() != 0, [this] { return OnGenerate(); });
}

PageMove CSaveAlbum::OnWizardBack() {
    return {busy_ ? PageMove::Stay : PageMove::Proceed};
}

}  // namespace qv::ui
