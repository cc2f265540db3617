// The move of a symbol, end to end through the control and the driver's press, drag and release:
// snapping, the status text, the window rule, the commit, and the symbol's contents, which are
// locatable again however the drag ends.
#include "symbol/drag_symbol_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "command/pointers.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using host::Point;
using testing::CommandFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Holds a running command with the boiler selected, so that a press on its anchor begins a drag.
// The helpers look objects up by scene name and read the results from the host's side, not from
// the state under test.
class DragSymbolTest : public CommandFixture {
  protected:
    void SetUp() override {
        user.StartCommand();
        Select("Boiler");
    }
    // Clears the reports last, so that a test's ReportList holds only what came after the
    // selection.
    void Select(const std::string& name) {
        user.Select({Object(name)});
        user.DisplayHandles();
        world.ClearReports();
    }
    std::shared_ptr<host::SheetWindow> Window(const std::string& name) const {
        return scene.windows.at(name);
    }
    // The cast is unchecked, so the name must belong to a symbol; Badge is a label and has to go
    // through Object or OriginOf.
    host::Symbol2d& Symbol(const std::string& name) const {
        return *std::static_pointer_cast<host::Symbol2d>(Object(name));
    }
    Point OriginOf(const std::string& name) const {
        const auto drawing = std::dynamic_pointer_cast<host::DrawingObject>(Object(name));
        return drawing->Origin().value();
    }
    std::vector<std::string> Commits() const { return world.DescribeCommitted(scene.plant); }
    // Null whenever another state is current, which lets a test use it to check that a drag began.
    std::shared_ptr<CDragSymbolState> Drag() const {
        return std::dynamic_pointer_cast<CDragSymbolState>(Current());
    }
    // The boiler gripped at its anchor (40, 60) in W1.
    void PressAnchor() {
        user.Press({40, 60});
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Drag());
    }
    // The display the symbol state's handle manager draws in.
    std::shared_ptr<host::DynamicsDisplay> HandleDisplay() const {
        const auto& displays = world.DynamicsDisplays();
        // Counted from the end, so a display created later would shift which one this returns.
        // With fewer than two displays the index wraps round and at() throws.
        return displays.at(displays.size() - 2);
    }
};

TEST_F(DragSymbolTest, StepsSnapTheSymbolAndShowTheSnappedPoint) {
    PressAnchor();
    EXPECT_TRUE(Mouse().dragEvents);
    EXPECT_FALSE(Mouse().mouseMoveEvents);
    user.DragTo({43.3, 61.7});  // the grid of W1
    EXPECT_EQ(OriginOf("Boiler"), (Point{43, 62}));
    // The text shows the snapped point (43, 62), not the pointer's (43.3, 61.7), and is compared
    // with its uneven spacing.
    EXPECT_EQ(world.StatusBar(), "X = 43.00 mm\tY =62.00 mm");
    EXPECT_EQ(Mouse().mousePointer, 15);
    EXPECT_TRUE(world.ServerSync());
    // The contents are switched off by the first step and stay off until the drag ends; the
    // history checked below shows one switch each way for two steps.
    EXPECT_FALSE(Symbol("Boiler").ContentsLocatable());
    EXPECT_THAT(HandleDisplay()->Handles(), IsEmpty());
    user.DragTo({69, 71});  // a key point
    EXPECT_EQ(OriginOf("Boiler"), (Point{70, 70}));
    // The search for the reset starts at the first journal entry on the mouse pointer, so a reset
    // made before that entry does not satisfy the check.
    const size_t reset = world.Find("PointLocator.Reset()", world.FindPrefix("igMouse.MousePo"));
    EXPECT_NE(reset, host::World::kNotFound);
    user.ReleaseButton();
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    // The record ends with the origin from before the drag, (40, 60), and neither of the points
    // the steps reached. Two steps make a single commit.
    EXPECT_THAT(Commits(), ElementsAre("AddModifiedObject(901); AddTransformRecord(901, 1, 0, "
                                       "40, 60)"));
    EXPECT_EQ(world.StatusBar(), "");
    EXPECT_EQ(Mouse().mousePointer, 1);
    EXPECT_FALSE(Mouse().dragEvents);
    EXPECT_FALSE(world.ServerSync());
    EXPECT_THAT(Symbol("Boiler").ContentsLocatableHistory(), ElementsAre(false, true));
    EXPECT_FALSE(HandleDisplay()->Handles().empty());
    // Recalculation and refresh belong to the end of the drag: a count of one after two steps
    // shows that the steps themselves do neither.
    EXPECT_EQ(scene.plant->RecalculateCount(), 1);
    EXPECT_EQ(world.RefreshCount(), 1);
    EXPECT_THAT(ReportList(), IsEmpty());
}

TEST_F(DragSymbolTest, StepsElsewhereShowNoDropAndASecondWindowIsActivatedOnce) {
    PressAnchor();
    // W2 shows another document, so the step does not count: the pointer changes to 12 and the
    // boiler stays at (40, 60).
    user.DragTo({10, 10, Window("W2")});  // the archive
    EXPECT_EQ(Mouse().mousePointer, 12);
    EXPECT_EQ(OriginOf("Boiler"), (Point{40, 60}));
    // W3 counts as the symbol's own document, so these steps move it. The first activates the
    // window and the second finds it active, hence one activation for two steps.
    user.DragTo({30.1, 20.2, Window("W3")});
    user.DragTo({31.3, 21.4, Window("W3")});
    EXPECT_EQ(OriginOf("Boiler"), (Point{31.3, 21.4}));
    EXPECT_THAT(world.WindowActivations(), ElementsAre(Window("W3")));
    EXPECT_EQ(world.DrawingApplication()->ActiveWindow(), Window("W3"));
    user.ReleaseButton();
    EXPECT_EQ(Commits().size(), 1u);
}

// No step counted, so the release has nothing to commit or recalculate, but it must still bring
// back the symbol state, its handles and an empty status bar.
TEST_F(DragSymbolTest, ADragWhoseStepsAllLieElsewhereMovesAndCommitsNothing) {
    PressAnchor();
    user.DragTo({10, 10, Window("W2")});
    user.DragTo({12, 12, Window("W2")});
    user.ReleaseButton();
    EXPECT_EQ(OriginOf("Boiler"), (Point{40, 60}));
    EXPECT_THAT(Commits(), IsEmpty());
    EXPECT_EQ(scene.plant->RecalculateCount(), 0);
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_FALSE(HandleDisplay()->Handles().empty());
    EXPECT_EQ(world.StatusBar(), "");
}

TEST_F(DragSymbolTest, AReleaseOverAnotherDocumentsWindowLeavesTheLastCountedStep) {
    PressAnchor();
    user.DragTo({43.3, 61.7});
    user.DragTo({10, 10, Window("W2")});
    user.ReleaseButton();
    // The last counted step is (43, 62). Neither this step nor the release over W2 replaces it,
    // and it is what gets committed.
    EXPECT_EQ(OriginOf("Boiler"), (Point{43, 62}));
    EXPECT_THAT(Commits(), ElementsAre("AddModifiedObject(901); AddTransformRecord(901, 1, 0, "
                                       "40, 60)"));
}

TEST_F(DragSymbolTest, AReleaseInTheDocumentsWindowLocatesTheExitPoint) {
    PressAnchor();
    user.DragTo({43.3, 61.7});
    // The exit carries a point of its own and is located like a step: (69.5, 70.5) snaps to the
    // key point (70, 70), so the symbol does not stay at (43, 62).
    user.MouseDrag(1, 0, 69.5, 70.5, platform::igMouseExitDrag);
    EXPECT_EQ(OriginOf("Boiler"), (Point{70, 70}));
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
}

TEST_F(DragSymbolTest, ASymbolThatALabelHoldsMovesTheLabelCommittedWithItsOrigin) {
    Select("Badge");
    user.Press({80, 40});
    ASSERT_TRUE(Drag());
    // The press grips the symbol inside, yet the state drags the label that holds it.
    EXPECT_EQ(Drag()->SelectedObject(), Object("Badge"));
    user.DragTo({90.2, 39.6});
    // Snapping applies to the gripped point: (90.2, 39.6) becomes (90, 40), which is 10 right of
    // the press at (80, 40). The label's origin moves by the same 10, from (78, 42) to (88, 42).
    EXPECT_EQ(OriginOf("Badge"), (Point{88, 42}));
    EXPECT_EQ(OriginOf("Gauge"), (Point{90, 40}));
    EXPECT_FALSE(Symbol("Gauge").ContentsLocatable()) << "through the symbol inside the label";
    user.ReleaseButton();
    EXPECT_THAT(Commits(), ElementsAre("AddModifiedObject(902); AddTransformRecord(902, 1, 0, "
                                       "78, 42)"));
    EXPECT_THAT(Symbol("Gauge").ContentsLocatableHistory(), ElementsAre(false, true));
    EXPECT_THAT(ReportList(), IsEmpty()) << "the label refusing the property is no failure";
}

TEST_F(DragSymbolTest, APressAndReleaseWithoutADragChangeNothing) {
    // Taken before the press, so that an unchanged count shows the handles were never cleared.
    const int clears = HandleDisplay()->ClearCount();
    user.PressDragRelease({40, 60}, {});
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_EQ(HandleDisplay()->ClearCount(), clears);
    EXPECT_THAT(Commits(), IsEmpty());
    // An empty history shows that the contents are switched by the first step of a drag and not by
    // the press.
    EXPECT_THAT(Symbol("Boiler").ContentsLocatableHistory(), IsEmpty());
    EXPECT_FALSE(Mouse().dragEvents);
}

// The drag switches only the settings its mouse guard holds. A read of DragEvents that fails
// once is made again and the drag runs as ever; one that fails twice leaves the setting unheld,
// so the drag neither switches it nor writes it back, and the host raises no drag events.
TEST_F(DragSymbolTest, ASettingTheGuardCouldNotReadIsNeitherSwitchedNorWrittenBack) {
    struct Case {
        size_t failedReads;
        size_t writes;  // of DragEvents from the press to the release
        Point origin;   // after the drag to (43.3, 61.7)
    };
    // The order matters: the case with two failed reads leaves the boiler at (40, 60), where the
    // next one grips it. The other way round, the boiler would already stand at (43, 62) and the
    // expected origin (40, 60) would fail.
    for (const Case& c : {Case{2, 0, {40, 60}}, Case{1, 2, {43, 62}}}) {
        SCOPED_TRACE(c.failedReads);
        user.Hover(40, 60);
        // A copy, not a reference: it has to keep the settings from before the press for the
        // comparison at the end.
        const host::MouseSettings before = Mouse();
        world.ClearReports();
        world.ClearJournal();
        // The second argument picks which coming read fails, so two failures hit both the first
        // read and its repeat.
        for (size_t read = 1; read <= c.failedReads; ++read) {
            world.FailMember("igMouse.DragEvents", read);
        }
        PressAnchor();
        EXPECT_EQ(ReportList(),
                  std::vector<std::string>(c.failedReads, "440 CMouseExcursion::Start"));
        EXPECT_EQ(Mouse().dragEvents, c.failedReads == 1);
        user.DragTo({43.3, 61.7});
        EXPECT_EQ(OriginOf("Boiler"), c.origin);
        user.ReleaseButton();
        EXPECT_EQ(CurrentClass(), "CModifySymbolState");
        size_t writes = 0;
        for (const auto& call : world.Journal()) {
            // The " = " in the prefix counts writes only. A setting that is held gives two, on at
            // the press and back at the end.
            writes += call.starts_with("igMouse.DragEvents = ") ? 1 : 0;
        }
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(world.Find("igMouse.DragEvents = True") != host::World::kNotFound,
                  c.failedReads == 1);
        const host::MouseSettings& after = Mouse();
        EXPECT_EQ(after.enabled, before.enabled);
        EXPECT_EQ(after.dragEvents, before.dragEvents);
        EXPECT_EQ(after.mouseMoveEvents, before.mouseMoveEvents);
        EXPECT_EQ(after.mouseMode, before.mouseMode);
        EXPECT_EQ(after.options, before.options);
        EXPECT_EQ(ReportList().size(), c.failedReads) << "nothing more after the press";
    }
}

TEST_F(DragSymbolTest, TheOldOriginIsTheOneReadWhenTheObjectWasGiven) {
    PressAnchor();
    // Takes the boiler to (45, 65) after the press has read its origin; the commit must still name
    // (40, 60).
    Symbol("Boiler").Translate(5, 5);  // moved before the drag begins
    user.DragTo({50.2, 70.2});
    user.ReleaseButton();
    EXPECT_THAT(Commits(), ElementsAre("AddModifiedObject(901); AddTransformRecord(901, 1, 0, "
                                       "40, 60)"));
}

// A step of the exit that fails is reported and passed over: the move is committed, the
// previous state comes back, and the contents are locatable again exactly once.
class DragSymbolExitTest : public DragSymbolTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(DragSymbolExitTest, AnExitThatFailsOnTheWayStillCommitsAndHandsBack) {
    PressAnchor();
    user.DragTo({43.3, 61.7});
    // Planted after the step, which uses some of the same members, so that the exit is the first
    // to meet the failure.
    world.FailMember(GetParam());
    user.MouseDrag(1, 0, 43.3, 61.7, platform::igMouseExitDrag);
    EXPECT_THAT(ReportList(), ElementsAre("440 CDragSymbolState::MouseDrag"));
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_EQ(Commits().size(), 1u);
    EXPECT_EQ(Mouse().mousePointer, kPointerArrow);
    EXPECT_FALSE(world.ServerSync());
    // The exit has already handed back, so this release reaches the symbol state and must not
    // switch the contents a second time.
    user.MouseUp(1, 0, 43.3, 61.7);
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_THAT(Symbol("Boiler").ContentsLocatableHistory(), ElementsAre(false, true));
    EXPECT_FALSE(Mouse().dragEvents);
    EXPECT_FALSE(world.TransactionOpen(scene.plant));
}

INSTANTIATE_TEST_SUITE_P(Steps, DragSymbolExitTest,
                         ::testing::Values("Document.Recalculate", "Application.Refresh",
                                           "Application.ActiveDocument", "igMouse.MousePointer",
                                           "Application.StatusBar"),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so the dots of the member names are replaced.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(DragSymbolTest, AReleaseWithoutAnExitMakesTheContentsLocatable) {
    PressAnchor();
    user.DragTo({43.3, 61.7});
    // No exit phase comes before this release, so the release itself has to end the drag and put
    // the contents back.
    user.MouseUp(1, 0, 43.3, 61.7);
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_THAT(Symbol("Boiler").ContentsLocatableHistory(), ElementsAre(false, true));
}

TEST_F(DragSymbolTest, EndingTheCommandMidDragRestoresContentsAndServerSync) {
    PressAnchor();
    user.DragTo({43.3, 61.7});
    // Neither exit nor release arrives here: the contents and the server sync are restored as the
    // command goes.
    user.EndCommand();
    EXPECT_THAT(Symbol("Boiler").ContentsLocatableHistory(), ElementsAre(false, true));
    EXPECT_FALSE(world.ServerSync());
    EXPECT_TRUE(world.EventHandler());
    EXPECT_THAT(ReportList(), IsEmpty());
}

TEST_F(DragSymbolTest, AFailedSwitchFallsBackToTheSymbolInsideThenReports) {
    Select("Badge");
    user.Press({80, 40});
    // Planted after the press, since the switch is first made by a step. The label refuses the
    // property, so the failure meets the attempt on the symbol inside it.
    world.FailMember("Symbol2d.ContentsLocatable");
    user.DragTo({90.2, 39.6});
    EXPECT_THAT(ReportList(), ElementsAre("440 Sub CDragSymbolState::ContentsLocatable"));
    EXPECT_EQ(OriginOf("Badge"), (Point{88, 42})) << "the drag goes on";
    user.ReleaseButton();
    EXPECT_TRUE(Symbol("Gauge").ContentsLocatable());
}

TEST_F(DragSymbolTest, ASymbolThatRefusesTheSwitchReportsItsOwnFailure) {
    PressAnchor();
    world.FailMember("Symbol2d.ContentsLocatable");
    user.DragTo({43.3, 61.7});
    EXPECT_THAT(ReportList(), ElementsAre("440 Sub CDragSymbolState::ContentsLocatable"));
    // The report has to carry the host's own error. A symbol is no label, so the drawing objects
    // are not searched for one inside, as the next check shows.
    EXPECT_EQ(world.Reports().back().source, "Host");
    EXPECT_EQ(world.Find("SmartLabel.DrawingObjects"), host::World::kNotFound);
    user.ReleaseButton();
    EXPECT_TRUE(Symbol("Boiler").ContentsLocatable());
}

// A put-back that fails twice at the drag's end is owed to the symbol state: paid at its next
// event; when that fails too, handed on with the hand-over that follows, and paid by the next
// state; or, when no event comes before the command ends, tried a last time as the state goes.
TEST_F(DragSymbolTest, APutBackThatFailedIsOwedHandedOnAndTriedALastTime) {
    // Leaves the boiler's contents still switched off, with the symbol state current and owing the
    // put-back. A failed assertion in here leaves only the lambda.
    const auto releaseOwing = [&] {
        PressAnchor();
        user.DragTo({43.3, 61.7});
        // The exit's two tries, and the payment at the release that follows it.
        for (const size_t nth : {1, 2, 3}) {
            world.FailMember("Symbol2d.ContentsLocatable", nth);
        }
        user.ReleaseButton();
        ASSERT_EQ(CurrentClass(), "CModifySymbolState");
        ASSERT_FALSE(Symbol("Boiler").ContentsLocatable());
    };
    releaseOwing();
    // Makes the payment at the coming selection fail too, so the debt has to pass to the state
    // created for the pump. That state has the same class, so the class name alone does not show
    // the change.
    world.FailMember("Symbol2d.ContentsLocatable", 1);
    user.Select({Object("Pump")});
    ASSERT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_FALSE(Symbol("Boiler").ContentsLocatable());
    user.DisplayHandles();
    EXPECT_TRUE(Symbol("Boiler").ContentsLocatable()) << "paid by the state handed over to";

    Select("Boiler");
    releaseOwing();
    // No event comes between the release and this end, so the payment can only be made as the
    // state goes.
    user.EndCommand();
    EXPECT_TRUE(Symbol("Boiler").ContentsLocatable()) << "paid as the state went";
}

// A step that did not end well stays pending through a step that does not count (over another
// document's window, where its own retake failed again): the drag's end takes it at its point.
TEST_F(DragSymbolTest, AStepThatDoesNotCountLeavesTheFailedStepPending) {
    PressAnchor();
    user.DragTo({41, 61});
    // The first failure hits the step to (45, 65) and the second its retake during the step over
    // W2, which leaves the boiler at (41, 61).
    world.FailMember("Symbol2d.Move", 1);
    world.FailMember("Symbol2d.Move", 2);
    user.DragTo({45, 65});
    user.DragTo({10, 10, Window("W2")});
    EXPECT_EQ(OriginOf("Boiler"), (Point{41, 61}));
    user.ReleaseButton();
    // The end takes the pending step at its own point (45, 65), not at the last pointer position
    // (10, 10) over W2.
    EXPECT_EQ(OriginOf("Boiler"), (Point{45, 65}));
    EXPECT_EQ(Commits().size(), 1u);
}

TEST_F(DragSymbolTest, WhileTheDragRunsSelectionChangesAndMovesAreRefused) {
    PressAnchor();
    user.DragTo({43.3, 61.7});
    // Each of these three events is refused with its own report 999, and none of them may end the
    // drag or change its object.
    user.Select({Object("Pump")});
    user.MouseMove(0, 0, 1, 1);
    user.ObjectSelected(Object("Pump"), 1, 1);
    EXPECT_THAT(ReportList(), ElementsAre("999 CDragSymbolState::SelectSetContentsModified",
                                          "999 CDragSymbolState::MouseMove",
                                          "999 CDragSymbolState::ObjectSelected"));
    EXPECT_EQ(CurrentClass(), "CDragSymbolState");
    // During a drag the answer is the dragged object with handle 0, though the point (0, 0) is
    // nowhere near it.
    const auto hit = user.LocateHandle(0, 0);
    EXPECT_EQ(hit.graphic, Object("Boiler"));
    EXPECT_EQ(hit.handleId, 0);
    EXPECT_TRUE(user.BeforeHandleModified(Object("Boiler"), 3, false));
    Mouse();
    user.UpdateHandleCursor(Object("Boiler"), 1, true);
    EXPECT_EQ(Mouse().mousePointer, 15);
    user.ReleaseButton();
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
}

TEST_F(DragSymbolTest, OverAHandleThePointerBecomesTheMoveOnce) {
    PressAnchor();
    // Sets the pointer to 12 first; left at 15, the call below would find nothing to change.
    user.DragTo({10, 10, Window("W2")});  // pointer 12
    EXPECT_FALSE(user.UpdateHandleCursor(Object("Boiler"), 1, true));
    EXPECT_EQ(Mouse().mousePointer, 15);
    EXPECT_EQ(Mouse().cursorCaption, "Symbol Modify - Move ");
    EXPECT_EQ(Mouse().resetCursorCount, 1);
    user.UpdateHandleCursor(Object("Boiler"), 1, true);
    // The pointer is already the move's at the second call, so the cursor is not reset again and
    // the count stays at one.
    EXPECT_EQ(Mouse().resetCursorCount, 1);
}

TEST_F(DragSymbolTest, F3SwitchesTheActiveWindowsGridAndSaysSo) {
    PressAnchor();
    int16_t key = kGridSnapKey;
    Drag()->KeyUp(key, 0);
    EXPECT_FALSE(Window("W1")->WindowBackdrop()->GridSnapTo());
    EXPECT_THAT(world.Traces(), ElementsAre(" oSheetWindow.Backdrop.GridSnapTo = False"));
    // Another key changes nothing: a second switch would have turned the grid on again.
    key = 115;
    Drag()->KeyUp(key, 0);
    EXPECT_FALSE(Window("W1")->WindowBackdrop()->GridSnapTo());
    user.DragTo({43.3, 61.7});
    // With the grid off and no key point near, the symbol lands on the pointer's exact position
    // instead of (43, 62).
    EXPECT_EQ(OriginOf("Boiler"), (Point{43.3, 61.7})) << "no grid to snap to";
}

TEST_F(DragSymbolTest, AnUnknownPhaseDoesNothing) {
    PressAnchor();
    const size_t calls = world.Journal().size();
    // 7 is none of the phases the drag acts on, so the state stays current and makes no host call
    // of its own.
    user.MouseDrag(1, 0, 1, 1, 7);
    EXPECT_EQ(CurrentClass(), "CDragSymbolState");
    // Only the control's operation bracket reached the host.
    EXPECT_EQ(world.Journal().size(), calls + 2);
}

}  // namespace
}  // namespace orvex
