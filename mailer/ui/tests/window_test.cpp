// The composer window and the account dialog, offscreen, with a real SMTP server; each window's
// screenshot is saved in the build's screenshots folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <chrono>

#include "account_dialog.h"
#include "mail_test_support.h"
#include "main_frame.h"
#include "qt_prompt.h"
#include "scoped_hive.h"

namespace {

using postrel::CAccountDlg;
using postrel::CMainFrame;
using postrel::MailAccount;
using postrel_test::SmtpPeer;

constexpr postrel::SmtpTimeouts kQuick{2000, 2000, 2000, 2000};

void SaveScreenshot(QWidget& widget, const std::string& name) {
    QDir().mkpath(POSTREL_SCREENSHOTS);
    QString path = QString(POSTREL_SCREENSHOTS "/") + QString::fromStdString(name) + ".png";
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

MailAccount AccountFor(const SmtpPeer& peer) {
    return {"127.0.0.1", "ann@example.com", peer.port()};
}

class MainFrameTest : public ::testing::Test {
protected:
    std::unique_ptr<CMainFrame> Frame(const MailAccount& account, const std::string& subject = "Coast & country",
                                      const postrel::SmtpTimeouts& timeouts = kQuick) {
        auto frame = std::make_unique<CMainFrame>(postrel_test::FixturePage(), subject, account, timeouts);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        return frame;
    }
    // Presses SEND and waits until the send has ended.
    void Send(CMainFrame& frame) {
        QTest::mouseClick(frame.sendButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!frame.IsSending(), 10000);
        QApplication::processEvents();
    }

    qvtest::ScopedHive hive;
    qvtest::InstalledPrompt prompt;
};

TEST_F(MainFrameTest, ShowsThePageWithItsPicturesAndTheSubject) {
    auto frame = Frame({"127.0.0.1", "ann@example.com", 25});
    EXPECT_EQ(frame->windowTitle(), "page.html - Postrel");
    EXPECT_EQ(frame->subjectBox()->text(), "Coast & country");
    EXPECT_TRUE(frame->view()->isReadOnly());
    EXPECT_TRUE(frame->view()->toPlainText().contains(QString::fromUtf8("Sommerf\xC3\xA4hre")));
    QVariant picture = frame->view()->document()->resource(QTextDocument::ImageResource, QUrl("pictures/harbour.jpg"));
    EXPECT_TRUE(picture.isValid()) << "the page's picture was not loaded";
    frame->toBox()->setText("Bob <bob@example.com>");
    SaveScreenshot(*frame, "postrel-main-frame");
}

TEST_F(MainFrameTest, WithoutAPageTheWindowIsEmpty) {
    CMainFrame frame("", "", {"127.0.0.1", "", 25});
    EXPECT_EQ(frame.windowTitle(), "Untitled - Postrel");
    EXPECT_TRUE(frame.view()->toPlainText().isEmpty());
}

TEST_F(MainFrameTest, SendsThePageToARealServerAndCloses) {
    auto peer = SmtpPeer::Real();
    auto frame = Frame(AccountFor(*peer));
    frame->toBox()->setText("Bob <bob@example.com>");
    frame->ccBox()->setText("carl@example.com");
    Send(*frame);
    EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.front();
    EXPECT_FALSE(frame->isVisible());
    ASSERT_EQ(peer->MessageCount(), 1);
    EXPECT_EQ(peer->Envelope(1), (std::vector<std::string>{"ann@example.com", "bob@example.com", "carl@example.com"}));
    postrel_test::ParsedMessage message = postrel_test::ParseWithPython(peer->MessageFile(1));
    ASSERT_TRUE(message.parsed) << message.output;
    EXPECT_EQ(message.subject, "Coast & country");
    EXPECT_EQ(message.Part("marbrook_image_id_1"), qvtest::ReadFile(postrel_test::FixtureFolder() + "/dot.gif"));
    EXPECT_EQ(message.Part("marbrook_image_id_2"),
              qvtest::ReadFile(postrel_test::FixtureFolder() + "/pictures/harbour.jpg"));
}

TEST_F(MainFrameTest, OnlyACcAddressIsEnough) {
    auto peer = SmtpPeer::Real();
    auto frame = Frame(AccountFor(*peer));
    frame->ccBox()->setText("carl@example.com");
    Send(*frame);
    EXPECT_EQ(peer->MessageCount(), 1);
}

TEST_F(MainFrameTest, NoRecipientsSendsNothing) {
    auto frame = Frame({"127.0.0.1", "ann@example.com", 25});
    QTest::mouseClick(frame->sendButton(), Qt::LeftButton);
    EXPECT_FALSE(frame->IsSending());
    EXPECT_EQ(prompt.asked,
              (std::vector<std::string>{"The message could not be sent.\nYou should specify some recipients."}));
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(MainFrameTest, CancelOnTheNoSubjectQuestionLeavesEverythingAsItWas) {
    auto peer = SmtpPeer::Real();
    auto frame = Frame(AccountFor(*peer), "");
    frame->toBox()->setText("bob@example.com");
    prompt.answers = {PromptAnswer::Cancel};
    QTest::mouseClick(frame->sendButton(), Qt::LeftButton);
    EXPECT_FALSE(frame->IsSending());
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{"This message has no subject.\nSelect OK to send it anyway."}));
    EXPECT_EQ(frame->toBox()->text(), "bob@example.com");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(peer->MessageCount(), 0);

    prompt.answers = {PromptAnswer::Ok};
    Send(*frame);
    EXPECT_EQ(peer->MessageCount(), 1);
}

TEST_F(MainFrameTest, AFailedSendKeepsTheWindowForAnotherTry) {
    auto peer = SmtpPeer::Real();
    auto frame = Frame(AccountFor(*peer));
    frame->toBox()->setText("refused@example.com");
    Send(*frame);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0],
              "Email fails <Coast & country> : 550:SMTP server error (recipient <refused@example.com>)"
              "A:<refused@example.com>");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->toBox()->text(), "refused@example.com");
    EXPECT_FALSE(frame->toBox()->isReadOnly());
    EXPECT_TRUE(frame->sendButton()->isEnabled());
    EXPECT_EQ(peer->MessageCount(), 0);

    frame->toBox()->setText("bob@example.com");
    Send(*frame);
    EXPECT_EQ(peer->MessageCount(), 1);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainFrameTest, ClosingWhileSendingCancelsTheSend) {
    auto peer = SmtpPeer::Scripted({"send 220 peer.test\\r\\n", "line", "sleep 30"});
    auto frame = Frame(AccountFor(*peer), "Hi", {20000, 20000, 20000, 20000});
    frame->toBox()->setText("bob@example.com");
    QTest::mouseClick(frame->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(frame->IsSending());
    EXPECT_FALSE(frame->sendButton()->isEnabled());
    EXPECT_TRUE(frame->toBox()->isReadOnly());
    SaveScreenshot(*frame, "postrel-main-frame-sending");
    QTest::qWait(300);
    auto start = std::chrono::steady_clock::now();
    frame->close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(frame->IsSending());
    EXPECT_FALSE(frame->isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(MainFrameTest, TheAccountCommandStoresWhatTheDialogGives) {
    auto frame = Frame({"127.0.0.1", "ann@example.com", 25});
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CAccountDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->serverBox()->setText("mail.example.com");
        dialog->portBox()->setText("587");
        dialog->accept();
    });
    frame->OnAccountSettings();
    EXPECT_EQ(frame->account().server, "mail.example.com");
    EXPECT_EQ(frame->account().port, 587);
    EXPECT_EQ(postrel::ReadMailAccount().port, 587);
    EXPECT_EQ(postrel::ReadMailAccount().sender, "ann@example.com");
}

TEST(AccountDialog, RefusesPortsOutsideItsRange) {
    qvtest::InstalledPrompt prompt;
    CAccountDlg dialog(postrel::FirstRunAccount());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Mail Account Settings");
    EXPECT_EQ(dialog.serverBox()->text(), "localhost");
    EXPECT_EQ(dialog.portBox()->text(), "25");
    SaveScreenshot(dialog, "postrel-account-dialog");
    for (const char* port : {"0", "64001", "", "25x"}) {
        dialog.portBox()->setText(port);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << port;
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(prompt.asked.size(), 4u);
    EXPECT_EQ(prompt.asked[0], "Please enter an integer between 1 and 64000.");
    dialog.portBox()->setText("64000");
    dialog.senderBox()->setText(" ann@example.com ");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Account().port, 64000);
    EXPECT_EQ(dialog.Account().sender, "ann@example.com");
}

TEST(MessageBoxes, AreTitledWithTheProgramsName) {
    qv::ui::CQtUserPrompt prompt("Postrel");
    QString title, text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        SaveScreenshot(*box, "postrel-no-subject-question");
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(prompt.Ask("This message has no subject.\nSelect OK to send it anyway.", PromptButtons::OkCancel,
                         PromptIcon::Question),
              PromptAnswer::Cancel);
    EXPECT_EQ(title, "Postrel");
    EXPECT_EQ(text, "This message has no subject.\nSelect OK to send it anyway.");
}

}  // namespace
