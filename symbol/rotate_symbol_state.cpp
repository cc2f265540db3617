/*
 * Turns pointer positions into angles for the held symbol. The press records its point, its
 * direction from the centre and the symbol's angle; each later step works from those values and
 * not from the previous move, so rounding does not add up over a long drag. SetRotatePoint has to
 * be called before the press, because directions and step sizes are measured from that centre.
 */
#include "symbol/rotate_symbol_state.h"

#include "platform/variant.h"
#include "services/arithmetic.h"
#include "services/document_services.h"
#include "services/geometry.h"
#include "services/geometry_services.h"
#include "services/math_helper.h"
#include "services/procedure.h"

namespace orvex {

using platform::ObjectPtr;

namespace {

// An angle this close to the target is not written again: about one second of arc.
constexpr double kAngleTolerance = 4.848E-06;

}  // namespace

StatePtr CRotateSymbolState::MouseDown(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                       double /*z*/, const ObjectPtr& /*Window*/,
                                       int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseDown", [&](StatePtr&) {
        const SetUp made =
            m_oStart.Make(ProcedureText("MouseDown"),
                          {ServerSyncStep(), EraseStep(), ReadAgainStep(), [this, X, Y] {
                               // X and Y are captured by value: if this step is completed at a
                               // later pointer event, it still records the press point and not
                               // where the pointer is by then.
                               m_dDownX = X;
                               m_dDownY = Y;
                               CartesianToPolar(X, Y, m_dDownAngle, m_dDownRadius);
                               m_dOrigAngle = Geometry::NormalizeAngle(Symbol().angle());
                           }});
        if (made != SetUp::Whole) {
            return;  // the display follows at the next move, once the press is set up
        }
        m_oDynamicDisplay.angle(m_dOrigAngle);
        // Pointer and press point coincide here, so the pixel difference is 0 and the display
        // starts with a step of one degree.
        m_oDynamicDisplay.Step(StepAngle(X, Y));
        m_oDynamicDisplay.Draw();
        App().Refresh();
    });
}

StatePtr CRotateSymbolState::MouseMove(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                       double /*z*/, const ObjectPtr& /*Window*/,
                                       int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    // Without the press's direction and angle there is no turn to take.
    return MoveStep(X, Y);
}

Outcome CRotateSymbolState::TakeStep(const PointerPoint& point) {
    const double X = point.x;
    const double Y = point.y;
    double a = 0.0;
    double radius = 0.0;
    CartesianToPolar(X, Y, a, radius);
    const double s = StepAngle(X, Y);
    // In degrees, with the press at 12, the symbol at 30, the pointer at 47 and a step of 5: the
    // pointer snaps to 45, 45 - 12 + 30 gives 63, and that snaps to 60.
    a = SnapAngle(a, s);
    // The press direction enters unsnapped: the new angle is a multiple of the step on the
    // absolute scale.
    const double target = SnapAngle(a - m_dDownAngle + m_dOrigAngle, s);
    const rad2d::Symbol2d symbol = Symbol();
    // Small moves often snap to the same target; comparing first keeps them from writing the
    // symbol again.
    const double current = symbol.angle();
    // A press at no real place gives no angle to turn to.
    if (std::isfinite(target) &&
        !Geometry::IsWithinTolerance(Geometry::AngleDifference(current, target), kAngleTolerance)) {
        Change([&] { symbol.angle(target); });
    }
    // Redrawn even when the symbol keeps its angle, since the step shown may have changed.
    m_oDynamicDisplay.angle(target);
    m_oDynamicDisplay.Step(s);
    m_oDynamicDisplay.Draw();
    return Outcome::Made;
}

void CRotateSymbolState::SetRotatePoint(double x, double y) {
    Guarded("Property Set CRotateSymbolState::SetRotatePoint", Help::None, [&] {
        // The centre is kept twice, here for the calculations and in the display for drawing; set
        // both together or the line leaves the point the symbol turns about.
        m_dCentreX = x;
        m_dCentreY = y;
        m_oDynamicDisplay.SetCentreOfRotation(x, y);
    });
}

void CRotateSymbolState::DisplayDynamic() {
    Guarded("Property Set CRotateSymbolState::DisplayDynamic", Help::None,
            [&] { m_oDynamicDisplay.Draw(); });
}

void CRotateSymbolState::InitialiseOwn() {
    m_oDynamicDisplay.Initialise(App());
}

void CRotateSymbolState::ObjectTaken() {
    const rad2d::Symbol2d symbol = Symbol();
    m_dOrigAngle = Geometry::NormalizeAngle(symbol.angle());
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    symbol.Extents(x1, y1, x2, y2);
    m_oDynamicDisplay.LineLength(GeometryServices::FindBestAxisLength(x1, y1, x2, y2));
    // Gives the display usable values before any press, so that DisplayDynamic can draw at once.
    m_oDynamicDisplay.angle(m_dOrigAngle);
    m_oDynamicDisplay.Step(mathHelper::GetRadians(1));
}

CSymbolGestureState::Commitment CRotateSymbolState::ReleaseCommitment() const {
    // The angle from before the turn; the symbol itself already has the new one.
    return {DocumentServices::kModifyRotated, m_dOrigAngle, 0.0};
}

double CRotateSymbolState::StepForPixels(double d) {
    // The limits are exclusive and tested from the largest down: 141 gives 0.1 degree, 140 gives
    // 1, 70 gives 5 and -3 gives 15. Values from 0 to 1 pass every test and get 1 degree.
    if (d > 140) {
        return mathHelper::GetRadians(0.1);
    }
    if (d > 70) {
        return mathHelper::GetRadians(1);
    }
    if (d > 1) {
        return mathHelper::GetRadians(5);
    }
    if (d < 0) {
        return mathHelper::GetRadians(15);
    }
    // Up to one pixel beyond the press distance.
    return mathHelper::GetRadians(1);
}

double CRotateSymbolState::StepAngle(double X, double Y) {
    // Stands when the window cannot be read, so SnapAngle still gets a step other than zero to
    // divide by.
    double step = mathHelper::GetRadians(1);
    Guarded(ProcedureText("StepAngle"), Help::None, [&] {
        const rad2d::SheetWindow window = App().ActiveWindow();
        int32_t centreX = 0;
        int32_t centreY = 0;
        int32_t pressX = 0;
        int32_t pressY = 0;
        int32_t pointerX = 0;
        int32_t pointerY = 0;
        // The centre and press point are converted again on each call, so a view zoomed during the
        // gesture is measured at its present scale. With distances of 50 pixels for the press and
        // 80 for the pointer, the difference of 30 gives 5 degrees.
        window.ModelToWindow(m_dCentreX, m_dCentreY, centreX, centreY);
        window.ModelToWindow(m_dDownX, m_dDownY, pressX, pressY);
        window.ModelToWindow(X, Y, pointerX, pointerY);
        const double pressDistance =
            mathHelper::DistanceBetweenPoints(centreX, centreY, pressX, pressY);
        const double pointerDistance =
            mathHelper::DistanceBetweenPoints(centreX, centreY, pointerX, pointerY);
        step = StepForPixels(pointerDistance - pressDistance);
    });
    return step;
}

double CRotateSymbolState::StepAngleByRadius(const double& radius) {
    double step = mathHelper::GetRadians(1);
    Guarded(ProcedureText("StepAngle"), Help::None, [&] {
        const rad2d::SheetWindow window = App().ActiveWindow();
        int32_t pressX = 0;
        int32_t pressY = 0;
        int32_t radiusX = 0;
        int32_t radiusY = 0;
        window.ModelToWindow(m_dDownRadius, 0, pressX, pressY);
        window.ModelToWindow(radius, 0, radiusX, radiusY);
        const int32_t d = platform::Variant(static_cast<double>(radiusX) - pressX).ToI4();
        step = StepForPixels(d);
    });
    return step;
}

double CRotateSymbolState::SnapAngle(double angle, double step) {
    double snapped = angle;
    Guarded("SnapAngle", Help::None, [&] {
        // Taking off half a step makes rounding to the nearest integer act as rounding down: 47
        // with step 5 gives 8.9, then 9, then 45. Exact multiples land on a half, which goes to
        // the even number: 20 gives 3.5 and stays 20, 15 gives 2.5 and becomes 10.
        const double multiple = Divided(angle - step / 2, step);
        snapped = step * platform::Variant(multiple).ToI4();
    });
    return snapped;
}

// An output not reached before a failure keeps the caller's value, which is why TakeStep sets both
// to 0 first.
void CRotateSymbolState::CartesianToPolar(double x, double y, double& angle, double& radius) {
    Guarded("CartesianToPolar", Help::None, [&] {
        angle = GeometryServices::AngleOfVector(m_dCentreX, m_dCentreY, x, y);
        radius = mathHelper::DistanceBetweenPoints(m_dCentreX, m_dCentreY, x, y);
    });
}

double CRotateSymbolState::MouseAngle(const double& x, const double& y) {
    double angle = 0.0;
    Guarded(ProcedureText("MouseAngle"), Help::None,
            [&] { angle = GeometryServices::AngleOfVector(m_dCentreX, m_dCentreY, x, y); });
    return angle;
}

}  // namespace orvex
