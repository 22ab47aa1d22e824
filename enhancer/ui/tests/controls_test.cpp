#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QProgressBar>
#include <QTest>

#include "about_dlg.h"
#include "color_static.h"
#include "dlg_toolbar.h"
#include "hyperlink.h"
#include "status_bar_with_progress.h"
#include "test_support.h"
#include "ui_test_support.h"

namespace lumivo {
namespace {

TEST(ColorStaticTest, FillsWithItsColourInsideABlackFrame) {
    ColorStatic swatch;
    swatch.resize(40, 24);
    EXPECT_EQ(swatch.Color(), QColor(Qt::black));
    swatch.SetColor(QColor(200, 40, 90));
    const QImage image = swatch.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(39, 23), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(20, 12), QColor(200, 40, 90));
    EXPECT_TRUE(lumivotest::SaveScreenshot(&swatch, QStringLiteral("color_static")));
}

TEST(HyperLinkTest, OpensItsAddressAndTurnsVisited) {
    qvtest::ShellOpenRecorder shell(0);
    HyperLink link;
    link.setText(QStringLiteral("https://example.org/lumivo"));
    EXPECT_EQ(link.Address(), QStringLiteral("https://example.org/lumivo"));
    EXPECT_EQ(link.toolTip(), link.Address());
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 238));
    EXPECT_TRUE(link.font().underline());
    link.show();
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(shell.Opened(), (std::vector<std::string>{"https://example.org/lumivo"}));
    EXPECT_TRUE(link.Visited());
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(85, 26, 139));
}

TEST(HyperLinkTest, AnAddressThatCannotBeOpenedIsReported) {
    qvtest::ShellOpenRecorder shell(4);
    qvtest::InstalledPrompt prompt;
    HyperLink link;
    link.SetAddress(QStringLiteral("https://example.org/gone"));
    EXPECT_EQ(link.text(), link.Address());
    EXPECT_FALSE(link.Open());
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{"Unable to open hyperlink:\n\nhttps://example.org/gone"}));
    EXPECT_FALSE(link.Visited());
}

TEST(StatusBarWithProgressTest, TheProgressFollowsItsPane) {
    QMainWindow window;
    auto* bar = new StatusBarWithProgress(&window);
    window.setStatusBar(bar);
    window.resize(600, 200);
    for (int i = 0; i < 3; ++i) bar->SetPaneText(i, QStringLiteral("pane %1").arg(i));
    bar->SetPane(3, 150);
    window.show();
    QApplication::processEvents();
    bar->SetPosition(40);
    bar->ShowProgress(true);
    EXPECT_TRUE(bar->Progress()->isVisible());
    EXPECT_EQ(bar->Progress()->value(), 40);
    const int before = bar->Progress()->x();
    EXPECT_TRUE(bar->PaneRect(3).contains(bar->Progress()->geometry()));
    EXPECT_TRUE(lumivotest::SaveScreenshot(&window, QStringLiteral("status_bar_progress")));

    bar->SetPaneText(0, QStringLiteral("a much longer name of a picture.jpg"));
    window.resize(900, 200);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_GT(bar->Progress()->x(), before);
    EXPECT_TRUE(bar->PaneRect(3).contains(bar->Progress()->geometry()));
    bar->ShowProgress(false);
    EXPECT_FALSE(bar->Progress()->isVisible());
}

TEST(DlgToolBarTest, RunsItsUpdateHandlerAfterInput) {
    QWidget dialog;
    auto* toolbar = new DlgToolBar(&dialog);
    QAction* action = toolbar->addAction(QStringLiteral("Zoom out"));
    bool enable = false;
    int runs = 0;
    toolbar->SetUpdateHandler([&] {
        ++runs;
        action->setEnabled(enable);
    });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(action->isEnabled());
    dialog.show();
    enable = true;
    QTest::keyClick(&dialog, Qt::Key_A);
    QApplication::processEvents();
    EXPECT_TRUE(action->isEnabled());
}

TEST(AboutDlgTest, ShowsNameVersionAndTheMakersAddress) {
    AboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Lumivo"));
    EXPECT_TRUE(dialog.Link()->Address().startsWith(QStringLiteral("https://")));
    dialog.show();
    EXPECT_TRUE(lumivotest::SaveScreenshot(&dialog, QStringLiteral("about_dialog")));
}

}  // namespace
}  // namespace lumivo
