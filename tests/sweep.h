// The fault sweeps: a session played with one host call made to fail (or every call of one
// member), with what every session must keep checked after each event and each action.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/objectmodel.h"
#include "platform/error.h"
#include "platform/variant.h"
#include "tools/script.h"

namespace host {
struct MouseSettings;
class Symbol2d;
class World;
}  // namespace host

namespace orvex {
class CStateBase;
class ucModify;
}  // namespace orvex

namespace orvex::session {

class Session;

// The error a sweep injects; its source tells its reports from any other.
platform::Error InjectedFault();

// What a gesture may write of an object, as named numbers: a symbol's placement, parameters and
// whether its contents can be located, a smart label's origin, automatic connection, connect
// point and leader vertices (the names are the checker's own texts).
using Shape = std::vector<std::pair<std::string_view, double>>;

// What a run showed at the end of each action of its body: what the single-fault checks hold a
// run with a fault to.
struct ActionProfile {
    std::vector<std::string> reports;  // the reports the action made, described
    // A command ran with a state current, no gesture and no leader-line command (a rest), and
    // then the object model's switches and the guarded mouse settings.
    bool rest = false;
    bool sync = false;
    bool handler = false;
    std::optional<std::array<int32_t, 8>> mouse;
    // "DOCUMENT kind K" for each transaction committed during the action.
    std::vector<std::string> commits;
    // The same transactions whole: the document, the event of the action that committed it
    // (the number of the action's events by then; 0 before its first event) and its records
    // (what the transaction held, its Begin and End left out).
    struct Commit {
        std::string document;
        size_t event = 0;
        std::vector<host::TransactionRecord> records;
    };
    std::vector<Commit> committed;
    // The scene objects found changed at the rests of the action.
    std::vector<std::string> changed;
    // At the end of an action that ends at a rest or with no command running, the shape of
    // every scene object, by name.
    std::optional<std::map<std::string, Shape>> shapes;
    // The host calls that faults failed during the action.
    size_t failures = 0;
};

// What a run is made to suffer: nothing, the nth host call once, or every call of one member.
struct Fault {
    size_t call = 0;
    std::string member;
    bool Any() const { return call > 0 || !member.empty(); }
    std::string Describe() const;
};

// Checks what every session keeps, each time it is asked, from what changed since the last
// time: a state is current from the first one to the end of the command; no transaction stays
// open unless its closing call failed; BeginOperation and EndOperation pair up; server
// synchronisation is back unless a gesture runs or a press is held, the event handler is back
// in every state that holds none, the guarded mouse settings are back once a gesture has ended,
// each unless its own switch back failed; every object whose geometry a gesture (or a
// leader-line command) changed was committed before it ended, on the object's own document, by
// the commit of the gesture's kind (a rest, and the command's end, are where this is asked),
// what changed counting every attribute a gesture writes: a symbol's placement, parameters and
// whether its contents can be located, a smart label's origin, leader vertices, automatic
// connection and connect point; at every rest (and at the command's end) every symbol's
// contents can be located again, and each flow arrow the command has placed sits at its glue's
// origin and connect point, turned along its connector's route there (a half turn more for an
// arrow against it), each unless a persistent fault keeps every try from it; after the
// command's end no dynamics display holds a geometry (handles may stay) unless a clear of it
// failed; no more states live than the current one and, while a gesture runs, the state it
// hands back to; while no call has failed, exactly those live, the current state (and that
// previous one) has nothing to make good and the control has no selection change to follow
// again. After a single fault, held to the run without it (when given): reports come only
// in the event it struck and at most one in the next event, later events report only what that
// run reports in the same action; from the end of the gesture it struck (from the end of the
// event after it when it struck no gesture), every rest at the end of an action finds server
// synchronisation, the event handler and the mouse settings as that run does; a gesture it
// struck after its press commits what that run commits by its end, and changes the objects that
// run changes; and value for value, from the action it struck on, every action commits the
// transactions that run commits in the same action, record for record, and every action that
// ends at a rest (or with no command running) leaves every scene object in the shape that run
// leaves it in. The value checks excuse only what a fault changes by design: the records of a
// commit whose own calls failed (CommitRefusedByFault) and the angle of a symbol whose rotation
// step could not read its pixels (RotationStepFellBack; the value checks end once a rest finds
// it at another angle, as the script's later presses on it meet other handles). A run is held
// to the run without the fault only while it suffers that one fault more: not once a fault the
// script arms itself strikes in another action, and the value checks not once the host did not
// run a command the fault kept from binding.
// Without such a run, no later event makes more than one report. Each finding is one test
// failure; the first one ends the checks.
class SessionChecker {
  public:
    // clean, when given, is what a run without the fault showed: a single fault is then held to
    // it (see the single-fault checks below).
    SessionChecker(Session& session, const Fault& fault,
                   const std::vector<ActionProfile>* clean = nullptr);

    // Around each action of the body: its index, and after its last check, what it showed
    // (where, when given, names the action in a finding).
    void BeginAction(size_t index);
    void EndAction(const std::string& where = {});
    // The faults are cleared and the tail follows: the single-fault checks end.
    void EndBody() { bodyEnded_ = true; }
    const std::vector<ActionProfile>& Profile() const { return profile_; }

    // After an event or an action; where names it in a finding.
    void Check(const std::string& where);
    // At the end of the run: the injected fault was reported under one of the system's texts.
    void AtEnd();
    bool Failed() const { return failed_; }
    // The member whose call the fault failed (empty before it struck).
    const std::string& InjectedMember() const { return injectedMember_; }

  private:
    void Expect(bool condition, const std::string& context, const std::string& what);
    void ScanJournal();
    void ScanFailures();
    void ScanEvents();
    // The edit rule: the scene at the last rest (a command runs, no gesture is current and no
    // leader-line command runs) against the scene now, at the next rest.
    void TakeRest();
    void CheckEdits(const std::string& context);
    // After a single fault: a report only in the event it struck and at most one in the next
    // event; every later report is one the run without the fault made in the same action.
    void CheckReportCount(const std::string& context);
    // After a single fault, at the end of an action: the switches and the mouse settings at a
    // rest are those of the run without the fault, from the end of the gesture the fault struck
    // (or of the event after it); a gesture the fault struck after its press committed what that
    // run committed; and the values of the commits and the shapes are that run's.
    void CheckAgainstClean(const std::string& context);
    // The value checks of CheckAgainstClean: the action's transactions, record for record, and
    // at a rest the shape of every scene object.
    void CheckCommittedValues(const std::string& context, const ActionProfile& clean);
    void CheckShapes(const std::string& context, const ActionProfile& clean);
    // The transactions committed since the last call, as ActionProfile::committed has them.
    std::vector<ActionProfile::Commit> NewCommits();
    // The name the scene gives an object (empty for none of its objects).
    std::string SceneNameOf(const platform::ObjectPtr& object) const;
    // No more states live than the current one and, while a gesture runs, the state it hands
    // back to; while no call has failed, exactly those, neither with anything to make good, and
    // no selection change waiting to be followed again.
    void CheckStates(const std::string& context, const CStateBase* state, const ucModify* control);
    // At a rest and at the command's end: every symbol's contents can be located, and each flow
    // arrow agrees with its glue and its route.
    void CheckContents(const std::string& context);
    void CheckFlowArrows(const std::string& context);
    // When the command is gone: no dynamics display holds a geometry.
    void CheckDisplaysCleared(const std::string& context);

    Session& session_;
    host::World& world_;
    Fault fault_;
    bool failed_ = false;
    const ucModify* control_ = nullptr;
    bool hadState_ = false;
    size_t journalSeen_ = 0;
    size_t failedSeen_ = 0;
    size_t eventsSeen_ = 0;
    size_t begins_ = 0;
    size_t failedBegins_ = 0;
    size_t ends_ = 0;
    bool endTransactionFailed_ = false;
    bool baseSync_;
    bool baseHandler_;
    // The states that existed before the session's command.
    size_t statesBefore_;
    bool lastSync_ = baseSync_;
    bool lastHandler_ = baseHandler_;
    bool syncExempt_ = false;
    bool handlerExempt_ = false;
    bool pressHeld_ = false;
    // The igMouse settings a gesture's guard saves and gives back.
    using GuardedMouse = std::array<int32_t, 8>;
    std::shared_ptr<host::MouseSettings> mouseSettings_;
    std::optional<GuardedMouse> lastMouse_;
    std::optional<GuardedMouse> gestureMouse_;
    bool mouseFailed_ = false;     // an igMouse call failed since the gesture began
    bool mouseFailedNow_ = false;  // an igMouse call failed since the last check
    bool tripped_ = false;
    std::string injectedMember_;
    // The state current when the last event began.
    std::string stateBefore_;
    // What the edit rule compares: each scene object's geometry and each document's committed
    // transactions at the last rest, the gesture states current since, and the reports then.
    bool rested_ = false;
    size_t callsAtRest_ = 0;
    std::map<std::string, Shape> restGeometry_;
    std::map<const void*, size_t> restRecords_;
    std::set<std::string> gesturesSinceRest_;
    size_t reportsAtRest_ = 0;
    // The report bound: the reports seen at the last check, and whether the single fault had
    // struck by then.
    size_t reportsSeen_ = 0;
    bool struckBefore_ = false;
    // What the single-fault checks compare with, the action being played, and what the actions
    // showed.
    const std::vector<ActionProfile>* clean_ = nullptr;
    size_t action_ = 0;
    bool bodyEnded_ = false;
    std::vector<ActionProfile> profile_;
    std::map<const void*, size_t> commitsSeen_;
    // The events played and the calls failed when the current action began, and the
    // transactions it committed so far.
    size_t eventsAtAction_ = 0;
    size_t failuresAtAction_ = 0;
    std::vector<ActionProfile::Commit> actionCommits_;
    // The clean run's reports of the current action not matched yet by this run's.
    std::multiset<std::string> cleanReportsLeft_;
    // The check after the single fault struck: 0 before, 1 at the event it struck, 2 at the next
    // event (one report more allowed), 3 later.
    int sinceStrike_ = 0;
    // The gesture current when the fault struck (empty: none), the scene's name of the object it
    // works on, and whether it had had its press; whether it has ended since; the action and its
    // event the fault struck in, and whether it struck the calls of a commit; the commits made
    // from the striking action on, in this run and in the clean one.
    std::string struckGesture_;
    std::string struckObject_;
    bool struckAfterPress_ = false;
    bool struckGestureEnded_ = false;
    size_t strikeAction_ = 0;
    size_t strikeEvent_ = 0;
    std::string strikeWhere_;
    bool commitStruck_ = false;
    // Since the fault struck, the host did not run a command that bound no igCommand; a rest
    // found the symbol of a rotation whose step fell back at another angle.
    bool notRunSinceStrike_ = false;
    bool otherAngleKept_ = false;
    // A fault the script itself arms struck in another action than in the run without the
    // injected one.
    bool plantedFaultMoved_ = false;
    std::multiset<std::string> commitsSinceStrike_;
    // A press went to the gesture now current; the last check's state was a gesture, and had its
    // press; a press came since the last check.
    bool gesturePressed_ = false;
    // The scene's name of the object of the gesture current at the last check.
    std::string gestureObject_;
    bool prevGesture_ = false;
    bool prevPressed_ = false;
    bool pressNow_ = false;
    bool strikeSeen_ = false;
    std::multiset<std::string> cleanCommitsSinceStrike_;
    // The scene objects found changed at the rests of the current action, and since the strike
    // in this run and in the clean one.
    std::set<std::string> changedInAction_;
    std::set<std::string> changedSinceStrike_;
    std::set<std::string> cleanChangedSinceStrike_;
    // The symbols of the scene.
    std::vector<std::pair<std::string, std::shared_ptr<const host::Symbol2d>>> symbols_;
    // The flow arrows of the scene (an arrow symbol held by a glue label), with how the scene
    // placed each: an arrow is held to its glue and route once it is no longer placed so.
    struct FlowArrow {
        std::string name;
        platform::ObjectPtr symbol;
        platform::ObjectPtr glue;
        std::vector<double> placed;
    };
    std::vector<FlowArrow> arrows_;
    // An igCommand.Terminate event came since the last check; a dynamics display's Clear failed
    // since the last check; one failed in the last event of a gesture or of the command (such a
    // step is reported and the end goes on, so what the display holds stays).
    bool terminateNow_ = false;
    bool clearFailedNow_ = false;
    bool clearFailedAtAnEnd_ = false;
    // The dynamics displays seen so far; those made while the current gesture runs; those that
    // a gesture left drawn at its release (see LeftDrawnAtRelease).
    size_t displaysSeen_ = 0;
    std::vector<size_t> gestureDisplays_;
    std::set<size_t> releasedDisplays_;
    // The command ran at the last check; the last check found a rest; the host calls then.
    bool controlSeen_ = false;
    bool restNow_ = false;
    size_t callsAtCheck_ = 0;
    size_t actionReportsFrom_ = 0;
};

struct SweepOptions {
    // The object model's server synchronisation and event handler start at the values opposite
    // to the scene's, so a guard that restores a value it never saved is seen.
    bool turnedSwitches = false;
    // What the same body showed without the fault (SweepRun::profile, with the same switches).
    const std::vector<ActionProfile>* clean = nullptr;
};

// What one run came to.
struct SweepRun {
    size_t bodyCalls = 0;              // host calls made by the body
    std::vector<std::string> members;  // the members the run called, in first-call order
    std::vector<std::string>
        tail;  // after each selection change of the tail: state, object, buttons
    std::vector<std::string> reports;      // every report, described
    std::vector<std::string> tailReports;  // the reports the tail made, after their actions
    std::string failedCall;                // the journal text of the call a fault failed first
    std::string injectedMember;            // the member whose call the injected fault failed
    // The host did not run a command it started (its Command_Initialize bound no igCommand).
    bool notRun = false;
    // What each action of the body showed.
    std::vector<ActionProfile> profile;
};

// Plays body with the fault armed from the start, checking the invariants after each event and
// action; then, when a tail is given, clears every fault, plays the tail and ends the command.
SweepRun PlaySwept(const std::vector<Action>& body, const std::vector<Action>& tail,
                   const Fault& fault, const SweepOptions& options = {});

// The script's actions without the command's end at its close: what a tail can follow.
std::vector<Action> WithoutClosingEnd(std::vector<Action> actions);

// What a recovery run ends with: an activation (between a failed hand-over and the next event
// it must leave the command following the selection), a pointer rest that changes nothing, and
// the selection changes: one object, several, one in the read-only archive, none.
const std::vector<Action>& RecoveryTail();

}  // namespace orvex::session
