#include "command/state_base.h"

#include <algorithm>
#include <utility>

#include "command/initial_state.h"
#include "command/selection_answer.h"
#include "command/state_factory.h"
#include "platform/error.h"
#include "platform/rad2d.h"
#include "services/app_services.h"

namespace orvex {

using platform::Ref;

// During construction and destruction the virtual TraceMember call reaches this class's version,
// not an override in a derived class.
CStateBase::CStateBase(std::string_view classText) noexcept : m_classText(classText) {
    TraceMember("Class_Initialize");
}

CStateBase::~CStateBase() {
    // What is still owed gets a last try as the state goes, as a guard's restore does.
    PayOwed();
    TraceMember("Class_Terminate");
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
    // The comparison is exact: "Deactivate" gives "CReadOnlyDocState_Deactivate", while
    // "MouseDown" gives "CReadOnlyDocState::MouseDown". The members therefore pass "Deactivate",
    // not their own spelling DeActivate.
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
    // A press in the read-only document state reads "Invalid event MouseDown for state
    // CReadOnlyDocState", with number 999.
    std::string description = "Invalid event ";
    description += member;
    description += " for state ";
    description += m_classText;
    ReportError(platform::Error(kInvalidEventError, std::move(description)), ProcedureText(member),
                Help::None);
}

StatePtr CStateBase::HandOver(std::string_view member) noexcept {
    return Event(member, [&](StatePtr& result) {
        // A display that cannot be cleared, or a state that cannot end cleanly, is reported, and
        // the selection still reaches the factory: the next state follows the user.
        const std::string procedure = ProcedureText(member);
        Guarded(procedure, Help::None, [&] { ClearHandleDisplay(); });
        Guarded(procedure, Help::None, [&] { Terminate(); });
        platform::ObjectPtr selected;
        // A choice that a failed read kept from being made is made once more at once: the
        // states the command goes through, and the settings they make, are those of the
        // selection.
        std::optional<StatePtr> answer =
            StateManagementServices::NewStateForActiveDocument(m_oAppSrv, selected);
        if (!answer) {
            answer = StateManagementServices::NewStateForActiveDocument(m_oAppSrv, selected);
        }
        // A choice that failed reads kept from being made is no answer to the selection: the
        // control makes the selection event again, for whichever state is current after it.
        CSelectionAnswer::Give(!answer);
        StatePtr next = answer.value_or(nullptr);
        std::optional<platform::ObjectPtr> given = selected;
        if (!next && EndsWithTerminate()) {
            // The factory gave no state (the active document has no proxy, or the factory
            // failed): a state that has terminated itself must not stay current.
            next = std::make_shared<CInitialState>();
            given.reset();
        }
        if (!next) {
            return;
        }
        result = next;
        SetUpState(next, m_oAppSrv, m_oMouse.Get(), Self(), given);
        // What this state still owes, the next one owes.
        if (const auto base = std::dynamic_pointer_cast<CStateBase>(next);
            base && base.get() != this) {
            for (auto& [key, work] : std::exchange(m_owed, {})) {
                base->Owe(key, std::move(work));
            }
        }
    });
}

Outcome CStateBase::GiveObject(const platform::ObjectPtr& object) {
    SelectedObject(object);
    return KeepsObject() && m_take.PartMade() ? Outcome::Failed : Outcome::Made;
}

void CStateBase::Owe(const void* key, std::function<Outcome()> work) {
    const auto same = std::find_if(m_owed.begin(), m_owed.end(),
                                   [&](const auto& owed) { return owed.first == key; });
    if (same != m_owed.end()) {
        same->second = std::move(work);
    } else {
        m_owed.emplace_back(key, std::move(work));
    }
}

void CStateBase::PayOwed() noexcept {
    std::erase_if(m_owed, [](const auto& owed) {
        Outcome paid = Outcome::Made;
        const Outcome raised = QuietAttempt([&] { paid = owed.second(); });
        return Worse(raised, paid) != Outcome::Failed;
    });
}

void CStateBase::SetUpState(const StatePtr& state, const AppServicesPtr& oAppSrv,
                            const platform::ObjectPtr& oMouse, const StatePtr& oPrevState,
                            const std::optional<platform::ObjectPtr>& object) {
    const auto base = std::dynamic_pointer_cast<CStateBase>(state);
    bool initialised = state->Initialise(oAppSrv, oMouse, oPrevState);
    // An Initialise that a host call's failure kept from being made is made once more at once;
    // a state whose Initialise failed again is given its object once its set-up is made again at
    // its next event; one that the data kept from initialising takes it as it is.
    if (!initialised && base && base->m_initialised == Outcome::Failed) {
        initialised = state->Initialise(oAppSrv, oMouse, oPrevState);
    }
    if (!initialised && base && base->m_initialised == Outcome::Failed) {
        base->m_pendingSetUp = PendingSetUp{oAppSrv, oMouse, oPrevState, object, false};
        return;
    }
    if (!base) {
        if (object) {
            state->SelectedObject(*object);
        }
        return;
    }
    base->m_pendingSetUp.reset();
    base->TakeGivenObject(PendingSetUp{oAppSrv, oMouse, oPrevState, object, true});
}

void CStateBase::TakeGivenObject(PendingSetUp setUp) {
    // Only the take is made again when it failed, once more at once and then at the state's next
    // event: what Initialise made stands.
    if (setUp.object && GiveObject(*setUp.object) == Outcome::Failed &&
        GiveObject(*setUp.object) == Outcome::Failed) {
        m_pendingSetUp = std::move(setUp);
    }
}

void CStateBase::CompleteSetUp() noexcept {
    if (!m_pendingSetUp) {
        return;
    }
    try {
        PendingSetUp pending = *std::exchange(m_pendingSetUp, std::nullopt);
        if (pending.initialised) {
            TakeGivenObject(std::move(pending));
        } else {
            SetUpState(Self(), pending.services, pending.mouse, pending.previous.lock(),
                       pending.object);
        }
    } catch (...) {
        ReportCurrentException(ProcedureText("Initialise"), Help::None);
    }
}

// BeginGesture calls this outside its guarded part and is noexcept, so an exception from Self()
// would end the program; null is answered instead.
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
    // Unlike the selection states, this does not go on to SelectSetContentsModified, so the
    // gesture keeps its object.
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

CStagedSetUp::Step CGestureStateBase::EraseStep() {
    return [this] { ErasePreviousHandles(); };
}

CStagedSetUp::Step CGestureStateBase::ReadAgainStep() {
    return [this] {
        if (m_take.PartMade() && m_oSelectedObject) {
            const COutcomes record;
            ObjectTaken();
            if (record.Worst() == Outcome::Failed) {
                return Outcome::Failed;
            }
        }
        m_take.Completed();
        return Outcome::Made;
    };
}

CStagedSetUp::Step CGestureStateBase::ServerSyncStep(CServerSyncExcursion& guard) {
    return [this, &guard] { return guard.Start(Ref(m_oAppSrv).QVApp()); };
}

void CGestureStateBase::ShowPreviousHandles() {
    if (m_oPrevState) {
        m_oPrevState->DisplayHandles();
    }
}

void CGestureStateBase::EndGesture(StatePtr& result) const {
    if (m_oPrevState) {
        // The previous state was not terminated when the gesture began, so it is answered as it
        // stands, without another Initialise.
        result = m_oPrevState;
    }
}

void CGestureStateBase::BringUpToDate(std::string_view member, UpdateOrder order) {
    const auto recalculate = [&] { Ref(m_oAppSrv).App().ActiveDocument().Recalculate(); };
    const auto refresh = [&] { Ref(m_oAppSrv).App().Refresh(); };
    if (order == UpdateOrder::RefreshFirst) {
        EndStep(member, refresh);
        EndStep(member, recalculate);
    } else {
        EndStep(member, recalculate);
        EndStep(member, refresh);
    }
}

void CGestureStateBase::PointerStep(std::string_view member, const PointerPoint& point) {
    if (m_oStart.Complete(ProcedureText(member)) != SetUp::Whole) {
        return;
    }
    RetakePendingStep(member);
    const Outcome taken = TakeStepAt(member, point);
    if (taken == Outcome::Failed) {
        m_pendingStep = point;
    } else if (taken == Outcome::Made) {
        m_pendingStep.reset();
    }
}

Outcome CGestureStateBase::TakeStepAt(std::string_view member, const PointerPoint& point) {
    // A helper of the step that reports its own failure and answers a default (a tolerance of 0,
    // no connect point) leaves the step failed too: it is taken again.
    const COutcomes record;
    Outcome answered = Outcome::Made;
    const Outcome raised =
        Attempt(ProcedureText(member), Help::None, [&] { answered = TakeStep(point); });
    return record.FailedOr(Worse(raised, answered));
}

Outcome CGestureStateBase::EndChange(std::string_view procedure,
                                     std::vector<CStagedSetUp::Step> steps) {
    std::vector<CStagedSetUp::Step> noted;
    noted.reserve(steps.size());
    for (CStagedSetUp::Step& step : steps) {
        noted.emplace_back([step = std::move(step)] {
            const COutcomes record;
            return record.FailedOr(step());
        });
    }
    CStagedSetUp change;
    const SetUp made = change.Make(procedure, std::move(noted));
    return OutcomeOf(made == SetUp::Pending ? change.Complete(procedure) : made);
}

void CGestureStateBase::RetakePendingStep(std::string_view member) {
    if (!m_pendingStep) {
        return;
    }
    // At its own point: a step need not undo what an earlier one did (a stretch below the
    // origin leaves the parameter as the step before set it), and a drag's step is taken in
    // its own window.
    const PointerPoint point = *m_pendingStep;
    const Outcome taken = TakeStepAt(member, point);
    if (taken != Outcome::Failed) {
        m_pendingStep.reset();
    }
}

void CGestureStateBase::KeepEditAtTerminate() {
    // The command has ended: a step that changes nothing the end commits (what it showed goes
    // with the command) is not taken again.
    if (StepsChangeObject()) {
        RetakePendingStep("Terminate");
    }
    EndStep("Terminate", [&] { ClearDrawn(); });
    if (!m_bChanged) {
        return;
    }
    EndStep("Terminate", [&] { CompleteEdit(); });
    BringUpToDate("Terminate", EndOrder());
    EndStep("Terminate", [&] { CommitEdit(); });
}

}  // namespace orvex
