// The composer window and the account dialog, offscreen, with a real SMTP server; each window's
// screenshot is saved in the build's screenshots folder, the composer's with each of its menus
// open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <chrono>

#include "account_dialog.h"
#include "mail_test_support.h"
#include "main_frame.h"
#include "qt_prompt.h"
#include "scoped_hive.h"
#include "user_prompt.h"
#include "test_support.h"

namespace {

using postrel::CAccountDlg;
using postrel::CMainFrame;
using postrel::MailAccount;
using postrel_test::SmtpPeer;
namespace command = postrel::command;

constexpr postrel::SmtpTimeouts kQuick{2000, 2000, 2000, 2000};

void SaveScreenshot(QWidget& widget, const std::string& name) {
    QDir().mkpath(POSTREL_SCREENSHOTS);
    QString path = QString(POSTREL_SCREENSHOTS "/") + QString::fromStdString(name) + ".png";
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

// The window with its open pop-up menus drawn over it where they stand.
void SaveScreenshotWithMenus(QWidget& window, const std::vector<QMenu*>& menus, const std::string& name) {
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    for (QMenu* menu : menus) painter.drawPixmap(menu->mapToGlobal(QPoint()) - window.mapToGlobal(QPoint()), menu->grab());
    painter.end();
    QDir().mkpath(POSTREL_SCREENSHOTS);
    QString path = QString(POSTREL_SCREENSHOTS "/") + QString::fromStdString(name) + ".png";
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 15000) {
    return QTest::qWaitFor(condition, milliseconds);
}

MailAccount AccountFor(const SmtpPeer& peer) {
    return {"127.0.0.1", "ann@example.com", peer.port()};
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"page.html", "dot.gif", "pictures/harbour.jpg"}) {
            qvtest::WriteFile(folder / file, qvtest::ReadFile(postrel_test::FixtureFolder() + "/" + file));
        }
    }
    std::unique_ptr<CMainFrame> Frame(const MailAccount& account, const std::string& subject = "Coast & country",
                                      const postrel::SmtpTimeouts& timeouts = kQuick) {
        auto frame = std::make_unique<CMainFrame>(folder / "page.html", subject, account, timeouts);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        EXPECT_TRUE(WaitFor([&] { return frame->view()->IsReady(); })) << "the page did not become editable";
        return frame;
    }
    // Presses SEND and waits until the send has ended.
    void Send(CMainFrame& frame) {
        QSignalSpy finished(&frame, &CMainFrame::sendFinished);
        QTest::mouseClick(frame.sendButton(), Qt::LeftButton);
        EXPECT_TRUE(finished.wait(15000));
        QApplication::processEvents();
    }
    QVariant Run(CMainFrame& frame, const QString& script) {
        QVariant result;
        bool done = false;
        frame.view()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return result;
    }
    void Select(CMainFrame& frame, const QString& selector) {
        Run(frame, QString("(() => { const range = document.createRange();"
                           "range.selectNodeContents(document.querySelector('%1'));"
                           "const s = document.getSelection(); s.removeAllRanges(); s.addRange(range);"
                           "qvEditor.report(); })()")
                       .arg(selector));
    }

    qvtest::TempFolder folder;
    qvtest::ScopedHive hive;
    qvtest::InstalledPrompt prompt;
};

TEST_F(MainFrameTest, ShowsThePageWithItsPicturesAndTheSubject) {
    auto frame = Frame({"127.0.0.1", "ann@example.com", 25});
    EXPECT_EQ(frame->windowTitle(), "page.html - Postrel");
    EXPECT_EQ(frame->subjectBox()->text(), "Coast & country");
    EXPECT_TRUE(Run(*frame, "document.body.textContent").toString().contains(QString::fromUtf8("Sommerf\xC3\xA4hre")));
    EXPECT_TRUE(WaitFor([&] { return Run(*frame, "document.querySelector('img').naturalWidth").toInt() > 0; }))
        << "the page's picture was not loaded";
    frame->toBox()->setText("Bob <bob@example.com>");
    SaveScreenshot(*frame, "postrel-main-frame");
}

TEST_F(MainFrameTest, MenusAndStyleBarFollowTheSelection) {
    auto frame = Frame({"127.0.0.1", "ann@example.com", 25});
    Select(*frame, "p");
    QAction* bold = frame->CommandAction(command::kBold);
    ASSERT_TRUE(WaitFor([&] { return bold->isEnabled(); }));
    EXPECT_FALSE(bold->isChecked());
    bold->trigger();
    EXPECT_TRUE(WaitFor([&] { return bold->isChecked(); })) << "the button shows the bold selection as pressed";
    EXPECT_TRUE(frame->CommandAction(command::kInsertRow)->isEnabled()) << "the heading sits in a table's cell";
    EXPECT_TRUE(frame->alignmentMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(frame->fontSizeBox()->isEnabled());

    frame->fontSizeBox()->setCurrentIndex(4);
    emit frame->fontSizeBox()->activated(4);
    EXPECT_TRUE(WaitFor([&] { return Run(*frame, "document.querySelector('p font') ? "
                                                 "document.querySelector('p font').getAttribute('size') : ''")
                                         .toString() == "5"; }));
    EXPECT_TRUE(WaitFor([&] { return frame->fontSizeBox()->currentIndex() == 4; }));
}

TEST_F(MainFrameTest, EveryMenuOpensOverThePage) {
    auto frame = Frame({"127.0.0.1", "ann@example.com", 25});
    frame->toBox()->setText("Bob <bob@example.com>");
    Select(*frame, "p");
    ASSERT_TRUE(WaitFor([&] { return frame->CommandAction(command::kBold)->isEnabled(); }));
    for (const char* title : {"File", "Edit", "View", "Insert", "Format", "Table", "Position"}) {
        QMenu* menu = frame->Menu(title);
        ASSERT_NE(menu, nullptr) << title;
        QAction* entry = menu->menuAction();
        menu->popup(frame->menuBar()->mapToGlobal(frame->menuBar()->actionGeometry(entry).bottomLeft()));
        ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
        std::vector<QMenu*> open{menu};
        if (std::string(title) == "Format") {
            // Format with its Style pop-up open, and again with Background > Color.
            frame->styleMenu()->popup(menu->mapToGlobal(menu->actionGeometry(frame->styleMenu()->menuAction()).topRight()));
            SaveScreenshotWithMenus(*frame, {menu, frame->styleMenu()}, "postrel-menu-Format-Style");
            frame->styleMenu()->close();
            auto* background = qobject_cast<QMenu*>(frame->backgroundMenu()->parentWidget());
            ASSERT_NE(background, nullptr);
            background->popup(menu->mapToGlobal(menu->actionGeometry(background->menuAction()).topRight()));
            frame->backgroundMenu()->popup(
                background->mapToGlobal(background->actionGeometry(frame->backgroundMenu()->menuAction()).topRight()));
            open = {menu, background, frame->backgroundMenu()};
        }
        SaveScreenshotWithMenus(*frame, open, std::string("postrel-menu-") + title);
        for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->close();
    }
    EXPECT_FALSE(frame->Menu("Table")->actions().empty());
    EXPECT_FALSE(frame->CommandAction(command::kMergeCells)->isEnabled());
}

TEST_F(MainFrameTest, ColourAndFormatDropDownsCheckTheCurrentChoice) {
    auto frame = Frame({"127.0.0.1", "ann@example.com", 25});
    Select(*frame, "h1");
    ASSERT_TRUE(WaitFor([&] { return frame->CommandAction(command::kBold)->isEnabled(); }));
    frame->view()->commands().OnFontColor(command::kFirstFontColor + 4);
    ASSERT_TRUE(WaitFor([&] { return frame->view()->commands().CurrentFontColorItem() == 4; }));

    QPoint below = frame->styleBar()->mapToGlobal(QPoint(0, frame->styleBar()->height()));
    for (QMenu* menu : {frame->fontColorMenu(), frame->formatMenu(), frame->backgroundMenu()}) {
        menu->popup(below + QPoint(120, 0));
        ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
        SaveScreenshotWithMenus(*frame, {menu}, "postrel-menu-" + menu->title().remove('&').replace(' ', '-').toStdString());
        std::vector<QString> checked;
        for (QAction* action : menu->actions()) {
            if (action->isChecked()) checked.push_back(action->text());
        }
        const char* expected = menu == frame->fontColorMenu() ? "Navy" : menu == frame->formatMenu() ? "Heading 1" : "Black";
        EXPECT_EQ(checked, std::vector<QString>{expected}) << menu->title().toStdString();
        menu->close();
    }
    frame->backgroundMenu()->popup(below);
    ASSERT_TRUE(WaitFor([&] { return frame->backgroundMenu()->isVisible(); }));
    frame->backgroundMenu()->actions().at(15)->trigger();
    EXPECT_TRUE(WaitFor([&] { return Run(*frame, "document.body.getAttribute('bgcolor')").toString() == "#FFFFFF"; }));
}

TEST_F(MainFrameTest, WithoutAPageTheWindowIsEmpty) {
    CMainFrame frame("", "", {"127.0.0.1", "", 25});
    EXPECT_EQ(frame.windowTitle(), "Untitled - Postrel");
    frame.show();
    ASSERT_TRUE(WaitFor([&] { return frame.view()->IsReady(); }));
    EXPECT_EQ(Run(frame, "document.body.innerHTML").toString(), "");
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(MainFrameTest, APageThatCannotBeOpenedClosesTheWindow) {
    CMainFrame frame(folder / "none.html", "", {"127.0.0.1", "", 25});
    frame.show();
    EXPECT_TRUE(WaitFor([&] { return !frame.isVisible(); }));
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{"Path Name Invalid"}));
}

TEST_F(MainFrameTest, AnEditedPageIsSentWithItsPicturesEmbeddedAndSavedBack) {
    auto peer = SmtpPeer::Real();
    auto frame = Frame(AccountFor(*peer));
    Select(*frame, "p");
    QAction* italic = frame->CommandAction(command::kItalic);
    ASSERT_TRUE(WaitFor([&] { return italic->isEnabled(); }));
    italic->trigger();
    ASSERT_TRUE(WaitFor([&] { return italic->isChecked(); }));
    frame->toBox()->setText("bob@example.com");
    Send(*frame);
    EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.front();
    ASSERT_EQ(peer->MessageCount(), 1);
    postrel_test::ParsedMessage message = postrel_test::ParseWithPython(peer->MessageFile(1));
    ASSERT_TRUE(message.parsed) << message.output;
    EXPECT_NE(message.html.find("<p><i>A long line of text"), std::string::npos) << message.html;
    EXPECT_EQ(message.html.find("file:"), std::string::npos);
    EXPECT_EQ(message.Part("marbrook_image_id_1"), qvtest::ReadFile(folder / "dot.gif"));
    EXPECT_EQ(message.Part("marbrook_image_id_2"), qvtest::ReadFile(folder / "pictures/harbour.jpg"));
    EXPECT_TRUE(WaitFor([&] { return !frame->isVisible(); })) << "the window closes once the page is saved";
    std::string saved = qvtest::ReadFile(folder / "page.html");
    std::string original = qvtest::ReadFile(postrel_test::FixturePage());
    EXPECT_NE(saved.find("<p><i>A long line of text"), std::string::npos);
    EXPECT_EQ(saved.substr(0, saved.find("<body")), original.substr(0, original.find("<body")));
}

TEST_F(MainFrameTest, SendsThePageToARealServerAndCloses) {
    auto peer = SmtpPeer::Real();
    auto frame = Frame(AccountFor(*peer));
    frame->toBox()->setText("Bob <bob@example.com>");
    frame->ccBox()->setText("carl@example.com");
    Send(*frame);
    EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.front();
    EXPECT_TRUE(WaitFor([&] { return !frame->isVisible(); }));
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
    EXPECT_TRUE(WaitFor([&] { return !frame->isVisible(); }));
}

TEST_F(MainFrameTest, ClosingWhileSendingCancelsTheSend) {
    auto peer = SmtpPeer::Scripted({"send 220 peer.test\\r\\n", "line", "sleep 30"});
    auto frame = Frame(AccountFor(*peer), "Hi", {20000, 20000, 20000, 20000});
    frame->toBox()->setText("bob@example.com");
    QTest::mouseClick(frame->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return frame->IsSending(); }));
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

TEST_F(MainFrameTest, APageThatCannotBeReadBackIsNotSentAndTheWindowStaysUsable) {
    // A picture opened as the page: the engine shows it, but it has no body to edit or send.
    qvtest::WriteFile(folder / "drawing.svg",
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><rect width=\"40\" "
                      "height=\"40\" fill=\"teal\"/></svg>");
    CMainFrame frame(folder / "drawing.svg", "Hi", {"127.0.0.1", "ann@example.com", 25}, kQuick);
    QSignalSpy loaded(frame.view(), &QWebEngineView::loadFinished);
    frame.show();
    ASSERT_TRUE(loaded.wait(15000));
    frame.toBox()->setText("bob@example.com");
    for (int attempt = 0; attempt < 2; ++attempt) {
        QTest::mouseClick(frame.sendButton(), Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !prompt.asked.empty(); })) << "SEND never ended";
        EXPECT_EQ(prompt.asked, std::vector<std::string>{"Can't get HTML stream."});
        prompt.asked.clear();
        EXPECT_FALSE(frame.IsSending());
        EXPECT_TRUE(frame.sendButton()->isEnabled());
        EXPECT_FALSE(frame.toBox()->isReadOnly());
        EXPECT_TRUE(frame.isVisible());
    }
}

TEST_F(MainFrameTest, TheStatusBarShowsTheLockKeysAndTheLinkUnderTheMouse) {
    auto frame = Frame({"127.0.0.1", "ann@example.com", 25});
    std::vector<QLabel*> panes;
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* pane = frame->statusBar()->findChild<QLabel*>(indicator);
        ASSERT_NE(pane, nullptr) << indicator;
        EXPECT_GE(pane->width(), pane->fontMetrics().horizontalAdvance("SCRL")) << "each pane has room for its text";
        panes.push_back(pane);
    }
    frame->ShowLockKeys({true, false, true});
    EXPECT_EQ(panes[0]->text(), "CAP");
    EXPECT_EQ(panes[1]->text(), "");
    EXPECT_EQ(panes[2]->text(), "SCRL");
    SaveScreenshot(*frame->statusBar(), "postrel-status-bar-lock-keys");

    // The page reports the address of the link under the mouse, and clears it once the mouse has
    // left the link.
    QVariantList box = Run(*frame, "(() => { const a = document.createElement('a');"
                                   "a.href = 'https://example.com/coast'; a.textContent = 'the coast';"
                                   "a.style = 'position:fixed; left:40px; top:400px'; document.body.appendChild(a);"
                                   "const r = a.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
                           .toList();
    ASSERT_EQ(box.size(), 4);
    QRect link(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
    ASSERT_FALSE(link.isNull());
    QWidget* surface = frame->view()->focusProxy();
    ASSERT_NE(surface, nullptr);
    auto hover = [&](QPoint at, const QString& expected) {
        return WaitFor([&] {
            QTest::mouseMove(frame->windowHandle(), surface->mapTo(frame.get(), at));
            return frame->statusBar()->currentMessage() == expected;
        });
    };
    EXPECT_TRUE(hover(link.center(), "https://example.com/coast")) << frame->statusBar()->currentMessage().toStdString();
    SaveScreenshot(*frame, "postrel-main-frame-status");
    EXPECT_TRUE(hover(QPoint(600, 500), ""));
}

TEST_F(MainFrameTest, TheBackgroundColorDialogColoursThePage) {
    auto frame = Frame({"127.0.0.1", "ann@example.com", 25});
    QAction* command = frame->CommandAction(command::kBackgroundColorDialog);
    ASSERT_NE(command, nullptr);
    for (bool accept : {false, true}) {
        QColor offered;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            offered = dialog->currentColor();
            dialog->setCurrentColor(QColor(0x33, 0x66, 0x99));
            if (!accept) {
                dialog->reject();
                return;
            }
            SaveScreenshot(*dialog, "postrel-background-color-dialog");
            dialog->accept();
        });
        command->trigger();
        EXPECT_EQ(offered, QColor(Qt::black));
        QString expected = accept ? "#336699" : "";
        EXPECT_TRUE(WaitFor([&] {
            return Run(*frame, "document.body.getAttribute('bgcolor') || ''").toString() == expected;
        })) << accept;
    }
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
    EXPECT_EQ(prompt.asked, std::vector<std::string>{});
}

TEST_F(MainFrameTest, AnAccountThatCannotBeStoredIsUsedAndTheUserIsTold) {
    auto frame = Frame({"127.0.0.1", "ann@example.com", 25});
    postrel_test::UnwritableHive unwritable;
    qv::ui::CQtUserPrompt shown("Postrel");
    SetUserPrompt(&shown);
    // The account dialog, then the message box over the window.
    QString told;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<CAccountDlg*>(modal)) {
            dialog->serverBox()->setText("mail.example.com");
            dialog->portBox()->setText("587");
            dialog->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            told = box->text();
            SaveScreenshot(*box, "postrel-account-not-saved");
            box->button(QMessageBox::Ok)->click();
        }
    });
    answerer.start(20);
    frame->OnAccountSettings();
    answerer.stop();
    SetUserPrompt(&prompt);
    EXPECT_EQ(told.toStdString(), "The mail account settings could not be saved.\nPostrel uses them until it "
                                  "closes, but will not remember them the next time it starts.");
    EXPECT_EQ(frame->account().server, "mail.example.com");
    EXPECT_EQ(frame->account().port, 587);
    EXPECT_FALSE(postrel::ReadMailAccount().IsConfigured());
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
