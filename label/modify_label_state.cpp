#include "label/modify_label_state.h"

#include <string>

#include "command/initial_state.h"
#include "label/drag_label_state.h"
#include "label/move_leader_vertex.h"
#include "services/app_services.h"
#include "services/leader_manager.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

namespace {

// The host's context-menu command, started when the right button comes up.
const std::string kContextMenuProgId = std::string("QV380") + "Quessel.ContextMenu";

constexpr int16_t kRightButton = 2;
constexpr int32_t kCrossPointer = 2;
constexpr int32_t kMovePointer = 15;

}  // namespace

bool CModifyLabelState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                   const StatePtr& /*oPrevState*/) {
    return InitialiseWith(oAppSrv, oMouse, [&] {
        m_oHandleHelper = std::make_shared<CHandleHelper>();
        m_oHandleHelper->Initialise(m_oAppSrv->App(), m_oAppSrv->GeometryServices());
        m_oHandleHelper->ClearHandleInfo(m_LastHandle);
        m_oEventHandlerExcursion.Start(m_oAppSrv->QVApp(), false);
    });
}

void CModifyLabelState::Terminate() {
    TraceMember("Terminate");
    m_bTerminated = true;
    Guarded(ProcedureText("Terminate"), Help::None, [&] {
        m_oEventHandlerExcursion.Finish();
        Ref(m_oHandleHelper).Terminate();
    });
}

StatePtr CModifyLabelState::Activate() {
    return Event("Activate", [&](StatePtr&) {
        CHandleHelper& handles = Ref(m_oHandleHelper);
        handles.Activate(Ref(m_oAppSrv).App().ActiveWindow());
        handles.ClearHandleInfo(m_LastHandle);
    });
}

StatePtr CModifyLabelState::DeActivate() {
    return Event("Deactivate", [&](StatePtr&) { Ref(m_oHandleHelper).DeActivate(); });
}

StatePtr CModifyLabelState::BeforeHandleModified(const ObjectPtr& /*Graphic*/, int32_t HandleId,
                                                 bool& IsValid) {
    return Event("BeforeHandleModified", [&](StatePtr& result) {
        IsValid = false;
        Ref(m_oHandleHelper).GetHandle(HandleId, m_LastHandle);
        switch (m_LastHandle.hndlOperationType) {
            case hndlInsertLeaderVertex:
            case hndlMoveLeaderVertex:
                result = BeginEditLeaderVertex(m_LastHandle);
                IsValid = true;
                break;
            case hndlnoMode:
                break;  // an inert corner: the press is not taken
            default:
                result = BeginDrag(m_LastHandle.modelX, m_LastHandle.modelY);
                IsValid = true;
                break;
        }
    });
}

StatePtr CModifyLabelState::DisplayHandles() {
    return Event("DisplayHandles", [&](StatePtr&) {
        CHandleHelper& handles = Ref(m_oHandleHelper);
        handles.ClearDisplay();
        if (m_oSelectedObject && !handles.GraphicTooSmallForHandles(
                                     Ref(m_oAppSrv).App().ActiveWindow(), m_oSelectedObject)) {
            handles.UpdateHandles(m_oAppSrv, m_oSelectedObject);
            handles.DisplayAllHandles();
        }
    });
}

StatePtr CModifyLabelState::EraseHandles() {
    return Event("EraseHandles", [&](StatePtr&) { Ref(m_oHandleHelper).ClearDisplay(); });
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
            result = BeginDrag(m_LastHandle.modelX, m_LastHandle.modelY);
        }
        Graphic = m_oSelectedObject;
    });
}

StatePtr CModifyLabelState::LocateHandle(double CursorPointX, double CursorPointY,
                                         ObjectPtr& Graphic, int32_t& HandleId) {
    return Event("LocateHandle", [&](StatePtr&) {
        CHandleHelper& handles = Ref(m_oHandleHelper);
        handles.ClearHandleInfo(m_LastHandle);
        HandleId = m_LastHandle.HandleId;
        Graphic = nullptr;
        const rad2d::Application app = Ref(m_oAppSrv).App();
        handles.Activate(app.ActiveWindow());
        if (handles.LocateHandle(CursorPointX, CursorPointY, m_LastHandle)) {
            Graphic = m_oSelectedObject;
            HandleId = m_LastHandle.HandleId;
        }
        app.StatusBar("");
    });
}

StatePtr CModifyLabelState::MouseDown(int16_t Button, int16_t /*Shift*/, double X, double Y,
                                      double /*z*/, const ObjectPtr& /*Window*/,
                                      int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseDown", [&](StatePtr& result) {
        handleInfo scratch;
        const bool onHandle = Ref(m_oHandleHelper).LocateHandle(X, Y, scratch);
        // A press on a handle was taken by BeforeHandleModified, which comes first.
        if (!onHandle && Button != kRightButton) {
            result = BeginDrag(X, Y);
        }
    });
}

StatePtr CModifyLabelState::MouseDrag(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                      int16_t, int32_t, const ObjectPtr&) {
    return Refuse("MouseDrag");
}

StatePtr CModifyLabelState::MouseMove(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                      int32_t, const ObjectPtr&) {
    return Ignore("MouseMove");
}

StatePtr CModifyLabelState::MouseUp(int16_t Button, int16_t /*Shift*/, double /*X*/, double /*Y*/,
                                    double /*z*/, const ObjectPtr& /*Window*/,
                                    int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseUp", [&](StatePtr&) {
        if (Button == kRightButton) {
            Ref(m_oAppSrv).App().StartCommand(kContextMenuProgId);
        }
    });
}

StatePtr CModifyLabelState::ObjectSelected(const ObjectPtr& /*Graphic*/, double /*LocatePointX*/,
                                           double /*LocatePointY*/) {
    return Event("ObjectSelected", [&](StatePtr& result) { result = SelectSetContentsModified(); });
}

StatePtr CModifyLabelState::SelectSetContentsModified() {
    StatePtr next = HandOver("SelectSetContentsModified");
    if (m_bTerminated && next.get() == this) {
        // The factory gave no state once this one had ended: a fresh initial state follows the
        // user from here.
        auto initial = std::make_shared<CInitialState>();
        initial->Initialise(m_oAppSrv, m_oMouse.Get(), next);
        initial->SelectedObject(nullptr);
        next = initial;
    }
    return next;
}

StatePtr CModifyLabelState::UpdateHandleCursor(const ObjectPtr& /*Graphic*/, int32_t HandleId,
                                               bool& UseDefault) {
    return Event("UpdateHandleCursor", [&](StatePtr&) {
        UseDefault = false;
        Ref(m_oHandleHelper).GetHandle(HandleId, m_LastHandle);
        const auto show = [&](int32_t pointer, const char* caption, const char* prompt) {
            m_oMouse.MousePointer(pointer);
            m_oMouse.SetCursorCaption(caption);
            Ref(m_oAppSrv).App().StatusBar(prompt);
        };
        switch (m_LastHandle.hndlOperationType) {
            case hndlInsertLeaderVertex:
                show(kCrossPointer, "Label Modify - Insert leader line vertex",
                     "Drag handle to insert a new vertex");
                break;
            case hndlMoveLeaderVertex:
                show(kCrossPointer, "Label Modify - Move leader line vertex",
                     "Drag handle to move vertex");
                break;
            case hndlnoMode:
                break;  // an inert corner leaves pointer, caption and prompt as they are
            default:
                show(kMovePointer, "Label Modify - Move", "Drag handle to Move Label");
                break;
        }
    });
}

ObjectPtr CModifyLabelState::SelectedObject() {
    return m_oSelectedObject;
}

void CModifyLabelState::SelectedObject(const ObjectPtr& RHS) {
    Guarded(PropertySetText(), Help::None, [&] {
        if (!RHS) {
            Ref(m_oHandleHelper).TerminateActiveObject();
            m_oSelectedObject = nullptr;
            return;
        }
        if (platform::SameObject(RHS, m_oSelectedObject)) {
            return;
        }
        CHandleHelper& handles = Ref(m_oHandleHelper);
        handles.TerminateActiveObject();
        m_oSelectedObject = RHS;
        const bool readOnly = false;
        handles.InitialiseActiveObject(m_oSelectedObject, readOnly);
    });
}

void CModifyLabelState::ClearHandleDisplay() {
    Ref(m_oHandleHelper).ClearDisplay();
}

StatePtr CModifyLabelState::BeginDrag(double X, double Y) {
    return BeginGesture<CDragLabelState>(
        "BeginDrag", kCannotInitialiseError, "Cannot initialise CDragLabelState object",
        m_oSelectedObject, [&](CDragLabelState& drag) { drag.SetReferencePoint(X, Y); });
}

StatePtr CModifyLabelState::BeginEditLeaderVertex(const handleInfo& handle) {
    return BeginGesture<CMoveLeaderVertex>(
        "BeginEditLeaderVertex", kCannotInitialiseError,
        "Cannot initialise BeginEditLeaderVertex object", m_oSelectedObject,
        [&](CMoveLeaderVertex& edit) { PrepareLeaderVertexEdit(edit, GetLeader(handle), handle); });
}

ObjectPtr CModifyLabelState::GetLeader(const handleInfo& handle) {
    ObjectPtr leader;
    Guarded(ProcedureText("GetLeader"), Help::None, [&] {
        CLeaderManager manager;
        manager.Initialise(m_oSelectedObject);
        leader = manager.GetLeader(handle.lLeaderId).Get();
        manager.Terminate();
    });
    return leader;
}

}  // namespace orvex
