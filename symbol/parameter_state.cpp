#include "symbol/parameter_state.h"

#include <cmath>
#include <map>
#include <optional>

#include "command/handle_helper.h"
#include "platform/variant.h"
#include "services/arithmetic.h"
#include "services/document_services.h"
#include "services/geometry.h"
#include "services/procedure.h"
#include "symbol/modify_symbol_state.h"

namespace orvex {

using platform::ObjectPtr;

namespace {

// A number in the status text: a point as the decimal separator, one blank before a number
// that is not negative.
std::string StatusNumber(double value) {
    return (value >= 0.0 ? " " : "") + platform::Variant(value).ToText();
}

// The trace and report texts that differ from "::Member" (after the class text), as the
// state has always written them; an empty trace text writes no trace line.
struct MemberTexts {
    std::string_view trace;
    std::string_view report;
};
// Built once, on the first call, and shared by all instances. The views point at string literals,
// so they stay valid for the whole run.
const std::map<std::string_view, MemberTexts>& OwnTexts() {
    static const std::map<std::string_view, MemberTexts> texts{
        {"Initialise", {":: Initialise ", ":: Initialise"}},
        {"Activate", {":: Activate", ":: Activate "}},
        {"KeyDown", {":: KeyDown ", ":: KeyDown "}},
        {"KeyPress", {":: KeyPress ", ":: KeyPress "}},
        {"KeyUp", {":: KeyUp ", ":: KeyUp "}},
        {"UpdateHandleCursor", {":: UpdateHandleCursor ", ":: UpdateHandleCursor "}},
        {"SelectSetContentsModified",
         {":: SelectSetContentsModified ", ":: SelectSetContentsModified "}},
        {"ObjectSelected", {":: ObjectSelected ", ":: ObjectSelected "}},
        {"MouseDown", {":: MouseDown ", ":: MouseDown "}},
        {"MouseDrag", {":: MouseDrag ", ":: MouseDrag "}},
        {"MouseMove", {"", ":: MouseMove "}},
        {"MouseUp", {":: MouseUp ", ":: MouseUp "}},
    };
    return texts;
}

}  // namespace

// A member without an entry goes to the base class together with its note; a listed member has a
// fixed text and its note is not used.
void CParameterState::TraceMember(std::string_view member, std::string_view note) const noexcept {
    const auto& texts = OwnTexts();
    const auto own = texts.find(member);
    if (own == texts.end()) {
        CSymbolGestureState::TraceMember(member, note);
        return;
    }
    if (own->second.trace.empty()) {
        return;
    }
    // The method is noexcept, so an exception that left this block would end the program.
    try {
        Trace(std::string(ClassText()) + std::string(own->second.trace));
    } catch (...) {
        // A trace line that cannot be made is dropped.
    }
}

std::string CParameterState::ProcedureText(std::string_view member) const {
    const auto& texts = OwnTexts();
    if (const auto own = texts.find(member); own != texts.end()) {
        return std::string(ClassText()) + std::string(own->second.report);
    }
    return CSymbolGestureState::ProcedureText(member);
}

std::string CParameterState::SelectedObjectSetText() const {
    return "Property Set " + std::string(ClassText()) + ":: SelectedObject ";
}

StatePtr CParameterState::MouseDown(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                    double /*z*/, const ObjectPtr& /*Window*/,
                                    int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseDown", [&](StatePtr&) {
        m_oStart.Make(ProcedureText("MouseDown"),
                      {EraseStep(), ReadAgainStep(), [this, X, Y] { SetStretchReference(X, Y); },
                       ServerSyncStep()});
    });
}

StatePtr CParameterState::MouseMove(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                    double /*z*/, const ObjectPtr& /*Window*/,
                                    int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    // Without the press's reference there is no stretch to take.
    return MoveStep(X, Y);
}

Outcome CParameterState::TakeStep(const PointerPoint& point) {
    const double X = point.x;
    const double Y = point.y;
    const double dx0 = m_dDownX - m_dScalePointX;
    const double dy0 = m_dDownY - m_dScalePointY;
    double v = 0.0;
    if (SameSide(dx0, dy0, X, Y, m_dScalePointX, m_dScalePointY)) {
        const double dx = X - m_dScalePointX;
        const double dy = Y - m_dScalePointY;
        // The distance first, then the scale: a distance that cannot be computed reads
        // nothing of the symbol.
        const double distance = ProjectedDistance(dx0, dy0, dx, dy);
        const double scale = Symbol().ScaleFactor();
        v = Divided(distance, scale);
        if (v > 0.0 && std::isfinite(v)) {
            Change([&] {
                Parameter().Value(v);
                Symbol().Parameters().Update();
            });
        }
    }
    const rad2d::Application app = App();
    app.Refresh();
    app.StatusBar("Parameter(" + m_sParameterName + ") = " + Parameter().ValueText() +
                  " Initial Value =" + StatusNumber(m_dInitialValue) +
                  "dfactor =" + StatusNumber(v));
    return Outcome::Made;
}

void CParameterState::SetScalePoint(double x, double y) {
    m_dScalePointX = x;
    m_dScalePointY = y;
}

void CParameterState::Stretch(int32_t posType, double angle) {
    Guarded("Stretch", Help::FromError, [&] {
        m_lPositionType = posType;
        switch (posType) {
            case posTop:
                m_sParameterName = "Top";
                m_lSideCode = 2;
                break;
            case posRight:
                m_sParameterName = "Right";
                m_lSideCode = 3;
                break;
            case posBottom:
                m_sParameterName = "Bottom";
                m_lSideCode = 1;
                break;
            // Any position type other than the three above selects the left side, so a parameter
            // name is set whatever comes in.
            default:
                m_sParameterName = "Left";
                m_lSideCode = 4;
                break;
        }
        // The pointer of the side on a symbol turned by the angle; none for a position that
        // is no side or an angle that lies in no sector.
        if (const std::optional<int32_t> pointer = CModifySymbolState::ParameterPointer(
                static_cast<enumPositionType>(posType), angle)) {
            // Without a pointer for the side, the previous one stays; on a fresh state that is 0.
            m_lCursor = *pointer;
        }
    });
}

CSymbolGestureState::Commitment CParameterState::ReleaseCommitment() const {
    return {DocumentServices::kModifyParameter, static_cast<double>(m_lSideCode), m_dInitialValue};
}

rad2d::SymbolParameter CParameterState::Parameter() const {
    return Symbol().Parameters().Item(m_sParameterName);
}

// The value read here is the one the release commits as the old value, so it must be taken before
// the first move overwrites it.
void CParameterState::SetStretchReference(double x, double y) {
    m_dDownX = x;
    m_dDownY = y;
    m_dInitialValue = Parameter().Value();
}

// Tests the sign of the dot product of press vector and pointer vector. The two axis-parallel
// cases are split off first: there one coordinate decides, and a dy0 of 0 would otherwise be a
// divisor below.
bool CParameterState::SameSide(double dx0, double dy0, double x, double y, double cx, double cy) {
    if (dx0 == 0.0) {
        return NonNegative(y - cy) == NonNegative(dy0);
    }
    if (dy0 == 0.0) {
        return NonNegative(x - cx) == NonNegative(dx0);
    }
    // This is the dot product divided by dy0, so its sign flips when dy0 is negative. Press (3,
    // -4) and pointer (6, -8) give -4.5 - 8 = -12.5, which is the same side because dy0 is below
    // 0.
    const double s = (x - cx) * dx0 / dy0 + (y - cy);
    if (dy0 > 0.0) {
        return s > 0.0;
    }
    return s < 0.0;
}

// Dividing by the press vector's length makes the result depend on the press direction alone:
// against (6, 8), both (3, 4) and (6, 8) give 10.
double CParameterState::ProjectedDistance(double a, double b, double c, double d) {
    return Divided(a * c + b * d, std::sqrt(a * a + b * b));
}

}  // namespace orvex
