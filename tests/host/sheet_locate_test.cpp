// Line geometries that measure and intersect, circles, the vertex editing of line strings, and
// locating on a sheet: what a leader-vertex edit and the leader commands read of the host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/rad2d.h"
#include "scene.h"

namespace {

using host::Point;
using host_test::ErrorOf;
using host_test::Scene;
using platform::ObjectPtr;
using platform::VariantArray;
using testing::ElementsAre;

rad2d::GeometryServices Geometry(Scene& s) {
    return rad2d::GeometryServices(s.world.DrawingApplication()->Geometry());
}

// The line is bounded unless infinite is true. Setting the flag after the definition is a free
// choice, since a definition leaves it alone.
rad2d::LineGeometry2d Line(Scene& s, Point a, Point b, bool infinite = false) {
    const rad2d::LineGeometry2d line = Geometry(s).CreateLineGeometry2d();
    line.DefineBy2Points(a.x, a.y, b.x, b.y);
    if (infinite) {
        line.Infinite(true);
    }
    return line;
}

// Holds what one Intersect call hands back. The reported count is kept apart from the points,
// because the two can disagree when the world is given a count surplus.
struct Met {
    int32_t count = 0;
    std::vector<Point> points;
    std::vector<bool> touches;
    int32_t lowerBound = 0;
};

// Both arrays go in already holding one made-up crossing, so an empty result proves that the call
// cleared them and didn't just leave them untouched.
Met Intersect(const rad2d::LineGeometry2d& line, const platform::Dispatch& other) {
    Met met;
    VariantArray coordinates{1, {0.0, 0.0}};
    VariantArray flags{1, {false, false}};
    line.Intersect(other, met.count, coordinates, flags);
    met.lowerBound = coordinates.lowerBound;
    // Coordinates lie flat as x, y, x, y, so the loop steps by two. Testing i + 1 against the size
    // also covers the empty array, where size() - 1 would wrap round because it is unsigned.
    for (size_t i = 0; i + 1 < coordinates.items.size(); i += 2) {
        met.points.push_back(Point{coordinates.items[i].ToR8(), coordinates.items[i + 1].ToR8()});
    }
    for (const auto& flag : flags.items) {
        met.touches.push_back(flag.ToBool());
    }
    return met;
}

// Line geometries

TEST(MeasuredLine, InfiniteStaysAcrossLaterDefinitions) {
    Scene s;
    const rad2d::LineGeometry2d line = Geometry(s).CreateLineGeometry2d();
    EXPECT_FALSE(line.Infinite());
    line.Infinite(true);
    line.DefineBy2Points(0, 0, 1, 0);
    line.DefineByPointAngleLength(0, 0, 1.5707963267948966, 1.0);
    EXPECT_TRUE(line.Infinite());
    // Reading the property is journaled too, so the last entry is the read just above and not a
    // definition.
    EXPECT_EQ(s.world.Journal().back(), "LineGeometry2d.Infinite");
}

TEST(MeasuredLine, MeasuresToTheSegmentOrTheWholeLineAndGivesTheFoot) {
    Scene s;
    struct Case {
        bool infinite;
        Point p;
        double distance;
        double param;
        Point foot;
    };
    const std::vector<Case> cases{
        {false, {2, 3}, 3.0, 0.5, {2, 0}},  // above the middle
        {false, {7, 4}, 5.0, 1.0, {4, 0}},  // beyond the end: measured to it
        {true, {7, 4}, 4.0, 1.75, {7, 0}},  // the whole line
        {true, {-2, -1}, 1.0, -0.5, {-2, 0}},
    };
    // The parameter is the fraction of the way from start to end. For x = 7 on the line from 0 to
    // 4 it is 7 / 4 = 1.75 when unbounded. Bounded, it is held at 1, and the distance runs to (4,
    // 0): the root of 3² + 4² is 5. The odd starting values of param and foot make an output that
    // was never written fail the check.
    for (const Case& c : cases) {
        const rad2d::LineGeometry2d line = Line(s, {0, 0}, {4, 0}, c.infinite);
        double param = -9;
        EXPECT_DOUBLE_EQ(line.MinDistanceFromPoint(c.p.x, c.p.y, param), c.distance);
        EXPECT_DOUBLE_EQ(param, c.param);
        Point foot{-99, -99};
        line.GetPointFromParameter(param, foot.x, foot.y);
        EXPECT_EQ(foot, c.foot);
    }
    double x = 0;
    double y = 0;
    // Parameter 1.5 would lie at x = 6, past the end at 4. A bounded line refuses it with error 5,
    // while the unbounded case above accepts 1.75.
    EXPECT_EQ(ErrorOf([&] {
                  Line(s, {0, 0}, {4, 0}).GetPointFromParameter(1.5, x, y);
              }),
              5)
        << "off a bounded line";
    double param = 7;
    // From (1, 1) to (4, 5) is 3 across and 4 up, hence 5. With no length to divide by, the
    // parameter comes back as 0 in place of the 7 it started with.
    EXPECT_DOUBLE_EQ(Line(s, {1, 1}, {1, 1}).MinDistanceFromPoint(4, 5, param), 5.0);
    EXPECT_EQ(param, 0.0) << "a line of no length is measured from its point";
}

TEST(MeasuredLine, IntersectFindsCrossingsWithinBoundsAndCountsCoordinates) {
    Scene s;
    const auto services = Geometry(s);
    const rad2d::LineGeometry2d horizontal = Line(s, {0, 0}, {10, 0});

    Met met = Intersect(horizontal, Line(s, {3, -1}, {3, 1}));
    EXPECT_EQ(met.count, 2) << "two coordinates per crossing";
    EXPECT_EQ(met.lowerBound, 1);
    EXPECT_THAT(met.points, ElementsAre(Point{3, 0}));
    EXPECT_THAT(met.touches, ElementsAre(false));

    met = Intersect(horizontal, Line(s, {3, 1}, {3, 2}));
    EXPECT_EQ(met.count, 0) << "a bounded segment that stops short";
    EXPECT_TRUE(met.points.empty()) << "the arrays come back empty";
    // The segment itself starts at y = 1, above the horizontal line, but its extension downwards
    // reaches (3, 0).
    met = Intersect(horizontal, Line(s, {3, 1}, {3, 2}, true));
    EXPECT_THAT(met.points, ElementsAre(Point{3, 0})) << "the other line unbounded";
    met = Intersect(Line(s, {0, 0}, {1, 0}, true), Line(s, {30, -1}, {30, 1}));
    EXPECT_THAT(met.points, ElementsAre(Point{30, 0})) << "this line unbounded";
    EXPECT_EQ(Intersect(horizontal, Line(s, {0, 1}, {10, 1}, true)).count, 0) << "parallel";
    // The shared stretch from x = 2 to x = 5 has no single crossing point, so it counts as none;
    // its ends are not reported either.
    EXPECT_EQ(Intersect(horizontal, Line(s, {2, 0}, {5, 0})).count, 0) << "overlapping";

    // A line string: each segment, a shared vertex once, an end touching.
    auto string = std::make_shared<host::LineStringGeometry2d>(
        s.world.CallLog(), std::vector<Point>{{1, 2}, {2, 0}, {3, 2}, {4, -2}});
    // The vertex (2, 0) ends one segment and starts the next, yet it comes back once, flagged as a
    // touch. The last segment falls from y = 2 to y = -2 and so crosses halfway between x = 3 and
    // x = 4, at 3.5. Two points make a count of 4.
    met = Intersect(horizontal, platform::Dispatch(string));
    EXPECT_THAT(met.points, ElementsAre(Point{2, 0}, Point{3.5, 0}));
    EXPECT_THAT(met.touches, ElementsAre(true, false));
    EXPECT_EQ(met.count, 4);

    // A box: its edges.
    const rad2d::BoxGeometry2d box = services.CreateBoxGeometry2d();
    box.DefineByRange(4, -1, 6, 1);
    // The crossing at x = 6 comes before the one at x = 4, so box results don't follow the
    // direction of the line. ElementsAre checks the order as well as the values.
    met = Intersect(horizontal, box);
    EXPECT_THAT(met.points, ElementsAre(Point{6, 0}, Point{4, 0}));

    // A circle: two crossings in order along the line, a tangent, none; bounds hold.
    const rad2d::CircleGeometry2d circle = services.CreateCircleGeometry2d();
    // The centre lies 3 above the line, so half the chord is the root of 25 - 9, which is 4,
    // giving x = 5 - 4 and 5 + 4. The shorter line below ends at x = 5 and loses the second
    // crossing. Radius 3 equals the distance and leaves one touching point; radius 2 falls short.
    circle.DefineByCenterRadius(5, 3, 5);
    EXPECT_THAT(Intersect(horizontal, circle).points, ElementsAre(Point{1, 0}, Point{9, 0}));
    EXPECT_THAT(Intersect(Line(s, {0, 0}, {5, 0}), circle).points, ElementsAre(Point{1, 0}));
    circle.DefineByCenterRadius(5, 3, 3);
    met = Intersect(horizontal, circle);
    EXPECT_THAT(met.points, ElementsAre(Point{5, 0}));
    EXPECT_THAT(met.touches, ElementsAre(true));
    circle.DefineByCenterRadius(5, 3, 2);
    EXPECT_EQ(Intersect(horizontal, circle).count, 0);

    // A point geometry: met when on the line.
    EXPECT_EQ(Intersect(horizontal, rad2d::DrawingObject(s.pump).GetGeometry()).count, 0);
    // The pump's origin is (10, 20), so this line at y = 20 runs through it and one point is met,
    // again counted as two coordinates.
    EXPECT_EQ(
        Intersect(Line(s, {0, 20}, {20, 20}), rad2d::DrawingObject(s.pump).GetGeometry()).count, 2);

    int32_t count = 0;
    VariantArray coordinates;
    VariantArray flags;
    // No object at all raises 91, while an object that is not a geometry, here the sheet, raises
    // 13.
    EXPECT_EQ(
        ErrorOf([&] { horizontal.Intersect(platform::Dispatch(), count, coordinates, flags); }),
        91);
    EXPECT_EQ(ErrorOf([&] {
                  horizontal.Intersect(platform::Dispatch(s.sheet), count, coordinates, flags);
              }),
              13);
}

TEST(MeasuredLine, ACountSurplusOverstatesTheArrays) {
    Scene s;
    s.world.SetIntersectCountSurplus(6);
    // The one crossing gives 2 coordinates and the surplus adds 6, making 8, while the arrays
    // still hold a single pair. Code that loops up to the count would run past the end of them, so
    // the array size has to set the limit.
    const Met met = Intersect(Line(s, {0, 0}, {10, 0}), Line(s, {3, -1}, {3, 1}));
    EXPECT_EQ(met.count, 8);
    EXPECT_EQ(met.points.size(), 1u);
}

// Vertex editing of line strings

TEST(VertexEditing, InsertMoveAndDeleteCountFromOne) {
    Scene s;
    const auto line =
        s.world.AddLineString(s.sheet, "Line", {.vertices = {{0, 0}, {4, 0}, {4, 4}}});
    const rad2d::LineString2d string(line);
    // The new vertex takes the number given and pushes the later ones up by one. That makes four
    // vertices, so number 5 in the next call is one past the last and appends.
    string.InsertVertex(2, 2, 1);
    string.InsertVertex(5, 9, 9);  // after the last
    EXPECT_THAT(line->Vertices(),
                ElementsAre(Point{0, 0}, Point{2, 1}, Point{4, 0}, Point{4, 4}, Point{9, 9}));
    string.MoveVertex(1, -1, -1);
    string.DeleteVertex(3);
    EXPECT_THAT(line->Vertices(),
                ElementsAre(Point{-1, -1}, Point{2, 1}, Point{4, 4}, Point{9, 9}));
    EXPECT_EQ(string.VertexCount(), 4);
    EXPECT_EQ(s.world.Journal().back(), "LineString2d.VertexCount");

    // With four vertices left, an insertion at 5 would still append, so 6 is the first number too
    // high for it. Moving needs a vertex that exists and already fails at 5.
    EXPECT_EQ(ErrorOf([&] { string.InsertVertex(0, 1, 1); }), 9);
    EXPECT_EQ(ErrorOf([&] { string.InsertVertex(6, 1, 1); }), 9);
    EXPECT_EQ(ErrorOf([&] { string.MoveVertex(5, 1, 1); }), 9);
    EXPECT_EQ(ErrorOf([&] { string.DeleteVertex(0); }), 9);
    // Numbers close up after a deletion, so deleting 1 twice removes (-1, -1) and then (2, 1). The
    // third attempt names a valid vertex, which is why it raises 5 and not the 9 of a bad number.
    string.DeleteVertex(1);
    string.DeleteVertex(1);
    EXPECT_EQ(ErrorOf([&] { string.DeleteVertex(1); }), 5) << "a line string keeps two vertices";
    EXPECT_THAT(line->Vertices(), ElementsAre(Point{4, 4}, Point{9, 9}));
}

// Locating

std::vector<ObjectPtr> Items(const rad2d::Collection& collection) {
    std::vector<ObjectPtr> items;
    for (int32_t i = 1; i <= collection.Count(); ++i) {
        items.push_back(collection.Item(i));
    }
    return items;
}

TEST(SheetLocate, AnswersATreeOfWhatLiesWithinTheTolerance) {
    Scene s;  // the pump's extent: (9.5, 19.5)-(10.5, 20.5)
    const auto label = s.world.AddSmartLabel(
        s.sheet, "Tag", {.range = host::Box{{11, 19}, {14, 21}}, .leaders = {{{11, 20}, {5, 20}}}});
    const auto inside = s.world.AddLineString(s.sheet, "Inner", {.vertices = {{12, 20}, {13, 20}}});
    s.world.PutInLabel(label, inside);
    const auto far = s.world.AddLineString(s.sheet, "Far", {.vertices = {{0, 0}, {1, 0}}});
    const auto leader = s.world.LeadersOf(label).front();

    const rad2d::Sheet sheet(s.sheet);
    rad2d::LocateTree tree;
    // The pump's edge at x = 10.5 and the label's at x = 11 are each 0.25 away, and the leader
    // runs straight through the point. The inner line starts at x = 12, which is 1.25 away and
    // beyond the tolerance.
    sheet.Locate(10.75, 20, 0.5, platform::Dispatch(), tree);
    // In the sheet's order: the pump, the label with what it holds near, its leader.
    EXPECT_THAT(Items(tree.Objects()),
                ElementsAre(ObjectPtr(s.pump), ObjectPtr(label), ObjectPtr(leader)));
    // Passing no parent asks for the top level of the tree.
    EXPECT_THAT(Items(tree.Children(platform::Dispatch())),
                ElementsAre(ObjectPtr(s.pump), ObjectPtr(label), ObjectPtr(leader)));
    EXPECT_TRUE(Items(tree.Children(ObjectPtr(label))).empty()) << "its inner line is too far";

    // The same tree variable is filled afresh by each Locate, so the pump and the leader are gone.
    // Objects lists every hit flat, the inner line included, while Children shows that line
    // beneath its label.
    sheet.Locate(12.5, 20.25, 0.5, platform::Dispatch(), tree);
    EXPECT_THAT(Items(tree.Objects()), ElementsAre(ObjectPtr(label), ObjectPtr(inside)));
    EXPECT_THAT(Items(tree.Children(ObjectPtr(label))), ElementsAre(ObjectPtr(inside)));
    // A located object that holds nothing gives an empty collection, as the label did above; an
    // object that was not located raises 5.
    EXPECT_EQ(ErrorOf([&] { tree.Children(ObjectPtr(far)); }), 5) << "no node of the tree";

    const auto box = s.world.AddTextBox(s.sheet, "Note", host::Box{{30, 30}, {34, 32}});
    s.world.AddText(s.sheet, "Plain");
    // The box ends at x = 34, exactly 1 from the point, so a distance equal to the tolerance still
    // counts.
    sheet.Locate(35, 31, 1, platform::Dispatch(), tree);
    EXPECT_THAT(Items(tree.Objects()), ElementsAre(ObjectPtr(box))) << "a text box by its range";

    sheet.Locate(50, 50, 1, platform::Dispatch(), tree);
    EXPECT_EQ(tree.Objects().Count(), 0);
    // Reading the tree above adds two entries after the Locate, which puts that call third from
    // the end. A missing filter is journaled as Nothing.
    EXPECT_EQ(s.world.FindPrefix("Sheet.Locate(50, 50, 1, Nothing"), s.world.Journal().size() - 3);
}

TEST(SheetLocate, TheFilterChoosesTheKindsAndHoldersGiveWayToWhatTheyHold) {
    Scene s;
    const auto label =
        s.world.AddSmartLabel(s.sheet, "Tag", {.range = host::Box{{11, 19}, {14, 21}}});
    const auto inside = s.world.AddLineString(s.sheet, "Inner", {.vertices = {{12, 20}, {13, 20}}});
    s.world.PutInLabel(label, inside);
    const rad2d::LocateFilter filter =
        rad2d::Application(s.world.DrawingApplication()).LocateFilter();
    // Only line strings pass now, so the label is left out and its inner line moves up to the top
    // level. Reset lets the label in again, and the second Locate finds both.
    s.world.SetLocateFilterTypes({rad2d::kTypeLineString});

    rad2d::LocateTree tree;
    rad2d::Sheet(s.sheet).Locate(12.5, 20, 0.5, filter, tree);
    EXPECT_THAT(Items(tree.Children(platform::Dispatch())), ElementsAre(ObjectPtr(inside)));
    filter.Reset();
    rad2d::Sheet(s.sheet).Locate(12.5, 20, 0.5, filter, tree);
    EXPECT_THAT(Items(tree.Objects()), ElementsAre(ObjectPtr(label), ObjectPtr(inside)));
    EXPECT_EQ(
        ErrorOf([&] { rad2d::Sheet(s.sheet).Locate(0, 0, 1, platform::Dispatch(s.sheet), tree); }),
        13);
}

}  // namespace
