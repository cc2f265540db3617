// The change of a connector's flow direction and what it does to the arrows on the route.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "arrow/connector.h"
#include "host/host.h"

namespace orvex::testing {
namespace {

using host::Point;

// Changes the flow direction of one bent connector that carries two arrows, and checks where the
// arrows end up, how they point and what the transaction records. The fixture builds a route with
// one arrow along it and one against it, both slightly off the line, and binds the connector
// adapter to it. A test sets the old direction through the connector's proxy, may plant a fault,
// then calls ChangeFlowDirection. Arrows and Recorded turn the resulting drawing and transaction
// into strings that are compared with the constants and tables below.
class FlowDirectionTest : public ::testing::Test {
  protected:
    FlowDirectionTest() {
        along = world.AddFlowArrow(sheet, "A", route, {5, 0.2}, qv::kOrientAlong, "71");
        against =
            world.AddFlowArrow(sheet, "B", route->Route(), {10.2, 5}, qv::kOrientAgainst, "72");
        // Fatal assertions cannot be used in a constructor, so a failed Initialise is noted here
        // and the test body still runs.
        EXPECT_TRUE(connector.Initialise(world.ObjectModel(), route));
    }

    // Each arrow on the route, in the order of its dependents: "<glue> <orientation>
    // (<x>, <y>) <angle>", the angle in hundredths of a radian.
    std::vector<std::string> Arrows() const {
        std::vector<std::string> list;
        // Assumes that each dependent is a smart label holding a symbol as its first item. Another
        // kind of dependent would give a null pointer below, so call this only on the fixture's
        // own route.
        for (const platform::ObjectPtr& object : host::RouteDependents(*route->Route())) {
            const auto glue = std::dynamic_pointer_cast<host::SmartLabel>(object);
            const auto symbol = std::dynamic_pointer_cast<host::Symbol2d>(glue->Held()->Items()[0]);
            const auto proxy = world.ArrowProxyOf(symbol);
            const auto& g = symbol->Geometry();
            char text[128];
            // Adding 0.0 turns a negative zero into plain zero, so a coordinate never prints as
            // -0.0000 for that reason. A symbol without an arrow proxy prints -1 as its
            // orientation.
            std::snprintf(text, sizeof text, "%s %d (%.4f, %.4f) %.2f", glue->Name().c_str(),
                          proxy ? proxy->OrientationValue() : -1, g.origin.x + 0.0,
                          g.origin.y + 0.0, g.angle);
            list.push_back(text);
        }
        return list;
    }
    std::vector<std::string> Recorded() const {
        std::vector<std::string> list;
        for (const auto& record : world.TransactionRecords(document)) {
            list.push_back(record.Describe());
        }
        return list;
    }

    // Members are initialised in declaration order and each initialiser here uses those above it,
    // so world must come first, then document, sheet and route. The two arrows are filled in by
    // the constructor body, once all of these exist.
    host::World world;
    std::shared_ptr<host::Document> document = world.AddDocument("Doc");
    std::shared_ptr<host::Sheet> sheet = world.AddSheet(document, "Sheet-1");
    std::shared_ptr<host::Connector> route = world.AddConnector(
        sheet, "Route", {qv::kProxyTypeConnector, "70", false, {}, {{0, 0}, {10, 0}, {10, 10}}});
    host::World::FlowArrow along;
    host::World::FlowArrow against;
    CConnector connector;
};

struct ChangeCase {
    const char* name;
    int32_t from;
    int32_t to;
    std::vector<std::string> arrows;
    std::vector<std::string> recorded;
};

// Each table row runs as its own test with a newly built fixture, so no row sees the arrows or
// records of another.
class FlowChangeTable : public FlowDirectionTest,
                        public ::testing::WithParamInterface<ChangeCase> {};

// The arrow placed at (5, 0.2) is pulled onto the first segment, which runs along x, so its angle
// is 0. The other goes from (10.2, 5) onto the second segment, which climbs at 1.57; pointing
// against it adds half a turn, giving 4.71.
const std::string kAlongOnRoute = "AGlue 4 (5.0000, 0.0000) 0.00";
const std::string kAgainstOnRoute = "BGlue 5 (10.0000, 5.0000) 4.71";
const std::string kAlongTurned = "AGlue 5 (5.0000, 0.0000) 3.14";
const std::string kAgainstTurned = "BGlue 4 (10.0000, 5.0000) 1.57";
// These are the positions the fixture gave, still 0.2 off the line and with angle 0, so even an
// arrow that was merely pulled onto the route is told apart from one left alone.
const std::string kAlongUntouched = "AGlue 4 (5.0000, 0.2000) 0.00";
const std::string kAgainstUntouched = "BGlue 5 (10.2000, 5.0000) 0.00";
const std::vector<std::string> kBothModified{"AddModifiedObject(71)", "AddModifiedObject(72)"};

TEST_P(FlowChangeTable, ArrowsFollowTheNewDirection) {
    const ChangeCase& c = GetParam();
    world.ConnectorProxyOf(route)->SetDirection(c.from);
    connector.ChangeFlowDirection(c.to, world.DocumentProxyOf(document));
    // The direction is stored even when it or the old one is out of range; in those two rows only
    // the arrows and the records stay as they were.
    EXPECT_EQ(world.ConnectorProxyOf(route)->Direction(), c.to);
    EXPECT_EQ(Arrows(), c.arrows);
    EXPECT_EQ(Recorded(), c.recorded);
    EXPECT_TRUE(world.Reports().empty());
}

// The originals keep their orientation, and each gets a twin at the same point facing the other
// way. Twins come after both originals in the dependents. Strings in one file are initialised from
// top to bottom, so this list must stay below the constants it copies.
const std::vector<std::string> kTwins{kAlongOnRoute, kAgainstOnRoute,
                                      "Glue4 5 (5.0000, 0.0000) 3.14",
                                      "Glue5 4 (10.0000, 5.0000) 1.57"};
// A twin's creation is recorded before the change of the arrow it was copied from.
const std::vector<std::string> kTwinsRecorded{"AddCreatedObject(7101)", "AddModifiedObject(71)",
                                              "AddCreatedObject(7201)", "AddModifiedObject(72)"};
// A deletion is recorded under 70, the key of the connector, and not under the arrow's own key, so
// two deleted arrows give the same line twice.
const std::vector<std::string> kBothDeleted{"AddDeletedObject(70)", "AddDeletedObject(70)"};

// Covers all sixteen pairs of directions 0 to 3, then one bad value on either side. The old
// direction matters: going to 0 from 0, 1 or 3 turns the opposing arrow, while going to 0 from 2
// deletes it. Likewise 2 to 2 adds no twins, but any other valid start does.
INSTANTIATE_TEST_SUITE_P(
    Directions, FlowChangeTable,
    ::testing::Values(
        ChangeCase{"ForwardToForward", 0, 0, {kAlongOnRoute, kAgainstTurned}, kBothModified},
        ChangeCase{"ForwardToReverse", 0, 1, {kAlongTurned, kAgainstOnRoute}, kBothModified},
        ChangeCase{"ForwardToBoth", 0, 2, kTwins, kTwinsRecorded},
        ChangeCase{"ForwardToNone", 0, 3, {}, kBothDeleted},
        ChangeCase{"ReverseToForward", 1, 0, {kAlongOnRoute, kAgainstTurned}, kBothModified},
        ChangeCase{"ReverseToReverse", 1, 1, {kAlongTurned, kAgainstOnRoute}, kBothModified},
        ChangeCase{"ReverseToBoth", 1, 2, kTwins, kTwinsRecorded},
        ChangeCase{"ReverseToNone", 1, 3, {}, kBothDeleted},
        ChangeCase{"BothToForward",
                   2,
                   0,
                   {kAlongOnRoute},
                   {"AddModifiedObject(71)", "AddDeletedObject(70)"}},
        ChangeCase{"BothToReverse",
                   2,
                   1,
                   {kAgainstOnRoute},
                   {"AddDeletedObject(70)", "AddModifiedObject(72)"}},
        ChangeCase{"BothToBoth", 2, 2, {kAlongOnRoute, kAgainstOnRoute}, kBothModified},
        ChangeCase{"BothToNone", 2, 3, {}, kBothDeleted},
        ChangeCase{"NoneToForward", 3, 0, {kAlongOnRoute, kAgainstTurned}, kBothModified},
        ChangeCase{"NoneToReverse", 3, 1, {kAlongTurned, kAgainstOnRoute}, kBothModified},
        ChangeCase{"NoneToBoth", 3, 2, kTwins, kTwinsRecorded},
        ChangeCase{"NoneToNone", 3, 3, {}, kBothDeleted},
        ChangeCase{"FromOutOfRange", 7, 0, {kAlongUntouched, kAgainstUntouched}, {}},
        ChangeCase{"ToOutOfRange", 0, -1, {kAlongUntouched, kAgainstUntouched}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowDirectionTest, WithoutATransactionArrowsChangeAndNothingIsRecorded) {
    world.ConnectorProxyOf(route)->SetDirection(qv::kFlowForward);
    connector.ChangeFlowDirection(qv::kFlowBoth, nullptr);
    EXPECT_EQ(Arrows(), kTwins);
    EXPECT_TRUE(Recorded().empty());
    // No key is written on a twin that no transaction records.
    const auto twin =
        std::dynamic_pointer_cast<host::SmartLabel>(host::RouteDependents(*route->Route())[2]);
    EXPECT_EQ(twin->Key(), "Glue4");
}

TEST_F(FlowDirectionTest, ATwinIsPastedAndKeptPendingWithItsTransaction) {
    world.ConnectorProxyOf(route)->SetDirection(qv::kFlowForward);
    connector.ChangeFlowDirection(qv::kFlowBoth, world.DocumentProxyOf(document));
    const auto dependents = host::RouteDependents(*route->Route());
    // Must be fatal, since the twin is read by index next: the originals are 0 and 1, the first
    // twin is 2.
    ASSERT_EQ(dependents.size(), 4u);
    const auto twin = std::dynamic_pointer_cast<host::SmartLabel>(dependents[2]);
    const auto symbol = std::dynamic_pointer_cast<host::Symbol2d>(twin->Held()->Items()[0]);
    EXPECT_EQ(twin->Key(), "_Pending");
    EXPECT_EQ(symbol->Key(), "_Pending");
    EXPECT_EQ(world.ArrowProxyOf(symbol)->PasteCount(), 1);
    // The twin watches the connector just as a dependent must, which is how the walk over the
    // route finds it again.
    EXPECT_EQ(world.WatchesOf(twin), (std::vector<platform::ObjectPtr>{route}));
    // The twin's connect point sits where the twin does.
    EXPECT_EQ(twin->KeyPoint(3).value(), (Point{5, 0}));
}

TEST_F(FlowDirectionTest, OnAnInnerVertexTheTwinsSitEitherSideOfIt) {
    // Puts the arrow exactly on the corner, where two segments with different headings meet.
    along.symbol->Geometry().origin = {10, 0};
    world.ConnectorProxyOf(route)->SetDirection(qv::kFlowForward);
    connector.ChangeFlowDirection(qv::kFlowBoth, nullptr);
    const auto arrows = Arrows();
    ASSERT_EQ(arrows.size(), 4u);
    // The original steps back 0.0001 onto the first segment and keeps heading 0. The twin steps
    // 0.0001 up the second, whose heading 1.57 plus half a turn gives 4.71.
    EXPECT_EQ(arrows[0], "AGlue 4 (9.9999, 0.0000) 0.00");
    EXPECT_EQ(arrows[2], "Glue4 5 (10.0000, 0.0001) 4.71");
}

TEST_F(FlowDirectionTest, AFailedReadOfTheOldDirectionLeavesTheArrowsAlone) {
    world.FailMember("IQVConnector.FlowDirection");
    // Asking for no flow would normally delete both arrows, so finding them untouched shows that
    // the failed read stopped the walk.
    connector.ChangeFlowDirection(qv::kFlowNone, world.DocumentProxyOf(document));
    EXPECT_EQ(Arrows(), (std::vector<std::string>{kAlongUntouched, kAgainstUntouched}));
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "CConnector::ChangeFlowDirection");
}

struct CopyCase {
    const char* name;
    const char* failing;
    // Which call of the failing member is struck, counted from 1.
    size_t nth;
    std::vector<std::string> arrows;
    std::vector<std::string> recorded;
};

// GoogleTest finds this overload through the namespace of CopyCase, so it must stay beside the
// type; it makes a failure show the row's name instead of raw bytes.
void PrintTo(const CopyCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedCopyTable : public FlowDirectionTest, public ::testing::WithParamInterface<CopyCase> {};

// A copy of the dependents that fails part-way is reported, and the walk changes the arrows
// copied before the failure, and none after it.
TEST_P(FailedCopyTable, OnlyTheArrowsCopiedBeforeTheFailureChange) {
    const CopyCase& c = GetParam();
    world.FailMember(c.failing, c.nth);
    connector.ChangeFlowDirection(qv::kFlowReverse, world.DocumentProxyOf(document));
    // The new direction is written although the copy of the dependents failed.
    EXPECT_EQ(world.ConnectorProxyOf(route)->Direction(), qv::kFlowReverse);
    EXPECT_EQ(Arrows(), c.arrows);
    EXPECT_EQ(Recorded(), c.recorded);
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "ConstructDependentsArray");
}

// A failed count or first item leaves nothing to walk. When the second item fails, the first arrow
// is already copied, so it alone is turned and recorded.
INSTANTIATE_TEST_SUITE_P(
    Copies, FailedCopyTable,
    ::testing::Values(
        CopyCase{"Count", "Dependents.Count", 1, {kAlongUntouched, kAgainstUntouched}, {}},
        CopyCase{"FirstItem", "Dependents.Item", 1, {kAlongUntouched, kAgainstUntouched}, {}},
        CopyCase{"SecondItem",
                 "Dependents.Item",
                 2,
                 {kAlongTurned, kAgainstUntouched},
                 {"AddModifiedObject(71)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowDirectionTest, ARouteWithoutArrowsOnlyTakesTheDirection) {
    const auto bare = world.AddConnector(
        sheet, "Bare", {qv::kProxyTypeConnector, "80", false, {}, {{0, 0}, {1, 0}}});
    host::LabelOptions tag;
    // The label watches the connector but holds a symbol that is no flow arrow, so even a change
    // to no flow must not record a deletion for it.
    tag.held = {world.AddSymbol(sheet, "Tag", {.proxyType = 2})};
    tag.watched = {bare};
    world.AddSmartLabel(sheet, "TagLabel", tag);
    CConnector adapter;
    ASSERT_TRUE(adapter.Initialise(world.ObjectModel(), bare));
    adapter.ChangeFlowDirection(qv::kFlowNone, world.DocumentProxyOf(document));
    EXPECT_EQ(world.ConnectorProxyOf(bare)->Direction(), qv::kFlowNone);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(FlowDirectionTest, AFailingDeletionIsReportedAndTheWalkGoesOn) {
    // Strikes the first deletion only; the second goes through.
    world.FailMember("SmartLabel.Delete");
    connector.ChangeFlowDirection(qv::kFlowNone, world.DocumentProxyOf(document));
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "DeleteArrow");
    // The first glue stays (unlocked), the second goes.
    EXPECT_EQ(Arrows(), (std::vector<std::string>{kAlongUntouched}));
    // One record for two arrows: the deletion that failed is not recorded.
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"AddDeletedObject(70)"}));
}

}  // namespace
}  // namespace orvex::testing
