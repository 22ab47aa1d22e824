#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "image_button.h"
#include "my_dlg.h"
#include "my_static.h"
#include "progress_ctl.h"
#include "qt_test_support.h"
#include "skin.h"
#include "skin_colors.h"
#include "skin_table.h"
#include "test_support.h"

namespace qv::ui {
namespace {

// A strip of frames, each filled in its own colour, written as the skin file of a number.
void WriteStrip(const std::string& folder, int number, const std::vector<QColor>& frames, int frameWidth, int height) {
    QImage image(int(frameWidth * frames.size() * kSkinScale), int(height * kSkinScale), QImage::Format_ARGB32);
    QPainter painter(&image);
    for (size_t i = 0; i < frames.size(); ++i)
        painter.fillRect(QRectF(i * frameWidth * kSkinScale, 0, frameWidth * kSkinScale, height * kSkinScale), frames[i]);
    painter.end();
    ASSERT_TRUE(image.save(QString::fromStdString(folder + "/" + std::string(SkinImageFileName(number)))));
}

QColor Shown(QWidget& widget, QPoint point) {
    return widget.grab().toImage().pixelColor(point * widget.devicePixelRatioF());
}

// A window for a button at (10, 10), and the pointer moved onto the button or off it.
struct PointerWindow {
    void Show() {
        window.resize(400, 80);
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->move(10, 10);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void MoveOnto(QWidget& widget) { QTest::mouseMove(&window, widget.geometry().center()); }
    void MoveAway() { QTest::mouseMove(&window, QPoint(window.width() - 2, window.height() - 2)); }

    QWidget window;
};

class SkinImagesTest : public ::testing::Test {
protected:
    SkinImagesTest() { Skin::SetImageFolders({folder.path(), qvtest::ScreenshotFolder().toStdString() + "/none"}); }
    ~SkinImagesTest() override { qvtest::UseBuiltSkin(); }

    qvtest::TempFolder folder;
    qvtest::InstalledPrompt prompt;
};

TEST_F(SkinImagesTest, AnImageIsDecodedOnceAndSharedByEveryButton) {
    WriteStrip(folder.path(), 184, {Qt::red, Qt::green, Qt::blue}, 70, 34);
    int before = Skin::DecodedFiles();
    CImageButton first(12324), second(12324);
    first.LoadSkin(184, 3, true);
    second.LoadSkin(184, 3, true);
    EXPECT_EQ(Skin::DecodedFiles(), before + 1);
    EXPECT_EQ(Skin::LoadSkinImage(184).cacheKey(), Skin::LoadSkinImage(184).cacheKey());
    EXPECT_EQ(first.frameSize(), QSize(70, 34));
}

TEST_F(SkinImagesTest, AMissingImageIsReportedOnceAndNumbersWithoutFilesHaveNone) {
    Skin::SetImageWarningId(190);
    Skin::SetTextSource([](int id) { return id == 190 ? QString("Error loading image") : QString(); });
    EXPECT_TRUE(Skin::LoadSkinImage(244).isNull());
    EXPECT_TRUE(Skin::LoadSkinImage(246).isNull());
    CImageButton button(1);
    button.LoadSkin(182, 3, true);
    EXPECT_TRUE(Skin::LoadSkinImageOrWarn(182).isNull());
    EXPECT_EQ(prompt.asked, std::vector<std::string>{"Error loading image"});
    EXPECT_EQ(button.frameSize(), QSize(0, 0));
}

TEST_F(SkinImagesTest, FramesFollowTheButtonsState) {
    // Three frames and a disabled one, 240 pixels wide: 60 each.
    WriteStrip(folder.path(), 202, {Qt::red, Qt::green, Qt::blue, Qt::gray}, 60, 20);
    PointerWindow pointer;
    CImageButton& button = *new CImageButton(202, &pointer.window);
    button.SetDisabledFrame(true);
    button.LoadSkin(202, 3, true);
    pointer.Show();
    EXPECT_EQ(button.frameSize(), QSize(60, 20));
    EXPECT_EQ(button.CurrentFrame(), 0);
    EXPECT_EQ(Shown(button, {30, 10}), QColor(Qt::red));
    button.setDown(true);
    EXPECT_EQ(button.CurrentFrame(), 2);
    button.setDown(false);
    pointer.MoveOnto(button);
    EXPECT_EQ(button.CurrentFrame(), 1);
    pointer.MoveAway();
    EXPECT_EQ(button.CurrentFrame(), 0);
    button.SetCheck(1);
    EXPECT_EQ(button.CurrentFrame(), 1);
    button.setEnabled(false);
    EXPECT_EQ(button.CurrentFrame(), 3);
    EXPECT_EQ(Shown(button, {30, 10}), QColor(Qt::gray));
}

TEST_F(SkinImagesTest, OneFrameShowsInEveryEnabledStateAndASecondSkinIsIgnored) {
    WriteStrip(folder.path(), 203, {Qt::red}, 50, 20);
    WriteStrip(folder.path(), 204, {Qt::blue, Qt::green}, 40, 10);
    CImageButton button(203);
    button.LoadSkin(203, 1, false);
    button.LoadSkin(204, 2, false);
    EXPECT_EQ(button.frameSize(), QSize(50, 20));
    button.SetCheck(1);
    EXPECT_EQ(button.CurrentFrame(), 0);
    button.setDown(true);
    EXPECT_EQ(button.CurrentFrame(), 0);
}

TEST_F(SkinImagesTest, TwoStateButtonsDoNotHighlightOnHoverAndTakeTheirTooltipFromTheTextTable) {
    WriteStrip(folder.path(), 231, {Qt::red, Qt::green}, 340, 24);
    Skin::SetTextSource([](int id) { return id == 1019 ? QString("Create a new album") : QString(); });
    PointerWindow pointer;
    CImageButton& button = *new CImageButton(1019, &pointer.window);
    button.LoadSkin(231, 2, true);
    button.SetCheckStyle(true);
    pointer.Show();
    pointer.MoveOnto(button);
    EXPECT_TRUE(button.underMouse());
    EXPECT_EQ(button.CurrentFrame(), 0);
    EXPECT_EQ(button.toolTip(), "Create a new album");
    EXPECT_EQ(button.width(), 340);
}

TEST(ScaledFontTest, AFontGrowsInItsOwnUnitWithoutAWarning) {
    static QStringList warnings;
    warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
    QFont pixels;
    pixels.setPixelSize(13);
    QFont points;
    points.setPointSizeF(9);
    struct Case {
        QFont font;
        qreal factor;
        int pixelSize;     // -1: sized in points
        qreal pointSize;   // -1: sized in pixels
    };
    for (const Case& c : {Case{pixels, 1.15, 15, -1}, Case{pixels, 1.4, 18, -1}, Case{points, 1.25, -1, 11.25}}) {
        QFont scaled = Skin::ScaledFont(c.font, c.factor);
        EXPECT_EQ(scaled.pixelSize(), c.pixelSize) << c.factor;
        EXPECT_DOUBLE_EQ(scaled.pointSizeF(), c.pointSize) << c.factor;
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST(StaticTextTest, ALongSentenceEndsWithTheLastFittingWordAndAnEllipsis) {
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    QFontMetrics metrics(font);
    QString sentence = "Generating the pages of your summer album";
    int width = metrics.horizontalAdvance("Generating the pages");
    EXPECT_EQ(FitTextWithEllipsis(sentence, width, metrics), "Generating the pages...");
    EXPECT_EQ(FitTextWithEllipsis("two   blanks", 1000, metrics), "two blanks");
    EXPECT_EQ(FitTextWithEllipsis(sentence, 1000, metrics), sentence);
    EXPECT_EQ(FitTextWithEllipsis("Unbreakable", 5, metrics), "...");
}

TEST(StaticTextTest, TheTextIsShortenedToTheControlsWidth) {
    CMyStatic text;
    text.resize(120, 20);
    text.SetStaticText("Writing the picture pages of a very long album now");
    EXPECT_TRUE(text.text().endsWith("...")) << text.text().toStdString();
    EXPECT_LE(text.fontMetrics().horizontalAdvance(text.text().chopped(3)), 120);
}

TEST(ProgressBarTest, TheFilledWidthFollowsThePositionAndAFinishedBarIsFull) {
    struct Case {
        int position, lower, upper, width, filled;
    };
    const Case cases[] = {
        {50, 0, 100, 200, 100}, {100, 0, 100, 200, 200}, {0, 0, 100, 200, 0},   {101, 0, 100, 200, 0},
        {-1, 0, 100, 200, 0},   {25, 10, 100, 200, 50},  {10, 10, 100, 200, 0}, {5, 0, 0, 200, 0},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(CMyProgressCtl::FilledWidth(entry.position, entry.lower, entry.upper, entry.width), entry.filled)
            << entry.position << " of " << entry.lower << ".." << entry.upper;
    EXPECT_EQ(CMyProgressCtl::PercentText(50, 100), "50%");
    EXPECT_EQ(CMyProgressCtl::PercentText(2, 3), "67%");
}

TEST(ProgressBarTest, ABarAtItsUpperBoundIsDrawnFull) {
    QWidget parent;
    CMyProgressCtl bar(&parent);
    bar.resize(200, 16);
    bar.SetStartColor(0x0000FF);  // red
    bar.SetEndColor(0x0000FF);
    bar.SetBkColor(0xFFFFFF);
    bar.SetRange(0, 100);
    EXPECT_EQ(bar.GetPos(), 0);
    bar.SetPos(100);
    EXPECT_EQ(Shown(bar, {190, 8}), QColor(Qt::red));
    bar.SetPos(50);
    EXPECT_EQ(Shown(bar, {40, 8}), QColor(Qt::red));
    EXPECT_NE(Shown(bar, {160, 8}), QColor(Qt::red));
    bar.SetRange(0, 10);
    EXPECT_EQ(bar.GetPos(), 0) << "a new range starts at its lower bound";
}

TEST(MemDCTest, WhatIsDrawnOffScreenReachesTheTarget) {
    QImage target(40, 20, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        CMemDC memory(painter, QRect(10, 5, 20, 10));
        EXPECT_TRUE(memory.offScreen());
        memory.dc().fillRect(QRect(10, 5, 20, 10), Qt::blue);
        EXPECT_EQ(target.pixelColor(15, 8), QColor(Qt::white)) << "nothing reaches the target before the end";
    }
    EXPECT_EQ(target.pixelColor(15, 8), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(5, 8), QColor(Qt::white));
}

TEST(DialogBaseTest, ChildPanelsPassTheirCommandsAndKeysOnToTheirParent) {
    CMyDlg parent;
    CMyDlg panel(&parent);
    std::vector<int> parentCommands;
    QObject::connect(&parent, &CMyDlg::command, [&](int id) { parentCommands.push_back(id); });
    panel.SendCommand(1001);
    EXPECT_TRUE(parentCommands.empty());
    panel.SetForwardToParent(true);
    panel.SendCommand(1002);
    EXPECT_EQ(parentCommands, std::vector<int>{1002});
}

TEST(DialogBaseTest, TheBackgroundIsTheSkinColour) {
    CMyDlg dialog;
    dialog.resize(60, 40);
    EXPECT_EQ(Shown(dialog, {30, 20}), Skin::Color(Skin::kBackground));
    dialog.SetBackgroundColor(Qt::white);
    EXPECT_EQ(Shown(dialog, {30, 20}), QColor(Qt::white));
}

TEST(DialogBaseTest, WithoutStoredSkinColoursTheSkinsOwnDefaultsArePainted) {
    struct Case {
        int background, text, label;
        SkinColors expected;
    };
    const Case cases[] = {
        {-1, -1, -1, kDefaultSkinColors},
        {-5, 10, 20, kDefaultSkinColors},  // the stored text and label go with a missing background
        {0x102030, 0x405060, 0x708090, {0x102030, 0x405060, 0x708090}},
        {0, 0, 0, {0, 0, 0}},  // black is a colour of its own
    };
    for (const Case& c : cases) {
        Skin::SetColors(c.background, c.text, c.label);
        CMyDlg dialog;
        dialog.resize(60, 40);
        EXPECT_EQ(Shown(dialog, {30, 20}), FromColorRef(c.expected.background)) << c.background;
        EXPECT_EQ(Skin::ColorRef(Skin::kText), c.expected.text) << c.background;
        EXPECT_EQ(Skin::ColorRef(Skin::kLabel), c.expected.label) << c.background;
    }
    EXPECT_EQ(FromColorRef(kDefaultSkinColors.background), QColor(0x9F, 0xA1, 0x8F));
    qvtest::UseBuiltSkin();
}

}  // namespace
TEST(FieldStyleSheetTest, EditFieldsAndEditableComboBoxesSelectInTheLabelColour) {
    QWidget dialog;
    dialog.setStyleSheet(Skin::FieldStyleSheet());
    auto* edit = new QLineEdit(&dialog);
    auto* combo = new QComboBox(&dialog);
    combo->setEditable(true);
    dialog.show();
    for (QLineEdit* field : {edit, combo->lineEdit()}) {
        field->ensurePolished();
        SCOPED_TRACE(field->parent()->metaObject()->className());
        EXPECT_EQ(field->palette().color(QPalette::Highlight), Skin::Color(Skin::kLabel));
        EXPECT_EQ(field->palette().color(QPalette::HighlightedText), QColor(Qt::white));
    }
}

}  // namespace qv::ui
