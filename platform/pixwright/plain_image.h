// Pixwright: one picture with its operations, behind the abstract IPlainImage. The library's
// only export is CreatePlainImage.
//
// Pictures are 8-bit RGBA. Load reads the header and the metadata only; the pixels are decoded
// when the first operation needs them. A JPEG whose first operation shrinks it is decoded at a
// reduced DCT scale (the smallest that still covers the target and every size reserved with
// ReserveDecodeSize) and then filtered. A JPEG stored in YCbCr without levels to apply is resized
// in its YCbCr planes (chroma at its own resolution) and saved as JPEG from 4:2:0 planes; the
// first other operation, or a save in another format, turns it into RGBA. Working images share
// their picture with the image they were made from, decoded once for all of them, and each keeps
// its own changes. Every operation answers false, and changes nothing, on an image that holds no
// picture (never created, or failed to load) and on arguments it cannot honour. One image is used
// by one thread at a time; different images, working images of one picture too, may be used on
// different threads at once.
//
// Meanings shared by all callers:
// - Colours are 0x00RRGGBB; the top byte is ignored.
// - Positions are codes 0 to 8, row * 3 + column: rows top 0, middle 1, bottom 2; columns left 0,
//   centre 1, right 2 (4 is the centre). Any other value counts as 4.
// - Transparency is a percentage: 0 draws opaquely, 100 draws nothing; clamped to 0..100.
// - The font record holds the face name, an alignment (a position code placing the text) and a
//   size in points; fontconfig substitutes a face that is not installed (Arial, Verdana...).
//   Text needs a QGuiApplication in the process (the programs have one; tests and tools make one
//   with QT_QPA_PLATFORM=offscreen); without it the text operations answer false.
// - The background (SetBgColor, SetBgImage) fills what an operation uncovers: the corners of an
//   arbitrary Rotate and of RoundedBorder, and the area around DropShadow. Without a background
//   those areas stay transparent; formats without alpha (JPEG, BMP) get them over white.
// - Types are file extensions with or without a leading dot, in any case: jpg, jpeg, jpe, png,
//   gif, bmp, dib, tif, tiff, ico (read and written), wmf, emf and psd (read only). When loading,
//   the content decides the format; the type only breaks ties between formats whose signatures
//   both match.
// - Interpolation modes: 5 nearest neighbour; 3, 6 and every other value bilinear; 2, 4 and 7
//   bicubic (Catmull-Rom). Shrinking filters are widened to the scale, so no mode aliases except
//   nearest.
// - Load applies the picture's Orientation (274) and ReferenceBlackWhite (532) tags, each taken
//   from the picture itself and only when it lacks the tag from the EXIF stream (a JPEG side
//   file). A channel's levels apply only when 0 <= black < white <= 255; the value set cameras
//   write for YCbCr data (0, 255, 128, 255, 128, 255) means no correction. Saved pictures carry
//   no metadata: orientation and levels are already in the pixels.
// - Angles: positive turns clockwise, as the picture is seen. Rotate90 turns clockwise.
#pragma once

#include <cstdint>
#include <memory>

#include "export.h"
#include "stream.h"

// The stops of a three-colour Colorize (dark, middle, light), and the colours of the sepia look.
inline constexpr uint8_t kThreeColourStops[3] = {0, 127, 255};
inline constexpr int kSepiaColours[3] = {0x16120E, 0x9F8360, 0xF7F5F3};

struct PlainSize {
    int Width = 0;
    int Height = 0;
};

struct PlainPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

struct PlainFont {
    const char* FaceName = nullptr;
    int Alignment = 4;   // position code of the text within the picture (TextOut: around the point)
    int PointSize = 12;  // at 96 dots per inch; a negative size counts as its magnitude, 0 as 12
};

class IPlainImage {
public:
    // Drops one reference; the last one destroys the image. Answers the references left.
    virtual int Release() = 0;
    // A new image for an operation list to change and release: it shares this one's picture
    // (its pixels, or the picture still to be decoded) and settings, and changes to either stay
    // its own. Null when memory runs out.
    virtual IPlainImage* GetWorkingImage() = 0;
    // A canvas of w x h (1 to 32767 each) filled with colour, or fully transparent.
    virtual bool CreateFilled(int w, int h, int colour) = 0;
    virtual bool CreateBlank(int w, int h) = 0;
    // Width and height as the picture will be shown (after its orientation); 0 x 0 when empty.
    virtual PlainSize GetSize() = 0;
    virtual void SetInterpolationMode(int mode) = 0;
    // keepAspect nonzero: scaled (up or down) to fit within w x h keeping its proportions;
    // 0: stretched to exactly w x h.
    virtual bool ResizeKeepAspect(int w, int h, int keepAspect) = 0;
    // Exactly w x h: scaled to cover w x h keeping its proportions, then cut to it centred.
    virtual bool ResizeCut(int w, int h) = 0;
    // Turns by any angle; the canvas grows to hold the whole turned picture. Multiples of a right
    // angle (within a millionth of a radian) turn exactly.
    virtual bool Rotate(double radians) = 0;
    virtual bool FlipVertical() = 0;    // top becomes bottom
    virtual bool FlipHorizontal() = 0;  // left becomes right
    virtual bool Rotate90() = 0;
    virtual bool Rotate180() = 0;
    virtual bool Rotate270() = 0;
    // A frame of width pixels (1 to 1000). inside 0: the canvas grows by width on every side;
    // nonzero: the frame covers the picture's edge and the size stays.
    virtual bool Border(int width, int colour, int inside) = 0;
    // Like Border growing the canvas, with outer corners rounded by radius pixels (0: twice the
    // width); beyond the corners lies the background.
    virtual bool RoundedBorder(int width, int colour, int radius) = 0;
    // Draws the picture at path at its own size, anchored at the position code and moved inwards
    // by (x, y) from that anchor (negative values move outwards). useAlpha nonzero honours its
    // transparency; 0 draws it opaque. transparency as above.
    virtual bool AddImage(const char* path, int x, int y, int position, int useAlpha, int transparency) = 0;
    // Draws the picture at path at the position code, shrunk when larger than this picture.
    virtual bool AddWatermark(const char* path, int position, int transparency) = 0;
    // Grows the canvas by dw x dh (negative values cut), placing the picture at the position code;
    // the new area is colour. The result measures exactly the old size plus dw x dh (at least 1).
    virtual bool ResizeCanvas(int dw, int dh, int position, int colour) = 0;
    // Sets the background and puts the picture's transparent parts over it now.
    virtual bool SetBgColor(int colour) = 0;
    // The background becomes the picture at path, tiled from the top-left corner.
    virtual bool SetBgImage(const char* path) = 0;
    // Hue shift in degrees (-180..180), saturation, brightness and contrast in percent
    // (-100..100), gamma -100..100 (gamma 2^(g/100): positive lightens the mid-tones). 0 changes
    // nothing; values are clamped.
    virtual bool HSBCG(int hue, int saturation, int brightness, int contrast, int gamma) = 0;
    // Draws text in colour, placed around the point by the font's alignment: alignment 0 puts the
    // text's top-left corner at the point, 4 centres it on the point, 8 puts its bottom-right
    // corner there. Lines break at "\n".
    virtual bool TextOut(const PlainFont& font, const char* text, const PlainPoint* at, int colour) = 0;
    // Draws text within the picture at the font's alignment, 5% of the smaller side from the edges.
    virtual bool AddTextWatermark(const char* text, const PlainFont& font, int transparency, int colour) = 0;
    virtual bool Grayscale() = 0;
    // Maps each pixel's luminance through a gradient: stops (ascending bytes) with their colours.
    virtual bool Colorize(const uint8_t* stops, const int* colours, int count) = 0;
    // Load, then shrinks the picture to fit within size[0] x size[1] when it is larger (null or a
    // non-positive side: no limit).
    virtual bool LoadFromBuffer(IStream* image, IStream* exif, const char* type, const int* size) = 0;
    // Reads the picture from the stream's current position; exif may be null, type null or "".
    virtual bool Load(IStream* image, IStream* exif, const char* type) = 0;
    // Writes the picture in the format the type names; false for an unknown or read-only type.
    virtual bool Save(IStream* output, const char* type) = 0;
    // The quality of later JPEG saves, clamped to 0..100 (initially 75).
    virtual void SetJpegQuality(int quality) = 0;
    // A glass-like highlight over the upper part of the picture, strength 0..100 percent.
    virtual bool Shine(int strength) = 0;
    // Gaussian blur of radius pixels (0..100).
    virtual bool Blur(int radius) = 0;
    // Unsharp mask of radius 1 pixel; amount in percent (0..500).
    virtual bool Sharpen(int amount) = 0;
    // Stretches each channel so that its darkest and brightest 0.1% reach 0 and 255.
    virtual bool AutoLevels() = 0;
    // A shadow of the picture's shape in colour, offset by (dx, dy) and blurred by radius pixels
    // (0..100); the canvas grows to hold picture and shadow.
    virtual bool DropShadow(int dx, int dy, int radius, int colour) = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // Draws another image with its top-left corner at the point; opacity 0.0..1.0.
    virtual bool BitBlit(IPlainImage* other, const PlainPoint* at, double opacity) = 0;
    // A frame made of the picture at path: the canvas grows by width on the left and right and by
    // height at the top and bottom; the frame picture is scaled to the new canvas and the picture
    // is drawn in its middle.
    virtual bool ImageBorder(const char* path, int width, int height) = 0;
    // A readable text of the tag, "" when the picture has none; valid until the next call.
    // Formats: exposure (33434; 37377 as APEX, else falling back to 33434) "1/250" or "2";
    // aperture (33437; 37378 as APEX, else falling back to 33437) "5.6"; focal length (37386)
    // "50 mm"; ISO (34855) "200"; flash (37385) "Yes" when it fired, else "No"; dates (306, 36867,
    // 36868) "2024-05-17 14:03:22"; user comment (37510) its text without the character-code
    // header; other texts as stored; other numbers as exiv2 prints them.
    virtual const char* GetExifTag(int tag) = 0;
    // Makes the picture's first decode, by this image or any working image made from it, large
    // enough for ResizeKeepAspect(w, h, 1) (cut 0) or ResizeCut(w, h) (cut nonzero) as well, so
    // that a picture that several operation lists shrink is decoded once. A side outside 1 to
    // 32767 reserves the whole picture. Nothing once the picture is decoded.
    virtual void ReserveDecodeSize(int w, int h, int cut) = 0;
    // No decode beyond the sizes reserved will be asked for: the picture's file bytes are let go
    // at its first decode, and a larger need afterwards fails.
    virtual void FinishDecodeReservations() = 0;
    // The most bytes of pixels the picture's first decode holds at once, with the sizes reserved;
    // 0 once it is decoded or when there is nothing to decode.
    virtual int64_t DecodeBytes() = 0;
    // Load for a picture's size and tags only: of a JPEG only the segments before its picture data
    // are read, and its pixels cannot be decoded; other pictures are read whole.
    virtual bool LoadMetadata(IStream* image, IStream* exif, const char* type) = 0;

protected:
    virtual ~IPlainImage() = default;
};

extern "C" {
// A new empty image with one reference; null only when memory runs out, which every caller checks.
QV_EXPORT IPlainImage* CreatePlainImage();
}

// Owns one reference to an image and drops it when it goes (empty for null), as StreamRef does for
// streams.
struct PlainImageRelease {
    void operator()(IPlainImage* image) const { image->Release(); }
};
using ImageRef = std::unique_ptr<IPlainImage, PlainImageRelease>;
