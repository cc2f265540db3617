// The state while one flow arrow is selected: it shows the handles of the arrow's glue (the
// smart label that carries the arrow symbol), gives every handle that does anything the move
// pointer, caption and prompt, and turns a press into the slide of the arrow along its
// connector. It follows the selection like the other modify states.
#pragma once

#include <cstdint>
#include <memory>

#include "command/handle_state.h"
#include "platform/rad2d.h"

namespace orvex {

class CModifyArrowState final : public CHandleStateBase {
  public:
    CModifyArrowState() noexcept : CHandleStateBase("CModifyArrowState") {}

    bool Initialise(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                    const StatePtr& oPrevState) override;
    StatePtr BeforeHandleModified(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                  bool& IsValid) override;
    StatePtr LocateHandleOnInitialSelection(double CursorPointX, double CursorPointY,
                                            platform::ObjectPtr& Graphic,
                                            int32_t& HandleId) override;
    StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr UpdateHandleCursor(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                bool& UseDefault) override;
    platform::ObjectPtr SelectedObject() override { return m_oSelectedObject.Get(); }
    void SelectedObject(const platform::ObjectPtr& RHS) override;

    // The graphic's parent when it is a smart label; none otherwise and after a reported failure
    // (noted, see COutcomes).
    rad2d::SmartLabel ParentSmartLabel(const platform::ObjectPtr& oGraphic);
    // The arrow's glue (none without one), for diagnostics.
    const rad2d::SmartLabel& Glue() const noexcept { return m_oGlue; }

  private:
    platform::ObjectPtr HandleObject() const override { return m_oGlue.Get(); }
    // Creates and prepares the slide; answers it, or this state after a reported failure.
    StatePtr BeginDrag();

    rad2d::Symbol2d m_oSelectedObject;
    rad2d::SmartLabel m_oGlue;
};

}  // namespace orvex
