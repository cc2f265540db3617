// Degrees to radians, the distance of two points, and four points sorted by their Y values.
#pragma once

#include <array>

#include "platform/rad2d.h"

namespace orvex::mathHelper {

// π as the degree conversion, the angle normalisation, the mirror and the flow arrows use it.
inline constexpr double kPi = 3.14159265359;

// Radians of an angle in degrees; 0 after a reported failure.
double GetRadians(const double& degrees);

// The distance of (x1, y1) and (x2, y2), never negative; 0 after a reported failure.
double DistanceBetweenPoints(const double& x1, const double& y1, const double& x2,
                             const double& y2);

// Four point objects, entries 1 to 4 in slots 0 to 3, sorted by rising Y in three passes of
// neighbour swaps: the earlier slot takes a copy of the later point, the later slot the
// earlier point; equal Y values keep their order. After a reported failure the array stays as
// far as it was sorted.
void Sort4PointsByYValue(std::array<rad2d::Point2d, 4>& points);

}  // namespace orvex::mathHelper
