#include "command/read_only_doc_state.h"

#include "command/handle_state.h"
#include "services/app_services.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

bool CReadOnlyDocState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                   const StatePtr& /*oPrevState*/) {
    return InitialiseWith(oAppSrv, oMouse, [&] {
        // Each run makes a new helper, so a repeated set-up does not go on with one whose own
        // Initialise failed half-way.
        m_oHandleHelper = std::make_shared<CHandleHelper>();
        AppServices& services = Ref(m_oAppSrv);
        m_oHandleHelper->Initialise(services.App(), services.GeometryServices());
    });
}

void CReadOnlyDocState::Terminate() {
    TraceMember("Terminate");
    // What a set-up that failed part-way did not make is not ended.
    Guarded(ProcedureText("Terminate"), Help::None, [&] {
        if (m_oHandleHelper) {
            m_oHandleHelper->Terminate();
        }
    });
}

StatePtr CReadOnlyDocState::Activate() {
    return Event("Activate", [&](StatePtr&) {
        // The window is asked for at each activation instead of being kept from Initialise, so the
        // helper gets the one active now.
        Ref(m_oHandleHelper).Activate(Ref(m_oAppSrv).App().ActiveWindow());
    });
}

StatePtr CReadOnlyDocState::DeActivate() {
    return Event("Deactivate", [&](StatePtr&) { Ref(m_oHandleHelper).DeActivate(); });
}

StatePtr CReadOnlyDocState::BeforeHandleModified(const ObjectPtr&, int32_t, bool& IsValid) {
    return RefuseAnswering("BeforeHandleModified", IsValid, false);
}

StatePtr CReadOnlyDocState::DisplayHandles() {
    return Event("DisplayHandles", [&](StatePtr&) {
        CHandleHelper& handles = Ref(m_oHandleHelper);
        // Cleared before the test, so that with no object selected the old handles still
        // disappear.
        handles.ClearDisplay();
        if (m_oSelectedObject) {
            // No size test: a read-only object shows its handles however small it is.
            handles.UpdateHandles(m_oAppSrv, m_oSelectedObject);
            // Comes after UpdateHandles, which has just been given the object whose handles are to
            // be shown.
            handles.DisplayAllHandles();
        }
    });
}

StatePtr CReadOnlyDocState::EraseHandles() {
    return Event("EraseHandles", [&](StatePtr&) { Ref(m_oHandleHelper).ClearDisplay(); });
}

StatePtr CReadOnlyDocState::LocateHandleOnInitialSelection(double, double, ObjectPtr&, int32_t&) {
    // Not an error here, unlike a mouse press: the outputs stay untouched and nothing is reported.
    return Ignore("LocateHandleOnInitialSelection");
}

StatePtr CReadOnlyDocState::LocateHandle(double, double, ObjectPtr&, int32_t&) {
    return Ignore("LocateHandle");
}

StatePtr CReadOnlyDocState::MouseDown(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                      int32_t, const ObjectPtr&) {
    return Refuse("MouseDown");
}

StatePtr CReadOnlyDocState::MouseDrag(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                      int16_t, int32_t, const ObjectPtr&) {
    return Refuse("MouseDrag");
}

StatePtr CReadOnlyDocState::MouseMove(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                      int32_t, const ObjectPtr&) {
    return Refuse("MouseMove");
}

StatePtr CReadOnlyDocState::MouseUp(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                    int32_t, const ObjectPtr&) {
    return Refuse("MouseUp");
}

StatePtr CReadOnlyDocState::ObjectSelected(const ObjectPtr&, double, double) {
    return Event("ObjectSelected", [&](StatePtr& result) { result = SelectSetContentsModified(); });
}

StatePtr CReadOnlyDocState::SelectSetContentsModified() {
    return HandOver("SelectSetContentsModified");
}

StatePtr CReadOnlyDocState::UpdateHandleCursor(const ObjectPtr&, int32_t, bool& UseDefault) {
    return RefuseAnswering("UpdateHandleCursor", UseDefault, false);
}

ObjectPtr CReadOnlyDocState::SelectedObject() {
    return m_oSelectedObject;
}

void CReadOnlyDocState::SelectedObject(const ObjectPtr& RHS) {
    const bool readOnly = true;
    m_take.Keep(SelectHandleObject(PropertySetText(), m_oHandleHelper, RHS, m_oSelectedObject,
                                   readOnly, m_take.PartMade(), [&](const ObjectPtr& oObject) {
                                       m_oSelectedObject = oObject;
                                       return ActiveObject{m_oSelectedObject, nullptr};
                                   }));
}

void CReadOnlyDocState::ClearHandleDisplay() {
    if (m_oHandleHelper) {
        m_oHandleHelper->ClearDisplay();
    }
}

}  // namespace orvex
