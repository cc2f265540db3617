// The helpers every state shares: the result rule, trace lines, refused events, report texts,
// and the start and end of a gesture.
#include "command/state_base.h"

#include <gtest/gtest.h>

#include "host/host.h"
#include "platform/errorservices.h"

namespace orvex {
namespace {

using platform::ObjectPtr;

// A state that answers every event member with the shared helpers, so each helper can be
// watched on its own.
class CProbeState : public CGestureStateBase {
  public:
    // The name given here goes into trace lines and report texts. Classes derived from the probe
    // inherit it, so a report from CStarter also reads "CProbeState".
    CProbeState() noexcept : CGestureStateBase("CProbeState") {}

    // Initialise answers this once the shared part has succeeded. Set to false, it makes a gesture
    // refuse to start without an error being raised.
    bool initialiseAnswer = true;
    bool failInSetup = false;
    ObjectPtr selected;
    int setups = 0;
    // Counts calls on this very object. A gesture's ErasePreviousHandles and ShowPreviousHandles
    // reach the state before it, so the tests read these counters on that state and not on the
    // gesture.
    int erased = 0;
    int displayed = 0;

    // Error 5 is raised inside the setup callback, so it passes through InitialiseGesture's own
    // handling, which reports it and answers false. True needs both that call to succeed and
    // initialiseAnswer to be set.
    bool Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                    const StatePtr& oPrevState) override {
        const bool ok = InitialiseGesture(oAppSrv, oMouse, oPrevState, [&] {
            if (failInSetup) {
                platform::Raise(5);
            }
        });
        return ok && initialiseAnswer;
    }
    void Terminate() override {}
    StatePtr Activate() override { return Ignore("Activate"); }
    StatePtr DeActivate() override {
        // The body does nothing but raise, which shows what Event does with an error: it is
        // reported and the state stays current. The name passed here is spelt "Deactivate", unlike
        // the method, and that spelling shows in reports and trace lines.
        return Event("Deactivate", [](StatePtr&) { platform::Raise(7); });
    }
    StatePtr BeforeHandleModified(const ObjectPtr&, int32_t, bool&) override {
        return Refuse("BeforeHandleModified");
    }
    StatePtr DisplayHandles() override {
        ++displayed;
        return Ignore("DisplayHandles");
    }
    StatePtr EraseHandles() override {
        ++erased;
        return Ignore("EraseHandles");
    }
    StatePtr LocateHandleOnInitialSelection(double, double, ObjectPtr&, int32_t&) override {
        return Refuse("LocateHandleOnInitialSelection");
    }
    StatePtr LocateHandle(double, double, ObjectPtr&, int32_t&) override {
        return Refuse("LocateHandle");
    }
    StatePtr MouseDown(int16_t, int16_t, double, double, double, const ObjectPtr&, int32_t,
                       const ObjectPtr&) override {
        return Event("MouseDown", [&](StatePtr&) { ErasePreviousHandles(); });
    }
    StatePtr MouseDrag(int16_t, int16_t, double, double, double, const ObjectPtr&, int16_t, int32_t,
                       const ObjectPtr&) override {
        return Refuse("MouseDrag");
    }
    StatePtr MouseMove(int16_t, int16_t, double, double, double, const ObjectPtr&, int32_t,
                       const ObjectPtr&) override {
        return Refuse("MouseMove");
    }
    StatePtr MouseUp(int16_t, int16_t, double, double, double, const ObjectPtr&, int32_t,
                     const ObjectPtr&) override {
        // EndGesture writes the state to go back to into result, which Event then answers; that is
        // how the release hands control to the state before the gesture.
        return Event("MouseUp", [&](StatePtr& result) {
            ShowPreviousHandles();
            EndGesture(result);
        });
    }
    StatePtr UpdateHandleCursor(const ObjectPtr&, int32_t, bool&) override {
        return Refuse("UpdateHandleCursor");
    }
    ObjectPtr SelectedObject() override { return selected; }
    void SelectedObject(const ObjectPtr& RHS) override { selected = RHS; }

    // A modify state's start of a gesture, with a setup that may fail.
    StatePtr Begin(bool failSetup, const ObjectPtr& object) {
        // The callback is handed the new gesture, not this state, so setups is counted on the
        // gesture that comes back.
        return BeginGesture<CProbeState>("BeginProbe", kCannotInitialiseError,
                                         "Cannot initialise CProbeState object", object,
                                         [&](CProbeState& gesture) {
                                             // Counted before the possible raise, so a setup that
                                             // fails has still been counted.
                                             ++gesture.setups;
                                             if (failSetup) {
                                                 platform::Raise(11, "setup failed");
                                             }
                                         });
    }
};

// A gesture state whose Initialise answers false.
class CRefusingProbe final : public CProbeState {
  public:
    // Nothing is raised here: the plain answer false is what BeginGesture has to turn into an
    // error.
    CRefusingProbe() noexcept { initialiseAnswer = false; }
};

class StateBaseTest : public ::testing::Test {
  protected:
    // The trace switch is set through a free function and is not part of the fixture, so it would
    // stay on for the next test. This body runs before the members are destroyed, so the state
    // goes away with tracing already off.
    ~StateBaseTest() override { platform::SetTraceEnabled(false); }

    host::World world;
    // Declared after world, so it is built while the host exists and destroyed before it.
    std::shared_ptr<CProbeState> state = std::make_shared<CProbeState>();
};

TEST_F(StateBaseTest, RefusedEventReports999NamingTheMemberAndClassAndStaysCurrent) {
    bool isValid = true;
    const StatePtr next = state->BeforeHandleModified(nullptr, 3, isValid);
    EXPECT_EQ(next, state);
    ASSERT_EQ(world.Reports().size(), 1u);
    const auto& report = world.Reports()[0];
    EXPECT_EQ(report.number, 999);
    EXPECT_EQ(report.description, "Invalid event BeforeHandleModified for state CProbeState");
    EXPECT_EQ(report.procedure, "CProbeState::BeforeHandleModified");
    EXPECT_EQ(report.source, "QV380Orvex");
    EXPECT_EQ(report.helpFile, "");
    EXPECT_EQ(report.helpContext, 0);
    EXPECT_EQ(report.style, 48);
    EXPECT_EQ(report.reserved, 0);
    EXPECT_FALSE(report.flag);
}

// Error 7 is raised without a text, yet the report carries a description. The procedure name is
// joined with an underscore here, where the other members use "::".
TEST_F(StateBaseTest, DeactivateReportsUnderClassUnderscoreDeactivate) {
    EXPECT_EQ(state->DeActivate(), state);
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "CProbeState_Deactivate");
    EXPECT_EQ(world.Reports()[0].description, "Out of memory");
}

// The probe overrides neither of these events, so the answers come from the gesture base itself.
TEST_F(StateBaseTest, SelectionEventsAreRefusedDuringAGesture) {
    EXPECT_EQ(state->ObjectSelected(nullptr, 1, 2), state);
    EXPECT_EQ(state->SelectSetContentsModified(), state);
    ASSERT_EQ(world.Reports().size(), 2u);
    EXPECT_EQ(world.Reports()[0].description, "Invalid event ObjectSelected for state CProbeState");
    EXPECT_EQ(world.Reports()[1].description,
              "Invalid event SelectSetContentsModified for state CProbeState");
}

TEST_F(StateBaseTest, TraceLinesAreWrittenOnlyWhileTheSwitchIsOn) {
    state->Activate();
    EXPECT_TRUE(world.Traces().empty());
    platform::SetTraceEnabled(true);
    state->Activate();
    // The event raises, but its trace line is still written; it also leaves a report behind.
    state->DeActivate();
    int16_t key = 0;
    state->KeyPress(key);
    EXPECT_EQ(world.Traces(),
              (std::vector<std::string>{"CProbeState::Activate", "CProbeState::Deactivate",
                                        "CProbeState::KeyPress"}));
    // This empties the traces too; otherwise the three lines above would still be in the list
    // compared below.
    world.ClearReports();
    { auto temporary = std::make_shared<CProbeState>(); }
    EXPECT_EQ(world.Traces(), (std::vector<std::string>{"CProbeState::Class_Initialize",
                                                        "CProbeState::Class_Terminate"}));
}

// Unlike a refused event, these answer the state without leaving a report.
TEST_F(StateBaseTest, MembersNoEventReachesAnswerTheStateItself) {
    bool more = false;
    int16_t key = 0;
    EXPECT_EQ(state->Idle(1, more), state);
    EXPECT_EQ(state->KeyDown(key, 0), state);
    EXPECT_EQ(state->KeyPress(key), state);
    EXPECT_EQ(state->KeyUp(key, 0), state);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(StateBaseTest, BeginGestureAnswersTheSetUpGestureWithThisStateAsPrevious) {
    auto object = std::make_shared<platform::Object>();
    const StatePtr next = state->Begin(false, object);
    auto gesture = std::dynamic_pointer_cast<CProbeState>(next);
    ASSERT_TRUE(gesture);
    EXPECT_NE(gesture, state);
    EXPECT_EQ(gesture->selected, object);
    EXPECT_EQ(gesture->setups, 1);
    EXPECT_TRUE(world.Reports().empty());

    // The press erases the previous state's handles; the release shows them and hands back.
    gesture->MouseDown(1, 0, 0, 0, 0, nullptr, 0, nullptr);
    EXPECT_EQ(state->erased, 1);
    EXPECT_EQ(gesture->MouseUp(1, 0, 0, 0, 0, nullptr, 0, nullptr), state);
    EXPECT_EQ(state->displayed, 1);
}

// Error 11 is raised after the gesture was created. BeginGesture reports it under the name it was
// given and answers the starting state, so the caller never sees the half-made gesture.
TEST_F(StateBaseTest, AFailedSetupDropsTheGestureAndKeepsTheModifyState) {
    const StatePtr next = state->Begin(true, nullptr);
    EXPECT_EQ(next, state);
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "CProbeState::BeginProbe");
    EXPECT_EQ(world.Reports()[0].number, 11);
}

TEST_F(StateBaseTest, AGestureThatCannotInitialiseRaisesItsError) {
    class CStarter final : public CProbeState {
      public:
        StatePtr BeginRefusing() {
            // The setup callback is empty, so the one report can only stem from the refused
            // Initialise.
            return BeginGesture<CRefusingProbe>("BeginProbe", kCannotInitialiseError,
                                                "Cannot initialise CProbeState object", nullptr,
                                                [](CRefusingProbe&) {});
        }
    };
    auto starter = std::make_shared<CStarter>();
    EXPECT_EQ(starter->BeginRefusing(), starter);
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].number, 9992);
    EXPECT_EQ(world.Reports()[0].description, "Cannot initialise CProbeState object");
    EXPECT_EQ(world.Reports()[0].procedure, "CProbeState::BeginProbe");
}

// Initialise is called directly, without BeginGesture around it, so the only report is the one
// made under its own name.
TEST_F(StateBaseTest, InitialiseReportsAFailedSetupAndAnswersFalse) {
    state->failInSetup = true;
    EXPECT_FALSE(state->Initialise(nullptr, nullptr, nullptr));
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "CProbeState::Initialise");
}

}  // namespace
}  // namespace orvex
