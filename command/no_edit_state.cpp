/*
 * Sets the mouse control up for a state with nothing to modify and then turns events away.
 * Initialise makes the mouse settings, the refusals report each event that should not arrive, and
 * a selection change leads through HandOver to the next state. Activate is not defined here and is
 * left to the derived classes. No object is kept: the SelectedObject set drops what it is given.
 */
#include "command/no_edit_state.h"

#include "services/app_services.h"

namespace orvex {

using platform::ObjectPtr;

bool CNoEditState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                              const StatePtr& /*oPrevState*/) {
    // The settings run after the mouse control has been stored. If one of them fails, Initialise
    // answers false and SetUpState keeps the set-up, so a later try makes all of them again from
    // the first.
    return InitialiseWith(oAppSrv, oMouse, [&] {
        m_oMouse.DragEvents(false);
        m_oMouse.MouseMoveEvents(false);
        m_oMouse.MouseOption('E', int32_t{0});
        m_oMouse.MouseOption('B', int32_t{0});
        m_oMouse.MouseMode(3);
        // The integer width is written out with each value: this option takes a 16-bit 1, the
        // others a 32-bit 0.
        m_oMouse.MouseOption('A', int16_t{1});
        m_oMouse.MouseOption('D', int32_t{0});
    });
}

void CNoEditState::Terminate() {
    TraceMember("Terminate");
}

StatePtr CNoEditState::DeActivate() {
    return Ignore("Deactivate");
}

StatePtr CNoEditState::BeforeHandleModified(const ObjectPtr& /*Graphic*/, int32_t /*HandleId*/,
                                            bool& IsValid) {
    // The answer is set to false before the report is made, so the caller has it even if reporting
    // fails.
    return RefuseAnswering("BeforeHandleModified", IsValid, false);
}

StatePtr CNoEditState::DisplayHandles() {
    return Refuse("DisplayHandles");
}

StatePtr CNoEditState::EraseHandles() {
    return Ignore("EraseHandles");
}

StatePtr CNoEditState::LocateHandleOnInitialSelection(double, double, ObjectPtr&, int32_t&) {
    return Refuse("LocateHandleOnInitialSelection");
}

StatePtr CNoEditState::LocateHandle(double, double, ObjectPtr&, int32_t&) {
    // Graphic and HandleId keep the values that the caller passed in.
    return Refuse("LocateHandle");
}

StatePtr CNoEditState::MouseDown(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                 int32_t, const ObjectPtr&) {
    return Refuse("MouseDown");
}

StatePtr CNoEditState::MouseDrag(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                 int16_t, int32_t, const ObjectPtr&) {
    return Refuse("MouseDrag");
}

StatePtr CNoEditState::MouseMove(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                 int32_t, const ObjectPtr&) {
    return Refuse("MouseMove");
}

StatePtr CNoEditState::MouseUp(int16_t, int16_t, double, double, double, const ObjectPtr&, int32_t,
                               const ObjectPtr&) {
    return Refuse("MouseUp");
}

StatePtr CNoEditState::ObjectSelected(const ObjectPtr& /*Graphic*/, double /*LocatePointX*/,
                                      double /*LocatePointY*/) {
    return Event("ObjectSelected", [&](StatePtr& result) { result = SelectSetContentsModified(); });
}

StatePtr CNoEditState::SelectSetContentsModified() {
    // There is no handle display to clear and Terminate just traces, so this state can stay
    // current when the factory gives none.
    return HandOver("SelectSetContentsModified");
}

StatePtr CNoEditState::UpdateHandleCursor(const ObjectPtr&, int32_t, bool&) {
    return Refuse("UpdateHandleCursor");
}

ObjectPtr CNoEditState::SelectedObject() {
    return nullptr;
}

void CNoEditState::SelectedObject(const ObjectPtr& /*RHS*/) {}

void CNoEditState::ClearPrompt() const {
    platform::Ref(m_oAppSrv).App().StatusBar("");
}

}  // namespace orvex
