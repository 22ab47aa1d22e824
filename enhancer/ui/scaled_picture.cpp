#include "scaled_picture.h"

#include <algorithm>
#include <cmath>

#include "transform.h"

namespace lumivo {

void ScaledPicture::SetPicture(const Dib* pixels) {
    pixels_ = pixels;
    Changed();
}

void ScaledPicture::Changed() {
    halved_.clear();
    firstView_ = true;
}

void ScaledPicture::Render(const Region& region, double zoom, QImage& image) {
    if (!pixels_ || pixels_->Empty() || image.isNull()) return;
    double scale = 1;
    const Dib& source = SourceFor(zoom, &scale);
    const int left = static_cast<int>(region.x * scale), top = static_cast<int>(region.y * scale);
    const Region scaled{left, top, std::max(static_cast<int>(std::ceil((region.x + region.width) * scale)) - left, 1),
                        std::max(static_cast<int>(std::ceil((region.y + region.height) * scale)) - top, 1)};
    StretchToScreen(source, scaled, reinterpret_cast<uint32_t*>(image.bits()), static_cast<size_t>(image.bytesPerLine() / 4),
                    image.width(), image.height());
}

const Dib& ScaledPicture::SourceFor(double zoom, double* scale) {
    *scale = 1;
    const bool first = firstView_;
    firstView_ = false;
    const Dib* source = pixels_;
    // Each halving is still a reduction of at least two for this zoom.
    for (size_t level = 0; zoom * 2 <= *scale; ++level) {
        if (level == halved_.size()) {
            Dib half;
            if (first || !TransformDib(*source, Matrix2x2{0.5, 0, 0, 0.5}, &half)) break;
            halved_.push_back(std::move(half));
        }
        source = &halved_[level];
        *scale = static_cast<double>(source->width()) / pixels_->width();
    }
    return *source;
}

}  // namespace lumivo
