// What smart labels, their graphics, connectors and the highlight set offer the label gestures:
// watches and key points, automatic connection, connectors' routes, texts with a range,
// groups, straight lines, geometry transforms, the highlight set, and displays made on demand
// that record geometries and pictures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
using testing::ElementsAre;

// Members are initialized in the order they are declared, after the Scene base: the label watches
// pipe and the wrapper takes tag, so this order must be kept.
struct LabelScene : Scene {
    // An L-shaped route, 10 to the right and then 10 up; the distances and moved coordinates below
    // follow from these points.
    std::shared_ptr<host::Connector> pipe = world.AddConnector(
        sheet, "Pipe", {.proxyType = 3, .vertices = {{0, 0}, {10, 0}, {10, 10}}});
    std::shared_ptr<host::SmartLabel> tag =
        world.AddSmartLabel(sheet, "Tag", {.proxyType = 5, .watched = {pipe}, .origin = {4, 4}});
    rad2d::SmartLabel label{tag};
    rad2d::Application app{world.DrawingApplication()};
};

TEST(LabelGraphicsTest, KeyPointsAndAutoConnectOfALabel) {
    LabelScene s;
    EXPECT_TRUE(s.label.AutoConnect());
    s.label.AutoConnect(false);
    EXPECT_FALSE(s.tag->AutoConnect());
    EXPECT_EQ(s.world.Journal().back(), "SmartLabel.AutoConnect = False");

    double x = 0;
    double y = 0;
    s.label.GetKeyPoint(2, x, y);  // the origin until one is set
    EXPECT_EQ(Point(x, y), Point(4, 4));
    // Only point 2 falls back to the origin. Point 3 raises 5 until SetKeyPoint gives it a place,
    // after which it reads back as set.
    EXPECT_EQ(ErrorOf([&] { s.label.GetKeyPoint(3, x, y); }), 5);
    s.label.SetKeyPoint(3, 7.5, 0);
    EXPECT_EQ(s.world.Journal().back(), "SmartLabel.SetKeyPoint(3, 7.5, 0)");
    s.label.GetKeyPoint(3, x, y);
    EXPECT_EQ(Point(x, y), Point(7.5, 0));
    // Watched objects are numbered from 1.
    EXPECT_EQ(s.label.GetWatch(1), ObjectPtr(s.pipe));
}

TEST(LabelGraphicsTest, AConnectorsRouteIsALineStringWhoseParentIsTheConnector) {
    LabelScene s;
    const rad2d::DrawingObject route = rad2d::Connector(s.pipe).LineString();
    ASSERT_EQ(route.Get(), ObjectPtr(s.world.RouteOf(s.pipe)));
    EXPECT_EQ(route.Type(), rad2d::kTypeLineString);
    EXPECT_EQ(route.Parent(), ObjectPtr(s.pipe));
    EXPECT_EQ(rad2d::DrawingObject(route.Parent()).Type(), rad2d::kTypeConnector);
    // Both measure the same route.
    for (const ObjectPtr& owner : {ObjectPtr(s.pipe), route.Get()}) {
        // The connector and its line string are asked in turn and must give the same answers.
        const rad2d::Geometry2d geometry = rad2d::DrawingObject(owner).GetGeometry();
        double t = 0;
        // The nearest part of the route is the upright segment at x = 10, so (12, 5) lies 2 away.
        // The call also fills t, which the next call turns back into the nearest point, (10, 5).
        EXPECT_DOUBLE_EQ(geometry.MinDistanceFromPoint(12, 5, t), 2.0);
        double cx = 0;
        double cy = 0;
        geometry.GetPointFromParameter(t, cx, cy);
        EXPECT_EQ(Point(cx, cy), Point(10, 5));
    }
    // The route is not one of the sheet's own objects.
    EXPECT_FALSE(s.sheet->Objects()->Contains(s.world.RouteOf(s.pipe)));
    // Up the chain from the connector: its sheet, which answers a type of its own.
    const rad2d::DrawingObject sheet = rad2d::DrawingObject(s.pipe).Parent();
    EXPECT_EQ(sheet.Get(), ObjectPtr(s.sheet));
    EXPECT_EQ(sheet.Type(), host::kTypeSheet);
}

TEST(LabelGraphicsTest, TextsGroupsAndLinesMoveWithTheLabelThatHoldsThem) {
    LabelScene s;
    const auto text = s.world.AddTextBox(s.sheet, "Caption", {{1, 2}, {5, 3}});
    const auto group = s.world.AddGroup(s.sheet, "Frame");
    const auto line = s.world.AddLine(s.sheet, "Rule", {0, 0}, {2, 0});
    // The line is held by the group and the group by the label, so the label lists two objects,
    // text and group, and the line is reached only through the group.
    s.world.PutInGroup(group, line);
    s.world.PutInLabel(s.tag, text);
    s.world.PutInLabel(s.tag, group);

    const rad2d::Collection held = s.label.DrawingObjects();
    ASSERT_EQ(held.Count(), 2);
    EXPECT_EQ(rad2d::DrawingObject(held.Item(1)).Type(), rad2d::kTypeTextBox);
    const rad2d::DrawingObject frame = held.Item(2);
    EXPECT_EQ(frame.Type(), rad2d::kTypeGroup);
    EXPECT_EQ(frame.DrawingObjects().Item(1), ObjectPtr(line));
    EXPECT_EQ(line->ParentObject(), ObjectPtr(group));

    // Moves from the first point to the second: (4, 4) to (5, 6) shifts everything held by (1, 2).
    s.label.Move(4, 4, 5, 6);
    double r[4] = {};
    // The text's range (1, 2)-(5, 3) becomes (2, 4)-(6, 5), returned as low x, low y, high x, high
    // y.
    rad2d::TextBox2d(text).Range(r[0], r[1], r[2], r[3]);
    EXPECT_THAT(r, ElementsAre(2, 4, 6, 5));
    // The line moved too, from (0, 0)-(2, 0), which shows that the shift goes down through the
    // group.
    EXPECT_EQ(host::DescribeGeometry(rad2d::DrawingObject(line).GetGeometry()),
              "LineGeometry2d (1, 2)-(3, 2)");
}

TEST(LabelGraphicsTest, TranslateMakesTheMatrixThatTranslationAndGeometriesFollowIt) {
    LabelScene s;
    const rad2d::GeometryServices services = s.app.GeometryServices();
    const rad2d::Matrix2d matrix = services.CreateMatrix2d();
    matrix.Translate(5, 0);
    matrix.Translate(1, 2);  // replaces the first
    const rad2d::Geometry2d route = rad2d::DrawingObject(s.pipe).GetGeometry();
    // Changes this geometry in place. Had the two translations added up, the shift would be (6, 2)
    // and the route would start at (6, 2) instead of (1, 2).
    route.Transform(matrix);
    EXPECT_EQ(host::DescribeGeometry(route.Get()), "LineStringGeometry2d (1, 2)-(11, 2)-(11, 12)");
    // The connector keeps its own route.
    EXPECT_EQ(s.pipe->Vertices().front(), Point(0, 0));
}

TEST(LabelGraphicsTest, TheHighlightSetIsOneSetThatAddsEachObjectOnce) {
    LabelScene s;
    const rad2d::HighlightSet set = s.app.HighlightSet();
    // Asking again answers the same object, so what is added through one wrapper is seen through
    // another.
    EXPECT_EQ(set.Get(), s.app.HighlightSet().Get());
    set.Add(s.pipe);
    set.Add(s.pipe);
    set.Add(s.world.RouteOf(s.pipe));
    EXPECT_EQ(s.world.Highlights()->Describe(), "Connector Pipe, LineString2d Pipe.Route");
    // AddCount counts the calls, repeats included: three adds, though the set holds two objects.
    EXPECT_EQ(s.world.Highlights()->AddCount(), 3);
    // A null object raises 91 and adds nothing.
    EXPECT_EQ(ErrorOf([&] { set.Add(nullptr); }), 91);
    set.Clear();
    EXPECT_EQ(s.world.Highlights()->Describe(), "nothing");
}

TEST(LabelGraphicsTest, DisplaysMadeOnDemandRecordGeometriesAndPictures) {
    LabelScene s;
    const rad2d::DynamicsDisplay shared = s.app.DynamicsDisplay();
    // Each display keeps its own contents. In the world's list the shared one is at index 0 and
    // this private one at index 1.
    const rad2d::DynamicsDisplay own = s.app.AddDynamicsDisplay2d();
    ASSERT_EQ(s.world.DynamicsDisplayCount(), 2);
    EXPECT_FALSE(s.world.DynamicsDisplays()[0]->Private());
    EXPECT_TRUE(s.world.DynamicsDisplays()[1]->Private());

    const rad2d::Geometry2d geometry = rad2d::DrawingObject(s.pipe).GetGeometry();
    // The description writes numbers in decimal: 0xC0C0C0 appears as 12632256.
    own.AddGeometry(geometry, 0xC0C0C0, 0, 0);
    // The arguments left out here are recorded as Empty, the last two in the brackets of the
    // description.
    own.AddPicture(1, 2, "glyph", 1);
    shared.AddPicture(3, 4, "cross", 1, 0xFFFFFF);
    own.Display();
    EXPECT_EQ(s.world.DynamicsDisplays()[1]->Describe(),
              "no handles, 1 geometry: LineStringGeometry2d (0, 0)-(10, 0)-(10, 10) [12632256, "
              "0, 0], 1 picture: \"glyph\" (1, 2) [1, Empty, Empty], private, shown");
    // Stored as decimal text: 0xFFFFFF is 16777215.
    EXPECT_EQ(s.world.DynamicsDisplays()[0]->Pictures().at(0).arguments[2], "16777215");
    own.Clear();
    EXPECT_TRUE(s.world.DynamicsDisplays()[1]->Pictures().empty());
    // Clearing the private display leaves the shared one's picture in place.
    EXPECT_EQ(s.world.DynamicsDisplays()[0]->Pictures().size(), 1u);
}

}  // namespace
