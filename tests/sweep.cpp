#include "tests/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "command/state_base.h"
#include "command/uc_modify.h"
#include "tools/session.h"

namespace orvex::session {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "Class.Member" of a journal text ("Class.Member(1) = 2", "Class.Member = x", ...).
std::string MemberOf(const std::string& text) {
    return text.substr(0, text.find_first_of("( "));
}

// Members whose failure the system passes over by design, without a report: the parent read
// of the button update and of a symbol's holding label (a symbol whose parent cannot be read, or
// whose parent's type cannot, has no parent label), the cursor position of the pointer's model
// point (the point stays at 0, 0), the drag states' window questions (the active window as a
// sheet window, whether a window shows a document: none or False), and the walk over a label's
// leaders that looks for a leader's identifier (a failure ends the walk), the label drag's read
// of what a label watches (a label whose watch cannot be read watches nothing), and a flow
// arrow's glue: its first watched object (the connector of a slide or of a twin: none) and its
// first drawing object (the arrow symbol: none), and the rotation display's centre marker (a
// marker that cannot be loaded is left out).
bool PassedOverSilently(std::string_view member) {
    static const std::array<std::string_view, 13> members{"Symbol2d.Parent",
                                                          "OS.GetCursorPos",
                                                          "SmartLabel.Type",
                                                          "Application.ActiveWindow",
                                                          "SheetWindow.Type",
                                                          "SheetWindow.Sheet",
                                                          "Sheet.Document",
                                                          "SmartLabel.LeaderLine",
                                                          "Sheet.Type",
                                                          "SmartLabel.GetWatch",
                                                          "SmartLabel.DrawingObjects",
                                                          "DrawingObjects.Item",
                                                          "OS.LoadPicture"};
    return std::find(members.begin(), members.end(), member) != members.end();
}

// Members whose failure the grey copy of a dragged smart label passes over by design (a drawing
// object that fails is left out of the copy, a geometry that fails is not drawn): silent when
// they fail while the label drag is current.
bool PassedOverByLabelCopy(std::string_view member) {
    static const std::array<std::string_view, 16> members{"DrawingObjects.Count",
                                                          "DrawingObjects.Item",
                                                          "Text.Type",
                                                          "Text.Range",
                                                          "Symbol2d.Type",
                                                          "Symbol2d.DrawingObjects",
                                                          "Group2d.Type",
                                                          "Group2d.DrawingObjects",
                                                          "LineString2d.Type",
                                                          "GeometryServices.CreateBoxGeometry2d",
                                                          "BoxGeometry2d.DefineByRange",
                                                          "BoxGeometry2d.Transform",
                                                          "DynamicsDisplay.Clear",
                                                          "DynamicsDisplay.AddGeometry",
                                                          "DynamicsDisplay.Display",
                                                          "LineGeometry2d.Transform"};
    return std::find(members.begin(), members.end(), member) != members.end();
}

// Members whose failure the leader-vertex edit's walk over colinear vertices passes over by
// design (a triple that cannot be read or measured is left alone): silent when they fail after
// the release moved the vertex and before it recalculates.
bool PassedOverByColinearWalk(std::string_view member) {
    static const std::array<std::string_view, 4> members{
        "LineString2d.GetVertex", "LineGeometry2d.DefineBy2Points", "LineGeometry2d.Infinite",
        "LineGeometry2d.MinDistanceFromPoint"};
    return std::find(members.begin(), members.end(), member) != members.end();
}

// Members whose failure the leader-line commands pass over by design: the character set of
// their window's controls (skipped on any failure), the Delete command's parent label of the
// line string under the pointer (none when it cannot be read), the walk over the label's
// leaders (a failure ends it), and the clearing of its cross and highlight when it ends (each
// step skipped). Silent when they fail while a leader-line command runs.
bool PassedOverByLeaderCommand(std::string_view member) {
    static const std::array<std::string_view, 10> members{"OS.GetSystemDefaultLCID",
                                                          "LineString2d.Parent",
                                                          "SmartLabel.Type",
                                                          "Symbol2d.Type",
                                                          "Sheet.Type",
                                                          "Connector.Type",
                                                          "SmartLabel.LeaderLine",
                                                          "DynamicsDisplay.Clear",
                                                          "HighlightSet.Clear",
                                                          "SheetWindow.Type"};
    return std::find(members.begin(), members.end(), member) != members.end();
}

std::optional<std::array<int32_t, 8>> MouseOf(const host::World& world) {
    try {
        const host::MouseSettings& s = world.IgMouse();
        return std::array<int32_t, 8>{s.enabled,   s.dragEvents,  s.mouseMoveEvents, s.Option('B'),
                                      s.mouseMode, s.Option('E'), s.Option('A'),     s.Option('D')};
    } catch (const std::logic_error&) {
        return std::nullopt;  // no controls yet
    }
}

// The states that never hold the object model's event handler switched.
bool HoldsNoEventHandler(std::string_view state) {
    static const std::array<std::string_view, 5> states{"CInitialState", "CTerminateState",
                                                        "CReadOnlyDocState", "CMultiSelectState",
                                                        "CReadOnlyMultiSelectState"};
    return std::find(states.begin(), states.end(), state) != states.end();
}

// The current state, the object it works on and the buttons, as a recovery run compares them.
std::string Situation(Session& session) {
    const auto control = std::dynamic_pointer_cast<ucModify>(session.User().Control());
    if (!control) {
        return "no command";
    }
    const StatePtr state = control->CurrentState();
    const auto base = std::dynamic_pointer_cast<CStateBase>(state);
    std::string text = base ? std::string(base->ClassText()) : "(no state)";
    if (state) {
        text += " " + platform::Variant(state->SelectedObject()).Describe();
    }
    for (const auto& button : control->Buttons()) {
        text += " " + button.name + (button.enabled ? "=enabled" : "=disabled");
    }
    return text;
}

}  // namespace

SessionChecker::SessionChecker(Session& session, const Fault& fault)
    : session_(session),
      world_(session.World()),
      fault_(fault),
      baseSync_(world_.ServerSync()),
      baseHandler_(world_.EventHandler()) {}

void SessionChecker::Check(const std::string& where) {
    if (failed_) {
        return;
    }
    const std::string context = fault_.Describe() + ", " + where;
    ScanJournal();
    const auto& events = session_.User().Events();
    leaderCommandNow_ =
        std::any_of(events.begin() + static_cast<std::ptrdiff_t>(eventsSeen_), events.end(),
                    [](const std::string& event) { return StartsWith(event, "[QV380Orvex."); });
    ScanFailures();
    ScanEvents();
    const auto control = std::dynamic_pointer_cast<ucModify>(session_.User().Control());
    if (control.get() != control_) {
        control_ = control.get();
        hadState_ = false;
    }
    const StatePtr state = control ? control->CurrentState() : nullptr;
    const auto base = std::dynamic_pointer_cast<CStateBase>(state);
    const std::string stateName = base ? std::string(base->ClassText()) : std::string();
    const bool gesture = std::dynamic_pointer_cast<CGestureStateBase>(state) != nullptr;

    if (control) {
        Expect(state || !hadState_, context, "no state is current any more");
        hadState_ = hadState_ || state;
    }
    for (const auto& document : world_.DrawingApplication()->Documents()) {
        bool open = false;
        try {
            open = world_.TransactionOpen(document);
        } catch (const std::logic_error&) {
            // A document the object model does not know holds no transaction.
        }
        Expect(!open || endTransactionFailed_, context,
               "a transaction of " + document->Name() + " is open");
    }
    Expect(begins_ - failedBegins_ == ends_, context,
           "BeginOperation " + std::to_string(begins_ - failedBegins_) + " times, " +
               "EndOperation " + std::to_string(ends_) + " times");

    const bool sync = world_.ServerSync();
    if (!syncExempt_ && !(control && (gesture || pressHeld_))) {
        Expect(sync == baseSync_, context, "server synchronisation is not back");
    }
    const bool handler = world_.EventHandler();
    if (!handlerExempt_ && (!control || HoldsNoEventHandler(stateName))) {
        Expect(handler == baseHandler_, context,
               "the event handler is not back" +
                   (stateName.empty() ? std::string() : " in " + stateName));
    }

    const auto mouse = MouseOf(world_);
    if (gestureMouse_ && !(control && gesture)) {
        // The gesture ended: what its guard saved is back, unless an igMouse call failed.
        if (!(mouseFailed_ || mouseFailedNow_) && mouse) {
            Expect(*mouse == *gestureMouse_, context,
                   "the mouse settings are not back after the gesture");
        }
        gestureMouse_.reset();
        mouseFailed_ = false;
    } else if (!gestureMouse_ && control && gesture && lastMouse_) {
        // A gesture began: the settings before the event that made it (its guard's reads
        // came in that event, so a failure there counts).
        gestureMouse_ = lastMouse_;
        mouseFailed_ = mouseFailedNow_;
    } else {
        mouseFailed_ = mouseFailed_ || mouseFailedNow_;
    }
    mouseFailedNow_ = false;
    lastMouse_ = mouse;
    lastSync_ = sync;
    lastHandler_ = handler;
    stateBefore_ = stateName;
}

void SessionChecker::AtEnd() {
    if (failed_ || !fault_.Any()) {
        return;
    }
    if (fault_.call > 0 ? world_.CallCount() < fault_.call : !tripped_) {
        return;  // the fault never came
    }
    if (PassedOverSilently(injectedMember_) || faultInLabelCopy_ || faultInColinearWalk_ ||
        faultInLeaderCommand_) {
        return;
    }
    const std::string source = InjectedFault().Source();
    const bool reported =
        std::any_of(world_.Reports().begin(), world_.Reports().end(),
                    [&](const auto& r) { return r.source == source && !r.procedure.empty(); });
    Expect(reported, fault_.Describe(), "the fault in " + injectedMember_ + " is not reported");
}

void SessionChecker::Expect(bool condition, const std::string& context, const std::string& what) {
    if (!condition && !failed_) {
        failed_ = true;
        ADD_FAILURE() << context << ": " << what;
    }
}

void SessionChecker::ScanJournal() {
    const auto& journal = world_.Journal();
    for (; journalSeen_ < journal.size(); ++journalSeen_) {
        const std::string& call = journal[journalSeen_];
        begins_ += StartsWith(call, "igCommand.BeginOperation(");
        ends_ += StartsWith(call, "igCommand.EndOperation(");
        if (StartsWith(call, "LineString2d.MoveVertex(")) {
            inColinearWalk_ = true;
        } else if (StartsWith(call, "Document.Recalculate(")) {
            inColinearWalk_ = false;
        }
        if (fault_.call > 0 && journalSeen_ + 1 == fault_.call) {
            injectedMember_ = MemberOf(call);
            faultInColinearWalk_ = inColinearWalk_ && PassedOverByColinearWalk(injectedMember_);
        }
    }
}

void SessionChecker::ScanFailures() {
    const auto& failed = world_.FailedCalls();
    for (; failedSeen_ < failed.size(); ++failedSeen_) {
        const std::string& call = failed[failedSeen_];
        failedBegins_ += StartsWith(call, "igCommand.BeginOperation(");
        endTransactionFailed_ =
            endTransactionFailed_ || StartsWith(call, "IQVTransaction.EndTransaction");
        // A failed switch while the setting was away from its value is a switch back that
        // failed: the setting may stay where it was.
        const bool fetch = StartsWith(call, "IQVApp.ServerControl");
        if ((fetch || StartsWith(call, "IQVServerControl.SetServerSync")) &&
            lastSync_ != baseSync_) {
            syncExempt_ = true;
        }
        if ((fetch || StartsWith(call, "IQVServerControl.SetEventHandler")) &&
            lastHandler_ != baseHandler_) {
            handlerExempt_ = true;
        }
        mouseFailedNow_ = mouseFailedNow_ || StartsWith(call, "igMouse.");
        if (leaderCommandNow_ && PassedOverByLeaderCommand(MemberOf(call)) &&
            (fault_.member.empty() || MemberOf(call) == fault_.member)) {
            faultInLeaderCommand_ = true;
        }
        if (stateBefore_ == "CDragLabelState" && PassedOverByLabelCopy(MemberOf(call)) &&
            (fault_.member.empty() || MemberOf(call) == fault_.member)) {
            faultInLabelCopy_ = true;
        }
        if (!fault_.member.empty() && MemberOf(call) == fault_.member) {
            tripped_ = true;
            injectedMember_ = fault_.member;
        }
    }
}

void SessionChecker::ScanEvents() {
    const auto& events = session_.User().Events();
    for (; eventsSeen_ < events.size(); ++eventsSeen_) {
        const std::string& event = events[eventsSeen_];
        if (StartsWith(event, "igMouse.MouseDown(")) {
            pressHeld_ = true;
        } else if (StartsWith(event, "igMouse.MouseUp(") ||
                   StartsWith(event, "igCommand.Terminate(")) {
            pressHeld_ = false;
        }
    }
}

platform::Error InjectedFault() {
    return platform::Error(platform::err::kAutomationError, "Automation error", "Fault sweep");
}

std::string Fault::Describe() const {
    if (call > 0) {
        return "host call " + std::to_string(call) + " failing once";
    }
    if (!member.empty()) {
        return "every call of " + member + " failing";
    }
    return "no fault";
}

SweepRun PlaySwept(const std::vector<Action>& body, const std::vector<Action>& tail,
                   const Fault& fault, const SweepOptions& options) {
    SweepRun run;
    Session session;
    host::World& world = session.World();
    if (options.turnedSwitches) {
        world.SetServerSyncState(!world.ServerSync());
        world.SetEventHandlerState(!world.EventHandler());
    }
    if (fault.call > 0) {
        world.FailCall(fault.call, InjectedFault());
    } else if (!fault.member.empty()) {
        world.FailMember(fault.member, 0, InjectedFault());
    }
    SessionChecker checker(session, fault);
    std::string acting;
    session.User().SetAfterEvent(
        [&] { checker.Check(acting + ", after " + session.User().Events().back()); });
    std::ostringstream transcript;
    const auto play = [&](const Action& action) {
        acting = "line " + std::to_string(action.line) + " '" + action.text + "'";
        try {
            session.Play({action}, transcript);
        } catch (const std::exception& error) {
            ADD_FAILURE() << fault.Describe() << ", " << acting << ": escaped: " << error.what();
        } catch (...) {
            ADD_FAILURE() << fault.Describe() << ", " << acting << ": something escaped";
        }
        checker.Check(acting);
    };
    for (const Action& action : body) {
        play(action);
    }
    run.bodyCalls = world.CallCount();
    if (!tail.empty()) {
        world.ClearFaults();
        for (const Action& action : tail) {
            play(action);
            if (action.verb == "select" || action.verb == "pick") {
                run.tail.push_back(action.text + ": " + Situation(session));
            }
        }
        Action end;
        end.verb = "end";
        end.text = "end";
        play(end);
    }
    checker.AtEnd();
    session.User().SetAfterEvent({});

    std::set<std::string> seen;
    for (const std::string& call : world.Journal()) {
        if (std::string member = MemberOf(call); seen.insert(member).second) {
            run.members.push_back(std::move(member));
        }
    }
    for (const auto& report : world.Reports()) {
        run.reports.push_back(report.Describe());
    }
    const auto& events = session.User().Events();
    run.notRun = std::any_of(events.begin(), events.end(), [](const std::string& event) {
        return event.find("-> no igCommand bound") != std::string::npos;
    });
    return run;
}

std::vector<Action> WithoutClosingEnd(std::vector<Action> actions) {
    while (!actions.empty() && actions.back().verb == "end") {
        actions.pop_back();
    }
    return actions;
}

const std::vector<Action>& RecoveryTail() {
    static const std::vector<Action> tail = ParseScript(
                                                "window W1\n"
                                                "pick Pump 10 10\n"
                                                "select Pump Valve\n"
                                                "window W2\n"
                                                "select OldPump\n"
                                                "window W1\n"
                                                "select\n")
                                                .actions;
    return tail;
}

}  // namespace orvex::session
