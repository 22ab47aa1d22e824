#include "picture_cursor.h"

#include <cstdint>
#include <utility>

namespace qv::tmpl {

CPixwright::CPixwright(qv_vector<QVImageInfo> pictures, std::string placeholder)
    : pictures_(std::move(pictures)), count_(pictures_.size()), placeholder_(std::move(placeholder)) {}

void CPixwright::BeginPage() {
    passStart_ = 0;
    highestUsed_ = -1;
    wrapped_ = false;
    if (highestHandedOut_ >= count_ - 1) highestHandedOut_ = -1;
}

bool CPixwright::NextPass() {
    passStart_ = highestUsed_ + 1;
    return passStart_ < count_;
}

int CPixwright::Remaining() const {
    return wrapped_ ? 0 : count_ - highestUsed_ - 1;
}

bool CPixwright::Fetch(int position, QVImageInfo* out) {
    out->Index = 0;
    if (position < 0) return false;
    int64_t index = int64_t{passStart_} + position;
    if (index < count_) {
        int album = static_cast<int>(index);
        if (album > highestUsed_) highestUsed_ = album;
        if (album > highestHandedOut_) highestHandedOut_ = album;
        *out = pictures_[album];
        return true;
    }
    wrapped_ = true;
    if (placeholder_.empty() && count_ > 0) {
        *out = pictures_[count_ - 1];
        return true;
    }
    out->Name.Clear();
    out->Description.Clear();
    out->Album.Clear();
    // Minus the position; only a cursor over no pictures meets position 0 here.
    out->Index = position > 0 ? -position : -1;
    return true;
}

int CPixwright::Progress() const {
    if (highestHandedOut_ <= 0 || count_ == 0) return 0;
    return static_cast<int>(int64_t{highestHandedOut_} * 100 / count_);
}

}  // namespace qv::tmpl
