#include "qv_app.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QShortcut>

#include "album_name.h"
#include "module.h"
#include "paths.h"
#include "publish_dialog.h"
#include "settings.h"
#include "skin.h"
#include "startup.h"
#include "string_table.h"
#include "tips.h"
#include "tips_dlg.h"
#include "user_prompt.h"

namespace qv::ui {

namespace {

std::optional<SkinColors>& SkinColorCache() {
    static std::optional<SkinColors> colors;
    return colors;
}

}  // namespace

CQVApp::CQVApp() : shell_(JoinPath(ProgramFolder(), "help"), ProgramFolder()) {}

CQVApp::~CQVApp() {
    SetUserPrompt(nullptr);
}

int CQVApp::GetSkinColor(int selector) {
    std::optional<SkinColors>& colors = SkinColorCache();
    if (!colors) colors = wizard::WizardSettings().LoadSkinColors();
    switch (selector) {
    case 0: return colors->background;
    case 1: return colors->text;
    case 2: return colors->label;
    default: return 0;
    }
}

void CQVApp::SetUpSkin() {
    Skin::InstallFont();
    Skin::SetColors(GetSkinColor(0), GetSkinColor(1), GetSkinColor(2));
    Skin::SetProgramImageFolders(ProgramFolder());
    Skin::SetTextSource([](int id) { return QString::fromUtf8(wizard::LoadString(id)); });
    Skin::SetApplicationNameId(wizard::text::kApplicationName);
    Skin::SetImageWarningId(wizard::text::kErrorLoadingImage);
}

bool CQVApp::StartUp() {
    prompt_.SetTextDialog(AskAlbumName);
    prompt_.SetSkinned(true);
    SetUserPrompt(&prompt_);
    SetUpSkin();
    if (wizard::StartUp(album_)) return true;
    UserPrompt().Ask(wizard::LoadString(wizard::text::kFailedToInitialize), PromptButtons::Ok, PromptIcon::Error);
    return false;
}

CAlbumSheet& CQVApp::BuildSheet(const std::vector<std::string>& arguments) {
    sheet_ = std::make_unique<CAlbumSheet>(session_, wizard::ProjectToOpen(arguments));
    sheet_->setWindowIcon(QIcon(QString::fromStdString(JoinPath(ProgramFolder(), "graphics/quivera.png"))));
    prompt_.SetParent(sheet_.get());
    sheet_->finalPage().SetPublisher(
        [this](const std::string& folder) { publish::RunPublishDialog(folder, sheet_.get()); });
    progress_ = std::make_unique<CProgressDlg>(sheet_.get());
    album_.SetProgressDisplay(progress_.get());
    session_.SetCancelCallback([this] { progress_->OnCancel(); });
    QObject::connect(sheet_.get(), &CMyPropertySheet::helpRequested, sheet_.get(), [this] { ShowHelpMenu(); });
    auto* help = new QShortcut(QKeySequence::HelpContents, sheet_.get());
    QObject::connect(help, &QShortcut::activated, sheet_.get(), [this] { ShowPageHelp(); });
    return *sheet_;
}

int CQVApp::InitInstance(const std::vector<std::string>& arguments) {
    if (!StartUp()) return 1;
    CAlbumSheet& sheet = BuildSheet(arguments);
    QMetaObject::invokeMethod(&sheet, [this, arguments] { ShowTipsAtStartUp(arguments); }, Qt::QueuedConnection);
    sheet.exec();
    album_.SetProgressDisplay(nullptr);
    session_.Release();
    return 0;
}

void CQVApp::ShowPageHelp() {
    if (sheet_) shell_.ShowPageHelp(sheet_->GetActiveIndex());
}

void CQVApp::ShowHelpMenu() {
    QMenu menu(sheet_.get());
    QAction* contents = menu.addAction("&Help Contents", [this] { shell_.OpenHelp(); });
    menu.setDefaultAction(contents);
    menu.addSeparator();
    menu.addAction("Ti&p of the day...", [this] { ShowTips(); });
    menu.addAction("&What's new...", [this] { shell_.OpenNews(); });
    menu.addSeparator();
    menu.addAction("&Online support (web)", [this] { shell_.OpenSupportLink(); });
    menu.addAction("&Technical support (e-mail)", [this] {
        if (int message = shell_.MailSupport())
            UserPrompt().Ask(wizard::LoadString(message), PromptButtons::Ok, PromptIcon::Error);
    });
    menu.addSeparator();
    menu.addAction(wizard::LoadString(wizard::text::kAbout), [this] { ShowAbout(); });
    menu.exec(QCursor::pos());
}

void CQVApp::ShowTips() {
    CTipDlg tips(sheet_.get());
    tips.exec();
}

void CQVApp::ShowTipsAtStartUp(const std::vector<std::string>& arguments) {
    if (!wizard::TipsAllowedAtStartUp(arguments)) return;
    CTipDlg tips(sheet_.get());
    if (tips.ShowAtStartUp()) tips.exec();
}

void CQVApp::ShowAbout() {
    CAboutDlg about([this] { shell_.OpenSupportLink(); }, sheet_.get());
    about.exec();
}

}  // namespace qv::ui
