#include "red_eye.h"

#include <algorithm>
#include <cstring>

namespace lumivo {

void RecolorRedEyePixel(const RedEyeBrush& brush, Bgr& pixel, double x) {
    Bgr target = brush.customColour;
    if (!brush.customMode) {
        const double k = 3 * brush.eyeColour - 1;
        const double v = k * pixel.g + (1 - k) * pixel.b;
        target.r = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
    } else {
        const int s = pixel.b + pixel.g;
        const int c = brush.customColour.g + brush.customColour.b;
        for (uint8_t* t : {&target.b, &target.g, &target.r}) {
            *t = c > s ? static_cast<uint8_t>(*t * s / c) : static_cast<uint8_t>(255 - (255 - *t) * (511 - s) / (511 - c));
        }
    }
    const int p = brush.sharpness;
    double e, w;
    if (p > 50) {
        e = 2.0 * p / 100 - 1;
        w = (1 - x) / (1 - e);
    } else {
        e = 2.0 * p / 100;
        w = (1 - x) * e;
    }
    const bool replace = p == 100 || (p > 50 && x < e);
    const auto mix = [&](uint8_t& channel, uint8_t wanted) {
        channel = replace ? wanted : static_cast<uint8_t>(wanted * w + (1 - w) * channel);
    };
    mix(pixel.r, target.r);
    if (brush.customMode) {
        mix(pixel.g, target.g);
        mix(pixel.b, target.b);
    }
}

void StampBrush(const RedEyeBrush& brush, Dib& pixels, int cx, int cy) {
    const int b = brush.size, c = b / 2;
    const int left = cx - c, top = cy - c;
    // The whole b x b square must lie inside: for an odd size it reaches to cx + c.
    if (b <= 0 || left < 0 || top < 0 || left + b > pixels.width() || top + b > pixels.height()) return;
    if (b == 1) {
        Bgr pixel = pixels.Pixel(left, top);
        RecolorRedEyePixel(brush, pixel, 0);
        pixels.SetPixel(left, top, pixel);
        return;
    }
    const double bb = static_cast<double>(b) * b;
    for (int r = 0; r < b; ++r) {
        for (int s = 0; s < b; ++s) {
            const double x = (static_cast<double>(r) * r + static_cast<double>(s) * s - static_cast<double>(r + s) * b + bb / 2) / (bb / 4);
            if (x > 1) continue;
            Bgr pixel = pixels.Pixel(left + s, top + r);
            RecolorRedEyePixel(brush, pixel, x);
            pixels.SetPixel(left + s, top + r, pixel);
        }
    }
}

void StrokeHistory::BeginStroke(const Dib& pixels, int brushSize, int cx, int cy) {
    if (CanRedo()) strokes_.erase(strokes_.begin() + redo_, strokes_.end());
    redo_ = -1;
    inEffect_ = static_cast<int>(strokes_.size()) - 1;
    if (snapshot_.Empty() || snapshot_.width() != pixels.width() || snapshot_.height() != pixels.height())
        snapshot_ = Dib::Allocate(pixels.width(), pixels.height());
    if (snapshot_.Empty()) return;
    std::memcpy(snapshot_.bits(), pixels.bits(), pixels.ImageSize());
    width_ = pixels.width();
    height_ = pixels.height();
    brushSize_ = brushSize;
    rect_ = Rect{width_, height_, 0, 0};
    Include(cx, cy);
    inProgress_ = true;
}

void StrokeHistory::ExtendStroke(int cx, int cy, int brushSize) {
    if (!inProgress_) return;
    brushSize_ = std::max(brushSize_, brushSize);
    Include(cx, cy);
}

void StrokeHistory::Include(int cx, int cy) {
    const int margin = brushSize_ / 2 + 2;
    rect_.left = std::clamp(std::min(rect_.left, cx - margin), 0, width_);
    rect_.top = std::clamp(std::min(rect_.top, cy - margin), 0, height_);
    rect_.right = std::clamp(std::max(rect_.right, cx + margin + 1), 0, width_);
    rect_.bottom = std::clamp(std::max(rect_.bottom, cy + margin + 1), 0, height_);
}

std::vector<uint8_t> StrokeHistory::CopyOut(const Dib& pixels, const Rect& rect) {
    const size_t rowBytes = static_cast<size_t>(std::max(rect.right - rect.left, 0)) * 3;
    std::vector<uint8_t> bytes;
    bytes.reserve(rowBytes * static_cast<size_t>(std::max(rect.bottom - rect.top, 0)));
    for (int row = rect.top; row < rect.bottom; ++row) {
        const uint8_t* from = pixels.Row(row) + 3 * rect.left;
        bytes.insert(bytes.end(), from, from + rowBytes);
    }
    return bytes;
}

void StrokeHistory::CopyIn(Dib& pixels, const Rect& rect, const std::vector<uint8_t>& bytes) {
    const size_t rowBytes = static_cast<size_t>(std::max(rect.right - rect.left, 0)) * 3;
    for (int row = rect.top; row < rect.bottom; ++row)
        std::memcpy(pixels.Row(row) + 3 * rect.left, bytes.data() + rowBytes * static_cast<size_t>(row - rect.top), rowBytes);
}

void StrokeHistory::EndStroke(const Dib& pixels) {
    if (!inProgress_) return;
    inProgress_ = false;
    if (rect_.right <= rect_.left || rect_.bottom <= rect_.top) rect_ = Rect{};
    strokes_.push_back(Stroke{rect_, CopyOut(snapshot_, rect_), CopyOut(pixels, rect_)});
    inEffect_ = static_cast<int>(strokes_.size()) - 1;
    redo_ = -1;
}

void StrokeHistory::UndoStroke(Dib& pixels) {
    if (!CanUndo() || inProgress_) return;
    const Stroke& stroke = strokes_[static_cast<size_t>(inEffect_)];
    CopyIn(pixels, stroke.rect, stroke.before);
    redo_ = inEffect_;
    --inEffect_;
}

void StrokeHistory::RedoStroke(Dib& pixels) {
    if (!CanRedo() || inProgress_) return;
    const Stroke& stroke = strokes_[static_cast<size_t>(redo_)];
    CopyIn(pixels, stroke.rect, stroke.after);
    inEffect_ = redo_;
    ++redo_;
}

PicturePoint PicturePointUnder(double mouseX, double mouseY, double scrollX, double scrollY, double zoom, int pictureHeight,
                               int brushSize) {
    PicturePoint point;
    point.column = static_cast<int>((scrollX + mouseX) / zoom - 1);
    point.row = static_cast<int>(pictureHeight - (mouseY + scrollY) / zoom - 1 + (brushSize == 3 ? 1 : 0));
    return point;
}

}  // namespace lumivo
