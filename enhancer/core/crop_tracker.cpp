#include "crop_tracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lumivo {

namespace {

bool OnBottom(TrackerHandle h) {
    return h == TrackerHandle::BottomRight || h == TrackerHandle::BottomLeft || h == TrackerHandle::Bottom;
}
bool OnRight(TrackerHandle h) { return h == TrackerHandle::TopRight || h == TrackerHandle::BottomRight || h == TrackerHandle::Right; }
bool Corner(TrackerHandle h) { return h <= TrackerHandle::BottomLeft || h == TrackerHandle::Move; }

}  // namespace

IntRect Normalized(IntRect rect) {
    return IntRect{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                   std::max(rect.top, rect.bottom)};
}

TrackerHandle CropTracker::HitTest(int x, int y) const {
    const IntRect r = Normalized(rect_);
    if (r.Width() == 0 && r.Height() == 0) return TrackerHandle::None;
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    const auto near = [](int a, int b) { return std::abs(a - b) <= kHandleSize / 2 + 1; };
    struct Spot {
        int x, y;
        TrackerHandle handle;
    };
    for (const Spot& s : {Spot{r.left, r.top, TrackerHandle::TopLeft}, Spot{r.right, r.top, TrackerHandle::TopRight},
                          Spot{r.right, r.bottom, TrackerHandle::BottomRight}, Spot{r.left, r.bottom, TrackerHandle::BottomLeft},
                          Spot{midX, r.top, TrackerHandle::Top}, Spot{r.right, midY, TrackerHandle::Right},
                          Spot{midX, r.bottom, TrackerHandle::Bottom}, Spot{r.left, midY, TrackerHandle::Left}}) {
        if (near(x, s.x) && near(y, s.y)) return s.handle;
    }
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return TrackerHandle::Move;
    return TrackerHandle::None;
}

void CropTracker::Begin(TrackerHandle handle, int x, int y) {
    if (handle == TrackerHandle::None) {
        rect_ = IntRect{x, y, x, y};
        handle = TrackerHandle::BottomRight;
    } else {
        // Dragging from a handle moves that side of the frame as it lies on screen.
        rect_ = Normalized(rect_);
    }
    handle_ = handle;
    startRect_ = rect_;
    startX_ = x;
    startY_ = y;
    anchorX_ = (rect_.left + rect_.right) / 2;
    anchorY_ = (rect_.top + rect_.bottom) / 2;
}

void CropTracker::Drag(int x, int y) {
    if (handle_ == TrackerHandle::None) return;
    const int dx = x - startX_, dy = y - startY_;
    IntRect r = startRect_;
    switch (handle_) {
        case TrackerHandle::Move: r = IntRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; break;
        case TrackerHandle::TopLeft: r.left += dx, r.top += dy; break;
        case TrackerHandle::TopRight: r.right += dx, r.top += dy; break;
        case TrackerHandle::BottomRight: r.right += dx, r.bottom += dy; break;
        case TrackerHandle::BottomLeft: r.left += dx, r.bottom += dy; break;
        case TrackerHandle::Top: r.top += dy; break;
        case TrackerHandle::Right: r.right += dx; break;
        case TrackerHandle::Bottom: r.bottom += dy; break;
        case TrackerHandle::Left: r.left += dx; break;
        case TrackerHandle::None: break;
    }
    if (handle_ == TrackerHandle::Move) {
        // A move keeps the frame's size and only slides it back onto the picture.
        const IntRect n = Normalized(r);
        const int shiftX = n.left < bounds_.left ? bounds_.left - n.left : n.right > bounds_.right ? bounds_.right - n.right : 0;
        const int shiftY = n.top < bounds_.top ? bounds_.top - n.top : n.bottom > bounds_.bottom ? bounds_.bottom - n.bottom : 0;
        rect_ = IntRect{r.left + shiftX, r.top + shiftY, r.right + shiftX, r.bottom + shiftY};
        return;
    }
    rect_ = r;
    Adjust(handle_);
}

void CropTracker::PlaceHeight(TrackerHandle handle, int h, int centreY) {
    if (OnBottom(handle)) {
        rect_.bottom = rect_.top + h;
    } else if (handle == TrackerHandle::Left || handle == TrackerHandle::Right || handle == TrackerHandle::Move) {
        rect_.top = centreY - h / 2;
        rect_.bottom = rect_.top + h;
    } else {
        rect_.top = rect_.bottom - h;
    }
}

void CropTracker::PlaceWidth(TrackerHandle handle, int w, int centreX) {
    if (OnRight(handle)) {
        rect_.right = rect_.left + w;
    } else if (handle == TrackerHandle::Top || handle == TrackerHandle::Bottom || handle == TrackerHandle::Move) {
        rect_.left = centreX - w / 2;
        rect_.right = rect_.left + w;
    } else {
        rect_.left = rect_.right - w;
    }
}

void CropTracker::Adjust(TrackerHandle handle) {
    const float p = proportion_;
    double r = p;
    if (p != 0) {
        int w = rect_.Width(), h = rect_.Height();
        // A frame just begun has no height yet: it starts in the proportion as given.
        if (h != 0) {
            const double q = static_cast<double>(w) / h;
            double best = std::abs(q - r);
            for (const double candidate : {1.0 / p, static_cast<double>(-p), -1.0 / p}) {
                if (std::abs(q - candidate) < best) {
                    best = std::abs(q - candidate);
                    r = candidate;
                }
            }
        }
        const int wantedWidth = static_cast<int>(h * r), wantedHeight = static_cast<int>(w / r);
        if (Corner(handle)) {
            w = (wantedWidth + w) / 2;
            h = (wantedHeight + h) / 2;
        } else if (handle == TrackerHandle::Left || handle == TrackerHandle::Right) {
            h = wantedHeight;
        } else {
            w = wantedWidth;
        }
        PlaceHeight(handle, h, anchorY_);
        PlaceWidth(handle, w, anchorX_);
    }
    // Onto the visible picture, first across, then down, keeping the proportion.
    const IntRect n = Normalized(rect_);
    if (n.left < bounds_.left || n.right > bounds_.right) {
        const int centreY = (rect_.top + rect_.bottom) / 2;
        rect_.left = std::clamp(rect_.left, bounds_.left, bounds_.right);
        rect_.right = std::clamp(rect_.right, bounds_.left, bounds_.right);
        if (p != 0) PlaceHeight(handle, static_cast<int>(rect_.Width() / r), centreY);
    }
    const IntRect m = Normalized(rect_);
    if (m.top < bounds_.top || m.bottom > bounds_.bottom) {
        const int centreX = (rect_.left + rect_.right) / 2;
        rect_.top = std::clamp(rect_.top, bounds_.top, bounds_.bottom);
        rect_.bottom = std::clamp(rect_.bottom, bounds_.top, bounds_.bottom);
        if (p != 0) PlaceWidth(handle, static_cast<int>(r * rect_.Height()), centreX);
    }
}

IntRect CropInPicture(IntRect frame, double zoom, int originX, int originY, int scrollX, int scrollY, int pictureWidth,
                      int pictureHeight) {
    IntRect r = Normalized(IntRect{frame.left + scrollX - originX, frame.top + scrollY - originY, frame.right + scrollX - originX,
                                   frame.bottom + scrollY - originY});
    const int zoomedWidth = static_cast<int>(pictureWidth * zoom), zoomedHeight = static_cast<int>(pictureHeight * zoom);
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, zoomedWidth);
    r.bottom = std::min(r.bottom, zoomedHeight);
    if (r.right <= r.left || r.bottom <= r.top) return IntRect{};
    return IntRect{static_cast<int>(r.left / zoom), static_cast<int>(r.top / zoom), std::min(static_cast<int>(r.right / zoom), pictureWidth),
                   std::min(static_cast<int>(r.bottom / zoom), pictureHeight)};
}

IntRect FrameOnScreen(IntRect crop, double zoom, int originX, int originY, int scrollX, int scrollY) {
    const auto place = [&](int v, int origin, int scroll) { return static_cast<int>(v * zoom) + origin - scroll; };
    return IntRect{place(crop.left, originX, scrollX), place(crop.top, originY, scrollY), place(crop.right, originX, scrollX),
                   place(crop.bottom, originY, scrollY)};
}

}  // namespace lumivo
