#include "view_zoom.h"

#include <algorithm>
#include <cmath>

namespace lumivo {

ScreenFit FitToScreen(int screenHeight, int pictureWidth, int pictureHeight) {
    ScreenFit fit;
    const int a = static_cast<int>(screenHeight * 0.6);
    const int b = std::max(pictureWidth, pictureHeight);
    if (a < b) {
        fit.zoom = static_cast<double>(a) / b;
        fit.clientWidth = static_cast<int>(pictureWidth * fit.zoom);
        fit.clientHeight = static_cast<int>(pictureHeight * fit.zoom);
    } else {
        fit.zoom = 1;
        fit.clientWidth = fit.clientHeight = a;
    }
    fit.minimumZoom = fit.zoom / 5;
    fit.clientWidth = std::max(fit.clientWidth, 300);
    fit.clientHeight = std::max(fit.clientHeight, 300);
    return fit;
}

double ZoomInStep(double zoom, double step) {
    double next;
    if (zoom < 2 * step) {
        next = zoom * 2;
    } else {
        const double percent = zoom * 100;
        next = percent == std::floor(percent) ? zoom + step : step * (std::floor(zoom / step) + 1);
    }
    return std::min(next, kViewMaxZoom);
}

double ZoomOutStep(double zoom, double minimumZoom, double step) {
    if (zoom > step) return zoom - step;
    if (zoom / 2 > minimumZoom) return zoom / 2;
    return zoom;
}

bool CanZoomIn(double zoom) { return zoom < kViewMaxZoom; }

bool CanZoomOut(double zoom, double minimumZoom) { return zoom / 2 > minimumZoom; }

double BestFitZoom(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || clientWidth <= 0 || clientHeight <= 0) return 1;
    if (static_cast<float>(clientWidth) / static_cast<float>(clientHeight) <
        static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight))
        return static_cast<double>(clientWidth) / pictureWidth;
    return static_cast<double>(clientHeight) / pictureHeight;
}

}  // namespace lumivo
