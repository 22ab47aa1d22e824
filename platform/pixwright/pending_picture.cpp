#include "pending_picture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace pixwright {

namespace {

std::atomic<int> gDecodes{0};

bool Transposes(int orientation) { return orientation >= 5 && orientation <= 8; }

PlainSize Shown(const EncodedPicture& encoded, int orientation) {
    return Transposes(orientation) ? PlainSize{encoded.height, encoded.width} : PlainSize{encoded.width, encoded.height};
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
      shown_(Shown(encoded_, orientation)) {}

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
    if (!decoded_.isNull() || failed_ || !encoded_.format) return 0;
    const bool swap = Transposes(orientation_);
    const int minWidth = reserved_.Full ? 0 : swap ? reserved_.Height : reserved_.Width;
    const int minHeight = reserved_.Full ? 0 : swap ? reserved_.Width : reserved_.Height;
    const QSize size = encoded_.format->decodedSize ? encoded_.format->decodedSize(encoded_, minWidth, minHeight)
                                                    : QSize(encoded_.width, encoded_.height);
    const int64_t bytes = static_cast<int64_t>(size.width()) * size.height() * 4;
    return orientation_ > 1 ? 2 * bytes : bytes;
}

bool PendingPicture::Covers(const DecodeNeed& need) const {
    if (decoded_.isNull()) return false;
    if (whole_) return true;
    return !need.Full && decoded_.width() >= need.Width && decoded_.height() >= need.Height;
}

QImage PendingPicture::Decode(const DecodeNeed& need) {
    std::lock_guard guard(lock_);
    if (Covers(need)) return decoded_;
    if (failed_ || !encoded_.format) return QImage();
    const DecodeNeed wanted = need.Union(reserved_);
    // The decoders take the size as stored, before the orientation.
    const bool swap = Transposes(orientation_);
    const int minWidth = wanted.Full ? 0 : swap ? wanted.Height : wanted.Width;
    const int minHeight = wanted.Full ? 0 : swap ? wanted.Width : wanted.Height;
    ++gDecodes;
    QImage decoded = encoded_.format->decode(encoded_, minWidth, minHeight);
    if (decoded.isNull()) {
        failed_ = true;
        return decoded;
    }
    whole_ = decoded.width() == encoded_.width && decoded.height() == encoded_.height;
    // Nothing larger can be asked for: the encoded bytes go before the turn needs memory.
    if (whole_ || reservationsFinished_) encoded_ = EncodedPicture{};
    if (orientation_ > 1) decoded = Reorient(decoded, orientation_);
    if (decoded.isNull()) {
        failed_ = true;
        return decoded;
    }
    if (levels_ && !levels_->IsIdentity()) ApplyLevels(decoded, *levels_);
    decoded_ = std::move(decoded);
    return decoded_;
}

}  // namespace pixwright
