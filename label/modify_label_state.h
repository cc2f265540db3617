// The state of one selected smart label in a writable document: it shows the handles of the
// label and of its leader lines, tells the user what the handle under the pointer does, and
// turns a press into the label drag or the leader-vertex edit. The object model's event
// handler is off from Initialise to Terminate.
#pragma once

#include <memory>

#include "command/handle_state.h"

namespace orvex {

class CModifyLabelState final : public CHandleStateBase {
  public:
    CModifyLabelState() noexcept : CHandleStateBase("CModifyLabelState") {}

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
    platform::ObjectPtr SelectedObject() override;
    void SelectedObject(const platform::ObjectPtr& RHS) override;

  private:
    platform::ObjectPtr HandleObject() const override { return m_oSelectedObject; }

    // The label drag gripping (X, Y); this state after a reported failure.
    StatePtr BeginDrag(double X, double Y);
    // The edit of a leader line's vertex for a leader handle; this state after a reported
    // failure.
    StatePtr BeginEditLeaderVertex(const handleInfo& handle);
    // The label's leader line that the handle names, or none.
    platform::ObjectPtr GetLeader(const handleInfo& handle);

    platform::ObjectPtr m_oSelectedObject;
};

}  // namespace orvex
