// PlainImage, the one implementation of IPlainImage.
#pragma once

#include <QImage>

#include <atomic>
#include <memory>
#include <string>

#include "exif.h"
#include "pending_picture.h"
#include "pixel_ops.h"
#include "plain_image.h"
#include "ycbcr_picture.h"

namespace pixwright {

class PlainImage final : public IPlainImage {
public:
    PlainImage();

    int Release() override;
    IPlainImage* GetWorkingImage() override;
    bool CreateFilled(int w, int h, int colour) override;
    bool CreateBlank(int w, int h) override;
    PlainSize GetSize() override;
    void SetInterpolationMode(int mode) override;
    bool ResizeKeepAspect(int w, int h, int keepAspect) override;
    bool ResizeCut(int w, int h) override;
    bool Rotate(double radians) override;
    bool FlipVertical() override;
    bool FlipHorizontal() override;
    bool Rotate90() override;
    bool Rotate180() override;
    bool Rotate270() override;
    bool Border(int width, int colour, int inside) override;
    bool RoundedBorder(int width, int colour, int radius) override;
    bool AddImage(const char* path, int x, int y, int position, int useAlpha, int transparency) override;
    bool AddWatermark(const char* path, int position, int transparency) override;
    bool ResizeCanvas(int dw, int dh, int position, int colour) override;
    bool SetBgColor(int colour) override;
    bool SetBgImage(const char* path) override;
    bool HSBCG(int hue, int saturation, int brightness, int contrast, int gamma) override;
    bool TextOut(const PlainFont& font, const char* text, const PlainPoint* at, int colour) override;
    bool AddTextWatermark(const char* text, const PlainFont& font, int transparency, int colour) override;
    bool Grayscale() override;
    bool Colorize(const uint8_t* stops, const int* colours, int count) override;
    bool LoadFromBuffer(IStream* image, IStream* exif, const char* type, const int* size) override;
    bool Load(IStream* image, IStream* exif, const char* type) override;
    bool Save(IStream* output, const char* type) override;
    void SetJpegQuality(int quality) override;
    bool Shine(int strength) override;
    bool Blur(int radius) override;
    bool Sharpen(int amount) override;
    bool AutoLevels() override;
    bool DropShadow(int dx, int dy, int radius, int colour) override;
    int GetWidth() override;
    int GetHeight() override;
    bool BitBlit(IPlainImage* other, const PlainPoint* at, double opacity) override;
    bool ImageBorder(const char* path, int width, int height) override;
    const char* GetExifTag(int tag) override;
    void ReserveDecodeSize(int w, int h, int cut) override;
    void FinishDecodeReservations() override;
    int64_t DecodeBytes() override;
    bool LoadMetadata(IStream* image, IStream* exif, const char* type) override;

    // The decoded picture, decoding it now if need be. A pending picture may be decoded smaller,
    // but never smaller than need. Null when there is no picture.
    const QImage* Pixels(const DecodeNeed& need = DecodeNeed::WholePicture());
    bool HasPicture() const { return !pixels_.isNull() || planes_ || pending_; }

private:
    // A working image: the other's picture (shared until either changes it) and settings.
    explicit PlainImage(const PlainImage& other);
    ~PlainImage() override;

    void Clear();
    bool Open(IStream* image, IStream* exif, const char* type, bool metadataOnly);
    bool Replace(QImage next);
    // The picture in YCbCr planes, for a resize: those it holds, or the pending picture's when it
    // decodes to planes, decoded now for need. Null when it is (or decodes to) a bitmap.
    const YCbCrPicture* Planes(const DecodeNeed& need);
    // The part of the planes scaled to width x height, kept as planes that a JPEG is saved from.
    bool ScalePlanes(const YCbCrPicture& source, const SourceRegion& part, int width, int height);
    bool Encode(const PictureFormat& format, QByteArray* out);
    // Fills what an operation uncovered with the background, when one is set.
    void FillUncovered();
    bool Turn(int orientation);
    // Runs an operation that changes the decoded picture in place.
    template <typename F>
    bool Change(F&& change);
    bool Draw(const QImage& overlay, int x, int y, int transparency, bool useAlpha);

    std::atomic<int> references_{1};
    // The picture: a bitmap, planes that resizes made (converted to a bitmap when anything else
    // needs pixels), or still to be decoded.
    QImage pixels_;
    std::shared_ptr<const YCbCrPicture> planes_;
    std::shared_ptr<PendingPicture> pending_;
    std::shared_ptr<const ExifTags> exif_;
    std::string tagText_;
    int jpegQuality_ = 75;
    Filter filter_ = Filter::Bilinear;
    bool hasBackground_ = false;
    Rgba backgroundColour_{255, 255, 255, 255};
    QImage backgroundTile_;
};

// A new empty image with one reference; null only when memory runs out.
IPlainImage* NewPlainImage();

// Images alive in this process, for tests that check every image is freed.
int LivePlainImages();
// The most alive at once since the last reset.
int PeakPlainImages();
void ResetPeakPlainImages();

// A picture file decoded with its own orientation and levels; null when it cannot be read. The
// last few files read are kept decoded, and decoded again only when their content changes.
QImage LoadPictureFile(const char* path);

}  // namespace pixwright
