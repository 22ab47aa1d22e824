#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "ftp_test_servers.h"
#include "create_folder_dlg.h"
#include "image_button.h"
#include "module.h"
#include "paths.h"
#include "progress_dlg.h"
#include "publish_dialog.h"
#include "qt_test_support.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace {

using qv::publish::CFTPTREEDlg;
using qv::ui::CImageButton;
using qvtest::PyFtpServer;
using qvtest::TempFolder;

void Screenshot(QWidget* widget, const char* name) { EXPECT_TRUE(qvtest::SaveScreenshot(*widget, name)); }

class PublishDialog : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 30; ++i) {
            qvtest::WriteFile(album / ("page" + std::to_string(i) + ".html"), std::string(2000 + i, 'p'));
            qvtest::WriteFile(album / ("images/photo " + std::to_string(i) + ".jpg"), std::string(60000 + i, 'j'));
        }
        qvtest::WriteFile(server.root() + "/existing/readme.txt", "x");
        dialog = std::make_unique<CFTPTREEDlg>(
            std::make_unique<qv::publish::PublishSession>(qv::AppProfile("Marbrook", "Quivera"),
                                                          qv::publish::FtpLog(folder / "qv.ftp.log"),
                                                          qv::publish::PasswordVault(folder / "key")));
        dialog->SetAlbumFolder(album.path());
        dialog->show();
    }
    template <typename T>
    T* Find(const char* name) {
        T* widget = dialog->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QTreeWidget* Tree() { return Find<QTreeWidget>("tree"); }
    bool WaitIdle() {
        for (int waited = 0; dialog->Busy() && waited < 60000; waited += 10) QTest::qWait(10);
        return !dialog->Busy();
    }
    void ConnectNamed() {
        Find<QComboBox>("address")->setEditText(QString("ftp://127.0.0.1:%1").arg(server.port()));
        Find<QLineEdit>("login")->setText(PyFtpServer::kUser);
        Find<QLineEdit>("password")->setText(PyFtpServer::kPassword);
        QTest::mouseClick(Find<QAbstractButton>("savePassword"), Qt::LeftButton);
        ASSERT_EQ(Find<CImageButton>("savePassword")->GetCheck(), 1);
        QTest::mouseClick(Find<QAbstractButton>("connect"), Qt::LeftButton);
        ASSERT_TRUE(WaitIdle());
        ASSERT_EQ(Tree()->topLevelItemCount(), 1);
        ASSERT_EQ(Tree()->topLevelItem(0)->text(0), "/");
    }
    // Create Folder, answering its question by typing name and pressing Enter (or cancelling it
    // when name is null); a screenshot of the question when one is named.
    void CreateFolder(const char* name, const char* screenshot = nullptr) {
        qvtest::Later([name, screenshot] {
            auto* ask = qobject_cast<qv::publish::CCreateFTPFolder*>(qvtest::ActiveModal());
            ASSERT_NE(ask, nullptr);
            EXPECT_EQ(ask->windowTitle(), "Create FTP folder");
            EXPECT_TRUE(ask->edit().text().isEmpty());
            if (!name) {
                ask->reject();
                return;
            }
            QTest::keyClicks(&ask->edit(), name);
            if (screenshot) Screenshot(ask, screenshot);
            QTest::keyClick(&ask->edit(), Qt::Key_Return);
        });
        QTest::mouseClick(Find<QAbstractButton>("createFolder"), Qt::LeftButton);
        ASSERT_TRUE(WaitIdle());
    }
    QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& name) {
        for (int i = 0; i < parent->childCount(); ++i) {
            if (parent->child(i)->text(0) == name) return parent->child(i);
        }
        return nullptr;
    }

    qvtest::ScopedHive hive;
    TempFolder folder;
    TempFolder album;
    PyFtpServer server;
    qvtest::InstalledPrompt prompt;
    qvtest::ShellOpenRecorder opened;
    std::unique_ptr<CFTPTREEDlg> dialog;
};

TEST_F(PublishDialog, StartsNotConnectedWithTheFolderButtonsDisabled) {
    EXPECT_EQ(dialog->windowTitle(), "Publish album");
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(Tree()->topLevelItem(0)->text(0), "An FTP connection has not been established.");
    EXPECT_FALSE(Find<QAbstractButton>("transfer")->isEnabled());
    EXPECT_FALSE(Find<QAbstractButton>("createFolder")->isEnabled());
    EXPECT_FALSE(Find<QAbstractButton>("removeFolder")->isEnabled());
    QTest::mouseClick(Find<QAbstractButton>("anonymous"), Qt::LeftButton);
    EXPECT_EQ(Find<CImageButton>("anonymous")->GetCheck(), 1);
    EXPECT_FALSE(Find<QLineEdit>("login")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("password")->isEnabled());
    EXPECT_FALSE(Find<QAbstractButton>("savePassword")->isEnabled());
    QTest::mouseClick(Find<QAbstractButton>("anonymous"), Qt::LeftButton);
    EXPECT_EQ(Find<CImageButton>("anonymous")->GetCheck(), 0);
    EXPECT_TRUE(Find<QLineEdit>("login")->isEnabled());
    EXPECT_TRUE(Find<QAbstractButton>("savePassword")->isEnabled());
    Screenshot(dialog.get(), "publish-not-connected");
}

TEST_F(PublishDialog, ConnectsBrowsesCreatesAndRemovesFolders) {
    ConnectNamed();
    QTreeWidgetItem* root = Tree()->topLevelItem(0);
    ASSERT_NE(Child(root, "existing"), nullptr);
    EXPECT_FALSE(Find<QAbstractButton>("removeFolder")->isEnabled());  // the root
    EXPECT_TRUE(Find<QAbstractButton>("createFolder")->isEnabled());

    const std::vector<std::string> before = qvtest::ListTree(server.root());
    CreateFolder(nullptr);
    CreateFolder("");
    EXPECT_EQ(qvtest::ListTree(server.root()), before) << "a cancelled or empty name creates nothing";
    CreateFolder("summer", "publish-create-folder");
    ASSERT_TRUE(qvtest::Exists(server.root() + "/summer"));
    QTreeWidgetItem* summer = Tree()->currentItem();
    ASSERT_NE(summer, nullptr);
    EXPECT_EQ(summer->text(0), "summer");
    EXPECT_TRUE(summer->font(0).bold());
    Screenshot(dialog.get(), "publish-connected");

    prompt.answers.push_back(PromptAnswer::Yes);
    QTest::mouseClick(Find<QAbstractButton>("removeFolder"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(qvtest::Exists(server.root() + "/summer"));
    EXPECT_EQ(prompt.asked.back(),
              "Are you sure you want to completely remove FTP folder \"127.0.0.1/summer\" including all its content "
              "and subfolders?");
    EXPECT_EQ(Child(Tree()->topLevelItem(0), "summer"), nullptr);
}

TEST_F(PublishDialog, TransfersWithEveryControlDisabledAndRepublishesOnlyTheList) {
    ConnectNamed();
    CreateFolder("album");
    ASSERT_EQ(Tree()->currentItem()->text(0), "album");

    bool sawBusy = false;
    bool allDisabled = true;
    bool shot = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        qv::ui::CProgressDlg* progress = dialog->findChild<qv::ui::CProgressDlg*>();
        if (!dialog->Busy() || !progress) return;
        sawBusy = true;
        for (QWidget* widget : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
                           qobject_cast<QLineEdit*>(widget) || qobject_cast<QTreeWidget*>(widget);
            if (control && widget->isEnabled()) {
                ADD_FAILURE() << widget->objectName().toStdString() << " is enabled during the transfer";
                allDisabled = false;
            }
        }
        if (!shot && progress->bar().GetPos() > 0) {
            Screenshot(progress, "publish-transfer-progress");
            shot = true;
        }
    });
    watcher.start(5);
    QTest::mouseClick(Find<QAbstractButton>("transfer"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    watcher.stop();
    EXPECT_TRUE(sawBusy);
    EXPECT_TRUE(allDisabled);
    EXPECT_EQ(qvtest::ReadFile(server.root() + "/album/images/photo 7.jpg"), std::string(60007, 'j'));
    EXPECT_TRUE(qvtest::Exists(server.root() + "/album/filelist.xml"));
    EXPECT_TRUE(opened.Opened().empty());

    // The album folder is no longer empty: the question comes, and No keeps everything as it is.
    prompt.answers.push_back(PromptAnswer::No);
    QTest::mouseClick(Find<QAbstractButton>("transfer"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(prompt.asked.back().rfind("You are going to publish the album into the non-empty folder:\n"
                                        "ftp://127.0.0.1/album\n", 0), 0u);
    Screenshot(dialog.get(), "publish-after-transfer");

    // Closing while connected makes the selected folder the first saved site.
    dialog->reject();
    ASSERT_TRUE(WaitIdle());
    qv::AppProfile profile("Marbrook", "Quivera");
    EXPECT_EQ(profile.GetProfileString("FTPSites", "Server0"), "127.0.0.1/album");
    EXPECT_EQ(profile.GetProfileInt("FTPSites", "Config0", -1), 1);
}

TEST_F(PublishDialog, AFailedTransferSaysSoAndOpensTheLog) {
    ConnectNamed();
    QTreeWidgetItem* existing = Child(Tree()->topLevelItem(0), "existing");
    ASSERT_NE(existing, nullptr);
    Tree()->setCurrentItem(existing);
    dialog->SetAlbumFolder(folder / "no such album");
    prompt.answers.push_back(PromptAnswer::Yes);
    QTest::mouseClick(Find<QAbstractButton>("transfer"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    ASSERT_FALSE(prompt.asked.empty());
    EXPECT_EQ(prompt.asked.back(), "Can not transfer album data to \"127.0.0.1/existing\" folder.\n"
                                   "Please, check the error log file for details.");
    EXPECT_EQ(opened.Opened(), std::vector<std::string>{folder / "qv.ftp.log"});
}

TEST_F(PublishDialog, CancelStopsTheTransferAndLeavesNoFileList) {
    ConnectNamed();
    CreateFolder("cancelled");
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        qv::ui::CProgressDlg* progress = dialog->findChild<qv::ui::CProgressDlg*>();
        if (progress && progress->isVisible()) QTest::mouseClick(&progress->cancelButton(), Qt::LeftButton);
    });
    canceller.start(1);
    QTest::mouseClick(Find<QAbstractButton>("transfer"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    canceller.stop();
    ASSERT_FALSE(prompt.asked.empty());
    EXPECT_EQ(prompt.asked.back(), "Can not transfer album data to \"127.0.0.1/cancelled\" folder.\n"
                                   "Please, check the error log file for details.");
    EXPECT_FALSE(qvtest::Exists(server.root() + "/cancelled/filelist.xml"));
    EXPECT_EQ(opened.Opened().size(), 1u);
    // The dialog can go on: the connection is still there or opened again.
    EXPECT_TRUE(Find<QAbstractButton>("transfer")->isEnabled());
}

TEST_F(PublishDialog, HelpOpensThePublishingPageWhoseLinksAllResolve) {
    QTest::mouseClick(Find<QAbstractButton>("help"), Qt::LeftButton);
    const std::string page = qv::JoinPath(qv::ProgramFolder(), "help/Wizard/publish.html");
    ASSERT_EQ(opened.Opened(), std::vector<std::string>{page});
    ASSERT_TRUE(qvtest::Exists(page));
    const std::string text = qvtest::ReadFile(page);
    EXPECT_NE(text.find("<title>Publish album"), std::string::npos);
    int links = 0;
    for (size_t at = text.find("href=\""); at != std::string::npos; at = text.find("href=\"", at + 1)) {
        const size_t start = at + 6;
        const std::string target = text.substr(start, text.find('"', start) - start);
        EXPECT_TRUE(qvtest::Exists(qv::JoinPath(qv::ParentFolder(page), target))) << target;
        ++links;
    }
    EXPECT_GE(links, 2);  // the style sheet and the contents
    const std::string index = qvtest::ReadFile(qv::JoinPath(qv::ProgramFolder(), "help/index.html"));
    EXPECT_NE(index.find("href=\"Wizard/publish.html\""), std::string::npos) << "the contents link the page";
}

TEST(PublishDialogEntryPoint, OpensTheDialogOverItsParent) {
    qvtest::ScopedHive hive;
    TempFolder data;
    qvtest::ScopedVariable xdgData("XDG_DATA_HOME", data.path());
    qvtest::ScopedVariable xdgState("XDG_STATE_HOME", data.path());
    QWidget parent;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = parent.findChild<CFTPTREEDlg*>();
        seen = dialog != nullptr && dialog->isVisible();
        if (dialog) dialog->reject();
    });
    qv::publish::RunPublishDialog(data / "album", &parent);
    EXPECT_TRUE(seen);
}

}  // namespace
