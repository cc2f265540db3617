// What the gesture states of a symbol's handles share: their igMouse settings, the members that
// only answer, the refused events, the pointer, the symbol they take, and Terminate.
#include "symbol/symbol_gesture_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "command/handle_helper.h"
#include "platform/errorservices.h"
#include "symbol/mirror_symbol_state.h"
#include "symbol/parameter_state.h"
#include "symbol/rotate_symbol_state.h"
#include "symbol/scale_symbol_state.h"
#include "tests/symbol_gesture_fixture.h"

namespace orvex {
namespace {

using testing::SymbolGestureFixture;

// One row per gesture state class. The tests loop over the rows and hold each class to the same
// checks, so a difference between the classes is given here as a field and not as a branch in a
// test.
struct GestureKind {
    const char* name;
    std::function<StatePtr()> make;
    // The set-up call of the creator after SelectedObject, if any.
    std::function<void(const StatePtr&)> setUp;
    // The igMouse.MousePointer value in force after UpdateHandleCursor has been called for handle
    // 0.
    int32_t pointer;
    const char* caption;
    // Report texts after the class text, where they differ from "::Member".
    const char* initialiseText;
    // A suffix compared character for character after the class name, so the spaces count: the
    // parameter state reports "CParameterState:: MouseDrag ", with a blank on both sides of the
    // member.
    const char* mouseDragText;
    // The whole procedure text, unlike the two suffixes above; the class name is already in it.
    const char* setterText;
    // True where Terminate switches server synchronisation off before it writes DragEvents, false
    // where DragEvents comes first, as in the reflection's row.
    bool serverSyncFirstAtTerminate;
};

// The order of the rows matters: the test of a committed scale takes the first one as the scale
// state, and the pointer test looks at the journal of the last one, the reflection, after its
// loop.
const std::vector<GestureKind>& Kinds() {
    static const std::vector<GestureKind> kinds{
        {"CScaleSymbolState", [] { return std::make_shared<CScaleSymbolState>(); },
         [](const StatePtr&) {}, 2, "Symbol Modify - Scale", "::Initialise", "::MouseDrag",
         "Property Set CScaleSymbolState::SelectedObject", true},
        {"CParameterState", [] { return std::make_shared<CParameterState>(); },
         [](const StatePtr& state) {
             // The cast is unchecked. It holds because StartKind hands setUp the state that the
             // same row's make has just created; keep the two classes of a row in step.
             std::static_pointer_cast<CParameterState>(state)->Stretch(posRight, 0.4);
         },
         6, "Symbol Modify - Parameter", ":: Initialise", ":: MouseDrag ",
         "Property Set CParameterState:: SelectedObject ", true},
        {"CRotateSymbolState", [] { return std::make_shared<CRotateSymbolState>(); },
         [](const StatePtr& state) {
             // With the centre at (0, 0), the press at (-1, 1) used below lies off the centre and
             // so has a direction from it.
             std::static_pointer_cast<CRotateSymbolState>(state)->SetRotatePoint(0, 0);
         },
         44, "Symbol Modify - Rotate", "::Initialise", "::MouseDrag",
         "Property Set CRotateSymbolState::SelectedObject", true},
        {"CMirrorSymbolState", [] { return std::make_shared<CMirrorSymbolState>(); },
         [](const StatePtr& state) {
             // The mirror point (0, 0) puts the axes through the origin, so going from (-1, 1) to
             // (-1, -1) crosses into another quadrant.
             std::static_pointer_cast<CMirrorSymbolState>(state)->SetMirrorPoint(0, 0);
         },
         43, "Symbol Modify - Reflect", "::Initialise", "::MouseDrag",
         "Property Set CMirrorSymbolState::SelectedObject", false},
    };
    return kinds;
}

// A test has one world and one gauge for all the kinds it loops over. Whatever a kind leaves
// behind is still there for the next, which is why the tests clear the journal and reports or
// compare with a count taken beforehand.
class SymbolGestureStateTest : public SymbolGestureFixture {
  protected:
    SymbolGestureStateTest() {
        host::SymbolOptions options;
        options.parameters = {{"Right", 0.5}};
        AddGauge(options);
    }
    // Tracing is switched off here and not at the end of the test that needs it, so it goes off
    // however that test ends.
    ~SymbolGestureStateTest() override { platform::SetTraceEnabled(false); }

    // Does for a table row what the fixture's Start does for a class, with the row's setUp added
    // after SelectedObject. The journal and reports are cleared last, so a test sees what its own
    // calls cause and nothing of the start.
    StatePtr StartKind(const GestureKind& kind) {
        const StatePtr state = kind.make();
        // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which a function
        // returning a state cannot do.
        EXPECT_TRUE(state->Initialise(services, user.MouseControl(), previous));
        state->SelectedObject(gauge);
        kind.setUp(state);
        world.ClearJournal();
        world.ClearReports();
        return state;
    }
};

TEST_F(SymbolGestureStateTest, InitialiseKeepsTheMouseSettingsAndMakesTheGesturesInOrder) {
    for (const GestureKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        world.ClearJournal();
        const StatePtr state = kind.make();
        EXPECT_TRUE(state->Initialise(services, user.MouseControl(), previous));
        // InOrder matches prefixes and searches on from the last match, so other calls may lie
        // between. The bare "igMouse.MouseOptionD" is met early, before the settings are written;
        // the later "igMouse.MouseOptionD = 0" has to be a separate entry after the write of
        // MouseOptionA.
        EXPECT_TRUE(InOrder(
            {"igMouse.Enabled", "igMouse.MouseOptionD", "igMouse.DragEvents = False",
             "igMouse.MouseMode = 3", "igMouse.MouseMoveEvents = True", "igMouse.MouseOptionE = 0",
             "igMouse.MouseOptionC = 0", "igMouse.MouseOptionA = 1", "igMouse.MouseOptionD = 0"}));
        EXPECT_TRUE(Mouse().mouseMoveEvents);
        // Released without a release, the state's mouse guard puts the settings back.
        state->SelectedObject(nullptr);
    }
    // By now each state has gone out of scope at the end of its turn, so this sees what the last
    // guard put back.
    EXPECT_FALSE(Mouse().mouseMoveEvents);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(SymbolGestureStateTest,
       AFailedInitialiseAnswersFalseAndTheHalfMadeStatePutsTheSettingsBack) {
    for (const GestureKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        world.ClearReports();
        {
            // The state lives in a block of its own so that it is destroyed, and its guard has
            // run, before the settings are looked at again.
            const StatePtr state = kind.make();
            world.FailMember("igMouse.MouseOptionA", 2);  // the gesture's write, not the read
            EXPECT_FALSE(state->Initialise(services, user.MouseControl(), previous));
            // Move events are switched on before MouseOptionA is written, so the failure comes
            // with the settings half changed. This shows there is something to put back.
            EXPECT_TRUE(Mouse().mouseMoveEvents);
        }
        EXPECT_FALSE(Mouse().mouseMoveEvents);
        EXPECT_EQ(ReportList(),
                  std::vector<std::string>{"440 " + std::string(kind.name) + kind.initialiseText});
        EXPECT_EQ(world.Reports()[0].helpFile, "");
    }
}

TEST_F(SymbolGestureStateTest, TheHandleMembersAnswerTheStateAndTheSymbol) {
    for (const GestureKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const StatePtr state = StartKind(kind);
        // The braced list makes all four calls, from left to right, before the first answer is
        // compared.
        for (const StatePtr& answer : {state->Activate(), state->DeActivate(),
                                       state->DisplayHandles(), state->EraseHandles()}) {
            EXPECT_EQ(answer, state);
        }
        // Starts as false, so that the true below can come only from the call; the handle below
        // starts at 5 for the same reason, as 0 is the expected answer.
        bool isValid = false;
        EXPECT_EQ(state->BeforeHandleModified(gauge, 3, isValid), state);
        EXPECT_TRUE(isValid);
        for (const bool initial : {true, false}) {
            platform::ObjectPtr graphic;
            int32_t handle = 5;
            const StatePtr answer =
                initial ? state->LocateHandleOnInitialSelection(1, 2, graphic, handle)
                        : state->LocateHandle(1, 2, graphic, handle);
            EXPECT_EQ(answer, state);
            EXPECT_EQ(graphic, gauge);
            EXPECT_EQ(handle, 0);
        }
        EXPECT_TRUE(world.Reports().empty());
        // An empty journal shows that these members answer without a call to the host.
        EXPECT_TRUE(world.Journal().empty());
    }
}

TEST_F(SymbolGestureStateTest, TheSelectionEventsAndADragAreRefusedAndTheGestureGoesOn) {
    for (const GestureKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const StatePtr state = StartKind(kind);
        EXPECT_EQ(state->MouseDrag(1, 0, 1, 1, 0, nullptr, 1, 0, nullptr), state);
        EXPECT_EQ(state->ObjectSelected(gauge, 1, 1), state);
        EXPECT_EQ(state->SelectSetContentsModified(), state);
        // One report for each refused event, in the order of the calls: MouseDrag is 0,
        // ObjectSelected 1, SelectSetContentsModified 2. The size is asserted first because the
        // lines below index the list.
        ASSERT_EQ(world.Reports().size(), 3u);
        EXPECT_EQ(world.Reports()[0].number, 999);
        EXPECT_EQ(world.Reports()[0].description,
                  "Invalid event MouseDrag for state " + std::string(kind.name));
        EXPECT_EQ(world.Reports()[0].procedure, std::string(kind.name) + kind.mouseDragText);
        EXPECT_EQ(world.Reports()[2].description,
                  "Invalid event SelectSetContentsModified for state " + std::string(kind.name));
        EXPECT_EQ(state->SelectedObject(), gauge);
    }
}

TEST_F(SymbolGestureStateTest, ThePointerIsSetOnceWithItsCaption) {
    for (const GestureKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const StatePtr state = StartKind(kind);
        // The count runs on from kind to kind, so the test compares the difference.
        const int resets = Mouse().resetCursorCount;
        // The second round must leave the pointer alone: the counts below would double if each
        // call set it again. The default pointer is declined both times.
        for (int time = 0; time < 2; ++time) {
            bool useDefault = true;
            EXPECT_EQ(state->UpdateHandleCursor(gauge, 0, useDefault), state);
            EXPECT_FALSE(useDefault);
        }
        EXPECT_EQ(Mouse().mousePointer, kind.pointer);
        EXPECT_EQ(Mouse().resetCursorCount, resets + 1);
        EXPECT_EQ(Mouse().cursorCaption, kind.caption);
        EXPECT_EQ(Count("igMouse.SetCursorCaption"), 1u);
        EXPECT_EQ(Count("igMouse.MousePointer ="), kind.pointer == 43 ? 2u : 1u);
    }
    // The mirror pointer comes after pointer 47.
    EXPECT_LT(world.Find("igMouse.MousePointer = 47"), world.Find("igMouse.MousePointer = 43"));
}

TEST_F(SymbolGestureStateTest, OnlyASymbolIsTakenAndNoneClearsIt) {
    for (const GestureKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const StatePtr state = StartKind(kind);
        // An object that is no symbol gives error 13 and leaves the gauge in place, whereas null
        // is accepted without a type error and empties the property.
        state->SelectedObject(Object("Tag"));
        EXPECT_EQ(ReportList(), std::vector<std::string>{"13 " + std::string(kind.setterText)});
        EXPECT_EQ(state->SelectedObject(), gauge);
        state->SelectedObject(nullptr);
        EXPECT_FALSE(state->SelectedObject());
    }
}

TEST_F(SymbolGestureStateTest, TerminateEndsServerSynchronisationAndDragEvents) {
    for (const GestureKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // Synchronisation starts off, so that the press is seen to turn it on and Terminate to
        // turn it off again.
        world.SetServerSyncState(false);
        const StatePtr state = StartKind(kind);
        Down(state, 0.5, 0.5);
        EXPECT_TRUE(world.ServerSync());
        world.ClearJournal();
        state->Terminate();
        EXPECT_FALSE(world.ServerSync());
        const size_t sync = world.Find("IQVServerControl.SetServerSync(False)");
        const size_t drag = world.Find("igMouse.DragEvents = False");
        // Both entries must exist before their places are compared, since kNotFound is no position
        // and would make the comparison meaningless.
        ASSERT_NE(sync, host::World::kNotFound);
        ASSERT_NE(drag, host::World::kNotFound);
        EXPECT_EQ(sync < drag, kind.serverSyncFirstAtTerminate);
        EXPECT_TRUE(world.Reports().empty());
    }
}

// The command ends during a scale that has changed the symbol: the symbol keeps its scale and is
// brought up to date and committed as the release would (the scale at the press), before
// server synchronisation and drag events are put back.
TEST_F(SymbolGestureStateTest, TheCommandsEndCommitsAScaleThatChangedTheSymbol) {
    world.SetServerSyncState(false);
    const StatePtr state = StartKind(Kinds().front());
    // The press is 10 from the origin and the move goes to 30, so the scale becomes 1 * 30 / 10 =
    // 3.
    Down(state, 10, 0);
    Move(state, 30, 0);
    world.ClearJournal();
    state->Terminate();
    EXPECT_DOUBLE_EQ(gauge->Geometry().scale, 3.0);
    const std::string id = world.ProxyOf(gauge)->Id();
    EXPECT_TRUE(InOrder({"Application.Refresh()", "Document.Recalculate()",
                         "IQVTransaction.AddTransformRecord(" + id + ", 3, 0, 1, 0)",
                         "IQVServerControl.SetServerSync(False)", "igMouse.DragEvents = False"}));
    // InOrder is content with at least one of each; these counts rule out a second refresh or
    // recalculation.
    EXPECT_EQ(Count("Application.Refresh()"), 1u);
    EXPECT_EQ(Count("Document.Recalculate()"), 1u);
    EXPECT_EQ(world.DescribeCommitted(scene.plant),
              std::vector<std::string>{"AddModifiedObject(" + id + "); AddTransformRecord(" + id +
                                       ", 3, 0, 1, 0)"});
    EXPECT_FALSE(world.ServerSync());
    EXPECT_TRUE(world.Reports().empty());
}

// A gesture whose press has not changed the symbol (the reflection comes only at the release)
// commits nothing at the command's end, and the rubber band it drew goes.
TEST_F(SymbolGestureStateTest, TheCommandsEndDuringAGestureThatChangedNothingClearsItsDisplay) {
    for (const GestureKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // Displays of earlier kinds stay in the world's list, so this kind's begin at this index.
        // It is taken before the start so that a display made during the start is included.
        const size_t before = world.DynamicsDisplays().size();
        const StatePtr state = StartKind(kind);
        Down(state, -1, 1);
        if (std::string(kind.name) == "CMirrorSymbolState") {
            Move(state, -1, -1);  // the quadrant of both reflections
        }
        const auto& displays = world.DynamicsDisplays();
        const auto drawn = [&] {
            size_t geometries = 0;
            for (size_t index = before; index < displays.size(); ++index) {
                geometries += displays[index]->Geometries().size();
            }
            return geometries;
        };
        // The rotation and the reflection draw; the scale and the stretch have no display.
        const bool draws = displays.size() > before;
        // A kind with a display must have drawn something by now; otherwise the check for an empty
        // display after Terminate would prove nothing.
        EXPECT_EQ(drawn() > 0, draws);
        world.ClearJournal();
        state->Terminate();
        EXPECT_EQ(drawn(), 0u);
        for (size_t index = before; index < displays.size(); ++index) {
            EXPECT_FALSE(displays[index]->Shown());
        }
        EXPECT_FALSE(gauge->Reflected());
        EXPECT_EQ(Count("Document.Recalculate()"), 0u);
        EXPECT_EQ(Count("IQVTransaction.BeginTransaction"), 0u);
        EXPECT_FALSE(world.ServerSync());
        EXPECT_TRUE(world.Reports().empty());
    }
    // The committed list is not cleared between kinds, so one check after the loop covers all
    // four.
    EXPECT_TRUE(world.DescribeCommitted(scene.plant).empty());
}

TEST_F(SymbolGestureStateTest, TheStatesWriteTheirTraceLines) {
    // The states are used here without Initialise. Each has its own block, so its Class_Terminate
    // line is written before the next state's Class_Initialize.
    platform::SetTraceEnabled(true);
    {
        CScaleSymbolState scale;
        bool isValid = false;
        scale.BeforeHandleModified(nullptr, 0, isValid);
        scale.DeActivate();
    }
    {
        CParameterState parameter;
        parameter.Activate();
        parameter.DeActivate();
        // A move without a press adds no trace line: in the list below, Terminate follows directly
        // on Deactivate.
        parameter.MouseMove(0, 0, 1, 1, 0, nullptr, 0, nullptr);
        parameter.Terminate();
    }
    {
        CRotateSymbolState rotate;
        rotate.SelectedObject(nullptr);
    }
    // The whole list is compared, so an extra line fails as a missing one does, and the uneven
    // spacing of "CParameterState:: Activate" is part of the text.
    EXPECT_EQ(world.Traces(),
              (std::vector<std::string>{
                  "CScaleSymbolState::Class_Initialize", "CScaleSymbolState::BeforeHandleModified",
                  "CScaleSymbolState::Deactivate", "CScaleSymbolState::Class_Terminate",
                  "CParameterState::Class_Initialize", "CParameterState:: Activate",
                  "CParameterState::Deactivate", "CParameterState::Terminate",
                  "CParameterState::Class_Terminate", "CRotateSymbolState::Class_Initialize",
                  "CRotateSymbolState::Property Set SelectedObject",
                  "CRotateSymbolState::Class_Terminate"}));
}

}  // namespace
}  // namespace orvex
