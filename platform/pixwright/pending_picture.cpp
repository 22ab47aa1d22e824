#include "pending_picture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "ycbcr_ops.h"

namespace pixwright {

namespace {

std::atomic<int> gDecodes{0};

bool Transposes(int orientation) { return orientation >= 5 && orientation <= 8; }

PlainSize Shown(const EncodedPicture& encoded, int orientation) {
    return Transposes(orientation) ? PlainSize{encoded.height, encoded.width} : PlainSize{encoded.width, encoded.height};
}

bool DecodesToPlanes(const EncodedPicture& encoded, const std::optional<ChannelLevels>& levels) {
    return encoded.format && encoded.format->decodePlanes && encoded.chromaAcross > 0 && (!levels || levels->IsIdentity());
}

}  // namespace

int PictureDecodes() { return gDecodes.load(); }

DecodeNeed DecodeNeed::Union(const DecodeNeed& other) const {
    if (Full || other.Full) return WholePicture();
    return {std::max(Width, other.Width), std::max(Height, other.Height), false};
}

PlainSize FitSize(PlainSize picture, int w, int h) {
    const double scale = std::min(static_cast<double>(w) / picture.Width, static_cast<double>(h) / picture.Height);
    return {std::clamp(static_cast<int>(std::lround(picture.Width * scale)), 1, w),
            std::clamp(static_cast<int>(std::lround(picture.Height * scale)), 1, h)};
}

PlainSize CoverSize(PlainSize picture, int w, int h) {
    const double scale = std::max(static_cast<double>(w) / picture.Width, static_cast<double>(h) / picture.Height);
    return {static_cast<int>(std::ceil(picture.Width * scale)), static_cast<int>(std::ceil(picture.Height * scale))};
}

PendingPicture::PendingPicture(EncodedPicture encoded, int orientation, std::optional<ChannelLevels> levels)
    : encoded_(std::move(encoded)), orientation_(orientation), levels_(std::move(levels)),
      shown_(Shown(encoded_, orientation)), planar_(DecodesToPlanes(encoded_, levels_)) {}

void PendingPicture::Reserve(const DecodeNeed& need) {
    std::lock_guard guard(lock_);
    reserved_ = reserved_.Union(need);
}

void PendingPicture::FinishReservations() {
    std::lock_guard guard(lock_);
    reservationsFinished_ = true;
}

int64_t PendingPicture::DecodeBytes() {
    std::lock_guard guard(lock_);
    if (planes_ || !decoded_.isNull() || failed_ || !encoded_.format) return 0;
    const bool swap = Transposes(orientation_);
    const int minWidth = reserved_.Full ? 0 : swap ? reserved_.Height : reserved_.Width;
    const int minHeight = reserved_.Full ? 0 : swap ? reserved_.Width : reserved_.Height;
    const QSize size = encoded_.format->decodedSize ? encoded_.format->decodedSize(encoded_, minWidth, minHeight)
                                                    : QSize(encoded_.width, encoded_.height);
    const int64_t bytes = planar_ ? YCbCrPicture::BytesFor(size.width(), size.height(), encoded_.chromaAcross, encoded_.chromaDown)
                                  : static_cast<int64_t>(size.width()) * size.height() * 4;
    return orientation_ > 1 ? 2 * bytes : bytes;
}

bool PendingPicture::Covers(const DecodeNeed& need) const {
    const QSize size = planes_ ? QSize(planes_->Width(), planes_->Height()) : decoded_.size();
    if (size.isEmpty()) return false;
    if (whole_) return true;
    return !need.Full && size.width() >= need.Width && size.height() >= need.Height;
}

QImage PendingPicture::Decode(const DecodeNeed& need) {
    std::lock_guard guard(lock_);
    if (!Covers(need) && !DecodeBitmap(need)) return QImage();
    // Converted once, for every image that asks.
    if (decoded_.isNull()) decoded_ = PlanesToBitmap(*planes_);
    return decoded_;
}

std::shared_ptr<const YCbCrPicture> PendingPicture::DecodePlanes(const DecodeNeed& need) {
    std::lock_guard guard(lock_);
    if (!planar_ || (!Covers(need) && !DecodeIntoPlanes(need))) return nullptr;
    return planes_;
}

std::optional<QSize> PendingPicture::StartDecode(const DecodeNeed& need) {
    if (failed_ || !encoded_.format) return std::nullopt;
    const DecodeNeed wanted = need.Union(reserved_);
    ++gDecodes;
    planes_.reset();
    decoded_ = QImage();
    // The decoders take the size as stored, before the orientation.
    const bool swap = Transposes(orientation_);
    return QSize(wanted.Full ? 0 : swap ? wanted.Height : wanted.Width, wanted.Full ? 0 : swap ? wanted.Width : wanted.Height);
}

void PendingPicture::Decoded(int width, int height) {
    whole_ = width == encoded_.width && height == encoded_.height;
    // Nothing larger can be asked for: the encoded bytes go before the turn needs memory.
    if (whole_ || reservationsFinished_) encoded_ = EncodedPicture{};
}

bool PendingPicture::DecodeBitmap(const DecodeNeed& need) {
    const std::optional<QSize> least = StartDecode(need);
    if (!least) return false;
    QImage decoded = encoded_.format->decode(encoded_, least->width(), least->height());
    if (!decoded.isNull()) {
        Decoded(decoded.width(), decoded.height());
        if (orientation_ > 1) decoded = Reorient(decoded, orientation_);
    }
    failed_ = decoded.isNull();
    if (failed_) return false;
    if (levels_ && !levels_->IsIdentity()) ApplyLevels(decoded, *levels_);
    decoded_ = std::move(decoded);
    return true;
}

bool PendingPicture::DecodeIntoPlanes(const DecodeNeed& need) {
    const std::optional<QSize> least = StartDecode(need);
    if (!least) return false;
    std::shared_ptr<YCbCrPicture> planes = encoded_.format->decodePlanes(encoded_, least->width(), least->height());
    if (planes) {
        Decoded(planes->Width(), planes->Height());
        if (orientation_ > 1) planes = ReorientPlanes(*planes, orientation_);
    }
    failed_ = !planes;
    planes_ = std::move(planes);
    return !failed_;
}

}  // namespace pixwright
