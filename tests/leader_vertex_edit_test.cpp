// The leader-vertex edit through the control, started from the label modify state on a label's
// leader handle and from the symbol modify state on the leader of the label that holds the
// symbol: the leader afterwards, the commit and the state that is current again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/command_fixture.h"

namespace orvex {
namespace {

using host::Point;
using testing::CommandFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// In W5: Post's leader (112, 100) (140, 100) (140, 140) (180, 140); Beacon at (100, 60), held by
// Holder, whose leader runs (100, 48) (100, 30) (130, 30).
class LeaderVertexEditTest : public CommandFixture {
  protected:
    // Commits() reads the document that owns the sheet shown in W5, so the edits have to take
    // place in this window.
    void SetUp() override {
        user.StartCommand();
        world.SetActiveWindow(scene.windows.at("W5"));
    }
    // Reports are cleared last, so ReportList() later holds only what the edit itself reported,
    // nothing from the selection or the drawing of the handles.
    void Select(const std::string& name) {
        user.Select({Object(name)});
        user.DisplayHandles();
        world.ClearReports();
    }
    // The name must be that of a smart label with at least one leader: the cast is unchecked, and
    // only the first leader is read.
    const std::vector<Point>& LeaderOf(const std::string& label) const {
        return world.LeadersOf(std::static_pointer_cast<host::SmartLabel>(Object(label)))
            .front()
            ->Vertices();
    }
    std::vector<std::string> Commits() const {
        return world.DescribeCommitted(scene.windows.at("W5")->ShownSheet()->OwnerDocument());
    }
};

TEST_F(LeaderVertexEditTest, FromALabelAMiddleVertexSnapsOntoACrossingAndTheWalkFollows) {
    Select("Post");
    user.Press({140, 140});
    ASSERT_EQ(CurrentClass(), "CMoveLeaderVertex");
    EXPECT_TRUE(Mouse().mouseMoveEvents);
    user.DragTo({150, 120});
    user.DragTo({159.75, 103});
    EXPECT_EQ(world.StatusBar(), "Horizontal Intersection");
    // Dragging a present vertex leaves the stored leader alone; the new position is written on the
    // release.
    EXPECT_THAT(LeaderOf("Post"),
                ElementsAre(Point{112, 100}, Point{140, 100}, Point{140, 140}, Point{180, 140}));
    user.ReleaseButton();
    // The snap wins over the pointer: dropped at (159.75, 103), the vertex lands on (160, 100).
    // Vertices 1 and 2 share its y of 100, so vertex 2 is dropped and three remain.
    EXPECT_EQ(CurrentClass(), "CModifyLabelState");
    // Vertex 3 on the wall at (160, 100) made vertex 2 colinear.
    EXPECT_THAT(LeaderOf("Post"), ElementsAre(Point{112, 100}, Point{160, 100}, Point{180, 140}));
    EXPECT_THAT(Commits(), ElementsAre("AddModifiedObject(1301)"));
    // Mouse moves are switched on for the gesture only, so they have to be off once the label
    // state is back.
    EXPECT_FALSE(Mouse().mouseMoveEvents);
    EXPECT_FALSE(world.ServerSync());
    EXPECT_THAT(ReportList(), IsEmpty());
}

TEST_F(LeaderVertexEditTest, FromALabelTheEndVertexFollowsThePointLocator) {
    Select("Post");
    user.Press({180, 140});
    user.DragTo({190.5, 171});
    // With nothing to snap to, the prompt gives the coordinates to two decimals and the vertex
    // takes the pointer's position unrounded.
    EXPECT_EQ(world.StatusBar(), "X=190.50 mm, Y=171.00 mm");
    user.ReleaseButton();
    EXPECT_THAT(LeaderOf("Post"),
                ElementsAre(Point{112, 100}, Point{140, 100}, Point{140, 140}, Point{190.5, 171}));
    EXPECT_EQ(CurrentClass(), "CModifyLabelState");
    EXPECT_THAT(Commits(), ElementsAre("AddModifiedObject(1301)"));
}

TEST_F(LeaderVertexEditTest, FromASymbolHeldByALabelAVertexIsInsertedAndCommittedOnTheSymbol) {
    Select("Beacon");
    ASSERT_EQ(CurrentClass(), "CModifySymbolState");
    user.Press({115, 30});  // the insert handle of the second segment
    ASSERT_EQ(CurrentClass(), "CMoveLeaderVertex");
    // Unlike a moved vertex, an inserted one is in the leader from the press on, before any drag.
    // It starts at the middle of its segment: (100, 30) to (130, 30) gives (115, 30).
    EXPECT_THAT(LeaderOf("Holder"),
                ElementsAre(Point{100, 48}, Point{100, 30}, Point{115, 30}, Point{130, 30}));
    user.DragTo({115.5, 20});
    user.ReleaseButton();
    EXPECT_THAT(LeaderOf("Holder"),
                ElementsAre(Point{100, 48}, Point{100, 30}, Point{115.5, 20}, Point{130, 30}));
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_THAT(Commits(), ElementsAre("AddModifiedObject(1302)"));
    EXPECT_THAT(ReportList(), IsEmpty());
}

TEST_F(LeaderVertexEditTest, AClickOnAnInsertHandleLeavesTheLeaderAsItWasAndCommits) {
    Select("Beacon");
    // This is the middle of the first segment, (100, 48) to (100, 30). A vertex left there lies on
    // the line between its neighbours, so the release ends with the three original vertices, yet a
    // commit is still made.
    user.Press({100, 39});
    user.ReleaseButton();
    EXPECT_THAT(LeaderOf("Holder"), ElementsAre(Point{100, 48}, Point{100, 30}, Point{130, 30}));
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_THAT(Commits(), ElementsAre("AddModifiedObject(1302)"));
}

TEST_F(LeaderVertexEditTest, AnEditThatCannotStartLeavesTheModifyStateCurrent) {
    // The selection comes before the fault, so the label state is already current when the edit is
    // refused. A count of 0 makes every call of the member fail, the second attempt's too.
    Select("Post");
    // Tried once more at once, and refused again.
    world.FailMember("GeometryServices.CreateLineGeometry2d", 0);
    user.Press({140, 140});
    EXPECT_EQ(CurrentClass(), "CModifyLabelState");
    // Each attempt reports twice, first the failing initialisation and then the state that asked
    // for it, so two attempts give two equal pairs.
    EXPECT_THAT(ReportList(), ElementsAre("440 CMoveLeaderVertex::Initialise",
                                          "9992 CModifyLabelState::BeginEditLeaderVertex",
                                          "440 CMoveLeaderVertex::Initialise",
                                          "9992 CModifyLabelState::BeginEditLeaderVertex"));
    EXPECT_EQ(world.Reports().back().description, "Cannot initialise BeginEditLeaderVertex object");
}

}  // namespace
}  // namespace orvex
