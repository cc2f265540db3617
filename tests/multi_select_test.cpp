// Several objects selected: the two states follow the selection, and in an editable document
// server synchronisation is on from each press to its release.
#include "command/multi_select_state.h"

#include <gtest/gtest.h>

#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;

// Which window is active decides the document, and with it the state that several objects get: W1
// leads to CMultiSelectState and W2 to CReadOnlyMultiSelectState.
class MultiSelectTest : public CommandFixture {
  protected:
    // The window is made active before the command starts and the objects are selected afterwards,
    // so the state is reached through a selection change. Reports are cleared at the end but the
    // journal is not, so a test that searches the journal must clear it first.
    void SelectSeveral(const char* window) {
        world.SetActiveWindow(scene.windows.at(window));
        user.StartCommand();
        user.Select({Object("Pump"), Object("Valve")});
        world.ClearReports();
    }
};

TEST_F(MultiSelectTest, APressKeepsServerSyncOnUntilItsRelease) {
    world.SetServerSyncState(false);
    SelectSeveral("W1");
    EXPECT_EQ(CurrentClass(), "CMultiSelectState");
    user.MouseDown(1, 0, 5, 5);
    EXPECT_TRUE(world.ServerSync());
    // A second press before the release changes nothing; the one release restores.
    user.MouseDown(1, 0, 6, 6);
    user.MouseUp(1, 0, 6, 6);
    EXPECT_FALSE(world.ServerSync());
    // Only the two switches count: setting the start state with SetServerSyncState(false) adds no
    // entry, and neither does the second press.
    EXPECT_EQ(world.ServerSyncHistory(), (std::vector<bool>{true, false}));
    user.MouseUp(1, 0, 6, 6);
    // With no press pending, a release has nothing to restore, so the history stays at two
    // entries.
    EXPECT_EQ(world.ServerSyncHistory().size(), 2u);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(MultiSelectTest, ASelectionChangeDuringAPressRestoresServerSyncFirst) {
    world.SetServerSyncState(false);
    SelectSeveral("W1");
    user.MouseDown(1, 0, 5, 5);
    // SelectSeveral has already made the factory read the selection. Without this clearing, the
    // search below could find that earlier read instead of the one for the new selection.
    world.ClearJournal();
    user.Select({Object("Pump"), Object("Valve"), Object("Pipe")});
    EXPECT_FALSE(world.ServerSync());
    // The switch back comes before the factory looks at the new selection.
    EXPECT_LT(world.Find("IQVServerControl.SetServerSync(False)"),
              world.FindPrefix("Application.ActiveSelectSet"));
    EXPECT_EQ(CurrentClass(), "CMultiSelectState");
}

TEST_F(MultiSelectTest, TheStatesAnswerTheirHandleEventsWithoutReports) {
    for (const char* window : {"W1", "W2"}) {
        SelectSeveral(window);
        const bool readOnly = std::string(window) == "W2";
        EXPECT_EQ(CurrentClass(), readOnly ? "CReadOnlyMultiSelectState" : "CMultiSelectState");
        const StatePtr state = Current();
        EXPECT_FALSE(user.BeforeHandleModified(Object("Pump"), 1, true));
        // The answer equals the value passed in: True comes back as True in W1, False as False in
        // W2.
        EXPECT_EQ(user.UpdateHandleCursor(Object("Pump"), 1, !readOnly), !readOnly);
        // Pump and handle 4 go in, and no graphic and handle 0 come out. The state clears the
        // arguments instead of leaving them, so igMouse is told that nothing was hit.
        const auto hit = user.LocateHandle(1, 1, {Object("Pump"), 4});
        EXPECT_FALSE(hit.graphic);
        EXPECT_EQ(hit.handleId, 0);
        const auto first = user.LocateHandleOnInitialSelection(1, 1, {Object("Pump"), 4});
        EXPECT_FALSE(first.graphic);
        EXPECT_EQ(first.handleId, 0);
        user.DisplayHandles();
        user.EraseHandles();
        user.MouseMove(0, 0, 1, 1);
        user.Activate();
        user.Deactivate();
        EXPECT_EQ(Current(), state);
        EXPECT_FALSE(state->SelectedObject());
        // A drag is refused only where presses are followed.
        user.MouseDrag(1, 0, 1, 1, 1);
        if (readOnly) {
            EXPECT_TRUE(world.Reports().empty());
        } else {
            EXPECT_EQ(ReportList(), std::vector<std::string>{"999 CMultiSelectState::MouseDrag"});
            EXPECT_EQ(world.Reports()[0].description,
                      "Invalid event MouseDrag for state CMultiSelectState");
        }
        // The command has to end here so that the next pass can start it again in the other
        // window.
        user.EndCommand();
    }
}

TEST_F(MultiSelectTest, TheReadOnlyStateLeavesServerSyncAlone) {
    SelectSeveral("W2");
    world.ClearJournal();
    user.MouseDown(1, 0, 5, 5);
    user.MouseUp(1, 0, 5, 5);
    EXPECT_TRUE(world.ServerSyncHistory().empty());
}

TEST_F(MultiSelectTest, TheSelectionIsFollowedToTheStateOfWhatRemains) {
    SelectSeveral("W1");
    const StatePtr first = Current();
    // Still two objects, but different ones: the state object is replaced even though its class
    // stays the same, hence the comparison of pointers.
    user.Select({Object("Pump"), Object("Pipe")});
    EXPECT_NE(Current(), first);
    EXPECT_EQ(CurrentClass(), "CMultiSelectState");
    user.Select({Object("Orphan")});
    EXPECT_EQ(CurrentClass(), "CInitialState");
    EXPECT_EQ(ReportList(), std::vector<std::string>{"9999 NewStateForActiveDocument"});
}

TEST_F(MultiSelectTest, AFactoryThatGivesNoStateLeavesItCurrentUntilTheNextChange) {
    SelectSeveral("W1");
    const StatePtr first = Current();
    world.FailMember("IQVDocument.IsReadOnly", 1);
    world.FailMember("IQVDocument.IsReadOnly", 2);
    user.Select({Object("Pump"), Object("Pipe")});
    EXPECT_EQ(Current(), first);
    user.Select({});
    EXPECT_EQ(CurrentClass(), "CInitialState");
}

TEST_F(MultiSelectTest, AFailedPressIsReportedByTheGuard) {
    SelectSeveral("W1");
    world.FailMember("IQVServerControl.SetServerSync");
    user.MouseDown(1, 0, 5, 5);
    world.ClearJournal();
    user.MouseUp(1, 0, 5, 5);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CServerSyncExcursion::Start"});
    // The switch on failed, so the release has nothing to undo and makes no call to the server
    // control at all. The journal was cleared after the press to show this.
    EXPECT_EQ(world.FindPrefix("IQVServerControl"), host::World::kNotFound);
}

TEST_F(MultiSelectTest, EndingTheCommandDuringAPressRestoresServerSync) {
    world.SetServerSyncState(false);
    SelectSeveral("W1");
    user.MouseDown(1, 0, 5, 5);
    // No release comes here: the end of the command itself has to restore the setting.
    user.EndCommand();
    EXPECT_FALSE(world.ServerSync());
}

}  // namespace
}  // namespace orvex
