// The sweeps' checks find what they are there to find: each row breaks one invariant of a
// running session behind the command's back (or keeps one that a gesture may hold) and says
// what the checker must report.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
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
        EXPECT_NONFATAL_FAILURE(running.checker.Check("after the act"), finding);
    }
}

INSTANTIATE_TEST_SUITE_P(Invariants, CheckerTest, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionChecker, FindsAnOperationBegunAndNotEnded) {
    Running running;
    platform::Args args{platform::Variant("Symbol Drag")};
    platform::Invoke(ObjectPtr(running.session.User().CommandControl()),
                     platform::Member{"BeginOperation"}, platform::CallKind::Method, args);
    EXPECT_NONFATAL_FAILURE(running.checker.Check("after the act"),
                            "BeginOperation 1 times, EndOperation 0 times");
}

TEST(SessionChecker, FindsAnInjectedFaultThatNobodyReported) {
    Session session;
    host::World& world = session.World();
    world.FailCall(1, InjectedFault());
    SessionChecker checker(session, Fault{1, {}});
    // A host call that fails outside the system: nothing reports it.
    platform::Args none;
    EXPECT_ANY_THROW(platform::Invoke(ObjectPtr(world.CommandApplication()),
                                      platform::Member{"RADApplication"},
                                      platform::CallKind::PropertyGet, none));
    checker.Check("after the call");
    EXPECT_NONFATAL_FAILURE(checker.AtEnd(), "is not reported");
}

}  // namespace
}  // namespace orvex::session
