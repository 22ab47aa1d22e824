#include <gtest/gtest.h>

#include "angle_dial.h"
#include "crop_tracker.h"
#include "view_zoom.h"

namespace lumivo {
namespace {

TEST(FitToScreenTest, Table) {
    struct Case {
        int screen, width, height;
        double zoom;
        int clientWidth, clientHeight;
    };
    const Case cases[] = {
        {1024, 4000, 3000, 614.0 / 4000, 614, 460},
        {1024, 200, 100, 1, 614, 614},
        {1024, 3000, 400, 614.0 / 3000, 614, 300},  // a side below 301 becomes 300
        {400, 100, 50, 1, 300, 300},
    };
    for (const Case& c : cases) {
        const ScreenFit fit = FitToScreen(c.screen, c.width, c.height);
        EXPECT_DOUBLE_EQ(fit.zoom, c.zoom) << c.width;
        EXPECT_DOUBLE_EQ(fit.minimumZoom, c.zoom / 5);
        EXPECT_EQ(fit.clientWidth, c.clientWidth) << c.width;
        EXPECT_EQ(fit.clientHeight, c.clientHeight) << c.width;
    }
}

TEST(ViewZoomTest, StepsInAndOut) {
    struct Case {
        double from, in;
    };
    for (const Case& c : {Case{1, 1.25}, {0.3, 0.6}, {2.0 / 3, 0.75}, {9.9, 10}, {10, 10}, {0.5, 0.75}, {0.1, 0.2}})
        EXPECT_DOUBLE_EQ(ZoomInStep(c.from), c.in) << c.from;
    EXPECT_DOUBLE_EQ(ZoomOutStep(1.25, 0.01), 1);
    EXPECT_DOUBLE_EQ(ZoomOutStep(0.25, 0.1), 0.125);
    EXPECT_DOUBLE_EQ(ZoomOutStep(0.25, 0.125), 0.25);  // halving would reach the minimum
    EXPECT_TRUE(CanZoomIn(9.99));
    EXPECT_FALSE(CanZoomIn(10));
    EXPECT_FALSE(CanZoomOut(0.25, 0.125));
}

TEST(ViewZoomTest, BestFitByTheNarrowerSide) {
    EXPECT_DOUBLE_EQ(BestFitZoom(800, 600, 4000, 2000), 0.2);
    EXPECT_DOUBLE_EQ(BestFitZoom(800, 600, 2000, 3000), 0.2);
    EXPECT_DOUBLE_EQ(BestFitZoom(800, 600, 0, 3000), 1);
}

TEST(AngleDialTest, AngleFromPoint) {
    struct Case {
        int dx, dy, angle;
    };
    for (const Case& c : {Case{0, -50, 0}, {50, 0, 90}, {0, 50, 180}, {-50, 0, 270}, {50, -50, 45}, {50, 50, 135}, {-50, 50, 225},
                          {-50, -50, 315}, {0, 0, 90}, {10, -100, 5}})
        EXPECT_EQ(AngleFromPoint(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

TEST(AngleDialTest, ArrowPointsTurnClockwise) {
    const auto up = ArrowPoints(100, 0);
    EXPECT_EQ(up[1], (DialPoint{0, -49}));
    const auto right = ArrowPoints(100, 90);
    EXPECT_EQ(right[1], (DialPoint{48, 0}));  // 3.14 instead of pi leaves the tip short of 49
    EXPECT_EQ(NormalizedAngle(400), 40);
    EXPECT_EQ(NormalizedAngle(-90), 270);
}

TEST(CropTrackerTest, FreeFrameFollowsTheMouseAndStaysOnThePicture) {
    CropTracker tracker;
    tracker.SetBounds(IntRect{10, 10, 410, 310});
    tracker.Begin(TrackerHandle::None, 50, 60);
    tracker.Drag(150, 120);
    EXPECT_EQ(tracker.Rect(), (IntRect{50, 60, 150, 120}));
    tracker.Drag(900, 120);
    EXPECT_EQ(tracker.Rect(), (IntRect{50, 60, 410, 120}));
    tracker.End();
    EXPECT_EQ(tracker.HitTest(230, 90), TrackerHandle::Move);
    EXPECT_EQ(tracker.HitTest(410, 120), TrackerHandle::BottomRight);
    EXPECT_EQ(tracker.HitTest(230, 60), TrackerHandle::Top);
    EXPECT_EQ(tracker.HitTest(5, 5), TrackerHandle::None);
    tracker.Begin(TrackerHandle::Move, 230, 90);
    tracker.Drag(130, 10);  // up and left, past the top
    EXPECT_EQ(tracker.Rect(), (IntRect{10, 10, 370, 70}));
}

TEST(CropTrackerTest, ProportionHoldsFromAFrameOfNoHeight) {
    CropTracker tracker;
    tracker.SetProportion(1.5f);
    tracker.Begin(TrackerHandle::None, 100, 100);
    tracker.Drag(100, 100);  // not moved yet: a frame of no height
    EXPECT_EQ(tracker.Rect().Width(), 0);
    tracker.Drag(250, 100);  // still no height: the frame takes the proportion half way
    EXPECT_EQ(tracker.Rect(), (IntRect{100, 100, 175, 150}));
    tracker.Drag(250, 200);
    const IntRect r = tracker.Rect();
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    EXPECT_NEAR(static_cast<double>(r.Width()) / r.Height(), 1.5, 0.02);
}

TEST(CropTrackerTest, AThreeToTwoFrameDraggedTallTurnsToTwoToThree) {
    CropTracker tracker;
    tracker.SetProportion(1.5f);
    tracker.SetRect(IntRect{100, 100, 200, 400});  // dragged into a tall shape
    tracker.Adjust(TrackerHandle::BottomRight);
    const IntRect r = tracker.Rect();
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    EXPECT_NEAR(static_cast<double>(r.Width()) / r.Height(), 2.0 / 3, 0.01);
}

TEST(CropTrackerTest, SideHandlesKeepTheirSideAndCentreTheOther) {
    CropTracker tracker;
    tracker.SetProportion(2);
    tracker.SetRect(IntRect{100, 100, 300, 200});
    tracker.Begin(TrackerHandle::Right, 300, 150);
    tracker.Drag(400, 150);  // 300 wide: 150 high, centred on the old middle
    EXPECT_EQ(tracker.Rect(), (IntRect{100, 75, 400, 225}));
    tracker.End();
    tracker.Begin(TrackerHandle::Top, 250, 75);
    tracker.Drag(250, 125);  // 100 high: 200 wide round x 250, bottom kept
    EXPECT_EQ(tracker.Rect(), (IntRect{150, 125, 350, 225}));
}

TEST(CropTrackerTest, ClampedFrameKeepsItsProportion) {
    CropTracker tracker;
    tracker.SetProportion(1.5f);
    tracker.SetBounds(IntRect{0, 0, 300, 300});
    tracker.SetRect(IntRect{100, 100, 400, 300});
    tracker.Adjust(TrackerHandle::BottomRight);
    const IntRect r = tracker.Rect();
    EXPECT_LE(r.right, 300);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.Width(), 200);
    EXPECT_EQ(r.Height(), 133);
}

TEST(CropGeometryTest, FrameToPictureAndBack) {
    // A 1000 x 800 picture at zoom 0.5, centred at (50, 20) in a larger window.
    EXPECT_EQ(CropInPicture(IntRect{100, 70, 300, 220}, 0.5, 50, 20, 0, 0, 1000, 800), (IntRect{100, 100, 500, 400}));
    EXPECT_EQ(CropInPicture(IntRect{300, 220, 100, 70}, 0.5, 50, 20, 0, 0, 1000, 800), (IntRect{100, 100, 500, 400}));
    EXPECT_EQ(CropInPicture(IntRect{0, 0, 2000, 2000}, 0.5, 50, 20, 0, 0, 1000, 800), (IntRect{0, 0, 1000, 800}));
    EXPECT_EQ(CropInPicture(IntRect{0, 0, 40, 10}, 0.5, 50, 20, 0, 0, 1000, 800), (IntRect{}));
    // Scrolled at zoom 2, no centring.
    EXPECT_EQ(CropInPicture(IntRect{10, 10, 30, 50}, 2, 0, 0, 100, 60, 1000, 800), (IntRect{55, 35, 65, 55}));
    EXPECT_EQ(FrameOnScreen(IntRect{55, 35, 65, 55}, 2, 0, 0, 100, 60), (IntRect{10, 10, 30, 50}));
}

}  // namespace
}  // namespace lumivo
