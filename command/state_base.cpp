#include "command/state_base.h"

#include <utility>

#include "command/initial_state.h"
#include "command/state_factory.h"
#include "platform/error.h"
#include "platform/rad2d.h"
#include "services/app_services.h"

namespace orvex {

namespace {

// The states that exist now.
size_t g_liveStates = 0;

}  // namespace

CStateBase::CStateBase(std::string_view classText) noexcept : m_classText(classText) {
    ++g_liveStates;
    TraceMember("Class_Initialize");
}

CStateBase::~CStateBase() {
    TraceMember("Class_Terminate");
    --g_liveStates;
}

size_t CStateBase::LiveStates() noexcept {
    return g_liveStates;
}

StatePtr CStateBase::Idle(int32_t /*Count*/, bool& /*More*/) {
    TraceMember("Idle");
    return Self();
}

StatePtr CStateBase::KeyDown(int16_t& /*KeyCode*/, int16_t /*Shift*/) {
    TraceMember("KeyDown");
    return Self();
}

StatePtr CStateBase::KeyPress(int16_t& /*KeyAscii*/) {
    TraceMember("KeyPress");
    return Self();
}

StatePtr CStateBase::KeyUp(int16_t& /*KeyCode*/, int16_t /*Shift*/) {
    TraceMember("KeyUp");
    return Self();
}

void CStateBase::TraceMember(std::string_view member, std::string_view note) const noexcept {
    Trace(m_classText, member, note);
}

std::string CStateBase::ProcedureText(std::string_view member) const {
    std::string text(m_classText);
    text += member == "Deactivate" ? "_" : "::";
    text += member;
    return text;
}

std::string CStateBase::PropertySetText() const {
    return "Property Set " + std::string(m_classText) + "::SelectedObject";
}

StatePtr CStateBase::Refuse(std::string_view member) noexcept {
    return Event(member, [&](StatePtr&) { ReportInvalidEvent(member); });
}

void CStateBase::ReportInvalidEvent(std::string_view member) const {
    std::string description = "Invalid event ";
    description += member;
    description += " for state ";
    description += m_classText;
    ReportError(platform::Error(kInvalidEventError, std::move(description)), ProcedureText(member),
                Help::None);
}

StatePtr CStateBase::HandOver(std::string_view member) noexcept {
    return Event(member, [&](StatePtr& result) {
        m_bHandOverPending = false;
        // A display that cannot be cleared, or a state that cannot end cleanly, is reported, and
        // the selection still reaches the factory: the next state follows the user.
        const std::string procedure = ProcedureText(member);
        Guarded(procedure, Help::None, [&] { ClearHandleDisplay(); });
        Guarded(procedure, Help::None, [&] { Terminate(); });
        platform::ObjectPtr selected;
        // A choice that a failed read decided is no answer to the selection: whichever state is
        // current after it follows the selection again (the control makes the event again).
        bool failed = false;
        StatePtr next =
            StateManagementServices::NewStateForActiveDocument(m_oAppSrv, selected, &failed);
        std::optional<platform::ObjectPtr> given = selected;
        if (!next && EndsWithTerminate()) {
            // The factory gave no state (the active document has no proxy, or the factory
            // failed): a state that has terminated itself must not stay current.
            next = std::make_shared<CInitialState>();
            given.reset();
        }
        if (!next) {
            m_bHandOverPending = failed;
            return;
        }
        result = next;
        SetUpState(next, m_oAppSrv, m_oMouse.Get(), Self(), given);
        if (const auto base = std::dynamic_pointer_cast<CStateBase>(next)) {
            base->m_bHandOverPending = failed;
        }
    });
}

void CStateBase::SetUpState(const StatePtr& state, const AppServicesPtr& oAppSrv,
                            const platform::ObjectPtr& oMouse, const StatePtr& oPrevState,
                            const std::optional<platform::ObjectPtr>& object) {
    bool whole = state->Initialise(oAppSrv, oMouse, oPrevState);
    const auto base = std::dynamic_pointer_cast<CStateBase>(state);
    // A state that could not initialise itself is given its object once it has. Only a state
    // that keeps its object can fail to take it (its setter reported why).
    if (whole && object) {
        state->SelectedObject(*object);
        whole = (base && !base->KeepsObject()) ||
                (platform::SameObject(state->SelectedObject(), *object) &&
                 !(base && base->m_bObjectPartlyTaken));
    }
    if (base) {
        base->m_pendingSetUp.reset();
        if (!whole) {
            base->m_pendingSetUp = PendingSetUp{oAppSrv, oMouse, oPrevState, object};
        }
    }
}

void CStateBase::CompleteSetUp() noexcept {
    if (!m_pendingSetUp) {
        return;
    }
    try {
        const PendingSetUp pending = *std::exchange(m_pendingSetUp, std::nullopt);
        SetUpState(Self(), pending.services, pending.mouse, pending.previous, pending.object);
    } catch (...) {
        ReportCurrentException(ProcedureText("Initialise"), Help::None);
    }
}

StatePtr CStateBase::SelfOrNone() noexcept {
    try {
        return Self();
    } catch (...) {
        return nullptr;
    }
}

StatePtr CGestureStateBase::Activate() {
    return Ignore("Activate");
}

StatePtr CGestureStateBase::DeActivate() {
    return Ignore("Deactivate");
}

StatePtr CGestureStateBase::BeforeHandleModified(const platform::ObjectPtr& /*Graphic*/,
                                                 int32_t /*HandleId*/, bool& IsValid) {
    return Event("BeforeHandleModified", [&](StatePtr&) { IsValid = true; });
}

StatePtr CGestureStateBase::DisplayHandles() {
    return Ignore("DisplayHandles");
}

StatePtr CGestureStateBase::EraseHandles() {
    return Ignore("EraseHandles");
}

StatePtr CGestureStateBase::LocateHandleOnInitialSelection(double /*CursorPointX*/,
                                                           double /*CursorPointY*/,
                                                           platform::ObjectPtr& Graphic,
                                                           int32_t& HandleId) {
    return Event("LocateHandleOnInitialSelection", [&](StatePtr&) {
        Graphic = m_oSelectedObject;
        HandleId = 0;
    });
}

StatePtr CGestureStateBase::LocateHandle(double /*CursorPointX*/, double /*CursorPointY*/,
                                         platform::ObjectPtr& Graphic, int32_t& HandleId) {
    return Event("LocateHandle", [&](StatePtr&) {
        Graphic = m_oSelectedObject;
        HandleId = 0;
    });
}

StatePtr CGestureStateBase::ObjectSelected(const platform::ObjectPtr& /*Graphic*/,
                                           double /*LocatePointX*/, double /*LocatePointY*/) {
    return Refuse("ObjectSelected");
}

StatePtr CGestureStateBase::SelectSetContentsModified() {
    return Refuse("SelectSetContentsModified");
}

void CGestureStateBase::ErasePreviousHandles() {
    if (m_oPrevState) {
        m_oPrevState->EraseHandles();
    }
}

void CGestureStateBase::ShowPreviousHandles() {
    if (m_oPrevState) {
        m_oPrevState->DisplayHandles();
    }
}

void CGestureStateBase::EndGesture(StatePtr& result) const {
    if (m_oPrevState) {
        result = m_oPrevState;
    }
}

void CGestureStateBase::BringUpToDate(std::string_view member, UpdateOrder order) {
    const auto recalculate = [&] { platform::Ref(m_oAppSrv).App().ActiveDocument().Recalculate(); };
    const auto refresh = [&] { platform::Ref(m_oAppSrv).App().Refresh(); };
    if (order == UpdateOrder::RefreshFirst) {
        EndStep(member, refresh);
        EndStep(member, recalculate);
    } else {
        EndStep(member, recalculate);
        EndStep(member, refresh);
    }
}

void CGestureStateBase::KeepEditAtTerminate(const std::function<void()>& clear, UpdateOrder order,
                                            const std::function<void()>& commit) {
    if (clear) {
        EndStep("Terminate", clear);
    }
    if (!m_bChanged) {
        return;
    }
    BringUpToDate("Terminate", order);
    EndStep("Terminate", commit);
}

}  // namespace orvex
