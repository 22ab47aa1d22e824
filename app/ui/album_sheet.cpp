#include "album_sheet.h"

#include <QPainter>

#include "skin.h"
#include "string_table.h"
#include "user_prompt.h"

namespace qv::ui {

using wizard::FinalPageController;
using wizard::PageMove;
using wizard::StartPageController;

namespace {

// Sets up a pair of two-state choice buttons of a page.
CImageButton* ChoiceButton(int id, int image, QRect focusRect, QWidget* page) {
    auto* button = new CImageButton(id, page);
    button->LoadSkin(image, 2, true);
    button->SetFocusRect(focusRect);
    button->SetHoverHighlight(false);
    button->SetCheckStyle(true);
    return button;
}

// The step image of each page index.
constexpr int kStepImages[wizard::kPageCount] = {239, 240, 241, 242, 243, 245, 265};

}  // namespace

// --- CAlbumIntro

CAlbumIntro::CAlbumIntro(wizard::CWizardSession& session, QWidget* parent)
    : CBasePage(parent), controller_(session) {
    create_ = ChoiceButton(kCreateId, 231, QRect(QPoint(4, 3), QPoint(277, 21)), this);
    modify_ = ChoiceButton(kModifyId, 232, QRect(QPoint(4, 3), QPoint(277, 21)), this);
    create_->setAccessibleName("Create Album");
    modify_->setAccessibleName("Modify Album");
    connect(create_, &QAbstractButton::clicked, this, [this] { Show(StartPageController::Choice::Create); });
    connect(modify_, &QAbstractButton::clicked, this, [this] { Show(StartPageController::Choice::Modify); });
    connect(create_, &CImageButton::doubleClicked, this,
            [this] { ChooseAndPressNext(StartPageController::Choice::Create); });
    connect(modify_, &CImageButton::doubleClicked, this,
            [this] { ChooseAndPressNext(StartPageController::Choice::Modify); });
}

void CAlbumIntro::Layout() {
    modify_->move(152, 304);
    create_->move(152, 274);
}

void CAlbumIntro::OnInitDialog() {
    CBasePage::OnInitDialog();
    Show(controller_.LoadChoice());
}

void CAlbumIntro::Show(StartPageController::Choice choice) {
    controller_.Choose(choice);
    create_->SetCheck(choice == StartPageController::Choice::Create);
    modify_->SetCheck(choice == StartPageController::Choice::Modify);
}

void CAlbumIntro::ChooseAndPressNext(StartPageController::Choice choice) {
    Show(choice);
    if (CMyPropertySheet* owner = sheet()) owner->PressButton(CMyPropertySheet::kNext);
}

bool CAlbumIntro::OnSetActive() {
    if (CMyPropertySheet* owner = sheet()) owner->SetWizardButtons(CMyPropertySheet::kNext);
    Show(controller_.LoadChoice());
    PostAction(1);
    return true;
}

PageMove CAlbumIntro::OnWizardNext() {
    return controller_.Next();
}

bool CAlbumIntro::OnCommand(int command) {
    if (command == 32780) PostAction(2);
    else if (command == 32781) PostAction(3);
    else return false;
    return true;
}

void CAlbumIntro::Action1() {
    (create_->GetCheck() ? create_ : modify_)->setFocus(Qt::OtherFocusReason);
}

void CAlbumIntro::Action2() {
    ChooseAndPressNext(StartPageController::Choice::Create);
}

void CAlbumIntro::Action3() {
    ChooseAndPressNext(StartPageController::Choice::Modify);
}

// --- CFinalPage

CFinalPage::CFinalPage(wizard::CWizardSession& session, QWidget* parent)
    : CBasePage(parent), session_(session), controller_(session) {
    continue_ = ChoiceButton(kContinueId, 266, QRect(QPoint(4, 3), QPoint(278, 21)), this);
    exit_ = ChoiceButton(kExitId, 267, QRect(QPoint(4, 3), QPoint(278, 21)), this);
    publish_ = new CImageButton(kPublishId, this);
    publish_->SetDisabledFrame(true);
    publish_->LoadSkin(268, 2, true);
    publish_->setEnabled(false);
    connect(continue_, &QAbstractButton::clicked, this, [this] { Show(FinalPageController::Choice::Continue); });
    connect(exit_, &QAbstractButton::clicked, this, [this] { Show(FinalPageController::Choice::Exit); });
    connect(publish_, &QAbstractButton::clicked, this, &CFinalPage::Publish);
}

void CFinalPage::SetPublisher(std::function<void(const std::string&)> publisher) {
    publisher_ = std::move(publisher);
    publish_->setEnabled(static_cast<bool>(publisher_));
}

void CFinalPage::Layout() {
    continue_->move(140, 314);
    exit_->move(140, 344);
    publish_->move(250, 238);
}

void CFinalPage::OnInitDialog() {
    CBasePage::OnInitDialog();
    Show(controller_.LoadChoice());
}

void CFinalPage::Show(FinalPageController::Choice choice) {
    controller_.Choose(choice);
    continue_->SetCheck(choice == FinalPageController::Choice::Continue);
    exit_->SetCheck(choice == FinalPageController::Choice::Exit);
}

bool CFinalPage::OnSetActive() {
    if (CMyPropertySheet* owner = sheet()) {
        owner->SetWizardButtons(CMyPropertySheet::kBack | CMyPropertySheet::kFinish);
        owner->SetFinishText("&Done");
    }
    return true;
}

PageMove CFinalPage::OnWizardFinish() {
    return controller_.Finish();
}

bool CFinalPage::OnCommand(int command) {
    if (command == 32783) {
        Show(FinalPageController::Choice::Exit);
        if (CMyPropertySheet* owner = sheet()) owner->Finish();
    } else if (command == 32782) {
        Show(FinalPageController::Choice::Continue);
        PostAction(1);
    } else {
        return false;
    }
    return true;
}

void CFinalPage::Action1() {
    if (CMyPropertySheet* owner = sheet()) owner->PressButton(CMyPropertySheet::kFinish);
}

void CFinalPage::Publish() {
    if (int message = controller_.CheckPublish()) {
        UserPrompt().Ask(wizard::LoadString(message), PromptButtons::Ok, PromptIcon::Information);
        return;
    }
    if (publisher_) publisher_(session_.AlbumPath());
}

// --- CAlbumSheet

CAlbumSheet::CAlbumSheet(wizard::CWizardSession& session, std::string projectToOpen, QWidget* parent)
    : CMyPropertySheet(wizard::LoadString(wizard::text::kSheetCaption), parent),
      session_(session),
      projectToOpen_(std::move(projectToOpen)) {
    start_ = new CAlbumIntro(session, this);
    openAlbum_ = new COpenAlbum(session, this);
    theme_ = new CTelmplateSel(session, this);
    addImages_ = new CAddImageDlg(session, this);
    parameters_ = new CControlsDlg(session, this);
    save_ = new CSaveAlbum(session, this);
    final_ = new CFinalPage(session, this);
    AddPage(wizard::kStartPage, start_);
    AddPage(wizard::kOpenAlbumPage, openAlbum_);
    AddPage(wizard::kThemePage, theme_);
    AddPage(wizard::kAddImagesPage, addImages_);
    AddPage(wizard::kParametersPage, parameters_);
    AddPage(wizard::kSavePage, save_);
    AddPage(wizard::kFinalPage, final_);
    for (int image : kStepImages) Skin::LoadSkinImageOrWarn(image);
    SetCloseGuard([this] { return session_.RequestClose(); });
    connect(this, &CMyPropertySheet::pageChanged, this, [this] { update(); });
    SetActivePage(wizard::kStartPage);
}

int CAlbumSheet::RunLongOperation(const std::function<int()>& operation) {
    int result = session_.RunLongOperation(operation);
    if (session_.ClosePending()) QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
    return result;
}

void CAlbumSheet::showEvent(QShowEvent* event) {
    CMyPropertySheet::showEvent(event);
    if (shown_) return;
    shown_ = true;
    OpenCommandLineProject();
}

void CAlbumSheet::OpenCommandLineProject() {
    if (!projectToOpen_.empty()) {
        int result = RunLongOperation([this] { return session_.OpenProject(projectToOpen_, false); });
        if (result != QV_OK) {
            UserPrompt().Ask(wizard::LoadString(wizard::text::kOpenAlbumFailed), PromptButtons::Ok, PromptIcon::Error);
            return;
        }
        SetActivePage(GetActiveIndex() + 2);
    }
    setWindowTitle(wizard::kWindowTitle);
}

void CAlbumSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Skin::Color(Skin::kBackground));
    int index = GetActiveIndex();
    if (index < 0) return;
    QPixmap step = Skin::LoadSkinImage(kStepImages[index]);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!step.isNull()) painter.drawPixmap(0, 0, step);
}

}  // namespace qv::ui
