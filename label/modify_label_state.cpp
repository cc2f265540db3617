/*
 * Routes the handle events of one selected label to one of two gestures. The press and the pointer
 * feedback both fetch the handle by its id into m_LastHandle and switch on its hndlOperationType:
 * leader insert and move handles belong to CMoveLeaderVertex, an inert corner to nothing, and the
 * default case to CDragLabelState. BeginDrag and BeginEditLeaderVertex make the next state, which
 * the event gives back as its result. The two switches must stay in step, or the prompt would
 * promise a different gesture from the one a press starts.
 */
#include "label/modify_label_state.h"

#include "command/pointers.h"
#include "label/drag_label_state.h"
#include "label/move_leader_vertex.h"
#include "services/app_services.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

bool CModifyLabelState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                   const StatePtr& /*oPrevState*/) {
    return InitialiseWith(oAppSrv, oMouse, [&] { return InitialiseHandles(); });
}

StatePtr CModifyLabelState::BeforeHandleModified(const ObjectPtr& /*Graphic*/, int32_t HandleId,
                                                 bool& IsValid) {
    return Event("BeforeHandleModified", [&](StatePtr& result) {
        // Set before the handle is fetched, so a failed fetch or an inert corner leaves the press
        // untaken. It turns true even when BeginDrag reports a failure and hands back this state.
        IsValid = false;
        FetchHandle(HandleId);
        switch (m_LastHandle.hndlOperationType) {
            case hndlInsertLeaderVertex:
            case hndlMoveLeaderVertex:
                result = BeginEditLeaderVertex(m_LastHandle);
                IsValid = true;
                break;
            case hndlnoMode:
                break;  // an inert corner: the press is not taken
            default:
                // This event brings no coordinates, so the drag is gripped at the handle's own
                // model point.
                result = BeginDrag(m_LastHandle.modelX, m_LastHandle.modelY);
                IsValid = true;
                break;
        }
    });
}

StatePtr CModifyLabelState::LocateHandleOnInitialSelection(double CursorPointX, double CursorPointY,
                                                           ObjectPtr& Graphic, int32_t& HandleId) {
    return Event("LocateHandleOnInitialSelection", [&](StatePtr& result) {
        LocateHandle(CursorPointX, CursorPointY, Graphic, HandleId);
        if (!m_oSelectedObject) {
            return;
        }
        // The press that selects the label always starts a drag.
        if (m_LastHandle.hndlOperationType == hndlnoMode) {
            result = BeginDrag(CursorPointX, CursorPointY);
        } else {
            // Leader handles come here too: a first press on one at (5, 3) drags the label,
            // gripped at (5, 3), and starts no vertex edit.
            result = BeginDrag(m_LastHandle.modelX, m_LastHandle.modelY);
        }
        Graphic = m_oSelectedObject;
    });
}

StatePtr CModifyLabelState::MouseDown(int16_t Button, int16_t /*Shift*/, double X, double Y,
                                      double /*z*/, const ObjectPtr& /*Window*/,
                                      int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseDown", [&](StatePtr& result) {
        // The hit test writes into a local, not into m_LastHandle; just its yes or no is used.
        handleInfo scratch;
        const bool onHandle = Handles().LocateHandle(X, Y, scratch);
        // A press on a handle was taken by BeforeHandleModified, which comes first.
        if (!onHandle && Button != platform::igMouseRightButton) {
            result = BeginDrag(X, Y);
        }
    });
}

StatePtr CModifyLabelState::UpdateHandleCursor(const ObjectPtr& /*Graphic*/, int32_t HandleId,
                                               bool& UseDefault) {
    return Event("UpdateHandleCursor", [&](StatePtr&) {
        UseDefault = false;
        FetchHandle(HandleId);
        switch (m_LastHandle.hndlOperationType) {
            case hndlInsertLeaderVertex:
                ShowHandleFeedback(kPointerCross, "Label Modify - Insert leader line vertex",
                                   "Drag handle to insert a new vertex");
                break;
            case hndlMoveLeaderVertex:
                ShowHandleFeedback(kPointerCross, "Label Modify - Move leader line vertex",
                                   "Drag handle to move vertex");
                break;
            case hndlnoMode:
                break;  // an inert corner leaves pointer, caption and prompt as they are
            default:
                ShowHandleFeedback(kPointerMove, "Label Modify - Move",
                                   "Drag handle to Move Label");
                break;
        }
    });
}

ObjectPtr CModifyLabelState::SelectedObject() {
    return m_oSelectedObject;
}

void CModifyLabelState::SelectedObject(const ObjectPtr& RHS) {
    const bool readOnly = false;
    // The new object is stored inside the callback, so the member still holds the old one when
    // TakeHandleObject is entered.
    TakeHandleObject(RHS, m_oSelectedObject, readOnly, [&](const ObjectPtr& oObject) {
        m_oSelectedObject = oObject;
        return ActiveObject{m_oSelectedObject, nullptr};
    });
}

StatePtr CModifyLabelState::BeginDrag(double X, double Y) {
    return BeginGesture<CDragLabelState>(
        "BeginDrag", kCannotInitialiseError, "Cannot initialise CDragLabelState object",
        m_oSelectedObject, [&](CDragLabelState& drag) { drag.SetReferencePoint(X, Y); });
}

StatePtr CModifyLabelState::BeginEditLeaderVertex(const handleInfo& handle) {
    return BeginGesture<CMoveLeaderVertex>("BeginEditLeaderVertex", kCannotInitialiseError,
                                           "Cannot initialise BeginEditLeaderVertex object",
                                           m_oSelectedObject, [&](CMoveLeaderVertex& edit) {
                                               // Without a leader, PrepareLeaderVertexEdit answers
                                               // false and sets nothing up. An insert handle with
                                               // lVertexIndex 2 at (4, 1) makes the press insert
                                               // vertex 2 there, ahead of the old vertex 2; the
                                               // edit then measures from vertices 1 and 3.
                                               return PrepareLeaderVertexEdit(
                                                   edit, GetLeader(handle), handle);
                                           });
}

ObjectPtr CModifyLabelState::GetLeader(const handleInfo& handle) {
    return LeaderOf(m_oSelectedObject, handle).Get();
}

}  // namespace orvex
