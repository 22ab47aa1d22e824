// An image operation that a preview can carry: its result for the part of the picture on view,
// and marks drawn over the preview (a brush outline).
#pragma once

#include "dib.h"
#include "stretch.h"

class QPainter;

namespace lumivo {

class COperation {
public:
    virtual ~COperation() = default;
    // Writes the result for the region of source into the same pixels of output, a picture of the
    // source's size. Nothing in the base.
    virtual void Apply(const Dib& /*source*/, Dib& /*output*/, const Region& /*region*/) {}
    // Draws over the preview after the picture. Nothing in the base.
    virtual void DrawOverlay(QPainter& /*painter*/) {}
};

}  // namespace lumivo
