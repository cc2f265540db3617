// The sweeps' checks find what they are there to find: each row breaks one invariant of a
// running session behind the command's back (or keeps one that a gesture may hold) and says
// what the checker must report.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "command/initial_state.h"
#include "command/no_edit_state.h"
#include "command/state_base.h"
#include "command/uc_modify.h"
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
            throw platform::Error(platform::err::kAutomationError, "Automation error", "Host");
        });
    }
    StatePtr Activate() override { return Self(); }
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
