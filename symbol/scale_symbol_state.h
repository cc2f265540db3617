// The gesture of a symbol's scale handles: every pointer move scales the symbol uniformly about
// its origin, so that its scale is its scale at the press times the ratio of the pointer's
// distance from the origin to the press point's; the release commits the scaling.
#pragma once

#include <optional>

#include "symbol/symbol_gesture_state.h"

namespace orvex {

class CScaleSymbolState final : public CSymbolGestureState {
  public:
    CScaleSymbolState() noexcept
        : CSymbolGestureState("CScaleSymbolState", UpdateOrder::RefreshFirst) {}
    ~CScaleSymbolState() override {
        ReleaseInOrder({Held::Services, Held::Mouse, Held::PreviousState, Held::MouseGuard,
                        Held::ServerSyncGuard, Held::Symbol});
    }

    StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;

    // The fixed point of the scaling: the symbol's origin.
    void SetScalePoint(double x, double y);

  private:
    void ObjectTaken() override;
    int32_t GesturePointer() const override { return 2; }
    std::string_view GestureCaption() const override { return "Symbol Modify - Scale"; }
    Commitment ReleaseCommitment() const override;

    // The press point's distance from the fixed point, divided by the symbol's scale now.
    void SetScaleReference(double x, double y);
    // The scale the pointer at (x, y) asks for; 1 after a reported failure.
    double ScaleFactor(double x, double y);
    Outcome TakeStep(const PointerPoint& point) override;
    // Brings the symbol to the target scale, unless that is no scale or no change; what that
    // came to.
    Outcome ScaleTo(double target);
    // The target divided by the symbol's present scale; none after a reported failure (noted, see
    // COutcomes).
    std::optional<double> CalcScaleTransform(double target);

    double m_dScalePointX = 0.0;
    double m_dScalePointY = 0.0;
    double m_dRefDistance = 0.0;
    double m_dOrigScale = 0.0;
};

}  // namespace orvex
