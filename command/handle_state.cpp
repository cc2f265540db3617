#include "command/handle_state.h"

#include <utility>

#include "services/app_services.h"
#include "services/leader_manager.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

Outcome SelectHandleObject(std::string_view procedure,
                           const std::shared_ptr<CHandleHelper>& oHandleHelper,
                           const ObjectPtr& RHS, const ObjectPtr& oSelected, bool readOnly,
                           bool anew, const std::function<ActiveObject(const ObjectPtr&)>& select) {
    Outcome sets = Outcome::Made;
    const Outcome taken = Attempt(procedure, Help::None, [&] {
        if (!RHS) {
            Ref(oHandleHelper).TerminateActiveObject();
            select(nullptr);
            return;
        }
        if (!anew && platform::SameObject(RHS, oSelected)) {
            return;
        }
        CHandleHelper& handles = Ref(oHandleHelper);
        handles.TerminateActiveObject();
        const ActiveObject active = select(RHS);
        sets = handles.InitialiseActiveObject(active.object, readOnly, active.parentLabel);
    });
    return Worse(taken, sets);
}

void CHandleStateBase::TakeHandleObject(
    const ObjectPtr& RHS, const ObjectPtr& oSelected, bool readOnly,
    const std::function<ActiveObject(const ObjectPtr&)>& select) {
    const COutcomes record;
    m_take.Keep(record.FailedOr(SelectHandleObject(
        PropertySetText(), m_oHandleHelper, RHS, oSelected, readOnly, m_take.PartMade(), select)));
}

Outcome CHandleStateBase::InitialiseHandles() {
    m_oHandleHelper = std::make_shared<CHandleHelper>();
    // The services first: without them nothing below is reached.
    AppServices& services = Ref(m_oAppSrv);
    m_oHandleHelper->Initialise(services.App(), services.GeometryServices());
    m_oHandleHelper->ClearHandleInfo(m_LastHandle);
    return m_oEventHandlerExcursion.Start(m_oAppSrv->QVApp(), false);
}

void CHandleStateBase::Terminate() {
    TraceMember("Terminate");
    // What a set-up that failed part-way did not make is not ended.
    Guarded(ProcedureText("Terminate"), Help::None, [&] {
        m_oEventHandlerExcursion.Finish();
        if (m_oHandleHelper) {
            Handles().Terminate();
        }
    });
}

StatePtr CHandleStateBase::Activate() {
    return Event("Activate", [&](StatePtr&) {
        Handles().Activate(Ref(m_oAppSrv).App().ActiveWindow());
        Handles().ClearHandleInfo(m_LastHandle);
    });
}

StatePtr CHandleStateBase::DeActivate() {
    return Event("Deactivate", [&](StatePtr&) { Handles().DeActivate(); });
}

StatePtr CHandleStateBase::DisplayHandles() {
    return Event("DisplayHandles", [&](StatePtr&) {
        // A display that a host call's failure left part-made is made once more at once, as a
        // guard's restore is; one that fails again waits for the next event.
        Attempt(ProcedureText("DisplayHandles"), Help::None, [&] { ShowHandles(); });
        if (m_bShowHandlesAgain) {
            ShowHandles();
        }
    });
}

void CHandleStateBase::ShowHandles() {
    CHandleHelper& handles = Handles();
    // The manager's procedures report their own failures and go on: what they came to is noted.
    const COutcomes record;
    try {
        handles.ClearDisplay();
        const ObjectPtr object = HandleObject();
        if (object &&
            !handles.GraphicTooSmallForHandles(Ref(m_oAppSrv).App().ActiveWindow(), object)) {
            handles.UpdateHandles(m_oAppSrv, object);
            handles.DisplayAllHandles();
        }
    } catch (...) {
        m_bShowHandlesAgain = ClassifyCurrentException() == Cause::Failure;
        throw;
    }
    m_bShowHandlesAgain = record.Worst() == Outcome::Failed;
}

void CHandleStateBase::BeforeEvent(std::string_view member) {
    if (!std::exchange(m_bShowHandlesAgain, false) || member == "DisplayHandles" ||
        member == "EraseHandles" || member == "ObjectSelected" ||
        member == "SelectSetContentsModified") {
        return;
    }
    // Once only: a display that fails again waits for the host's next request.
    Guarded(ProcedureText(member), Help::None, [&] { ShowHandles(); });
    m_bShowHandlesAgain = false;
}

StatePtr CHandleStateBase::EraseHandles() {
    return Event("EraseHandles", [&](StatePtr&) { Handles().ClearDisplay(); });
}

StatePtr CHandleStateBase::LocateHandle(double CursorPointX, double CursorPointY,
                                        ObjectPtr& Graphic, int32_t& HandleId) {
    return Event("LocateHandle", [&](StatePtr&) {
        CHandleHelper& handles = Handles();
        handles.ClearHandleInfo(m_LastHandle);
        HandleId = m_LastHandle.HandleId;
        Graphic = nullptr;
        const rad2d::Application app = Ref(m_oAppSrv).App();
        // The window's tolerance and the pointer's point: what cannot be read is reported and
        // the search goes on (with the tolerance as it was, at the event's point), so a press
        // still finds the handle under it.
        const std::string procedure = ProcedureText("LocateHandle");
        // The tolerance decides which handle a press takes: one that could not be read is read
        // once more at once.
        AttemptTwice(procedure, Help::None, [&] { handles.Activate(app.ActiveWindow()); });
        double x = CursorPointX;
        double y = CursorPointY;
        Guarded(procedure, Help::None, [&] { LocatePoint(x, y); });
        if (handles.LocateHandle(x, y, m_LastHandle)) {
            Graphic = HandleObject();
            HandleId = m_LastHandle.HandleId;
        }
        app.StatusBar("");
    });
}

StatePtr CHandleStateBase::MouseDrag(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                     int16_t, int32_t, const ObjectPtr&) {
    return Refuse("MouseDrag");
}

StatePtr CHandleStateBase::MouseMove(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                     int32_t, const ObjectPtr&) {
    return Ignore("MouseMove");
}

StatePtr CHandleStateBase::MouseUp(int16_t Button, int16_t, double, double, double,
                                   const ObjectPtr&, int32_t, const ObjectPtr&) {
    return Event("MouseUp", [&](StatePtr&) {
        if (Button == platform::igMouseRightButton) {
            Ref(m_oAppSrv).App().StartCommand(std::string(kContextMenuProgId));
        }
    });
}

StatePtr CHandleStateBase::ObjectSelected(const ObjectPtr&, double, double) {
    // The graphic and the point are ignored: what is now selected decides the next state, just as
    // when the selection set changes.
    return Event("ObjectSelected", [&](StatePtr& result) { result = SelectSetContentsModified(); });
}

StatePtr CHandleStateBase::SelectSetContentsModified() {
    return HandOver("SelectSetContentsModified");
}

void CHandleStateBase::FetchHandle(int32_t HandleId) {
    Handles().GetHandle(HandleId, m_LastHandle);
}

void CHandleStateBase::ShowHandleFeedback(std::optional<int32_t> pointer,
                                          std::optional<std::string_view> caption,
                                          std::optional<std::string_view> prompt) const {
    if (pointer) {
        m_oMouse.MousePointer(*pointer);
    }
    if (caption) {
        m_oMouse.SetCursorCaption(std::string(*caption));
    }
    // Empty text still counts as a prompt and blanks the status bar; only a missing value leaves
    // the old text standing.
    if (prompt) {
        Ref(m_oAppSrv).App().StatusBar(std::string(*prompt));
    }
}

rad2d::LineString2d CHandleStateBase::LeaderOf(const ObjectPtr& oSmartLabel,
                                               const handleInfo& handle) {
    // The edit a press starts needs its leader: a lookup that a host call's failure kept from
    // answering is made once more at once.
    rad2d::LineString2d leader;
    AttemptTwice(ProcedureText("GetLeader"), Help::None, [&] {
        leader = {};
        CLeaderManager manager;
        manager.Initialise(oSmartLabel);
        leader = manager.GetLeader(handle.lLeaderId);
        manager.Terminate();
    });
    return leader;
}

ObjectPtr CHandleStateBase::ParentLabelOf(const ObjectPtr& oGraphic) {
    const ObjectPtr parent = rad2d::DrawingObject(oGraphic).Parent();
    // The parent is tested for null first, because its type can be asked only of an existing
    // object.
    if (parent && rad2d::DrawingObject(parent).Type() == rad2d::kTypeSmartLabel) {
        return parent;
    }
    return nullptr;
}

void CHandleStateBase::ClearHandleDisplay() {
    if (m_oHandleHelper) {
        Handles().ClearDisplay();
    }
}

}  // namespace orvex
