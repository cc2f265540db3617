// One editable symbol selected, end to end through the control: its handles, the pointer,
// caption and prompt over each, what a press starts, the context menu and the hand-over.
#include "symbol/modify_symbol_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "symbol/drag_symbol_state.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every test starts with the command running and Boiler selected; a test about another object
// calls Select again. State() and Drag() look up the current state anew at each call, so they
// follow a hand-over between states.
class ModifySymbolTest : public CommandFixture {
  protected:
    void SetUp() override {
        user.StartCommand();
        Select("Boiler");
    }
    // Clears the reports after the selection, so a test sees only its own. Tests that check what
    // the selection itself reports call user.Select directly.
    void Select(const std::string& name) {
        user.Select({Object(name)});
        user.DisplayHandles();
        world.ClearReports();
    }
    // Null when the current state is of another class, which is why tests assert it before they
    // use it. Drag() works the same way.
    std::shared_ptr<CModifySymbolState> State() const {
        return std::dynamic_pointer_cast<CModifySymbolState>(Current());
    }
    std::shared_ptr<CDragSymbolState> Drag() const {
        return std::dynamic_pointer_cast<CDragSymbolState>(Current());
    }
    // Gives the live symbol, so a test can change its geometry in place without going through a
    // gesture.
    host::Symbol2d& Boiler() const {
        return *std::static_pointer_cast<host::Symbol2d>(Object("Boiler"));
    }
    // The display the state's handle manager draws in (the first of its two).
    std::shared_ptr<host::DynamicsDisplay> HandleDisplay() const {
        // Counted from the end, because displays made earlier come first in the list. With fewer
        // than two displays the index wraps round to a huge value and at() throws.
        const auto& displays = world.DynamicsDisplays();
        return displays.at(displays.size() - 2);
    }
};

// The handle set: the standard handles, the parameter handles named "Top" to "Left", and the
// leader handles only of a smart label that holds the symbol.
struct HandleSetCase {
    const char* select;
    // Differs from the selected name when a label is selected: for Badge the state works on Gauge,
    // the symbol inside it.
    const char* symbol;
    int32_t parameters;
    int32_t leaders;
    bool shown;  // large enough for its handles in the window
};

class HandleSet : public ModifySymbolTest, public ::testing::WithParamInterface<HandleSetCase> {};

TEST_P(HandleSet, IsTheSymbolsWithTheLeadersOfTheLabelHoldingIt) {
    Select(GetParam().select);
    ASSERT_TRUE(State());
    EXPECT_EQ(State()->SelectedObject(), Object(GetParam().symbol));
    const CHandleHelper& handles = *State()->HandleHelper();
    // The standard handles take ids 1 to 7, so the next free one is 8. This holds for TagSymbol
    // too, whose handles are not drawn: the set is built whatever the size.
    EXPECT_EQ(handles.NextStdHandle(), 8);
    EXPECT_EQ(handles.ParamHandleCount(), GetParam().parameters);
    EXPECT_EQ(handles.LeaderHandleCount(), GetParam().leaders);
    // Boiler draws 7 + 2 + 0 = 9 handles and Badge 7 + 0 + 3 = 10. A symbol too small in the
    // window draws none, though its counts above stay as they are.
    EXPECT_EQ(HandleDisplay()->Handles().size(),
              GetParam().shown ? static_cast<size_t>(7 + GetParam().parameters + GetParam().leaders)
                               : 0u);
    EXPECT_THAT(ReportList(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Symbols, HandleSet,
                         ::testing::Values(HandleSetCase{"Boiler", "Boiler", 2, 0, true},
                                           // A label without a proxy: the symbol inside it.
                                           HandleSetCase{"Badge", "Gauge", 0, 3, true},
                                           // Held by a label without leaders; too small.
                                           HandleSetCase{"TagSymbol", "TagSymbol", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.select); });

TEST_F(ModifySymbolTest, ASymbolTooSmallForHandlesShowsNone) {
    Select("Pump");
    ASSERT_TRUE(State());
    EXPECT_THAT(HandleDisplay()->Handles(), IsEmpty());
    // The clear count tells a display that was emptied from one that was never touched.
    EXPECT_GT(HandleDisplay()->ClearCount(), 0);
}

// The pointer, caption and prompt over each handle; the prompt is cleared by the locate first.
struct FeedbackCase {
    const char* select;
    double x, y;
    int32_t handle;
    int32_t pointer;
    const char* caption;
    const char* prompt;
};

// Ids 8 and 9 are parameter handles. The three leader handles of Badge have ids 12 to 14 although
// it has no parameter handles, so leader ids do not move up to fill the gap. Pointers 7 and 9 for
// Boiler are those of an unturned symbol; the sector table below covers the others.
const FeedbackCase kFeedback[] = {
    {"Boiler", 40, 60, 1, 15, "Symbol Modify - Move", "Drag handle to Move Symbol"},
    {"Boiler", 59, 60, 2, 44, "Symbol Modify - Rotate", "Drag handle to Rotate Symbol"},
    {"Boiler", 59, 79, 3, 43, "Symbol Modify - Mirror", "Drag handle to Mirror Symbol"},
    {"Boiler", 30, 70, 4, 2, "Symbol Modify - Scale", "Drag handle to Scale Symbol"},
    {"Boiler", 40, 70, 8, 7, "Symbol Modify - Parametric Scale",
     "Drag handle to modify Symbol Parameters"},
    {"Boiler", 50, 60, 9, 9, "Symbol Modify - Parametric Scale",
     "Drag handle to modify Symbol Parameters"},
    {"Badge", 96, 50, 13, 2, "Label Modify - Move leader line vertex",
     "Drag handle to move vertex"},
    {"Badge", 91, 45, 14, 2, "Label Modify - Insert leader line vertex",
     "Drag handle to insert a new vertex"},
};

class Feedback : public ModifySymbolTest, public ::testing::WithParamInterface<FeedbackCase> {};

TEST_P(Feedback, OverEachHandleSetsPointerCaptionAndPrompt) {
    const FeedbackCase& c = GetParam();
    Select(c.select);
    // Only entries added after this point are compared. The hover must add exactly two: the empty
    // prompt from the locate, then the handle's own. In the other order the prompt would be wiped
    // at once.
    const size_t statuses = world.StatusBarHistory().size();
    const host::Hovered hovered = user.Hover(c.x, c.y);
    EXPECT_EQ(hovered.located.handleId, c.handle);
    EXPECT_FALSE(hovered.useDefault);
    EXPECT_EQ(Mouse().mousePointer, c.pointer);
    EXPECT_EQ(Mouse().cursorCaption, c.caption);
    EXPECT_EQ(Mouse().resetCursorCount, 0);
    EXPECT_THAT(std::vector<std::string>(world.StatusBarHistory().begin() + statuses,
                                         world.StatusBarHistory().end()),
                ElementsAre("", c.prompt));
    EXPECT_THAT(ReportList(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Handles, Feedback, ::testing::ValuesIn(kFeedback));

TEST_F(ModifySymbolTest, AwayFromTheHandlesTheCursorIsTheArrowAndThePromptStays) {
    const auto hit = user.LocateHandle(45, 65);
    EXPECT_EQ(hit.handleId, 0);
    EXPECT_FALSE(hit.graphic);
    // Taken after the locate, which writes to the status bar itself, so that the comparison below
    // covers the cursor update alone.
    const size_t statuses = world.StatusBarHistory().size();
    EXPECT_FALSE(user.UpdateHandleCursor(Object("Boiler"), 0, true));
    EXPECT_EQ(Mouse().mousePointer, 1);
    // The caption keeps its trailing blank when no handle name follows.
    EXPECT_EQ(Mouse().cursorCaption, "Symbol Modify ");
    EXPECT_EQ(world.StatusBarHistory().size(), statuses);
}

// The resize pointer of the parameter handles by the symbol's angle, through the control.
struct SectorCase {
    const char* name;
    double angle;
    int32_t top;    // handle 8
    int32_t right;  // handle 9
};

// Half the width of a sector. Eight of these make 3.141592654, the value the rows below use for
// PI, so each sector spans a quarter of PI and the borders lie at odd multiples of kE.
const double kE = 0.39269908175;

// A border belongs to the sector below it: kE itself gives the first row, the next double above it
// the second, and 3 * kE is still in the second. The rows give (7, 9), (8, 6), (9, 7) and (6, 8),
// then repeat after half a turn, as 8 * kE shows. The right handle lies a quarter turn from the
// top one, so its pointer is the top pointer two rows on.
const SectorCase kSectors[] = {
    {"e_is_in_the_first_row", kE, 7, 9},
    {"just_above_e_is_in_the_second", std::nextafter(kE, 1.0), 8, 6},
    {"minus_a_quarter_turn_of_PI", -3.141592654 / 4, 6, 8},
    {"two_PI_is_in_the_first_row", 2 * 3.141592654, 7, 9},
    {"four_PI_comes_down_to_two_PI", 4 * 3.141592654, 7, 9},
    {"three_e_is_in_the_second_row", 3 * kE, 8, 6},
    {"five_e_is_in_the_third_row", 5 * kE, 9, 7},
    {"eight_e_is_in_the_first_row", 8 * kE, 7, 9},
};

class Sectors : public ModifySymbolTest, public ::testing::WithParamInterface<SectorCase> {};

TEST_P(Sectors, GiveTheResizePointerOfEachSide) {
    // Only the angle is changed and the handles are not laid out again: the pointer is worked out
    // from the symbol's angle at the time of the cursor update. The update is asked for by handle
    // id, so no position has to be hit.
    Boiler().Geometry().angle = GetParam().angle;
    user.UpdateHandleCursor(Object("Boiler"), 8, true);
    EXPECT_EQ(Mouse().mousePointer, GetParam().top);
    user.UpdateHandleCursor(Object("Boiler"), 9, true);
    EXPECT_EQ(Mouse().mousePointer, GetParam().right);
    EXPECT_THAT(ReportList(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Angles, Sectors, ::testing::ValuesIn(kSectors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModifySymbolTest, AnAngleThatIsNoNumberLeavesThePointerButSetsCaptionAndPrompt) {
    for (const double angle : {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), -1e300}) {
        Mouse();  // the pointer before
        // The move handle sets pointer 15, which no sector uses, so a pointer left alone can be
        // told from a newly chosen one. It does so even while the symbol still has the unusable
        // angle of the round before.
        user.UpdateHandleCursor(Object("Boiler"), 1, true);
        Boiler().Geometry().angle = angle;
        user.UpdateHandleCursor(Object("Boiler"), 8, true);
        // The value -1e300 is finite, but adding a full turn to it changes nothing in a double, so
        // it cannot be brought into range step by step. The test asks only that the update ends
        // and picks some sector, not which one.
        if (std::isfinite(angle)) {
            EXPECT_NE(Mouse().mousePointer, 15) << angle;  // the loop ended with a sector
        } else {
            EXPECT_EQ(Mouse().mousePointer, 15) << angle;
        }
        EXPECT_EQ(Mouse().cursorCaption, "Symbol Modify - Parametric Scale");
        EXPECT_EQ(world.StatusBar(), "Drag handle to modify Symbol Parameters");
    }
    // The anchor is no side of the symbol, so it has no resize pointer even at a usable angle.
    EXPECT_EQ(CModifySymbolState::ParameterPointer(posAnchor, 0.0), std::nullopt);
}

// A press on each handle: what it starts, IsValid and the start error of the gestures this
// command does not offer.
struct PressCase {
    const char* select;
    int32_t handle;
    const char* state;
    const char* report;  // empty: none
};

// Handles 12 and 14 start the same class: moving a leader vertex and inserting one are a single
// gesture with different beginnings.
const PressCase kPresses[] = {
    {"Boiler", 1, "CDragSymbolState", ""},   {"Boiler", 2, "CRotateSymbolState", ""},
    {"Boiler", 3, "CMirrorSymbolState", ""}, {"Boiler", 4, "CScaleSymbolState", ""},
    {"Boiler", 8, "CParameterState", ""},    {"Badge", 12, "CMoveLeaderVertex", ""},
    {"Badge", 14, "CMoveLeaderVertex", ""},
};

class Press : public ModifySymbolTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Press, OnAHandleStartsItsGestureOrReportsWhyNot) {
    Select(GetParam().select);
    // The answer is true whether or not a gesture starts, as the tests for no handle and for a
    // refused move show. The class of the current state tells what happened.
    EXPECT_TRUE(user.BeforeHandleModified(Object(GetParam().select), GetParam().handle, false));
    EXPECT_EQ(CurrentClass(), GetParam().state);
    if (*GetParam().report) {
        EXPECT_THAT(ReportList(), ElementsAre(GetParam().report));
    } else {
        EXPECT_THAT(ReportList(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Handles, Press, ::testing::ValuesIn(kPresses));

TEST_F(ModifySymbolTest, APressOnNoHandleStaysValid) {
    user.LocateHandle(45, 65);
    EXPECT_TRUE(user.BeforeHandleModified(Object("Boiler"), 0, false));
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_THAT(ReportList(), IsEmpty());
}

// A move whose start failed is started once more at once, in a new state; one that fails again is
// not started, and each dropped state gives the mouse settings back.
TEST_F(ModifySymbolTest, AMoveThatRefusesToStartLeavesTheSymbolStateCurrent) {
    // A count of 0 fails every call, so the second attempt is refused as well and the symbol state
    // stays.
    world.FailMember("Application.PointLocator", 0);
    EXPECT_TRUE(user.BeforeHandleModified(Object("Boiler"), 1, false));
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_THAT(
        ReportList(),
        ElementsAre("440 CDragSymbolState::Initialise", "9992 CModifySymbolState::BeginDrag",
                    "440 CDragSymbolState::Initialise", "9992 CModifySymbolState::BeginDrag"));
    EXPECT_EQ(world.Reports().back().description, "Cannot initialise CDragSymbolState object");
    EXPECT_FALSE(Mouse().dragEvents) << "the dropped move gives the mouse settings back";

    world.ClearFaults();
    world.ClearReports();
    // Without a count only one call fails. The first attempt reports its pair, the second
    // succeeds, and the drag state is current with its mouse settings in force. The lasting fault
    // has to be cleared before this, or the second attempt would fail too.
    world.FailMember("Application.PointLocator");
    EXPECT_TRUE(user.BeforeHandleModified(Object("Boiler"), 1, false));
    EXPECT_EQ(CurrentClass(), "CDragSymbolState");
    EXPECT_THAT(ReportList(), ElementsAre("440 CDragSymbolState::Initialise",
                                          "9992 CModifySymbolState::BeginDrag"));
    EXPECT_TRUE(Mouse().dragEvents);
}

TEST_F(ModifySymbolTest, APressOnNoHandleMovesFromTheSnappedPressPoint) {
    // The locate comes first because the press acts on the last handle located; here that is none,
    // which makes the press a move.
    user.LocateHandle(45.4, 65.3);
    user.MouseDown(1, 0, 45.4, 65.3);
    ASSERT_TRUE(Drag());
    EXPECT_EQ(Drag()->ReferenceX(), 45);  // the grid of W1
    EXPECT_EQ(Drag()->ReferenceY(), 65);
    EXPECT_EQ(Drag()->SelectedObject(), Object("Boiler"));
    const size_t locate = world.FindPrefix("PointLocator.LocatePoint(45.4, 65.3");
    // The point locator is reset once it has snapped the press point.
    EXPECT_LT(locate, world.Find("PointLocator.Reset()", locate));
}

TEST_F(ModifySymbolTest, APressAfterAnotherHandleOrWithTheRightButtonStartsNothing) {
    user.Hover(30, 70);  // a scale corner
    // The last handle is now the scale corner, 4. A plain press moves the symbol only when the
    // last handle is 0, so nothing starts here; a scale starts through BeforeHandleModified.
    user.MouseDown(1, 0, 30, 70);
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    user.LocateHandle(45, 65);
    user.MouseDown(2, 0, 45, 65);
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    // A press that starts a move resets the locator, so the missing reset shows that neither press
    // got as far as snapping its point.
    EXPECT_EQ(world.Find("PointLocator.Reset()"), host::World::kNotFound);
}

TEST_F(ModifySymbolTest, TheRightButtonsReleaseStartsTheContextMenu) {
    // Button 1 is the left one and 2 the right one. Releasing the left button with no gesture
    // running starts nothing.
    user.MouseUp(1, 0, 45, 65);
    EXPECT_THAT(world.ContextMenuStarts(), IsEmpty());
    user.MouseUp(2, 0, 45, 65);
    EXPECT_THAT(world.ContextMenuStarts(), ElementsAre("QV380Quessel.ContextMenu"));
    EXPECT_NE(world.Find("Application.StartCommand(\"QV380Quessel.ContextMenu\")"),
              host::World::kNotFound);
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    // A menu that cannot be started is reported under MouseUp.
    world.FailMember("Application.StartCommand");
    user.MouseUp(2, 0, 45, 65);
    EXPECT_THAT(ReportList(), ElementsAre("440 CModifySymbolState::MouseUp"));
}

TEST_F(ModifySymbolTest, ThePressThatSelectsMovesFromTheAnchorOrTheSnappedPointer) {
    // Over the anchor: gripped at the anchor itself.
    user.Hover(40.2, 60.2);
    // The arguments (0, 0) play no part while a sheet window is active: the position comes from
    // the pointer, last hovered at (40.2, 60.2). Over the anchor the reference is the anchor, (40,
    // 60).
    auto hit = user.LocateHandleOnInitialSelection(0, 0);
    ASSERT_TRUE(Drag());
    EXPECT_EQ(hit.graphic, Object("Boiler"));
    EXPECT_EQ(Drag()->ReferenceX(), 40);
    EXPECT_EQ(Drag()->ReferenceY(), 60);
    // Ends the drag, so that the symbol state is current again for the next hover.
    user.MouseUp(1, 0, 0, 0);
    // Away from the handles: the pointer's position, snapped.
    user.Hover(45.2, 65.2);
    hit = user.LocateHandleOnInitialSelection(0, 0);
    ASSERT_TRUE(Drag());
    EXPECT_EQ(hit.graphic, Object("Boiler"));
    // The symbol is answered along with handle 0, whereas a plain locate away from the handles
    // answers no graphic at all.
    EXPECT_EQ(hit.handleId, 0);
    EXPECT_EQ(Drag()->ReferenceX(), 45);
    EXPECT_EQ(Drag()->ReferenceY(), 65);
    user.MouseUp(1, 0, 0, 0);
    // Over another handle: nothing starts, the handle is answered.
    user.Hover(30, 70);
    hit = user.LocateHandleOnInitialSelection(0, 0);
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    // The scale corner is still found at (30, 70), so the two releases at (0, 0) did not carry the
    // symbol there.
    EXPECT_EQ(hit.handleId, 4);
    EXPECT_THAT(ReportList(), IsEmpty());
}

TEST_F(ModifySymbolTest, WithNoSheetWindowActiveTheEventsOwnPointIsLocated) {
    // Without a window there is no pointer position to read, so the coordinates passed with the
    // event are used, both for the locate and for the reference point of the move.
    world.SetActiveWindow(nullptr);
    const auto hit = user.LocateHandle(40, 60);
    EXPECT_EQ(hit.handleId, 1) << "not the model origin";
    user.LocateHandleOnInitialSelection(45, 65);
    ASSERT_TRUE(Drag());
    EXPECT_EQ(Drag()->ReferenceX(), 45);
    EXPECT_EQ(Drag()->ReferenceY(), 65);
}

TEST_F(ModifySymbolTest, AssigningTheSameSymbolKeepsTheSetAndNoneEmptiesIt) {
    // The journal records the host calls. An unchanged length shows that assigning the symbol
    // already held returns without reading it or building its handles again.
    const size_t calls = world.Journal().size();
    State()->SelectedObject(Object("Boiler"));
    EXPECT_EQ(world.Journal().size(), calls);
    State()->SelectedObject(nullptr);
    EXPECT_FALSE(State()->SelectedObject());
    // An emptied set starts counting at 0, not at the 8 that follows the standard handles.
    EXPECT_EQ(State()->HandleHelper()->NextStdHandle(), 0);
}

TEST_F(ModifySymbolTest, TheEventHandlerIsOffWhileTheStateLivesAndDragsAreRefused) {
    EXPECT_FALSE(world.EventHandler());
    user.MouseDrag(1, 0, 1, 1, 1);
    EXPECT_THAT(ReportList(), ElementsAre("999 CModifySymbolState::MouseDrag"));
    // A plain move is accepted silently, so the count stays at the one report from the drag.
    user.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(ReportList().size(), 1u);
    user.Select({Object("Pump"), Object("Valve")});
    EXPECT_EQ(CurrentClass(), "CMultiSelectState");
    // The event handler comes back on when this state gives way to another, here the one for
    // several selected objects.
    EXPECT_TRUE(world.EventHandler());
}

TEST_F(ModifySymbolTest, WhenTheFactoryGivesNoStateAFreshInitialStateFollows) {
    // The number picks which call fails: the first and the second. Both attempts to make a state
    // are therefore refused, and later calls succeed, which lets the selection of Boiler at the
    // end work without clearing faults.
    world.FailMember("IQVDocument.IsReadOnly", 1);
    world.FailMember("IQVDocument.IsReadOnly", 2);
    user.Select({Object("Pump")});
    EXPECT_EQ(CurrentClass(), "CInitialState");
    EXPECT_THAT(ReportList(),
                ElementsAre("440 NewStateForActiveDocument", "440 NewStateForActiveDocument"));
    EXPECT_TRUE(world.EventHandler());
    // The handles of the state that was left must not stay on the screen.
    EXPECT_THAT(HandleDisplay()->Handles(), IsEmpty());
    Select("Boiler");
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
}

TEST_F(ModifySymbolTest, ActivationRecomputesTheToleranceAndClearsTheLastHandle) {
    // Leaves the anchor as the last handle, so that the reset on activation can be seen. Since a
    // press acts on the last handle, one kept from before the deactivation would decide what the
    // next press does.
    user.Hover(40, 60);
    ASSERT_EQ(State()->LastHandle().HandleId, 1);
    user.Deactivate();
    user.Activate();
    EXPECT_EQ(State()->LastHandle().HandleId, 0);
    EXPECT_EQ(State()->LastHandle().hndlOperationType, hndlnoMode);
    EXPECT_GT(State()->HandleHelper()->LocateToleranceSquared(), 0);
    EXPECT_THAT(ReportList(), IsEmpty());
}

}  // namespace
}  // namespace orvex
