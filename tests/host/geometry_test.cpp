// The geometry library (points, matrices, boxes) and the placement members of symbols and smart
// labels that the system turns into handle positions: Range, GetTransform, GetOrigin and Move.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "platform/rad2d.h"
#include "scene.h"

namespace {

using host::Box;
using host::Point;
using host_test::ErrorOf;
using host_test::LastCall;
using host_test::Scene;
using platform::Args;
using platform::Member;
using platform::ObjectPtr;
using platform::Variant;
using testing::ElementsAre;

constexpr double kQuarterTurn = std::numbers::pi / 2.0;

rad2d::GeometryServices Geometry(Scene& s) {
    return rad2d::Application(s.world.DrawingApplication()).GeometryServices();
}

using Corners = std::array<Point, 4>;

// GetCorners fills eight doubles as x, y pairs, and the pairs keep the order in which the box
// reports them.
Corners CornersOf(const rad2d::BoxGeometry2d& box) {
    double c[8] = {};
    box.GetCorners(c);
    return {Point{c[0], c[1]}, Point{c[2], c[3]}, Point{c[4], c[5]}, Point{c[6], c[7]}};
}

// Corners are compared position by position, so the same four points in another order fail. The
// tolerance absorbs the rounding of sines and cosines.
void ExpectNear(const Corners& actual, const Corners& expected) {
    for (size_t index = 0; index < 4; ++index) {
        SCOPED_TRACE("corner " + std::to_string(index));
        EXPECT_NEAR(actual[index].x, expected[index].x, 1e-9);
        EXPECT_NEAR(actual[index].y, expected[index].y, 1e-9);
    }
}

// What the system does for a symbol's handles: its own-frame extent as a box, taken to the
// model by the symbol's transform.
Corners ModelCornersThroughTheLibrary(Scene& s, const ObjectPtr& symbol) {
    const rad2d::Symbol2d placed(symbol);
    double r1 = 0, r2 = 0, r3 = 0, r4 = 0;
    placed.Range(r1, r2, r3, r4);
    const rad2d::BoxGeometry2d box = Geometry(s).CreateBoxGeometry2d();
    // A symbol's Range gives low x, high y, high x, low y. Pairing r1 with r4 and r3 with r2
    // therefore makes two true corners: 5, 13, 17, 1 becomes (5, 1) and (17, 13).
    box.DefineByRange(r1, r4, r3, r2);
    // Range already holds the scale and GetTransform leaves it out, so the scale is applied once.
    // The transform works about the symbol's origin, which is where Range has put the extent.
    box.Transform(placed.GetTransform());
    return CornersOf(box);
}

// The library's objects

TEST(GeometryServices, CreatesNewObjectsByTheirDispids) {
    Scene s;
    const rad2d::GeometryServices geometry = Geometry(s);
    // Cleared after the library object has been fetched, so the journal compared below starts with
    // the first creation.
    s.world.ClearJournal();
    // The pointer keeps the first box alive, so the box made later cannot reuse its address and
    // the inequality below means two objects.
    const ObjectPtr box = geometry.CreateBoxGeometry2d().Get();
    const ObjectPtr point = geometry.CreatePoint2d().Get();
    ASSERT_TRUE(box && point);
    EXPECT_NE(geometry.CreateBoxGeometry2d().Get(), box) << "each call makes a new box";
    EXPECT_EQ(box->DescribeSelf(), "BoxGeometry2d");
    const rad2d::Matrix2d identity = geometry.CallMethod(Member{"CreateMatrix2d"}).ToObject();
    EXPECT_TRUE(identity.IsValid());
    EXPECT_FALSE(identity.HasReflection());
    const ObjectPtr line = geometry.CallMethod(Member{"CreateLineGeometry2d"}).ToObject();
    EXPECT_EQ(line->DescribeSelf(), "LineGeometry2d");
    EXPECT_THAT(
        s.world.Journal(),
        ElementsAre("GeometryServices.CreateBoxGeometry2d()", "GeometryServices.CreatePoint2d()",
                    "GeometryServices.CreateBoxGeometry2d()", "GeometryServices.CreateMatrix2d()",
                    "Matrix2d.IsValid", "Matrix2d.HasReflection",
                    "GeometryServices.CreateLineGeometry2d()"));
}

TEST(Point2d, ReadsWritesClonesAndTransformsInPlace) {
    Scene s;
    const rad2d::Point2d point = Geometry(s).CreatePoint2d();
    EXPECT_EQ(point.X(), 0.0);
    EXPECT_EQ(point.Y(), 0.0);
    point.X(3.5);
    point.Y(-2.0);
    const rad2d::Point2d copy = point.Clone();
    EXPECT_NE(copy.Get(), point.Get());
    point.X(100.0);  // the clone is its own point
    EXPECT_EQ(copy.X(), 3.5);
    EXPECT_EQ(copy.Y(), -2.0);
    // Find gives positions in the journal. The clone comes directly after the last set, so cloning
    // is recorded as one call, without reads of X and Y in between.
    EXPECT_EQ(s.world.Find("Point2d.Clone()"), s.world.Find("Point2d.Y = -2") + 1);

    // A symbol's transform turns about its origin.
    copy.CallMethod(Member{"Set"}, Args{11.0, 20.0});
    // (11, 20) lies 1 to the right of the origin (10, 20), and a quarter turn counter-clockwise
    // puts it 1 above, at (10, 21).
    const auto turned =
        s.world.AddSymbol(s.sheet, "Turned", {.origin = {10, 20}, .angle = kQuarterTurn});
    copy.CallMethod(Member{"Transform"}, Args{rad2d::Symbol2d(turned).GetTransform().Get()});
    EXPECT_NEAR(copy.X(), 10.0, 1e-12);
    EXPECT_NEAR(copy.Y(), 21.0, 1e-12);
}

// A box spans two opposite corners given in any order; its corners come upper left, upper
// right, lower right, lower left.
struct RangeCase {
    // Also used as the suffix of the generated test name, so it has to be unique in the table and
    // made of letters, digits and underscores.
    const char* name;
    double x1, y1, x2, y2;
};

// Names the case in test output.
void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.name;
}

// The four ways to name the box from (1, 2) to (5, 4) by two opposite corners; they share one
// expected result.
const RangeCase kRanges[] = {
    {"low_then_high", 1, 2, 5, 4},
    {"high_then_low", 5, 4, 1, 2},
    {"x_swapped", 5, 2, 1, 4},
    {"y_swapped", 1, 4, 5, 2},
};

class DefineByRange : public testing::TestWithParam<RangeCase> {};

// Whichever corner comes first, the lower x and y become the low corner and the higher ones the
// high corner, so the corner order does not depend on the argument order.
TEST_P(DefineByRange, NormalisesToLowAndHigh) {
    Scene s;
    const rad2d::BoxGeometry2d box = Geometry(s).CreateBoxGeometry2d();
    box.DefineByRange(GetParam().x1, GetParam().y1, GetParam().x2, GetParam().y2);
    ExpectNear(CornersOf(box), {Point{1, 4}, Point{5, 4}, Point{5, 2}, Point{1, 2}});
}

INSTANTIATE_TEST_SUITE_P(Orders, DefineByRange, testing::ValuesIn(kRanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoxGeometry2d, ATurnedBoxKeepsItsOwnCornerOrder) {
    Scene s;
    const auto plain = s.world.AddSymbol(s.sheet, "Plain");
    // The origin is left at its default, (0, 0), so the turn below is about the model's origin.
    const auto turned = s.world.AddSymbol(s.sheet, "Turned", {.angle = kQuarterTurn});
    const rad2d::BoxGeometry2d box = Geometry(s).CreateBoxGeometry2d();
    box.DefineByRange(0, 0, 2, 1);
    // An unturned symbol at the default origin has an identity transform, so the corners stay as
    // defined.
    box.Transform(rad2d::Symbol2d(plain).GetTransform());
    ExpectNear(CornersOf(box), {Point{0, 1}, Point{2, 1}, Point{2, 0}, Point{0, 0}});
    // Transform changes the box itself. The upper left (0, 1) goes to (-1, 0) and stays first,
    // though it is no longer the upper left in the model.
    box.Transform(rad2d::Symbol2d(turned).GetTransform());
    // A quarter turn counter-clockwise: (x, y) -> (-y, x); the upper left stays first.
    ExpectNear(CornersOf(box), {Point{-1, 0}, Point{-1, 2}, Point{0, 2}, Point{0, 0}});
    // Defining the range again starts from an unturned box.
    box.DefineByRange(0, 0, 2, 1);
    ExpectNear(CornersOf(box), {Point{0, 1}, Point{2, 1}, Point{2, 0}, Point{0, 0}});
}

TEST(BoxGeometry2d, TransformRefusesWhatIsNoValidMatrix) {
    Scene s;
    const auto broken = s.world.AddSymbol(s.sheet, "Broken", {.invalidTransform = true});
    const auto flat = s.world.AddSymbol(s.sheet, "Flat", {.scale = 0.0});
    const rad2d::BoxGeometry2d box = Geometry(s).CreateBoxGeometry2d();
    box.DefineByRange(0, 0, 2, 1);
    const ObjectPtr point = Geometry(s).CreatePoint2d().Get();
    // Each kind of bad argument has its own error: 5 for an invalid matrix, 91 for no object, 13
    // for an object of another type and 424 for a value that is not an object.
    const std::pair<Variant, int32_t> cases[] = {
        {rad2d::Symbol2d(broken).GetTransform().Get(), 5},
        {rad2d::Symbol2d(flat).GetTransform().Get(), 5},
        {Variant::Nothing(), 91},
        {point, 13},
        {Variant(1.0), 424},
    };
    for (const auto& [matrix, number] : cases) {
        SCOPED_TRACE(matrix.Describe());
        // Called through the generic dispatch so that arguments of other kinds than a matrix can
        // be passed.
        EXPECT_EQ(ErrorOf([&] { box.CallMethod(Member{"Transform", 21}, Args{matrix}); }), number);
    }
    // The five refusals must leave the box as it was defined, so a failed transform is not half
    // applied.
    ExpectNear(CornersOf(box), {Point{0, 1}, Point{2, 1}, Point{2, 0}, Point{0, 0}});
}

// Matrices

TEST(Matrix2d, AReflectedSymbolsMatrixAndItsInverse) {
    Scene s;
    // Turn, scale and mirror are set together so that an inverse undoing just one of them would
    // miss the starting point.
    const auto mirrored = s.world.AddSymbol(
        s.sheet, "Mirrored", {.origin = {4, 1}, .angle = 0.3, .scale = 2.0, .reflected = true});
    const rad2d::Matrix2d matrix = rad2d::Symbol2d(mirrored).GetTransform();
    EXPECT_TRUE(matrix.IsValid());
    EXPECT_TRUE(matrix.HasReflection());
    const rad2d::Matrix2d inverse = matrix.CallMethod(Member{"Inverse"}).ToObject();
    EXPECT_NE(inverse.Get(), matrix.Get());
    EXPECT_TRUE(inverse.IsValid());
    // Undoing a mirror is itself a mirror: the determinant of the inverse has the same sign as
    // that of the matrix.
    EXPECT_TRUE(inverse.HasReflection());
    // The inverse takes the model back to the symbol's own frame.
    const rad2d::Point2d point = Geometry(s).CreatePoint2d();
    // A point off both axes and away from the origin, so that a lost mirror or a swapped
    // coordinate shows in the round trip.
    point.CallMethod(Member{"Set"}, Args{0.5, -0.25});
    point.CallMethod(Member{"Transform"}, Args{matrix.Get()});
    point.CallMethod(Member{"Transform"}, Args{inverse.Get()});
    EXPECT_NEAR(point.X(), 0.5, 1e-12);
    EXPECT_NEAR(point.Y(), -0.25, 1e-12);
    EXPECT_FALSE(rad2d::Symbol2d(s.pump).GetTransform().HasReflection());
}

TEST(Matrix2d, AnInvalidMatrixSaysSoAndHasNoInverse) {
    Scene s;
    const auto broken = s.world.AddSymbol(s.sheet, "Broken", {.invalidTransform = true});
    // A scale of 0 makes the transform invalid although the matrix leaves the scale out, so both
    // symbols are refused the same way.
    const auto flat = s.world.AddSymbol(s.sheet, "Flat", {.scale = 0.0});
    for (const auto& symbol : {broken, flat}) {
        SCOPED_TRACE(symbol->Name());
        const rad2d::Matrix2d matrix = rad2d::Symbol2d(symbol).GetTransform();
        EXPECT_FALSE(matrix.IsValid());
        EXPECT_EQ(ErrorOf([&] { matrix.CallMethod(Member{"Inverse"}); }), 5);
        // A call that fails is journaled too.
        EXPECT_EQ(LastCall(s.world), "Matrix2d.Inverse()");
    }
    EXPECT_TRUE(rad2d::Symbol2d(s.pump).GetTransform().IsValid());
}

TEST(Matrix2d, RotateTurnsWhatItMapsAboutTheCentre) {
    Scene s;
    const rad2d::Matrix2d matrix = Geometry(s).CallMethod(Member{"CreateMatrix2d"}).ToObject();
    // The arguments are the angle in radians and then the centre. (2, 1) lies 1 to the right of
    // (1, 1), so a quarter turn puts it 1 above, at (1, 2).
    matrix.CallMethod(Member{"Rotate"}, Args{kQuarterTurn, 1.0, 1.0});
    const rad2d::Point2d point = Geometry(s).CreatePoint2d();
    point.CallMethod(Member{"Set"}, Args{2.0, 1.0});
    point.CallMethod(Member{"Transform"}, Args{matrix.Get()});
    EXPECT_NEAR(point.X(), 1.0, 1e-12);
    EXPECT_NEAR(point.Y(), 2.0, 1e-12);
    EXPECT_FALSE(matrix.HasReflection());
}

// Lines

rad2d::LineGeometry2d LineThrough(Scene& s, Point a, Point b) {
    const rad2d::LineGeometry2d line = Geometry(s).CreateLineGeometry2d();
    // Two equal points are accepted here; the missing direction shows only when a point at a
    // distance is asked for.
    line.DefineBy2Points(a.x, a.y, b.x, b.y);
    return line;
}

Point PointAtDistance(const rad2d::LineGeometry2d& line, Point ref, double distance, bool forward) {
    // The result comes back through reference arguments. Starting from -99, a value the cases do
    // not expect, makes an output that was not written stand out.
    Point out{-99, -99};
    line.PointAtDistance(ref.x, ref.y, distance, forward, out.x, out.y);
    return out;
}

// PointAtDistance goes along the line from the reference point's foot on it: forward the way
// from the start point to the end point, backward the other way.
struct AlongCase {
    const char* name;
    Point start, end, ref;
    // May be negative, which reverses the way chosen by the flag.
    double distance;
    bool forward;
    Point expected;
};

// Names the case in test output.
void PrintTo(const AlongCase& c, std::ostream* out) {
    *out << c.name;
}

// From (1, 1) to (4, 5) the unit direction is (0.6, 0.8), so 5 forward from (4, 5) gives (7, 9),
// past the end point. The reference (3, 2) beside a horizontal line has its foot at (3, 0), and 2
// forward from there is (5, 0).
const AlongCase kAlong[] = {
    {"forward_beyond_the_end", {1, 1}, {4, 5}, {4, 5}, 5, true, {7, 9}},
    {"backward_to_the_start", {1, 1}, {4, 5}, {4, 5}, 5, false, {1, 1}},
    {"forward_on_a_reversed_line", {10, 0}, {0, 0}, {5, 0}, 2, true, {3, 0}},
    {"backward_on_a_reversed_line", {10, 0}, {0, 0}, {5, 0}, 2, false, {7, 0}},
    {"reference_off_the_line", {0, 0}, {10, 0}, {3, 2}, 2, true, {5, 0}},
    {"negative_distance_goes_back", {0, 0}, {0, 10}, {0, 4}, -1, true, {0, 3}},
    {"in_whole_pixels", {100, 40}, {130, 40}, {130, 40}, 18, true, {148, 40}},
};

class LinePointAtDistance : public testing::TestWithParam<AlongCase> {};

TEST_P(LinePointAtDistance, GoesAlongTheLineFromTheReference) {
    Scene s;
    const AlongCase& c = GetParam();
    // The reference goes in as given, even when it is off the line; finding its foot is left to
    // PointAtDistance.
    const Point at = PointAtDistance(LineThrough(s, c.start, c.end), c.ref, c.distance, c.forward);
    EXPECT_NEAR(at.x, c.expected.x, 1e-12);
    EXPECT_NEAR(at.y, c.expected.y, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinePointAtDistance, testing::ValuesIn(kAlong),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineGeometry2d, ALineWithoutDirectionHasNoPointAtADistance) {
    Scene s;
    // A line fresh from the library has not been given points yet, and it is refused like one
    // whose two points coincide.
    const rad2d::LineGeometry2d fresh = Geometry(s).CreateLineGeometry2d();
    const rad2d::LineGeometry2d point = LineThrough(s, {2, 2}, {2, 2});
    for (const auto& line : {fresh, point}) {
        double x = -99;
        double y = -99;
        EXPECT_EQ(ErrorOf([&] { line.PointAtDistance(2, 2, 18, true, x, y); }), 5);
        // The journal shows the output arguments with the values they had going in, here -99, and
        // it records the call although it failed.
        EXPECT_EQ(LastCall(s.world), "LineGeometry2d.PointAtDistance(2, 2, 18, True, -99, -99)");
        // A failed call must not write to its outputs, so a caller still has the values it set
        // before.
        EXPECT_EQ((Point{x, y}), (Point{-99, -99}));
    }
    // Once it has two points it has a direction.
    point.DefineBy2Points(2, 2, 2, 3);
    // From (2, 2) towards (2, 3) is straight up, so a distance of 1 ends exactly on the second
    // point and needs no tolerance.
    EXPECT_EQ(PointAtDistance(point, {2, 2}, 1, true), (Point{2, 3}));
}

TEST(LineGeometry2d, DefinedByAPointAngleAndLengthAndTransformed) {
    Scene s;
    const rad2d::LineGeometry2d line = Geometry(s).CreateLineGeometry2d();
    // The angle is in radians, counter-clockwise from the x axis: from (1, 2), a quarter turn and
    // length 3 lead to (1, 5).
    line.CallMethod(Member{"DefineByPointAngleLength"}, Args{1.0, 2.0, kQuarterTurn, 3.0});
    // The getters write into the arguments they receive, so each list is a named variable that can
    // be read after the call. The lambda asks the line again each time, which lets it serve before
    // and after the transform.
    const auto ends = [&] {
        Args start{0.0, 0.0};
        Args end{0.0, 0.0};
        line.CallMethod(Member{"GetStartPoint"}, start);
        line.CallMethod(Member{"GetEndPoint"}, end);
        return std::array<Point, 2>{Point{start[0].ToR8(), start[1].ToR8()},
                                    Point{end[0].ToR8(), end[1].ToR8()}};
    };
    auto points = ends();
    EXPECT_EQ(points[0], (Point{1, 2}));
    EXPECT_NEAR(points[1].x, 1.0, 1e-12);
    EXPECT_NEAR(points[1].y, 5.0, 1e-12);

    // Turned a quarter about (1, 2) by a symbol's transform: the line now points to -x.
    const auto turned =
        s.world.AddSymbol(s.sheet, "Turned", {.origin = {1, 2}, .angle = kQuarterTurn});
    // The start is the centre of the turn and stays. The end lies 3 above it and moves to 3 left
    // of it, from (1, 5) to (-2, 2).
    line.CallMethod(Member{"Transform"}, Args{rad2d::Symbol2d(turned).GetTransform().Get()});
    points = ends();
    EXPECT_NEAR(points[0].x, 1.0, 1e-12);
    EXPECT_NEAR(points[0].y, 2.0, 1e-12);
    EXPECT_NEAR(points[1].x, -2.0, 1e-12);
    EXPECT_NEAR(points[1].y, 2.0, 1e-12);

    const auto broken = s.world.AddSymbol(s.sheet, "Broken", {.invalidTransform = true});
    EXPECT_EQ(ErrorOf([&] {
                  line.CallMethod(Member{"Transform"},
                                  Args{rad2d::Symbol2d(broken).GetTransform().Get()});
              }),
              5);
    EXPECT_NEAR(ends()[1].x, -2.0, 1e-12) << "a refused transform leaves the line";
}

// Symbols: Range is the extent scaled and put at the origin, GetTransform the turn (and mirror)
// about the origin; together they give the corners of the own-frame extent placed in the model.

TEST(Symbol2d, RangeIsTheScaledExtentAtTheOriginUnturned) {
    Scene s;
    const auto placed = s.world.AddSymbol(s.sheet, "Placed",
                                          {.origin = {5, 5},
                                           .angle = 0.3,
                                           .scale = 4.0,
                                           .reflected = true,
                                           .range = Box{{0, -1}, {3, 2}}});
    double r[4] = {};
    // The scaled extent runs from 5 + 4 * 0 = 5 to 5 + 4 * 3 = 17 in x, and from 5 + 4 * -1 = 1 to
    // 5 + 4 * 2 = 13 in y.
    rad2d::Symbol2d(placed).Range(r[0], r[1], r[2], r[3]);
    // The own-frame box (0, -1)-(3, 2) times 4 from (5, 5); the turn and the mirror left out.
    EXPECT_THAT(r, ElementsAre(5.0, 13.0, 17.0, 1.0)) << "low x, high y, high x, low y";
    // The outputs are journaled as they were before the call filled them, hence the zeros.
    EXPECT_EQ(LastCall(s.world), "Symbol2d.Range(0, 0, 0, 0)");
    rad2d::Symbol2d(s.pump).Range(r[0], r[1], r[2], r[3]);
    EXPECT_THAT(r, ElementsAre(9.5, 20.5, 10.5, 19.5)) << "the unit square about (10, 20)";
    // Read by name, as for any drawing object: two opposite corners.
    rad2d::DrawingObject(s.pump).Range(r[0], r[1], r[2], r[3]);
    EXPECT_THAT(r, ElementsAre(9.5, 20.5, 10.5, 19.5));
}

TEST(Symbol2d, GetTransformTurnsAndMirrorsAboutTheOriginWithoutScaling) {
    Scene s;
    const auto symbol = s.world.AddSymbol(
        s.sheet, "S", {.origin = {3, 4}, .angle = kQuarterTurn, .scale = 5.0, .reflected = true});
    const rad2d::Matrix2d matrix = rad2d::Symbol2d(symbol).GetTransform();
    // Goes past the automation members to the mapping itself, so the determinant can be read. The
    // cast to a reference throws if the object is of another type.
    const auto& map = dynamic_cast<const host::Matrix2d&>(*matrix.Get()).Map();
    // With the scale of 5 included, the determinant would be -25.
    EXPECT_NEAR(map.Determinant(), -1.0, 1e-12) << "a mirror and a turn: no scale";
    // The mirror axis and the centre of the turn both pass through the origin (3, 4), so that
    // point must map to itself.
    const Point origin = map.Apply({3, 4});
    EXPECT_NEAR(origin.x, 3.0, 1e-12);
    EXPECT_NEAR(origin.y, 4.0, 1e-12);
    // (4, 4) is mirrored about x = 3 to (2, 4), then turned a quarter about (3, 4) to (3, 3).
    const Point right = map.Apply({4, 4});
    EXPECT_NEAR(right.x, 3.0, 1e-12);
    EXPECT_NEAR(right.y, 3.0, 1e-12);
    EXPECT_TRUE(matrix.HasReflection());
}

// The corners the system computes from Range and GetTransform are the own-frame extent placed
// in the model (scaled, mirrored, turned, moved), for every kind of placement.
struct PlacementCase {
    const char* name;
    // Passed unchanged to AddSymbol; what a case does not set keeps the default, such as the unit
    // square about the origin as its range.
    host::SymbolOptions options;
};

// Names the case in test output.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

// The cases vary turn, mirror, scale and an off-centre range separately and then together, so a
// failing name hints at the step that went wrong.
const PlacementCase kPlacements[] = {
    {"unturned", {.origin = {10, 10}}},
    {"turned", {.origin = {10, 20}, .angle = kQuarterTurn, .scale = 2.0}},
    {"reflected", {.origin = {-3, 7}, .reflected = true, .range = Box{{0, 0}, {2, 1}}}},
    {"scaled", {.origin = {1, 2}, .scale = 0.25, .range = Box{{-4, -2}, {8, 6}}}},
    {"all_at_once",
     {.origin = {6, -2},
      .angle = 2.1,
      .scale = 3.5,
      .reflected = true,
      .range = Box{{-1, 0}, {2, 3}}}},
    {"negative_scale", {.origin = {2, 2}, .angle = 0.4, .scale = -2.0}},
};

class SymbolCorners : public testing::TestWithParam<PlacementCase> {};

TEST_P(SymbolCorners, RangeThroughGetTransformIsTheOwnFrameExtentPlaced) {
    Scene s;
    const auto symbol = s.world.AddSymbol(s.sheet, "S", GetParam().options);
    const host::SymbolGeometry& g = symbol->Geometry();
    // The expected corners come from one mapping that includes the scale, applied to the own-frame
    // extent. The library route splits the same work between Range and GetTransform.
    const host::Affine placement =
        host::Affine::Placement(g.origin, g.angle, g.scale, GetParam().options.reflected);
    const Box& r = g.range;
    // Listed in the box's corner order, named in the symbol's own frame: upper left, upper right,
    // lower right, lower left.
    const Corners own{placement.Apply({r.low.x, r.high.y}), placement.Apply(r.high),
                      placement.Apply({r.high.x, r.low.y}), placement.Apply(r.low)};
    ExpectNear(ModelCornersThroughTheLibrary(s, symbol), own);
    // The symbol's own ModelCorners has to agree with the library route, in the same corner order.
    ExpectNear(symbol->ModelCorners(), own);
}

INSTANTIATE_TEST_SUITE_P(Placements, SymbolCorners, testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Symbol2d, TheCornersTheSystemChecksStayWhereTheyWere) {
    Scene s;
    const auto unit = s.world.AddSymbol(s.sheet, "Unit", {.origin = {10, 10}});
    // Halves are exact in binary and nothing is turned here, so the corners are compared without a
    // tolerance.
    EXPECT_EQ(ModelCornersThroughTheLibrary(s, unit),
              (Corners{Point{9.5, 10.5}, Point{10.5, 10.5}, Point{10.5, 9.5}, Point{9.5, 9.5}}))
        << "exactly, unturned";
}

TEST(Symbol2d, ASymbolOfNoSizeCannotBePlaced) {
    Scene s;
    const auto flat = s.world.AddSymbol(s.sheet, "Flat", {.scale = 0.0});
    // A scale that is not a number is refused like 0, so the check on the scale cannot be a plain
    // comparison with zero.
    const auto odd = s.world.AddSymbol(s.sheet, "Odd", {.scale = std::nan("")});
    EXPECT_FALSE(rad2d::Symbol2d(flat).GetTransform().IsValid());
    EXPECT_FALSE(rad2d::Symbol2d(odd).GetTransform().IsValid());
    double r[4] = {};
    rad2d::Symbol2d(flat).Range(r[0], r[1], r[2], r[3]);
    // Times 0, the extent shrinks to the origin, which is (0, 0) by default. Range still answers
    // although the transform is invalid.
    EXPECT_THAT(r, ElementsAre(0.0, 0.0, 0.0, 0.0)) << "a point at its origin";
}

TEST(Symbol2d, ItsCornersInTheModelAreScaledTurnedAndMoved) {
    Scene s;
    const auto turned = s.world.AddSymbol(
        s.sheet, "Turned", {.origin = {10, 20}, .angle = kQuarterTurn, .scale = 2.0});
    // The unit square doubled reaches 1 each way from the origin. Its upper left (-1, 1) turns to
    // (-1, -1), which placed at (10, 20) is (9, 19).
    const Corners expected{Point{9, 19}, Point{9, 21}, Point{11, 21}, Point{11, 19}};
    ExpectNear(ModelCornersThroughTheLibrary(s, turned), expected);
    ExpectNear(turned->ModelCorners(), expected);
}

// The mirror comes before the turn: mirroring after it would put the corners elsewhere.
TEST(Symbol2d, AReflectedSymbolIsMirroredInItsOwnFrameBeforeTurning) {
    Scene s;
    const auto mirrored =
        s.world.AddSymbol(s.sheet, "Mirrored",
                          {.angle = kQuarterTurn, .reflected = true, .range = Box{{0, 0}, {2, 1}}});
    // The own corner (2, 1) is mirrored to (-2, 1) and then turned to (-1, -2). Turning first
    // would give (-1, 2), and the mirror would then take it to (1, 2).
    ExpectNear(ModelCornersThroughTheLibrary(s, mirrored),
               {Point{-1, 0}, Point{-1, -2}, Point{0, -2}, Point{0, 0}});
}

TEST(Symbol2d, MoveShiftsTheOriginAndEverythingPlacedFromIt) {
    Scene s;
    const rad2d::Symbol2d pump(s.pump);
    double x = 0, y = 0;
    pump.GetOrigin(x, y);
    EXPECT_EQ((Point{x, y}), (Point{10, 20}));
    // Move takes a from point and a to point, and what counts is their difference: (4 - 1, -1 - 1)
    // = (3, -2), which takes (10, 20) to (13, 18). The from point need not be the symbol's origin.
    pump.Move(1, 1, 4, -1);
    pump.GetOrigin(x, y);
    EXPECT_EQ((Point{x, y}), (Point{13, 18}));
    // The second GetOrigin shows 10 and 20 because x and y still held the first answer when they
    // were passed in.
    EXPECT_THAT(s.world.Journal(),
                ElementsAre("Symbol2d.GetOrigin(0, 0)", "Symbol2d.Move(1, 1, 4, -1)",
                            "Symbol2d.GetOrigin(10, 20)"));
    ExpectNear(ModelCornersThroughTheLibrary(s, s.pump),
               {Point{12.5, 18.5}, Point{13.5, 18.5}, Point{13.5, 17.5}, Point{12.5, 17.5}});
    // From here the named member fails with error 440. The symbol must then stay at (13, 18), with
    // no part of the shift applied.
    s.world.FailMember("Symbol2d.Move");
    EXPECT_EQ(ErrorOf([&] { pump.Move(0, 0, 5, 5); }), 440);
    EXPECT_EQ(s.pump->Geometry().origin, (Point{13, 18}));
}

// Smart labels

TEST(SmartLabel, RangeIsTheModelExtentLowThenHigh) {
    Scene s;
    const auto tag = s.world.AddSymbol(s.sheet, "Tag", {.origin = {3, 8}});
    const auto set = s.world.AddSmartLabel(s.sheet, "Set", {.range = Box{{1, 2}, {6, 4}}});
    const auto around = s.world.AddSmartLabel(s.sheet, "Around", {.held = {tag, s.pump}});
    const auto empty = s.world.AddSmartLabel(s.sheet, "Empty", {.origin = {7, 7}});
    // A range that was set is returned as it is. Without one, the label measures what it holds,
    // and with nothing held it falls back to its origin.
    const std::pair<std::shared_ptr<host::SmartLabel>, std::array<double, 4>> cases[] = {
        {set, {1, 2, 6, 4}},
        {around, {2.5, 7.5, 10.5, 20.5}},  // the held origins (3, 8) and (10, 20), grown by 0.5
        {empty, {6.5, 6.5, 7.5, 7.5}},     // nothing held: 1 by 1 about its origin
    };
    for (const auto& [label, expected] : cases) {
        SCOPED_TRACE(label->Name());
        std::array<double, 4> r{};
        rad2d::SmartLabel(label).Range(r[0], r[1], r[2], r[3]);
        // The order is low x, low y, high x, high y, unlike a symbol's Range, which gives the high
        // y second.
        EXPECT_EQ(r, expected);
        EXPECT_EQ(LastCall(s.world), "SmartLabel.Range(0, 0, 0, 0)");
    }
}

TEST(SmartLabel, MoveTakesWhatItHoldsAlongButNotWhatItWatches) {
    Scene s;
    const auto tank = s.world.AddSymbol(s.sheet, "Tank", {.origin = {0, 0}});
    const auto inner = s.world.AddSmartLabel(s.sheet, "Inner", {.origin = {1, 1}});
    // The label holds a symbol and another label and watches a third object, so one move shows
    // which links carry it along.
    const auto outer = s.world.AddSmartLabel(s.sheet, "Outer",
                                             {.held = {s.pump, inner},
                                              .watched = {tank},
                                              .origin = {2, 3},
                                              .range = Box{{0, 0}, {4, 4}}});
    const rad2d::SmartLabel label(outer);
    double x = 0, y = 0;
    label.GetOrigin(x, y);
    EXPECT_EQ((Point{x, y}), (Point{2, 3}));
    label.Move(2, 3, 7, 1);  // by (5, -2)
    label.GetOrigin(x, y);
    EXPECT_EQ((Point{x, y}), (Point{7, 1}));
    // The held symbol moves by the label's shift, not to the label's target: (10, 20) plus (5, -2)
    // is (15, 18).
    EXPECT_EQ(s.pump->Geometry().origin, (Point{15, 18}));
    EXPECT_EQ(inner->Origin(), (Point{6, -1}));
    // Watching makes no claim on the position, so the tank stays at its origin.
    EXPECT_EQ(tank->Geometry().origin, (Point{0, 0}));
    // A range that was set explicitly is in model coordinates, so it has to shift together with
    // the origin.
    EXPECT_EQ(outer->Range(), (Box{{5, -2}, {9, 2}}));
    // Only the label's own calls are journaled.
    EXPECT_THAT(s.world.Journal(),
                ElementsAre("SmartLabel.GetOrigin(0, 0)", "SmartLabel.Move(2, 3, 7, 1)",
                            "SmartLabel.GetOrigin(2, 3)"));
}

TEST(SmartLabel, ALabelCannotEndUpHoldingItself) {
    Scene s;
    const auto inner = s.world.AddSmartLabel(s.sheet, "Inner");
    const auto outer = s.world.AddSmartLabel(s.sheet, "Outer", {.held = {inner}});
    const auto top = s.world.AddSmartLabel(s.sheet, "Top", {.held = {outer}});
    // The outer label already holds the inner one, so putting it inside the inner one would close
    // a loop.
    EXPECT_THROW(s.world.PutInLabel(inner, outer), std::invalid_argument);
    // The same loop over two levels: the check has to follow the chain of holders, not just the
    // direct one.
    EXPECT_THROW(s.world.PutInLabel(inner, top), std::invalid_argument);
    // The refused calls must leave the parents alone: the top label is still on the sheet and the
    // outer one still inside the top.
    EXPECT_EQ(rad2d::DrawingObject(top).Parent(), ObjectPtr(s.sheet));
    EXPECT_EQ(rad2d::DrawingObject(outer).Parent(), ObjectPtr(top));
}

TEST(DrawingObject, ObjectsWithoutAPlacementHaveAPlainTransform) {
    Scene s;
    const auto connector = s.world.AddConnector(s.sheet, "C");
    const auto mirrored = s.world.AddText(s.sheet, "T", {.reflected = true});
    // A connector has no origin or angle to place it by, yet it answers with a valid, unmirrored
    // matrix, so a caller can treat it like other drawing objects.
    const rad2d::Matrix2d plain = rad2d::DrawingObject(connector).GetTransform();
    EXPECT_TRUE(plain.IsValid());
    EXPECT_FALSE(plain.HasReflection());
    EXPECT_TRUE(rad2d::DrawingObject(mirrored).GetTransform().HasReflection());
    // GetOrigin, unlike GetTransform, is not a member the connector has, so the call by name fails
    // with 438.
    EXPECT_EQ(ErrorOf([&] {
                  double x = 0, y = 0;
                  rad2d::DrawingObject(connector).GetOrigin(x, y);
              }),
              438);
}

}  // namespace
