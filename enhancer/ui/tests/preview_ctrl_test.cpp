#include "preview_ctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include "ui_test_support.h"

namespace lumivo {
namespace {

// A picture of horizontal bands of colour, with a diagonal line, so that screenshots show where
// the preview looks.
Dib Bands(int width, int height) {
    Dib dib = Dib::Allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool line = std::abs(x * height / width - y) < 3;
            const auto shade = static_cast<uint8_t>(40 + 180 * x / width);
            dib.SetPixel(x, y, line ? Bgr{255, 255, 255} : Bgr{shade, static_cast<uint8_t>(60 + (y * 4 / height) * 40), 90});
        }
    return dib;
}

// Inverts the visible part and marks the centre, counting its calls.
class InvertOperation : public COperation {
public:
    void Apply(const Dib& source, Dib& output, const Region& region) override {
        ++applied;
        last = region;
        for (int y = region.y; y < region.y + region.height; ++y) {
            const int row = source.height() - 1 - y;
            for (int x = region.x; x < region.x + region.width; ++x) {
                const Bgr p = source.Pixel(x, row);
                output.SetPixel(x, row, Bgr{static_cast<uint8_t>(255 - p.b), static_cast<uint8_t>(255 - p.g), static_cast<uint8_t>(255 - p.r)});
            }
        }
    }
    void DrawOverlay(QPainter& painter) override {
        ++overlays;
        painter.setPen(QPen(Qt::yellow, 2));
        painter.drawEllipse(QPoint(60, 60), 20, 20);
    }
    int applied = 0, overlays = 0;
    Region last;
};

class PreviewCtrlTest : public testing::Test {
protected:
    PreviewCtrlTest() {
        preview_.show();
        preview_.resize(300, 300);
        QApplication::processEvents();
        const int toolbar = 300 - preview_.DrawingArea().height();
        preview_.resize(300, 200 + toolbar);
        QApplication::processEvents();
    }
    void Drag(QPoint from, QPoint to) {
        QWidget* canvas = preview_.DrawingWindow();
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }

    Dib picture_ = Bands(1000, 500);
    PreviewCtrl preview_;
};

TEST_F(PreviewCtrlTest, FitsAWidePictureByItsWidthAndZoomsInSteps) {
    ASSERT_EQ(preview_.DrawingArea().size(), QSize(300, 200));
    preview_.InitPreview(&picture_, nullptr, nullptr, true);
    EXPECT_DOUBLE_EQ(preview_.Zoom(), 0.3);
    EXPECT_FALSE(preview_.CanZoomOut());
    EXPECT_TRUE(lumivotest::SaveScreenshot(&preview_, QStringLiteral("preview_fit")));
    preview_.ZoomIn();
    EXPECT_DOUBLE_EQ(preview_.Zoom(), 0.6);
    preview_.ZoomIn();
    EXPECT_DOUBLE_EQ(preview_.Zoom(), 0.85);
    EXPECT_TRUE(preview_.CanZoomOut());
    preview_.ZoomOut();
    preview_.ZoomOut();
    EXPECT_DOUBLE_EQ(preview_.Zoom(), 0.35);
    preview_.ZoomOut();  // not below the fit
    EXPECT_DOUBLE_EQ(preview_.Zoom(), 0.3);
    EXPECT_FALSE(preview_.CanZoomOut());
    preview_.InitPreview(&picture_, nullptr, nullptr, false);
    EXPECT_DOUBLE_EQ(preview_.Zoom(), 1);
}

TEST_F(PreviewCtrlTest, DraggingMovesThePictureAndStopsAtItsEdge) {
    preview_.InitPreview(&picture_, nullptr, nullptr, true);
    preview_.ZoomIn();
    preview_.ZoomIn();
    const Region start = preview_.VisibleRegion();
    Drag(QPoint(150, 100), QPoint(100, 100));  // the picture follows the mouse to the left
    EXPECT_GT(preview_.VisibleRegion().x, start.x);
    Drag(QPoint(290, 190), QPoint(5, 5));
    Drag(QPoint(290, 190), QPoint(5, 5));
    Drag(QPoint(290, 190), QPoint(5, 5));
    const Region end = preview_.VisibleRegion();
    EXPECT_EQ(end.x + end.width, 1000);
    EXPECT_EQ(end.y + end.height, 500);
    EXPECT_TRUE(lumivotest::SaveScreenshot(&preview_, QStringLiteral("preview_zoomed_corner")));
    Drag(QPoint(5, 5), QPoint(290, 190));
    Drag(QPoint(5, 5), QPoint(290, 190));
    Drag(QPoint(5, 5), QPoint(290, 190));
    EXPECT_EQ(preview_.VisibleRegion().x, 0);
    EXPECT_EQ(preview_.VisibleRegion().y, 0);
}

TEST_F(PreviewCtrlTest, AnOperationIsAppliedToTheVisiblePartOnlyAndQuickRepaintsReuseTheCache) {
    Dib output = picture_.Clone();
    InvertOperation operation;
    preview_.InitPreview(&picture_, &output, &operation, true);
    preview_.ZoomIn();
    preview_.ZoomIn();
    preview_.ZoomIn();
    const int applied = operation.applied;
    EXPECT_EQ(operation.last.x, preview_.VisibleRegion().x);
    EXPECT_LT(operation.last.width, picture_.width());
    preview_.Repaint(false);
    QApplication::processEvents();
    EXPECT_EQ(operation.applied, applied);
    EXPECT_GT(operation.overlays, 0);
    preview_.Repaint(true);
    EXPECT_EQ(operation.applied, applied + 1);

    // The colour under a point is the inverted picture's.
    const QWidget* canvas = preview_.DrawingWindow();
    const QPoint centre = canvas->geometry().center();
    EXPECT_TRUE(preview_.PointInPicture(centre));
    EXPECT_FALSE(preview_.PointInPicture(canvas->geometry().topLeft()));
    const Region r = preview_.VisibleRegion();
    const int sx = r.x + (centre.x() - canvas->x() - 1) * r.width / preview_.DisplayCache().width();
    const int sy = r.y + (centre.y() - canvas->y() - 1) * r.height / preview_.DisplayCache().height();
    const Bgr expected = output.Pixel(sx, picture_.height() - 1 - sy);
    const QColor shown = preview_.ColourAt(centre);
    EXPECT_NEAR(shown.red(), expected.r, 12);
    EXPECT_NEAR(shown.green(), expected.g, 12);
    EXPECT_TRUE(lumivotest::SaveScreenshot(&preview_, QStringLiteral("preview_with_operation")));
}

// Zoomed far out, the view is scaled from halved copies of the picture; it shows the same.
TEST_F(PreviewCtrlTest, ZoomedOutViewsComeFromHalvedCopiesAndShowThePicture) {
    Dib halves = Dib::Allocate(1000, 500);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 1000; ++x) halves.SetPixel(x, y, x < 500 ? Bgr{0, 0, 0} : Bgr{255, 255, 255});
    preview_.InitPreview(&halves, nullptr, nullptr, true);
    const QImage first = preview_.DisplayCache().copy();
    preview_.ZoomIn();
    preview_.ZoomOut();
    preview_.ZoomOut();
    ASSERT_DOUBLE_EQ(preview_.Zoom(), preview_.FitZoom());
    const QImage& again = preview_.DisplayCache();
    ASSERT_EQ(again.size(), first.size());
    for (int x : {2, again.width() / 4, again.width() / 2 - 3, again.width() / 2 + 3, 3 * again.width() / 4, again.width() - 3}) {
        EXPECT_EQ(again.pixel(x, again.height() / 2), first.pixel(x, first.height() / 2)) << x;
        EXPECT_EQ(again.pixel(x, again.height() / 2), x < again.width() / 2 ? 0xFF000000u : 0xFFFFFFFFu) << x;
    }
}

TEST_F(PreviewCtrlTest, WithoutAPictureItStaysEmpty) {
    preview_.InitPreview(nullptr, nullptr, nullptr, true);
    EXPECT_FALSE(preview_.CanZoomOut());
    preview_.Repaint(true);
    EXPECT_FALSE(preview_.ColourAt(QPoint(10, 10)).isValid());
}

}  // namespace
}  // namespace lumivo
