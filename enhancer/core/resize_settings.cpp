#include "resize_settings.h"

#include <cstdint>
#include <cstdio>

namespace lumivo {

ResizeSettings::ResizeSettings(int sourceWidth, int sourceHeight) : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight) {
    UpdateNewSize();
}

void ResizeSettings::UpdateNewSize() {
    if (unit_ == kPixels) {
        newWidth_ = widthValue_;
        newHeight_ = heightValue_;
    } else {
        newWidth_ = static_cast<int>(static_cast<uint32_t>(widthValue_) * static_cast<uint32_t>(sourceWidth_) / 100u);
        newHeight_ = static_cast<int>(static_cast<uint32_t>(heightValue_) * static_cast<uint32_t>(sourceHeight_) / 100u);
    }
}

void ResizeSettings::SetWidthValue(int value) {
    widthValue_ = value;
    if (lock_) {
        if (unit_ == kPercent)
            heightValue_ = value;
        else if (sourceWidth_ > 0)
            heightValue_ = static_cast<int>(static_cast<int64_t>(value) * sourceHeight_ / sourceWidth_);
    }
    UpdateNewSize();
}

void ResizeSettings::SetHeightValue(int value) {
    heightValue_ = value;
    if (lock_) {
        if (unit_ == kPercent)
            widthValue_ = value;
        else if (sourceHeight_ > 0)
            widthValue_ = static_cast<int>(static_cast<int64_t>(value) * sourceWidth_ / sourceHeight_);
    }
    UpdateNewSize();
}

void ResizeSettings::SetUnit(Unit unit) {
    if (unit == unit_) return;
    if (unit == kPercent) {
        widthValue_ = sourceWidth_ > 0 ? static_cast<int>(static_cast<int64_t>(newWidth_) * 100 / sourceWidth_) : 0;
        heightValue_ = sourceHeight_ > 0 ? static_cast<int>(static_cast<int64_t>(newHeight_) * 100 / sourceHeight_) : 0;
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
        std::snprintf(text, sizeof text, "pixels (%d%%)", sourceSize > 0 ? static_cast<int>(static_cast<int64_t>(newSize) * 100 / sourceSize) : 0);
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
