// The wizard's window: CMyPropertySheet, a property sheet of our own whose pages can refuse a
// move or jump to another page, with image buttons in place of the standard ones; and CBasePage,
// the base of every page, with its layout, design size and four deferred actions.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QShortcut>

#include <array>
#include <functional>
#include <vector>

#include "image_button.h"
#include "page_controllers.h"
#include "shell.h"

namespace qv::ui {

class CMyPropertySheet;

class CBasePage : public QWidget {
    Q_OBJECT
public:
    // A page's design size; the sheet shows it at (0, 0) in kPageArea.
    static constexpr QSize kPageArea{593, 496};

    explicit CBasePage(QWidget* parent = nullptr);

    // Places the page's controls; run once, when the page is first shown.
    virtual void Layout() = 0;
    virtual QSize DesignSize() const = 0;
    // Run when the sheet closes.
    virtual void OnClose() {}
    // The page's four deferred actions, run after the current event when posted.
    virtual void Action1() {}
    virtual void Action2() {}
    virtual void Action3() {}
    virtual void Action4() {}
    void PostAction(int number);

    // The page's part in the sheet's moves.
    virtual void OnInitDialog() { Layout(); }
    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive() { return true; }
    virtual wizard::PageMove OnWizardNext() { return {wizard::PageMove::Proceed}; }
    virtual wizard::PageMove OnWizardBack() { return {wizard::PageMove::Proceed}; }
    virtual wizard::PageMove OnWizardFinish() { return {wizard::PageMove::Close}; }
    // An accelerator's command on the active page; false when the page has no use for it.
    virtual bool OnCommand(int /*command*/) { return false; }

    CMyPropertySheet* sheet() const;
    bool initialised() const { return initialised_; }

private:
    friend class CMyPropertySheet;
    bool initialised_ = false;
};

class CMyPropertySheet : public QDialog {
    Q_OBJECT
public:
    // The sheet's client size, which it keeps.
    static constexpr QSize kClientSize{598, 548};
    // The wizard buttons that SetWizardButtons shows.
    enum WizardButton { kBack = 1, kNext = 2, kFinish = 4 };
    // Control ids of the five buttons.
    enum ButtonId { kBackId = 12323, kNextId = 12324, kFinishId = 12325, kHelpId = 9, kCancelId = 2 };

    explicit CMyPropertySheet(const QString& caption, QWidget* parent = nullptr);

    // Puts a page at an index of the sheet; indexes without a page are passed over by the moves.
    void AddPage(int index, CBasePage* page);
    CBasePage* Page(int index) const;
    int GetActiveIndex() const { return active_; }
    CBasePage* GetActivePage() const { return Page(active_); }
    // Activates a page (the first page with one at or after index): the active page's kill is
    // not asked. False when no such page exists.
    bool SetActivePage(int index);

    void SetWizardButtons(int buttons);
    void SetFinishText(const QString& text);
    // Presses Next or Finish after the current event, as a page posts it.
    void PressButton(WizardButton button);

    CImageButton* button(ButtonId id) const;

    // The sheet's moves, as its buttons run them.
    void Next();
    void Back();
    void Finish();
    // Asks "Exit Quivera now?"; Yes closes the sheet. Escape and the window's close box ask too.
    void CancelCommand();
    void reject() override;

    // Asked before the sheet closes; false keeps it open (a long operation is running).
    void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }

signals:
    void helpRequested();
    void pageChanged(int index);

protected:
    void done(int result) override;

    // Where the sheet would go from index in a direction; -1 when no page is there.
    int PresentPage(int index, int direction) const;

private:
    void Move(const wizard::PageMove& move, int direction);
    void InstallAccelerators();
    void ArrangeButtons();

    std::array<CBasePage*, wizard::kPageCount> pages_{};
    int active_ = -1;
    std::array<CImageButton*, 5> buttons_{};
    std::vector<QShortcut*> shortcuts_;
    std::function<bool()> closeGuard_;
};

}  // namespace qv::ui
