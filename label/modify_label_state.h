// The state of one selected smart label in a writable document: it shows the handles of the
// label and of its leader lines, tells the user what the handle under the pointer does, and
// turns a press into the label drag or the leader-vertex edit. The object model's event
// handler is off from Initialise to Terminate.
#pragma once

#include <memory>

#include "command/handle_helper.h"
#include "command/state_base.h"
#include "services/guards.h"

namespace orvex {

class CModifyLabelState final : public CStateBase {
  public:
    CModifyLabelState() noexcept : CStateBase("CModifyLabelState") {}

    bool Initialise(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                    const StatePtr& oPrevState) override;
    void Terminate() override;
    StatePtr Activate() override;
    StatePtr DeActivate() override;
    StatePtr BeforeHandleModified(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                  bool& IsValid) override;
    StatePtr DisplayHandles() override;
    StatePtr EraseHandles() override;
    StatePtr LocateHandleOnInitialSelection(double CursorPointX, double CursorPointY,
                                            platform::ObjectPtr& Graphic,
                                            int32_t& HandleId) override;
    StatePtr LocateHandle(double CursorPointX, double CursorPointY, platform::ObjectPtr& Graphic,
                          int32_t& HandleId) override;
    StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                     const platform::ObjectPtr& Window, int32_t KeyPointType,
                     const platform::ObjectPtr& Graphic) override;
    StatePtr ObjectSelected(const platform::ObjectPtr& Graphic, double LocatePointX,
                            double LocatePointY) override;
    StatePtr SelectSetContentsModified() override;
    StatePtr UpdateHandleCursor(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                bool& UseDefault) override;
    platform::ObjectPtr SelectedObject() override;
    void SelectedObject(const platform::ObjectPtr& RHS) override;

    // For diagnostics: the state's handle manager (none before Initialise) and the record of
    // the handle last located or fetched.
    const std::shared_ptr<CHandleHelper>& HandleHelper() const noexcept { return m_oHandleHelper; }
    const handleInfo& LastHandle() const noexcept { return m_LastHandle; }

  private:
    void ClearHandleDisplay() override;

    // The label drag gripping (X, Y); this state after a reported failure.
    StatePtr BeginDrag(double X, double Y);
    // The edit of a leader line's vertex for a leader handle; this state after a reported
    // failure.
    StatePtr BeginEditLeaderVertex(const handleInfo& handle);
    // The label's leader line that the handle names, or none.
    platform::ObjectPtr GetLeader(const handleInfo& handle);

    platform::ObjectPtr m_oSelectedObject;
    std::shared_ptr<CHandleHelper> m_oHandleHelper;
    handleInfo m_LastHandle;
    CEventHandlerExcursion m_oEventHandlerExcursion;
    bool m_bTerminated = false;
};

}  // namespace orvex
