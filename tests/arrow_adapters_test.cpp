// The connector and arrow adapters, straight against the stand-in host: binding, projection,
// vertices and segments of a route, and an arrow's place and angle on it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arrow/arrow.h"
#include "arrow/connector.h"
#include "host/host.h"

namespace orvex::testing {
namespace {

using host::Point;

// Pi rounded to eleven decimals, about 2e-13 off, so sums such as 2 * kPi still agree with the
// computed angles far inside the 1e-9 tolerance.
constexpr double kPi = 3.14159265359;
constexpr double kEps = 1e-9;

// A route with a vertex at the origin, so the vertex tolerances are exact:
// (0, 0) -> (10, 0) -> (10, 10) -> (0, 10).
class AdapterTest : public ::testing::Test {
  protected:
    // The name and the vertices are all a caller usually gives. Passing another proxyType makes a
    // connector that CConnector::Initialise answers with false. The default initialiser of route
    // below calls this helper too, so it may only use members declared before route.
    std::shared_ptr<host::Connector> AddConnector(const std::string& name,
                                                  std::vector<Point> vertices,
                                                  int32_t proxyType = qv::kProxyTypeConnector) {
        return world.AddConnector(sheet, name, {proxyType, {}, false, {}, std::move(vertices)});
    }
    // Hands out the fixture's one connector, so a second call rebinds the same object and earlier
    // references see the change. The check is an EXPECT because a gtest ASSERT cannot stand in a
    // function that returns a value; a failed bind is recorded and the test goes on.
    CConnector& Bound(const platform::ObjectPtr& object) {
        EXPECT_TRUE(connector.Initialise(app, object));
        return connector;
    }
    // Flattens each report to "procedure: number description", with " [flag]" added when the flag
    // is set, so that a whole failure history can be compared as one list, order included.
    std::vector<std::string> Reports() const {
        std::vector<std::string> list;
        for (const auto& report : world.Reports()) {
            list.push_back(report.procedure + ": " + std::to_string(report.number) + " " +
                           report.description + (report.flag ? " [flag]" : ""));
        }
        return list;
    }

    // The order of these members matters: each initialiser uses the ones above it, from world
    // through document and sheet to route and app. Destruction runs in reverse, so connector goes
    // before the world whose objects it was bound to.
    host::World world;
    std::shared_ptr<host::Document> document = world.AddDocument("Doc");
    std::shared_ptr<host::Sheet> sheet = world.AddSheet(document, "Sheet-1");
    std::shared_ptr<host::Connector> route =
        AddConnector("Route", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    std::shared_ptr<qv::IQVApp> app = world.ObjectModel();
    CConnector connector;
};

TEST_F(AdapterTest, TheConnectorBindsFromItselfOrItsRouteAndNothingElse) {
    EXPECT_TRUE(connector.Initialise(app, route));
    EXPECT_TRUE(platform::SameObject(connector.Connector().Get(), route));
    EXPECT_TRUE(connector.Initialise(app, route->Route()));
    EXPECT_TRUE(platform::SameObject(connector.Connector().Get(), route));
    EXPECT_TRUE(connector.IQVConnector());

    const auto symbol = world.AddSymbol(sheet, "Pump", {});
    // The adapter was bound to the route until here. A failed bind to a symbol has to drop that
    // binding, not keep the old connector.
    EXPECT_FALSE(connector.Initialise(app, symbol));
    EXPECT_FALSE(connector.Connector());
    EXPECT_TRUE(world.Reports().empty());

    // A connector of another proxy type is kept, with its proxy.
    const auto other = AddConnector("Other", {{0, 0}, {1, 0}}, 5);
    // A false result does not by itself mean an empty adapter: here the connector and its proxy
    // stay readable, and the caller can ask for the type, 5.
    EXPECT_FALSE(connector.Initialise(app, other));
    EXPECT_TRUE(platform::SameObject(connector.Connector().Get(), other));
    ASSERT_TRUE(connector.IQVObject());
    EXPECT_EQ(connector.IQVObject()->ProxyType(), 5);

    // A line string that no connector owns fails while its owner is taken as a connector.
    const auto loose = world.AddLineString(sheet, "Loose", {{}, {}, false, {}, {{0, 0}, {1, 1}}});
    EXPECT_FALSE(connector.Initialise(app, loose));
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "CConnector::Initialise");
    EXPECT_TRUE(world.Reports()[0].flag);
}

TEST_F(AdapterTest, ProjectionFollowsTheRouteAsItIsAtEachCall) {
    CConnector& c = Bound(route);
    double x = 5.0;
    double y = 3.0;
    // x and y are input and output at once, so both coordinates have to be read before either is
    // written. The result counts whole segments plus the fraction of the current one: (5, 3) falls
    // on (5, 0), halfway along the first segment, hence 0.5. In the same way (10, 4) gives 1 +
    // 4/10 = 1.4.
    EXPECT_NEAR(c.ProjectPoint(x, y, x, y), 0.5, kEps);
    EXPECT_NEAR(x, 5.0, kEps);
    EXPECT_NEAR(y, 0.0, kEps);
    // A point on the route is its own projection.
    EXPECT_NEAR(c.ProjectPoint(10, 4, x, y), 1.4, kEps);
    EXPECT_NEAR(y, 4.0, kEps);

    // The route changes under an adapter that is already bound, and Initialise is not called
    // again. On the new vertical line (5, 3) falls on (0, 3); a remembered copy of the old route
    // would still give (5, 0).
    world.SetRoute(route, {{0, 0}, {0, 20}});
    c.ProjectPoint(5, 3, x, y);
    EXPECT_NEAR(x, 0.0, kEps);
    EXPECT_NEAR(y, 3.0, kEps);
    EXPECT_NEAR(c.AngleAtParametricPoint(0.5), kPi / 2, 1e-9);
}

TEST_F(AdapterTest, TheFirstVertexWithinTheToleranceWins) {
    CConnector& c = Bound(route);
    // Vertices are numbered from 1, and -1 means that none is near enough. The limit itself counts
    // as inside.
    EXPECT_EQ(c.VertexAtPoint(0.0005, 0, 0.0005), 1);  // exactly at the tolerance
    EXPECT_EQ(c.VertexAtPoint(0.0006, 0, 0.0005), -1);
    // A tolerance of 0 still finds a vertex that coincides exactly with the point, while the next
    // line shows that a gap of 1e-12 is already too much.
    EXPECT_EQ(c.VertexAtPoint(10, 0, 0), 2);
    EXPECT_EQ(c.VertexAtPoint(10, 1e-12, 0), -1);
    // Each corner of the square lies sqrt(50), about 7.071, from its centre, just under 7.1. The
    // search therefore goes by route order, not by the smallest distance.
    EXPECT_EQ(c.VertexAtPoint(5, 5, 7.1), 1);  // vertices 1 to 4 all within, the first wins

    double x = 0.0;
    double y = 0.0;
    c.GetVertex(3, x, y);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, 10.0);
}

TEST_F(AdapterTest, AnglesAlongTheRouteStayInOneTurn) {
    CConnector& c = Bound(route);
    // The parameters 0.5, 1.5 and 2.5 are the middles of the three segments, which run right, up
    // and left.
    EXPECT_NEAR(c.AngleAtParametricPoint(0.5), 0.0, 1e-9);
    EXPECT_NEAR(c.AngleAtParametricPoint(1.5), kPi / 2, 1e-9);
    EXPECT_NEAR(c.AngleAtParametricPoint(2.5), kPi, 1e-9);
    // Reverse flow adds half a turn to the route's own angle. On the third segment that makes pi +
    // pi, a whole turn, which is brought back to 0. With flow both ways the route's angle is
    // returned unchanged.
    world.ConnectorProxyOf(route)->SetDirection(qv::kFlowReverse);
    EXPECT_NEAR(c.FlowAngleAtParametricPoint(0.5), kPi, 1e-9);
    EXPECT_NEAR(c.FlowAngleAtParametricPoint(2.5), 0.0, 1e-9);
    world.ConnectorProxyOf(route)->SetDirection(qv::kFlowBoth);
    EXPECT_NEAR(c.FlowAngleAtParametricPoint(2.5), kPi, 1e-9);

    // Just short of a full turn comes back as 0; downward is three quarters of one.
    CConnector other;
    // The first segment drops 4e-6 over a length of 1, so its raw angle is about 2 * pi - 4e-6. It
    // must come back as exactly 0, which is why the check below uses EXPECT_EQ.
    ASSERT_TRUE(other.Initialise(app, AddConnector("Almost", {{0, 0}, {1, -4e-6}, {1, -5}})));
    EXPECT_EQ(other.AngleAtParametricPoint(0.5), 0.0);
    EXPECT_NEAR(other.AngleAtParametricPoint(1.5), 3 * kPi / 2, 1e-9);
}

TEST_F(AdapterTest, SegmentsAtTheEndsFallBackToTheOtherSide) {
    CConnector& c = Bound(route);
    // The second argument picks the side of the vertex: true the segment before it, false the one
    // after. The first vertex has nothing before it and the last, number 4, nothing after, so both
    // calls give an empty result.
    EXPECT_FALSE(c.GetSegment(1, true));
    EXPECT_FALSE(c.GetSegment(4, false));
    ASSERT_TRUE(c.GetSegment(2, true));
    EXPECT_NEAR(c.AngleOfSegment(2, true), 0.0, kEps);
    EXPECT_NEAR(c.AngleOfSegment(2, false), kPi / 2, 1e-9);
    EXPECT_NEAR(c.AngleOfSegment(1, true), 0.0, kEps);   // the segment after vertex 1
    EXPECT_NEAR(c.AngleOfSegment(4, false), kPi, 1e-9);  // the segment before the last
    CConnector single;
    // With a single vertex there is no segment on either side to fall back to. The angle is then
    // 0, and this counts as an ordinary answer, not as a failure to report.
    ASSERT_TRUE(single.Initialise(app, AddConnector("Dot", {{3, 3}})));
    EXPECT_EQ(single.AngleOfSegment(1, true), 0.0);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(AdapterTest, FailuresAreReportedWhereTheyHappen) {
    CConnector& c = Bound(route);
    std::optional<COutcomes> record(std::in_place);
    world.FailMember("LineStringGeometry2d.GetNormal");
    EXPECT_EQ(c.AngleAtParametricPoint(0.5), 0.0);
    world.FailMember("IQVConnector.FlowDirection");
    EXPECT_EQ(c.FlowDirection(), 0);
    world.FailMember("LineString2d.GetVertex");
    double x = -1.0;
    double y = -1.0;
    c.GetVertex(2, x, y);
    EXPECT_EQ(x, -1.0);
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{
                  "CConnector::AngleAtParametricPoint: 440 Automation error @ Set oVector = "
                  "oLineGeom.GetNormal(dparam)",
                  "CConnector::FlowDirection: 440 Automation error",
                  "CConnector::GetVertex: 440 Automation error [flag]"}));
    // What the members came to is noted in the record a caller opened: the failures of host
    // calls. A record opened later starts clean.
    EXPECT_EQ(record->Worst(), Outcome::Failed);
    record.reset();
    record.emplace();
    EXPECT_EQ(record->Worst(), Outcome::Made);
    record.reset();

    // An unbound adapter has no route.
    CConnector unbound;
    EXPECT_EQ(unbound.ProjectPoint(1, 1, x, y), 0.0);
    EXPECT_EQ(world.Reports().back().procedure, "CConnector::ProjectPoint");
    EXPECT_EQ(world.Reports().back().number, platform::err::kObjectNotSet);
}

// Arrows

class ArrowAdapterTest : public AdapterTest {
  protected:
    // Places an arrow glued to the fixture's route. The result carries the glue, the symbol and
    // the proxy, so a test can enter from either end and check the proxy directly.
    host::World::FlowArrow AddArrow(const std::string& name, Point at, int32_t orientation) {
        return world.AddFlowArrow(sheet, name, route, at, orientation);
    }
};

TEST_F(ArrowAdapterTest, AnArrowBindsFromItsGlueOrItsSymbol) {
    const auto arrow = AddArrow("A", {5, 0}, qv::kOrientAlong);
    CArrow adapter;
    ASSERT_TRUE(adapter.Initialise(app, arrow.glue));
    EXPECT_TRUE(platform::SameObject(adapter.Symbol().Get(), arrow.symbol));
    EXPECT_TRUE(platform::SameObject(adapter.SmartLabel().Get(), arrow.glue));
    ASSERT_TRUE(adapter.Initialise(app, arrow.symbol));
    EXPECT_TRUE(platform::SameObject(adapter.SmartLabel().Get(), arrow.glue));
    EXPECT_EQ(adapter.Orientation(), qv::kOrientAlong);
    // The setter writes through to the arrow's proxy, so the change is visible outside the
    // adapter.
    adapter.Orientation(qv::kOrientAgainst);
    EXPECT_EQ(arrow.proxy->OrientationValue(), qv::kOrientAgainst);

    // What is no flow arrow leaves the adapter empty, without a report.
    host::LabelOptions plain;
    // These labels differ from an arrow's glue in one way each: one holds a symbol of another
    // proxy type, one holds a text, and the one named "Empty" is given nothing to hold.
    plain.held = {world.AddSymbol(sheet, "Tag", {.proxyType = 2})};
    host::LabelOptions text;
    text.held = {world.AddText(sheet, "Words")};
    for (const platform::ObjectPtr& object :
         {platform::ObjectPtr(world.AddSmartLabel(sheet, "Plain", plain)),
          platform::ObjectPtr(world.AddSmartLabel(sheet, "Text", text)),
          platform::ObjectPtr(world.AddSmartLabel(sheet, "Empty")), platform::ObjectPtr(route),
          platform::ObjectPtr(route->Route())}) {
        // On the first round the adapter is still bound to the arrow, so this also proves that a
        // rejected object clears an earlier binding.
        EXPECT_FALSE(adapter.Initialise(app, object));
        EXPECT_FALSE(adapter.Symbol());
        EXPECT_FALSE(adapter.SmartLabel());
    }
    EXPECT_TRUE(world.Reports().empty());

    // A failure names the step it happened in and leaves the adapter empty.
    world.FailMember("IQVObject.ProxyType");
    EXPECT_FALSE(adapter.Initialise(app, arrow.glue));
    EXPECT_FALSE(adapter.Symbol());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"CArrow::Initialise: 440 Automation error @ If "
                                                   "m_oIQVObject.ProxyType = eArrow Then"}));
}

// One placement: the arrow starts at the point at and should end at expected, turned by angle in
// radians. Orientation 4 points along the route and 5 against it, which adds half a turn.
struct PlaceCase {
    const char* name;
    Point at;
    int32_t orientation;
    Point expected;
    double angle;
};

class ArrowPlacementTest : public ArrowAdapterTest,
                           public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ArrowPlacementTest, TheArrowSitsOnTheRouteOffItsVertices) {
    const PlaceCase& c = GetParam();
    const auto arrow = AddArrow("A", c.at, c.orientation);
    CArrow adapter;
    ASSERT_TRUE(adapter.Initialise(app, arrow.glue));
    CConnector& bound = Bound(route);
    double x = c.at.x;
    double y = c.at.y;
    double param = -1.0;
    double angle = -1.0;
    EXPECT_EQ(Outcome::Made, adapter.ComputeAllignment(bound, x, y, x, y, param, angle));
    EXPECT_NEAR(x, c.expected.x, 1e-9);
    EXPECT_NEAR(y, c.expected.y, 1e-9);
    EXPECT_NEAR(angle, c.angle, 1e-9);
    EXPECT_TRUE(world.Reports().empty());
}

// Two lengths govern these cases: a vertex counts as hit within 0.0005, and the arrow is then
// moved 0.0001 off it. For example (10.0002, -0.0001) is about 0.00022 from (10, 0), so along the
// route the arrow goes back to (9.9999, 0). At an end of the route with no segment on the wanted
// side it stays on the vertex.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrowPlacementTest,
    ::testing::Values(PlaceCase{"AwayAlong", {5, 1}, 4, {5, 0}, 0.0},
                      PlaceCase{"AwayAgainst", {5, 1}, 5, {5, 0}, kPi},
                      PlaceCase{"SecondSegmentAgainst", {11, 5}, 5, {10, 5}, kPi / 2 + kPi},
                      // Near an inner vertex: along, just before it on the segment from the one
                      // before; against, just after it on the segment to the next, turned about.
                      PlaceCase{"InnerVertexAlong", {10.0002, -0.0001}, 4, {9.9999, 0}, 0.0},
                      PlaceCase{
                          "InnerVertexAgainst", {10.0002, -0.0001}, 5, {10, 0.0001}, kPi / 2 + kPi},
                      // At the first vertex, exactly at the tolerance.
                      PlaceCase{"FirstVertexAgainst", {0.0005, 0}, 5, {0.0001, 0}, kPi},
                      PlaceCase{"FirstVertexAlongStays", {0.0003, 0}, 4, {0, 0}, 0.0},
                      // At the last vertex against the route: it stays, the angle a whole turn (not
                      // brought back into one).
                      PlaceCase{"LastVertexAgainstStays", {-0.0002, 10}, 5, {0, 10}, 2 * kPi},
                      PlaceCase{"LastVertexAlong", {-0.0002, 10}, 4, {0.0001, 10}, kPi}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrowAdapterTest, ASegmentShorterThanTheOffsetLeavesTheArrowOnTheVertex) {
    world.SetRoute(route, {{0, 0}, {0.00005, 0}, {5, 0}});
    const auto arrow = AddArrow("A", {0, 0}, qv::kOrientAgainst);
    CArrow adapter;
    ASSERT_TRUE(adapter.Initialise(app, arrow.glue));
    double x = 0.0001;
    double y = 0.0;
    double param = 0.0;
    double angle = 0.0;
    EXPECT_EQ(Outcome::Made, adapter.ComputeAllignment(Bound(route), x, y, x, y, param, angle));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
}

TEST_F(ArrowAdapterTest, AFailedStepOfThePlacementIsToldToTheCaller) {
    const auto arrow = AddArrow("A", {5, 0}, qv::kOrientAlong);
    CArrow adapter;
    ASSERT_TRUE(adapter.Initialise(app, arrow.glue));
    CConnector& bound = Bound(route);
    double x = 5.0;
    double y = 1.0;
    double param = 0.0;
    double angle = 0.0;
    world.FailMember("LineStringGeometry2d.GetNormal");
    EXPECT_EQ(adapter.ComputeAllignment(bound, x, y, x, y, param, angle), Outcome::Failed);
    // An orientation that cannot be read counts as 0 (no half turn), and the computation failed:
    // its caller makes it again.
    world.FailMember("IQVArrow.Orientation");
    EXPECT_EQ(adapter.ComputeAllignment(bound, 5, 1, x, y, param, angle), Outcome::Failed);
    EXPECT_NEAR(angle, 0.0, kEps);
    EXPECT_EQ(adapter.ComputeAllignment(bound, 5, 1, x, y, param, angle), Outcome::Made);
}

}  // namespace
}  // namespace orvex::testing
