// The gesture of a symbol's parameter handles ("Top", "Right", "Bottom", "Left"): every pointer
// move sets the pressed handle's parameter to the pointer's distance from the symbol's origin
// along the press direction, in the symbol's own units; the release commits the stretch.
#pragma once

#include <cstdint>
#include <string>

#include "symbol/symbol_gesture_state.h"

namespace orvex {

class CParameterState final : public CSymbolGestureState {
  public:
    CParameterState() noexcept
        : CSymbolGestureState("CParameterState", UpdateOrder::RefreshFirst) {}
    ~CParameterState() override {
        ReleaseInOrder({Held::Services, Held::Mouse, Held::PreviousState, Held::MouseGuard,
                        Held::ServerSyncGuard, Held::Symbol});
    }

    StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;

    // The symbol's origin.
    void SetScalePoint(double x, double y);
    // Chooses the parameter and its side from the pressed handle's position type, and the
    // resize pointer from that side and the symbol's angle (radians).
    void Stretch(int32_t posType, double angle);

    // What Stretch chose.
    const std::string& ParameterName() const noexcept { return m_sParameterName; }
    int32_t SideCode() const noexcept { return m_lSideCode; }
    int32_t Cursor() const noexcept { return m_lCursor; }

  private:
    void TraceMember(std::string_view member, std::string_view note = {}) const noexcept override;
    std::string ProcedureText(std::string_view member) const override;
    std::string SelectedObjectSetText() const override;
    int32_t GesturePointer() const override { return m_lCursor; }
    std::string_view GestureCaption() const override { return "Symbol Modify - Parameter"; }
    Commitment ReleaseCommitment() const override;

    Outcome TakeStep(const PointerPoint& point) override;
    rad2d::SymbolParameter Parameter() const;
    // Keeps the press point and the parameter's value at the press.
    void SetStretchReference(double x, double y);
    // Whether (x, y) lies on the press side of the centre (cx, cy) for the press vector.
    static bool SameSide(double dx0, double dy0, double x, double y, double cx, double cy);
    static bool NonNegative(double v) { return v >= 0.0; }
    // The length of the pointer vector (c, d) projected on the press vector (a, b).
    static double ProjectedDistance(double a, double b, double c, double d);

    double m_dScalePointX = 0.0;
    double m_dScalePointY = 0.0;
    double m_dDownX = 0.0;
    double m_dDownY = 0.0;
    double m_dInitialValue = 0.0;
    int32_t m_lPositionType = 0;
    std::string m_sParameterName;
    int32_t m_lSideCode = 0;
    int32_t m_lCursor = 0;
};

}  // namespace orvex
