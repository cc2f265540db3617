// The states of a selection of several objects, which the command does not edit: they show no
// handles and follow the selection. In an editable document the object model's server
// synchronisation is kept on from each press to its release; in a read-only one nothing else
// happens.
#pragma once

#include "command/state_base.h"
#include "services/guards.h"

namespace orvex {

class CSeveralSelectedState : public CStateBase {
  public:
    bool Initialise(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                    const StatePtr& oPrevState) override;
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
    StatePtr MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr ObjectSelected(const platform::ObjectPtr& Graphic, double LocatePointX,
                            double LocatePointY) override;
    StatePtr SelectSetContentsModified() override;
    platform::ObjectPtr SelectedObject() override;
    void SelectedObject(const platform::ObjectPtr& RHS) override;
    bool KeepsObject() const noexcept override { return false; }

  protected:
    using CStateBase::CStateBase;
};

// Press and release must reach the same instance, since the synchronisation that one starts and
// the other finishes is a member of it.
class CMultiSelectState final : public CSeveralSelectedState {
  public:
    CMultiSelectState() noexcept : CSeveralSelectedState("CMultiSelectState") {}

    void Terminate() override;
    StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                     const platform::ObjectPtr& Window, int32_t KeyPointType,
                     const platform::ObjectPtr& Graphic) override;
    StatePtr UpdateHandleCursor(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                bool& UseDefault) override;

  private:
    // Held by value, so each state has its own and it is destroyed with the state. MouseDown
    // starts it; MouseUp and Terminate both finish it.
    CServerSyncExcursion m_oServerSync;
};

// Keeps no data of its own beyond what the base classes hold.
class CRdOnlyMultSelectState final : public CSeveralSelectedState {
  public:
    // This text differs from the class name, and it is the one that appears in trace lines and
    // error reports.
    CRdOnlyMultSelectState() noexcept : CSeveralSelectedState("CReadOnlyMultiSelectState") {}

    void Terminate() override;
    StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                     const platform::ObjectPtr& Window, int32_t KeyPointType,
                     const platform::ObjectPtr& Graphic) override;
    StatePtr UpdateHandleCursor(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                bool& UseDefault) override;
};

}  // namespace orvex
