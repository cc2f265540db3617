/*
 * Turns an object's range into four ordered corners and measures pairs of points.
 * CalculateObjectCorners picks the path by object type: a symbol's box goes through the symbol's
 * transform and keeps the box's own corner order, while a label's box is sorted by position.
 * Corners land in the caller's array, and the returned outcome tells whether a step failed.
 */
#include "services/geometry_services.h"

#include <cmath>

#include "services/math_helper.h"
#include "services/procedure.h"
#include "services/recovery.h"

namespace orvex::GeometryServices {

Outcome CalculateObjectCorners(const rad2d::GeometryServices& objGeomServices,
                               const platform::ObjectPtr& objObject, Corners& corners) {
    Outcome calculated = Outcome::Made;
    const Outcome done = Attempt("CalculateObjectCorners", Help::None, [&] {
        const rad2d::DrawingObject object(objObject);
        if (object.Type() == rad2d::kTypeSymbol) {
            calculated = CalcSymbolCorners(objGeomServices, rad2d::Symbol2d(objObject), corners);
        } else if (object.Type() == rad2d::kTypeSmartLabel) {
            calculated =
                CalcSmartLabelCorners(objGeomServices, rad2d::SmartLabel(objObject), corners);
        } else {
            platform::Raise(platform::err::kInvalidCall, "invalid object type");
        }
    });
    // The corner functions answer their failures instead of raising them, so the Attempt here does
    // not see them; without this merge a failed calculation would pass as Made.
    return Worse(done, calculated);
}

Outcome CalcSymbolCorners(const rad2d::GeometryServices& objGeomServices,
                          const rad2d::Symbol2d& objSymbol, Corners& corners) {
    // An empty symbol counts as Made with the corners untouched, so Made alone does not prove that
    // corners were written.
    if (!objSymbol) {
        return Outcome::Made;
    }
    return Attempt("Orvex.ucModify:CalcSymbolCorners", Help::FromError, [&] {
        double r1 = 0.0;
        double r2 = 0.0;
        double r3 = 0.0;
        double r4 = 0.0;
        objSymbol.Range(r1, r2, r3, r4);
        const rad2d::BoxGeometry2d box = objGeomServices.CreateBoxGeometry2d();
        // The second and fourth range values trade places here, unlike for a label. Nothing sorts
        // a symbol's corners afterwards, so this call and the reversal below together fix their
        // order; change them together.
        box.DefineByRange(r1, r4, r3, r2);
        const rad2d::Matrix2d matrix = objSymbol.GetTransform();
        if (!matrix.IsValid()) {
            return;
        }
        box.Transform(matrix);
        double box_corners[8];
        box.GetCorners(box_corners);
        // The box's corners in reverse order: its first corner is corner 4.
        for (size_t corner = 0; corner < 4; ++corner) {
            // For corner 1, box_corners[2] and [3] go to corners[4] and [5], the place of corner
            // 3.
            corners[2 * (3 - corner)] = box_corners[2 * corner];
            corners[2 * (3 - corner) + 1] = box_corners[2 * corner + 1];
        }
    });
}

Outcome CalcSmartLabelCorners(const rad2d::GeometryServices& objGeomServices,
                              const rad2d::SmartLabel& objLabel, Corners& corners) {
    if (!objLabel) {
        return Outcome::Made;
    }
    Outcome ordered = Outcome::Made;
    const Outcome done = Attempt("Orvex.ucModify:CalcSmartLabelCorners", Help::FromError, [&] {
        double r1 = 0.0;
        double r2 = 0.0;
        double r3 = 0.0;
        double r4 = 0.0;
        objLabel.Range(r1, r2, r3, r4);
        const rad2d::BoxGeometry2d box = objGeomServices.CreateBoxGeometry2d();
        box.DefineByRange(r1, r2, r3, r4);
        double box_corners[8];
        box.GetCorners(box_corners);
        Corners local;
        for (size_t i = 0; i < local.size(); ++i) {
            local[i] = box_corners[i];
        }
        // The box's corners pass through a local array, so the caller's array is written by the
        // ordering step alone.
        ordered = GetSymbolCornersInCorrectOrder(objGeomServices, local, corners);
    });
    return Worse(done, ordered);
}

Outcome GetSymbolCornersInCorrectOrder(const rad2d::GeometryServices& objGeomServices,
                                       const Corners& input, Corners& output) {
    return Attempt("Orvex.ucModify:GetSymbolCornersInCorrectOrder", Help::FromError, [&] {
        std::array<rad2d::Point2d, 4> points;
        for (size_t i = 0; i < points.size(); ++i) {
            points[i] = objGeomServices.CreatePoint2d();
            points[i].X(input[2 * i]);
            points[i].Y(input[2 * i + 1]);
        }
        // Sorting by Y puts the lower pair in entries 0 and 1 and the upper pair in 2 and 3; X
        // then settles left and right within each pair. Sorted points (4, 0), (0, 0), (0, 3), (4,
        // 3) come out as (0, 0), (4, 0), (4, 3), (0, 3).
        mathHelper::Sort4PointsByYValue(points);
        const auto put = [&](size_t corner, const rad2d::Point2d& point) {
            output[2 * corner] = point.X();
            output[2 * corner + 1] = point.Y();
        };
        // In each pair the later entry's X is read first.
        const auto laterIsLeft = [&](size_t earlier, size_t later) {
            // The comparison is strict: with equal X the earlier entry takes the left corner.
            const double laterX = points[later].X();
            const double earlierX = points[earlier].X();
            return laterX < earlierX;
        };
        if (laterIsLeft(0, 1)) {
            put(0, points[1]);
            put(1, points[0]);
        } else {
            put(0, points[0]);
            put(1, points[1]);
        }
        if (laterIsLeft(2, 3)) {
            put(3, points[3]);
            put(2, points[2]);
        } else {
            put(3, points[2]);
            put(2, points[3]);
        }
    });
}

double AngleOfVector(const double& x1, const double& y1, const double& x2, const double& y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // Each branch hands atan a ratio that is not negative and adds the result to, or takes it
    // from, the axis angle of its quadrant. From (0, 0) to (-1, 1) this gives kPi - atan(1), three
    // quarters of kPi.
    if (dx > 0) {
        return dy >= 0 ? std::atan(dy / dx) : 2 * kPi - std::atan(-dy / dx);
    }
    // A vertical vector is settled before the last line, which would otherwise divide by zero.
    if (dx == 0) {
        return dy >= 0 ? 0.5 * kPi : 1.5 * kPi;
    }
    return dy >= 0 ? kPi - std::atan(dy / -dx) : kPi + std::atan(dy / dx);
}

double FindBestAxisLength(const double& x1, const double& y1, const double& x2, const double& y2) {
    double length = 0.0;
    Guarded("Orvex.ucModify:FindBestAxisLength", Help::FromError, [&] {
        // The point (x2, y1) shares one coordinate with each end, so each distance runs along a
        // single axis: (1, 2) and (4, 6) give w = 3 and h = 4, hence 4.
        const double w = mathHelper::DistanceBetweenPoints(x1, y1, x2, y1);
        const double h = mathHelper::DistanceBetweenPoints(x2, y1, x2, y2);
        length = w > h ? w : h;
    });
    return length;
}

}  // namespace orvex::GeometryServices
