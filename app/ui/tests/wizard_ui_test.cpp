#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "album_name.h"
#include "album_sheet.h"
#include "album_test_support.h"
#include "qt_test_support.h"
#include "qv_app.h"
#include "registry.h"
#include "scoped_hive.h"
#include "settings.h"
#include "skin.h"
#include "string_table.h"
#include "test_support.h"
#include "paths.h"
#include "user_prompt.h"

namespace qv::ui {
namespace {

using wizard::WizardSettings;
namespace setting = wizard::setting;

class WizardTest : public ::testing::Test {
protected:
    WizardTest() {
        qvtest::InstallPlugin(ALBUM_PROBE_PATH);
        AppProfile("Marbrook", "Quivera").WriteProfileString("Paths", "ProjectPath", temp / "projects/");
    }
    ~WizardTest() override { qvtest::UseBuiltSkin(); }

    // A project of the album probe's first template, saved as the wizard saves it.
    std::string SaveProbeProject() {
        CQuiveraImpl album;
        EXPECT_TRUE(album.InitPlugins());
        album.PluginIndex = 0;
        album.TemplateId = 1;
        album.AlbumName = "Summer";
        std::string path = temp / "projects/Summer.qvp";
        qv::CreateFolders(temp / "projects");
        EXPECT_EQ(album.SaveProject(path), QV_OK);
        return path;
    }

    // Starts the program as main does, up to the sheet; the sheet is shown, not run.
    CAlbumSheet& Start(CQVApp& program, std::vector<std::string> arguments = {}) {
        EXPECT_TRUE(program.StartUp());
        SetUserPrompt(&prompt);  // the test answers instead of the Qt dialogs
        CAlbumSheet& sheet = program.BuildSheet(arguments);
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        QCoreApplication::processEvents();
        return sheet;
    }

    qvtest::ScopedHive hive;
    qvtest::TempFolder temp;
    qvtest::ScriptedPrompt prompt;
};

TEST_F(WizardTest, StartingShowsTheStartPageWithOnlyNext) {
    CQVApp program;
    CAlbumSheet& sheet = Start(program);
    EXPECT_EQ(WizardSettings().Get(setting::Version), 65539);
    EXPECT_EQ(sheet.GetActiveIndex(), wizard::kStartPage);
    EXPECT_EQ(sheet.windowTitle(), "Marbrook Quivera Pro 3.5");
    EXPECT_TRUE(sheet.button(CMyPropertySheet::kNextId)->isVisible());
    EXPECT_FALSE(sheet.button(CMyPropertySheet::kBackId)->isVisible());
    EXPECT_FALSE(sheet.button(CMyPropertySheet::kFinishId)->isVisible());
    EXPECT_EQ(sheet.size(), CMyPropertySheet::kClientSize);
    EXPECT_EQ(sheet.button(CMyPropertySheet::kBackId)->pos(), QPoint(22, 502));
    QWidget* next = sheet.button(CMyPropertySheet::kNextId);
    EXPECT_EQ(next->geometry().right() + 1, 598 - 22);
    EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.front();
    EXPECT_TRUE(qvtest::SaveScreenshot(sheet, "sheet_start_page"));
}

TEST_F(WizardTest, APlugInThatCannotBeLoadedEndsTheProgram) {
    ScopedKey key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera\\Plugins\\NoInfo", KEY_ALL_ACCESS, key.out()),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(key.get(), "Path", QV_PROBE_WITHOUT_INFO_PATH), ERROR_SUCCESS);
    CQVApp program;
    QString shown;
    qvtest::Later([&] {
        auto* box = qobject_cast<QMessageBox*>(qvtest::ActiveModal());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    }, 50);
    EXPECT_EQ(program.InitInstance({}), 1);
    EXPECT_EQ(shown.toStdString(), wizard::LoadString(wizard::text::kFailedToInitialize));
    EXPECT_EQ(program.sheet(), nullptr);
}

TEST_F(WizardTest, TheStartPageRemembersModifyAndMovesOnWithIt) {
    WizardSettings().Set(setting::CreateNew, 0);
    CQVApp program;
    CAlbumSheet& sheet = Start(program);
    CAlbumIntro& start = sheet.startPage();
    EXPECT_EQ(start.modifyButton().GetCheck(), 1);
    EXPECT_EQ(start.createButton().GetCheck(), 0);
    QTest::mouseClick(&start.modifyButton(), Qt::LeftButton);
    EXPECT_EQ(start.modifyButton().GetCheck(), 1) << "a click on the checked choice changes nothing";
    QTest::mouseClick(&start.createButton(), Qt::LeftButton);
    EXPECT_EQ(start.createButton().GetCheck(), 1);
    EXPECT_EQ(start.modifyButton().GetCheck(), 0);
    QTest::mouseDClick(&start.modifyButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(WizardSettings().Get(setting::CreateNew), 0);
    EXPECT_EQ(sheet.GetActiveIndex(), wizard::kOpenAlbumPage);
}

TEST_F(WizardTest, CtrlCOnTheStartPageCreatesANewAlbum) {
    CQVApp program;
    CAlbumSheet& sheet = Start(program);
    program.album().Images.resize(2);
    QTest::keyClick(&sheet, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(WizardSettings().Get(setting::CreateNew), 1);
    EXPECT_TRUE(program.album().Images.empty());
    EXPECT_NE(sheet.GetActiveIndex(), wizard::kStartPage);
}

TEST_F(WizardTest, AProjectOnTheCommandLineOpensOnTheThemePage) {
    std::string project = SaveProbeProject();
    CQVApp program;
    CAlbumSheet& sheet = Start(program, {project});
    EXPECT_EQ(program.album().ProjectPath.str(), project);
    EXPECT_EQ(program.album().TemplateId, 1);
    EXPECT_GE(sheet.GetActiveIndex(), wizard::kThemePage);
    EXPECT_EQ(sheet.windowTitle(), "Marbrook Quivera Pro 3.5");
}

TEST_F(WizardTest, AProjectThatCannotBeOpenedLeavesTheStartPage) {
    qvtest::WriteFile(temp / "broken.qvp", "not a project");
    CQVApp program;
    CAlbumSheet& sheet = Start(program, {temp / "broken.qvp"});
    EXPECT_EQ(sheet.GetActiveIndex(), wizard::kStartPage);
    EXPECT_EQ(sheet.windowTitle(), "Marbrook Quivera");
    EXPECT_EQ(prompt.asked.back(), wizard::LoadString(wizard::text::kOpenAlbumFailed));
}

TEST_F(WizardTest, CancelAnsweredNoKeepsTheWizardWhereItWas) {
    CQVApp program;
    CAlbumSheet& sheet = Start(program);
    prompt.answers = {PromptAnswer::No};
    QTest::mouseClick(sheet.button(CMyPropertySheet::kCancelId), Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(prompt.asked, std::vector<std::string>{"Exit Quivera now?"});
    prompt.answers = {PromptAnswer::Yes};
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

TEST_F(WizardTest, FinishWithContinueStartsOverAndWithExitCloses) {
    CQVApp program;
    CAlbumSheet& sheet = Start(program);
    sheet.SetActivePage(wizard::kFinalPage);
    CFinalPage& final = sheet.finalPage();
    EXPECT_TRUE(sheet.button(CMyPropertySheet::kBackId)->isVisible());
    EXPECT_TRUE(sheet.button(CMyPropertySheet::kFinishId)->isVisible());
    EXPECT_TRUE(qvtest::SaveScreenshot(sheet, "sheet_final_page"));
    program.album().Images.resize(3);
    QTest::mouseClick(sheet.button(CMyPropertySheet::kFinishId), Qt::LeftButton);
    EXPECT_EQ(sheet.GetActiveIndex(), wizard::kStartPage);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(program.album().Images.empty());
    sheet.SetActivePage(wizard::kFinalPage);
    QTest::keyClick(&sheet, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(final.exitButton().GetCheck(), 1);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(WizardSettings().Get(setting::ContinueWithQV), 0);
}

TEST_F(WizardTest, PublishingNeedsAGeneratedAlbum) {
    CQVApp program;
    CAlbumSheet& sheet = Start(program);
    sheet.SetActivePage(wizard::kFinalPage);
    CFinalPage& final = sheet.finalPage();
    EXPECT_TRUE(final.publishButton().isEnabled()) << "the program hands the page the publish dialog";
    std::vector<std::string> published;
    final.SetPublisher([&](const std::string& folder) { published.push_back(folder); });
    final.Publish();
    EXPECT_EQ(prompt.asked.back(), wizard::LoadString(wizard::text::kAlbumNotGenerated));
    program.album().Generated = true;
    program.album().AlbumPath = "/albums/summer";
    final.Publish();
    EXPECT_EQ(published, std::vector<std::string>{"/albums/summer"});
}

TEST_F(WizardTest, CancelDuringAPumpStopsTheOperation) {
    CQVApp program;
    Start(program);
    CProgressDlg& progress = program.progress();
    progress.Show("Generating album...");
    int steps = 0;
    qvtest::Later([&] { QTest::mouseClick(&progress.cancelButton(), Qt::LeftButton); }, 30);
    while (!progress.SetProgress(steps % 100, "Writing pages") && steps < 100000) {
        ++steps;
        QTest::qWait(1);
    }
    EXPECT_TRUE(progress.cancelled());
    EXPECT_FALSE(progress.isVisible());
    EXPECT_LT(steps, 100000);
    progress.Show("Saving...");
    EXPECT_FALSE(progress.cancelled()) << "the next operation starts afresh";
    progress.SetProgress(100, "Finished");
    EXPECT_EQ(progress.bar().GetPos(), 100);
    progress.SetProgress(40, "Writing page 3 of 8");
    EXPECT_TRUE(qvtest::SaveScreenshot(progress, "progress_dialog"));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

TEST_F(WizardTest, TheProgressDialogRepaintsOnlyWhenItsPositionOrTextChanges) {
    CQVApp program;
    Start(program);
    CProgressDlg& progress = program.progress();
    progress.Show("Generating album...");
    progress.SetProgress(10, "Writing pages");
    QCoreApplication::processEvents();
    PaintCounter bar(&progress.bar());
    PaintCounter status(progress.findChild<QWidget*>("status1158"));
    for (int i = 0; i < 200; ++i) progress.SetProgress(10, "Writing pages");
    progress.SetProgress(10, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.paints, 0);
    EXPECT_EQ(status.paints, 0);
    progress.SetProgress(11, "Writing pages");
    QCoreApplication::processEvents();
    EXPECT_GT(bar.paints, 0);
    EXPECT_EQ(status.paints, 0);
    progress.SetProgress(11, "Resizing pictures");
    QCoreApplication::processEvents();
    EXPECT_GT(status.paints, 0);
    EXPECT_EQ(progress.bar().GetPos(), 11);
}

TEST_F(WizardTest, ClosingDuringALongOperationCancelsItAndClosesWhenItReturned) {
    CQVApp program;
    CAlbumSheet& sheet = Start(program);
    prompt.answers = {PromptAnswer::Yes};
    bool openAfterClose = false;
    size_t pluginsAfterClose = 0;
    int result = sheet.RunLongOperation([&] {
        program.progress().Show("Generating album...");
        qvtest::Later([&] { sheet.close(); }, 20);
        for (int step = 0; step < 100000; ++step) {
            if (program.progress().SetProgress(step % 100, "Generating")) {
                openAfterClose = sheet.isVisible();
                pluginsAfterClose = program.album().Plugins.size();
                return -1;
            }
            QTest::qWait(1);
        }
        return 0;
    });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(openAfterClose) << "the sheet stays while the operation runs";
    EXPECT_EQ(pluginsAfterClose, 1u) << "the album keeps its plug-ins while they run";
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet.isVisible()) << "the sheet closes once the operation returned";
}

TEST(AlbumNameTest, AnEmptyAlbumNameIsRefused) {
    qvtest::InstalledPrompt prompt;
    CAlbumName dialog("Please name your new album");
    dialog.SetName("Summer in Provence");
    dialog.show();
    EXPECT_TRUE(qvtest::SaveScreenshot(dialog, "album_name_dialog"));
    EXPECT_EQ(dialog.edit().text(), "Summer in Provence");
    dialog.edit().clear();
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), CAlbumName::kEmptyName);
    EXPECT_EQ(prompt.asked, std::vector<std::string>{wizard::LoadString(wizard::text::kEmptyAlbumName)});
    dialog.edit().setText("Winter");
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name(), "Winter");
}

}  // namespace
}  // namespace qv::ui
