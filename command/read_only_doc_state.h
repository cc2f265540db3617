// The state of one object to modify, selected in a read-only document: it shows the handles of a
// read-only object, never locates one, refuses every attempt to edit and follows the selection.
#pragma once

#include <memory>

#include "command/handle_helper.h"
#include "command/state_base.h"

namespace orvex {

// Ties one selected object to the helper that draws its handles, for a document that cannot be
// edited. The object arrives through the SelectedObject set after Initialise has made the helper,
// and DisplayHandles needs both. The private overrides serve HandOver, which first clears the
// display and then terminates the state. Since Terminate takes the helper down, a successor has to
// follow, and HandOver supplies an initial state if the factory has none.
class CReadOnlyDocState final : public CStateBase {
  public:
    // The text is kept as a view, so it has to outlive the state; a string literal does.
    CReadOnlyDocState() noexcept : CStateBase("CReadOnlyDocState") {}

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

    // The state's handle manager (none before Initialise), for diagnostics.
    const std::shared_ptr<CHandleHelper>& HandleHelper() const noexcept { return m_oHandleHelper; }

  private:
    // Without this override the base version does nothing, and the handles would not be cleared
    // before the hand-over.
    void ClearHandleDisplay() override;
    // True because the helper does not come back after Terminate: a state that stayed current
    // would answer DisplayHandles with a terminated helper.
    bool EndsWithTerminate() const noexcept override { return true; }

    // Null until an object is given; DisplayHandles then just clears the display.
    platform::ObjectPtr m_oSelectedObject;
    // Replaced by each Initialise, so a copy taken through HandleHelper() may belong to an earlier
    // set-up.
    std::shared_ptr<CHandleHelper> m_oHandleHelper;
};

}  // namespace orvex
