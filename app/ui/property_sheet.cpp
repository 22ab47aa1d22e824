#include "property_sheet.h"

#include <QMetaObject>

#include "skin.h"
#include "string_table.h"
#include "user_prompt.h"

namespace qv::ui {

using wizard::PageMove;

// --- CBasePage

CBasePage::CBasePage(QWidget* parent) : QWidget(parent) {
    setFixedSize(kPageArea);
}

void CBasePage::PostAction(int number) {
    if (number < 1 || number > 4) return;
    QMetaObject::invokeMethod(
        this,
        [this, number] {
            switch (number) {
            case 1: Action1(); break;
            case 2: Action2(); break;
            case 3: Action3(); break;
            default: Action4(); break;
            }
        },
        Qt::QueuedConnection);
}

CMyPropertySheet* CBasePage::sheet() const {
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* found = qobject_cast<CMyPropertySheet*>(parent)) return found;
    return nullptr;
}

// --- CMyPropertySheet

namespace {

struct ButtonSkin {
    CMyPropertySheet::ButtonId id;
    int image;
    int frames;
};
// In tab order: Back, Help, Cancel, Next, Finish.
constexpr ButtonSkin kButtons[] = {
    {CMyPropertySheet::kBackId, 182, 3}, {CMyPropertySheet::kHelpId, 189, 2}, {CMyPropertySheet::kCancelId, 188, 2},
    {CMyPropertySheet::kNextId, 184, 3}, {CMyPropertySheet::kFinishId, 228, 3},
};
constexpr int kButtonTop = 502;
constexpr int kSideMargin = 22;
constexpr int kHelpCancelTop = 511;

}  // namespace

CMyPropertySheet::CMyPropertySheet(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientSize);
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        auto* button = new CImageButton(kButtons[i].id, this);
        button->LoadSkin(kButtons[i].image, kButtons[i].frames, true);
        buttons_[i] = button;
    }
    ArrangeButtons();
    for (size_t i = 1; i < buttons_.size(); ++i) setTabOrder(buttons_[i - 1], buttons_[i]);
    connect(button(kBackId), &QAbstractButton::clicked, this, &CMyPropertySheet::Back);
    connect(button(kNextId), &QAbstractButton::clicked, this, &CMyPropertySheet::Next);
    connect(button(kFinishId), &QAbstractButton::clicked, this, &CMyPropertySheet::Finish);
    connect(button(kCancelId), &QAbstractButton::clicked, this, &CMyPropertySheet::CancelCommand);
    connect(button(kHelpId), &QAbstractButton::clicked, this, &CMyPropertySheet::helpRequested);
    SetWizardButtons(kNext);
}

void CMyPropertySheet::ArrangeButtons() {
    const int width = kClientSize.width();
    auto place = [](CImageButton* button, int x, int y) { button->move(x, y); };
    place(button(kBackId), kSideMargin, kButtonTop);
    for (ButtonId id : {kNextId, kFinishId})
        place(button(id), width - kSideMargin - button(id)->width(), kButtonTop);
    CImageButton* help = button(kHelpId);
    CImageButton* cancel = button(kCancelId);
    place(help, (width - help->width()) / 2, kHelpCancelTop - help->height() / 2);
    place(cancel, (width - cancel->width()) / 2, kHelpCancelTop + cancel->height() / 2 + 3);
    for (ButtonId id : {kBackId, kNextId, kFinishId}) button(id)->SetFocusRect(QRect(QPoint(3, 3), QPoint(73, 27)));
}

CImageButton* CMyPropertySheet::button(ButtonId id) const {
    for (size_t i = 0; i < std::size(kButtons); ++i)
        if (kButtons[i].id == id) return buttons_[i];
    return nullptr;
}

void CMyPropertySheet::AddPage(int index, CBasePage* page) {
    if (index < 0 || index >= wizard::kPageCount) return;
    page->setParent(this);
    page->move(0, 0);
    page->hide();
    pages_[static_cast<size_t>(index)] = page;
}

CBasePage* CMyPropertySheet::Page(int index) const {
    return index >= 0 && index < wizard::kPageCount ? pages_[static_cast<size_t>(index)] : nullptr;
}

int CMyPropertySheet::PresentPage(int index, int direction) const {
    for (; index >= 0 && index < wizard::kPageCount; index += direction)
        if (Page(index)) return index;
    return -1;
}

bool CMyPropertySheet::SetActivePage(int index) {
    int target = PresentPage(index, 1);
    if (target < 0) return false;
    if (CBasePage* old = GetActivePage()) old->hide();
    active_ = target;
    CBasePage* page = Page(target);
    if (!page->initialised_) {
        page->initialised_ = true;
        page->OnInitDialog();
    }
    page->show();
    page->lower();
    InstallAccelerators();
    page->OnSetActive();
    update();
    emit pageChanged(target);
    return true;
}

void CMyPropertySheet::InstallAccelerators() {
    for (QShortcut* shortcut : shortcuts_) delete shortcut;
    shortcuts_.clear();
    for (const wizard::Accelerator& accelerator : wizard::PageAccelerators(active_)) {
        auto* shortcut = new QShortcut(QKeySequence(accelerator.modifiers | accelerator.key), this);
        int command = accelerator.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] {
            if (CBasePage* page = GetActivePage()) page->OnCommand(command);
        });
        shortcuts_.push_back(shortcut);
    }
}

void CMyPropertySheet::SetWizardButtons(int buttons) {
    button(kBackId)->setVisible(buttons & kBack);
    bool finish = buttons & kFinish;
    button(kFinishId)->setVisible(finish);
    button(kNextId)->setVisible(!finish && (buttons & kNext));
}

void CMyPropertySheet::SetFinishText(const QString& text) {
    button(kFinishId)->setText(text);
    button(kFinishId)->setAccessibleName(QString(text).remove('&'));
}

void CMyPropertySheet::PressButton(WizardButton which) {
    QMetaObject::invokeMethod(
        this, [this, which] { which == kFinish ? Finish() : Next(); }, Qt::QueuedConnection);
}

void CMyPropertySheet::Move(const PageMove& move, int direction) {
    CBasePage* page = GetActivePage();
    int target = -1;
    switch (move.kind) {
    case PageMove::Stay: return;
    case PageMove::Close: done(QDialog::Accepted); return;
    case PageMove::Proceed: target = PresentPage(active_ + direction, direction); break;
    case PageMove::JumpTo: target = PresentPage(move.page, direction < 0 && move.page < active_ ? -1 : 1); break;
    }
    if (target < 0 || (page && !page->OnKillActive())) return;
    SetActivePage(target);
}

void CMyPropertySheet::Next() {
    if (CBasePage* page = GetActivePage()) Move(page->OnWizardNext(), 1);
}

void CMyPropertySheet::Back() {
    if (CBasePage* page = GetActivePage()) Move(page->OnWizardBack(), -1);
}

void CMyPropertySheet::Finish() {
    if (CBasePage* page = GetActivePage()) Move(page->OnWizardFinish(), 1);
}

void CMyPropertySheet::CancelCommand() {
    if (UserPrompt().Ask(wizard::LoadString(wizard::text::kExitNow), PromptButtons::YesNo, PromptIcon::Question) !=
        PromptAnswer::Yes)
        return;
    done(QDialog::Rejected);
}

void CMyPropertySheet::reject() {
    CancelCommand();
}

void CMyPropertySheet::done(int result) {
    if (closeGuard_ && !closeGuard_()) return;
    for (CBasePage* page : pages_)
        if (page) page->OnClose();
    QDialog::done(result);
}

}  // namespace qv::ui
