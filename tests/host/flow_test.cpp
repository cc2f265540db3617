// What the stand-in gives flow arrows: routes and their dependents, normals and parameters of
// a line string, glue key points, deleting a glue, copies of arrow symbols with their proxies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "host/host.h"
#include "platform/rad2d.h"

namespace {

using host::Point;

// GoogleTest builds a new fixture for each test, so a route changed or a glue deleted in one test
// does not reach the next. The members initialise in the order they are declared, and each object
// needs the ones above it, so that order has to stay.
class FlowHostTest : public ::testing::Test {
  protected:
    host::World world;
    std::shared_ptr<host::Document> document = world.AddDocument("Doc");
    std::shared_ptr<host::Sheet> sheet = world.AddSheet(document, "Sheet-1");
    std::shared_ptr<host::Connector> connector =
        world.AddConnector(sheet, "C", {3, "40", false, {}, {{0, 0}, {4, 0}, {4, 3}}});
};

// A vertex has a whole-number parameter counted from 0, and the fraction is the share of the
// segment covered. The normal is the segment's unit direction turned left: (1, 0) gives (0, 1) and
// (0, 1) gives (-1, 0).
TEST_F(FlowHostTest, TheNormalAtAVertexIsThatOfTheSegmentStartingThere) {
    const std::vector<Point> route{{0, 0}, {4, 0}, {4, 3}};
    const auto normal = [&](double param) { return host::PolylineNormal(route, param); };
    EXPECT_EQ(normal(0.5), (Point{-0.0, 1}));
    EXPECT_EQ(normal(1.0), (Point{-1, 0}));  // the second segment starts at vertex 2
    EXPECT_EQ(normal(2.0), (Point{-1, 0}));  // the last vertex: the last segment
    EXPECT_THROW(normal(2.5), platform::Error);
    // Two equal points give a segment without direction, so there is no normal to return.
    EXPECT_THROW(host::PolylineNormal({{1, 1}, {1, 1}}, 0), platform::Error);
    // The nearest route point to (5, 1) is (4, 1), one third of the way up the second segment,
    // hence 1 + 1/3.
    EXPECT_NEAR(host::PolylineParameter(route, {5, 1}), 1.0 + 1.0 / 3.0, 1e-12);
}

TEST_F(FlowHostTest, TheRouteIsALineStringOfTheConnectorAndHasItsGluesAsDependents) {
    const rad2d::Connector wrapped(connector);
    const rad2d::LineString2d route(wrapped.LineString());
    EXPECT_TRUE(platform::SameObject(route.Parent(), connector));
    EXPECT_TRUE(platform::SameObject(wrapped.LineString(), route.Get()));
    const auto onConnector = world.AddFlowArrow(sheet, "A", connector, {1, 0});
    const auto onRoute = world.AddFlowArrow(sheet, "B", route.Get(), {4, 1});
    world.AddSmartLabel(sheet, "Elsewhere");
    // Both glues count, whether the arrow was given the connector or its line string, and they
    // come in the order they were added. The unrelated label is left out.
    const rad2d::Collection dependents = route.Dependents();
    ASSERT_EQ(dependents.Count(), 2);
    EXPECT_TRUE(platform::SameObject(dependents.Item(1), onConnector.glue));
    EXPECT_TRUE(platform::SameObject(dependents.Item(2), onRoute.glue));
    // The connector's geometry follows its route.
    world.SetRoute(connector, {{0, 0}, {0, 9}});
    double x = 0.0;
    double y = 0.0;
    double param = 0.0;
    // The parameter comes from the connector's geometry and is turned back into a point by the
    // route's. Both must see the new route for (1, 5) to land on (0, 5).
    rad2d::Geometry2d(connector->MakeGeometry()).MinDistanceFromPoint(1, 5, param);
    rad2d::Geometry2d(route.GetGeometry()).GetPointFromParameter(param, x, y);
    EXPECT_EQ((Point{x, y}), (Point{0, 5}));
}

TEST_F(FlowHostTest, OnlyAnUnlockedGlueCanBeDeleted) {
    const auto arrow = world.AddFlowArrow(sheet, "A", connector, {1, 0});
    const rad2d::SmartLabel glue(arrow.glue);
    EXPECT_EQ(arrow.glue->KeyPoint(3), (Point{1, 0}));
    glue.Locked(true);
    EXPECT_THROW(glue.Delete(), platform::Error);
    glue.Locked(false);
    glue.Delete();
    // Deletion takes the glue out of its parent and also out of the route's dependents.
    EXPECT_FALSE(arrow.glue->ParentObject());
    EXPECT_EQ(rad2d::LineString2d(rad2d::Connector(connector).LineString()).Dependents().Count(),
              0);
}

TEST_F(FlowHostTest, ACopyOfAnArrowSymbolGetsAnArrowProxyOfItsOwn) {
    const auto arrow = world.AddFlowArrow(sheet, "A", connector, {1, 0}, qv::kOrientAgainst, "50");
    const platform::ObjectPtr copy = rad2d::Symbol2d(arrow.symbol).Duplicate();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(world.ProxyOf(copy));  // none until the factory is asked
    const platform::ObjectPtr proxy = world.ObjectModel()->ProxyFactory()->NewProxyFromObject(copy);
    const auto arrowProxy = std::dynamic_pointer_cast<host::ArrowProxy>(proxy);
    ASSERT_TRUE(arrowProxy);
    EXPECT_EQ(arrowProxy->IdText(), "5001");
    // The copy keeps the orientation given to the first arrow, and its proxy points at the proxy
    // of the same connector.
    EXPECT_EQ(arrowProxy->OrientationValue(), qv::kOrientAgainst);
    EXPECT_EQ(arrowProxy->Annotated(), world.ProxyOf(connector));
    // A glue made by the sheet's dependency objects takes the copy.
    const platform::Dispatch made(
        rad2d::Sheet(sheet).TagDependencyObjects("{D69F42DF-7717-11D1-9790-08003655F302}"));
    const rad2d::SmartLabel glue = made.CallMethod(platform::Member{"Add"}).ToObject();
    glue.AddDrawingObject(copy);
    EXPECT_TRUE(platform::SameObject(glue.DrawingObjects().Item(1), copy));
    // Adding the copy to the glue also makes the glue its parent.
    EXPECT_TRUE(platform::SameObject(rad2d::DrawingObject(copy).Parent(), glue.Get()));
}

}  // namespace
