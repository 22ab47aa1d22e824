#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "ftp_test_servers.h"
#include "publish_dialog.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace {

using qv::publish::CFTPTREEDlg;
using qvtest::PyFtpServer;
using qvtest::TempFolder;

// QT_QPA_PLATFORM=offscreen is set before the application starts.
QApplication& App() {
    static int argc = 1;
    static char name[] = "publish_ui_tests";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Kept to the end of the process: Qt's own devices must outlive it.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

void Screenshot(QWidget* widget, const std::string& name) {
    QDir().mkpath(QV_SCREENSHOT_FOLDER);
    ASSERT_TRUE(widget->grab().save(QString(QV_SCREENSHOT_FOLDER) + "/" + QString::fromStdString(name) + ".png"));
}

class PublishDialog : public testing::Test {
protected:
    void SetUp() override {
        App();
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
        Find<QCheckBox>("savePassword")->setChecked(true);
        QTest::mouseClick(Find<QPushButton>("connect"), Qt::LeftButton);
        ASSERT_TRUE(WaitIdle());
        ASSERT_EQ(Tree()->topLevelItemCount(), 1);
        ASSERT_EQ(Tree()->topLevelItem(0)->text(0), "/");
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
    EXPECT_FALSE(Find<QPushButton>("transfer")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("createFolder")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("removeFolder")->isEnabled());
    Find<QCheckBox>("anonymous")->setChecked(true);
    EXPECT_FALSE(Find<QLineEdit>("login")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>("savePassword")->isEnabled());
    Find<QCheckBox>("anonymous")->setChecked(false);
    Screenshot(dialog.get(), "publish-not-connected");
}

TEST_F(PublishDialog, ConnectsBrowsesCreatesAndRemovesFolders) {
    ConnectNamed();
    QTreeWidgetItem* root = Tree()->topLevelItem(0);
    ASSERT_NE(Child(root, "existing"), nullptr);
    EXPECT_FALSE(Find<QPushButton>("removeFolder")->isEnabled());  // the root
    EXPECT_TRUE(Find<QPushButton>("createFolder")->isEnabled());

    prompt.texts.push_back("summer");
    QTest::mouseClick(Find<QPushButton>("createFolder"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(qvtest::Exists(server.root() + "/summer"));
    QTreeWidgetItem* summer = Tree()->currentItem();
    ASSERT_NE(summer, nullptr);
    EXPECT_EQ(summer->text(0), "summer");
    EXPECT_TRUE(summer->font(0).bold());
    Screenshot(dialog.get(), "publish-connected");

    prompt.answers.push_back(PromptAnswer::Yes);
    QTest::mouseClick(Find<QPushButton>("removeFolder"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(qvtest::Exists(server.root() + "/summer"));
    EXPECT_EQ(prompt.asked.back(),
              "Are you sure you want to completely remove FTP folder \"127.0.0.1/summer\" including all its content "
              "and subfolders?");
    EXPECT_EQ(Child(Tree()->topLevelItem(0), "summer"), nullptr);
}

TEST_F(PublishDialog, TransfersWithEveryControlDisabledAndRepublishesOnlyTheList) {
    ConnectNamed();
    prompt.texts.push_back("album");
    QTest::mouseClick(Find<QPushButton>("createFolder"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(Tree()->currentItem()->text(0), "album");

    bool sawBusy = false;
    bool allDisabled = true;
    bool shot = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QProgressDialog* progress = dialog->findChild<QProgressDialog*>();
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
        if (!shot && progress->value() > 0) {
            Screenshot(progress, "publish-transfer-progress");
            shot = true;
        }
    });
    watcher.start(5);
    QTest::mouseClick(Find<QPushButton>("transfer"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    watcher.stop();
    EXPECT_TRUE(sawBusy);
    EXPECT_TRUE(allDisabled);
    EXPECT_EQ(qvtest::ReadFile(server.root() + "/album/images/photo 7.jpg"), std::string(60007, 'j'));
    EXPECT_TRUE(qvtest::Exists(server.root() + "/album/filelist.xml"));
    EXPECT_TRUE(opened.Opened().empty());

    // The album folder is no longer empty: the question comes, and No keeps everything as it is.
    prompt.answers.push_back(PromptAnswer::No);
    QTest::mouseClick(Find<QPushButton>("transfer"), Qt::LeftButton);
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
    QTest::mouseClick(Find<QPushButton>("transfer"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    ASSERT_FALSE(prompt.asked.empty());
    EXPECT_EQ(prompt.asked.back(), "Can not transfer album data to \"127.0.0.1/existing\" folder.\n"
                                   "Please, check the error log file for details.");
    EXPECT_EQ(opened.Opened(), std::vector<std::string>{folder / "qv.ftp.log"});
}

TEST_F(PublishDialog, CancelStopsTheTransferAndLeavesNoFileList) {
    ConnectNamed();
    prompt.texts.push_back("cancelled");
    QTest::mouseClick(Find<QPushButton>("createFolder"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        QProgressDialog* progress = dialog->findChild<QProgressDialog*>();
        if (progress && progress->isVisible()) QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    canceller.start(1);
    QTest::mouseClick(Find<QPushButton>("transfer"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    canceller.stop();
    ASSERT_FALSE(prompt.asked.empty());
    EXPECT_EQ(prompt.asked.back(), "Can not transfer album data to \"127.0.0.1/cancelled\" folder.\n"
                                   "Please, check the error log file for details.");
    EXPECT_FALSE(qvtest::Exists(server.root() + "/cancelled/filelist.xml"));
    EXPECT_EQ(opened.Opened().size(), 1u);
    // The dialog can go on: the connection is still there or opened again.
    EXPECT_TRUE(Find<QPushButton>("transfer")->isEnabled());
}

TEST(PublishDialogEntryPoint, OpensTheDialogOverItsParent) {
    App();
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
