#include "main_frame.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include "account_dialog.h"
#include "message_file.h"
#include "paths.h"
#include "user_prompt.h"

namespace postrel {

CMainFrame::CMainFrame(const std::string& pageFile, const std::string& subject, const MailAccount& account,
                       const SmtpTimeouts& timeouts, QWidget* parent)
    : QMainWindow(parent),
      pageFile_(pageFile),
      pageFolder_(qv::ParentFolder(pageFile)),
      account_(account),
      timeouts_(timeouts) {
    std::string title = pageFile.empty() ? "Untitled" : qv::FileName(pageFile);
    setWindowTitle(QString::fromStdString(title) + " - Postrel");
    resize(900, 720);

    view_ = new QTextBrowser(this);
    view_->setOpenLinks(false);
    view_->setFrameShape(QFrame::NoFrame);
    setCentralWidget(view_);
    if (!pageFile.empty() && ReadPage(pageFile, &page_)) {
        view_->setSearchPaths({QString::fromStdString(pageFolder_.empty() ? "." : pageFolder_)});
        view_->setSource(QUrl::fromLocalFile(QString::fromStdString(pageFile)), QTextDocument::HtmlResource);
    }

    CreateAddressBar();
    CreateMenus();
    subject_->setText(QString::fromStdString(subject));
    statusBar()->showMessage("Ready");
    connect(&sending_, &QFutureWatcher<DeliveryReport>::finished, this, &CMainFrame::OnSendFinished);
}

void CMainFrame::CreateAddressBar() {
    addressBar_ = new QToolBar("Address Bar", this);
    addressBar_->setMovable(false);
    addressBar_->setFloatable(false);
    auto* bar = new QWidget(addressBar_);
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    auto row = [&](int at, const char* label, QLineEdit** box, const char* hint) {
        *box = new QLineEdit(bar);
        (*box)->setPlaceholderText(hint);
        (*box)->setClearButtonEnabled(true);
        auto* caption = new QLabel(label, bar);
        caption->setBuddy(*box);
        grid->addWidget(caption, at, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(*box, at, 1);
    };
    row(0, "&To:", &to_, "name <address>; address; ...");
    row(1, "&CC:", &cc_, "");
    row(2, "S&ubject:", &subject_, "");
    send_ = new QPushButton("SEND", bar);
    send_->setDefault(true);
    send_->setMinimumSize(96, 0);
    send_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    QFont bold = send_->font();
    bold.setBold(true);
    send_->setFont(bold);
    grid->addWidget(send_, 0, 2, 3, 1);
    grid->setColumnStretch(1, 1);
    addressBar_->addWidget(bar);
    addToolBar(Qt::TopToolBarArea, addressBar_);
    connect(send_, &QPushButton::clicked, this, &CMainFrame::OnSend);
    connect(subject_, &QLineEdit::returnPressed, this, &CMainFrame::OnSend);
}

void CMainFrame::CreateMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    sendAction_ = file->addAction("&Send", this, &CMainFrame::OnSend);
    sendAction_->setShortcut(QKeySequence("Ctrl+Return"));
    file->addAction("&Account...", this, &CMainFrame::OnAccountSettings);
    file->addSeparator();
    file->addAction("E&xit", QKeySequence::Quit, this, &QWidget::close);
    QMenu* view = menuBar()->addMenu("&View");
    QAction* toggle = addressBar_->toggleViewAction();
    toggle->setText("&Address Bar");
    toggle->setStatusTip("Show or hide Address Bar");
    view->addAction(toggle);
}

void CMainFrame::SetSending(bool sending) {
    send_->setEnabled(!sending);
    sendAction_->setEnabled(!sending);
    for (QLineEdit* box : {to_, cc_, subject_}) box->setReadOnly(sending);
    if (sending) {
        statusBar()->showMessage(QString("Sending the message to %1...").arg(QString::fromStdString(account_.server)));
    } else {
        statusBar()->showMessage("Ready");
    }
}

void CMainFrame::OnSend() {
    if (IsSending()) return;
    std::string to = to_->text().toStdString(), cc = cc_->text().toStdString();
    std::string subject = subject_->text().toStdString();
    if (!ConfirmSend(to, cc, subject, UserPrompt())) return;
    SetSending(true);
    cancel_ = false;
    sending_.setFuture(QtConcurrent::run([page = page_, to, cc, subject, folder = pageFolder_, account = account_,
                                          timeouts = timeouts_, cancel = &cancel_] {
        return SendHtmlMail(page, to, cc, subject, folder, account, timeouts, cancel);
    }));
}

void CMainFrame::OnSendFinished() {
    DeliveryReport report = sending_.result();
    SetSending(false);
    if (!report.sent) {
        UserPrompt().Ask(report.error, PromptButtons::Ok, PromptIcon::Error);
    } else {
        statusBar()->showMessage("The message was sent.");
    }
    emit sendFinished(report.sent);
    if (report.sent) close();
}

void CMainFrame::OnAccountSettings() {
    CAccountDlg dialog(account_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    account_ = dialog.Account();
    WriteMailAccount(account_);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (IsSending()) {
        // The send ends within a tenth of a second; its report is of no use any more.
        disconnect(&sending_, nullptr, this, nullptr);
        cancel_ = true;
        sending_.waitForFinished();
    }
    QMainWindow::closeEvent(event);
}

}  // namespace postrel
