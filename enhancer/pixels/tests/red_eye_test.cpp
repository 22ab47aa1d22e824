#include "red_eye.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lumivo {
namespace {

// A synthetic eye: a red pupil (B 40, G 50, R 220) of radius 10 round (30, 30) on skin.
constexpr Bgr kPupil{40, 50, 220};
constexpr Bgr kSkin{120, 150, 200};
Dib Eye(int side = 60) {
    Dib dib = Dib::Allocate(side, side);
    for (int row = 0; row < side; ++row)
        for (int x = 0; x < side; ++x)
            dib.SetPixel(x, row, (x - 30) * (x - 30) + (row - 30) * (row - 30) <= 100 ? kPupil : kSkin);
    return dib;
}

TEST(RecolorRedEyePixelTest, Table) {
    struct Case {
        double h;
        int sharpness;
        bool custom;
        Bgr colour;
        Bgr pixel;
        double x;
        Bgr out;
    };
    const Case cases[] = {
        {1, 50, false, {}, {40, 50, 220}, 0, {40, 50, 60}},       // centre: 2G - B
        {1, 50, false, {}, {40, 50, 220}, 1, {40, 50, 220}},      // rim: unchanged
        {1, 50, false, {}, {40, 50, 220}, 0.5, {40, 50, 140}},    // w = 0.5
        {0.5, 100, false, {}, {40, 60, 220}, 0.9, {40, 60, 50}},  // mean of green and blue, replaced
        {1, 100, false, {}, {200, 10, 220}, 0.3, {200, 10, 0}},   // 2G - B below 0 clamps
        {1, 0, false, {}, {40, 50, 220}, 0, {40, 50, 220}},       // sharpness 0 paints nothing
        {1, 75, false, {}, {40, 50, 220}, 0.4, {40, 50, 60}},     // inside e = 0.5: replaced
        {1, 75, false, {}, {40, 50, 220}, 0.75, {40, 50, 140}},   // w = 0.25 / 0.5
        {1, 100, true, {255, 255, 255}, {40, 60, 220}, 0.2, {50, 50, 50}},  // C 510 > S 100
        {1, 100, true, {20, 30, 40}, {100, 200, 220}, 0.2, {148, 153, 157}},
    };
    for (const Case& c : cases) {
        RedEyeBrush brush;
        brush.eyeColour = c.h;
        brush.sharpness = c.sharpness;
        brush.customMode = c.custom;
        brush.customColour = c.colour;
        Bgr pixel = c.pixel;
        RecolorRedEyePixel(brush, pixel, c.x);
        EXPECT_EQ(pixel, c.out) << c.h << " " << c.sharpness << " x " << c.x;
    }
}

TEST(StampBrushTest, RecoloursTheDiscOnASyntheticEye) {
    Dib eye = Eye();
    RedEyeBrush brush;
    brush.size = 20;
    brush.sharpness = 100;
    StampBrush(brush, eye, 30, 30);
    // The pupil's red becomes 2G - B = 60 everywhere in the disc; the skin beyond it stays.
    EXPECT_EQ(eye.Pixel(30, 30), (Bgr{40, 50, 60}));
    EXPECT_EQ(eye.Pixel(22, 30), (Bgr{40, 50, 60}));
    EXPECT_EQ(eye.Pixel(30, 38), (Bgr{40, 50, 60}));
    EXPECT_EQ(eye.Pixel(45, 30), kSkin);
    EXPECT_EQ(eye.Pixel(20, 20), kSkin);  // a corner of the square, outside the disc
    int changed = 0;
    for (int row = 0; row < 60; ++row)
        for (int x = 0; x < 60; ++x) changed += eye.Pixel(x, row) != Eye().Pixel(x, row);
    EXPECT_GT(changed, 250);  // about pi * 10 * 10 pupil pixels
    EXPECT_LT(changed, 330);
}

TEST(StampBrushTest, ADiscThatDoesNotFitPaintsNothingAndNeverLeavesThePicture) {
    // Odd sizes reach one pixel further right and down than even ones.
    for (const int size : {1, 3, 5, 7, 20, 21}) {
        Dib dib = Dib::Allocate(16, 16);
        for (int row = 0; row < 16; ++row)
            for (int x = 0; x < 16; ++x) dib.SetPixel(x, row, kSkin);
        RedEyeBrush brush;
        brush.size = size;
        brush.sharpness = 100;
        const int c = size / 2;
        for (const int edge : {16 - (size - c), 16 - (size - c) + 1}) {
            Dib painted = dib.Clone();
            StampBrush(brush, painted, edge, edge);
            const bool fits = edge - c + size <= 16;
            EXPECT_EQ(std::memcmp(painted.bits(), dib.bits(), dib.ImageSize()) != 0, fits && size <= 16) << size << " at " << edge;
        }
        Dib painted = dib.Clone();
        StampBrush(brush, painted, c - 1, 8);
        EXPECT_EQ(std::memcmp(painted.bits(), dib.bits(), dib.ImageSize()), 0) << size;
    }
}

TEST(StrokeHistoryTest, UndoRedoAndANewStrokeDropsTheRedoTail) {
    Dib picture = Eye();
    const Dib original = picture.Clone();
    RedEyeBrush brush;
    brush.size = 6;
    brush.sharpness = 100;
    StrokeHistory history;
    const int centres[] = {10, 30, 50};
    for (const int cx : centres) {
        history.BeginStroke(picture, brush.size, cx, 30);
        StampBrush(brush, picture, cx, 30);
        history.EndStroke(picture);
    }
    const Dib painted = picture.Clone();
    EXPECT_EQ(history.Count(), 3u);
    history.UndoStroke(picture);
    history.UndoStroke(picture);
    EXPECT_EQ(picture.Pixel(30, 30), original.Pixel(30, 30));
    EXPECT_EQ(picture.Pixel(10, 30), painted.Pixel(10, 30));
    history.RedoStroke(picture);
    EXPECT_EQ(picture.Pixel(30, 30), painted.Pixel(30, 30));
    history.UndoStroke(picture);
    // A new stroke: two records are left, the one in effect and the new one, and redo does nothing.
    history.BeginStroke(picture, brush.size, 30, 10);
    StampBrush(brush, picture, 30, 10);
    history.EndStroke(picture);
    EXPECT_EQ(history.Count(), 2u);
    EXPECT_FALSE(history.CanRedo());
    history.UndoStroke(picture);
    history.UndoStroke(picture);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(std::memcmp(picture.bits(), original.bits(), original.ImageSize()), 0);
}

TEST(StrokeHistoryTest, UndoCoversABrushGrownDuringTheStroke) {
    Dib picture = Eye();
    const Dib original = picture.Clone();
    RedEyeBrush brush;
    brush.size = 4;
    brush.sharpness = 100;
    StrokeHistory history;
    history.BeginStroke(picture, brush.size, 30, 30);
    StampBrush(brush, picture, 30, 30);
    brush.size = 20;  // the wheel grows the brush mid-stroke
    StampBrush(brush, picture, 31, 30);
    history.ExtendStroke(31, 30, brush.size);
    history.EndStroke(picture);
    history.UndoStroke(picture);
    EXPECT_EQ(std::memcmp(picture.bits(), original.bits(), original.ImageSize()), 0);
    history.RedoStroke(picture);
    EXPECT_EQ(picture.Pixel(22, 30), (Bgr{40, 50, 60}));
}

TEST(StrokeHistoryTest, AStrokeAtTheBorderKeepsItsClippedRectangle) {
    Dib picture = Eye(20);
    StrokeHistory history;
    history.BeginStroke(picture, 10, 0, 19);
    const StrokeHistory::Rect rect = history.CurrentRect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 8);
    EXPECT_EQ(rect.top, 12);
    EXPECT_EQ(rect.bottom, 20);
    history.EndStroke(picture);
    EXPECT_TRUE(history.CanUndo());
}

TEST(PicturePointUnderTest, Table) {
    struct Case {
        double mx, my, sx, sy, zoom;
        int brush;
        int column, row;
    };
    const Case cases[] = {
        {10, 10, 0, 0, 1, 20, 9, 89},
        {10, 10, 4, 6, 2, 20, 6, 91},
        {10, 10, 0, 0, 1, 3, 9, 90},  // size 3 sits one row higher
    };
    for (const Case& c : cases) {
        const PicturePoint p = PicturePointUnder(c.mx, c.my, c.sx, c.sy, c.zoom, 100, c.brush);
        EXPECT_EQ(p.column, c.column);
        EXPECT_EQ(p.row, c.row);
    }
}

}  // namespace
}  // namespace lumivo
