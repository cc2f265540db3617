// The four corners of a symbol or smart label in a fixed order (lower left, lower right, upper
// right, upper left), the direction of a vector and the longer axis extent of two points.
#pragma once

#include <array>

#include "platform/rad2d.h"
#include "services/recovery.h"

namespace orvex::GeometryServices {

// Four corners as corner 1 x, corner 1 y, ... corner 4 y.
using Corners = std::array<double, 8>;

// π as the vector direction uses it.
inline constexpr double kPi = 3.14159265358979;

// Each reports its own failures and answers what it came to, those of the functions it calls
// included.

// The corners of a symbol or smart label; any other object is reported as "invalid object
// type" and leaves the outputs as they were.
Outcome CalculateObjectCorners(const rad2d::GeometryServices& objGeomServices,
                               const platform::ObjectPtr& objObject, Corners& corners);
// The corners of a symbol's range in its own transformed frame; a symbol whose transform is
// not valid writes nothing.
Outcome CalcSymbolCorners(const rad2d::GeometryServices& objGeomServices,
                          const rad2d::Symbol2d& objSymbol, Corners& corners);
// The corners of a smart label's range on the sheet.
Outcome CalcSmartLabelCorners(const rad2d::GeometryServices& objGeomServices,
                              const rad2d::SmartLabel& objLabel, Corners& corners);
// Orders four corners: (lowest Y, smaller X), (lowest Y, larger X), (highest Y, larger X),
// (highest Y, smaller X).
Outcome GetSymbolCornersInCorrectOrder(const rad2d::GeometryServices& objGeomServices,
                                       const Corners& input, Corners& output);

// The direction of the vector from (x1, y1) to (x2, y2), in [0, 2 × kPi); the zero vector
// points along +Y.
double AngleOfVector(const double& x1, const double& y1, const double& x2, const double& y2);

// The larger of |x1 - x2| and |y1 - y2|; 0 after a reported failure.
double FindBestAxisLength(const double& x1, const double& y1, const double& x2, const double& y2);

}  // namespace orvex::GeometryServices
