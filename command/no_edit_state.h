// The two selection states with nothing to modify, the initial state and the terminating state:
// the same fields, the same igMouse settings and the same answer to every event but Activate.
// They show no handles, refuse every handle and mouse event and follow the selection.
#pragma once

#include "command/state_base.h"

namespace orvex {

class CNoEditState : public CStateBase {
  public:
    bool Initialise(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                    const StatePtr& oPrevState) override;
    void Terminate() override;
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
    bool KeepsObject() const noexcept override { return false; }

  protected:
    using CStateBase::CStateBase;

    // Clears the host's status-bar prompt.
    void ClearPrompt() const;
};

}  // namespace orvex
