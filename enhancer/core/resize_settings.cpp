#include "resize_settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace lumivo {

namespace {

// Sizes worked out in 64 bits and kept within an int, so that a huge entry stays huge (and is
// refused as too large) instead of wrapping round to a small one.
int Clamped(int64_t size) { return static_cast<int>(std::clamp<int64_t>(size, 0, std::numeric_limits<int>::max())); }

}  // namespace

ResizeSettings::ResizeSettings(int sourceWidth, int sourceHeight) : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight) {
    UpdateNewSize();
}

void ResizeSettings::UpdateNewSize() {
    if (unit_ == kPixels) {
        newWidth_ = widthValue_;
        newHeight_ = heightValue_;
    } else {
        newWidth_ = Clamped(static_cast<int64_t>(widthValue_) * sourceWidth_ / 100);
        newHeight_ = Clamped(static_cast<int64_t>(heightValue_) * sourceHeight_ / 100);
    }
}

void ResizeSettings::SetWidthValue(int value) {
    widthValue_ = value;
    if (lock_) {
        if (unit_ == kPercent)
            heightValue_ = value;
        else if (sourceWidth_ > 0)
            heightValue_ = Clamped(static_cast<int64_t>(value) * sourceHeight_ / sourceWidth_);
    }
    UpdateNewSize();
}

void ResizeSettings::SetHeightValue(int value) {
    heightValue_ = value;
    if (lock_) {
        if (unit_ == kPercent)
            widthValue_ = value;
        else if (sourceHeight_ > 0)
            widthValue_ = Clamped(static_cast<int64_t>(value) * sourceWidth_ / sourceHeight_);
    }
    UpdateNewSize();
}

void ResizeSettings::SetUnit(Unit unit) {
    if (unit == unit_) return;
    if (unit == kPercent) {
        widthValue_ = sourceWidth_ > 0 ? Clamped(static_cast<int64_t>(newWidth_) * 100 / sourceWidth_) : 0;
        heightValue_ = sourceHeight_ > 0 ? Clamped(static_cast<int64_t>(newHeight_) * 100 / sourceHeight_) : 0;
    } else {
        widthValue_ = sourceWidth_;
        heightValue_ = sourceHeight_;
    }
    unit_ = unit;
    UpdateNewSize();
}

std::string ResizeSettings::Label(int newSize, int sourceSize) const {
    char text[64];
    if (unit_ == kPixels)
        std::snprintf(text, sizeof text, "pixels (%d%%)", sourceSize > 0 ? Clamped(static_cast<int64_t>(newSize) * 100 / sourceSize) : 0);
    else
        std::snprintf(text, sizeof text, "%%   (%d pixels)", newSize);
    return text;
}

ResizeSettings::Verdict ResizeSettings::Check() const {
    const double area = static_cast<double>(newWidth_) * newHeight_;
    if (area > 100000000) return Verdict::TooLarge;
    if (area <= 0) return Verdict::Undefined;
    return Verdict::Ok;
}

}  // namespace lumivo
