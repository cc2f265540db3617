// One object selected in a read-only document, end to end through the control: its handles are
// shown, nothing is located and every change is refused.
#include "command/read_only_doc_state.h"

#include <gtest/gtest.h>

#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;

// Each test starts with OldPump selected in window W2, whose document is read-only, and with no
// reports pending.
class ReadOnlyDocTest : public CommandFixture {
  protected:
    void SetUp() override {
        // The window has to be active before the selection is made, because the factory chooses
        // the state by the active document.
        world.SetActiveWindow(scene.windows.at("W2"));
        user.StartCommand();
        user.Select({Object("OldPump")});
        world.ClearReports();
    }
    // Gives null when the current state is of another class, so it also serves as a check of the
    // class.
    std::shared_ptr<CReadOnlyDocState> State() const {
        return std::dynamic_pointer_cast<CReadOnlyDocState>(Current());
    }
    // The display the state's handle manager draws in (the first of its two).
    std::shared_ptr<host::DynamicsDisplay> HandleDisplay() const {
        // Counts from the end, so it finds the display of the state made last: with four displays
        // it takes index 2. It holds only while that state's two displays are the newest. With
        // fewer than two the unsigned index wraps round and at() throws.
        const auto& displays = world.DynamicsDisplays();
        return displays.at(displays.size() - 2);
    }
};

TEST_F(ReadOnlyDocTest, TheObjectsHandlesAreShownInert) {
    // ASSERT and not EXPECT, because the next line would go through a null pointer if the state
    // were of another class.
    ASSERT_TRUE(State());
    EXPECT_EQ(State()->SelectedObject(), Object("OldPump"));
    user.DisplayHandles();
    // OldPump is the unit square about (10, 10): the anchor, then the four corners.
    EXPECT_EQ(HandleDisplay()->Handles(), (std::vector<host::DisplayedHandle>{{1, {10, 10}},
                                                                              {1, {9.5, 10.5}},
                                                                              {1, {10.5, 10.5}},
                                                                              {1, {9.5, 9.5}},
                                                                              {1, {10.5, 9.5}}}));
    EXPECT_TRUE(HandleDisplay()->Shown());
    user.EraseHandles();
    EXPECT_TRUE(HandleDisplay()->Handles().empty());
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(ReadOnlyDocTest, EveryChangeIsRefusedAndNothingIsLocated) {
    user.DisplayHandles();
    const StatePtr state = Current();
    // Pump and handle 3 come back just as they went in. The state leaves the arguments alone and,
    // as the list of reports below shows, does not report the call either.
    const auto hit = user.LocateHandle(10, 10, {Object("Pump"), 3});
    EXPECT_EQ(hit.graphic, Object("Pump"));
    EXPECT_EQ(hit.handleId, 3);
    const auto first = user.LocateHandleOnInitialSelection(10, 10, {nullptr, 0});
    EXPECT_FALSE(first.graphic);
    EXPECT_FALSE(user.BeforeHandleModified(Object("OldPump"), 1, true));
    // True goes in and False comes out: the answer is a refusal and does not repeat the argument.
    EXPECT_FALSE(user.UpdateHandleCursor(Object("OldPump"), 1, true));
    user.MouseDown(1, 0, 10, 10);
    user.MouseDrag(1, 0, 10, 10, 1);
    user.MouseMove(0, 0, 10, 10);
    user.MouseUp(1, 0, 10, 10);
    user.Deactivate();
    // Activating again does not ask for a new state, so the one taken at the top of the test is
    // still current.
    user.Activate();
    EXPECT_EQ(Current(), state);
    std::vector<std::string> descriptions;
    for (const auto& report : world.Reports()) {
        EXPECT_EQ(report.number, 999);
        descriptions.push_back(report.description);
    }
    const std::string suffix = " for state CReadOnlyDocState";
    // Six refusals in the order of the calls. Showing handles, locating, deactivating and
    // activating must add nothing to the list.
    EXPECT_EQ(descriptions,
              (std::vector<std::string>{
                  "Invalid event BeforeHandleModified" + suffix,
                  "Invalid event UpdateHandleCursor" + suffix, "Invalid event MouseDown" + suffix,
                  "Invalid event MouseDrag" + suffix, "Invalid event MouseMove" + suffix,
                  "Invalid event MouseUp" + suffix}));
    // Nothing was committed.
    EXPECT_TRUE(world.DescribeCommitted(scene.archive).empty());
}

TEST_F(ReadOnlyDocTest, ActivationTakesTheToleranceOfTheActiveWindow) {
    // The tolerance changes after the state has been made, so the activation has to read it again
    // for the helper to hold the new value.
    world.SetCursorTolerance(5);
    user.Activate();
    EXPECT_EQ(State()->HandleHelper()->LocateToleranceSquared(), 50);
}

TEST_F(ReadOnlyDocTest, TheSameObjectAgainMakesNoCallAndAnotherReplacesTheSet) {
    world.ClearJournal();
    // Setting the object it already has must return before any host call, which the empty journal
    // shows.
    State()->SelectedObject(Object("OldPump"));
    EXPECT_TRUE(world.Journal().empty());
    const auto sheet = scene.windows.at("W2")->ShownSheet();
    const auto label =
        world.AddSmartLabel(sheet, "OldTag", {.proxyType = 5, .leaders = {{{0, 0}, {1, 1}}}});
    State()->SelectedObject(label);
    user.DisplayHandles();
    // The label's set, without leader handles: a read-only label's leaders are not bound.
    EXPECT_EQ(HandleDisplay()->Handles().size(), 5u);
    // The first handle is of kind 7, where OldPump's handles are of kind 1, so the label's set has
    // replaced the old one and was not added to it.
    EXPECT_EQ(HandleDisplay()->Handles()[0].kind, 7);
    // A null object is allowed and leaves an empty set, so the display that follows draws nothing.
    State()->SelectedObject(nullptr);
    user.DisplayHandles();
    EXPECT_TRUE(HandleDisplay()->Handles().empty());
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(ReadOnlyDocTest, ATinyObjectStillShowsItsHandles) {
    const auto sheet = scene.windows.at("W2")->ShownSheet();
    // At scale 0.01 the handles lie almost on top of each other, yet all five are shown, as for
    // OldPump.
    const auto tiny =
        world.AddSymbol(sheet, "Tiny", {.origin = {3, 3}, .scale = 0.01, .proxyType = 1});
    user.Select({tiny});
    user.DisplayHandles();
    EXPECT_EQ(HandleDisplay()->Handles().size(), 5u);
}

TEST_F(ReadOnlyDocTest, TheSelectionIsFollowed) {
    const StatePtr first = Current();
    // Selecting the same object through a selection event does make a new state, unlike setting it
    // again on the state itself.
    user.Select({Object("OldPump")});
    EXPECT_NE(Current(), first);
    EXPECT_TRUE(State());
    user.Select({});
    EXPECT_EQ(CurrentClass(), "CInitialState");
}

TEST_F(ReadOnlyDocTest, FailuresAreReportedUnderTheStatesMembers) {
    world.FailMember("DynamicsDisplay.Clear");
    user.DisplayHandles();
    world.FailMember("Application.ActiveWindow");
    user.Activate();
    world.FailMember("Symbol2d.Type");
    // Pump and not OldPump: the object already held would make no host call, and the failure set
    // up above would not be met.
    State()->SelectedObject(Object("Pump"));
    EXPECT_EQ(ReportList(),
              (std::vector<std::string>{"440 CReadOnlyDocState::DisplayHandles",
                                        "440 CReadOnlyDocState::Activate",
                                        "440 CHandleHelper::InitialiseActiveObject"}));
    // A display that cannot be cleared is reported, and the selection still reaches the factory.
    world.ClearReports();
    // The selection change clears the display of the old handles, so this failure falls within the
    // hand-over.
    world.FailMember("DynamicsDisplay.Clear");
    user.Select({});
    EXPECT_EQ(CurrentClass(), "CInitialState");
    EXPECT_EQ(ReportList(),
              std::vector<std::string>{"440 CReadOnlyDocState::SelectSetContentsModified"});
}

}  // namespace
}  // namespace orvex
