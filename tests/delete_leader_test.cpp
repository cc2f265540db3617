/*
 * Runs the command that deletes leader lines against a simulated host and checks what a pointer
 * event leaves behind: the cross picture, the highlight, the tag's leaders, the commits and the
 * reports. The fixture lays out its lines and starts the command before a test body runs, so a
 * test sends pointer or window events and reads the outcome from world. A move only looks and
 * highlights, while a release looks again at its own point and deletes. Host failures are planted
 * by member name just before the event they are meant to hit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "command/uc_modify.h"
#include "label/delete_leader.h"
#include "leader_scene.h"
#include "services/resources.h"

namespace orvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Red is drawn when a deletable leader was found at the point, grey when none was. The texts carry
// no position, so a test either appends one or compares only the start of CrossShown.
constexpr const char* kRedCross = "<Picture 106 (16 x 15)>";
constexpr const char* kGreyCross = "<Picture 107 (16 x 15)>";

class DeleteLeaderTest : public LeaderScene {
  public:
    DeleteLeaderTest() {
        // A line string that is no leader, crossing (30, 40) before the leader there.
        cover = world.AddLineString(sheet, "Cover", {.vertices = {{25, 40}, {35, 40}}});
        // The first two leaders share the vertex (20, 20) but run apart, so (16, 16) lies on this
        // one alone and (24, 20) on the second alone.
        leader = world.AddLeader(tag, {{20, 20}, {12, 12}});
        second = world.AddLeader(tag, {{20, 20}, {28, 20}});
        // Runs up x = 30 from y 35 to 45 and so meets the cover only at (30, 40).
        hidden = world.AddLeader(tag, {{30, 35}, {30, 45}});
        user.StartCommand(kDeleteLeaderProgId);
    }

    // Takes the display made last as the cross's, which holds only while nothing creates another
    // after it.
    std::shared_ptr<host::DynamicsDisplay> Cross() const {
        return world.DynamicsDisplays().empty() ? nullptr : world.DynamicsDisplays().back();
    }
    // The picture the cross display holds, and where.
    std::string CrossShown() const {
        // A missing display and an empty one read alike, so "none" also stands for a cross that
        // was cleared as the command ended.
        const auto display = Cross();
        if (!display || display->Pictures().empty()) {
            return "none";
        }
        const auto& picture = display->Pictures().back();
        return picture.picture + " at " + platform::Variant(picture.at.x).Describe() + ", " +
               platform::Variant(picture.at.y).Describe();
    }
    std::string Highlighted() const { return world.Highlights()->Describe(); }

    std::shared_ptr<host::LineString2d> cover;
    std::shared_ptr<host::LineString2d> leader;
    std::shared_ptr<host::LineString2d> second;
    std::shared_ptr<host::LineString2d> hidden;
};

TEST_F(DeleteLeaderTest, StartingSetsUpTheMouseAndPromptsForALeader) {
    ASSERT_TRUE(user.Running());
    EXPECT_FALSE(world.IgMouse().selectEnabled);
    EXPECT_TRUE(world.IgMouse().enabled);
    EXPECT_TRUE(world.IgMouse().mouseMoveEvents);
    EXPECT_EQ(world.IgMouse().mouseMode, 3);
    EXPECT_EQ(world.StatusBar(), "Select a leader line to delete");
    const auto command = std::dynamic_pointer_cast<CHiddenFormCommand>(user.Control());
    const auto form = std::dynamic_pointer_cast<frmDeleteLeader>(command->Form());
    EXPECT_NEAR(form->Tolerance(), 0.5 * std::sqrt(2.0), 1e-12);
    // Find gives kNotFound when the journal has no such call, so this requires that starting the
    // command resets the locate filter.
    EXPECT_NE(world.Find("LocateFilter.Reset()"), host::World::kNotFound);
    user.Deactivate();
    EXPECT_EQ(world.StatusBar(), "");
    user.Activate();
    EXPECT_EQ(world.StatusBar(), "Select a leader line to delete");
    EXPECT_TRUE(world.Reports().empty());
}

// What a pointer move finds: the cross, one pointer size right of and below the pointer, and
// the highlight.
TEST_F(DeleteLeaderTest, AMoveHighlightsOnlyALeaderLineOfAWritableDocument) {
    // setup runs before the move and may change the scene for good: the part added for the symbol
    // case is still there in the next one, out of the way of (16, 16).
    struct Case {
        const char* name;
        double x;
        double y;
        std::function<void(DeleteLeaderTest&)> setup;
        const char* cross;
        std::string highlighted;
    };
    const auto none = [](DeleteLeaderTest&) {};
    const Case cases[] = {
        {"a leader line", 16, 16, none, kRedCross, "LineString2d Tag.Leader1"},
        {"nothing", 60, 80, none, kGreyCross, "nothing"},
        {"a plain line string", 30, 60, none, kGreyCross, "nothing"},
        {"a connector", 30, 10, none, kGreyCross, "nothing"},
        {"a line string hiding a leader line after it", 30, 40, none, kGreyCross, "nothing"},
        {"a line string a symbol holds", 40, 5,
         [](DeleteLeaderTest& t) {
             const auto part =
                 t.world.AddLineString(t.sheet, "Part", {.vertices = {{35, 5}, {45, 5}}});
             t.world.PutInSymbol(t.valve, part);
         },
         kGreyCross, "nothing"},
        {"a leader line of a read-only document", 16, 16,
         [](DeleteLeaderTest& t) { t.world.SetDocumentProxy(t.plant, true); }, kGreyCross,
         "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup(*this);
        user.MouseMove(0, 0, c.x, c.y);
        // The cross stands 1.2 right of and 1.2 below the pointer, with y growing upward: a move
        // to (30, 40) draws it at (31.2, 38.8).
        EXPECT_EQ(CrossShown(), std::string(c.cross) + " at " +
                                    platform::Variant(c.x + 1.2).Describe() + ", " +
                                    platform::Variant(c.y - 1.2).Describe());
        // One picture after each move shows that the previous cross was cleared first; without
        // that the second case would already hold two.
        EXPECT_EQ(Cross()->Pictures().size(), 1u);
        EXPECT_TRUE(Cross()->Shown());
        EXPECT_EQ(Highlighted(), c.highlighted);
        EXPECT_EQ(Cross()->Pictures().back().arguments[2], "16777215");
        // Makes the document writable again, since the proxy setting would otherwise carry over
        // into a case added behind the read-only one.
        world.SetDocumentProxy(plant, false);
    }
    EXPECT_EQ(world.LeadersOf(tag).size(), 3u);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(DeleteLeaderTest, AReleaseOverALeaderDeletesAndCommitsItAndTheCommandGoesOn) {
    user.MouseMove(0, 0, 16, 16);
    // Read after the move, whose own refresh must not count among the two expected below.
    const int refreshes = world.RefreshCount();
    user.MouseUp(1, 0, 16, 16);
    EXPECT_THAT(world.LeadersOf(tag), ElementsAre(second, hidden));
    EXPECT_TRUE(leader->Deleted());
    EXPECT_EQ(plant->RecalculateCount(), 1);
    EXPECT_EQ(world.RefreshCount(), refreshes + 2);  // the deletion's and the release's
    EXPECT_THAT(world.DescribeCommitted(plant), ElementsAre("AddModifiedObject(20)"));
    // The handler goes off for the deletion and on again after it; without the second entry it
    // would have stayed off.
    EXPECT_THAT(world.EventHandlerHistory(), ElementsAre(false, true));
    EXPECT_EQ(Highlighted(), "nothing");
    // The release looks again at (16, 16) after deleting, and with the leader gone the cross there
    // turns grey.
    EXPECT_EQ(CrossShown(), std::string(kGreyCross) + " at 17.2, 14.8");
    EXPECT_TRUE(user.Running());

    // The next one, released with another button; a release over nothing deletes nothing.
    user.MouseUp(3, 0, 24, 20);
    EXPECT_THAT(world.LeadersOf(tag), ElementsAre(hidden));
    user.MouseUp(1, 0, 60, 80);
    EXPECT_THAT(world.LeadersOf(tag), ElementsAre(hidden));
    // Three releases but two commits: the one over nothing records no change.
    EXPECT_EQ(world.DescribeCommitted(plant).size(), 2u);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(DeleteLeaderTest, AReadOnlyDocumentKeepsItsLeaders) {
    world.SetDocumentProxy(plant, true);
    user.MouseUp(1, 0, 16, 16);
    world.RemoveProxy(plant);  // a document whose state is unknown counts as read-only
    user.MouseUp(1, 0, 16, 16);
    EXPECT_EQ(world.LeadersOf(tag).size(), 3u);
    // No recalculation shows that the refusal comes before any deletion starts, not as an undo
    // after it.
    EXPECT_EQ(plant->RecalculateCount(), 0);
    EXPECT_EQ(CrossShown(), std::string(kGreyCross) + " at 17.2, 14.8");
    EXPECT_TRUE(user.Running());
}

TEST_F(DeleteLeaderTest, TheRightButtonEndsTheCommandAndItsReleaseDeletesNothing) {
    // The handlers are called directly because the test must see the state between the right press
    // and the end of the command, which user.MouseDown would run straight through.
    const auto form = std::dynamic_pointer_cast<frmDeleteLeader>(
        std::dynamic_pointer_cast<CHiddenFormCommand>(user.Control())->Form());
    const auto window = world.HiddenForms().back();
    user.MouseMove(0, 0, 16, 16);
    // A left press does nothing by itself.
    form->igMouse1_MouseDown(1, 0, 16, 16, 0, window, 0, nullptr);
    EXPECT_FALSE(world.IgCommand().done);
    // The host delivers the right press and its release before it ends the command.
    form->igMouse1_MouseDown(2, 0, 16, 16, 0, window, 0, nullptr);
    form->igMouse1_MouseUp(2, 0, 16, 16, 0, window, 0, nullptr);
    // (24, 20) lies on the second leader, so if this move were still acted on, the highlight
    // checked below would change.
    form->igMouse1_MouseMove(0, 0, 24, 20, 0, window, 0, nullptr);
    EXPECT_TRUE(world.IgCommand().done);
    EXPECT_THAT(world.InteractiveHistory(), ElementsAre(true));
    EXPECT_EQ(window->HideCount(), 1);
    EXPECT_EQ(world.LeadersOf(tag).size(), 3u);
    EXPECT_EQ(Highlighted(), "LineString2d Tag.Leader1");  // as the last move left it

    // Ended by the host: its cross and highlight go, and the window unloads with the class.
    user.EndCommand();
    EXPECT_EQ(Highlighted(), "nothing");
    EXPECT_EQ(CrossShown(), "none");
    EXPECT_EQ(window->UnloadCount(), 1);
    EXPECT_THAT(window->QueryUnloads(), ElementsAre(platform::vbFormCode));
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(DeleteLeaderTest, TheRightButtonEndsTheCommandEvenWhenTheUserCannotBeLetBackIn) {
    world.FailMember("Application.Interactive");
    world.FailMember("Form.Hide");
    user.MouseDown(2, 0, 16, 16);
    // One report for each planted failure: a step that fails does not keep the next from being
    // tried, and the command ends though both failed.
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 frmDeleteLeader::MouseDown",
                                                      "440 frmDeleteLeader::MouseDown"}));
    EXPECT_FALSE(user.Running());
    EXPECT_EQ(world.LeadersOf(tag).size(), 3u);
}

TEST_F(DeleteLeaderTest, ClosingTheWindowEndsTheCommand) {
    user.CloseForm(world.HiddenForms().back());
    EXPECT_FALSE(user.Running());
    EXPECT_THAT(world.InteractiveHistory(), ElementsAre(true));
    EXPECT_TRUE(world.Reports().empty());
}

// Failures are reported and the command follows the user on.
TEST_F(DeleteLeaderTest, AFailureIsReportedAndTheRestGoesOnAsFarAsItCan) {
    struct Case {
        const char* member;
        bool release;
        std::vector<std::string> reports;
        const char* cross;  // none: no cross drawn
        size_t leadersLeft;
    };
    // The cross tells whether a leader was found, not whether every step worked: a failed Locate
    // or Children finds nothing and gives grey, while a failed highlight, clear or refresh still
    // gives red.
    const Case cases[] = {
        {"Sheet.Locate", false, {"440 frmDeleteLeader::Locate"}, kGreyCross, 3},
        {"LocateTree.Children",
         false,
         {"440 frmDeleteLeader::FindTypeInLocateTree"},
         kGreyCross,
         3},
        {"HighlightSet.Add", false, {"440 frmDeleteLeader::Highlight"}, kRedCross, 3},
        {"HighlightSet.Clear", false, {"440 frmDeleteLeader::ClearHighlight"}, kRedCross, 3},
        {"DynamicsDisplay.Clear",
         false,
         {"440 frmDeleteLeader::ClearDynamicDisplay"},
         kRedCross,
         3},
        {"DynamicsDisplay.AddPicture", false, {"440 DynamicDisplayDeleteCursor"}, nullptr, 3},
        {"Application.Refresh", false, {"440 frmDeleteLeader::MouseMove"}, kRedCross, 3},
        // The click that failed to delete is made once more at once.
        {"SmartLabel.RemoveLeaderLine", true, {"440 CLeaderManager::DeleteLeader"}, kGreyCross, 2},
        {"Document.Recalculate", true, {"440 frmDeleteLeader::DeleteLeader"}, kGreyCross, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        world.ClearReports();
        const size_t leaders = world.LeadersOf(tag).size();
        user.MouseMove(0, 0, 60, 80);  // the cross display holds the grey cross
        // Planted after the move to empty ground, so that the event under test and not that move
        // meets the failure.
        world.FailMember(c.member);
        if (c.release) {
            user.MouseUp(1, 0, 16, 16);
        } else {
            user.MouseMove(0, 0, 16, 16);
        }
        world.ClearFaults();
        EXPECT_EQ(ReportList(), c.reports);
        if (c.cross) {
            EXPECT_EQ(CrossShown().substr(0, std::string(c.cross).size()), c.cross);
        }
        // With three leaders at the start, 3 - 3 takes nothing off and the count must equal
        // leadersLeft; a case that began with two would expect one fewer.
        EXPECT_EQ(world.LeadersOf(tag).size(), c.leadersLeft - (3 - leaders));
        // A failure inside the deletion must still leave the transaction closed and the event
        // handler on, or the following events would run in the wrong state.
        EXPECT_FALSE(world.TransactionOpen(plant));
        EXPECT_TRUE(world.EventHandler());
        EXPECT_TRUE(user.Running());
        // Restore the leader a failed deletion may have removed.
        if (world.LeadersOf(tag).size() < 3u) {
            // Same course as the deleted one, so that (16, 16) has a leader again for the next
            // case.
            leader = world.AddLeader(tag, {{20, 20}, {12, 12}});
        }
    }
}

}  // namespace
}  // namespace orvex::testing
