// The crop frame: a rectangle the user draws, moves and resizes by its eight handles, which can
// hold a fixed proportion (turnable between landscape and portrait) and stays on the visible
// picture, and the conversions between its place on screen and the crop in picture pixels.
#pragma once

namespace lumivo {

struct IntRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const IntRect&) const = default;
};

enum class TrackerHandle { TopLeft, TopRight, BottomRight, BottomLeft, Top, Right, Bottom, Left, Move, None };

class CropTracker {
public:
    static constexpr int kHandleSize = 9;

    // proportion: 0 free, otherwise width / height.
    void SetProportion(float proportion) { proportion_ = proportion; }
    float Proportion() const { return proportion_; }
    // Where the frame may lie (the visible part of the picture, in screen coordinates).
    void SetBounds(IntRect bounds) { bounds_ = bounds; }

    const IntRect& Rect() const { return rect_; }
    void SetRect(IntRect rect) { rect_ = rect; }

    // The handle (or the inside, Move) under a point; None outside the frame.
    TrackerHandle HitTest(int x, int y) const;
    // A drag begins on a handle (a new frame: BottomRight from an empty frame at the point).
    void Begin(TrackerHandle handle, int x, int y);
    // The mouse moved to (x, y) during the drag: the frame follows and keeps its rules.
    void Drag(int x, int y);
    void End() { handle_ = TrackerHandle::None; }
    bool Dragging() const { return handle_ != TrackerHandle::None; }

    // The proportion rule and the bounds, after the frame changed through a handle.
    void Adjust(TrackerHandle handle);

private:
    void PlaceHeight(TrackerHandle handle, int h, int centreY);
    void PlaceWidth(TrackerHandle handle, int w, int centreX);

    float proportion_ = 0;
    IntRect bounds_{-1000000, -1000000, 1000000, 1000000};
    IntRect rect_;
    TrackerHandle handle_ = TrackerHandle::None;
    IntRect startRect_;
    int startX_ = 0, startY_ = 0;
    int anchorX_ = 0, anchorY_ = 0;
};

// The corners put in order.
IntRect Normalized(IntRect rect);

// The crop in picture pixels (rows from the top) of a frame on screen, for a picture shown at
// zoom with its top-left corner at (originX, originY) of the scrolled client area. The frame is
// clipped to the zoomed picture first; empty when nothing of the picture is inside.
IntRect CropInPicture(IntRect frame, double zoom, int originX, int originY, int scrollX, int scrollY, int pictureWidth,
                      int pictureHeight);
// The frame on screen of a crop in picture pixels.
IntRect FrameOnScreen(IntRect crop, double zoom, int originX, int originY, int scrollX, int scrollY);

}  // namespace lumivo
