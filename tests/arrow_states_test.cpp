// The arrow modify state and the slide of a flow arrow, through the command control and the
// driver, on the built-in scene's bent connector "Line" ((40, 40) -> (60, 40) -> (60, 60)) with
// "FlowArrow" along it at (45, 40) and "BackArrow" against it at (60, 50).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "arrow/drag_arrow_state.h"
#include "arrow/modify_arrow_state.h"
#include "tests/command_fixture.h"

namespace orvex::testing {
namespace {

using host::Point;
using PointerAt = host::User::PointerAt;

constexpr double kPi = 3.14159265359;

class ArrowStateTest : public CommandFixture {
  protected:
    // Every test begins with the command running and server sync off. The slide turns sync on, so
    // the known starting value is what lets ExpectSettingsRestored tell that it was put back.
    ArrowStateTest() {
        user.StartCommand();
        world.SetServerSyncState(false);
    }
    // The cast gives null when the named object is not a symbol, and callers use the result
    // unchecked, so pass only names of arrows or other symbols.
    std::shared_ptr<host::Symbol2d> Symbol(const std::string& name) const {
        return std::dynamic_pointer_cast<host::Symbol2d>(Object(name));
    }
    // Relies on the scene's naming: the glue of "FlowArrow" is called "FlowArrowGlue".
    std::shared_ptr<host::SmartLabel> Glue(const std::string& name) const {
        return std::dynamic_pointer_cast<host::SmartLabel>(Object(name + "Glue"));
    }
    // Brings the command to the arrow state with handles shown, then clears the reports so that a
    // test sees only its own. The ASSERT leaves just this helper when it fails; the calling test
    // runs on.
    void SelectArrow(const std::string& name = "FlowArrow") {
        user.Select({Object(name)});
        user.DisplayHandles();
        ASSERT_EQ(CurrentClass(), "CModifyArrowState");
        world.ClearReports();
    }
    std::vector<std::string> Commits() const { return world.DescribeCommitted(scene.plant); }
    // An arrow's place is held three times: in the symbol's geometry, in the glue's key point 3
    // and in the glue's origin. All three must agree after a slide, otherwise the symbol and its
    // glue have come apart.
    void ExpectAt(const std::string& name, Point at, double angle) const {
        const auto& geometry = Symbol(name)->Geometry();
        EXPECT_NEAR(geometry.origin.x, at.x, 1e-9) << name;
        EXPECT_NEAR(geometry.origin.y, at.y, 1e-9) << name;
        EXPECT_NEAR(geometry.angle, angle, 1e-9) << name;
        const Point connect = Glue(name)->KeyPoint(3).value();
        EXPECT_NEAR(connect.x, at.x, 1e-9) << name;
        EXPECT_NEAR(connect.y, at.y, 1e-9) << name;
        const auto origin = Glue(name)->Origin().value();
        EXPECT_NEAR(origin.x, at.x, 1e-9) << name;
        EXPECT_NEAR(origin.y, at.y, 1e-9) << name;
    }
    // The settings that the drag must give back.
    void ExpectSettingsRestored() const {
        EXPECT_FALSE(Mouse().dragEvents);
        EXPECT_FALSE(Mouse().mouseMoveEvents);
        EXPECT_EQ(Mouse().mouseMode, 3);
        EXPECT_FALSE(world.ServerSync());
        EXPECT_EQ(Mouse().mousePointer, 1);
        EXPECT_EQ(world.StatusBar(), "");
    }
};

TEST_F(ArrowStateTest, AFlowArrowOrItsGlueSelectsTheArrowState) {
    for (const std::string name : {"FlowArrow", "FlowArrowGlue"}) {
        user.Select({Object(name)});
        EXPECT_EQ(CurrentClass(), "CModifyArrowState") << name;
        // Whichever of the two was picked, the state ends up holding the symbol, so later code
        // need not handle the glue as a selection.
        EXPECT_TRUE(platform::SameObject(Current()->SelectedObject(), Object("FlowArrow")));
        // The selection is emptied so that the second round has to build the state again and
        // cannot pass on what the first one left.
        user.Select({});
    }
    // Handing the same symbol twice builds nothing anew.
    user.Select({Object("FlowArrow")});
    const auto state = std::dynamic_pointer_cast<CModifyArrowState>(Current());
    world.ClearJournal();
    // The journal was cleared just before, so even a single journalled host call made for an
    // unchanged symbol would show up here.
    state->SelectedObject(Object("FlowArrow"));
    EXPECT_TRUE(world.Journal().empty());
}

TEST_F(ArrowStateTest, OnlyTheHandlesThatDoSomethingMoveTheArrow) {
    SelectArrow();
    // A corner: nothing changes, UseDefault is still False, the press is not taken.
    const size_t statusTexts = world.StatusBarHistory().size();
    const size_t captions = Mouse().captions.size();
    // Handle 2 stands for the corners, handle 1 is the anchor. The counts taken above prove that a
    // corner sets neither prompt nor caption, not even to the same text.
    EXPECT_FALSE(user.UpdateHandleCursor(Glue("FlowArrow"), 2));
    EXPECT_EQ(world.StatusBarHistory().size(), statusTexts);
    EXPECT_EQ(Mouse().captions.size(), captions);
    EXPECT_FALSE(user.BeforeHandleModified(Glue("FlowArrow"), 2));
    EXPECT_EQ(CurrentClass(), "CModifyArrowState");
    // The anchor: pointer, caption and prompt, on every call.
    for (int call = 0; call < 2; ++call) {
        EXPECT_FALSE(user.UpdateHandleCursor(Glue("FlowArrow"), 1));
        EXPECT_EQ(Mouse().mousePointer, 15);
        EXPECT_EQ(Mouse().cursorCaption, "Label Modify - Move");
        EXPECT_EQ(world.StatusBar(), "Drag handle to Move Arrow");
    }
    EXPECT_EQ(Mouse().captions.size(), captions + 2);
    // True means the press was taken, and the switch to the drag state has already happened when
    // the call returns.
    EXPECT_TRUE(user.BeforeHandleModified(Glue("FlowArrow"), 1));
    EXPECT_EQ(CurrentClass(), "CDragArrowState");
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(ArrowStateTest, TheFirstPressOnAnArrowStartsTheSlideWithoutAHandle) {
    // SelectArrow is not used here because it also displays the handles, and this test needs the
    // moment before they appear.
    user.Select({Object("FlowArrow")});
    // The press at (100, 100) is far from the arrow at (45, 40), so a slide that took its start
    // from the pointer would be noticed in the reference point below.
    const host::HandleHit hit = user.LocateHandleOnInitialSelection(100, 100);
    EXPECT_EQ(CurrentClass(), "CDragArrowState");
    EXPECT_TRUE(platform::SameObject(hit.graphic, Glue("FlowArrow")));
    // No handle was hit, so the id is 0, yet the glue is returned as the graphic to drag.
    EXPECT_EQ(hit.handleId, 0);
    // The slide starts from the glue's origin, whatever the press point.
    const auto drag = std::dynamic_pointer_cast<CDragArrowState>(Current());
    EXPECT_EQ(drag->ReferenceX(), 45.0);
    EXPECT_EQ(drag->ReferenceY(), 40.0);
    EXPECT_TRUE(drag->Bound());
}

TEST_F(ArrowStateTest, TheArrowStateRefusesDragsAndStartsTheContextMenu) {
    SelectArrow();
    // A drag can only be handled once a press has switched to the drag state. Here it arrives
    // without one and is reported as 999.
    user.MouseDrag(1, 0, 50, 40, 1);
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"999 CModifyArrowState::MouseDrag"}));
    EXPECT_EQ(world.Reports()[0].description,
              "Invalid event MouseDrag for state CModifyArrowState");
    // Button 2 does nothing when pressed; the context menu starts on its release, and the arrow
    // state stays throughout.
    user.MouseDown(2, 0, 45, 40);
    EXPECT_EQ(CurrentClass(), "CModifyArrowState");
    user.MouseUp(2, 0, 45, 40);
    EXPECT_EQ(world.ContextMenuStarts(), (std::vector<std::string>{"QV380Quessel.ContextMenu"}));
}

TEST_F(ArrowStateTest, ASlideFollowsTheRouteSnapsToItsBendAndIsCommitted) {
    SelectArrow();
    user.Press(PointerAt{45, 40});
    ASSERT_EQ(CurrentClass(), "CDragArrowState");
    // The pointer need not stay on the line: (52, 41) is projected to (52, 40), and the status bar
    // shows the projected point with two decimals, not the pointer.
    user.DragTo(PointerAt{52, 41});
    ExpectAt("FlowArrow", {52, 40}, 0.0);
    EXPECT_EQ(world.StatusBar(), "X = 52.00 mm\tY =40.00 mm");
    EXPECT_TRUE(world.ServerSync());
    // Within the window's tolerance of the bend: on the vertex, then just before it on the
    // segment the arrow points along.
    user.DragTo(PointerAt{60.5, 41});
    ExpectAt("FlowArrow", {59.9999, 40}, 0.0);
    // Past the bend the nearest segment is the vertical one, so the arrow moves to (60, 48) and
    // turns with it to a quarter turn.
    user.DragTo(PointerAt{61, 48});
    ExpectAt("FlowArrow", {60, 48}, kPi / 2);
    // A selection change during the slide is refused.
    user.ObjectSelected(Object("Pump"), 10, 10);
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"999 CDragArrowState::ObjectSelected"}));
    EXPECT_EQ(CurrentClass(), "CDragArrowState");
    user.ReleaseButton();
    ExpectAt("FlowArrow", {60, 48}, kPi / 2);
    // Three drag steps make a single commit, written on release, with the arrow's id 311.
    EXPECT_EQ(Commits(), (std::vector<std::string>{"AddModifiedObject(311)"}));
    EXPECT_EQ(CurrentClass(), "CModifyArrowState");
    ExpectSettingsRestored();
    // The handles are rebuilt at the new place; the first of them is the anchor on the arrow
    // itself.
    EXPECT_EQ(world.DynamicsDisplays()[0]->Handles().front().at, (Point{60, 48}));
    // The one report is the refused selection, so the slide and its commit added none.
    EXPECT_EQ(ReportList().size(), 1u);
}

TEST_F(ArrowStateTest, AnArrowAgainstTheRouteTurnsAboutAndSitsAfterTheBend) {
    SelectArrow("BackArrow");
    user.Press(PointerAt{60, 50});
    // (59, 41) is 1 away from both segments, and the bend at (60, 40) is near enough to snap. An
    // arrow against the route goes to the segment after the bend, 0.0001 up it, and its angle is
    // that segment's pi / 2 plus half a turn.
    user.DragTo(PointerAt{59, 41});
    ExpectAt("BackArrow", {60, 40.0001}, kPi / 2 + kPi);
    user.DragTo(PointerAt{48, 41});
    ExpectAt("BackArrow", {48, 40}, kPi);
    user.ReleaseButton();
    EXPECT_EQ(Commits(), (std::vector<std::string>{"AddModifiedObject(312)"}));
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(ArrowStateTest, OnlyTheWindowsOfTheArrowsDocumentCount) {
    SelectArrow();
    // W1 shows the arrow's own document, W2 a different one.
    const auto w1 = scene.windows.at("W1");
    const auto w2 = scene.windows.at("W2");
    user.Press(PointerAt{45, 40, w1});
    user.DragTo(PointerAt{50, 41, w1});
    ExpectAt("FlowArrow", {50, 40}, 0.0);
    const std::string status = world.StatusBar();
    user.DragTo(PointerAt{55, 41, w2});
    // Over a foreign window only the mouse pointer changes; the arrow and the status text keep the
    // state of the last valid step.
    EXPECT_EQ(Mouse().mousePointer, 12);
    ExpectAt("FlowArrow", {50, 40}, 0.0);
    EXPECT_EQ(world.StatusBar(), status);
    // Back in the document the slide goes on; released over the other document's window, the
    // arrow stays where the last step put it, and the slide is still committed.
    user.DragTo(PointerAt{53, 41, w1});
    ExpectAt("FlowArrow", {53, 40}, 0.0);
    // The last step before the release lies over W2, so the commit must hold (53, 40) from the
    // step before and not a point derived from (56, 41).
    user.DragTo(PointerAt{56, 41, w2});
    user.ReleaseButton();
    ExpectAt("FlowArrow", {53, 40}, 0.0);
    EXPECT_EQ(Commits(), (std::vector<std::string>{"AddModifiedObject(311)"}));
    ExpectSettingsRestored();
}

TEST_F(ArrowStateTest, AnotherWindowOfTheDocumentIsActivatedAndGivesItsTolerance) {
    // A second window of the plant, ten times closer: its tolerance is too small to snap.
    const auto sheet = Glue("FlowArrow")->ParentObject();
    const auto close =
        world.AddWindow(std::dynamic_pointer_cast<host::Sheet>(sheet), {0.05, 0.05, 0.0, 100.0});
    SelectArrow();
    user.Press(PointerAt{45, 40});
    user.DragTo(PointerAt{60.5, 41, close});
    EXPECT_EQ(world.WindowActivations(), (std::vector<std::shared_ptr<host::SheetWindow>>{close}));
    // In W1 the bend would be within the tolerance; here the point stays on the second segment.
    ExpectAt("FlowArrow", {60, 41}, kPi / 2);
    user.DragTo(PointerAt{60.5, 42, close});
    // The second step is in the window that is already active, so it must not activate it again;
    // the count stays at 1.
    EXPECT_EQ(world.WindowActivations().size(), 1u);
    user.ReleaseButton();
}

TEST_F(ArrowStateTest, ASlideThroughAnUnboundConnectorPlacesAndCommitsNothing) {
    // An arrow whose glue watches a symbol: the connector does not bind.
    const auto sheet = std::dynamic_pointer_cast<host::Sheet>(Glue("FlowArrow")->ParentObject());
    const auto stray =
        world.AddFlowArrow(sheet, "Stray", Object("Pump"), {80, 80}, qv::kOrientAlong, "399");
    // The range is made 10 by 10 so that the glue is large enough to get its five handles, which
    // the check after the slide counts.
    stray.glue->SetRange(host::Box{{75, 75}, {85, 85}});
    user.Select({stray.symbol});
    user.DisplayHandles();
    world.ClearReports();
    user.PressDragRelease(PointerAt{80, 80}, {PointerAt{82, 83}, PointerAt{84, 85}});
    // The press still enters the drag, but without a bound connector there is no route to project
    // on. The steps leave the arrow alone, the release commits nothing, and no report is made.
    EXPECT_EQ(stray.symbol->Geometry().origin, (Point{80, 80}));
    EXPECT_TRUE(Commits().empty());
    EXPECT_EQ(CurrentClass(), "CModifyArrowState");
    EXPECT_EQ(world.DynamicsDisplays()[0]->Handles().size(), 5u);  // shown again
    ExpectSettingsRestored();
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(ArrowStateTest, AFailedStepOfAPlacementSkipsTheRestOfItAndIsTakenAgainFirst) {
    SelectArrow();
    user.Press(PointerAt{45, 40});
    user.DragTo(PointerAt{50, 41});
    world.FailMember("SmartLabel.SetKeyPoint");
    user.DragTo(PointerAt{55, 41});
    // Neither the glue nor the symbol moved or turned from a connect point never set.
    ExpectAt("FlowArrow", {50, 40}, 0.0);
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 CDragArrowState::UpdateConnectPoint"}));
    // The next step takes the failed one again at its own point first, then its own.
    world.ClearJournal();
    user.DragTo(PointerAt{52, 41});
    const size_t again = world.Find("SmartLabel.SetKeyPoint(3, 55, 40)");
    ASSERT_NE(again, host::World::kNotFound);
    EXPECT_NE(world.Find("SmartLabel.SetKeyPoint(3, 52, 40)", again), host::World::kNotFound);
    ExpectAt("FlowArrow", {52, 40}, 0.0);
    // A snap that fails moves nothing.
    world.FailMember("LineStringGeometry2d.MinDistanceFromPoint");
    user.DragTo(PointerAt{53, 41});
    ExpectAt("FlowArrow", {52, 40}, 0.0);
    user.ReleaseButton();
    EXPECT_EQ(CurrentClass(), "CModifyArrowState");
    ExpectAt("FlowArrow", {53, 40}, 0.0);
}

TEST_F(ArrowStateTest, ASlideThatCannotStartIsReportedAndTheArrowStateStays) {
    SelectArrow();
    // The drag state's own setting, at the start and once more at once: the guard reads it, the
    // state writes it, the dropped state's guard puts it back, and the second state does the same.
    world.FailMember("igMouse.MouseMode", 2);
    world.FailMember("igMouse.MouseMode", 5);
    user.MouseDown(1, 0, 45, 40);
    EXPECT_EQ(CurrentClass(), "CModifyArrowState");
    ASSERT_FALSE(world.Reports().empty());
    EXPECT_EQ(world.Reports().back().number, 9992);
    EXPECT_EQ(world.Reports().back().description, "Cannot initialise CDragArrowState object");
    EXPECT_EQ(world.Reports().back().procedure, "CModifyArrowState::BeginDrag");
}

TEST_F(ArrowStateTest, APressAndReleaseWithoutADragGivesTheArrowStateBack) {
    SelectArrow();
    user.Press(PointerAt{45, 40});
    // No drag step came between press and release, so there is no new place to save: the arrow
    // state returns without a commit.
    user.MouseUp(1, 0, 45, 40);
    EXPECT_EQ(CurrentClass(), "CModifyArrowState");
    EXPECT_TRUE(Commits().empty());
    EXPECT_EQ(world.DynamicsDisplays()[0]->Handles().size(), 5u);  // never erased
}

TEST_F(ArrowStateTest, AFreshInitialStateFollowsWhenTheFactoryGivesNone) {
    SelectArrow();
    // Without a proxy no state can be chosen for the emptied selection, and the command falls back
    // to the initial state.
    world.FailMember("IQVProxyFactory.NewProxyFromObject");
    user.Select({});
    EXPECT_EQ(CurrentClass(), "CInitialState");
    // The fault has to go before the next selection, which needs the factory again to recognise
    // the arrow.
    world.ClearFaults();
    user.Select({Object("FlowArrow")});
    EXPECT_EQ(CurrentClass(), "CModifyArrowState");
}

TEST_F(ArrowStateTest, AnEnterFollowedByTheExitStillPlacesAndCommits) {
    SelectArrow();
    user.Press(PointerAt{45, 40});
    const platform::ObjectPtr w1 = scene.windows.at("W1");
    // The drag phases are sent by hand here to leave out the ordinary moves between enter and
    // exit.
    user.MouseDrag(1, 0, 45, 40, platform::igMouseEnterDrag, w1);
    user.MouseDrag(1, 0, 50, 41, 7, w1);  // a phase the slide does not know: nothing
    ExpectAt("FlowArrow", {45, 40}, 0.0);
    // The exit step does all the work of a slide: it projects (55, 43) to (55, 40), commits once
    // and returns to the arrow state, before the button comes up.
    user.MouseDrag(1, 0, 55, 43, platform::igMouseExitDrag, w1);
    ExpectAt("FlowArrow", {55, 40}, 0.0);
    EXPECT_EQ(Commits(), (std::vector<std::string>{"AddModifiedObject(311)"}));
    EXPECT_EQ(CurrentClass(), "CModifyArrowState");
    // The release arrives when the slide is already over and must neither fail nor change the
    // state.
    user.MouseUp(1, 0, 55, 43, w1);
    EXPECT_EQ(CurrentClass(), "CModifyArrowState");
}

TEST_F(ArrowStateTest, AGlueTooSmallForHandlesShowsNoneYetAPressSlidesIt) {
    // A range of 1 by 1 around the arrow is too small for handles to be drawn.
    Glue("FlowArrow")->SetRange(host::Box{{44.5, 39.5}, {45.5, 40.5}});
    SelectArrow();
    EXPECT_TRUE(world.DynamicsDisplays()[0]->Handles().empty());
    // Starting a slide depends on pressing the arrow, not on a visible handle, so it is placed and
    // committed like any other.
    user.PressDragRelease(PointerAt{45, 40}, {PointerAt{50, 41}});
    ExpectAt("FlowArrow", {50, 40}, 0.0);
    EXPECT_EQ(Commits(), (std::vector<std::string>{"AddModifiedObject(311)"}));
}

// The command ends during a slide: the arrow the slide has placed is committed as the slide's
// end would commit it, then the slide's settings come back.
TEST_F(ArrowStateTest, TheCommandEndingDuringASlideKeepsTheSlide) {
    SelectArrow();
    user.Press(PointerAt{45, 40});
    user.DragTo(PointerAt{50, 41});
    EXPECT_TRUE(world.ServerSync());
    world.ClearJournal();
    user.EndCommand();
    ExpectAt("FlowArrow", {50, 40}, 0.0);
    EXPECT_EQ(Commits(), (std::vector<std::string>{"AddModifiedObject(311)"}));
    EXPECT_LT(world.Find("Document.Recalculate()"), world.Find("Application.Refresh()"));
    EXPECT_LT(world.Find("Application.Refresh()"),
              world.FindPrefix("IQVTransaction.BeginTransaction"));
    EXPECT_FALSE(world.ServerSync());
    EXPECT_FALSE(world.IgMouse().dragEvents);
    EXPECT_TRUE(world.EventHandler());
}

// A slide that has placed nothing yet (the enter only) commits nothing when the command ends.
TEST_F(ArrowStateTest, TheCommandEndingBeforeASlidePlacedAnythingCommitsNothing) {
    SelectArrow();
    user.Press(PointerAt{45, 40});
    user.MouseDrag(1, 0, 45, 40, platform::igMouseEnterDrag);
    user.EndCommand();
    EXPECT_TRUE(Commits().empty());
    EXPECT_FALSE(world.ServerSync());
}

}  // namespace
}  // namespace orvex::testing
