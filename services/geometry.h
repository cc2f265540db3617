// Angles brought into one turn, tolerance tests, angle differences and squared distances.
#pragma once

#include <cmath>

#include "services/math_helper.h"

namespace orvex::Geometry {

// A full turn as the angle normalisation uses it.
inline constexpr double kFullTurn = 2 * mathHelper::kPi;
// About one second of arc: an angle this close below a full turn counts as 0.
inline constexpr double kTurnTolerance = 4.848E-06;

// The angle brought into [0, kFullTurn - kTurnTolerance). An angle that is not finite
// (infinite, or not a number) gives 0.
double NormalizeAngle(double angle);

// |value| <= tolerance.
bool IsWithinTolerance(const double& value, double tolerance);

// Whether both coordinates of a point are finite: a pointer event at no real place (an
// infinite or not-a-number coordinate) moves, turns, scales and stretches nothing.
inline bool FinitePoint(double x, double y) noexcept {
    return std::isfinite(x) && std::isfinite(y);
}

// NormalizeAngle(second) - NormalizeAngle(first), not folded into the shorter direction.
double AngleDifference(double first, double second);

// (x1 - x2)² + (y1 - y2)², after clearing the floating-point status flags; +infinity after a
// reported failure, so that a distance that could not be computed never counts as near.
double SquareOfDistanceBetweenPoints(const double& x1, const double& y1, const double& x2,
                                     const double& y2);

}  // namespace orvex::Geometry
