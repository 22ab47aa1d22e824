// What the resize dialog edits: the new size as two values in percent or in pixels, optionally
// locked to the picture's aspect ratio, and the texts beside them.
#pragma once

#include <string>

namespace lumivo {

class ResizeSettings {
public:
    enum Unit { kPercent = 0, kPixels = 1 };
    enum class Verdict { Ok, TooLarge, Undefined };

    ResizeSettings(int sourceWidth, int sourceHeight);

    // "Wrong initial size." when the picture has no size (the dialog still opens).
    bool SourceValid() const { return sourceWidth_ > 0 && sourceHeight_ > 0; }

    void SetWidthValue(int value);   // typed into the width edit
    void SetHeightValue(int value);  // typed into the height edit
    void SetUnit(Unit unit);
    void SetLockAspect(bool lock) { lock_ = lock; }

    int WidthValue() const { return widthValue_; }
    int HeightValue() const { return heightValue_; }
    Unit unit() const { return unit_; }
    bool LockAspect() const { return lock_; }
    int NewWidth() const { return newWidth_; }
    int NewHeight() const { return newHeight_; }
    // Beside each edit: "pixels (50%)" or "%   (800 pixels)".
    std::string WidthLabel() const { return Label(newWidth_, sourceWidth_); }
    std::string HeightLabel() const { return Label(newHeight_, sourceHeight_); }

    // Whether OK may close the dialog.
    Verdict Check() const;

private:
    void UpdateNewSize();
    std::string Label(int newSize, int sourceSize) const;

    int sourceWidth_, sourceHeight_;
    int newWidth_ = 640, newHeight_ = 480;
    Unit unit_ = kPercent;
    bool lock_ = true;
    int heightValue_ = 100, widthValue_ = 100;
};

}  // namespace lumivo
