// The initial and terminating states through the control: their igMouse settings, their
// activation, their refusals and their hand-over on a selection change.
#include <gtest/gtest.h>

#include "command/initial_state.h"
#include "command/terminate_state.h"
#include "tests/command_fixture.h"
#include "tests/recording_state.h"

namespace orvex {
namespace {

using platform::ObjectPtr;
using testing::CommandFixture;

// Both states are driven through a started control. The initial state becomes current by itself,
// while the terminating state is put in place through ucModifyTestAccess.
class NoEditStateTest : public CommandFixture {
  protected:
    // The puts of the settings both states make in Initialise, in order.
    static std::vector<std::string> SettingPuts() {
        // The texts have the form in which the journal records a put, and the tests compare them
        // entry by entry, so a change in the order of the settings fails them as well as a change
        // of value.
        return {"igMouse.DragEvents = False", "igMouse.MouseMoveEvents = False",
                "igMouse.MouseOptionE = 0",   "igMouse.MouseOptionB = 0",
                "igMouse.MouseMode = 3",      "igMouse.MouseOptionA = 1",
                "igMouse.MouseOptionD = 0"};
    }
    // Picks the property puts on igMouse out of the whole journal, in order. An entry must begin
    // with "igMouse." and contain " = ", which leaves out method calls and other objects. The
    // journal is not cleared here, so the result covers everything since it was last cleared.
    std::vector<std::string> MousePuts() const {
        std::vector<std::string> puts;
        for (const auto& entry : world.Journal()) {
            if (entry.rfind("igMouse.", 0) == 0 && entry.find(" = ") != std::string::npos) {
                puts.push_back(entry);
            }
        }
        return puts;
    }
    // Makes a terminating state current, initialised by the control's services.
    std::shared_ptr<CTerminateState> StartInTerminateState() {
        // The command must be started first, since it creates the control whose services and mouse
        // the state is given. Journal and reports are cleared last, so that neither the start nor
        // the state's own Initialise shows up in a test.
        user.StartCommand();
        auto state = std::make_shared<CTerminateState>();
        state->Initialise(ucModifyTestAccess::Services(*Control()), user.MouseControl(), nullptr);
        ucModifyTestAccess::SetState(*Control(), state);
        world.ClearJournal();
        world.ClearReports();
        return state;
    }
};

TEST_F(NoEditStateTest, InitialiseMakesTheSettingsInOrder) {
    user.StartCommand();
    // Initialise, then activation with nothing selected: a fresh initial state sets them again.
    std::vector<std::string> expected = SettingPuts();
    // These two puts fall between the settings of the first state and those of its successor,
    // which makes 7 + 2 + 7 = 16 puts in all.
    expected.push_back("igMouse.MouseMoveEvents = True");
    expected.push_back("igMouse.MouseMode = 1");
    for (const auto& put : SettingPuts()) {
        expected.push_back(put);
    }
    EXPECT_EQ(MousePuts(), expected);
    // The successor's settings come last and win: mouse moves are off again after the True, and
    // the mode is back at 3 after the 1.
    EXPECT_FALSE(Mouse().mouseMoveEvents);
    EXPECT_EQ(Mouse().mouseMode, 3);
    // The prompt is cleared once, although two states were initialised.
    EXPECT_EQ(world.StatusBarHistory(), std::vector<std::string>{""});
}

// Only option A goes as a 16-bit value; the other options and the mode go as 32-bit ones.
TEST_F(NoEditStateTest, TheSettingsGoWithTheirOwnWidths) {
    using platform::VarType;
    for (const bool terminating : {false, true}) {
        SCOPED_TRACE(terminating ? "CTerminateState" : "CInitialState");
        user.StartCommand();
        // The start of the command has already made puts of its own. They are dropped so that only
        // the seven of the state built below are compared.
        user.MouseControl()->Settings()->puts.clear();
        StatePtr state = terminating ? StatePtr(std::make_shared<CTerminateState>())
                                     : StatePtr(std::make_shared<CInitialState>());
        EXPECT_TRUE(state->Initialise(ucModifyTestAccess::Services(*Control()), user.MouseControl(),
                                      nullptr));
        // Names are kept with the kinds, so the comparison covers the order of the puts as well as
        // their widths.
        std::vector<std::pair<std::string, VarType>> kinds;
        for (const auto& put : Mouse().puts) {
            kinds.emplace_back(put.name, put.kind);
        }
        EXPECT_EQ(kinds,
                  (std::vector<std::pair<std::string, VarType>>{{"DragEvents", VarType::Bool},
                                                                {"MouseMoveEvents", VarType::Bool},
                                                                {"MouseOptionE", VarType::I4},
                                                                {"MouseOptionB", VarType::I4},
                                                                {"MouseMode", VarType::I4},
                                                                {"MouseOptionA", VarType::I2},
                                                                {"MouseOptionD", VarType::I4}}));
        user.EndCommand();
    }
}

TEST_F(NoEditStateTest, ActivationHandsOverToAFreshInitialState) {
    user.StartCommand();
    const StatePtr first = Current();
    user.Activate();
    // The class is the same before and after, so only the pointers show that a new state has taken
    // over.
    EXPECT_NE(Current(), first);
    EXPECT_EQ(CurrentClass(), "CInitialState");
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(NoEditStateTest, ASelectionMadeBeforeTheStartIsTakenUp) {
    // The selection is in place before the control exists, so no selection event announces it and
    // only the activation can notice it.
    world.SetSelection({Object("Orphan")});
    user.StartCommand();
    // The factory was asked at activation: the symbol without a proxy is reported.
    EXPECT_EQ(ReportList(), std::vector<std::string>{"9999 NewStateForActiveDocument"});
}

TEST_F(NoEditStateTest, AFailedSettingEndsInitialiseWithTheEarlierSettingsMade) {
    // MouseMode is the fifth of the seven settings, so the failure comes in the middle of
    // Initialise, with options A and D still to be set. The state is current all the same.
    world.FailMember("igMouse.MouseMode");
    user.StartCommand();
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CInitialState::Initialise"});
    EXPECT_EQ(CurrentClass(), "CInitialState");
}

// A step of the activation that fails is made once more at once, and the activation hands over
// as without the failure; one that fails again leaves the state current, and its next event
// makes the step before its own work.
TEST_F(NoEditStateTest, AFailedActivationStepIsMadeAgain) {
    user.StartCommand();
    const StatePtr first = Current();
    world.FailMember("Application.StatusBar");
    user.Activate();
    EXPECT_NE(Current(), first);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CInitialState::Activate"});
    EXPECT_EQ(world.StatusBar(), "");

    world.ClearReports();
    const StatePtr second = Current();
    world.FailMember("Application.StatusBar", 1);
    world.FailMember("Application.StatusBar", 2);
    user.Activate();
    EXPECT_EQ(Current(), second);
    EXPECT_EQ(ReportList(), std::vector<std::string>(2, "440 CInitialState::Activate"));
    world.ClearReports();
    world.ClearJournal();
    user.EraseHandles();
    EXPECT_NE(world.Find("Application.StatusBar = \"\""), host::World::kNotFound);
    EXPECT_TRUE(ReportList().empty());
}

TEST_F(NoEditStateTest, AFactoryThatGivesNoStateLeavesTheAskingStateCurrent) {
    user.StartCommand();
    const StatePtr first = Current();
    world.FailMember("IQVDocument.IsReadOnly", 1);
    world.FailMember("IQVDocument.IsReadOnly", 2);
    user.Select({Object("Pump")});
    EXPECT_EQ(Current(), first);
    EXPECT_EQ(ReportList(), std::vector<std::string>(2, "440 NewStateForActiveDocument"));
}

TEST_F(NoEditStateTest, TheHandedOverStateIsCurrentEvenWhenItsInitialiseFails) {
    user.StartCommand();
    const StatePtr first = Current();
    // DragEvents is the first setting, so the new state fails at once. It still replaces the old
    // one: the hand-over does not depend on the result of Initialise.
    world.FailMember("igMouse.DragEvents");
    user.Select({});
    EXPECT_NE(Current(), first);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CInitialState::Initialise"});
}

TEST_F(NoEditStateTest, ObjectSelectedGivesTheSameSuccessorAsASelectionChange) {
    user.StartCommand();
    user.Pick(Object("Orphan"), 3, 4);
    user.Select({Object("Orphan")});
    // One report comes from the pick and one from the selection change, which shows that both ask
    // the factory.
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"9999 NewStateForActiveDocument",
                                                      "9999 NewStateForActiveDocument"}));
    EXPECT_EQ(CurrentClass(), "CInitialState");
}

// Every handle and pointer event is refused with 999, and the out-arguments stay as igMouse
// gave them (but IsValid, which becomes False).
void PlayRefusedEvents(host::User& user, const ObjectPtr& pump) {
    // IsValid goes in as True and comes back as False, so the change to the handle is turned down.
    EXPECT_FALSE(user.BeforeHandleModified(pump, 2, true));
    user.DisplayHandles();
    const auto first = user.LocateHandleOnInitialSelection(1, 2, {pump, 5});
    EXPECT_EQ(first.graphic, pump);
    EXPECT_EQ(first.handleId, 5);
    const auto hit = user.LocateHandle(1, 2, {pump, 6});
    EXPECT_EQ(hit.graphic, pump);
    EXPECT_EQ(hit.handleId, 6);
    user.MouseDown(1, 0, 1, 2);
    user.MouseDrag(1, 0, 1, 2, 1);
    user.MouseMove(0, 0, 1, 2);
    user.MouseUp(1, 0, 1, 2);
    // The cursor answer is whatever was passed in, so it is tried with both values. Each call is
    // refused with a report of its own.
    EXPECT_TRUE(user.UpdateHandleCursor(pump, 2, true));
    EXPECT_FALSE(user.UpdateHandleCursor(pump, 2, false));
    // Nothing to erase, nothing to deactivate.
    user.EraseHandles();
    user.Deactivate();
}

// The descriptions expected from PlayRefusedEvents, in the order of its calls, so the two must be
// changed together. UpdateHandleCursor stands twice because it is called twice, which gives ten
// texts. EraseHandles and Deactivate are missing because they report nothing.
std::vector<std::string> RefusedDescriptions(const std::string& state) {
    std::vector<std::string> texts;
    for (const char* member :
         {"BeforeHandleModified", "DisplayHandles", "LocateHandleOnInitialSelection",
          "LocateHandle", "MouseDown", "MouseDrag", "MouseMove", "MouseUp", "UpdateHandleCursor",
          "UpdateHandleCursor"}) {
        texts.push_back("Invalid event " + std::string(member) + " for state " + state);
    }
    return texts;
}

// Also checks that each report has the number 999, so the callers need to compare only the texts.
// EXPECT_EQ is used because the fatal ASSERT macros cannot be used in a function that returns a
// value.
std::vector<std::string> Descriptions(const host::World& world) {
    std::vector<std::string> texts;
    for (const auto& report : world.Reports()) {
        EXPECT_EQ(report.number, 999);
        texts.push_back(report.description);
    }
    return texts;
}

TEST_F(NoEditStateTest, TheInitialStateRefusesEveryHandleAndPointerEvent) {
    user.StartCommand();
    const StatePtr state = Current();
    PlayRefusedEvents(user, Object("Pump"));
    EXPECT_EQ(Descriptions(world), RefusedDescriptions("CInitialState"));
    EXPECT_EQ(world.Reports().front().procedure, "CInitialState::BeforeHandleModified");
    // A refusal does not hand over: the same state object is still current after the whole series.
    EXPECT_EQ(Current(), state);
}

TEST_F(NoEditStateTest, TheTerminatingStateRefusesTheSameEvents) {
    const auto state = StartInTerminateState();
    PlayRefusedEvents(user, Object("Pump"));
    EXPECT_EQ(Descriptions(world), RefusedDescriptions("CTerminateState"));
    EXPECT_EQ(world.Reports().front().procedure, "CTerminateState::BeforeHandleModified");
    EXPECT_EQ(Current(), state);
}

TEST_F(NoEditStateTest, TheTerminatingStatesActivationOnlyClearsThePrompt) {
    const auto state = StartInTerminateState();
    // Orphan makes the factory report 9999 when it is asked. With it selected, the empty report
    // list below shows that this activation does not ask.
    world.SetSelection({Object("Orphan")});
    user.Activate();
    EXPECT_EQ(Current(), state);
    // The journal must match as a whole, so any read of the selection or put on igMouse during the
    // activation would fail the test.
    EXPECT_EQ(world.Journal(), std::vector<std::string>{"Application.StatusBar = \"\""});
    EXPECT_TRUE(world.Reports().empty());

    // The next selection event hands over to the factory's state.
    user.Select({});
    EXPECT_EQ(CurrentClass(), "CInitialState");
}

// The initial state that a symbol without a proxy leaves current is whole: its next events
// make no settings again, and the states handed over do not live on.
TEST_F(NoEditStateTest, ASymbolWithoutAProxyLeavesAWholeInitialState) {
    const size_t before = ucModifyTestAccess::LiveStates();
    user.StartCommand();
    user.Pick(Object("Orphan"), 50, 10);
    world.ClearJournal();
    user.LocateHandle(50, 10);
    user.MouseMove(0, 0, 51, 11);
    user.Deactivate();
    EXPECT_EQ(MousePuts(), std::vector<std::string>{});
    // Each activation sets its two settings and hands over to a fresh initial state, which
    // makes its own once.
    user.Activate();
    user.Activate();
    std::vector<std::string> twice;
    for (int activation = 0; activation < 2; ++activation) {
        twice.push_back("igMouse.MouseMoveEvents = True");
        twice.push_back("igMouse.MouseMode = 1");
        for (const auto& put : SettingPuts()) {
            twice.push_back(put);
        }
    }
    EXPECT_EQ(MousePuts(), twice);
    const auto state = std::dynamic_pointer_cast<CStateBase>(Current());
    ASSERT_TRUE(state);
    EXPECT_FALSE(ucModifyTestAccess::SetUpPending(*state));
    EXPECT_EQ(ucModifyTestAccess::LiveStates() - before, 1u);
}

TEST_F(NoEditStateTest, NeitherStateKeepsASelectedObject) {
    for (const StatePtr& state : {StatePtr(std::make_shared<CInitialState>()),
                                  StatePtr(std::make_shared<CTerminateState>())}) {
        // The setter accepts the object but the getter still gives nothing. The states are not
        // initialised here, so both calls must work without the control's services.
        state->SelectedObject(Object("Pump"));
        EXPECT_FALSE(state->SelectedObject());
    }
}

}  // namespace
}  // namespace orvex
