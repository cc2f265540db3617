// The gesture of a symbol's mirror handle: from the press on, two axes through the symbol's
// origin, turned with the symbol, and the quadrant of the pointer tell which reflection a
// release makes: about the vertical axis, about the horizontal one, or both.
#pragma once

#include <cstdint>

#include "symbol/mirror_dynamic_display.h"
#include "symbol/symbol_gesture_state.h"

namespace orvex {

class CMirrorSymbolState final : public CSymbolGestureState {
  public:
    CMirrorSymbolState() noexcept
        : CSymbolGestureState("CMirrorSymbolState", UpdateOrder::RecalculateFirst,
                              TerminateOrder::DragEventsFirst) {}
    // The mirror state holds its symbol second, after the services.
    ~CMirrorSymbolState() override {
        ReleaseInOrder({Held::Services, Held::Symbol, Held::Mouse, Held::PreviousState,
                        Held::MouseGuard, Held::ServerSyncGuard});
    }

    StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;

    // The mirror point, the symbol's origin.
    void SetMirrorPoint(double x, double y);
    // Draws the display.
    void DisplayDynamic();
    // The quadrant of a model point in the frame of the axes: 0 right of the vertical axis and
    // above the horizontal one, plus 1 when left of or on the vertical axis, plus 2 when below
    // or on the horizontal one.
    int32_t PointInQuadrant(double x, double y);

    const CMirrorDynamicDisplay& Display() const noexcept { return m_oDynamicDisplay; }
    double AxisLength() const noexcept { return m_dAxisLength; }

    // The angle made non-negative by a half turn (angles below minus a half turn stay
    // negative).
    static double PositiveAngle(const double& angle);
    // p less q times the whole-number quotient of p and q, each rounded to a whole number
    // first: a fold, not a remainder. p after a reported failure.
    static double ModAngle(const double& p, const double& q);

  private:
    void InitialiseOwn() override;
    void ObjectTaken() override;
    void ClearDrawn() override { m_oDynamicDisplay.Clear(); }
    int32_t GesturePointer() const override { return 43; }
    std::optional<int32_t> LeadInPointer() const override { return 47; }
    std::string_view GestureCaption() const override { return "Symbol Modify - Reflect"; }
    void ReleaseStep(double X, double Y) override;
    Commitment ReleaseCommitment() const override { return {}; }

    // Lays both axes through the mirror point, turns them with the symbol's angle folded to
    // within about 45 degrees, keeps the inverse turn and hands the axes to the display; what
    // that came to.
    Outcome InitialiseMirrorAxes();
    // The quadrant of PointInQuadrant; failures pass to the caller.
    int32_t QuadrantOf(double x, double y);
    // Reflects the symbol by quadrant: 1 about the vertical axis, 2 about the horizontal one,
    // 3 both (vertical first), anything else not at all. A reflection that a host call's failure
    // kept from being made is made once more at once.
    void MirrorSymbol(const int32_t& quadrant);
    void ReflectAbout(const rad2d::LineGeometry2d& axis);

    CMirrorDynamicDisplay m_oDynamicDisplay;
    double m_dAxisLength = 0.0;
    double m_dMirrorX = 0.0;
    double m_dMirrorY = 0.0;
    rad2d::LineGeometry2d m_oVerticalAxis;
    rad2d::LineGeometry2d m_oHorizontalAxis;
    rad2d::Point2d m_oTestPoint;
    rad2d::Matrix2d m_oToAxesMatrix;
};

}  // namespace orvex
