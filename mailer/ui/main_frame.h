// The composer window: the address bar (To, CC, Subject and SEND), the page to be mailed and a
// status bar. SEND checks the fields and sends the page with the account's server on a worker
// thread, so the window stays responsive; after a successful send the window closes, after a
// failure it stays as it was for another try. Closing the window while it sends cancels the send.
#pragma once

#include <QFutureWatcher>
#include <QMainWindow>

#include <atomic>

#include "composer.h"

class QAction;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QToolBar;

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
    QTextBrowser* view() const { return view_; }
    const MailAccount& account() const { return account_; }
    bool IsSending() const { return sending_.isRunning(); }

public slots:
    void OnSend();
    void OnAccountSettings();

signals:
    // A send ended; sent tells whether the server took the message.
    void sendFinished(bool sent);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateAddressBar();
    void CreateMenus();
    void OnSendFinished();
    void SetSending(bool sending);

    std::string pageFile_;
    std::string pageFolder_;
    std::string page_;
    MailAccount account_;
    SmtpTimeouts timeouts_;
    QToolBar* addressBar_ = nullptr;
    QLineEdit* to_ = nullptr;
    QLineEdit* cc_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPushButton* send_ = nullptr;
    QAction* sendAction_ = nullptr;
    QTextBrowser* view_ = nullptr;
    QFutureWatcher<DeliveryReport> sending_;
    std::atomic<bool> cancel_{false};
};

}  // namespace postrel
