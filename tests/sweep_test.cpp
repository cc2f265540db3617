// The sweeps' checks find what they are there to find: each row breaks one invariant of a
// running session behind the command's back (or keeps one that a gesture may hold) and says
// what the checker must report.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "command/initial_state.h"
#include "command/no_edit_state.h"
#include "command/selection_answer.h"
#include "command/state_base.h"
#include "command/uc_modify.h"
#include "services/app_services.h"
#include "services/document_services.h"
#include "tests/recording_state.h"
#include "tests/sweep.h"
#include "tools/session.h"

namespace orvex::session {
namespace {

using platform::ObjectPtr;

// A gesture state that does nothing: only its kind matters to the checker.
class CIdleGesture final : public CGestureStateBase {
  public:
    // The state it would hand back to, if any.
    explicit CIdleGesture(StatePtr previous = nullptr) noexcept
        : CGestureStateBase("CIdleGesture") {
        m_oPrevState = std::move(previous);
    }
    bool Initialise(const AppServicesPtr&, const ObjectPtr&, const StatePtr&) override {
        return true;
    }
    void Terminate() override {}
    StatePtr Activate() override { return Self(); }
    StatePtr DeActivate() override { return Self(); }
    StatePtr BeforeHandleModified(const ObjectPtr&, int32_t, bool&) override { return Self(); }
    StatePtr DisplayHandles() override { return Self(); }
    StatePtr EraseHandles() override { return Self(); }
    StatePtr LocateHandleOnInitialSelection(double, double, ObjectPtr&, int32_t&) override {
        return Self();
    }
    StatePtr LocateHandle(double, double, ObjectPtr&, int32_t&) override { return Self(); }
    StatePtr MouseDown(int16_t, int16_t, double, double, double, const ObjectPtr&, int32_t,
                       const ObjectPtr&) override {
        return Self();
    }
    StatePtr MouseDrag(int16_t, int16_t, double, double, double, const ObjectPtr&, int16_t, int32_t,
                       const ObjectPtr&) override {
        return Self();
    }
    StatePtr MouseMove(int16_t, int16_t, double, double, double, const ObjectPtr&, int32_t,
                       const ObjectPtr&) override {
        return Self();
    }
    StatePtr MouseUp(int16_t, int16_t, double, double, double, const ObjectPtr&, int32_t,
                     const ObjectPtr&) override {
        return Self();
    }
    StatePtr UpdateHandleCursor(const ObjectPtr&, int32_t, bool&) override { return Self(); }
    ObjectPtr SelectedObject() override { return nullptr; }
    void SelectedObject(const ObjectPtr&) override {}
};

// A state whose Initialise fails as a failing host call makes it fail, without a call to the
// stand-in that the checker would see fail.
class CHalfMadeState final : public CNoEditState {
  public:
    CHalfMadeState() noexcept : CNoEditState("CHalfMadeState") {}
    bool Initialise(const AppServicesPtr& services, const ObjectPtr& mouse,
                    const StatePtr&) override {
        return InitialiseWith(services, mouse, [] {
            platform::HostCall([] {
                throw platform::Error(platform::err::kAutomationError, "Automation error", "Host");
            });
        });
    }
    StatePtr Activate() override { return Self(); }
};

// A state that answers a selection change as one whose read of the selection failed does: the
// control is to follow the change again.
class CUnansweredState final : public CNoEditState {
  public:
    explicit CUnansweredState(AppServicesPtr services) noexcept
        : CNoEditState("CUnansweredState"), m_services(std::move(services)) {}
    StatePtr Activate() override { return Self(); }
    StatePtr SelectSetContentsModified() override {
        CSelectionAnswer::Give(true);
        return Self();
    }

  private:
    AppServicesPtr m_services;
};

// A started command, a checker that has seen it, and ways to reach behind the command.
struct Running {
    Session session;
    // The checker refers to session, so session must be declared before it to be built first and
    // destroyed last. An empty Fault has call 0 and no member, so Any() is false and the checker
    // is told of no injected failure.
    SessionChecker checker{session, Fault{}};
    std::shared_ptr<ucModify> control;

    Running() {
        session.User().StartCommand();
        control = std::dynamic_pointer_cast<ucModify>(session.User().Control());
        checker.Check("started");
    }
    void MakeCurrent(StatePtr state) const { ucModifyTestAccess::SetState(*control, state); }
    host::MouseSettings& Mouse() { return *session.User().MouseControl()->Settings(); }
    template <class T>
    std::shared_ptr<T> Scene(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(session.GetScene().Find(name));
    }
    // A host call that the command does not make.
    static platform::Variant Call(const ObjectPtr& object, const char* member,
                                  platform::CallKind kind, platform::Args args = {}) {
        return platform::Invoke(object, platform::Member{member}, kind, args);
    }
    platform::Variant Call(const std::string& object, const char* member, platform::CallKind kind,
                           platform::Args args = {}) const {
        return Call(session.GetScene().Find(object), member, kind, std::move(args));
    }
    // A dynamics display the command did not ask for.
    ObjectPtr NewDisplay() {
        return Call(ObjectPtr(session.World().DrawingApplication()), "DynamicsDisplay",
                    platform::CallKind::PropertyGet)
            .ToObject();
    }
    // A flow arrow and its glue put elsewhere without a call: the glue (with the arrow it holds)
    // and its connect point at a point, the arrow turned to an angle.
    void PlaceArrow(const std::string& arrow, host::Point at, double angle) const {
        const auto glue = Scene<host::SmartLabel>(arrow + "Glue");
        glue->Translate(at.x - glue->Origin()->x, at.y - glue->Origin()->y);
        glue->SetKeyPoint(3, at);
        Scene<host::Symbol2d>(arrow)->Geometry().angle = angle;
    }
    // A state that something other than the command holds on to.
    StatePtr kept;
};

struct CheckCase {
    const char* name;
    std::function<void(Running&)> act;  // what happens behind the command's back
    const char* finding;                // what the checker says then; empty: nothing
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of CheckCase.
// Failures then show the row's name instead of its bytes.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

const CheckCase kChecks[] = {
    {"NoStateAnyMore", [](Running& r) { r.MakeCurrent(nullptr); }, "no state is current any more"},
    {"TransactionLeftOpen",
     [](Running& r) {
         r.session.World().DocumentProxyOf(r.session.GetScene().plant)->BeginTransaction();
     },
     "a transaction of Plant is open"},
    {"ServerSyncLeftOn",
     [](Running& r) { r.session.World().SetServerSyncState(!r.session.World().ServerSync()); },
     "server synchronisation is not back"},
    {"ServerSyncHeldByAGesture",
     [](Running& r) {
         r.MakeCurrent(std::make_shared<CIdleGesture>());
         r.session.World().SetServerSyncState(!r.session.World().ServerSync());
     },
     ""},
    {"EventHandlerLeftSwitched",
     [](Running& r) { r.session.World().SetEventHandlerState(!r.session.World().EventHandler()); },
     "the event handler is not back in CInitialState"},
    {"MouseSettingsKeptByAGesture",
     [](Running& r) {
         r.MakeCurrent(std::make_shared<CIdleGesture>());
         r.checker.Check("the gesture began");
         r.Mouse().dragEvents = !r.Mouse().dragEvents;
     },
     ""},
    {"ASetUpLeftPending",
     [](Running& r) {
         // An initialise that fails leaves the set-up pending.
         auto state = std::make_shared<CHalfMadeState>();
         CStateBase::SetUpState(state, ucModifyTestAccess::Services(*r.control),
                                r.session.User().MouseControl(), nullptr, std::nullopt);
         r.MakeCurrent(state);
     },
     "the set-up of CHalfMadeState is pending"},
    {"AStateLivesOnAfterItsHandOver",
     [](Running& r) {
         r.kept = r.control->CurrentState();
         r.session.User().Select({});
     },
     "2 states live, 1 expected"},
    {"MouseSettingsNotBackAfterAGesture",
     [](Running& r) {
         const StatePtr modify = r.control->CurrentState();
         r.MakeCurrent(std::make_shared<CIdleGesture>(modify));
         r.checker.Check("the gesture began");
         r.Mouse().mouseMode += 1;
         r.MakeCurrent(modify);
     },
     "the mouse settings are not back after the gesture"},
    // No more states than the current one live, whatever failed.
    {"AStateLivesOnAfterItsHandOverOnceACallFailed",
     [](Running& r) {
         r.session.World().FailCall(1, InjectedFault());
         EXPECT_ANY_THROW(r.Call("Pump", "GetGeometry", platform::CallKind::Method));
         r.kept = r.control->CurrentState();
         r.session.User().Select({});
     },
     "2 states live, at most 1 expected"},
    // Nothing failed: nothing is owed, and no selection change is to be followed again.
    {"WorkOwedThoughNothingFailed",
     [](Running& r) {
         const auto state = std::dynamic_pointer_cast<CStateBase>(r.control->CurrentState());
         state->Owe(state.get(), [] { return Outcome::Made; });
     },
     "CInitialState has something to make good, and no call failed"},
    {"WorkOwedToTheStateAGestureHandsBackTo",
     [](Running& r) {
         const StatePtr modify = r.control->CurrentState();
         std::dynamic_pointer_cast<CStateBase>(modify)->Owe(modify.get(),
                                                            [] { return Outcome::Made; });
         r.MakeCurrent(std::make_shared<CIdleGesture>(modify));
     },
     "CInitialState, which CIdleGesture hands back to, has something to make good"},
    {"ASelectionChangeToFollowAgainThoughNothingFailed",
     [](Running& r) {
         r.MakeCurrent(
             std::make_shared<CUnansweredState>(ucModifyTestAccess::Services(*r.control)));
         r.session.User().Select({});
     },
     "a selection change waits to be followed again, and no call failed"},
    // Every attribute a gesture writes is committed when it changes.
    {"AutoConnectionSwitchedOffUncommitted",
     [](Running& r) {
         r.Call("Flag", "AutoConnect", platform::CallKind::PropertyPut, {platform::Variant(false)});
     },
     "Flag changed (auto connect 1 -> 0) and was not committed"},
    {"ConnectPointSetUncommitted",
     [](Running& r) {
         r.Call("Flag", "SetKeyPoint", platform::CallKind::Method,
                {platform::Variant(int32_t{3}), platform::Variant(116.0), platform::Variant(41.0)});
     },
     "auto connect 1, connect point x 116, connect point y 41"},
    {"ContentsSwitchedOffUncommitted",
     [](Running& r) {
         r.Call("Pump", "ContentsLocatable", platform::CallKind::PropertyPut,
                {platform::Variant(false)});
     },
     "Pump changed (contents locatable 1 -> 0) and was not committed"},
    {"ContentsSwitchedBackByTheNextRest",
     [](Running& r) {
         for (const bool locatable : {false, true}) {
             r.Call("Pump", "ContentsLocatable", platform::CallKind::PropertyPut,
                    {platform::Variant(locatable)});
         }
     },
     ""},
    // At a rest every symbol's contents can be located, committed or not.
    {"ContentsLeftUnlocatable",
     [](Running& r) {
         r.Call("Pump", "ContentsLocatable", platform::CallKind::PropertyPut,
                {platform::Variant(false)});
         DocumentServices::CommitModification(ucModifyTestAccess::Services(*r.control),
                                              r.session.GetScene().Find("Pump"),
                                              DocumentServices::kModifyMoved, 10, 10);
     },
     "the contents of Pump cannot be located"},
    // A flow arrow sits at its glue's origin and connect point, turned along its route there (a
    // half turn more when it points against it); a point at a bend counts on the segment it is
    // on.
    {"FlowArrowTurnedOffItsRoute",
     [](Running& r) { r.Scene<host::Symbol2d>("FlowArrow")->Geometry().angle = 0.5; },
     "FlowArrow is turned to 0.5, pointing along its route at (45, 40) it is turned to 0"},
    {"BackArrowTurnedWithItsRoute",
     [](Running& r) {
         r.Scene<host::Symbol2d>("BackArrow")->Geometry().angle = std::numbers::pi / 2;
     },
     "BackArrow is turned to 1.5707963267949, pointing against its route at (60, 50)"},
    {"BackArrowTurnedAgainstItsRoute",
     [](Running& r) {
         r.Scene<host::Symbol2d>("BackArrow")->Geometry().angle = -std::numbers::pi / 2;
     },
     ""},
    {"FlowArrowJustBeforeTheBend",
     [](Running& r) {
         r.PlaceArrow("FlowArrow", {59.9999, 40}, 0);
     },
     ""},
    {"FlowArrowJustPastTheBendTurnedAsBeforeIt",
     [](Running& r) {
         r.PlaceArrow("FlowArrow", {60, 40.0001}, 0);
     },
     "FlowArrow is turned to 0, pointing along its route at (60, 40.0001) it is turned to "
     "1.5707963267949"},
    {"FlowArrowOnTheBendTurnedAsPastIt",
     [](Running& r) {
         r.PlaceArrow("FlowArrow", {60, 40}, std::numbers::pi / 2);
     },
     ""},
    {"FlowArrowLeftBehindByItsGlue",
     [](Running& r) { r.Scene<host::Symbol2d>("FlowArrow")->Geometry().origin.x += 1; },
     "FlowArrow is at (46, 40), its glue FlowArrowGlue at (45, 40)"},
    {"ConnectPointLeftBehindByItsGlue",
     [](Running& r) {
         r.Scene<host::SmartLabel>("FlowArrowGlue")->SetKeyPoint(3, {50, 40});
     },
     "the connect point of FlowArrowGlue is at (50, 40), its origin at (45, 40)"},
    {"AnArrowGluedToNothingFollowsNoRoute",
     [](Running& r) { r.Scene<host::Symbol2d>("Arrow")->Geometry().angle = 1; }, ""},
    // After the command's end no display holds a geometry; handles may stay.
    {"AGeometryLeftDrawnAfterTheEnd",
     [](Running& r) {
         const ObjectPtr display = r.NewDisplay();
         const platform::Variant geometry =
             r.Call("Pump", "GetGeometry", platform::CallKind::Method);
         Running::Call(display, "AddGeometry", platform::CallKind::Method,
                       {geometry, platform::Variant(int32_t{0}), platform::Variant(int32_t{0}),
                        platform::Variant(int32_t{1})});
         r.session.User().EndCommand();
     },
     "holds a geometry after the command's end: no handles, 1 geometry: Point2d (10, 10)"},
    {"HandlesLeftAfterTheEnd",
     [](Running& r) {
         Running::Call(
             r.NewDisplay(), "AddHandle", platform::CallKind::Method,
             {platform::Variant(10.0), platform::Variant(10.0), platform::Variant(int32_t{1})});
         r.session.User().EndCommand();
     },
     ""},
};

class CheckerTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckerTest, FindsWhatWasBrokenAndNothingElse) {
    Running running;
    GetParam().act(running);
    const std::string finding = GetParam().finding;
    if (finding.empty()) {
        running.checker.Check("after the act");
        EXPECT_FALSE(running.checker.Failed());
    } else {
        // The macro catches the failures of this call and passes only if there is exactly one,
        // non-fatal and containing the finding. A second finding would therefore fail the row too.
        EXPECT_NONFATAL_FAILURE(running.checker.Check("after the act"), finding);
    }
}

// The row name becomes the end of the test name, so it must be unique and made of letters and
// digits, as in ServerSyncLeftOn.
INSTANTIATE_TEST_SUITE_P(Invariants, CheckerTest, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionChecker, FindsAnOperationBegunAndNotEnded) {
    Running running;
    platform::Args args{platform::Variant("Symbol Drag")};
    platform::Invoke(ObjectPtr(running.session.User().CommandControl()),
                     platform::Member{"BeginOperation"}, platform::CallKind::Method, args);
    // One begin without its end is already a finding at the next check, without waiting for the
    // command to end.
    EXPECT_NONFATAL_FAILURE(running.checker.Check("after the act"),
                            "BeginOperation 1 times, EndOperation 0 times");
}

TEST(SessionChecker, FindsAnInjectedFaultThatNobodyReported) {
    Session session;
    host::World& world = session.World();
    world.FailCall(1, InjectedFault());
    // Repeats what FailCall was told: call 1 and no member, so the checker expects a single fault.
    SessionChecker checker(session, Fault{1, {}});
    // A host call that fails outside the system: nothing reports it.
    platform::Args none;
    EXPECT_ANY_THROW(platform::Invoke(ObjectPtr(world.CommandApplication()),
                                      platform::Member{"RADApplication"},
                                      platform::CallKind::PropertyGet, none));
    // Lets the checker take in the failed call before AtEnd asks for its report. It stands outside
    // the macro, so a finding made here would fail the test.
    checker.Check("after the call");
    EXPECT_NONFATAL_FAILURE(checker.AtEnd(), "is not reported");
}

// The single-fault value checks, on two runs of the same two actions: the command starts, then
// the user selects Pump and the case acts behind the command's back. The second run suffers one
// fault and is held to the first: by default a host call that nothing of the command makes fails
// between the two actions; a case may have the fault strike the first call of a member in its act
// instead.
struct ValueRun {
    Session& session;
    std::shared_ptr<ucModify> control;

    std::shared_ptr<host::Symbol2d> Pump() const {
        return std::dynamic_pointer_cast<host::Symbol2d>(session.GetScene().Find("Pump"));
    }
};

struct ValueCase {
    const char* name;
    // What the run does at the end of the second action; faulty tells the run with the fault.
    std::function<void(ValueRun&, bool faulty)> act;
    const char* finding;            // what the checker says in the second run; empty: nothing
    const char* strikes = nullptr;  // the member whose first call in the act the fault fails
};

void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

// Commits Pump's move from (10, y) as a gesture's release would.
void CommitPump(ValueRun& r, double y) {
    DocumentServices::CommitModification(ucModifyTestAccess::Services(*r.control),
                                         r.session.GetScene().Find("Pump"),
                                         DocumentServices::kModifyMoved, 10, y);
}

const ValueCase kValueChecks[] = {
    {"TheSameShapeUpToRounding",
     [](ValueRun& r, bool faulty) { r.Pump()->Geometry().origin.x += faulty ? 1e-12 : 0.0; }, ""},
    {"AnotherShape",
     [](ValueRun& r, bool faulty) { r.Pump()->Geometry().origin.x += faulty ? 0.5 : 0.0; },
     "at the rest, Pump (origin x 10.5 where the run without the fault has 10)"},
    {"NotANumberInBothRuns",
     [](ValueRun& r, bool) {
         r.Pump()->Geometry().scale = std::numeric_limits<double>::quiet_NaN();
     },
     ""},
    {"AnInfinityIsNoRounding",
     [](ValueRun& r, bool faulty) {
         r.Pump()->Geometry().scale = faulty ? std::numeric_limits<double>::infinity() : 1e300;
     },
     "at the rest, Pump (scale Infinity where the run without the fault has 1E+300)"},
    {"TheSameCommitUpToRounding",
     [](ValueRun& r, bool faulty) { CommitPump(r, faulty ? 10 + 1e-12 : 10); }, ""},
    {"ACommitOfAnotherValue", [](ValueRun& r, bool faulty) { CommitPump(r, faulty ? 11 : 10); },
     "the action commits Plant: AddModifiedObject(102); AddTransformRecord(102, 1, 0, 10, 11), "
     "the run without the fault Plant: AddModifiedObject(102); AddTransformRecord(102, 1, 0, 10, "
     "10)"},
    {"ACommitMissing",
     [](ValueRun& r, bool faulty) {
         if (!faulty) {
             CommitPump(r, 10);
         }
     },
     "the action commits nothing, the run without the fault Plant: AddModifiedObject(102)"},
    // A commit whose own call failed is made once more in a transaction of its own: the first,
    // cut short, stays among the records.
    {"ACommitWhoseOwnCallFailed", [](ValueRun& r, bool) { CommitPump(r, 10); }, "",
     "IQVTransaction.AddModifiedObject"},
    {"AnotherShapeAfterACommitWhoseOwnCallFailed",
     [](ValueRun& r, bool faulty) {
         CommitPump(r, 10);
         r.Pump()->Geometry().origin.y += faulty ? 1.0 : 0.0;
     },
     "at the rest, Pump (origin y 11 where the run without the fault has 10)",
     "IQVTransaction.AddModifiedObject"},
};

// Plays the two actions of a value case; the fault, when given, is held to clean. The number of
// the call the fault fails comes from a run without it (calls).
std::vector<ActionProfile> PlayValueCase(const ValueCase& c, size_t failing,
                                         const std::vector<ActionProfile>* clean,
                                         size_t* calls = nullptr) {
    Session session;
    host::World& world = session.World();
    if (failing > 0) {
        world.FailCall(failing, InjectedFault());
    }
    SessionChecker checker(session, Fault{failing, {}}, clean);
    checker.BeginAction(0);
    session.User().StartCommand();
    ValueRun r{session, std::dynamic_pointer_cast<ucModify>(session.User().Control())};
    checker.Check("start");
    if (c.strikes == nullptr) {
        if (calls != nullptr) {
            *calls = world.CallCount() + 1;
        }
        try {
            Running::Call(r.Pump(), "GetGeometry", platform::CallKind::Method);
        } catch (const platform::Error&) {
            // The fault: nothing of the command made the call, nothing reports it.
        }
        checker.Check("the call outside the command");
    }
    checker.EndAction("start");
    checker.BeginAction(1);
    session.User().Select({session.GetScene().Find("Pump")});
    checker.Check("select Pump");
    const size_t before = world.Journal().size();
    c.act(r, clean != nullptr);
    if (c.strikes != nullptr && calls != nullptr) {
        const auto& journal = world.Journal();
        for (size_t i = before; i < journal.size() && *calls == 0; ++i) {
            if (journal[i].rfind(c.strikes, 0) == 0) {
                *calls = world.CallCount() - (journal.size() - i) + 1;
            }
        }
    }
    checker.Check("the act");
    checker.EndAction("select Pump");
    return checker.Profile();
}

class ValueCheckTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueCheckTest, HoldsTheRunWithTheFaultToTheRunWithout) {
    size_t failing = 0;
    const std::vector<ActionProfile> clean = PlayValueCase(GetParam(), 0, nullptr, &failing);
    ASSERT_GT(failing, 0u);
    const std::string finding = GetParam().finding;
    if (finding.empty()) {
        ::testing::TestPartResultArray results;
        {
            const ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &results);
            PlayValueCase(GetParam(), failing, &clean);
        }
        for (int i = 0; i < results.size(); ++i) {
            ADD_FAILURE() << results.GetTestPartResult(i).message();
        }
    } else {
        EXPECT_NONFATAL_FAILURE(PlayValueCase(GetParam(), failing, &clean), finding);
    }
}

INSTANTIATE_TEST_SUITE_P(SingleFault, ValueCheckTest, ::testing::ValuesIn(kValueChecks),
                         [](const auto& info) { return std::string(info.param.name); });

// Sessions whose run with one fault differs from the run without it where the fault may make it
// differ: the checks find nothing, and the runs do differ (else the case would show nothing).
struct ExcusedCase {
    const char* name;
    const char* script;
    size_t action;       // the index of the action whose call fails
    const char* member;  // the member whose first call in that action fails
    // Where the two runs differ.
    std::function<bool(const SweepRun& clean, const SweepRun& run)> differ;
};

void PrintTo(const ExcusedCase& c, std::ostream* out) {
    *out << c.name;
}

// The shape an action left an object in (none when it ended at no rest).
std::optional<Shape> ShapeAfter(const SweepRun& run, size_t action, const std::string& name) {
    const auto& shapes = run.profile.at(action).shapes;
    if (!shapes || shapes->count(name) == 0) {
        return std::nullopt;
    }
    return shapes->at(name);
}

const ExcusedCase kExcused[] = {
    // The rotation's step could not read its pixels and turned in steps of one degree.
    {"ARotationStepThatFellBack",
     "start\nselect Dial\ndisplay-handles\npress 33 60\ndrag-to 20 80\nup 10 60\nend\n", 4,
     "SheetWindow.ModelToWindow",
     [](const SweepRun& clean, const SweepRun& run) {
         return ShapeAfter(clean, 5, "Dial") != ShapeAfter(run, 5, "Dial");
     }},
    // The host never ran the command whose binding failed: nothing of it is owed.
    // (The script fails the binding's second try itself: the first one is made once more at
    // once.)
    {"ACommandTheHostNeverRan",
     "fail igCommand.Command 2\nstart\nselect Dial\ndisplay-handles\npress 24 64\ndrag-to 28 "
     "68\nrelease\nend\n",
     1, "igCommand.Command",
     [](const SweepRun& clean, const SweepRun& run) {
         return run.notRun && clean.profile.at(6).committed.size() == 1 &&
                run.profile.at(6).committed.empty();
     }},
    // The script's own fault strikes the first selection once the injected one made its choice
    // read the document once more, instead of the second selection.
    {"AScriptsOwnFaultMovedByTheInjectedOne",
     "start\nfail IQVDocument.IsReadOnly 2\nselect Pump\nselect Pump\nend\n", 2,
     "IQVObject.ProxyType",
     [](const SweepRun& clean, const SweepRun& run) {
         return clean.profile.at(3).failures == 1 && run.profile.at(3).failures == 0;
     }},
};

// The number of the first call of member that the action of that index makes.
size_t FirstCallOf(const std::vector<Action>& body, size_t action, std::string_view member) {
    Session session;
    for (size_t index = 0; index < body.size(); ++index) {
        const size_t before = session.World().Journal().size();
        session.PlayQuietly({body[index]});
        const auto& journal = session.World().Journal();
        for (size_t i = before; index == action && i < journal.size(); ++i) {
            if (journal[i].substr(0, journal[i].find_first_of("( ")) == member) {
                return session.World().CallCount() - (journal.size() - i) + 1;
            }
        }
    }
    return 0;
}

class ExcusedTest : public ::testing::TestWithParam<ExcusedCase> {};

TEST_P(ExcusedTest, IsNoFinding) {
    const ExcusedCase& c = GetParam();
    const ParseResult parsed = ParseScript(c.script);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const size_t failing = FirstCallOf(parsed.actions, c.action, c.member);
    ASSERT_GT(failing, 0u);
    const SweepRun clean = PlaySwept(parsed.actions, {}, Fault{});
    SweepRun run;
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        run = PlaySwept(parsed.actions, {}, Fault{failing, {}}, {.clean = &clean.profile});
    }
    for (int i = 0; i < results.size(); ++i) {
        ADD_FAILURE() << results.GetTestPartResult(i).message();
    }
    EXPECT_EQ(run.injectedMember, c.member);
    EXPECT_TRUE(c.differ(clean, run)) << "the runs do not differ where the fault may make them";
}

INSTANTIATE_TEST_SUITE_P(SingleFault, ExcusedTest, ::testing::ValuesIn(kExcused),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvex::session
