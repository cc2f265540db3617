// The state protocol: the command control hands every command and mouse event to the current
// state through these 22 members, in this order, and makes the state that an event member
// returns the current one.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/object.h"

namespace orvex {

// Separates what a state does on an event from who keeps the current state: an event member
// answers the state to use next, itself to stay or another one to take over. A state is given its
// services, mouse control and predecessor by Initialise first, then its object through the
// SelectedObject set. A selection hand-over calls Terminate on the old state before it asks for
// the new one. Whatever an event has to answer besides the next state goes back through its
// reference parameters.
class AppServices;
class CModifyState;
using StatePtr = std::shared_ptr<CModifyState>;
using AppServicesPtr = std::shared_ptr<AppServices>;

// A state must be owned by a shared_ptr: event members answer the state itself through
// shared_from_this, which throws std::bad_weak_ptr for a state created in any other way, and also
// inside its own constructor.
class CModifyState : public std::enable_shared_from_this<CModifyState> {
  public:
    virtual ~CModifyState() = default;

    // False means that the state is not ready: SetUpState then holds the object back and keeps the
    // arguments for another try.
    virtual bool Initialise(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                            const StatePtr& oPrevState) = 0;
    virtual void Terminate() = 0;
    virtual StatePtr Activate() = 0;
    virtual StatePtr Idle(int32_t Count, bool& More) = 0;
    virtual StatePtr DeActivate() = 0;
    virtual StatePtr KeyDown(int16_t& KeyCode, int16_t Shift) = 0;
    virtual StatePtr KeyPress(int16_t& KeyAscii) = 0;
    virtual StatePtr KeyUp(int16_t& KeyCode, int16_t Shift) = 0;
    virtual StatePtr BeforeHandleModified(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                          bool& IsValid) = 0;
    virtual StatePtr DisplayHandles() = 0;
    virtual StatePtr EraseHandles() = 0;
    virtual StatePtr LocateHandleOnInitialSelection(double CursorPointX, double CursorPointY,
                                                    platform::ObjectPtr& Graphic,
                                                    int32_t& HandleId) = 0;
    virtual StatePtr LocateHandle(double CursorPointX, double CursorPointY,
                                  platform::ObjectPtr& Graphic, int32_t& HandleId) = 0;
    virtual StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                               const platform::ObjectPtr& Window, int32_t KeyPointType,
                               const platform::ObjectPtr& Graphic) = 0;
    virtual StatePtr MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                               const platform::ObjectPtr& Window, int16_t State,
                               int32_t KeyPointType, const platform::ObjectPtr& Graphic) = 0;
    virtual StatePtr MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                               const platform::ObjectPtr& Window, int32_t KeyPointType,
                               const platform::ObjectPtr& Graphic) = 0;
    virtual StatePtr MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                             const platform::ObjectPtr& Window, int32_t KeyPointType,
                             const platform::ObjectPtr& Graphic) = 0;
    virtual StatePtr ObjectSelected(const platform::ObjectPtr& Graphic, double LocatePointX,
                                    double LocatePointY) = 0;
    virtual StatePtr SelectSetContentsModified() = 0;
    virtual StatePtr UpdateHandleCursor(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                        bool& UseDefault) = 0;
    // The get and the set share one name, so a class that declares just one of them hides the
    // other from calls made through that class.
    virtual platform::ObjectPtr SelectedObject() = 0;
    virtual void SelectedObject(const platform::ObjectPtr& RHS) = 0;
};

}  // namespace orvex
