/*
 * Clicks the add and delete leader buttons on the control while the modify command has a label
 * selected, and follows each sub-command to its end. The add command finishes by itself, whereas
 * the delete command stays active until a right press, another start or the end of the modify
 * command. Afterwards the modify state must be the same object as before.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command_fixture.h"

namespace orvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LeaderButtonsTest : public CommandFixture {
  public:
    // The pick comes first because the buttons act on the selection; its point (70, 40) returns as
    // the first vertex of the new leader.
    LeaderButtonsTest() {
        user.StartCommand();
        user.Pick(Object("NoteSymbol"), 70, 40);
        note = std::dynamic_pointer_cast<host::SmartLabel>(Object("Note"));
    }
    std::shared_ptr<host::SmartLabel> note;
};

// Each button starts its command on the selection the control shows, and the modify command
// goes on after it.
TEST_F(LeaderButtonsTest, EachButtonStartsItsCommandEndToEnd) {
    ASSERT_TRUE(ButtonEnabled("cmdCrtLeader"));
    // Enabled although the label has no leader yet, as the count of 1 after the add shows.
    ASSERT_TRUE(ButtonEnabled("cmdDelLeader"));
    const StatePtr modify = Current();

    Control()->ClickButton("cmdCrtLeader");
    ASSERT_EQ(world.LeadersOf(note).size(), 1u);
    EXPECT_EQ(world.LeadersOf(note).front()->Vertices(),
              (std::vector<host::Point>{{70, 40}, {34, 12}}));
    EXPECT_FALSE(user.SubCommandRunning());  // the Add command ended on its own

    Control()->ClickButton("cmdDelLeader");
    ASSERT_TRUE(user.SubCommandRunning());
    // (52, 26) is the midpoint between (70, 40) and (34, 12), so the pointer is on the new leader.
    user.MouseMove(0, 0, 52, 26);
    EXPECT_EQ(world.Highlights()->Describe(), "LineString2d Line1");
    user.MouseUp(1, 0, 52, 26);
    EXPECT_THAT(world.LeadersOf(note), IsEmpty());
    EXPECT_TRUE(user.SubCommandRunning());
    user.MouseDown(2, 0, 60, 80);
    EXPECT_FALSE(user.SubCommandRunning());

    // One commit for the added leader and one for the deleted.
    EXPECT_THAT(world.DescribeCommitted(scene.plant),
                ElementsAre("AddModifiedObject(1401)", "AddModifiedObject(1401)"));
    EXPECT_EQ(Current(), modify);
    EXPECT_TRUE(user.Running());
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(LeaderButtonsTest, StartingAnotherCommandOrEndingTheModifyCommandEndsTheDeleteCommand) {
    Control()->ClickButton("cmdDelLeader");
    ASSERT_TRUE(user.SubCommandRunning());
    Control()->ClickButton("cmdDelLeader");
    EXPECT_TRUE(user.SubCommandRunning());
    EXPECT_EQ(world.HiddenForms().size(), 1u);  // the first one went with its command
    // Ending the outer command must take the running delete command and its hidden form with it.
    user.EndCommand();
    EXPECT_FALSE(user.SubCommandRunning());
    EXPECT_TRUE(world.HiddenForms().empty());
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

}  // namespace
}  // namespace orvex::testing
