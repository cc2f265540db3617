// The geometries drawing objects answer and measuring them against a point: what the system
// reads to pick the member of a container nearest to a point (the distance, then the nearest
// point through the curve parameter, or a point geometry's X and Y).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rad2d.h"
#include "scene.h"

namespace {

using host::Point;
using host_test::ErrorOf;
using host_test::LastCall;
using host_test::Scene;
using platform::Args;
using platform::Member;
using platform::ObjectPtr;
using platform::Variant;
using testing::ElementsAre;

// Answers a wrapper around a new geometry at each call, so a change made to the object in between
// shows in the later one.
rad2d::Geometry2d GeometryOf(const ObjectPtr& object) {
    return rad2d::DrawingObject(object).GetGeometry();
}

std::vector<Point> VerticesOf(const rad2d::Geometry2d& geometry) {
    std::vector<Point> vertices;
    const int32_t count = geometry.GetProperty(Member{"VertexCount"}).ToI4();
    for (int32_t index = 1; index <= count; ++index) {
        // Called by name, GetVertex writes the coordinates back into slots 1 and 2 of the
        // arguments. They therefore need a variable that outlives the call, and slot 0 carries the
        // index, counted from one.
        Args args{index, 0.0, 0.0};
        geometry.CallMethod(Member{"GetVertex"}, args);
        vertices.push_back(Point{args[1].ToR8(), args[2].ToR8()});
    }
    return vertices;
}

Point PointFromParameter(const rad2d::Geometry2d& geometry, double param) {
    // Starts at values no test expects, so a call that writes nothing cannot pass for a correct
    // answer such as {0, 0}.
    Point p{-99, -99};
    geometry.GetPointFromParameter(param, p.x, p.y);
    return p;
}

// What each kind of drawing object answers.

TEST(GetGeometry, EachKindAnswersItsOwn) {
    Scene s;
    const std::vector<Point> path{{0, 0}, {4, 0}, {4, 3}};
    const auto label = s.world.AddSmartLabel(s.sheet, "L", {.origin = {2, 7}});
    const auto pipe = s.world.AddConnector(s.sheet, "Pipe", {.vertices = path});
    const auto line = s.world.AddLineString(s.sheet, "Line", {.vertices = {{1, 1}, {2, 2}}});
    const auto text = s.world.AddText(s.sheet, "T");

    // Symbols and labels answer a point at their origin, connectors and line strings a polyline of
    // their vertices. Code that reads X and Y must therefore know which kind it has.
    const rad2d::Geometry2d pump = GeometryOf(s.pump);
    EXPECT_EQ(pump.Get()->DescribeSelf(), "Point2d");
    EXPECT_EQ(pump.Type(), -1728529392);
    EXPECT_EQ((Point{pump.X(), pump.Y()}), (Point{10, 20})) << "the symbol's origin";
    const rad2d::Geometry2d tag = GeometryOf(label);
    EXPECT_EQ((Point{tag.X(), tag.Y()}), (Point{2, 7})) << "the label's origin";

    const rad2d::Geometry2d connector = GeometryOf(pipe);
    EXPECT_EQ(connector.Get()->DescribeSelf(), "LineStringGeometry2d");
    EXPECT_EQ(connector.Type(), -1056322319);
    EXPECT_EQ(VerticesOf(connector), path);
    EXPECT_EQ(VerticesOf(GeometryOf(line)), (std::vector<Point>{{1, 1}, {2, 2}}));

    // A text has no geometry and answers Nothing without raising, so callers have to test for it.
    // The check below shows that call to be the last entry in the journal.
    EXPECT_TRUE(GeometryOf(text).IsNothing());
    EXPECT_EQ(s.world.Find("Text.GetGeometry()"), s.world.Journal().size() - 1);
}

TEST(GetGeometry, EachCallAnswersANewGeometryOfTheObjectAsItIsThen) {
    Scene s;
    const rad2d::Geometry2d before = GeometryOf(s.pump);
    // Move shifts by the difference of its two points, here 5 and 5, so the origin goes from {10,
    // 20} to {15, 25}. The geometry taken earlier is a snapshot and stays at {10, 20}.
    rad2d::DrawingObject(s.pump).Move(0, 0, 5, 5);
    const rad2d::Geometry2d after = GeometryOf(s.pump);
    EXPECT_NE(before.Get(), after.Get());
    EXPECT_EQ((Point{before.X(), before.Y()}), (Point{10, 20}));
    EXPECT_EQ((Point{after.X(), after.Y()}), (Point{15, 25}));
}

// Measuring

TEST(Measuring, APointIsItsDistanceAwayAtParameterZero) {
    Scene s;
    const rad2d::Geometry2d pump = GeometryOf(s.pump);
    // Starts at -1 so that the zero checked below must have been written by the call. The journal
    // entry shows -1 because it records the arguments as they were passed in.
    double param = -1;
    // The point is 3 away on x and 4 on y from the pump at {10, 20}, which makes a distance of 5.
    EXPECT_DOUBLE_EQ(pump.MinDistanceFromPoint(13, 24, param), 5.0);
    EXPECT_EQ(param, 0.0);
    EXPECT_EQ(LastCall(s.world), "Point2d.MinDistanceFromPoint(13, 24, -1)");
    EXPECT_EQ(PointFromParameter(pump, 0), (Point{10, 20}));
}

// A polyline's nearest point: the curve parameter is the segment's index plus the fraction along
// it, and GetPointFromParameter gives that point back.
struct NearestCase {
    const char* name;
    Point from;
    double distance;
    // Runs from 0 to the number of segments, so the path of two segments used here allows 0 to 2.
    // A whole number stands for a vertex.
    double param;
    Point nearest;
};

// Names the case in test output.
void PrintTo(const NearestCase& c, std::ostream* out) {
    *out << c.name;
}

// The path is {0, 0}, {4, 0}, {4, 3}. From {5, 1.5} the nearest point is halfway up the second
// segment, giving 1 + 0.5. The point {4, 2} is two thirds up it, giving 5/3. From {3, 1} both
// segments are 1 away, and the first wins with 3/4 of its length.
const NearestCase kNearest[] = {
    {"inside_the_first_segment", {2, 1}, 1, 0.5, {2, 0}},
    {"inside_the_second_segment", {5, 1.5}, 1, 1.5, {4, 1.5}},
    {"before_the_first_vertex", {-3, -4}, 5, 0, {0, 0}},
    {"beyond_the_last_vertex", {4, 5}, 2, 2, {4, 3}},
    {"at_the_corner", {5, -1}, std::hypot(1.0, 1.0), 1, {4, 0}},
    {"on_the_line", {4, 2}, 0, 5.0 / 3.0, {4, 2}},
    {"equally_near_two_segments_takes_the_first", {3, 1}, 1, 0.75, {3, 0}},
};

class PolylineNearest : public testing::TestWithParam<NearestCase> {};

TEST_P(PolylineNearest, DistanceParameterAndPoint) {
    Scene s;
    const auto pipe = s.world.AddConnector(s.sheet, "Pipe", {.vertices = {{0, 0}, {4, 0}, {4, 3}}});
    const rad2d::Geometry2d geometry = GeometryOf(pipe);
    const NearestCase& c = GetParam();
    double param = -1;
    // Compared with a small tolerance, since fractions such as 5/3 have no exact binary value.
    EXPECT_NEAR(geometry.MinDistanceFromPoint(c.from.x, c.from.y, param), c.distance, 1e-12);
    EXPECT_NEAR(param, c.param, 1e-12);
    // Uses the parameter the call returned, not the expected one, so the two members are tested as
    // the pair a caller uses: measure first, then ask for the point.
    const Point nearest = PointFromParameter(geometry, param);
    EXPECT_NEAR(nearest.x, c.nearest.x, 1e-12);
    EXPECT_NEAR(nearest.y, c.nearest.y, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Points, PolylineNearest, testing::ValuesIn(kNearest),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Measuring, AParameterOffThePolylineFailsWith5) {
    Scene s;
    const auto pipe = s.world.AddConnector(s.sheet, "Pipe", {.vertices = {{0, 0}, {4, 0}}});
    const rad2d::Geometry2d geometry = GeometryOf(pipe);
    // With a single segment, parameter 1 is the last vertex and still valid; both ends belong to
    // the range.
    EXPECT_EQ(PointFromParameter(geometry, 1), (Point{4, 0}));
    // NaN is in the list because it compares false with everything: a test for below zero or above
    // one would let it through.
    for (const double param : {-0.1, 1.1, std::nan("")}) {
        SCOPED_TRACE(param);
        EXPECT_EQ(ErrorOf([&] { PointFromParameter(geometry, param); }), 5);
    }
}

TEST(Measuring, APolylineOfOneVertexIsAPointAndOneOfNoneCannotBeMeasured) {
    Scene s;
    const auto dot = s.world.AddConnector(s.sheet, "Dot", {.vertices = {{1, 1}}});
    const auto bare = s.world.AddConnector(s.sheet, "Bare");
    double param = -1;
    // From {1, 1} to {4, 5} is 3 across and 4 up, so the distance is 5. With no segment to run
    // along, the parameter is 0.
    EXPECT_DOUBLE_EQ(GeometryOf(dot).MinDistanceFromPoint(4, 5, param), 5.0);
    EXPECT_EQ(param, 0.0);
    EXPECT_EQ(PointFromParameter(GeometryOf(dot), 0), (Point{1, 1}));
    // An object without vertices still answers a geometry, so the trouble shows when it is
    // measured and not when it is fetched.
    const rad2d::Geometry2d none = GeometryOf(bare);
    EXPECT_EQ(ErrorOf([&] { none.MinDistanceFromPoint(0, 0, param); }), 5);
    EXPECT_EQ(ErrorOf([&] { PointFromParameter(none, 0); }), 5);
}

// A test can make one object's geometries fail to measure, to see the system pass it over.
TEST(Measuring, AnObjectsGeometryCanBeMadeToFailToMeasure) {
    Scene s;
    const auto pipe = s.world.AddConnector(s.sheet, "Pipe", {.vertices = {{0, 0}, {4, 0}}});
    // Fetched before the faults are set, because a fault applies to geometries answered after it.
    // This one must go on measuring further down.
    const rad2d::Geometry2d earlier = GeometryOf(s.pump);
    s.world.FailGeometryOf(s.pump, platform::Error(1004, "Cannot measure"));
    s.world.FailGeometryOf(pipe);
    double param = 0;
    // The pump raises the error it was given, 1004. The connector was given none and raises the
    // default, 440.
    const std::pair<rad2d::Geometry2d, int32_t> failing[] = {{GeometryOf(s.pump), 1004},
                                                             {GeometryOf(pipe), 440}};
    for (const auto& [geometry, number] : failing) {
        EXPECT_EQ(ErrorOf([&] { geometry.MinDistanceFromPoint(1, 1, param); }), number);
        // It is still read: only the measuring fails.
        EXPECT_NO_THROW(geometry.Type());
    }
    // Journaled like any call, then failed.
    EXPECT_NE(s.world.Find("Point2d.MinDistanceFromPoint(1, 1, 0)"), host::World::kNotFound);
    EXPECT_EQ(LastCall(s.world), "LineStringGeometry2d.Type");
    // A geometry answered before keeps measuring, and the fault can be taken back.
    EXPECT_NO_THROW(earlier.MinDistanceFromPoint(1, 1, param));
    s.world.ClearGeometryFault(s.pump);
    // Needs a newly fetched geometry, since this checks what the pump answers once its fault is
    // cleared.
    EXPECT_NO_THROW(GeometryOf(s.pump).MinDistanceFromPoint(1, 1, param));
    // A sheet has no geometry to break, so asking for this is refused as a mistake in the test.
    EXPECT_THROW(s.world.FailGeometryOf(s.sheet), std::invalid_argument);
}

// Line string geometries of the library

TEST(LineStringGeometry2d, IsBuiltVertexByVertex) {
    Scene s;
    const rad2d::GeometryServices services =
        rad2d::Application(s.world.DrawingApplication()).GeometryServices();
    const rad2d::LineStringGeometry2d geometry =
        services.CallMethod(Member{"CreateLineStringGeometry2d"}).ToObject();
    EXPECT_EQ(geometry.GetProperty(Member{"VertexCount"}), Variant(int32_t{0}));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // An empty geometry has no ends and raises 5. The failed call leaves the four variables at
    // zero, as the journal entry of the later, successful call shows.
    EXPECT_EQ(ErrorOf([&] { geometry.GetEndPoints(x1, y1, x2, y2); }), 5);
    for (const Point& p : {Point{1, 2}, Point{3, 4}, Point{5, 0}}) {
        geometry.CallMethod(Member{"AddVertex"}, Args{p.x, p.y});
    }
    EXPECT_EQ(VerticesOf(geometry), (std::vector<Point>{{1, 2}, {3, 4}, {5, 0}}));
    geometry.GetEndPoints(x1, y1, x2, y2);
    EXPECT_EQ((std::pair{Point{x1, y1}, Point{x2, y2}}), (std::pair{Point{1, 2}, Point{5, 0}}));
    EXPECT_EQ(LastCall(s.world), "LineStringGeometry2d.GetEndPoints(0, 0, 0, 0)");
    // With three vertices the valid indexes are 1 to 3, so these are the nearest ones outside on
    // either side. Both raise 9, unlike the 5 for a missing end point.
    for (const int32_t index : {0, 4}) {
        Args args{index, 0.0, 0.0};
        EXPECT_EQ(ErrorOf([&] { geometry.CallMethod(Member{"GetVertex"}, args); }), 9);
    }
}

// The graphics a symbol is made of: what the system walks to find the primitive nearest to a
// leader's end.
TEST(Symbol2d, IsMadeOfGraphicsThatMoveWithIt) {
    Scene s;
    const auto outline =
        s.world.AddLineString(s.sheet, "Outline", {.vertices = {{9, 19}, {11, 19}}});
    const auto caption = s.world.AddText(s.sheet, "Caption");
    // Moves the object from the sheet into the symbol instead of sharing it, which is why the
    // sheet is left with the pump alone.
    s.world.PutInSymbol(s.pump, outline);
    s.world.PutInSymbol(s.pump, caption);
    const rad2d::Collection members =
        rad2d::DrawingObject(s.pump).GetProperty(Member{"DrawingObjects"}).ToObject();
    // Stops the test if the count is wrong, because the next line reads a member by index.
    ASSERT_EQ(members.Count(), 2);
    EXPECT_EQ(members.Item(1), ObjectPtr(outline));
    EXPECT_EQ(rad2d::DrawingObject(outline).Parent(), ObjectPtr(s.pump));
    EXPECT_EQ(rad2d::Sheet(s.sheet).DrawingObjects().Count(), 1) << "only the pump is left";
    // The shift is {2, 1}, the difference of the two points, and the symbol passes it on to its
    // graphics: {9, 19} becomes {11, 20} and {11, 19} becomes {13, 20}.
    rad2d::DrawingObject(s.pump).Move(10, 20, 12, 21);
    EXPECT_THAT(outline->Vertices(), ElementsAre(Point{11, 20}, Point{13, 20}));
    // A symbol cannot be put into itself; the world refuses it before the contents could form a
    // loop.
    EXPECT_THROW(s.world.PutInSymbol(s.pump, s.pump), std::invalid_argument);
}

}  // namespace
