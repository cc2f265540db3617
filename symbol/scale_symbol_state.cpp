#include "symbol/scale_symbol_state.h"

#include <cmath>
#include <string>

#include "platform/os.h"
#include "platform/variant.h"
#include "services/arithmetic.h"
#include "services/document_services.h"
#include "services/geometry.h"
#include "services/math_helper.h"
#include "services/procedure.h"

namespace orvex {

using platform::ObjectPtr;

namespace {

// A relative factor this close to 1 leaves the symbol as it is.
constexpr double kScaleTolerance = 0.00001;

// A number as the user reads it: its digits with the locale's decimal separator.
std::string LocaleNumber(double value) {
    // Only the first point is replaced: with a comma as separator, 1.5 reads 1,5, and a whole
    // number stays unchanged.
    std::string text = platform::Variant(value).ToText();
    const std::string separator = platform::System().GetLocaleDecimalSeparator();
    if (const size_t point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, separator);
    }
    return text;
}

bool NonZeroFinite(double value) {
    return value != 0.0 && std::isfinite(value);
}

}  // namespace

StatePtr CScaleSymbolState::MouseDown(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                      double /*z*/, const ObjectPtr& /*Window*/,
                                      int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseDown", [&](StatePtr&) {
        // A symbol of scale 0 gives no reference: the press goes no further.
        m_oStart.Make(ProcedureText("MouseDown"),
                      {EraseStep(), ReadAgainStep(), [this, X, Y] { SetScaleReference(X, Y); },
                       ServerSyncStep()});
    });
}

StatePtr CScaleSymbolState::MouseMove(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                      double /*z*/, const ObjectPtr& /*Window*/,
                                      int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    // Without the press's reference there is no scale to take.
    return MoveStep(X, Y);
}

Outcome CScaleSymbolState::TakeStep(const PointerPoint& point) {
    const double target = ScaleFactor(point.x, point.y);
    const Outcome scaled = ScaleTo(target);
    const rad2d::Application app = App();
    app.Refresh();
    app.StatusBar("Scale Factor = " + LocaleNumber(target));
    return scaled;
}

void CScaleSymbolState::SetScalePoint(double x, double y) {
    m_dScalePointX = x;
    m_dScalePointY = y;
}

void CScaleSymbolState::ObjectTaken() {
    m_dOrigScale = Symbol().ScaleFactor();
}

// Dividing by the present scale keeps the symbol from jumping at the press. A press 30 away at
// scale 1.5 gives a reference of 20, and the same point then yields 30 / 20 = 1.5 again.
void CScaleSymbolState::SetScaleReference(double x, double y) {
    const double d0 = mathHelper::DistanceBetweenPoints(m_dScalePointX, m_dScalePointY, x, y);
    m_dRefDistance = Divided(d0, Symbol().ScaleFactor());
}

CSymbolGestureState::Commitment CScaleSymbolState::ReleaseCommitment() const {
    return {DocumentServices::kModifyScaled, m_dOrigScale, 0.0};
}

double CScaleSymbolState::ScaleFactor(double x, double y) {
    // The result if the division fails.
    double target = 1.0;
    Guarded("ScaleFactor", Help::None, [&] {
        const double distance =
            mathHelper::DistanceBetweenPoints(m_dScalePointX, m_dScalePointY, x, y);
        target = Divided(distance, m_dRefDistance);
    });
    return target;
}

Outcome CScaleSymbolState::ScaleTo(double target) {
    // What the relative factor came to is noted with the rest.
    const COutcomes record;
    Attempt(ProcedureText("ScaleTo"), Help::None, [&] {
        // No reference (a press on the origin, or none yet) and no usable target (the pointer
        // on the origin) leave the symbol: it never collapses or blows up.
        if (!NonZeroFinite(m_dRefDistance) || !(target > 0.0 && std::isfinite(target))) {
            return;
        }
        const std::optional<double> relative = CalcScaleTransform(target);
        if (!relative || !NonZeroFinite(*relative)) {
            return;
        }
        if (!(std::fabs(*relative - 1.0) > kScaleTolerance)) {
            return;
        }
        const rad2d::Matrix2d matrix = App().GeometryServices().CreateMatrix2d();
        matrix.Scale(*relative, m_dScalePointX, m_dScalePointY);
        Change([&] { Symbol().Transform(matrix); });
    });
    return record.Worst();
}

std::optional<double> CScaleSymbolState::CalcScaleTransform(double target) {
    std::optional<double> relative;
    Attempt("CalcScaleTransform", Help::None,
            [&] { relative = Divided(target, Symbol().ScaleFactor()); });
    return relative;
}

}  // namespace orvex
