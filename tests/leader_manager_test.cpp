// The leader manager: leader identifiers and iteration, leader creation with its watch choice,
// deletion, and the nearest member of a target.
#include "services/leader_manager.h"

#include <gtest/gtest.h>

#include "tests/command_fixture.h"

namespace orvex {
namespace {

using platform::ObjectPtr;
using testing::CommandFixture;

class LeaderManagerTest : public CommandFixture {
  protected:
    void SetUp() override {
        document = world.AddDocument("Leaders");
        sheet = world.AddSheet(document, "Leaders-1");
        world.SetActiveWindow(world.AddWindow(sheet));
        // The watched symbol and what it is made of: a far and a near line, and a text.
        target = world.AddSymbol(sheet, "Target", {.origin = {100, 0}});
        far = world.AddLineString(sheet, "Far", {.vertices = {{200, 0}, {200, 50}}});
        near = world.AddLineString(sheet, "Near", {.vertices = {{100, 0}, {100, 50}}});
        note = world.AddText(sheet, "Note");
        world.PutInSymbol(target, note);
        world.PutInSymbol(target, far);
        world.PutInSymbol(target, near);
    }
    std::shared_ptr<host::SmartLabel> Label(std::vector<std::vector<host::Point>> leaders,
                                            std::vector<ObjectPtr> watched) {
        return world.AddSmartLabel(
            sheet, "Tag",
            {.watched = std::move(watched), .leaders = std::move(leaders), .key = "tag-key"});
    }
    // A two-point line geometry from the label to (x, y).
    rad2d::LineStringGeometry2d Geometry(double x, double y) const {
        const platform::Dispatch services = NewServices()->GeometryServices();
        const platform::Dispatch geometry =
            services.CallMethod(platform::Member{"CreateLineStringGeometry2d"}).ToObject();
        geometry.CallMethod(platform::Member{"AddVertex"}, {0.0, 0.0});
        geometry.CallMethod(platform::Member{"AddVertex"}, {x, y});
        return rad2d::LineStringGeometry2d(geometry.Get());
    }

    std::shared_ptr<host::Document> document;
    std::shared_ptr<host::Sheet> sheet;
    std::shared_ptr<host::Symbol2d> target;
    std::shared_ptr<host::LineString2d> far;
    std::shared_ptr<host::LineString2d> near;
    std::shared_ptr<host::Text> note;
    CLeaderManager manager;
};

TEST_F(LeaderManagerTest, LeadersAreCountedFromOne) {
    const auto label = Label({{{0, 0}}, {{1, 1}}, {{2, 2}}}, {});
    manager.Initialise(label);
    manager.ResetIterator();
    std::vector<int32_t> ids;
    for (auto leader = manager.NextLeader(); leader; leader = manager.NextLeader()) {
        ids.push_back(manager.GetId(leader.Get()));
        EXPECT_TRUE(manager.IsLeader(leader.Get()));
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(manager.NextLeader());
    EXPECT_FALSE(manager.NextLeader());
    EXPECT_EQ(manager.GetLeader(2).Get(), world.LeadersOf(label)[1]);
    EXPECT_FALSE(manager.GetLeader(4));
    EXPECT_EQ(manager.GetId(far), -1);
    EXPECT_FALSE(manager.IsLeader(far));
    manager.DeleteLeader(far);
    EXPECT_EQ(world.LeadersOf(label).size(), 3u);
    EXPECT_TRUE(world.Reports().empty());

    // Without ResetIterator a walk after Initialise starts at leader 2.
    manager.Initialise(label);
    EXPECT_EQ(manager.GetId(manager.NextLeader().Get()), 2);
}

TEST_F(LeaderManagerTest, ALabelThatRaisesPastItsLastLeaderGivesTheSameAnswers) {
    const auto label = world.AddSmartLabel(
        sheet, "Strict", {.leaders = {{{0, 0}}}, .leaderLinePastEndRaises = true});
    manager.Initialise(label);
    EXPECT_EQ(manager.GetId(far), -1);
    EXPECT_EQ(manager.GetId(world.LeadersOf(label)[0]), 1);
    EXPECT_TRUE(world.Reports().empty());
    EXPECT_FALSE(manager.GetLeader(5));
    EXPECT_EQ(ReportList(), std::vector<std::string>{"9 CLeaderManager::GetLeader(5) "});
}

TEST_F(LeaderManagerTest, DeletingALeaderRemovesItFromTheLabel) {
    const auto label = Label({{{0, 0}}, {{1, 1}}}, {});
    const auto second = world.LeadersOf(label)[1];
    manager.Initialise(label);
    manager.DeleteLeader(world.LeadersOf(label)[0]);
    EXPECT_EQ(world.LeadersOf(label), std::vector<std::shared_ptr<host::LineString2d>>{second});
    EXPECT_EQ(manager.GetId(second), 1);
    manager.DeleteAllLeaders();
    EXPECT_TRUE(world.LeadersOf(label).empty());
}

TEST_F(LeaderManagerTest, EachNewLeaderBringsTheWatchItNeeds) {
    // One leader, one watch: the new leader needs a watch, and its end lies nearest Near.
    const auto label = Label({{{0, 0}, {50, 0}}}, {target});
    manager.Initialise(label);
    const auto first = manager.CreateLeaderByGeometry(Geometry(101, 20), 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(world.WatchesOf(label), (std::vector<ObjectPtr>{target, near}));
    // Near and the target are watched: the first unwatched member of an accepted type.
    manager.CreateLeaderByGeometry(Geometry(101, 20), 0);
    EXPECT_EQ(world.WatchesOf(label), (std::vector<ObjectPtr>{target, near, far}));
    // Only the text is left, of a type that is not accepted: no watch, the leader still made.
    EXPECT_TRUE(manager.CreateLeaderByGeometry(Geometry(101, 20), 0));
    EXPECT_EQ(world.WatchesOf(label).size(), 3u);
    EXPECT_EQ(world.LeadersOf(label).size(), 4u);

    // The leader lies on the label's sheet, keyed as the label, styled as made.
    const auto leader = std::dynamic_pointer_cast<host::LineString2d>(first.Get());
    EXPECT_EQ(leader->Key(), "tag-key");
    EXPECT_EQ(leader->Style()->Width(), 0);
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(LeaderManagerTest, AnUnwatchedTargetIsWatchedWhenTheNearestMemberIsWatched) {
    const auto label = Label({{{0, 0}}}, {near});
    manager.Initialise(label);
    manager.CreateLeaderByGeometry(Geometry(100, 10), 2.5);
    EXPECT_EQ(world.WatchesOf(label), (std::vector<ObjectPtr>{near, target}));
    EXPECT_EQ(std::dynamic_pointer_cast<host::LineString2d>(world.LeadersOf(label).back())
                  ->Style()
                  ->Width(),
              2.5);
}

TEST_F(LeaderManagerTest, ALabelWatchingMoreThanItLeadsGetsNoNewWatch) {
    const auto label = Label({}, {target, near});
    manager.Initialise(label);
    EXPECT_TRUE(manager.CreateLeaderByGeometry(Geometry(101, 20), -1));
    EXPECT_EQ(world.WatchesOf(label).size(), 2u);
}

TEST_F(LeaderManagerTest, AFailedAttachmentRemovesTheNewLineString) {
    const auto label = Label({{{0, 0}}}, {target});
    manager.Initialise(label);
    const size_t objects = sheet->Objects()->Items().size();
    world.FailMember("SmartLabel.AddLeaderLine");
    EXPECT_FALSE(manager.CreateLeaderByGeometry(Geometry(101, 20), 0));
    EXPECT_EQ(sheet->Objects()->Items().size(), objects);
    EXPECT_EQ(world.LeadersOf(label).size(), 1u);
    // The watch added before the failure stays.
    EXPECT_EQ(world.WatchesOf(label).size(), 2u);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CLeaderManager::CreateLeaderByGeometry"});
}

TEST_F(LeaderManagerTest, TheNearestMemberOfATarget) {
    double x = 0;
    double y = 0;
    // Near's nearest point to (90, 20) is (100, 20).
    EXPECT_EQ(manager.NearestPrimitiveInTarget(target, 90, 20, x, y), near);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 20);
    // Two members at the same distance: the earlier one.
    EXPECT_EQ(manager.NearestPrimitiveInTarget(target, 150, 20, x, y), far);
    // Nothing nearer than a million model units.
    EXPECT_FALSE(manager.NearestPrimitiveInTarget(target, 5e6, 0, x, y));
    EXPECT_EQ(x, 5e6);
    EXPECT_EQ(y, 0);
    // A member the data lets not be measured is passed over; the others still count.
    world.FailGeometryOf(near, platform::Error(platform::err::kInvalidCall));
    EXPECT_EQ(manager.NearestPrimitiveInTarget(target, 90, 20, x, y), far);
    EXPECT_TRUE(world.Reports().empty());
    // A host call's failure ends the search, reported and noted: the answer is what it held.
    world.FailGeometryOf(near);
    const COutcomes record;
    EXPECT_EQ(manager.NearestPrimitiveInTarget(target, 90, 20, x, y), far);
    EXPECT_EQ(record.Worst(), Outcome::Failed);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 NearestPrimitiveInTarget"});
}

// An object whose Parent is itself.
class Loop final : public host::HostObject {
  public:
    using HostObject::HostObject;
    std::weak_ptr<Loop> self;
    const host::MemberTable& Members() const override {
        static const host::MemberTable table =
            host::MembersOf<Loop>("Loop")
                .Get("Type", [](Loop&, platform::Args&) { return platform::Variant(int32_t{1}); })
                .Get("Parent", [](Loop& loop,
                                  platform::Args&) { return platform::Variant(loop.self.lock()); })
                .Build();
        return table;
    }
};

TEST_F(LeaderManagerTest, AParentChainThatComesBackEndsAsAtItsTop) {
    auto loop = std::make_shared<Loop>(world.CallLog(), "loop");
    loop->self = loop;
    const auto label = Label({{{0, 0}}}, {loop});
    manager.Initialise(label);
    EXPECT_TRUE(manager.CreateLeaderByGeometry(Geometry(1, 1), 0));
    EXPECT_EQ(world.WatchesOf(label).size(), 1u);
    EXPECT_FALSE(world.Reports().empty());
    for (const auto& report : world.Reports()) {
        EXPECT_NE(report.procedure, "CLeaderManager::CreateLeaderByGeometry");
    }
    loop->self.reset();
}

TEST_F(LeaderManagerTest, AFirstWatchWithNothingAboveItLooksNothingFurtherUp) {
    // A text straight on the sheet: no symbol, connector or label holds it.
    const auto loose = world.AddText(sheet, "Loose");
    const auto label = Label({{{0, 0}}}, {loose});
    manager.Initialise(label);
    world.ClearJournal();
    EXPECT_TRUE(manager.CreateLeaderByGeometry(Geometry(1, 1), 0));
    EXPECT_EQ(world.WatchesOf(label), std::vector<ObjectPtr>{loose});
    EXPECT_EQ(world.LeadersOf(label).size(), 2u);
    // The target is sought at the leader's creation and once more by the watch choice; the
    // missing target counts as not watched, so no watch and no member list is asked for.
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"438 CLeaderManager::TargetCollection",
                                                      "91 NearestPrimitiveInTarget",
                                                      "438 CLeaderManager::TargetCollection"}));
    EXPECT_EQ(world.Find("SmartLabel.AddWatch"), host::World::kNotFound);
}

TEST_F(LeaderManagerTest, TheWatchNeedReadsTheLeadersBeforeTheWatches) {
    const auto label = Label({{{0, 0}}}, {target});
    manager.Initialise(label);
    world.ClearJournal();
    manager.CreateLeaderByGeometry(Geometry(101, 20), 0);
    const size_t leaders = world.Find("SmartLabel.LeaderLineCount");
    ASSERT_NE(leaders, host::World::kNotFound);
    EXPECT_EQ(world.Find("SmartLabel.WatchCount"), leaders + 1);
}

TEST_F(LeaderManagerTest, AnUnboundManagerAnswersNothing) {
    EXPECT_FALSE(manager.SmartLabel());
    EXPECT_FALSE(manager.NextLeader());
    EXPECT_EQ(manager.GetId(far), -1);
    EXPECT_FALSE(manager.CreateLeaderByGeometry(Geometry(1, 1), 0));
    EXPECT_EQ(ReportList(),
              (std::vector<std::string>{"91 CLeaderManager::NextLeader", "91 CLeaderManager::Sheet",
                                        "91 CLeaderManager::CreateLeaderByGeometry"}));
}

}  // namespace
}  // namespace orvex
