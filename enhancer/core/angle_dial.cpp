#include "angle_dial.h"

#include <cmath>

namespace lumivo {

int AngleFromPoint(int dx, int dy) {
    const int up = -dy;  // the dial's y grows upward
    int a;
    if (up != 0) {
        a = static_cast<int>(std::atan(static_cast<double>(dx) / up) * 57.324840764331206) + 360;
    } else {
        a = dx < 0 ? 270 : 90;
    }
    if (up < 0) a += 180;
    return a % 360;
}

DialPoint TurnPoint(DialPoint point, int angle) {
    // The dial's own approximation of pi.
    const double theta = angle * 3.14 / 180;
    return DialPoint{static_cast<int>(std::cos(theta) * point.x - std::sin(theta) * point.y),
                     static_cast<int>(std::cos(theta) * point.y + std::sin(theta) * point.x)};
}

std::array<DialPoint, 4> ArrowPoints(int side, int angle) {
    const std::array<DialPoint, 4> upright{DialPoint{-3, 3}, DialPoint{0, -(side / 2) + 1}, DialPoint{3, 3}, DialPoint{0, -2}};
    std::array<DialPoint, 4> turned{};
    for (size_t i = 0; i < upright.size(); ++i) turned[i] = TurnPoint(upright[i], angle);
    return turned;
}

int NormalizedAngle(int angle) { return ((angle % 360) + 360) % 360; }

}  // namespace lumivo
