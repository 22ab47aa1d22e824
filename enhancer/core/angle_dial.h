// The geometry of the rotate dialog's angle dial: the angle a point of the dial stands for, and
// the points of the arrow that shows an angle. y grows downward; 0 degrees points up, 90 right.
#pragma once

#include <array>

namespace lumivo {

struct DialPoint {
    int x = 0, y = 0;
    bool operator==(const DialPoint&) const = default;
};

// 0 to 359 for a point relative to the dial's centre.
int AngleFromPoint(int dx, int dy);

// A point relative to the centre turned clockwise by angle degrees.
DialPoint TurnPoint(DialPoint point, int angle);

// The four points of the arrow (relative to the centre) for a dial of that side.
std::array<DialPoint, 4> ArrowPoints(int side, int angle);

// An angle typed into the edit, brought into 0 to 359.
int NormalizedAngle(int angle);

}  // namespace lumivo
