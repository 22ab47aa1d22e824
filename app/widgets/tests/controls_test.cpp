#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "controls.h"
#include "my_dlg.h"
#include "qt_test_support.h"
#include "registry.h"
#include "scoped_hive.h"
#include "skin.h"
#include "test_support.h"

namespace qv::ui {
namespace {

QColor Shown(QWidget& widget, QPoint point) {
    return widget.grab().toImage().pixelColor(point * widget.devicePixelRatioF());
}

TEST(NumberEditTest, BlanksGoAndANumberOutsideTheRangeSaysSo) {
    qvtest::InstalledPrompt prompt;
    Skin::SetTextSource([](int id) { return id == 32804 ? QString("Input value between %d and %d") : QString(); });
    QWidget window;
    auto* edit = new CMyEdit(&window);
    auto* other = new QLineEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(edit);
    window.layout()->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->SetRange(1, 10);
    edit->setFocus();
    edit->setText("1 2");
    other->setFocus();
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(prompt.asked, std::vector<std::string>{"Input value between 1 and 10"});
    EXPECT_TRUE(edit->hasFocus()) << "the edit takes the focus back";
    edit->setText(QString("7") + QChar(0xA0));
    other->setFocus();
    EXPECT_EQ(edit->text(), "7");
    EXPECT_EQ(prompt.asked.size(), 1u);
    qvtest::UseBuiltSkin();
}

TEST(NumberEditTest, TheNumberIsTheLeadingDigits) {
    struct Case {
        const char* text;
        int number;
    };
    for (Case entry : {Case{"42px", 42}, Case{"px", 0}, Case{"", 0}, Case{"007", 7}, Case{"99999999999", 2147483647}})
        EXPECT_EQ(CMyEdit::LeadingNumber(entry.text), entry.number) << entry.text;
    EXPECT_EQ(CMyEdit::WithoutBlanks(QString(120, 'x')).size(), 99);
}

TEST(HyperlinkTest, EveryShellResultHasItsMessage) {
    EXPECT_EQ(CHyperLink::FailureText(2), "Unable to open hyperlink:\n\nThe specified file was not found.");
    EXPECT_EQ(CHyperLink::FailureText(31),
              "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension.");
    EXPECT_EQ(CHyperLink::FailureText(77), "Unable to open hyperlink:\n\nUnknown Error (77) occurred.");
}

TEST(HyperlinkTest, AClickOpensTheAddressAndMarksTheLinkVisited) {
    qvtest::ShellOpenRecorder shell(0);
    CHyperLink link("Our web site");
    link.SetURL("https://www.example.org/");
    EXPECT_EQ(link.toolTip(), "https://www.example.org/");
    link.show();
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_TRUE(link.visited());
    EXPECT_EQ(shell.Opened(), std::vector<std::string>{"https://www.example.org/"});
}

TEST(HyperlinkTest, WithoutAnOpenerTheBrowserOfTheHtmlClassIsStarted) {
    qvtest::ScopedHive hive;
    qvtest::TempFolder folder;
    qvtest::ShellOpenRecorder shell(3);
    std::string browser = folder / "browser";
    // The browser is started detached: it writes its arguments aside and renames them into place,
    // so that the test never reads them half written.
    qvtest::WriteFile(browser, "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + (folder / "writing") + "\" && mv \"" +
                                   (folder / "writing") + "\" \"" + (folder / "started") + "\"\n");
    chmod(browser.c_str(), 0755);
    for (auto [path, value] : {std::pair<std::string, std::string>{".htm", "WebPage"},
                               {"WebPage\\shell\\open\\command", "\"" + browser + "\" --new-window \"%1\""}}) {
        ScopedKey key;
        ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, path, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
        ASSERT_EQ(RegSetString(key.get(), "", value), ERROR_SUCCESS);
    }
    EXPECT_EQ(CHyperLink::GotoURL("https://www.example.org/"), 33);
    for (int wait = 0; wait < 1000 && !qvtest::Exists(folder / "started"); ++wait) QTest::qWait(20);
    EXPECT_EQ(qvtest::ReadFile(folder / "started"), "--new-window|https://www.example.org/|");
    EXPECT_EQ(CHyperLink::GotoURL("file:///etc/passwd"), 31) << "only web and mail addresses are opened";
}

TEST(HyperlinkTest, AnAddressThatCannotBeOpenedSaysWhy) {
    qvtest::ScopedHive hive;
    qvtest::InstalledPrompt prompt;
    qvtest::ShellOpenRecorder shell(2);
    CHyperLink link("Missing");
    link.SetURL("https://www.example.org/missing");
    link.show();
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_FALSE(link.visited());
    EXPECT_EQ(prompt.asked, std::vector<std::string>{"Unable to open hyperlink:\n\nThe specified file was not found."});
}

TEST(ColourSwatchTest, WithoutTextItIsAPlainRectangleAndWithTextItHasABorder) {
    QWidget parent;
    CColorStatic swatch(&parent);
    swatch.setGeometry(10, 10, 60, 30);
    swatch.SetColor(QColor(0x20, 0x80, 0x40));
    EXPECT_EQ(Shown(swatch, {0, 0}), QColor(0x20, 0x80, 0x40));
    swatch.SetText("255", QPoint(60, 14), QFont());
    EXPECT_EQ(Shown(swatch, {0, 0}), QColor(Qt::black));
    EXPECT_EQ(Shown(swatch, {5, 25}), QColor(0x20, 0x80, 0x40));
}

TEST(MaskStaticTest, TheFocusGoesOnToItsTarget) {
    QWidget window;
    auto* mask = new CMaskStatic(&window);
    auto* target = new QLineEdit(&window);
    target->move(0, 40);
    mask->SetFocusTarget(target);
    window.show();
    QApplication::setActiveWindow(&window);
    mask->setFocus();
    EXPECT_TRUE(target->hasFocus());
}

TEST(TreeTest, TheMouseWheelReachesTheParentToo) {
    class WheelCounter : public QWidget {
    public:
        int wheels = 0;

    protected:
        void wheelEvent(QWheelEvent* event) override {
            ++wheels;
            event->accept();
        }
    };
    WheelCounter parent;
    auto* tree = new CMyTreeCtl(&parent);
    tree->resize(100, 100);
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(tree->viewport(), &wheel);
    EXPECT_EQ(parent.wheels, 1);
}

TEST(FlatComboBoxTest, AltKeysAreLeftToTheDialogs) {
    CCJFlatComboBox box;
    box.addItems({"apple", "banana"});
    box.show();
    QTest::keyClick(&box, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(box.currentIndex(), 0);
    QTest::keyClick(&box, Qt::Key_B);
    EXPECT_EQ(box.currentIndex(), 1);
}

// A window holding a flat combo box and a hyperlink side by side, the focus on an edit below them.
struct HoverWindow {
    HoverWindow() {
        window.resize(320, 120);
        box->setGeometry(10, 10, 120, 24);
        box->addItems({"apple"});
        link->move(160, 14);
        edit->setGeometry(10, 60, 120, 24);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
    }
    QColor BoxBorder() { return box->grab().toImage().pixelColor(1, box->height() / 2); }
    QColor LinkUnderline() {
        QImage image = link->grab().toImage();
        for (int y = image.height() - 1; y >= 0; --y)
            if (image.pixelColor(image.width() / 2, y) != image.pixelColor(image.width() - 1, y))
                return image.pixelColor(image.width() / 2, y);
        return {};
    }

    QWidget window;
    CCJFlatComboBox* box = new CCJFlatComboBox(&window);
    CHyperLink* link = new CHyperLink("Our web site", &window);
    QLineEdit* edit = new QLineEdit(&window);
};

TEST(HoverTest, TheFlatComboBoxAndTheHyperlinkShowWhereThePointerIs) {
    HoverWindow hover;
    const QColor border = hover.BoxBorder();
    const QColor link(0x00, 0x00, 0xEE);
    EXPECT_NE(border, Skin::Color(Skin::kLabel));
    EXPECT_EQ(hover.LinkUnderline(), link);

    QTest::mouseMove(&hover.window, hover.box->geometry().center());
    EXPECT_TRUE(hover.box->hovering());
    EXPECT_FALSE(hover.link->hovering());
    EXPECT_EQ(hover.BoxBorder(), Skin::Color(Skin::kLabel));

    QTest::mouseMove(&hover.window, hover.link->geometry().center());
    EXPECT_FALSE(hover.box->hovering());
    EXPECT_TRUE(hover.link->hovering());
    EXPECT_EQ(hover.BoxBorder(), border);
    EXPECT_EQ(hover.LinkUnderline(), hover.link->palette().color(QPalette::Highlight));

    QTest::mouseMove(&hover.window, QPoint(300, 110));
    EXPECT_FALSE(hover.link->hovering());
    EXPECT_EQ(hover.LinkUnderline(), link);
}

TEST(FolderBrowserTest, TheExtraCheckBoxesReportWhatTheUserChose) {
    qvtest::TempFolder folder;
    qvtest::WriteFile(folder / "photos/a.jpg", "x");
    CBrowseForFolderDlg browser("Please select the folder with photos you wish to add to your album.", nullptr);
    browser.SetInitialFolder(QString::fromStdString(folder.path()));
    browser.AddCheckBox(true, "Include subfolders");
    browser.AddCheckBox(false, "Use subfolder names");
    int boxes = 0;
    browser.onInitialized = [&](QFileDialog& dialog) {
        boxes = static_cast<int>(dialog.findChildren<QCheckBox*>(QRegularExpression("extraCheckBox.*")).size());
        qvtest::Later([&dialog, &folder] {
            dialog.resize(640, 440);
            qvtest::SaveScreenshot(dialog, "folder_browser");
            dialog.findChild<QCheckBox*>("extraCheckBox2139")->click();
            dialog.selectFile(QString::fromStdString(folder / "photos"));
            QMetaObject::invokeMethod(&dialog, "accept");
        });
    };
    EXPECT_EQ(browser.DoModal(), 1);
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(browser.GetFolderPath().toStdString(), folder / "photos");
    EXPECT_TRUE(browser.CheckBoxState(0));
    EXPECT_TRUE(browser.CheckBoxState(1));
}

TEST(FolderBrowserTest, ACancelledBrowserAnswersTwo) {
    CBrowseForFolderDlg browser("Choose", nullptr);
    browser.AddCheckBox(true, "Include subfolders");
    browser.onInitialized = [](QFileDialog& dialog) { qvtest::Later([&dialog] { dialog.reject(); }); };
    EXPECT_EQ(browser.DoModal(), 2);
    EXPECT_TRUE(browser.CheckBoxState(0));
}

TEST(ControlsScreenshotTest, EveryControlIsDrawnInTheSkin) {
    CMyDlg gallery;
    gallery.resize(420, 300);
    auto* separator = new CSeparatorStatic("Colours and fonts", &gallery);
    separator->setGeometry(10, 12, 400, 18);
    auto* swatch = new CColorStatic(&gallery);
    swatch->setGeometry(20, 44, 80, 24);
    swatch->SetColor(QColor(0x3E, 0x6E, 0x93));
    auto* labelled = new CColorStatic(&gallery);
    labelled->setGeometry(110, 44, 80, 24);
    labelled->SetColor(QColor(0xE9, 0xB8, 0x6B));
    labelled->SetText("#E9B86B", QPoint(184, 48), gallery.font());
    auto* sample = new CStaticText(&gallery);
    sample->setGeometry(200, 40, 200, 32);
    sample->SetText("AaBbYyZz");
    auto* combo = new CCJFlatComboBox(&gallery);
    combo->addItems({"Bicubic", "Bilinear", "Nearest Neighbor"});
    combo->setGeometry(20, 90, 180, 26);
    auto* edit = new CMyEdit(&gallery);
    edit->setGeometry(210, 90, 80, 26);
    edit->setText("75");
    auto* link = new CHyperLink("www.example.org", &gallery);
    link->SetURL("https://www.example.org/");
    link->move(20, 134);
    auto* tree = new CMyTreeCtl(&gallery);
    tree->setGeometry(20, 160, 380, 120);
    tree->setHeaderHidden(true);
    auto* html = new QTreeWidgetItem(tree, {"HTML themes"});
    new QTreeWidgetItem(html, {"Folio"});
    new QTreeWidgetItem(html, {"Lightbox"});
    tree->expandAll();
    gallery.show();
    EXPECT_TRUE(qvtest::SaveScreenshot(gallery, "controls"));
}

}  // namespace
}  // namespace qv::ui
