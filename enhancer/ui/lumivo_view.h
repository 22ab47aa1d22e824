// The main window's picture: centred and zoomed, panned by dragging when larger than the window,
// and the crop frame, drawn over it while cropping, that Enter applies and Esc abandons.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>

#include <functional>

#include "crop_tracker.h"
#include "document.h"
#include "scaled_picture.h"

namespace lumivo {

class LumivoView : public QAbstractScrollArea {
public:
    explicit LumivoView(LumivoDocument& document, QWidget* parent = nullptr);

    // Zooms a new picture to 60 % of the screen's height (or 1:1 when smaller) and, when window is
    // given and not maximised, sizes the window for it.
    void InitialFit(QWidget* window);
    // The document's picture changed.
    void PictureUpdated(UpdateHint hint);

    double Zoom() const { return zoom_; }
    double MinimumZoom() const { return minimumZoom_; }
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    void ZoomIn();
    void ZoomOut();
    void ActualPixels();
    void BestFit();
    // Whether the picture is wider or taller than the window.
    bool PansHorizontally() const { return panH_; }
    bool PansVertically() const { return panV_; }

    // Crop mode with an empty frame; proportion 0 is free, otherwise width / height.
    void BeginCrop(float proportion);
    // The proportion of the frame, in crop mode or not.
    void SetCropProportion(float proportion) { tracker_.SetProportion(proportion); }
    bool CropMode() const { return cropMode_; }
    // Leaves crop mode and cuts the picture to the frame ("The selected area does not contain any
    // part of the image." when it holds none of it); false when nothing was cut.
    bool ApplyCrop();
    void CancelCrop();
    // The crop in picture pixels (rows from the top).
    IntRect CropRect() const { return crop_; }
    const CropTracker& Tracker() const { return tracker_; }
    // Where the picture lies in the viewport, and the part of it on view.
    QRect PictureRect() const;
    QRect VisiblePicture() const;

    // The zoom changed (the status bar shows it).
    std::function<void()> onZoomChanged;
    // Esc was pressed (a running operation stops).
    std::function<void()> onEscape;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize ZoomedSize() const;
    QPoint Centring() const;
    void SetZoom(double zoom);
    void UpdateScrollBars();
    void Render();
    void PlaceTracker();
    void UpdateCursor(QPoint point);
    void DrawCropFrame(QPainter& painter);

    LumivoDocument& document_;
    ScaledPicture scaled_;
    double zoom_ = 1;
    double minimumZoom_ = 0.2;
    double step_ = 0.25;
    bool panH_ = false, panV_ = false;
    bool cropMode_ = false;
    bool panning_ = false;
    QPoint dragPoint_;
    CropTracker tracker_;
    IntRect crop_;
    QImage cache_;
    QPoint cacheAt_;  // where the cache's top-left pixel lies in the viewport
    bool dirty_ = true;
};

}  // namespace lumivo
