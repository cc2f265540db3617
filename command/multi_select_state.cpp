/*
 * Answers the events of a multiple selection, mostly by doing nothing or by reporting that there
 * is no handle. The shared part comes first; the two final classes differ in the mouse buttons,
 * the drag, the handle cursor and Terminate. Each event member runs inside Event, directly or
 * through Ignore, Refuse or HandOver, so a failure is reported and a state is still answered. The
 * editable state carries one thing from event to event, the server synchronisation, which a press
 * starts and a release or Terminate finishes.
 */
#include "command/multi_select_state.h"

#include "services/app_services.h"

namespace orvex {

using platform::ObjectPtr;

// Both states

bool CSeveralSelectedState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                       const StatePtr& /*oPrevState*/) {
    return InitialiseWith(oAppSrv, oMouse);
}

StatePtr CSeveralSelectedState::Activate() {
    return Ignore("Activate");
}

StatePtr CSeveralSelectedState::DeActivate() {
    return Ignore("Deactivate");
}

StatePtr CSeveralSelectedState::BeforeHandleModified(const ObjectPtr&, int32_t, bool& IsValid) {
    // Answered without a report, unlike the states that refuse this event: the modification is
    // turned down, but the event is not treated as an error.
    return Event("BeforeHandleModified", [&](StatePtr&) { IsValid = false; });
}

StatePtr CSeveralSelectedState::DisplayHandles() {
    return Ignore("DisplayHandles");
}

StatePtr CSeveralSelectedState::EraseHandles() {
    return Ignore("EraseHandles");
}

StatePtr CSeveralSelectedState::LocateHandleOnInitialSelection(double, double, ObjectPtr& Graphic,
                                                               int32_t& HandleId) {
    // Both outputs are overwritten, so a handle or object that the caller had from an earlier
    // locate does not survive the call.
    return Event("LocateHandleOnInitialSelection", [&](StatePtr&) {
        HandleId = 0;
        Graphic = nullptr;
    });
}

StatePtr CSeveralSelectedState::LocateHandle(double, double, ObjectPtr& Graphic,
                                             int32_t& HandleId) {
    return Event("LocateHandle", [&](StatePtr&) {
        HandleId = 0;
        Graphic = nullptr;
    });
}

StatePtr CSeveralSelectedState::MouseMove(int16_t, int16_t, double, double, double,
                                          const ObjectPtr&, int32_t, const ObjectPtr&) {
    return Ignore("MouseMove");
}

StatePtr CSeveralSelectedState::ObjectSelected(const ObjectPtr&, double, double) {
    // Virtual call inside the outer Event: the inner result, usually the next state, replaces this
    // state as the answer. Both members write a trace line.
    return Event("ObjectSelected", [&](StatePtr& result) { result = SelectSetContentsModified(); });
}

StatePtr CSeveralSelectedState::SelectSetContentsModified() {
    // HandOver calls the Terminate of the final class, so an open synchronisation is finished
    // before the next state is asked for.
    return HandOver("SelectSetContentsModified");
}

ObjectPtr CSeveralSelectedState::SelectedObject() {
    // SetUpState reads this back after giving the object and compares the two to decide whether
    // the set-up is complete.
    return nullptr;
}

void CSeveralSelectedState::SelectedObject(const ObjectPtr& /*RHS*/) {}

// Several objects in an editable document: server synchronisation from press to release.

void CMultiSelectState::Terminate() {
    TraceMember("Terminate");
    // Covers a state that ends between press and release. It also runs after a normal release, so
    // Finish must accept a call when nothing is started.
    Guarded(ProcedureText("Terminate"), Help::None, [&] { m_oServerSync.Finish(); });
}

StatePtr CMultiSelectState::MouseDown(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                      int32_t, const ObjectPtr&) {
    return Event("MouseDown",
                 [&](StatePtr&) { m_oServerSync.Start(platform::Ref(m_oAppSrv).QVApp()); });
}

StatePtr CMultiSelectState::MouseDrag(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                      int16_t, int32_t, const ObjectPtr&) {
    // The refusal leaves the synchronisation as the press set it; the release still has to finish
    // it.
    return Refuse("MouseDrag");
}

StatePtr CMultiSelectState::MouseUp(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                    int32_t, const ObjectPtr&) {
    return Event("MouseUp", [&](StatePtr&) { m_oServerSync.Finish(); });
}

StatePtr CMultiSelectState::UpdateHandleCursor(const ObjectPtr&, int32_t, bool& UseDefault) {
    return Event("UpdateHandleCursor", [&](StatePtr&) { UseDefault = true; });
}

// Several objects in a read-only document: nothing but following the selection.

void CRdOnlyMultSelectState::Terminate() {
    // Nothing was started by a press here, so there is nothing to finish.
    TraceMember("Terminate");
}

StatePtr CRdOnlyMultSelectState::MouseDown(int16_t, int16_t, double, double, double,
                                           const ObjectPtr&, int32_t, const ObjectPtr&) {
    return Ignore("MouseDown");
}

StatePtr CRdOnlyMultSelectState::MouseDrag(int16_t, int16_t, double, double, double,
                                           const ObjectPtr&, int16_t, int32_t, const ObjectPtr&) {
    return Ignore("MouseDrag");
}

StatePtr CRdOnlyMultSelectState::MouseUp(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                         int32_t, const ObjectPtr&) {
    return Ignore("MouseUp");
}

StatePtr CRdOnlyMultSelectState::UpdateHandleCursor(const ObjectPtr&, int32_t, bool& UseDefault) {
    return Event("UpdateHandleCursor", [&](StatePtr&) { UseDefault = false; });
}

}  // namespace orvex
