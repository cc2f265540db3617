#include "services/geometry.h"

#include <cmath>
#include <limits>

#include "platform/os.h"
#include "services/arithmetic.h"
#include "services/procedure.h"
#include "services/recovery.h"

namespace orvex::Geometry {

namespace {

// Up to this many turns the angle is reduced turn by turn, as the angles the system computes
// always are; beyond, one remainder does the same in a single step.
constexpr double kTurnByTurnLimit = 4096 * kFullTurn;

}  // namespace

double NormalizeAngle(double angle) {
    // An angle that is not finite (infinite, or not a number) has no place in a turn: 0.
    if (!std::isfinite(angle)) {
        return 0.0;
    }
    double a = angle;
    if (std::fabs(a) > kTurnByTurnLimit) {
        a = std::fmod(a, kFullTurn);
    }
    if (a >= kFullTurn) {
        while (a >= kFullTurn) {
            a -= kFullTurn;
        }
    } else {
        while (a < 0) {
            a += kFullTurn;
        }
    }
    if (IsWithinTolerance(a - kFullTurn, kTurnTolerance)) {
        a = 0.0;
    }
    return a;
}

bool IsWithinTolerance(const double& value, double tolerance) {
    return std::fabs(value) <= tolerance;
}

double AngleDifference(double first, double second) {
    const double a1 = NormalizeAngle(first);
    const double a2 = NormalizeAngle(second);
    return a2 - a1;
}

double SquareOfDistanceBetweenPoints(const double& x1, const double& y1, const double& x2,
                                     const double& y2) {
    // A distance that could not be computed is farther than any tolerance: it is never a hit. A
    // host call's failure on the way is reported and noted (see COutcomes): the work that asked
    // is to be made again.
    double square = std::numeric_limits<double>::infinity();
    Attempt("CConnector::SquareOfDistanceBetweenPoints", Help::FromError, [&] {
        platform::System().ClearFloatingPointStatus();
        const double dx = x1 - x2;
        const double dy = y1 - y2;
        square = Checked(dx * dx + dy * dy, {x1, y1, x2, y2});
    });
    return square;
}

}  // namespace orvex::Geometry
