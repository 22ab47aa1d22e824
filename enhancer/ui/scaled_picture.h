// A picture drawn at any zoom: the part on view is scaled into screen pixels from the picture or
// from a halved copy of it (made when first needed), so that zoomed-out views of large pictures
// average few pixels.
#pragma once

#include <QImage>

#include <vector>

#include "dib.h"
#include "stretch.h"

namespace lumivo {

class ScaledPicture {
public:
    // The picture (not owned), or none.
    void SetPicture(const Dib* pixels);
    // The pixels changed, their size did not: the halved copies are made again.
    void Changed();
    const Dib* Picture() const { return pixels_; }

    // The region (rows from the top) scaled onto the whole of image.
    void Render(const Region& region, double zoom, QImage& image);

private:
    // The picture or a halved copy; *scale is its size against the picture's. The first view is
    // scaled from the picture at once, without waiting for a copy.
    const Dib& SourceFor(double zoom, double* scale);

    const Dib* pixels_ = nullptr;
    std::vector<Dib> halved_;  // the picture halved once, twice, ...
    bool firstView_ = true;
};

}  // namespace lumivo
