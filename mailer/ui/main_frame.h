// The composer window: the address bar (To, CC, Subject and SEND), the style bar, the page in
// its editing view, and a status bar. The menus and the style bar run the editing view's
// commands and follow the status the page reports. SEND checks the fields, reads the edited
// page back and sends it with the account's server on a worker thread, so the window stays
// responsive; after a successful send the page is saved and the window closes, after a failure
// it stays as it was for another try. Closing the window while it sends cancels the send.
#pragma once

#include <QFutureWatcher>
#include <QMainWindow>

#include <atomic>
#include <vector>

#include "composer.h"
#include "edit_view.h"
#include "lock_keys.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;

namespace postrel {

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // pageFile may be empty: the window then shows an empty page.
    CMainFrame(const std::string& pageFile, const std::string& subject, const MailAccount& account,
               const SmtpTimeouts& timeouts = {}, QWidget* parent = nullptr);

    QLineEdit* toBox() const { return to_; }
    QLineEdit* ccBox() const { return cc_; }
    QLineEdit* subjectBox() const { return subject_; }
    QPushButton* sendButton() const { return send_; }
    CCEditView* view() const { return view_; }
    QComboBox* fontNameBox() const { return fontName_; }
    QComboBox* fontSizeBox() const { return fontSize_; }
    QToolBar* styleBar() const { return styleBar_; }
    // The action of an application command id: a menu item, a style bar button, or the
    // background colour dialog (130), which no item carries.
    QAction* CommandAction(unsigned id) const;
    // The pop-up menus: the top-level ones, Style, Background > Color, Alignment, and the style
    // bar's font colour and block-format drop-downs.
    QMenu* Menu(const QString& title) const;
    QMenu* styleMenu() const { return styleMenu_; }
    QMenu* backgroundMenu() const { return backgroundMenu_; }
    QMenu* alignmentMenu() const { return alignmentMenu_; }
    QMenu* fontColorMenu() const { return fontColorMenu_; }
    QMenu* formatMenu() const { return formatDropDown_; }
    const MailAccount& account() const { return account_; }
    bool IsSending() const { return sending_.isRunning(); }

public slots:
    void OnSend();
    void OnAccountSettings();
    void OnSave();
    void OnSaveAs();
    void OnBackgroundColorDialog();
    // The status bar's CAP, NUM and SCRL panes; the window follows the keyboard by itself.
    void ShowLockKeys(const LockKeys& keys);

signals:
    // A send ended; sent tells whether the server took the message.
    void sendFinished(bool sent);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateAddressBar();
    void CreateStyleBar();
    void CreateMenus();
    void CreateStatusBar();
    QAction* EditAction(unsigned id, const QString& text, const QKeySequence& key = {}, bool checkable = false);
    void UpdateEditActions();
    void UpdateStyleBar();
    void FillStyleMenu(QMenu* menu);
    void FillColorMenu(QMenu* menu, unsigned base, int checked);
    void OnDocumentFailed();
    void OnSendFinished();
    void SetSending(bool sending);

    std::string pageFile_;
    MailAccount account_;
    SmtpTimeouts timeouts_;
    bool opened_ = false;
    QToolBar* addressBar_ = nullptr;
    QToolBar* styleBar_ = nullptr;
    QLineEdit* to_ = nullptr;
    QLineEdit* cc_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPushButton* send_ = nullptr;
    QAction* sendAction_ = nullptr;
    QComboBox* fontName_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QToolButton* formatButton_ = nullptr;
    QToolButton* fontColorButton_ = nullptr;
    QMenu* styleMenu_ = nullptr;
    QMenu* backgroundMenu_ = nullptr;
    QMenu* alignmentMenu_ = nullptr;
    QMenu* fontColorMenu_ = nullptr;
    QMenu* formatDropDown_ = nullptr;
    std::vector<QAction*> editActions_;
    QLabel* capsPane_ = nullptr;
    QLabel* numPane_ = nullptr;
    QLabel* scrollPane_ = nullptr;
    std::vector<std::string> fontNames_;
    CCEditView* view_ = nullptr;
    QFutureWatcher<DeliveryReport> sending_;
    std::atomic<bool> cancel_{false};
};

}  // namespace postrel
