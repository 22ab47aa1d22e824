// The zoomable, draggable picture preview of the editing dialogs: a framed drawing window over a
// small toolbar (zoom in, zoom out) with the zoom shown at its right. What is on view is scaled
// once into a cache of screen pixels; repainting (an overlay moving, a window uncovered) draws
// the cache, and only a change of zoom, position, picture or operation scales again, and then
// only the visible part.
#pragma once

#include <QImage>
#include <QWidget>

#include "dib.h"
#include "operation.h"
#include "scaled_picture.h"

class QAction;
class QLabel;
class QMouseEvent;

namespace lumivo {

class DlgToolBar;
class PreviewCanvas;

class PreviewCtrl : public QWidget {
public:
    static constexpr double kZoomStep = 0.25;

    explicit PreviewCtrl(QWidget* parent = nullptr);

    // Shows pixels (not owned); with an operation, its result, computed into output (a picture of
    // the same size, not owned), for the visible part. fit: start at the zoom that fits.
    void InitPreview(const Dib* pixels, Dib* output, COperation* operation, bool fit);

    // full: scale the visible part again (after the operation changed); else redraw the cache and
    // the overlay.
    void Repaint(bool full);
    // The pixels changed (their size did not): forget the halved copies and scale again.
    void PictureChanged();

    void ZoomIn();
    void ZoomOut();
    bool CanZoomOut() const { return zoom_ - fitZoom_ > 0.0000001; }
    double Zoom() const { return zoom_; }
    double FitZoom() const { return fitZoom_; }
    // The scroll position in zoomed pixels.
    QPointF ScrollOffset() const { return offset_; }
    void ScrollBy(QPointF delta);

    // A point of this widget strictly inside the drawing window.
    bool PointInPicture(QPoint point) const;
    // The colour on view at a point of this widget.
    QColor ColourAt(QPoint point) const;
    // The part of the picture on view (rows from the top).
    Region VisibleRegion() const { return visible_; }
    // Where the drawing window may lie: the widget above its toolbar.
    QRect DrawingArea() const { return area_; }
    const QImage& DisplayCache() const { return cache_; }
    QWidget* DrawingWindow() const;
    DlgToolBar* ToolBar() const { return toolbar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A mouse event of the drawing window, before the preview's own dragging; true when taken.
    virtual bool CanvasMouse(QMouseEvent* /*event*/) { return false; }

private:
    friend class PreviewCanvas;

    void Layout();
    void ApplyZoom(double ratio);
    void Render();
    void UpdateButtons();

    const Dib* pixels_ = nullptr;
    Dib* output_ = nullptr;
    COperation* operation_ = nullptr;
    QSize zoomed_;
    QRect area_;
    QImage cache_;
    PreviewCanvas* canvas_;
    QLabel* label_;
    DlgToolBar* toolbar_;
    QAction* zoomIn_;
    QAction* zoomOut_;
    QPoint dragPoint_;
    bool dragging_ = false;
    double fitZoom_ = 1;
    double zoom_ = 1;
    QPointF offset_;
    Region visible_;
    ScaledPicture scaled_;
};

}  // namespace lumivo
