// The gesture of a symbol's rotate handle: every pointer move turns the symbol about its
// origin to a whole multiple of a step that grows finer the farther the pointer moves out of
// the circle through the press point, with a rubber band showing the angle; the release
// commits the rotation.
#pragma once

#include "symbol/rotate_dynamic_display.h"
#include "symbol/symbol_gesture_state.h"

namespace orvex {

class CRotateSymbolState final : public CSymbolGestureState {
  public:
    CRotateSymbolState() noexcept
        : CSymbolGestureState("CRotateSymbolState", UpdateOrder::RecalculateFirst) {}
    ~CRotateSymbolState() override {
        ReleaseInOrder({Held::Services, Held::Mouse, Held::PreviousState, Held::MouseGuard,
                        Held::ServerSyncGuard, Held::Own, Held::Symbol},
                       [&] { m_oDynamicDisplay.Release(); });
    }

    StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;

    // The centre of rotation, the symbol's origin; the display gets it too.
    void SetRotatePoint(double x, double y);
    // Draws the display.
    void DisplayDynamic();

    // The step in radians for the pointer at (X, Y) in model coordinates: by how many pixels
    // of the active window the pointer is farther from the centre than the press point.
    double StepAngle(double X, double Y);
    // The multiple of the step at or below the angle, as the state snaps: an exact odd
    // multiple goes one step down. The angle itself after a reported failure.
    static double SnapAngle(double angle, double step);

    const CRotateDynamicDisplay& Display() const noexcept { return m_oDynamicDisplay; }

  private:
    void InitialiseOwn() override;
    void ObjectTaken() override;
    Outcome TakeStep(const PointerPoint& point) override;
    void ClearDrawn() override { m_oDynamicDisplay.Clear(); }
    void TraceSelectedObjectSet() const override { TraceMember("Property Set SelectedObject"); }
    int32_t GesturePointer() const override { return 44; }
    std::string_view GestureCaption() const override { return "Symbol Modify - Rotate"; }
    Commitment ReleaseCommitment() const override;

    // The step for a pointer d whole pixels farther from the centre than the press point.
    static double StepForPixels(double d);
    // The step for a radius, measured along the window's X axis (nothing calls it).
    double StepAngleByRadius(const double& radius);
    // The direction and distance of (x, y) from the centre.
    void CartesianToPolar(double x, double y, double& angle, double& radius);
    // The direction of (x, y) from the centre (nothing calls it).
    double MouseAngle(const double& x, const double& y);

    CRotateDynamicDisplay m_oDynamicDisplay;
    double m_dCentreX = 0.0;
    double m_dCentreY = 0.0;
    double m_dOrigAngle = 0.0;
    double m_dDownX = 0.0;
    double m_dDownY = 0.0;
    double m_dDownAngle = 0.0;
    double m_dDownRadius = 0.0;
};

}  // namespace orvex
