#include "main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

#include <atomic>
#include <unistd.h>

#include "image_file.h"
#include "image_saved.h"
#include "lumivo_fixtures.h"
#include "lumivo_session.h"
#include "picture_fixtures.h"
#include "status_bar_with_progress.h"
#include "test_support.h"
#include "ui_test_support.h"
#include "user_prompt.h"

namespace lumivo {
namespace {

// The wizard's side: a listener on a thread of its own, since the retoucher waits for the
// acknowledgement on the interface thread.
class WizardStandIn {
public:
    WizardStandIn() {
        std::atomic<bool> listening{false};
        thread_.reset(QThread::create([this, &listening] {
            qv::ImageSavedListener listener([this] { ++received; });
            listening = listener.Listen();
            QEventLoop loop;
            loop_ = &loop;
            ready_ = true;
            loop.exec();
        }));
        thread_->start();
        while (!ready_) QThread::msleep(1);
        EXPECT_TRUE(listening);
    }
    ~WizardStandIn() {
        QMetaObject::invokeMethod(loop_, [this] { loop_->quit(); });
        thread_->wait();
    }
    std::atomic<int> received{0};

private:
    std::unique_ptr<QThread> thread_;
    QEventLoop* loop_ = nullptr;
    std::atomic<bool> ready_{false};
};

class MainFrameTest : public testing::Test {
protected:
    std::string Picture(const std::string& name, int width, int height) {
        const std::string path = folder_ / name;
        lumivotest::WriteBytes(path, pixtest::EncodeWithQt(lumivotest::Quarters(width, height), "jpg"));
        return path;
    }
    void Trigger(const char* action) {
        QAction* found = session_->Window().Action(QString::fromLatin1(action));
        ASSERT_TRUE(found) << action;
        ASSERT_TRUE(found->isEnabled()) << action;
        found->trigger();
        QApplication::processEvents();
    }
    void StartWith(const std::vector<std::string>& arguments) {
        session_ = std::make_unique<LumivoSession>(arguments);
        SetUserPrompt(&prompt_);
        session_->Start();
        QApplication::processEvents();
    }
    ~MainFrameTest() override {
        if (session_) session_->Document().NewDocument();  // closing asks nothing
    }

    qvtest::TempFolder folder_;
    qvtest::ScriptedPrompt prompt_;
    std::unique_ptr<LumivoSession> session_;
};

// The wizard hands over its selection; a picture is turned, saved and the wizard told.
TEST_F(MainFrameTest, TurnSaveAndTellTheWizard) {
    WizardStandIn wizard;
    const std::string list = folder_ / "jx_Holiday";
    qvtest::WriteFile(list, Picture("1.jpg", 640, 480) + "\n" + Picture("2.jpg", 480, 640) + "\n" + Picture("3.jpg", 300, 200) + "\n");
    StartWith({"\\b" + list, "\\w" + std::to_string(getpid())});
    MainFrame& window = session_->Window();
    EXPECT_FALSE(qvtest::Exists(list));
    EXPECT_TRUE(window.BatchMode());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("1.jpg - Lumivo"));
    EXPECT_EQ(window.Status()->PaneText(0), QStringLiteral("1.jpg"));
    EXPECT_EQ(window.Status()->PaneText(1), QStringLiteral("640x480x24"));
    EXPECT_EQ(window.Status()->PaneText(3), QStringLiteral("Image 1 of 3"));
    EXPECT_FALSE(window.Action(QStringLiteral("previous"))->isEnabled());
    EXPECT_TRUE(lumivotest::SaveScreenshot(&window, QStringLiteral("main_window_batch")));

    Trigger("rotateRight");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("1.jpg - Lumivo *"));
    EXPECT_EQ(window.Status()->PaneText(1), QStringLiteral("480x640x24"));
    EXPECT_EQ(window.Action(QStringLiteral("undo"))->text(), QStringLiteral("Undo"));
    EXPECT_TRUE(lumivotest::SaveScreenshot(&window, QStringLiteral("main_window_turned")));

    Trigger("save");
    EXPECT_EQ(wizard.received, 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("1.jpg - Lumivo"));
    Dib saved;
    ASSERT_TRUE(LoadImageFile(folder_ / "1.jpg", &saved));
    EXPECT_EQ(saved.width(), 480);
    EXPECT_EQ(lumivotest::QuarterAt(saved, 100, 100), 'B');

    Trigger("next");
    EXPECT_EQ(window.Status()->PaneText(3), QStringLiteral("Image 2 of 3"));
    EXPECT_TRUE(prompt_.asked.empty());
}

TEST_F(MainFrameTest, UndoTogglesAndTheMarkFollows) {
    StartWith({Picture("single.jpg", 400, 300)});
    MainFrame& window = session_->Window();
    EXPECT_FALSE(window.BatchMode());
    EXPECT_FALSE(window.Action(QStringLiteral("undo"))->isEnabled());
    Trigger("flipHorizontal");
    Trigger("undo");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("single.jpg - Lumivo"));
    EXPECT_EQ(window.Action(QStringLiteral("undo"))->text(), QStringLiteral("Redo"));
    Trigger("undo");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("single.jpg - Lumivo *"));
    EXPECT_TRUE(lumivotest::SaveScreenshot(&window, QStringLiteral("main_window_single")));
}

TEST_F(MainFrameTest, UnsavedEditsAreAskedAboutBeforeTheyGo) {
    const std::string list = folder_ / "jx_Two";
    qvtest::WriteFile(list, Picture("a.jpg", 200, 100) + "\n" + Picture("b.jpg", 200, 100) + "\n");
    StartWith({"\\b" + list});
    MainFrame& window = session_->Window();
    Trigger("rotateLeft");

    prompt_.answers = {PromptAnswer::Cancel};
    Trigger("next");
    EXPECT_EQ(window.Status()->PaneText(3), QStringLiteral("Image 1 of 2"));
    EXPECT_EQ(prompt_.asked.back(), "Do you want to save your changes?");

    prompt_.answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());

    window.chooseFilesToOpen = [&] { return std::vector<std::string>{folder_ / "b.jpg"}; };
    prompt_.answers = {PromptAnswer::Cancel};
    window.Open();
    EXPECT_EQ(window.Status()->PaneText(0), QStringLiteral("a.jpg"));

    prompt_.answers = {PromptAnswer::No};
    window.Open();
    EXPECT_EQ(window.Status()->PaneText(0), QStringLiteral("b.jpg"));
    EXPECT_FALSE(window.BatchMode());
    EXPECT_EQ(window.Status()->PaneText(3), QString());
}

TEST_F(MainFrameTest, TheRotateMenuOffersTurnsAndFlips) {
    StartWith({Picture("m.jpg", 300, 200)});
    MainFrame& window = session_->Window();
    QApplication::processEvents();  // the toolbar of the start is gone
    auto* rotate = window.findChild<QToolButton*>(QStringLiteral("rotate"));
    ASSERT_TRUE(rotate && rotate->menu());
    QStringList texts;
    for (QAction* action : rotate->menu()->actions()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Rotate 90&CW", "Rotate 90CC&W", "R&otate 180", "Flip &horizontal", "Flip &vertical", "",
                                  "&Custom angle..."}));
    rotate->menu()->popup(rotate->mapToGlobal(QPoint(0, rotate->height())));
    QApplication::processEvents();
    EXPECT_TRUE(lumivotest::SaveScreenshot(rotate->menu(), QStringLiteral("rotate_menu")));
    rotate->menu()->hide();
}

// Every toolbar button says what it does, with its key where it has one, in both toolbars.
TEST_F(MainFrameTest, EveryToolbarButtonHasItsTip) {
    StartWith({Picture("t.jpg", 300, 200)});
    MainFrame& window = session_->Window();
    struct Tip {
        const char* action;
        QString text;
    };
    const auto tips = [&window] {
        QApplication::processEvents();  // the toolbar replaced is gone
        std::vector<QToolButton*> buttons;
        for (QToolBar* bar : window.findChildren<QToolBar*>())
            for (QToolButton* button : bar->findChildren<QToolButton*>())
                if (button->isVisibleTo(bar) && button->objectName() != QStringLiteral("qt_toolbar_ext_button")) buttons.push_back(button);
        return buttons;
    };
    std::vector<QToolButton*> single = tips();
    EXPECT_GE(single.size(), 14u);
    for (QToolButton* button : single) EXPECT_FALSE(button->toolTip().isEmpty()) << button->text().toStdString();
    for (const Tip& tip : {Tip{"open", QStringLiteral("Open (Ctrl+O)")}, {"save", QStringLiteral("Save (Ctrl+S)")},
                           {"undo", QStringLiteral("Undo (Ctrl+Z)")}, {"zoomIn", QStringLiteral("Zoom in (Ctrl++)")},
                           {"actualPixels", QStringLiteral("Actual pixels (Num+/)")}, {"freeCrop", QStringLiteral("Crop (Ctrl+R)")},
                           {"about", QStringLiteral("About Lumivo")}})
        EXPECT_EQ(window.Action(QString::fromLatin1(tip.action))->toolTip(), tip.text) << tip.action;
    Trigger("rotateRight");
    Trigger("undo");
    EXPECT_EQ(window.Action(QStringLiteral("undo"))->toolTip(), QStringLiteral("Redo (Ctrl+Z)"));

    window.SetBatchMode(true);
    for (QToolButton* button : tips()) EXPECT_FALSE(button->toolTip().isEmpty());
    EXPECT_EQ(window.Action(QStringLiteral("next"))->toolTip(), QStringLiteral("Next image (PgDown)"));
}

// The name, size and scale panes show their whole texts, however long the name and however
// narrow the window.
TEST_F(MainFrameTest, TheStatusPanesHoldTheirTexts) {
    StartWith({Picture("harbour_at_dawn_from_the_north_pier_2024-05-17_14-03-22.jpg", 600, 400)});
    MainFrame& window = session_->Window();
    for (int width : {1100, 600, 200}) {
        window.resize(width, 500);
        QApplication::processEvents();
        for (int pane = 0; pane < 3; ++pane) {
            const QString text = window.Status()->PaneText(pane);
            ASSERT_FALSE(text.isEmpty()) << pane;
            EXPECT_GE(window.Status()->PaneRect(pane).width(), window.Status()->fontMetrics().horizontalAdvance(text))
                << width << ": " << text.toStdString();
        }
    }
}

TEST_F(MainFrameTest, WithoutPicturesOnlyOpeningIsOffered) {
    StartWith({});
    MainFrame& window = session_->Window();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Untitled - Lumivo"));
    EXPECT_TRUE(window.Action(QStringLiteral("open"))->isEnabled());
    for (const char* name : {"save", "undo", "rotateRight", "zoomIn", "next", "previous"})
        EXPECT_FALSE(window.Action(QString::fromLatin1(name))->isEnabled()) << name;
    const auto buttons = window.findChildren<QToolButton*>(QStringLiteral("rotate"));
    for (QToolButton* rotate : buttons) EXPECT_FALSE(rotate->isEnabled());
    EXPECT_TRUE(lumivotest::SaveScreenshot(&window, QStringLiteral("main_window_empty")));
}

}  // namespace
}  // namespace lumivo
