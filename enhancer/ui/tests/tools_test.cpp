// The editing tools' dialogs, alone and run from the main window on real pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include <chrono>
#include <thread>

#include "color_static.h"
#include "enhance_dlg.h"
#include "lumivo_fixtures.h"
#include "lumivo_view.h"
#include "main_frame.h"
#include "picture_fixtures.h"
#include "red_eye_dlg.h"
#include "resize_dlg.h"
#include "rotate_dlg.h"
#include "sharpen_dlg.h"
#include "sharpen_operation.h"
#include "status_bar_with_progress.h"
#include "test_support.h"
#include "ui_test_support.h"
#include "user_prompt.h"

namespace lumivo {
namespace {

// A landscape photo stand-in: a diagonal gradient in every channel with a few dark details.
Dib Gradient(int width, int height) {
    Dib dib = Dib::Allocate(width, height);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const auto level = [&](int scale) { return static_cast<uint8_t>(40 + (x * scale / width + row * 60 / height) % 160); };
            Bgr colour{level(120), level(150), level(180)};
            if ((x / 20 + row / 20) % 7 == 0) colour = Bgr{30, 35, 40};
            dib.SetPixel(x, row, colour);
        }
    return dib;
}

// Two red pupils (B 40, G 50, R 220) of radius 12 on skin, at (60, 60) and (140, 60), stored rows.
constexpr Bgr kPupil{40, 50, 220};
Dib Eyes() {
    Dib dib = Dib::Allocate(200, 120);
    for (int row = 0; row < 120; ++row)
        for (int x = 0; x < 200; ++x) {
            const bool pupil = (x - 60) * (x - 60) + (row - 60) * (row - 60) <= 144 || (x - 140) * (x - 140) + (row - 60) * (row - 60) <= 144;
            dib.SetPixel(x, row, pupil ? kPupil : Bgr{150, 170, 215});
        }
    return dib;
}

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

TEST(EnhanceDlgTest, ChannelSlidersAutoLevelsAndTheResult) {
    const Dib picture = Gradient(900, 600);
    EnhanceDlg dialog(picture);
    dialog.show();
    Settle();
    EXPECT_EQ(dialog.AutoLevelsButton()->text(), QStringLiteral("Auto levels adjustment"));
    EXPECT_EQ(dialog.Label(EnhanceSession::kGamma)->text(), QStringLiteral("Gamma correction: 0"));
    dialog.ChannelButton(2)->click();
    EXPECT_EQ(dialog.AutoLevelsButton()->text(), QStringLiteral("Auto level adjustment"));
    dialog.Slider(EnhanceSession::kBrightness)->setValue(30);
    EXPECT_EQ(dialog.Label(EnhanceSession::kBrightness)->text(), QStringLiteral("Brightness: 30"));
    dialog.ChannelButton(kAllChannels)->click();
    EXPECT_EQ(dialog.Slider(EnhanceSession::kBrightness)->value(), 10);
    EXPECT_EQ(dialog.Label(EnhanceSession::kBrightness)->text(), QStringLiteral("Brightness: 10"));
    dialog.Slider(EnhanceSession::kContrast)->setValue(40);
    dialog.AutoLevelsButton()->click();
    EXPECT_EQ(dialog.AutoLevelsButton()->text(), QStringLiteral("Undo auto levels"));
    EXPECT_TRUE(lumivotest::SaveScreenshot(&dialog, QStringLiteral("enhance_dialog")));

    // The preview shows the tables over its scaled copy; the result applies them to every pixel.
    const Dib result = dialog.Result();
    ASSERT_EQ(result.width(), 900);
    const ChannelTables& tables = dialog.Session().Tables();
    for (const auto& [x, row] : {std::pair{0, 0}, {450, 300}, {899, 599}}) {
        const Bgr in = picture.Pixel(x, row), out = result.Pixel(x, row);
        EXPECT_EQ(out, (Bgr{tables[0][in.b], tables[1][in.g], tables[2][in.r]}));
    }
    dialog.ResetButton(EnhanceSession::kBrightness)->click();
    EXPECT_EQ(dialog.Label(EnhanceSession::kBrightness)->text(), QStringLiteral("Brightness: 0"));
}

TEST(SharpenDlgTest, SliderSetsTheAmountAndThePreviewShowsIt) {
    const Dib picture = Gradient(640, 480);
    SharpenOperation operation;
    ASSERT_TRUE(operation.Prepare(picture));
    SharpenDlg dialog(picture, operation);
    dialog.show();
    Settle();
    EXPECT_EQ(dialog.AmountLabel()->text(), QStringLiteral("Amount 0%"));
    const auto shown = [&dialog] {
        Settle();
        return dialog.Preview()->DisplayCache().copy();
    };
    const QImage plain = shown();
    dialog.Slider()->setValue(0);
    EXPECT_EQ(operation.Amount(), -40);
    EXPECT_EQ(dialog.AmountLabel()->text(), QStringLiteral("Amount -40%"));
    const QImage blurred = shown();
    EXPECT_NE(blurred, plain);
    dialog.Slider()->setValue(100);
    EXPECT_EQ(shown(), plain) << "back to no change";
    dialog.Slider()->setValue(200);
    EXPECT_EQ(dialog.AmountLabel()->text(), QStringLiteral("Amount 100%"));
    const QImage sharpened = shown();
    EXPECT_NE(sharpened, plain);
    EXPECT_NE(sharpened, blurred);
    EXPECT_DOUBLE_EQ(dialog.Preview()->Zoom(), 1);
    EXPECT_TRUE(lumivotest::SaveScreenshot(&dialog, QStringLiteral("sharpen_dialog")));
    const Dib sharp = operation.ApplyToWhole(picture);
    EXPECT_EQ(sharp.Pixel(0, 0), picture.Pixel(0, 0));
    EXPECT_EQ(sharp.Pixel(639, 200), picture.Pixel(639, 200));
}

TEST(ResizeDlgTest, PercentPixelsAndRefusedSizes) {
    qvtest::ScriptedPrompt prompt;
    SetUserPrompt(&prompt);
    ResizeDlg dialog(1600, 1200);
    dialog.show();
    Settle();
    dialog.WidthEdit()->setFocus();
    dialog.WidthEdit()->selectAll();
    QTest::keyClicks(dialog.WidthEdit(), QStringLiteral("50"));
    EXPECT_EQ(dialog.HeightEdit()->text(), QStringLiteral("50"));
    EXPECT_EQ(dialog.WidthLabel()->text(), QStringLiteral("%   (800 pixels)"));
    EXPECT_EQ(dialog.HeightLabel()->text(), QStringLiteral("%   (600 pixels)"));
    EXPECT_TRUE(lumivotest::SaveScreenshot(&dialog, QStringLiteral("resize_dialog")));
    dialog.UnitList()->setCurrentIndex(ResizeSettings::kPixels);
    EXPECT_EQ(dialog.WidthEdit()->text(), QStringLiteral("1600"));
    EXPECT_EQ(dialog.HeightEdit()->text(), QStringLiteral("1200"));
    QTest::keyClicks(dialog.WidthEdit(), QStringLiteral("x"));  // digits only
    EXPECT_EQ(dialog.WidthEdit()->text(), QStringLiteral("1600"));

    dialog.LockBox()->setChecked(false);
    dialog.WidthEdit()->selectAll();
    QTest::keyClicks(dialog.WidthEdit(), QStringLiteral("10001"));
    dialog.HeightEdit()->setFocus();
    dialog.HeightEdit()->selectAll();
    QTest::keyClicks(dialog.HeightEdit(), QStringLiteral("10000"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(prompt.asked.empty());
    EXPECT_EQ(prompt.asked.back(), "Image too large.");
    dialog.HeightEdit()->clear();
    QTest::keyClicks(dialog.HeightEdit(), QStringLiteral("0"));
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();  // OK checks as well
    EXPECT_EQ(prompt.asked.back(), "Size of image undefined.");
    EXPECT_TRUE(dialog.isVisible());
    SetUserPrompt(nullptr);
}

TEST(RotateDlgTest, DialEditFlipsAndTheThumbnailFromItsWorker) {
    const Dib picture = Gradient(600, 300);
    RotateDlg dialog(picture);
    dialog.show();
    Settle();
    const auto waitForThumbnail = [&] {
        for (int i = 0; i < 500 && dialog.Thumbnail()->Pending(); ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(dialog.Thumbnail()->Pending());
    };
    waitForThumbnail();
    EXPECT_GT(dialog.Thumbnail()->Prepared().width(), dialog.Thumbnail()->Prepared().height());

    // A press to the right of the dial's centre turns it to 90 degrees.
    RotateArrow* dial = dialog.Dial();
    QTest::mouseClick(dial, Qt::LeftButton, {}, QPoint(dial->width() - 5, dial->rect().center().y()));
    EXPECT_EQ(dialog.Angle(), 90);
    waitForThumbnail();
    EXPECT_LT(dialog.Thumbnail()->Prepared().width(), dialog.Thumbnail()->Prepared().height());
    // A quarter turn fills its box; the corners of a slanted turn are left clear.
    const auto alphaAt = [&](double x, double y) {
        const QImage& image = dialog.Thumbnail()->Prepared();
        return qAlpha(image.pixel(static_cast<int>(x * (image.width() - 1)), static_cast<int>(y * (image.height() - 1))));
    };
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}, {0.5, 0.5}}) EXPECT_EQ(alphaAt(x, y), 255) << x << "," << y;
    QTest::mouseClick(dial, Qt::LeftButton, {}, QPoint(dial->rect().center().x(), dial->height() - 5));
    EXPECT_EQ(dialog.Angle(), 180);
    dialog.HorizontalBox()->setChecked(true);
    EXPECT_TRUE(dialog.FlipHorizontally());

    // 400 is refused by the range: the edit keeps 40.
    dialog.AngleEdit()->clear();
    QTest::keyClicks(dialog.AngleEdit(), QStringLiteral("400"));
    QTest::keyClick(dialog.AngleEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.Angle(), 40);
    waitForThumbnail();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) EXPECT_EQ(alphaAt(x, y), 0) << x << "," << y;
    EXPECT_EQ(alphaAt(0.5, 0.5), 255);
    EXPECT_TRUE(lumivotest::SaveScreenshot(&dialog, QStringLiteral("rotate_dialog")));
}

// The context-help bubble on screen, or null.
QWidget* HelpBubble() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && QByteArray(widget->metaObject()->className()) == "QWhatsThat") return widget;
    return nullptr;
}

// A right click on a control, or F1 where the focus is, shows that control's help beside it; a
// control without help of its own (the "Flip:" label) shows the dialog's.
TEST(RotateDlgTest, ContextHelpExplainsTheControlAsked) {
    RotateDlg dialog(Gradient(300, 200));
    dialog.show();
    Settle();
    QLabel* flipLabel = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Flip:")) flipLabel = label;
    ASSERT_TRUE(flipLabel);
    struct Request {
        QWidget* control;
        bool key;
        QString help;
    };
    const Request requests[] = {
        {dialog.Dial(), false, dialog.Dial()->whatsThis()},
        {dialog.Thumbnail(), false, dialog.Thumbnail()->whatsThis()},
        {dialog.VerticalBox(), false, dialog.VerticalBox()->whatsThis()},
        {flipLabel, false, dialog.whatsThis()},
        {dialog.AngleEdit(), true, dialog.AngleEdit()->whatsThis()},
        {dialog.HorizontalBox(), true, dialog.HorizontalBox()->whatsThis()},
    };
    std::vector<QImage> bubbles;
    for (const Request& request : requests) {
        const QPoint at = request.control->rect().center();
        if (request.key) {
            request.control->setFocus();
            QTest::keyClick(request.control, Qt::Key_F1);
        } else {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, request.control->mapToGlobal(at));
            QApplication::sendEvent(request.control, &event);
        }
        Settle();
        QWidget* bubble = HelpBubble();
        ASSERT_TRUE(bubble) << request.help.toStdString();
        EXPECT_FALSE(request.help.isEmpty());
        // Beside the point asked about.
        const QPoint point = request.control->mapToGlobal(at);
        EXPECT_LT((bubble->geometry().center() - point).manhattanLength(), bubble->width() + bubble->height()) << request.help.toStdString();
        bubbles.push_back(bubble->grab().toImage());
        if (request.control == dialog.Dial()) {
            EXPECT_TRUE(lumivotest::SaveScreenshot(bubble, QStringLiteral("rotate_dialog_help")));
        }
        QWhatsThis::hideText();
        Settle();
    }
    for (size_t i = 0; i < bubbles.size(); ++i)
        for (size_t j = i + 1; j < bubbles.size(); ++j) EXPECT_NE(bubbles[i], bubbles[j]) << "each control has its own help: " << i << ", " << j;
}

// Each dialog goes while its worker may still be turning the thumbnail or handing it over: the
// worker is stopped and joined, and a hand-over already posted is dropped with the control.
TEST(RotateDlgTest, ClosingWhileTheThumbnailIsComputedStopsTheWorker) {
    const Dib picture = Gradient(900, 600);
    for (int angle = 1; angle < 60; angle += 7) {
        auto dialog = std::make_unique<RotateDlg>(picture);
        dialog->AngleEdit()->setValue(angle);
        dialog->HorizontalBox()->setChecked(angle % 2 == 0);
        if (angle % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        dialog.reset();
        QApplication::processEvents();
    }
}

class RedEyeDlgTest : public testing::Test {
protected:
    RedEyeDlgTest() : picture_(Eyes()), dialog_(picture_) {
        dialog_.resize(900, 560);
        dialog_.show();
        Settle();
    }
    // The point of the drawing window over a picture pixel (stored row).
    QPoint Over(int column, int row) const {
        RedEyeCtrl* control = dialog_.Control();
        const double zoom = control->Zoom();
        const QPointF scroll = control->ScrollOffset();
        return QPoint(static_cast<int>((column + 1) * zoom - scroll.x()), static_cast<int>((picture_.height() - row - 1) * zoom - scroll.y()));
    }
    QWidget* Canvas() const { return dialog_.Control()->DrawingWindow(); }

    Dib picture_;
    RedEyeDlg dialog_;
};

TEST_F(RedEyeDlgTest, PaintingAPupilWithUndoAndRedo) {
    RedEyeCtrl* control = dialog_.Control();
    EXPECT_EQ(dialog_.SizeLabel()->text(), QStringLiteral("Brush size: 19"));
    EXPECT_FALSE(control->UndoAction()->isEnabled());
    control->BrushAction()->trigger();
    EXPECT_TRUE(control->BrushAction()->isChecked());
    dialog_.SharpnessSlider()->setValue(100);
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, Over(60, 60));
    QTest::mouseMove(Canvas(), Over(62, 60));
    // The stroke ends on release even when the mouse left the control.
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, Over(62, 60) + QPoint(2000, 0));
    EXPECT_FALSE(control->History().StrokeInProgress());
    EXPECT_EQ(control->History().Count(), 1u);
    EXPECT_EQ(dialog_.Working().Pixel(60, 60), (Bgr{40, 50, 60}));  // 2G - B
    EXPECT_EQ(dialog_.Working().Pixel(140, 60), kPupil);
    EXPECT_EQ(picture_.Pixel(60, 60), kPupil);  // the document's picture is only read
    EXPECT_TRUE(control->UndoAction()->isEnabled());
    EXPECT_TRUE(lumivotest::SaveScreenshot(&dialog_, QStringLiteral("red_eye_dialog")));

    QTest::keyClick(&dialog_, Qt::Key_Z);
    EXPECT_EQ(dialog_.Working().Pixel(60, 60), kPupil);
    QTest::keyClick(&dialog_, Qt::Key_X);
    EXPECT_EQ(dialog_.Working().Pixel(60, 60), (Bgr{40, 50, 60}));
    EXPECT_EQ(dialog_.Result().Pixel(60, 60), (Bgr{40, 50, 60}));
}

TEST_F(RedEyeDlgTest, WheelSpaceAndPickingAColour) {
    RedEyeCtrl* control = dialog_.Control();
    control->BrushAction()->trigger();
    QWheelEvent wheel(QPointF(10, 10), Canvas()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Canvas(), &wheel);
    EXPECT_EQ(dialog_.SizeSlider()->value(), 22);
    EXPECT_EQ(dialog_.SizeLabel()->text(), QStringLiteral("Brush size: 21"));
    EXPECT_EQ(control->brush.size, 22);

    QTest::keyPress(&dialog_, Qt::Key_Space);
    EXPECT_TRUE(control->DragAction()->isChecked());
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, Over(60, 60));
    EXPECT_EQ(dialog_.Working().Pixel(60, 60), kPupil);  // dragging paints nothing
    QTest::keyRelease(&dialog_, Qt::Key_Space);
    EXPECT_TRUE(control->BrushAction()->isChecked());

    EXPECT_FALSE(dialog_.PickFromImageAction()->isEnabled());
    dialog_.CustomButton()->click();
    EXPECT_FALSE(dialog_.EyeColourSlider()->isEnabled());
    Settle();
    ASSERT_TRUE(dialog_.PickFromImageAction()->isEnabled());
    // The drawing window's frame shows no picture: picking there keeps the colour.
    dialog_.PickFromImageAction()->trigger();
    EXPECT_TRUE(control->PickMode());
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(0, 5));
    EXPECT_EQ(dialog_.Swatch()->Color(), QColor(Qt::black));
    dialog_.PickFromImageAction()->trigger();
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, Over(140, 60));
    EXPECT_FALSE(control->PickMode());
    EXPECT_EQ(dialog_.Swatch()->Color(), QColor(220, 50, 40));
    EXPECT_EQ(control->brush.customColour, kPupil);
    dialog_.ToggleTips();
    ASSERT_TRUE(dialog_.Tips());
    EXPECT_TRUE(lumivotest::SaveScreenshot(dialog_.Tips(), QStringLiteral("red_eye_tips")));
    dialog_.ToggleTips();
    EXPECT_FALSE(dialog_.Tips());
}

// The main window with a picture, its dialogs worked by the test.
class ToolsFromTheWindowTest : public testing::Test {
protected:
    ToolsFromTheWindowTest() : frame_(document_) {
        SetUserPrompt(&prompt_);
        const std::string path = folder_ / "photo.jpg";
        lumivotest::WriteBytes(path, pixtest::EncodeWithQt(lumivotest::Quarters(400, 300), "jpg"));
        frame_.show();
        EXPECT_TRUE(document_.LoadDocumentImage(path));
        Settle();
    }
    ~ToolsFromTheWindowTest() override {
        document_.NewDocument();
        SetUserPrompt(nullptr);
    }
    // The last change is one undo step: Undo brings back the picture from before it, Redo the change.
    void ExpectOneUndoStep(const Dib& before) {
        const Dib changed = document_.Picture().Clone();
        EXPECT_TRUE(document_.IsModified());
        frame_.Action(QStringLiteral("undo"))->trigger();
        EXPECT_TRUE(lumivotest::SamePixels(document_.Picture(), before));
        frame_.Action(QStringLiteral("undo"))->trigger();
        EXPECT_TRUE(lumivotest::SamePixels(document_.Picture(), changed));
    }
    template <typename Dialog>
    void Answer(std::function<void(Dialog&)> work) {
        frame_.runDialog = [work](QDialog& dialog) {
            auto* typed = dynamic_cast<Dialog*>(&dialog);
            EXPECT_TRUE(typed);
            if (!typed) return 0;
            typed->show();
            Settle();
            work(*typed);
            return static_cast<int>(QDialog::Accepted);
        };
    }

    qvtest::TempFolder folder_;
    qvtest::ScriptedPrompt prompt_;
    LumivoDocument document_;
    MainFrame frame_;
};

TEST_F(ToolsFromTheWindowTest, EachToolChangesThePictureAsOneUndoStep) {
    Answer<ResizeDlg>([](ResizeDlg& dialog) {
        dialog.WidthEdit()->setFocus();
        dialog.WidthEdit()->selectAll();
        QTest::keyClicks(dialog.WidthEdit(), QStringLiteral("50"));
    });
    Dib before = document_.Picture().Clone();
    frame_.Action(QStringLiteral("resize"))->trigger();
    EXPECT_EQ(document_.Picture().width(), 200);
    EXPECT_EQ(document_.Picture().height(), 150);
    ExpectOneUndoStep(before);

    Answer<RotateDlg>([](RotateDlg& dialog) { dialog.AngleEdit()->setValue(90); });
    before = document_.Picture().Clone();
    frame_.Action(QStringLiteral("customAngle"))->trigger();
    EXPECT_EQ(document_.Picture().width(), 150);
    EXPECT_EQ(lumivotest::QuarterAt(document_.Picture(), 10, 10), 'B');
    ExpectOneUndoStep(before);

    Answer<EnhanceDlg>([](EnhanceDlg& dialog) { dialog.Slider(EnhanceSession::kBrightness)->setValue(-100); });
    before = document_.Picture().Clone();
    frame_.Action(QStringLiteral("enhance"))->trigger();
    ImageEnhFuncs darker;
    darker.SetParameters(-100, 0, 0);
    for (const auto& [x, row] : {std::pair{10, 10}, {140, 0}, {75, 199}})
        EXPECT_EQ(document_.Picture().Pixel(x, row).r, darker.Table()[before.Pixel(x, row).r]) << x << "," << row;
    EXPECT_LT(document_.Picture().Pixel(140, 0).r, 160);
    ExpectOneUndoStep(before);

    // Sharpening shows along the quarters' edges and keeps the one-pixel border.
    Answer<SharpenDlg>([](SharpenDlg& dialog) { dialog.Slider()->setValue(200); });
    before = document_.Picture().Clone();
    frame_.Action(QStringLiteral("sharpen"))->trigger();
    EXPECT_FALSE(lumivotest::SamePixels(document_.Picture(), before));
    EXPECT_EQ(document_.Picture().Pixel(0, 100), before.Pixel(0, 100));
    ExpectOneUndoStep(before);

    Answer<RedEyeDlg>([](RedEyeDlg&) {});
    before = document_.Picture().Clone();
    frame_.Action(QStringLiteral("redEye"))->trigger();
    EXPECT_TRUE(lumivotest::SamePixels(document_.Picture(), before)) << "no stroke, no change";
    EXPECT_TRUE(prompt_.asked.empty());
}

// A tool's dialog worked and then cancelled leaves the picture and its undo step as they were.
TEST_F(ToolsFromTheWindowTest, ACancelledToolChangesNothing) {
    frame_.Rotate(90, false, false);
    const Dib turned = document_.Picture().Clone();
    frame_.runDialog = [](QDialog& dialog) {
        dialog.show();
        Settle();
        for (QSlider* slider : dialog.findChildren<QSlider*>()) slider->setValue(slider->maximum());
        for (QSpinBox* box : dialog.findChildren<QSpinBox*>()) box->setValue(45);
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            if (!edit->isReadOnly()) edit->setText(QStringLiteral("30"));
        return static_cast<int>(QDialog::Rejected);
    };
    for (const char* tool : {"resize", "customAngle", "enhance", "sharpen", "redEye"}) {
        frame_.Action(QString::fromLatin1(tool))->trigger();
        EXPECT_TRUE(lumivotest::SamePixels(document_.Picture(), turned)) << tool;
        EXPECT_TRUE(document_.IsModified()) << tool;
        ASSERT_TRUE(document_.CanUndo()) << tool;
    }
    frame_.Action(QStringLiteral("undo"))->trigger();
    EXPECT_EQ(document_.Picture().width(), 400) << "the turn is still the step undone";
    EXPECT_FALSE(document_.IsModified());
}

TEST_F(ToolsFromTheWindowTest, CroppingWithTheFrame) {
    LumivoView* view = frame_.View();
    frame_.Action(QStringLiteral("actualPixels"))->trigger();
    Settle();
    EXPECT_DOUBLE_EQ(view->Zoom(), 1);
    frame_.Action(QStringLiteral("freeCrop"))->trigger();
    EXPECT_TRUE(view->CropMode());
    // Another command while cropping is refused with a message.
    frame_.Action(QStringLiteral("rotateRight"))->trigger();
    ASSERT_FALSE(prompt_.asked.empty());
    EXPECT_EQ(prompt_.asked.back(), "Please finish image cropping or press Esc to cancel it");
    EXPECT_EQ(document_.Picture().width(), 400);

    const QPoint origin = view->PictureRect().topLeft();
    QWidget* viewport = view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, origin + QPoint(50, 40));
    QTest::mouseMove(viewport, origin + QPoint(250, 190));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, origin + QPoint(250, 190));
    EXPECT_EQ(view->CropRect(), (IntRect{50, 40, 250, 190}));
    EXPECT_TRUE(lumivotest::SaveScreenshot(&frame_, QStringLiteral("main_window_cropping")));
    QTest::keyClick(viewport, Qt::Key_Return);
    EXPECT_FALSE(view->CropMode());
    EXPECT_EQ(document_.Picture().width(), 200);
    EXPECT_EQ(document_.Picture().height(), 150);
    EXPECT_EQ(lumivotest::QuarterAt(document_.Picture(), 10, 10), 'R');
    EXPECT_EQ(lumivotest::QuarterAt(document_.Picture(), 190, 140), 'W');

    // A frame outside the picture cuts nothing.
    frame_.Action(QStringLiteral("crop32"))->trigger();
    EXPECT_FLOAT_EQ(view->Tracker().Proportion(), 1.5f);
    QTest::keyClick(viewport, Qt::Key_Return);
    EXPECT_EQ(prompt_.asked.back(), "The selected area does not contain any part of the image.");
    EXPECT_EQ(document_.Picture().width(), 200);

    // Esc leaves crop mode without cutting.
    frame_.Action(QStringLiteral("keepProportions"))->trigger();
    EXPECT_TRUE(view->CropMode());
    QTest::keyClick(viewport, Qt::Key_Escape);
    EXPECT_FALSE(view->CropMode());
}

TEST_F(ToolsFromTheWindowTest, ZoomStepsPanningAndTheStatusBar) {
    LumivoView* view = frame_.View();
    frame_.Action(QStringLiteral("actualPixels"))->trigger();
    frame_.Action(QStringLiteral("zoomIn"))->trigger();
    EXPECT_DOUBLE_EQ(view->Zoom(), 1.25);
    while (view->Zoom() < 3) frame_.Action(QStringLiteral("zoomIn"))->trigger();
    EXPECT_DOUBLE_EQ(view->Zoom(), 3);
    Settle();
    ASSERT_TRUE(view->PansHorizontally() && view->PansVertically());
    const int x = view->horizontalScrollBar()->value(), y = view->verticalScrollBar()->value();
    QWidget* viewport = view->viewport();
    const QPoint middle = viewport->rect().center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, middle);
    QTest::mouseMove(viewport, middle + QPoint(30, 20));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, middle + QPoint(30, 20));
    EXPECT_EQ(view->horizontalScrollBar()->value(), x - 30);
    EXPECT_EQ(view->verticalScrollBar()->value(), y - 20);
    EXPECT_TRUE(lumivotest::SaveScreenshot(&frame_, QStringLiteral("main_window_zoomed")));
    frame_.Action(QStringLiteral("bestFit"))->trigger();
    Settle();  // the scroll bars go
    EXPECT_FALSE(view->PansHorizontally() || view->PansVertically());
    frame_.Action(QStringLiteral("zoomOut"))->trigger();
    EXPECT_LT(view->Zoom(), 3);
    EXPECT_EQ(frame_.Status()->PaneText(2), QStringLiteral("Scale %1%").arg(static_cast<int>(view->Zoom() * 100)));
}


TEST_F(ToolsFromTheWindowTest, EscStopsALongTurnAndLeavesThePicture) {
    const std::string path = folder_ / "large.jpg";
    lumivotest::WriteBytes(path, pixtest::EncodeWithQt(lumivotest::Quarters(3000, 2000), "jpg"));
    ASSERT_TRUE(document_.LoadDocumentImage(path));
    Settle();
    // Esc reaches the view while the turn dispatches events from its progress.
    QTimer::singleShot(0, frame_.View(), [this] { QTest::keyClick(frame_.View()->viewport(), Qt::Key_Escape); });
    frame_.Rotate(45, false, false);
    EXPECT_EQ(document_.Picture().width(), 3000);
    EXPECT_FALSE(document_.CanUndo());
    EXPECT_FALSE(frame_.Busy());
}

TEST_F(ToolsFromTheWindowTest, ClosingDuringALongTurnStopsItAndThenCloses) {
    const std::string path = folder_ / "large.jpg";
    lumivotest::WriteBytes(path, pixtest::EncodeWithQt(lumivotest::Quarters(3000, 2000), "jpg"));
    ASSERT_TRUE(document_.LoadDocumentImage(path));
    Settle();
    QTimer::singleShot(0, &frame_, [this] {
        EXPECT_TRUE(frame_.Busy());
        EXPECT_FALSE(frame_.close());  // not yet: the turn stops first
    });
    frame_.Rotate(45, false, false);
    EXPECT_EQ(document_.Picture().width(), 3000);
    Settle();
    EXPECT_FALSE(frame_.isVisible());
}

}  // namespace
}  // namespace lumivo
