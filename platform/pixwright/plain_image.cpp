#include "plain_image_object.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <new>

#include "codecs.h"
#include "guarded.h"
#include "paths.h"
#include "text_draw.h"
#include "ycbcr_ops.h"

namespace pixwright {

namespace {

std::atomic<int> gLiveImages{0};
std::atomic<int> gPeakImages{0};

void CountNewImage() {
    const int live = ++gLiveImages;
    int peak = gPeakImages.load();
    while (live > peak && !gPeakImages.compare_exchange_weak(peak, live)) {
    }
}

constexpr int kMaxBorder = 1000;
constexpr int kMaxCanvasSide = 32767;
constexpr int64_t kMaxStreamBytes = 1024LL * 1024 * 1024;

bool ReadStream(IStream* stream, QByteArray* bytes) {
    uint64_t position = 0, size = 0;
    if (Succeeded(stream->Seek(0, SeekOrigin::Current, &position)) && Succeeded(stream->GetSize(&size)) && size > position) {
        if (size - position > static_cast<uint64_t>(kMaxStreamBytes)) return false;
        bytes->reserve(bytes->size() + static_cast<qsizetype>(size - position));
    }
    char chunk[64 * 1024];
    for (;;) {
        size_t read = 0;
        const qsizetype used = bytes->size(), room = bytes->capacity() - used;
        if (room > 0) {
            // Straight into the array's spare room: for a stream that told its size, all of it in one read.
            bytes->resize(used + room);
            const HRESULT result = stream->Read(bytes->data() + used, static_cast<size_t>(room), &read);
            bytes->resize(used + static_cast<qsizetype>(read));
            if (Failed(result)) return false;
        } else {
            if (Failed(stream->Read(chunk, sizeof chunk, &read))) return false;
            bytes->append(chunk, static_cast<qsizetype>(read));
        }
        if (read == 0) return true;
        if (bytes->size() > kMaxStreamBytes) return false;
    }
}

// Appends up to count bytes; false when the stream fails or ends first.
bool ReadBytes(IStream* stream, size_t count, QByteArray* bytes) {
    const qsizetype used = bytes->size();
    bytes->resize(used + static_cast<qsizetype>(count));
    size_t read = 0;
    const bool whole = Succeeded(stream->Read(bytes->data() + used, count, &read)) && read == count;
    bytes->resize(used + static_cast<qsizetype>(read));
    return whole;
}

// A JPEG's segments up to and with the scan header: its size and metadata without the picture
// data. Other pictures are read whole.
bool ReadMetadataPart(IStream* stream, QByteArray* bytes) {
    if (!ReadBytes(stream, 2, bytes)) return true;  // too short for any picture: measuring refuses it
    if (static_cast<uint8_t>(bytes->at(0)) != 0xFF || static_cast<uint8_t>(bytes->at(1)) != 0xD8) return ReadStream(stream, bytes);
    for (;;) {
        if (!ReadBytes(stream, 2, bytes)) return true;  // ends early: measuring will tell
        const auto prefix = static_cast<uint8_t>(bytes->at(bytes->size() - 2));
        const auto marker = static_cast<uint8_t>(bytes->at(bytes->size() - 1));
        if (prefix != 0xFF) return true;
        if (marker == 0xD9 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0xFF) continue;
        if (!ReadBytes(stream, 2, bytes)) return true;
        const size_t length = static_cast<uint8_t>(bytes->at(bytes->size() - 2)) << 8 | static_cast<uint8_t>(bytes->at(bytes->size() - 1));
        if (length < 2 || !ReadBytes(stream, length - 2, bytes)) return true;
        if (marker == 0xDA) return true;  // the scan header: the picture data follows
    }
}

// Pictures drawn into others (watermarks, frames, backgrounds) are the same few files for every
// picture of an album: the last few decoded are kept with the bytes they came from, so a file is
// decoded once for as long as its content stays the same. Large ones are not kept.
class RecentPictureFiles {
public:
    static RecentPictureFiles& Instance() {
        static auto* recent = new RecentPictureFiles();  // outlives every image, even static ones
        return *recent;
    }

    QImage Find(const std::string& path, const QByteArray& bytes) {
        std::lock_guard guard(lock_);
        for (const Entry& entry : entries_)
            if (entry.path == path && entry.bytes == bytes) return entry.picture;
        return QImage();
    }

    void Keep(const std::string& path, const QByteArray& bytes, const QImage& picture) {
        if (static_cast<int64_t>(picture.width()) * picture.height() > kMaxKeptPixels) return;
        std::lock_guard guard(lock_);
        std::erase_if(entries_, [&](const Entry& entry) { return entry.path == path; });
        entries_.push_front(Entry{path, bytes, picture});
        if (entries_.size() > kEntries) entries_.pop_back();
    }

private:
    static constexpr size_t kEntries = 4;
    static constexpr int64_t kMaxKeptPixels = 4'000'000;

    struct Entry {
        std::string path;
        QByteArray bytes;
        QImage picture;
    };
    std::mutex lock_;
    std::deque<Entry> entries_;  // the latest first
};

int Opacity(int transparency) { return (100 - std::clamp(transparency, 0, 100)) * 255 / 100; }

// Moves an anchored offset inwards: from the right or bottom edge a positive amount goes back.
int Inwards(int position, int amount, bool vertical) {
    if (position < 0 || position > 8) position = 4;
    const int place = vertical ? position / 3 : position % 3;
    return place == 2 ? -amount : amount;
}

}  // namespace

int LivePlainImages() { return gLiveImages.load(); }
int PeakPlainImages() { return gPeakImages.load(); }
void ResetPeakPlainImages() { gPeakImages = gLiveImages.load(); }

IPlainImage* NewPlainImage() { return new (std::nothrow) PlainImage(); }

QImage LoadPictureFile(const char* path) {
    if (!path || !*path) return QImage();
    const std::string file = qv::NormaliseSeparators(path);
    QByteArray bytes;
    {
        StreamRef stream(OpenFileStream(file, FileMode::Read));
        if (!stream || !ReadStream(stream.get(), &bytes)) return QImage();
    }
    RecentPictureFiles& recent = RecentPictureFiles::Instance();
    QImage pixels = recent.Find(file, bytes);
    if (!pixels.isNull()) return pixels;
    StreamRef stream(CreateMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    auto* image = new PlainImage();
    if (image->Load(stream.get(), nullptr, qv::FileExtension(path).c_str())) {
        if (const QImage* decoded = image->Pixels()) pixels = *decoded;
    }
    image->Release();
    if (!pixels.isNull()) recent.Keep(file, bytes, pixels);
    return pixels;
}

PlainImage::PlainImage() { CountNewImage(); }
PlainImage::PlainImage(const PlainImage& other)
    : IPlainImage(),
      pixels_(other.pixels_),
      planes_(other.planes_),
      pending_(other.pending_),
      exif_(other.exif_),
      jpegQuality_(other.jpegQuality_),
      filter_(other.filter_),
      hasBackground_(other.hasBackground_),
      backgroundColour_(other.backgroundColour_),
      backgroundTile_(other.backgroundTile_) {
    CountNewImage();
}
PlainImage::~PlainImage() { --gLiveImages; }

int PlainImage::Release() {
    const int left = --references_;
    if (left == 0) delete this;
    return left;
}

IPlainImage* PlainImage::GetWorkingImage() {
    return new (std::nothrow) PlainImage(*this);
}

void PlainImage::Clear() {
    pixels_ = QImage();
    planes_.reset();
    pending_.reset();
    exif_.reset();
    tagText_.clear();
}

bool PlainImage::Replace(QImage next) {
    if (next.isNull()) return false;
    pixels_ = std::move(next);
    return true;
}

void PlainImage::FillUncovered() {
    if (hasBackground_ && !pixels_.isNull()) FlattenOver(pixels_, backgroundTile_, backgroundColour_);
}

const QImage* PlainImage::Pixels(const DecodeNeed& need) {
    if (pending_) {
        pixels_ = pending_->Decode(need);
        // The last holder frees the pending picture, so these pixels are no longer shared.
        pending_.reset();
    } else if (planes_) {
        pixels_ = PlanesToBitmap(*planes_);
        if (pixels_.isNull()) return nullptr;
        planes_.reset();
    }
    return pixels_.isNull() ? nullptr : &pixels_;
}

const YCbCrPicture* PlainImage::Planes(const DecodeNeed& need) {
    if (pending_) {
        planes_ = pending_->DecodePlanes(need);
        if (planes_) pending_.reset();
    }
    return planes_.get();
}

bool PlainImage::ScalePlanes(const YCbCrPicture& source, const SourceRegion& part, int width, int height) {
    const SourceRegion whole = WholePicture(source);
    const bool same = part.X == whole.X && part.Y == whole.Y && part.Width == whole.Width && part.Height == whole.Height &&
                      width == source.Width() && height == source.Height();
    if (same && IsJpegReady(source)) return true;
    std::shared_ptr<const YCbCrPicture> resized = pixwright::ResizePlanes(source, part, width, height, filter_);
    if (!resized) return false;
    planes_ = std::move(resized);
    return true;
}

void PlainImage::FinishDecodeReservations() {
    if (pending_) pending_->FinishReservations();
}

int64_t PlainImage::DecodeBytes() {
    return qv::Guarded(int64_t{0}, [&] { return pending_ ? pending_->DecodeBytes() : int64_t{0}; });
}

void PlainImage::ReserveDecodeSize(int w, int h, int cut) {
    qv::Guarded(false, [&] {
        if (!pending_) return false;
        if (w < 1 || h < 1 || w > kMaxCanvasSide || h > kMaxCanvasSide) {
            pending_->Reserve(DecodeNeed::WholePicture());
            return true;
        }
        const PlainSize size = cut ? CoverSize(pending_->ShownSize(), w, h) : FitSize(pending_->ShownSize(), w, h);
        pending_->Reserve({size.Width, size.Height, false});
        return true;
    });
}

bool PlainImage::CreateFilled(int w, int h, int colour) {
    return qv::Guarded(false, [&] {
        if (w < 1 || h < 1 || w > kMaxCanvasSide || h > kMaxCanvasSide) return false;
        Clear();
        return Replace(FilledBitmap(w, h, ColourToRgba(colour)));
    });
}

bool PlainImage::CreateBlank(int w, int h) {
    return qv::Guarded(false, [&] {
        if (w < 1 || h < 1 || w > kMaxCanvasSide || h > kMaxCanvasSide) return false;
        Clear();
        return Replace(FilledBitmap(w, h, kTransparent));
    });
}

PlainSize PlainImage::GetSize() {
    if (pending_) return pending_->ShownSize();
    if (planes_) return PlainSize{planes_->Width(), planes_->Height()};
    return PlainSize{pixels_.width(), pixels_.height()};
}

int PlainImage::GetWidth() { return GetSize().Width; }
int PlainImage::GetHeight() { return GetSize().Height; }

void PlainImage::SetInterpolationMode(int mode) { filter_ = FilterForMode(mode); }

void PlainImage::SetJpegQuality(int quality) { jpegQuality_ = std::clamp(quality, 0, 100); }

bool PlainImage::ResizeKeepAspect(int w, int h, int keepAspect) {
    return qv::Guarded(false, [&] {
        if (!HasPicture() || w < 1 || h < 1 || w > kMaxCanvasSide || h > kMaxCanvasSide) return false;
        const PlainSize target = keepAspect ? FitSize(GetSize(), w, h) : PlainSize{w, h};
        const int tw = target.Width, th = target.Height;
        if (const YCbCrPicture* planes = Planes({tw, th, false})) return ScalePlanes(*planes, WholePicture(*planes), tw, th);
        const QImage* source = Pixels({tw, th, false});
        if (!source) return false;
        if (source->width() == tw && source->height() == th) return true;
        return Replace(Resample(*source, tw, th, filter_));
    });
}

bool PlainImage::ResizeCut(int w, int h) {
    return qv::Guarded(false, [&] {
        if (!HasPicture() || w < 1 || h < 1 || w > kMaxCanvasSide || h > kMaxCanvasSide) return false;
        const PlainSize shown = GetSize();
        const PlainSize cover = CoverSize(shown, w, h);
        // The centred part of the picture that has the target's proportions, worked out on the
        // picture's own pixels and carried unrounded onto the decoded ones, which may be fewer.
        const double cropW = std::min<double>(shown.Width, static_cast<double>(shown.Height) * w / h);
        const double cropH = std::min<double>(shown.Height, static_cast<double>(shown.Width) * h / w);
        const auto partOf = [&](int decodedWidth, int decodedHeight) {
            const double pixelW = DecodedPixelSpan(shown.Width, decodedWidth), pixelH = DecodedPixelSpan(shown.Height, decodedHeight);
            return SourceRegion{(shown.Width - cropW) / 2 / pixelW, (shown.Height - cropH) / 2 / pixelH, cropW / pixelW, cropH / pixelH};
        };
        if (const YCbCrPicture* planes = Planes({cover.Width, cover.Height, false}))
            return ScalePlanes(*planes, partOf(planes->Width(), planes->Height()), w, h);
        const QImage* source = Pixels({cover.Width, cover.Height, false});
        if (!source) return false;
        const SourceRegion part = partOf(source->width(), source->height());
        const bool wholePixels = part.X == std::floor(part.X) && part.Y == std::floor(part.Y);
        if (wholePixels && part.Width == w && part.Height == h) {
            const bool whole = w == source->width() && h == source->height();
            return whole || Replace(source->copy(static_cast<int>(part.X), static_cast<int>(part.Y), w, h));
        }
        return Replace(Resample(*source, part, w, h, filter_));
    });
}

bool PlainImage::Turn(int orientation) {
    return qv::Guarded(false, [&] {
        const QImage* source = Pixels();
        return source && Replace(Reorient(*source, orientation));
    });
}

bool PlainImage::Rotate(double radians) {
    return qv::Guarded(false, [&] {
        if (!HasPicture() || !std::isfinite(radians)) return false;
        const double quarters = radians / (M_PI / 2);
        const double nearest = std::round(quarters);
        if (std::fabs(quarters - nearest) * (M_PI / 2) < 1e-6) {
            const int turns = static_cast<int>(std::fmod(nearest, 4.0) + 4) % 4;
            static constexpr int kOrientationOfTurns[4] = {1, 6, 3, 8};
            return turns == 0 ? Pixels() != nullptr : Turn(kOrientationOfTurns[turns]);
        }
        const QImage* source = Pixels();
        if (!source || !Replace(RotateAny(*source, radians, filter_))) return false;
        FillUncovered();
        return true;
    });
}

bool PlainImage::FlipVertical() { return Turn(4); }
bool PlainImage::FlipHorizontal() { return Turn(2); }
bool PlainImage::Rotate90() { return Turn(6); }
bool PlainImage::Rotate180() { return Turn(3); }
bool PlainImage::Rotate270() { return Turn(8); }

bool PlainImage::Border(int width, int colour, int inside) {
    return qv::Guarded(false, [&] {
        const QImage* source = Pixels();
        if (!source || width < 1 || width > kMaxBorder) return false;
        if (inside) {
            PaintFrame(pixels_, width, ColourToRgba(colour));
            return true;
        }
        return Replace(GrowCanvas(*source, 2 * width, 2 * width, 4, ColourToRgba(colour)));
    });
}

bool PlainImage::RoundedBorder(int width, int colour, int radius) {
    return qv::Guarded(false, [&] {
        const QImage* source = Pixels();
        if (!source || width < 1 || width > kMaxBorder) return false;
        if (!Replace(RoundedFrame(*source, width, ColourToRgba(colour), std::max(radius, 0)))) return false;
        FillUncovered();
        return true;
    });
}

template <typename F>
bool PlainImage::Change(F&& change) {
    return qv::Guarded(false, [&] {
        if (!Pixels()) return false;
        change(pixels_);
        return true;
    });
}

bool PlainImage::Draw(const QImage& overlay, int x, int y, int transparency, bool useAlpha) {
    if (overlay.isNull() || pixels_.isNull()) return false;
    BlendOver(pixels_, overlay, x, y, Opacity(transparency), useAlpha);
    return true;
}

bool PlainImage::AddImage(const char* path, int x, int y, int position, int useAlpha, int transparency) {
    return qv::Guarded(false, [&] {
        const QImage* target = Pixels();
        if (!target) return false;
        const QImage overlay = LoadPictureFile(path);
        if (overlay.isNull()) return false;
        const int left = AnchorOffset(target->width(), overlay.width(), position, false) + Inwards(position, x, false);
        const int top = AnchorOffset(target->height(), overlay.height(), position, true) + Inwards(position, y, true);
        return Draw(overlay, left, top, transparency, useAlpha != 0);
    });
}

bool PlainImage::AddWatermark(const char* path, int position, int transparency) {
    return qv::Guarded(false, [&] {
        const QImage* target = Pixels();
        if (!target) return false;
        QImage overlay = LoadPictureFile(path);
        if (overlay.isNull()) return false;
        if (overlay.width() > target->width() || overlay.height() > target->height()) {
            const double scale = std::min(static_cast<double>(target->width()) / overlay.width(),
                                          static_cast<double>(target->height()) / overlay.height());
            overlay = Resample(overlay, std::max(1, static_cast<int>(overlay.width() * scale)),
                               std::max(1, static_cast<int>(overlay.height() * scale)), filter_);
        }
        const int left = AnchorOffset(target->width(), overlay.width(), position, false);
        const int top = AnchorOffset(target->height(), overlay.height(), position, true);
        return Draw(overlay, left, top, transparency, true);
    });
}

bool PlainImage::ResizeCanvas(int dw, int dh, int position, int colour) {
    return qv::Guarded(false, [&] {
        const QImage* source = Pixels();
        return source && Replace(GrowCanvas(*source, dw, dh, position, ColourToRgba(colour)));
    });
}

bool PlainImage::SetBgColor(int colour) {
    return qv::Guarded(false, [&] {
        hasBackground_ = true;
        backgroundColour_ = ColourToRgba(colour);
        backgroundTile_ = QImage();
        if (!Pixels()) return false;
        FillUncovered();
        return true;
    });
}

bool PlainImage::SetBgImage(const char* path) {
    return qv::Guarded(false, [&] {
        QImage tile = LoadPictureFile(path);
        if (tile.isNull()) return false;
        hasBackground_ = true;
        backgroundTile_ = std::move(tile);
        if (!Pixels()) return false;
        FillUncovered();
        return true;
    });
}

bool PlainImage::HSBCG(int hue, int saturation, int brightness, int contrast, int gamma) {
    return Change([&](QImage& picture) { AdjustHsbcg(picture, hue, saturation, brightness, contrast, gamma); });
}

bool PlainImage::TextOut(const PlainFont& font, const char* text, const PlainPoint* at, int colour) {
    return qv::Guarded(false, [&] {
        if (!text || !at || !FontsAvailable() || !Pixels()) return false;
        const QString line = QString::fromUtf8(text);
        const QSize size = MeasureText(font, line);
        const int position = font.Alignment >= 0 && font.Alignment <= 8 ? font.Alignment : 4;
        const int column = position % 3, row = position / 3;
        const QPoint topLeft(at->X - size.width() * column / 2, at->Y - size.height() * row / 2);
        DrawTextBlock(pixels_, font, line, QRect(topLeft, size), ColourToRgba(colour), 255);
        return true;
    });
}

bool PlainImage::AddTextWatermark(const char* text, const PlainFont& font, int transparency, int colour) {
    return qv::Guarded(false, [&] {
        if (!text || !FontsAvailable() || !Pixels()) return false;
        const QString line = QString::fromUtf8(text);
        const QSize size = MeasureText(font, line);
        const int margin = std::min(pixels_.width(), pixels_.height()) / 20;
        const int areaW = pixels_.width() - 2 * margin, areaH = pixels_.height() - 2 * margin;
        const QPoint topLeft(margin + AnchorOffset(areaW, size.width(), font.Alignment, false),
                             margin + AnchorOffset(areaH, size.height(), font.Alignment, true));
        DrawTextBlock(pixels_, font, line, QRect(topLeft, size), ColourToRgba(colour), Opacity(transparency));
        return true;
    });
}

bool PlainImage::Grayscale() {
    return Change([&](QImage& picture) { pixwright::Grayscale(picture); });
}

bool PlainImage::Colorize(const uint8_t* stops, const int* colours, int count) {
    return qv::Guarded(false, [&] {
        if (!stops || !colours || count < 1 || count > 256 || !Pixels()) return false;
        Rgba gradient[256];
        for (int i = 0; i < count; ++i) {
            if (i > 0 && stops[i] < stops[i - 1]) return false;
            gradient[i] = ColourToRgba(colours[i]);
        }
        pixwright::Colorize(pixels_, stops, gradient, count);
        return true;
    });
}

bool PlainImage::Load(IStream* image, IStream* exif, const char* type) { return Open(image, exif, type, false); }

bool PlainImage::LoadMetadata(IStream* image, IStream* exif, const char* type) { return Open(image, exif, type, true); }

bool PlainImage::Open(IStream* image, IStream* exif, const char* type, bool metadataOnly) {
    return qv::Guarded(false, [&] {
        Clear();
        if (!image) return false;
        QByteArray bytes;
        if (!(metadataOnly ? ReadMetadataPart(image, &bytes) : ReadStream(image, &bytes))) return false;
        EncodedPicture encoded;
        if (!OpenEncoded(std::move(bytes), type ? type : "", &encoded)) return false;
        auto tags = std::make_shared<ExifTags>();
        tags->Read(encoded.bytes);
        // A side file that is no readable picture counts as missing.
        ExifTags side;
        QByteArray sideBytes;
        EncodedPicture sidePicture;
        if (exif && ReadStream(exif, &sideBytes) && OpenEncoded(std::move(sideBytes), "jpg", &sidePicture))
            side.Read(sidePicture.bytes);
        const int orientation = tags->Orientation().value_or(side.Orientation().value_or(1));
        std::optional<ChannelLevels> levels = tags->Levels();
        if (!levels) levels = side.Levels();
        pending_ = std::make_shared<PendingPicture>(std::move(encoded), orientation, std::move(levels));
        exif_ = std::move(tags);
        return true;
    });
}

bool PlainImage::LoadFromBuffer(IStream* image, IStream* exif, const char* type, const int* size) {
    return qv::Guarded(false, [&] {
        if (!Load(image, exif, type)) return false;
        if (!size || size[0] < 1 || size[1] < 1) return true;
        const PlainSize current = GetSize();
        if (current.Width <= size[0] && current.Height <= size[1]) return true;
        return ResizeKeepAspect(size[0], size[1], 1);
    });
}

bool PlainImage::Save(IStream* output, const char* type) {
    return qv::Guarded(false, [&] {
        const PictureFormat* format = FormatForType(type ? type : "");
        if (!output || !format) return false;
        QByteArray encoded;
        if (!Encode(*format, &encoded)) return false;
        return Succeeded(output->Write(encoded.constData(), static_cast<size_t>(encoded.size()), nullptr));
    });
}

bool PlainImage::Encode(const PictureFormat& format, QByteArray* out) {
    if (planes_ && format.encodePlanes) return format.encodePlanes(*planes_, jpegQuality_, out);
    const QImage* source = Pixels();
    if (!source) return false;
    QImage picture = *source;
    if (!format.keepsAlpha && !IsOpaque(picture)) {
        picture = picture.copy();
        FlattenOver(picture, hasBackground_ ? backgroundTile_ : QImage(), hasBackground_ ? backgroundColour_ : Rgba{255, 255, 255, 255});
    }
    return format.encode(picture, jpegQuality_, out);
}

bool PlainImage::Shine(int strength) {
    return Change([&](QImage& picture) { pixwright::Shine(picture, strength); });
}

bool PlainImage::Blur(int radius) {
    return Change([&](QImage& picture) { BoxBlurGaussian(picture, radius); });
}

bool PlainImage::Sharpen(int amount) {
    return Change([&](QImage& picture) { pixwright::Sharpen(picture, amount); });
}

bool PlainImage::AutoLevels() {
    return Change([&](QImage& picture) { ApplyLevels(picture, MeasureAutoLevels(picture)); });
}

bool PlainImage::DropShadow(int dx, int dy, int radius, int colour) {
    return qv::Guarded(false, [&] {
        const QImage* source = Pixels();
        if (!source || !Replace(pixwright::DropShadow(*source, dx, dy, radius, ColourToRgba(colour)))) return false;
        FillUncovered();
        return true;
    });
}

bool PlainImage::BitBlit(IPlainImage* other, const PlainPoint* at, double opacity) {
    return qv::Guarded(false, [&] {
        auto* source = dynamic_cast<PlainImage*>(other);
        if (!source || !at || !std::isfinite(opacity) || !Pixels()) return false;
        const QImage* overlay = source->Pixels();
        if (!overlay) return false;
        const QImage copy = source == this ? overlay->copy() : *overlay;
        BlendOver(pixels_, copy, at->X, at->Y, static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255)), true);
        return true;
    });
}

bool PlainImage::ImageBorder(const char* path, int width, int height) {
    return qv::Guarded(false, [&] {
        const QImage* source = Pixels();
        if (!source || width < 1 || height < 1 || width > kMaxBorder || height > kMaxBorder) return false;
        const QImage frame = LoadPictureFile(path);
        if (frame.isNull()) return false;
        QImage canvas = Resample(frame, source->width() + 2 * width, source->height() + 2 * height, filter_);
        if (canvas.isNull()) return false;
        BlendOver(canvas, *source, width, height, 255, true);
        return Replace(std::move(canvas));
    });
}

const char* PlainImage::GetExifTag(int tag) {
    tagText_ = qv::Guarded(std::string(), [&] { return exif_ ? exif_->Text(tag) : std::string(); });
    return tagText_.c_str();
}

}  // namespace pixwright
