/*
 * Reflects a symbol about one or both of two axes that cross at the mirror point and follow the
 * symbol's tilt. The press lays the axes; each move turns the pointer's position into a quadrant
 * and redraws the rubber band; the release computes the quadrant afresh and reflects accordingly.
 * The axes, the matrix into their frame and the mirror point are shared by all these steps, so
 * they must agree: InitialiseMirrorAxes sets the axes and the matrix together from the point.
 */
#include "symbol/mirror_symbol_state.h"

#include <cmath>
#include <limits>

#include "platform/variant.h"
#include "services/arithmetic.h"
#include "services/geometry_services.h"
#include "services/math_helper.h"
#include "services/procedure.h"

namespace orvex {

using platform::ObjectPtr;

namespace {

constexpr std::string_view kPointInQuadrant = "Property Set CMirrorSymbolState::PointInQuadrant";

}  // namespace

StatePtr CMirrorSymbolState::MouseDown(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                       double /*z*/, const ObjectPtr& /*Window*/,
                                       int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseDown", [&](StatePtr&) {
        const SetUp made = m_oStart.Make(ProcedureText("MouseDown"),
                                         {EraseStep(), ServerSyncStep(), ReadAgainStep(),
                                          [this] { return InitialiseMirrorAxes(); }});
        if (made != SetUp::Whole) {
            return;  // no axes yet: the next move lays them
        }
        // The quadrant is set before the drawing, which takes both the prompt and the marked axis
        // from it.
        m_oDynamicDisplay.Quadrant(PointInQuadrant(X, Y));
        m_oDynamicDisplay.Draw();
    });
}

StatePtr CMirrorSymbolState::MouseMove(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                       double /*z*/, const ObjectPtr& /*Window*/,
                                       int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseMove", [&](StatePtr&) {
        // Without the axes there is no quadrant to show.
        if (!StartWhole("MouseMove")) {
            return;
        }
        m_oDynamicDisplay.Quadrant(PointInQuadrant(X, Y));
        m_oDynamicDisplay.Draw();
    });
}

void CMirrorSymbolState::ReleaseStep(double X, double Y) {
    // The quadrant decides the reflection: one that could not be computed is computed once more
    // at once, and without it nothing is reflected.
    int32_t quadrant = 0;
    // QuadrantOf is called directly because PointInQuadrant keeps a failure to itself and answers
    // 0, which here would pass for a release that reflects nothing.
    if (EndChange(kPointInQuadrant, {[&] { quadrant = QuadrantOf(X, Y); }}) == Outcome::Made) {
        MirrorSymbol(quadrant);
    }
}

void CMirrorSymbolState::SetMirrorPoint(double x, double y) {
    Guarded("Property Set CMirrorSymbolState::SetMirrorPoint", Help::None, [&] {
        // The axes and their matrix keep the former point until InitialiseMirrorAxes runs again,
        // so the point has to be set before the press.
        m_dMirrorX = x;
        m_dMirrorY = y;
    });
}

void CMirrorSymbolState::DisplayDynamic() {
    Guarded("Property Set CMirrorSymbolState::DisplayDynamic", Help::None,
            [&] { m_oDynamicDisplay.Draw(); });
}

void CMirrorSymbolState::InitialiseOwn() {
    const rad2d::GeometryServices geometry = App().GeometryServices();
    m_oVerticalAxis = geometry.CreateLineGeometry2d();
    m_oHorizontalAxis = geometry.CreateLineGeometry2d();
    m_oTestPoint = geometry.CreatePoint2d();
    m_oToAxesMatrix = geometry.CreateMatrix2d();
    // A translation by nothing: until the axes are laid, test points are compared as they come.
    m_oToAxesMatrix.Translate(0, 0);
    m_oDynamicDisplay.Initialise(App());
}

void CMirrorSymbolState::ObjectTaken() {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    Symbol().Extents(x1, y1, x2, y2);
    // The length is only kept here; the axes take it when they are next laid.
    m_dAxisLength = 3 * GeometryServices::FindBestAxisLength(x1, y1, x2, y2);
}

Outcome CMirrorSymbolState::InitialiseMirrorAxes() {
    return Attempt("Property Set CMirrorSymbolState::InitialiseMirrorAxes", Help::None, [&] {
        const double L = m_dAxisLength;
        // Each line starts half a length before the mirror point, which puts the point at its
        // middle: with the point at (10, 5) and a length of 6, the horizontal axis runs from (7,
        // 5) to (13, 5). Defining both lines anew also lets the step be repeated after a failure
        // without turning an axis twice.
        m_oHorizontalAxis.DefineByPointAngleLength(m_dMirrorX - L / 2, m_dMirrorY, 0, L);
        m_oVerticalAxis.DefineByPointAngleLength(m_dMirrorX, m_dMirrorY - L / 2,
                                                 mathHelper::GetRadians(90), L);
        // An angle that is not finite tilts nothing, as it turns nothing elsewhere.
        double angle = Symbol().angle();
        if (!std::isfinite(angle)) {
            angle = 0.0;
        }
        const double positive = PositiveAngle(angle);
        double tilt = ModAngle(positive, mathHelper::GetRadians(90));
        // The axes cross at a right angle, so a quarter turn only swaps them. Folding the tilt
        // back keeps the horizontal axis the flatter one: a symbol at 80 degrees tilts the axes by
        // -10.
        if (tilt > mathHelper::GetRadians(45)) {
            tilt = tilt - mathHelper::GetRadians(90);
        }
        const rad2d::Matrix2d turn = App().GeometryServices().CreateMatrix2d();
        turn.Rotate(tilt, m_dMirrorX, m_dMirrorY);
        m_oHorizontalAxis.Transform(turn);
        m_oVerticalAxis.Transform(turn);
        // The inverse brings a pointer position back to the upright frame. The turn is about the
        // mirror point, which therefore stays in place and can be compared there unchanged.
        m_oToAxesMatrix = turn.Inverse();
        m_oDynamicDisplay.HorizontalAxis(m_oHorizontalAxis);
        m_oDynamicDisplay.VerticalAxis(m_oVerticalAxis);
    });
}

double CMirrorSymbolState::PositiveAngle(const double& angle) {
    // Half a turn is added, not a whole one: -30 degrees becomes 150. For the axes this is the
    // same, since half a turn lays a line on itself.
    return angle >= 0 ? angle : angle + mathHelper::kPi;
}

double CMirrorSymbolState::ModAngle(const double& p, const double& q) {
    // Starts as the angle itself, which is the answer when the division raises.
    double result = p;
    Guarded("CMirrorSymbolState::ModAngle", Help::None, [&] {
        const int32_t a = platform::Variant(p).ToI4();
        const int32_t b = platform::Variant(q).ToI4();
        if (b == 0) {
            platform::Raise(kDivisionByZero, "Division by zero");
        }
        // This one quotient, 2147483648, does not fit in 32 bits, so it is raised as an overflow
        // before the division.
        if (b == -1 && a == std::numeric_limits<int32_t>::min()) {
            platform::Raise(platform::err::kOverflow);
        }
        // Whole-number division, the quotient truncated toward zero.
        const int32_t k = a / b;
        // Whole numbers serve the quotient only; the remainder is taken from the exact values.
        // When 2.618 and 1.571 convert to 3 and 2, the quotient is 1 and 1.047 remains.
        result = p - k * q;
    });
    return result;
}

int32_t CMirrorSymbolState::PointInQuadrant(double x, double y) {
    int32_t quadrant = 0;
    Guarded(kPointInQuadrant, Help::None, [&] { quadrant = QuadrantOf(x, y); });
    return quadrant;
}

int32_t CMirrorSymbolState::QuadrantOf(double x, double y) {
    m_oTestPoint.Set(x, y);
    m_oTestPoint.Transform(m_oToAxesMatrix);
    const double axesX = m_oTestPoint.X();
    const double axesY = m_oTestPoint.Y();
    int32_t quadrant = 0;
    // A point on an axis counts as left of it or below it. With the mirror point at (10, 5) and no
    // tilt, (8, 9) gives 1, (12, 3) gives 2, (8, 3) gives 3 and (12, 9) gives 0, which reflects
    // nothing.
    if (axesX <= m_dMirrorX) {
        quadrant = 1;
    }
    if (axesY <= m_dMirrorY) {
        quadrant += 2;
    }
    return quadrant;
}

void CMirrorSymbolState::MirrorSymbol(const int32_t& quadrant) {
    // Each reflection a step of its own: the one that failed is made once more at once, the one
    // made before it is not made again.
    const bool vertical = quadrant == 1 || quadrant == 3;
    const bool horizontal = quadrant == 2 || quadrant == 3;
    EndChange("Property Set CMirrorSymbolState::MirrorSymbol",
              {[&] {
                   if (vertical) {
                       ReflectAbout(m_oVerticalAxis);
                   }
               },
               [&] {
                   if (horizontal) {
                       ReflectAbout(m_oHorizontalAxis);
                   }
               }});
}

void CMirrorSymbolState::ReflectAbout(const rad2d::LineGeometry2d& axis) {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    // The end points are read from the laid axis, so the reflection follows its tilt.
    axis.GetStartPoint(x1, y1);
    axis.GetEndPoint(x2, y2);
    Symbol().Mirror(x1, y1, x2, y2);
}

}  // namespace orvex
