// The main view's zoom rules: the first fitting of a picture to the screen, zooming in and out by
// steps, and the best fit to the window.
#pragma once

namespace lumivo {

constexpr double kViewZoomStep = 0.25;
constexpr double kViewMaxZoom = 10;

struct ScreenFit {
    double zoom = 1;
    double minimumZoom = 0.2;
    int clientWidth = 300;  // the window's wanted client size
    int clientHeight = 300;
};

// 60 % of the screen height against the picture's larger side: a larger picture is zoomed to
// that size, a smaller one shown at 1:1 in a square client. Sides below 301 become 300.
ScreenFit FitToScreen(int screenHeight, int pictureWidth, int pictureHeight);

// Doubling below two steps, then by whole steps (at most 10).
double ZoomInStep(double zoom, double step = kViewZoomStep);
// Down by a step, then halving while that stays above the minimum.
double ZoomOutStep(double zoom, double minimumZoom, double step = kViewZoomStep);
bool CanZoomIn(double zoom);
bool CanZoomOut(double zoom, double minimumZoom);

// The zoom that shows the whole picture in the client area.
double BestFitZoom(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight);

}  // namespace lumivo
