// What every state does alike: its trace lines, the result rule of its event members, the
// refusal of an event, the hand-over on a selection change, and the start and end of a gesture.
// A state's own class then holds only what it does differently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "command/modify_state.h"
#include "command/state_census.h"
#include "platform/controls.h"
#include "services/guards.h"
#include "services/procedure.h"
#include "services/recovery.h"
#include "services/staged_set_up.h"

namespace orvex {

// The error number of an event that a state must not receive.
inline constexpr int32_t kInvalidEventError = 999;
// The error number of a gesture state that cannot start.
inline constexpr int32_t kCannotInitialiseError = 9992;

// What a state's last SelectedObject set came to, for a state that keeps its object: whether a
// host call's failure kept the set from reading all it reads of the object (the set reported
// why). What the data answered leaves nothing to take again.
class CObjectTake {
  public:
    // Runs a set's body under procedure: what it raises is reported, and what it came to is kept,
    // with the failures its work noted on the way (see COutcomes).
    template <class Body>
    void Make(std::string_view procedure, Body&& body) noexcept {
        const COutcomes record;
        Keep(record.FailedOr(Attempt(procedure, Help::None, std::forward<Body>(body))));
    }
    // Keeps what a set that reports its own failures came to.
    void Keep(Outcome taken) noexcept { m_partMade = taken == Outcome::Failed; }
    // The last set could not read all it reads of its object: the same object given again is
    // taken anew, a set-up that gave it is made again, and a gesture reads the object again at
    // its start.
    bool PartMade() const noexcept { return m_partMade; }
    // What the set could not read has been read since.
    void Completed() noexcept { m_partMade = false; }

  private:
    bool m_partMade = false;
};

class CStateBase : public CModifyState {
  public:
    // The protocol members that no event reaches: every state answers itself.
    StatePtr Idle(int32_t Count, bool& More) override;
    StatePtr KeyDown(int16_t& KeyCode, int16_t Shift) override;
    StatePtr KeyPress(int16_t& KeyAscii) override;
    StatePtr KeyUp(int16_t& KeyCode, int16_t Shift) override;

    // The class text of trace lines and reports (usually the class name).
    std::string_view ClassText() const noexcept { return m_classText; }

    // A state becoming current: initialises it with its previous state and, when one is given,
    // gives it its object. What a host call's failure left part-made (Initialise failed, or a
    // state that keeps an object could not take all of it) is made once more at once; when it
    // fails again, it is kept by the state and made again first thing at its next event, before
    // the event's own work (only the take, when Initialise was made): one failure leaves no
    // half-made state behind. What the data answers is handled as the state handles it: nothing
    // is kept, and the object is given all the same.
    static void SetUpState(const StatePtr& state, const AppServicesPtr& oAppSrv,
                           const platform::ObjectPtr& oMouse, const StatePtr& oPrevState,
                           const std::optional<platform::ObjectPtr>& object);

    // Whether the state keeps the object it is given; a state that keeps none (the initial,
    // terminating and multiple-selection states) takes every object by doing nothing with it.
    virtual bool KeepsObject() const noexcept { return true; }
    // Gives the state its object through its SelectedObject set, as a set-up and a gesture's
    // start do: Failed when the state keeps its object and a host call's failure kept it from
    // taking all of it (the set reported why).
    Outcome GiveObject(const platform::ObjectPtr& object);

    // Work that a gesture which has ended could not make (a setting it could not put back even
    // tried twice), owed to the state it handed back to: made again first thing at that state's
    // next events while it still fails, handed on with its hand-over, and tried a last time as
    // the state goes. One piece of work a key (the object it is on): work owed anew takes the
    // place of the old. The guards keep their own debts (services/guards.h): what they owe is a
    // value that the next guard of the same setting must take as its earlier value, whoever
    // holds that guard, and they serve the leader-line commands too, which have no states; what
    // a state owes is work that only its own events can make, whatever guard runs then.
    void Owe(const void* key, std::function<Outcome()> work);

  protected:
    explicit CStateBase(std::string_view classText) noexcept;
    ~CStateBase() override;

    StatePtr Self() { return shared_from_this(); }

    // "Class::Member", or "Class::Member - note".
    virtual void TraceMember(std::string_view member, std::string_view note = {}) const noexcept;
    // The procedure text of a member's reports: "Class::Member", "Class_Deactivate".
    virtual std::string ProcedureText(std::string_view member) const;
    // The procedure text of the SelectedObject set: "Property Set Class::SelectedObject".
    std::string PropertySetText() const;

    // The result rule. The member traces, takes the state itself as its result, makes a set-up
    // that a failure left part-made again (SetUpState) and what the state makes good before the
    // event's own work (BeforeEvent), then runs body, which may replace the result by the state
    // it hands over; a failure is reported under the member's procedure text and the result held
    // at that moment is answered.
    template <class Body>
    StatePtr Event(std::string_view member, Body&& body) noexcept {
        TraceMember(member);
        StatePtr result;
        try {
            result = Self();
            CompleteSetUp();
            PayOwed();
            BeforeEvent(member);
            body(result);
        } catch (...) {
            ReportCurrentException(ProcedureText(member), Help::None);
        }
        return result;
    }

    // A member that does nothing but answer the state itself.
    StatePtr Ignore(std::string_view member) noexcept {
        return Event(member, [](StatePtr&) {});
    }

    // An event this state must not receive: error 999, reported by the member itself (made
    // directly: nothing is raised only to be caught at once).
    StatePtr Refuse(std::string_view member) noexcept;
    // The same for an event whose by-reference answer is set first (IsValid, UseDefault).
    StatePtr RefuseAnswering(std::string_view member, bool& answer, bool value) noexcept {
        return Event(member, [&](StatePtr&) {
            answer = value;
            ReportInvalidEvent(member);
        });
    }
    void ReportInvalidEvent(std::string_view member) const;

    // Initialise: keeps the services and the igMouse control (an object that is no igMouse is
    // refused with a type mismatch), then runs the state's own setup, which may answer the
    // Outcome of a step that reports its own failure (a guard's switch); answers false after a
    // reported failure, and keeps what it came to for SetUpState: only a host call's failure
    // leaves the set-up to be made again.
    template <class Setup>
    bool InitialiseWith(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                        Setup&& setup) noexcept {
        TraceMember("Initialise");
        Outcome own = Outcome::Made;
        m_initialised = Attempt(ProcedureText("Initialise"), Help::None, [&] {
            m_oAppSrv = oAppSrv;
            m_oMouse = platform::AsIgMouse(oMouse);
            if constexpr (std::is_same_v<std::invoke_result_t<Setup&>, Outcome>) {
                own = setup();
            } else {
                setup();
            }
        });
        // A step that reported a host call's failure itself leaves the set-up to be made again;
        // one that reported an answer of the data leaves the state as it came.
        if (m_initialised == Outcome::Made && own == Outcome::Failed) {
            m_initialised = Outcome::Failed;
        }
        return m_initialised == Outcome::Made;
    }
    bool InitialiseWith(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse) noexcept {
        return InitialiseWith(oAppSrv, oMouse, [] {});
    }

    // The hand-over of a selection state when the selection changes: clears its handle display,
    // terminates itself, asks the state factory for the next state, which becomes the result at
    // once, then initialises it with this state as previous state and gives it its object. A
    // failure to clear or to terminate is reported and the hand-over goes on. A choice that a
    // failed read kept from being made is asked once more at once; the hand-over gives the
    // selection answer open now (CSelectionAnswer) whether it answered the selection, or left it
    // for the control to follow again (the factory failed both times).
    StatePtr HandOver(std::string_view member) noexcept;
    // The handle display that a selection state clears before it hands over; none by default.
    virtual void ClearHandleDisplay() {}
    // Run first in every event member, once a pending set-up is made: what the state makes
    // good before the event's own work (nothing by default).
    virtual void BeforeEvent(std::string_view /*member*/) {}
    // Whether the state's Terminate tears down what it needs to go on, so that it must not stay
    // current once it has terminated itself; false by default.
    virtual bool EndsWithTerminate() const noexcept { return false; }

    // The start of a gesture by a modify state, a procedure of its own: creates the gesture
    // state, initialises it with this state as previous state (raising errorNumber with the
    // description when that answers false), gives it its object and lets setup prepare it.
    // The object may be given as a function, called once the gesture state is initialised.
    // Answers the gesture state, or this state after a reported failure. A gesture that a host
    // call's failure kept from taking its object (its setter reported why), or whose setup
    // answers false (having reported why), is not started: it could only fail again at every
    // event. A start that a host call's failure kept from being made is made once more at once.
    template <class Gesture, class ObjectArg, class Setup>
    StatePtr BeginGesture(std::string_view procedure, int32_t errorNumber,
                          std::string_view description, ObjectArg&& object,
                          Setup&& setup) noexcept {
        StatePtr result = SelfOrNone();
        const auto begin = [&] {
            const COutcomes record;
            Attempt(ProcedureText(procedure), Help::None, [&] {
                auto gesture = std::make_shared<Gesture>();
                if (!gesture->Initialise(m_oAppSrv, m_oMouse.Get(), Self())) {
                    platform::Raise(errorNumber, std::string(description));
                }
                platform::ObjectPtr given;
                if constexpr (std::is_invocable_v<ObjectArg&>) {
                    given = object();
                } else {
                    given = object;
                }
                if (gesture->GiveObject(given) == Outcome::Failed && given &&
                    !platform::SameObject(gesture->SelectedObject(), given)) {
                    return;
                }
                if constexpr (std::is_same_v<std::invoke_result_t<Setup&, Gesture&>, bool>) {
                    if (!setup(*gesture)) {
                        return;
                    }
                } else {
                    setup(*gesture);
                }
                result = std::move(gesture);
            });
            return record.Worst();
        };
        // A start that a host call's failure kept from being made is made once more at once, a
        // new gesture state in place of the one dropped (which puts back what it switched):
        // nothing after the press starts the gesture the user began.
        const StatePtr self = result;
        if (begin() == Outcome::Failed && result == self) {
            begin();
        }
        return result;
    }

    AppServicesPtr m_oAppSrv;
    platform::IgMouse m_oMouse;
    // What the state's last SelectedObject set came to.
    CObjectTake m_take;

  private:
    friend struct ucModifyTestAccess;

    StatePtr SelfOrNone() noexcept;
    // Runs a set-up that a failure left part-made again.
    void CompleteSetUp() noexcept;
    // Makes the owed work again; what goes through, or what the data answers, is no longer owed.
    void PayOwed() noexcept;

    std::string_view m_classText;
    CStateCensus m_census;
    // What Initialise came to.
    Outcome m_initialised = Outcome::Made;
    // What a set-up made again needs: the state it replaced is not kept (no state that was set
    // up holds it), so nothing a failing set-up keeps grows with the events.
    struct PendingSetUp {
        AppServicesPtr services;
        platform::ObjectPtr mouse;
        std::weak_ptr<CModifyState> previous;
        std::optional<platform::ObjectPtr> object;
        // Initialise was made: only the take of the object is to be made again.
        bool initialised = false;
    };
    // Gives the state the object of its set-up; a take that a failure left part-made stays
    // pending.
    void TakeGivenObject(PendingSetUp setUp);
    std::optional<PendingSetUp> m_pendingSetUp;
    std::vector<std::pair<const void*, std::function<Outcome()>>> m_owed;
};

// A gesture state: it keeps the modify state that started it, erases that state's handles when
// the press arrives, and gives control back to it when the gesture ends; a selection change is
// refused while the gesture runs.
class CGestureStateBase : public CStateBase {
  public:
    // Activation and the handle events pass over a running gesture; a handle may always be
    // modified.
    StatePtr Activate() override;
    StatePtr DeActivate() override;
    StatePtr BeforeHandleModified(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                  bool& IsValid) override;
    StatePtr DisplayHandles() override;
    StatePtr EraseHandles() override;
    // The object that the gesture changes.
    platform::ObjectPtr SelectedObject() override { return m_oSelectedObject; }
    // A handle located while the gesture runs is handle 0 of the object that it changes.
    StatePtr LocateHandleOnInitialSelection(double CursorPointX, double CursorPointY,
                                            platform::ObjectPtr& Graphic,
                                            int32_t& HandleId) override;
    StatePtr LocateHandle(double CursorPointX, double CursorPointY, platform::ObjectPtr& Graphic,
                          int32_t& HandleId) override;
    StatePtr ObjectSelected(const platform::ObjectPtr& Graphic, double LocatePointX,
                            double LocatePointY) override;
    StatePtr SelectSetContentsModified() override;

  protected:
    using CStateBase::CStateBase;

    // Initialise of a gesture state: also keeps the previous state.
    template <class Setup>
    bool InitialiseGesture(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                           const StatePtr& oPrevState, Setup&& setup) noexcept {
        return InitialiseWith(oAppSrv, oMouse, [&]() -> decltype(auto) {
            m_oPrevState = oPrevState;
            return setup();
        });
    }

    // One of the gesture's igMouse settings, made only when its mouse guard holds the earlier
    // value to put back: a setting the guard could not read stays as it was.
    template <class Put>
    static void SwitchHeld(const CMouseExcursion& guard, CMouseExcursion::Setting setting,
                           Put&& put) {
        if (guard.Holds(setting)) {
            put();
        }
    }
    // The press arrived: the previous state's handles go (its answer is not looked at).
    void ErasePreviousHandles();
    // What the gesture reads of its object as the object is given (its SelectedObject set keeps
    // what that came to in m_take); none by default. Its failures raise, or are noted.
    virtual void ObjectTaken() {}
    // Steps of a gesture's start: the previous state's handles go; what a failure kept the
    // SelectedObject set from reading of the object is read again; the guard switches server
    // synchronisation on.
    CStagedSetUp::Step EraseStep();
    CStagedSetUp::Step ReadAgainStep();
    CStagedSetUp::Step ServerSyncStep(CServerSyncExcursion& guard);
    // A drag ended: the previous state's handles come back.
    void ShowPreviousHandles();
    // The gesture ended: the previous state is the result (this state when there is none).
    void EndGesture(StatePtr& result) const;
    // One step of a gesture's end (its release, the end of its drag, the command's end while it
    // runs). A step that fails is reported under the member's procedure text and the end goes
    // on: what the gesture changed is still committed, and what it switched still comes back.
    template <class Body>
    void EndStep(std::string_view member, Body&& body) noexcept {
        Guarded(ProcedureText(member), Help::None, std::forward<Body>(body));
    }
    // Which comes first when a finished gesture brings the document and the view up to date.
    enum class UpdateOrder { RecalculateFirst, RefreshFirst };
    // The document's recalculation and the view's refresh, in the order given, each a step of
    // the gesture's end under member.
    void BringUpToDate(std::string_view member, UpdateOrder order);

    // Marks a change of the gesture's object and makes it: from the moment the host is asked to
    // change the object, the command's end commits it (KeepEditAtTerminate).
    template <class Body>
    decltype(auto) Change(Body&& change) {
        m_bChanged = true;
        return std::forward<Body>(change)();
    }

    // The pointer's point in a window, where a step of the gesture was taken.
    struct PointerPoint {
        double x = 0.0;
        double y = 0.0;
        platform::ObjectPtr window;
    };
    // The gesture's step at a pointer point: what it changes and shows for it. Answers Failed
    // when a host call's failure kept it from ending well (reported), Answered when the step
    // does not count (a window that shows another document, a step the data declines) and
    // Made otherwise; what the step raises is reported by PointerStep and classified alike, and
    // a failure that a helper of the step reported and noted (see COutcomes) fails it too.
    virtual Outcome TakeStep(const PointerPoint& /*point*/) { return Outcome::Made; }
    // A pointer step under member, once the start is set up: the step that did not end well is
    // taken again first, at its own point, then this one. The last step that failed stays
    // pending, one that ends well takes its place, one that does not count leaves it: no
    // position the user saw is lost.
    void PointerStep(std::string_view member, const PointerPoint& point);
    // The step that did not end well, taken again at its own point under member: at the next
    // step, at the gesture's end (its release, the end of its drag) and at the command's end.
    void RetakePendingStep(std::string_view member);

    // The end's own change (a drag's landing, a release's last step), made in steps under
    // procedure: a step that a host call's failure kept from being made (one that raised, or
    // whose work noted a failure) is made once more at once from where it failed, since nothing
    // after the end can make it good. What the data answers ends the change there, as it ends
    // a set-up. Answers what the change came to: Made only when every step was made. The steps
    // run at once: they may capture what they use by reference.
    Outcome EndChange(std::string_view procedure, std::vector<CStagedSetUp::Step> steps);

    // The hooks of the gesture's end. What the gesture drew, cleared when the command ends while
    // it runs; what the release does to a changed object before it brings the document up to
    // date; the commit of the gesture's release; the order the end brings the document and the
    // view up to date in.
    virtual void ClearDrawn() {}
    // Whether the gesture's pointer steps change its object, so that the command's end takes the
    // step that did not end well again; true unless a gesture changes its object only at its
    // end.
    virtual bool StepsChangeObject() const noexcept { return true; }
    virtual void CompleteEdit() {}
    virtual void CommitEdit() {}
    virtual UpdateOrder EndOrder() const noexcept { return UpdateOrder::RecalculateFirst; }
    // The command ends while the gesture runs (its Terminate, before the state's own steps): the
    // step that did not end well is taken at its own point where the steps change the object
    // (StepsChangeObject), what the gesture drew is cleared,
    // and an object the gesture has changed (Change) is completed, brought up to date and
    // committed as its release would; a gesture that has changed nothing commits nothing. The
    // object is not put back.
    void KeepEditAtTerminate();

    StatePtr m_oPrevState;
    // The object that the gesture changes.
    platform::ObjectPtr m_oSelectedObject;
    // What the gesture's start sets up (its press, or the start of its drag). A step of it that
    // failed is made again at the gesture's next pointer event, which until then does only
    // what needs none of it.
    CStagedSetUp m_oStart;

  private:
    friend struct ucModifyTestAccess;

    // For diagnostics: the state the gesture hands back to.
    const StatePtr& PreviousState() const noexcept { return m_oPrevState; }

    // TakeStep under member, with what it raised reported and classified.
    Outcome TakeStepAt(std::string_view member, const PointerPoint& point);

    bool m_bChanged = false;
    std::optional<PointerPoint> m_pendingStep;
};

}  // namespace orvex
