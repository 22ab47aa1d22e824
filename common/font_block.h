// QVFontBlock: the font of a font parameter, in the fields the stored formats keep.
//
// Field names follow the Windows font-dialog record and its logical font, because project files
// store them under those names. The 120-byte binary form is the one older project files hold:
// the dialog record at offset 0 (point size at 16, flags at 20, colour at 24, minimum and maximum
// size at 52 and 56) and the logical font at 60 (height, width, escapement, orientation, weight,
// then the eight byte fields and the 32-byte face name at 88).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

struct QVFontBlock {
    // font-dialog record
    int32_t iPointSize = 0;  // tenths of a point
    uint32_t Flags = 0;
    uint32_t rgbColors = 0;  // red in the low byte
    int32_t nSizeMin = 0;
    int32_t nSizeMax = 0;
    // logical font
    int32_t lfHeight = 0;  // negative: character height in pixels at 96 dpi
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;  // 400 regular, 700 bold; 0 means regular
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName;  // at most 31 bytes in the binary form

    static constexpr size_t kBinarySize = 120;
    static constexpr size_t kFaceNameSize = 32;

    // Reads the 120-byte binary form; the face name ends at its NUL or after 31 bytes.
    static QVFontBlock FromBinary(const uint8_t (&bytes)[kBinarySize]);
    // Writes the 120-byte binary form, the internal logical-font pointer left 0.
    std::array<uint8_t, kBinarySize> ToBinary() const;

    // Colour as the image library takes it (0x00RRGGBB).
    uint32_t ColorRgb() const;
    // Size in points, from iPointSize or else from lfHeight at 96 dpi.
    double PointSize() const;
    bool IsBold() const { return lfWeight >= 600; }
};

// A shared font block: copies of a value entry refer to one block, freed with the last entry that
// refers to it. The count and the block sit in one plain allocation without virtual functions,
// so any module may free a block that another made, also after that module was unloaded.
class QVFontBlockRef {
public:
    QVFontBlockRef() = default;
    explicit QVFontBlockRef(const QVFontBlock& block) : shared_(new Shared{{1}, block}) {}
    QVFontBlockRef(const QVFontBlockRef& other) noexcept : shared_(other.shared_) { Retain(); }
    QVFontBlockRef(QVFontBlockRef&& other) noexcept : shared_(other.shared_) { other.shared_ = nullptr; }
    QVFontBlockRef& operator=(QVFontBlockRef other) noexcept {
        std::swap(shared_, other.shared_);
        return *this;
    }
    ~QVFontBlockRef() { reset(); }

    void reset() noexcept {
        if (shared_ && shared_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete shared_;
        shared_ = nullptr;
    }
    QVFontBlock* get() const noexcept { return shared_ ? &shared_->block : nullptr; }
    QVFontBlock* operator->() const noexcept { return get(); }
    QVFontBlock& operator*() const noexcept { return shared_->block; }
    explicit operator bool() const noexcept { return shared_ != nullptr; }

private:
    struct Shared {
        std::atomic<int> references;
        QVFontBlock block;
    };
    void Retain() noexcept {
        if (shared_) shared_->references.fetch_add(1, std::memory_order_relaxed);
    }

    Shared* shared_ = nullptr;
};

// Converts between the Windows colour order (red in the low byte) and 0x00RRGGBB.
constexpr uint32_t ColorRefToRgb(uint32_t colorRef) {
    return ((colorRef & 0xFFu) << 16) | (colorRef & 0xFF00u) | ((colorRef >> 16) & 0xFFu);
}
constexpr uint32_t RgbToColorRef(uint32_t rgb) {
    return ColorRefToRgb(rgb);  // the swap is its own inverse
}

// Windows MulDiv: a * b / c rounded half away from zero, computed in 64 bits; -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);
