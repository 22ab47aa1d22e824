// The red-eye brush: a round stamp that recolours the pixels under it from their own green and
// blue (or pulls them toward a custom colour), soft or hard at its edge, and the history of the
// strokes painted with it.
#pragma once

#include <vector>

#include "dib.h"

namespace lumivo {

struct RedEyeBrush {
    double eyeColour = 1;     // h, 0 to 1: the new red is (3h - 1) * green + (2 - 3h) * blue
    int sharpness = 50;       // 0 paints nothing, 100 replaces outright
    int size = 20;            // diameter in picture pixels
    bool customMode = false;  // pull all three channels toward customColour
    Bgr customColour;
};

// Recolours one pixel; x is its squared distance from the brush centre over the squared radius.
void RecolorRedEyePixel(const RedEyeBrush& brush, Bgr& pixel, double x);

// Paints one disc whose square starts at (cx - size / 2, cy - size / 2) (stored rows); a disc
// that does not fit wholly inside the picture paints nothing.
void StampBrush(const RedEyeBrush& brush, Dib& pixels, int cx, int cy);

// The strokes painted in one session, each undoable and redoable by the pixels of the rectangle
// it touched.
class StrokeHistory {
public:
    // Drops what could be redone, remembers the whole picture and starts the stroke's rectangle.
    void BeginStroke(const Dib& pixels, int brushSize, int cx, int cy);
    // Grows the rectangle to a new centre; brushSize is the size now in use (the largest counts).
    void ExtendStroke(int cx, int cy, int brushSize);
    // Keeps the rectangle's pixels before and after the stroke. Nothing without a stroke begun.
    void EndStroke(const Dib& pixels);
    void UndoStroke(Dib& pixels);
    void RedoStroke(Dib& pixels);
    bool CanUndo() const { return inEffect_ >= 0 && inEffect_ < static_cast<int>(strokes_.size()); }
    bool CanRedo() const { return redo_ >= 0 && redo_ < static_cast<int>(strokes_.size()); }
    bool StrokeInProgress() const { return inProgress_; }
    size_t Count() const { return strokes_.size(); }

    // Columns and stored rows, ends excluded.
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    Rect CurrentRect() const { return rect_; }

private:
    struct Stroke {
        Rect rect;
        std::vector<uint8_t> before, after;
    };
    void Include(int cx, int cy);
    static std::vector<uint8_t> CopyOut(const Dib& pixels, const Rect& rect);
    static void CopyIn(Dib& pixels, const Rect& rect, const std::vector<uint8_t>& bytes);

    Dib snapshot_;
    int width_ = 0, height_ = 0;
    int brushSize_ = 0;
    int inEffect_ = -1;
    int redo_ = -1;
    std::vector<Stroke> strokes_;
    Rect rect_;
    bool inProgress_ = false;
};

// The picture point (column, stored row) under a point of the preview's drawing window.
struct PicturePoint {
    int column = 0, row = 0;
};
PicturePoint PicturePointUnder(double mouseX, double mouseY, double scrollX, double scrollY, double zoom, int pictureHeight,
                               int brushSize);

}  // namespace lumivo
