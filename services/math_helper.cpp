#include "services/math_helper.h"

#include <cmath>

#include "services/arithmetic.h"
#include "services/procedure.h"
#include "services/recovery.h"

namespace orvex::mathHelper {

double GetRadians(const double& degrees) {
    double radians = 0.0;
    Guarded("Orvex.ucModify:GetRadians", Help::FromError,
            [&] { radians = Checked(kPi / 180.0 * degrees, {degrees}); });
    return radians;
}

double DistanceBetweenPoints(const double& x1, const double& y1, const double& x2,
                             const double& y2) {
    double distance = 0.0;
    Guarded("Orvex.ucModify:DistanceBetweenPoints", Help::FromError, [&] {
        const double dx = x1 - x2;
        const double dy = y1 - y2;
        distance = Checked(std::sqrt(dx * dx + dy * dy), {x1, y1, x2, y2});
    });
    return distance;
}

void Sort4PointsByYValue(std::array<rad2d::Point2d, 4>& points) {
    // A failure of the points' calls is reported and noted (see COutcomes): the order they are
    // left in is not whole.
    Attempt("Orvex.ucModify:Sort4PointsByYValue", Help::FromError, [&] {
        for (int pass = 0; pass < 3; ++pass) {
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                // The later point's Y is read first.
                const double later = points[i + 1].Y();
                const double earlier = points[i].Y();
                if (later < earlier) {
                    const rad2d::Point2d moved = points[i];
                    points[i] = points[i + 1].Clone();
                    points[i + 1] = moved;
                }
            }
        }
    });
}

}  // namespace orvex::mathHelper
