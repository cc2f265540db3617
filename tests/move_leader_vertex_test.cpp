// The leader-vertex edit played directly: its snapping rules in their order with their glyphs
// and texts, the crossing search, the press, the pointer steps and the release with the walk
// that deletes colinear vertices, its refusals and its failures.
#include "label/move_leader_vertex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/errorservices.h"
#include "services/app_services.h"
#include "tests/command_fixture.h"
#include "tests/recording_state.h"

namespace orvex {
namespace {

using host::Point;
using testing::CommandFixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Post's leader runs (112, 100) (140, 100) (140, 140) (180, 140); W5 has a locate tolerance of
// exactly 6.25 and a pointer square of 9 by 12 model units.
class LeaderVertexTest : public CommandFixture {
  protected:
    // The order matters: the services are read from the control of a command that is already
    // running, and the reports are cleared last, so that a test's ReportList holds only what its
    // own steps cause.
    void SetUp() override {
        user.StartCommand();
        world.SetActiveWindow(Window());
        services = ucModifyTestAccess::Services(*Control());
        // The state an edit hands control back to at the release. It records the calls it
        // receives, so a test can check both which state comes next and what the edit asked of the
        // state before it.
        previous = std::make_shared<testing::CRecordingState>();
        world.ClearReports();
    }

    std::shared_ptr<host::SheetWindow> Window() const { return scene.windows.at("W5"); }
    std::shared_ptr<host::SmartLabel> Label(const std::string& name) const {
        return std::static_pointer_cast<host::SmartLabel>(Object(name));
    }
    std::shared_ptr<host::LineString2d> Leader(const std::string& label) const {
        return world.LeadersOf(Label(label)).front();
    }
    // A label of the yard with one leader and a proxy of its own.
    std::shared_ptr<host::SmartLabel> AddLabel(const std::string& name,
                                               std::vector<Point> vertices) {
        host::LabelOptions options;
        options.proxyType = 5;
        // The counter is raised before use, so the first label a test adds gets id 1391 and the
        // next 1392.
        options.id = "139" + std::to_string(++labels);
        // The origin is copied from the first vertex before the list is moved into the leaders on
        // the next line; after the move the list could no longer be relied on to have a first
        // element.
        options.origin = vertices.front();
        options.leaders = {std::move(vertices)};
        const auto label = world.AddSmartLabel(Window()->ShownSheet(), name, options);
        // Registered under its name, the label can be passed by name to Begin, Leader and Commits
        // like the scene's own labels.
        scene.objects[name] = label;
        return label;
    }

    // A new edit of vertex index of the label's leader, started as a modify state starts it;
    // with insertAt, an edit that first inserts a vertex there.
    std::shared_ptr<CMoveLeaderVertex> Begin(const std::string& label, int32_t index,
                                             std::optional<Point> insertAt = {}) {
        auto edit = std::make_shared<CMoveLeaderVertex>();
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function without a
        // value and cannot stand in one that returns the edit.
        EXPECT_TRUE(edit->Initialise(services, user.MouseControl(), previous));
        edit->SelectedObject(Object(label));
        const rad2d::LineString2d leader(Leader(label));
        if (insertAt) {
            // The index is the place the new vertex will take, counted from 1. On Post, 3 with
            // (140, 120) puts it between (140, 100) and (140, 140), and the old vertex 3 becomes
            // vertex 4.
            edit->InitialiseInsertVertex(leader, index, insertAt->x, insertAt->y);
        } else {
            edit->InitMoveVertex(leader, index);
        }
        return edit;
    }
    StatePtr Down(CMoveLeaderVertex& edit, Point p) {
        // The displays made so far belong to earlier edits or to the command. Noting their number
        // before the press lets Band skip them and read only those that this press and later steps
        // make.
        bandFrom = world.DynamicsDisplays().size();
        return edit.MouseDown(1, 0, p.x, p.y, 0, Window(), 0, nullptr);
    }
    StatePtr Move(CMoveLeaderVertex& edit, Point p) {
        return edit.MouseMove(0, 0, p.x, p.y, 0, Window(), 0, nullptr);
    }
    // The release with the pointer at p in W5 (a whole pixel there: x = 60 + 0.75 k).
    StatePtr Up(CMoveLeaderVertex& edit, Point p) {
        int32_t x = 0;
        int32_t y = 0;
        Window()->ToWindow(p, x, y);
        // The edit asks for the cursor position at the release, so the event's coordinates alone
        // would not place the vertex. The point passes through whole pixels on the way: 159.75 is
        // 60 + 0.75 * 133 and comes back unchanged, while 160 lies between two pixels.
        world.SetCursorPos(x, y);
        return edit.MouseUp(1, 0, p.x, p.y, 0, Window(), 0, nullptr);
    }

    // The command's shared display, which shows the glyphs.
    host::DynamicsDisplay& Glyphs() const {
        return *std::dynamic_pointer_cast<host::DynamicsDisplay>(services->DynamicsDisplay().Get());
    }
    std::vector<std::string> GlyphPictures() const {
        std::vector<std::string> pictures;
        for (const auto& picture : Glyphs().Pictures()) {
            pictures.push_back(picture.picture);
        }
        return pictures;
    }
    // What the rubber band's displays (made at the last press) hold.
    std::vector<std::string> Band() const {
        std::vector<std::string> band;
        const auto& displays = world.DynamicsDisplays();
        // The order is that of creation, then of drawing: for an inner vertex the segment from the
        // first neighbour comes first, then the one to the second neighbour, which is why many
        // tests look at front() alone.
        for (size_t index = bandFrom; index < displays.size(); ++index) {
            for (const auto& geometry : displays[index]->Geometries()) {
                band.push_back(geometry.geometry);
            }
        }
        return band;
    }
    std::vector<std::string> Commits(const std::string& label) const {
        return world.DescribeCommitted(Label(label)->OwnerDocument());
    }

    AppServicesPtr services;
    std::shared_ptr<testing::CRecordingState> previous;
    size_t bandFrom = 0;
    int labels = 0;
};

// The snapping rules

struct SnapCase {
    const char* name;
    int32_t vertex;  // of Post's leader: 3 has two neighbours, 4 is its end
    Point pointer;
    // Where the vertex goes, which need not be the foot on the line: for the pointer (158, 103)
    // the foot on y = 100 is (158, 100), but a crossing at (160, 100) within the tolerance is
    // taken instead.
    Point snapped;
    // In the order in which they are shown from left to right; empty where no rule holds and the
    // point locator decides.
    std::vector<std::string> glyphs;
    const char* status;
};

// Pictures are compared by these descriptions. All three have the same size, so the number is what
// tells a swapped glyph from the right one.
const char* const kPoint = "<Picture 109 (16 x 15)>";
const char* const kHorizontal = "<Picture 110 (16 x 15)>";
const char* const kVertical = "<Picture 111 (16 x 15)>";

// The neighbours of vertex 3 are (140, 100) and (180, 140). A neighbour wins over the lines
// through it: (143, 104) is 5 from the first one. Corner one takes x from the first neighbour and
// y from the second, (140, 140); corner two is the reverse, (180, 100). The pointer (185, 104.9)
// is 7.0 from corner two, hence outside 6.25, but 4.9 from the horizontal and 5 from the vertical,
// and the line through the first neighbour is taken. The colinear foot of (162, 118) on y = x - 40
// is (160, 120), 2.83 away.
const SnapCase kSnaps[] = {
    {"FirstNeighbour", 3, {143, 104}, {140, 100}, {kPoint}, "Drag to move the vertex"},
    // At exactly the tolerance of the first neighbour the rule does not hold; the crossing with
    // the leader's own vertical there is at exactly the tolerance too.
    {"AtTheToleranceOfTheNeighbour", 3, {143.75, 105}, {143.75, 100}, {kHorizontal}, "Horizontal"},
    {"SecondNeighbour", 3, {182, 138}, {180, 140}, {kPoint}, "Drag to move the vertex"},
    {"CornerOneBeforeTheVerticalThroughTheFirst",
     3,
     {141, 137},
     {140, 140},
     {kHorizontal, kVertical},
     "Horizontal and vertical"},
    {"CornerTwoBeforeTheHorizontalThroughTheFirst",
     3,
     {182, 101},
     {180, 100},
     {kHorizontal, kVertical},
     "Horizontal and vertical"},
    // Near the vertical through the second neighbour too, but out of corner 2's tolerance.
    {"HorizontalThroughTheFirstBeforeTheVerticalThroughTheSecond",
     3,
     {185, 104.9},
     {185, 100},
     {kHorizontal},
     "Horizontal"},
    {"HorizontalCrossingAWall",
     3,
     {158, 103},
     {160, 100},
     {kPoint, kHorizontal},
     "Horizontal Intersection"},
    {"VerticalThroughTheFirst", 3, {137, 120}, {140, 120}, {kVertical}, "Vertical"},
    {"HorizontalThroughTheSecond", 3, {160, 143}, {160, 140}, {kHorizontal}, "Horizontal"},
    {"VerticalThroughTheSecondCrossingATextBoxRange",
     3,
     {181, 112},
     {180, 110},
     {kPoint, kVertical},
     "Vertical intersection"},
    {"Colinear", 3, {162, 118}, {160, 120}, {kPoint}, "colinear"},
    {"PointLocator", 3, {120, 170}, {120, 170}, {}, "X=120.00 mm, Y=170.00 mm"},
    // An end vertex: no second neighbour, no corners, no colinear rule.
    {"EndVertexHasNoCorner", 4, {0.5, 140.5}, {0.5, 140}, {kHorizontal}, "Horizontal"},
    {"EndVertexHasNoSecondNeighbour", 4, {1, 1}, {1, 1}, {}, "X=1.00 mm, Y=1.00 mm"},
    {"EndVertexHasNoColinearRule", 4, {162, 118}, {162, 118}, {}, "X=162.00 mm, Y=118.00 mm"},
};

class SnapRule : public LeaderVertexTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SnapRule, SnapsWithItsGlyphsAndText) {
    const SnapCase& c = GetParam();
    const auto edit = Begin("Post", c.vertex);
    // The press is on the vertex itself, (140, 140) for vertex 3 and (180, 140) for vertex 4, so
    // that whatever the band shows afterwards comes from the one pointer step that follows.
    Down(*edit, {c.vertex == 3 ? 140.0 : 180.0, 140});
    EXPECT_EQ(Move(*edit, c.pointer), edit);
    EXPECT_EQ(world.StatusBar(), c.status);
    EXPECT_THAT(GlyphPictures(), ElementsAreArray(c.glyphs));
    // The expected text is built with the same number formatting that the recorded geometry uses,
    // so 143.75 and 100 need no format of their own here.
    const std::string snapped = "(" + platform::Variant(c.snapped.x).Describe() + ", " +
                                platform::Variant(c.snapped.y).Describe() + ")";
    const std::vector<std::string> band =
        c.vertex == 3 ? std::vector<std::string>{"LineGeometry2d (140, 100)-" + snapped,
                                                 "LineGeometry2d " + snapped + "-(180, 140)"}
                      : std::vector<std::string>{"LineGeometry2d (140, 140)-" + snapped};
    // The whole band is compared, not just its front: this also shows that the segments drawn at
    // the press were cleared before the new ones were drawn, and that an end vertex has a single
    // segment.
    EXPECT_EQ(Band(), band);
    EXPECT_THAT(ReportList(), IsEmpty());
    EXPECT_THAT(Leader("Post")->Vertices(),
                ElementsAre(Point{112, 100}, Point{140, 100}, Point{140, 140}, Point{180, 140}))
        << "the leader moves only at the release";
}

// The case name becomes the test's suffix, so each row needs a distinct name made of letters and
// digits only, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Rules, SnapRule, ::testing::ValuesIn(kSnaps),
                         [](const ::testing::TestParamInfo<SnapCase>& info) {
                             return std::string(info.param.name);
                         });

// The colinear rule makes its line through both neighbours unbounded itself before it
// measures, whatever the tests before it left.
TEST_F(LeaderVertexTest, TheColinearRuleMeasuresAnUnboundedLine) {
    const auto edit = Begin("Post", 3);
    Down(*edit, {140, 140});
    // Emptied after the press so that the journal holds just this pointer step, and the searches
    // below cannot match a line defined earlier.
    world.ClearJournal();
    Move(*edit, {162, 118});
    const size_t line = world.Find("LineGeometry2d.DefineBy2Points(140, 100, 180, 140)");
    ASSERT_NE(line, host::World::kNotFound);
    // The search starts at the definition of the colinear line, because the rules tried before it
    // work with lines too and may set the same property. On a bounded line the distance of a
    // pointer beyond a neighbour would be taken to the end point and not to the line.
    const size_t unbounded = world.Find("LineGeometry2d.Infinite = True", line);
    EXPECT_LT(unbounded, world.FindPrefix("LineGeometry2d.MinDistanceFromPoint(162, 118", line));
    EXPECT_EQ(world.StatusBar(), "colinear");
}

TEST_F(LeaderVertexTest, GlyphsStandOneCursorSizeApartRightOfAndBelowThePointer) {
    const auto edit = Begin("Post", 3);
    Down(*edit, {140, 140});
    Move(*edit, {158, 103});
    ASSERT_EQ(Glyphs().Pictures().size(), 2u);
    // The pointer square is 9 wide and 12 high: the first glyph stands at 158 + 9 = 167 and 103 -
    // 12 = 91, the second one more width to the right, at 176, on the same height.
    EXPECT_EQ(Glyphs().Pictures()[0].at, (Point{167, 91}));
    EXPECT_EQ(Glyphs().Pictures()[1].at, (Point{176, 91}));
    EXPECT_EQ(Glyphs().Pictures()[0].arguments[0], "1");
    EXPECT_TRUE(Glyphs().Shown());
    // The next step clears them first.
    Move(*edit, {120, 170});
    EXPECT_THAT(Glyphs().Pictures(), IsEmpty());
    // The locator has to be reset before it is asked, or its answer could depend on what an
    // earlier step located.
    const size_t reset = world.Find("PointLocator.Reset()", world.FindPrefix("igMouse.MouseMove"));
    EXPECT_LT(reset, world.FindPrefix("PointLocator.LocatePoint(120, 170"));
}

TEST_F(LeaderVertexTest, TheFirstOfTwoNearNeighboursWins) {
    AddLabel("Knot", {{200, 20}, {202, 22}, {204, 20}});
    const auto edit = Begin("Knot", 2);
    Down(*edit, {202, 22});
    // The pointer is exactly 2 from (200, 20) and from (204, 20), so distance cannot decide and
    // the order of the tests does. The band's first segment shrinks to a point on the first
    // neighbour.
    Move(*edit, {202, 20});
    EXPECT_EQ(Band().front(), "LineGeometry2d (200, 20)-(200, 20)");
}

TEST_F(LeaderVertexTest, TheStatusShowsThePointerWhereTheLocatorMovesThePoint) {
    // The locator now answers (121, 171) for a pointer at (120, 170). The two differ on purpose:
    // the vertex follows the located point, the status text the pointer.
    world.SetSnapPoints(Window()->ShownSheet(), {{121, 171}});
    const auto edit = Begin("Post", 3);
    Down(*edit, {140, 140});
    Move(*edit, {120, 170});
    EXPECT_EQ(world.StatusBar(), "X=120.00 mm, Y=170.00 mm");
    EXPECT_EQ(Band().front(), "LineGeometry2d (140, 100)-(121, 171)");
}

TEST_F(LeaderVertexTest, WithoutToleranceOnlyThePointLocatorSnaps) {
    world.SetCursorTolerance(0);
    const auto edit = Begin("Post", 3);
    Down(*edit, {140, 140});
    // The pointer lies exactly on the vertical through the first neighbour, at distance 0. Even
    // that does not hold, because a distance must be smaller than the tolerance, and 0 is not
    // smaller than 0.
    Move(*edit, {140, 100.5});
    EXPECT_EQ(world.StatusBar(), "X=140.00 mm, Y=100.50 mm");
    EXPECT_THAT(GlyphPictures(), IsEmpty());
}

// The crossing search

TEST_F(LeaderVertexTest, AWideToleranceWithoutACrossingKeepsTheFootAndFindsAFarCrossing) {
    // 200 pixels: a tolerance of 250 model units.
    world.SetCursorTolerance(200);
    const auto edit = Begin("Post", 4);
    Down(*edit, {180, 140});
    // The neighbour (140, 140) is 260.2 away and so just out of reach of the tolerance of 250,
    // while the horizontal through it is 10 away. A pointer nearer than 250 to the neighbour would
    // snap onto it and never get to the crossing search.
    Move(*edit, {400, 150});
    EXPECT_EQ(world.StatusBar(), "Horizontal") << "no crossing is invented";
    EXPECT_EQ(Band().front(), "LineGeometry2d (140, 140)-(400, 140)");

    // A crossing 180 units away, within the tolerance.
    host::ObjectOptions fence;
    fence.vertices = {{220, 130}, {220, 150}};
    world.AddLineString(Window()->ShownSheet(), "Fence", fence);
    // The pointer has not moved; only the fence is new. Its crossing (220, 140) is 180.3 from the
    // pointer, under 250, and replaces the foot (400, 140).
    Move(*edit, {400, 150});
    EXPECT_EQ(world.StatusBar(), "Horizontal Intersection");
    EXPECT_EQ(Band().front(), "LineGeometry2d (140, 140)-(220, 140)");
    EXPECT_THAT(ReportList(), IsEmpty());
}

TEST_F(LeaderVertexTest, ACountLargerThanTheArrayIsReadNoFurtherThanTheArray) {
    // The host now claims six crossings more than the array it returns holds. A search that
    // trusted the count would read past the array, which would show as a report or a wrong
    // crossing.
    world.SetIntersectCountSurplus(6);
    const auto edit = Begin("Post", 3);
    Down(*edit, {140, 140});
    Move(*edit, {158, 103});
    EXPECT_EQ(world.StatusBar(), "Horizontal Intersection");
    EXPECT_EQ(Band().front(), "LineGeometry2d (140, 100)-(160, 100)");
    EXPECT_THAT(ReportList(), IsEmpty());
}

TEST_F(LeaderVertexTest, ObjectsThatCannotBeReadOrIntersectedAddNoCrossing) {
    const auto edit = Begin("Post", 3);
    Down(*edit, {140, 140});
    // A failed intersection is reported and adds no crossing; so does a failed locate.
    world.FailMember("LineGeometry2d.Intersect");
    Move(*edit, {158, 103});
    EXPECT_EQ(world.StatusBar(), "Horizontal");
    EXPECT_THAT(ReportList(), ElementsAre("440 CMoveLeaderVertex::SignificantIntersection "));
    world.ClearReports();
    world.FailMember("Sheet.Locate");
    Move(*edit, {158, 103});
    EXPECT_EQ(world.StatusBar(), "Horizontal");
    EXPECT_THAT(ReportList(), ElementsAre("440 CMoveLeaderVertex::SignificantIntersection "));
}

TEST_F(LeaderVertexTest, AFailedSnapStepReportsAndKeepsWhatItHadWritten) {
    const auto edit = Begin("Post", 3);
    Down(*edit, {140, 140});
    // The single report expected below means that the failure strikes one measurement and the
    // later rules measure normally. None of them holds at (158, 103): the colinear line, for
    // example, is 10.6 away.
    world.FailMember("LineGeometry2d.MinDistanceFromPoint");
    Move(*edit, {158, 103});
    // The horizontal test fails, the vertical through the first neighbour holds no more: the
    // locator decides.
    EXPECT_THAT(ReportList(), ElementsAre("440 CMoveLeaderVertex::IsPointOnLine"));
    EXPECT_EQ(world.StatusBar(), "X=158.00 mm, Y=103.00 mm");
    world.ClearReports();
    // The snapped point is already written when the status text fails, so the step reports the
    // failure and the band still goes to (140, 100), 5 from the pointer.
    world.FailMember("Application.StatusBar");
    Move(*edit, {143, 104});
    EXPECT_THAT(ReportList(), ElementsAre("440 CMoveLeaderVertex::SnapPoint"));
    EXPECT_EQ(Band().front(), "LineGeometry2d (140, 100)-(140, 100)") << "the point stays snapped";
    world.ClearReports();
    // The glyphs are shown by a step with its own error handling, so a picture that cannot be
    // added spoils neither the snapped point nor the status text.
    world.FailMember("DynamicsDisplay.AddPicture");
    Move(*edit, {158, 103});
    EXPECT_THAT(ReportList(), ElementsAre("440 CMoveLeaderVertex::ShowDynMouse"));
    EXPECT_EQ(world.StatusBar(), "Horizontal Intersection");
}

// The rubber band on its own

TEST_F(LeaderVertexTest, TheRubberBandSwitchesToOneSegmentAndClearsOnlyItsOwn) {
    const rad2d::Application app(world.DrawingApplication());
    CVertexDynamicDisplay band;
    // This test makes its band without a press, so it sets the mark that Down would set; without
    // it Band would also read displays that are not the band's.
    bandFrom = world.DynamicsDisplays().size();
    band.InitialiseIntermediateVertex(app, 0, 0, 10, 0);
    band.DefineByPoint(5, 5);
    band.Draw();
    EXPECT_EQ(Band(), (std::vector<std::string>{"LineGeometry2d (0, 0)-(5, 5)",
                                                "LineGeometry2d (5, 5)-(10, 0)"}));
    band.Clear();
    EXPECT_THAT(Band(), IsEmpty());
    // One segment from now on: the second line's display is left as it is.
    const auto second = world.DynamicsDisplays().at(bandFrom + 1);
    band.DefineByPoint(6, 6);
    band.Draw();
    band.InitialiseEndVertex(app, 1, 1);
    band.DefineByPoint(7, 7);
    band.Draw();
    band.Clear();
    // The clear reached only the display of the one segment. The old second segment keeps its last
    // drawing, so a caller that wants it gone must clear before switching.
    EXPECT_EQ(second->Geometries().front().geometry, "LineGeometry2d (6, 6)-(10, 0)");
    EXPECT_TRUE(world.DynamicsDisplays().back()->Geometries().empty());
    // Clear removes the drawing but not the points: drawing again without a new DefineByPoint
    // gives the same segment, (1, 1) to (7, 7).
    band.Draw();
    EXPECT_EQ(world.DynamicsDisplays().back()->Geometries().front().geometry,
              "LineGeometry2d (1, 1)-(7, 7)");
}

// The press

TEST_F(LeaderVertexTest, ThePressErasesTheCreatorsHandlesAndStartsTheRubberBandAtThePressPoint) {
    const auto edit = Begin("Post", 3);
    EXPECT_FALSE(Mouse().dragEvents);
    EXPECT_TRUE(Mouse().mouseMoveEvents);
    EXPECT_EQ(Mouse().mouseMode, 3);
    // The press point is 1.5 from the corner (140, 140), well within the tolerance, yet the band
    // starts at (141.3, 139.2) as given: snapping begins with the first pointer step.
    EXPECT_EQ(Down(*edit, {141.3, 139.2}), edit);
    EXPECT_THAT(previous->calls, ElementsAre("EraseHandles"));
    // Turned on by the press and off again by the release or by Terminate, so an edit that ends in
    // neither way would leave it on.
    EXPECT_TRUE(world.ServerSync());
    EXPECT_EQ(Band(), (std::vector<std::string>{"LineGeometry2d (140, 100)-(141.3, 139.2)",
                                                "LineGeometry2d (141.3, 139.2)-(180, 140)"}));
    EXPECT_EQ(world.RefreshCount(), 1);
    EXPECT_THAT(ReportList(), IsEmpty());
}

TEST_F(LeaderVertexTest, AnEndVertexHasARubberBandOfOneSegment) {
    // Both ends of the leader: vertex 1 has only vertex 2, at (140, 100), to hang from, and vertex
    // 4 only vertex 3, at (140, 140).
    for (const int32_t vertex : {1, 4}) {
        const auto edit = Begin("Post", vertex);
        Down(*edit, {0, 0});
        EXPECT_EQ(Band().size(), 1u) << vertex;
        EXPECT_EQ(Band().front(), vertex == 1 ? "LineGeometry2d (140, 100)-(0, 0)"
                                              : "LineGeometry2d (140, 140)-(0, 0)");
    }
}

TEST_F(LeaderVertexTest, AnInsertionHappensAtThePressAndTheNewVertexHasBothNeighbours) {
    platform::SetTraceEnabled(true);
    const auto edit = Begin("Post", 3, Point{140, 120});
    EXPECT_EQ(Leader("Post")->Vertices().size(), 4u) << "nothing before the press";
    Down(*edit, {140, 120});
    // Tracing is not tied to the edit and does not end with it, so it is switched off by hand as
    // soon as the press is done.
    platform::SetTraceEnabled(false);
    EXPECT_THAT(Leader("Post")->Vertices(),
                ElementsAre(Point{112, 100}, Point{140, 100}, Point{140, 120}, Point{140, 140},
                            Point{180, 140}));
    EXPECT_EQ(Band(), (std::vector<std::string>{"LineGeometry2d (140, 100)-(140, 120)",
                                                "LineGeometry2d (140, 120)-(140, 140)"}));
    EXPECT_THAT(world.Traces(),
                ::testing::Contains("CMoveLeaderVertex::InsertVertex(Post.Leader1, 3,140, 120"));
    // A second press inserts nothing more.
    Down(*edit, {140, 120});
    EXPECT_EQ(Leader("Post")->Vertices().size(), 5u);
}

// An insertion that a host call's failure kept from being made leaves no vertex to move yet: the
// press draws nothing, the next move inserts it at the press point and draws the band, and the
// release moves and commits it. One report in all.
TEST_F(LeaderVertexTest, AnInsertionThatFailsIsMadeAtTheNextMove) {
    const auto edit = Begin("Post", 3, Point{140, 120});
    world.FailMember("LineString2d.InsertVertex");
    Down(*edit, {140, 120});
    EXPECT_THAT(ReportList(), ElementsAre("440 CMoveLeaderVertex::InsertVertex"));
    EXPECT_EQ(Leader("Post")->Vertices().size(), 4u);
    EXPECT_THAT(Band(), IsEmpty());
    world.ClearReports();
    Move(*edit, {150, 120});
    EXPECT_THAT(Leader("Post")->Vertices(),
                ElementsAre(Point{112, 100}, Point{140, 100}, Point{140, 120}, Point{140, 140},
                            Point{180, 140}));
    EXPECT_FALSE(Band().empty());
    EXPECT_EQ(Up(*edit, {150, 120}), previous);
    EXPECT_THAT(ReportList(), IsEmpty());
    EXPECT_EQ(Leader("Post")->Vertices().size(), 5u);
    EXPECT_EQ(Leader("Post")->Vertices()[2], (Point{150, 120}));
    EXPECT_EQ(Commits("Post"), std::vector<std::string>{"AddModifiedObject(1301)"});
    EXPECT_FALSE(world.ServerSync());
}

// An insertion that the data refuses (a leader that is Nothing) is what the edit meets, as it
// meets it at every step: it is reported where it is met and never made again.
TEST_F(LeaderVertexTest, AnInsertionTheDataRefusesIsNotMadeAgain) {
    auto edit = std::make_shared<CMoveLeaderVertex>();
    ASSERT_TRUE(edit->Initialise(services, user.MouseControl(), previous));
    edit->SelectedObject(Object("Post"));
    edit->InitialiseInsertVertex(rad2d::LineString2d(), 2, 120, 100);
    Down(*edit, {120, 100});
    EXPECT_THAT(ReportList(), ElementsAre("91 CMoveLeaderVertex::InsertVertex",
                                          "91 CMoveLeaderVertex::MouseDown"));
    world.ClearReports();
    Move(*edit, {125, 100});
    EXPECT_EQ(Up(*edit, {126, 100}), previous);
    EXPECT_THAT(ReportList(),
                ::testing::Not(::testing::Contains("91 CMoveLeaderVertex::InsertVertex")));
    EXPECT_EQ(Leader("Post")->Vertices().size(), 4u);
    EXPECT_FALSE(world.ServerSync());
}

// The release

TEST_F(LeaderVertexTest, TheReleaseMovesTheVertexToTheSnappedPointerAndCommits) {
    const auto edit = Begin("Post", 3);
    Down(*edit, {140, 140});
    Move(*edit, {150, 150});
    // The release point of the event is not where the pointer is: the pointer decides.
    int32_t x = 0;
    int32_t y = 0;
    Window()->ToWindow(Point{159.75, 103}, x, y);
    world.SetCursorPos(x, y);
    // The event says (150, 150), the cursor (159.75, 103). The cursor's point is snapped once more
    // at the release: it is 3 below the horizontal through (140, 100) in distance and 3.01 from
    // the crossing (160, 100), where the vertex goes.
    EXPECT_EQ(edit->MouseUp(1, 0, 150, 150, 0, Window(), 0, nullptr), previous);
    // Vertex 3 went onto the wall's crossing (160, 100), which put vertex 2 on the line from
    // vertex 1: the walk deleted it.
    EXPECT_THAT(Leader("Post")->Vertices(),
                ElementsAre(Point{112, 100}, Point{160, 100}, Point{180, 140}));
    EXPECT_THAT(Commits("Post"), ElementsAre("AddModifiedObject(1301)"));
    EXPECT_EQ(Label("Post")->OwnerDocument()->RecalculateCount(), 1);
    EXPECT_FALSE(world.ServerSync());
    EXPECT_THAT(GlyphPictures(), IsEmpty());
    EXPECT_THAT(Band(), IsEmpty()) << "the rubber band is cleared";
    EXPECT_FALSE(Mouse().mouseMoveEvents) << "the mouse settings are back";
    EXPECT_EQ(Mouse().options[4], 0);
    EXPECT_THAT(previous->calls, ElementsAre("EraseHandles")) << "no handles are shown again";
    const size_t recalculate = world.Find("Document.Recalculate()");
    // The refresh has to follow the recalculation, or the window would show the label as it was
    // before. The search starts at the recalculation because the press refreshes as well.
    EXPECT_LT(recalculate, world.Find("Application.Refresh()", recalculate));
    EXPECT_THAT(ReportList(), IsEmpty());
}

// Neighbours that could be read neither at the press nor at the release measure nothing: the
// release snaps by the point locator alone and commits as always. What the neighbours' fields
// hold then is what they held before: nothing read (0, 0) on a fresh edit, or what an earlier
// press of the edit read before the leader changed. Each pointer lies where a rule measuring
// from what the fields hold would take it elsewhere (onto the first neighbour there, by the
// first rule, which measures without a host call).
struct UnreadCase {
    const char* name;
    bool readBefore;  // an earlier press read the neighbours; vertex 2 has moved since
    Point pointer;    // a whole pixel of W5
    Point located;    // where the point locator puts the pointer
    const char* status;
};

const UnreadCase kUnread[] = {
    // Near (0, 0).
    {"NeverRead", false, {2.25, 3}, {4, 5}, "X=2.25 mm, Y=3.00 mm"},
    // Near (140, 100), where vertex 2 was at the earlier press.
    {"ReadBeforeTheLeaderChanged", true, {141.75, 103}, {143, 104}, "X=141.75 mm, Y=103.00 mm"},
};

class UnreadNeighbours : public LeaderVertexTest,
                         public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(UnreadNeighbours, TheReleaseSnapsByThePointLocatorOnly) {
    const UnreadCase& c = GetParam();
    world.SetSnapPoints(Window()->ShownSheet(), {c.located});
    const auto edit = Begin("Post", 3);
    if (c.readBefore) {
        Down(*edit, {140, 140});
        ASSERT_FALSE(Band().empty()) << "the earlier press read the neighbours";
        Leader("Post")->SetVertices({{112, 100}, {112, 130}, {140, 140}, {180, 140}});
    }
    world.FailMember("LineString2d.VertexCount");
    Down(*edit, {140, 140});
    EXPECT_THAT(ReportList(), ElementsAre("440 CMoveLeaderVertex::MouseDown"));
    EXPECT_THAT(Band(), IsEmpty());
    std::vector<Point> after = Leader("Post")->Vertices();
    after[2] = c.located;
    world.ClearReports();
    world.ClearJournal();
    world.FailMember("LineString2d.VertexCount");
    EXPECT_EQ(Up(*edit, c.pointer), previous);
    EXPECT_THAT(ReportList(), ElementsAre("440 CMoveLeaderVertex::MouseUp"));

    EXPECT_EQ(world.StatusBar(), c.status);
    EXPECT_THAT(Leader("Post")->Vertices(), ElementsAreArray(after));
    // No line through a neighbour is measured either.
    const size_t move = world.FindPrefix("LineString2d.MoveVertex(3, ");
    ASSERT_NE(move, host::World::kNotFound);
    for (size_t entry = 0; entry < move; ++entry) {
        const std::string& call = world.Journal()[entry];
        EXPECT_FALSE(call.starts_with("LineGeometry2d.DefineByPointAngleLength") ||
                     call.starts_with("LineGeometry2d.DefineBy2Points"))
            << call;
    }
    EXPECT_THAT(Commits("Post"), ElementsAre("AddModifiedObject(1301)"));
    EXPECT_FALSE(world.ServerSync());
    EXPECT_FALSE(Mouse().mouseMoveEvents);
}

INSTANTIATE_TEST_SUITE_P(WithoutItsNeighbours, UnreadNeighbours, ::testing::ValuesIn(kUnread),
                         [](const ::testing::TestParamInfo<UnreadCase>& info) {
                             return std::string(info.param.name);
                         });

// The edit's settings, in order: option A goes as a 16-bit value, options E, C and D as 32-bit
// ones, as every state makes them.
TEST_F(LeaderVertexTest, TheSettingsGoWithTheirOwnWidths) {
    using platform::VarType;
    // Whatever the command set before is dropped, so the list holds only the settings this edit
    // makes, in the order in which it makes them.
    user.MouseControl()->Settings()->puts.clear();
    const auto edit = Begin("Post", 4);
    std::vector<std::pair<std::string, VarType>> options;
    for (const auto& put : Mouse().puts) {
        if (put.name.starts_with("MouseOption")) {
            options.emplace_back(put.name, put.kind);
        }
    }
    EXPECT_EQ(options,
              (std::vector<std::pair<std::string, VarType>>{{"MouseOptionE", VarType::I4},
                                                            {"MouseOptionC", VarType::I4},
                                                            {"MouseOptionA", VarType::I2},
                                                            {"MouseOptionD", VarType::I4}}));
    EXPECT_EQ(Mouse().options[4], -1);
}

TEST_F(LeaderVertexTest, OutsideASheetWindowTheReleaseKeepsItsOwnPoint) {
    const auto edit = Begin("Post", 4);
    Down(*edit, {180, 140});
    world.SetCursorPos(0, 0);
    // With no active window there is nothing to turn the cursor position into a sheet point, so
    // the point of the event is used as it is, without snapping.
    world.SetActiveWindow(nullptr);
    world.SetActiveDocument(Label("Post")->OwnerDocument());
    EXPECT_EQ(edit->MouseUp(1, 0, 190.5, 171.25, 0, Window(), 0, nullptr), previous);
    EXPECT_EQ(Leader("Post")->Vertices().back(), (Point{190.5, 171.25}));
    EXPECT_THAT(Commits("Post"), ElementsAre("AddModifiedObject(1301)"));
}

TEST_F(LeaderVertexTest, AClickOnAnInsertHandleInsertsAVertexThatTheWalkRemovesAgain) {
    const auto edit = Begin("Post", 2, Point{126, 100});
    Down(*edit, {126, 100});
    EXPECT_EQ(Leader("Post")->Vertices().size(), 5u);
    // The click leaves the new vertex on the straight piece between (112, 100) and (140, 100), at
    // distance 0, so the walk deletes it. The leader ends as it began, but the edit is committed
    // all the same.
    Up(*edit, {126, 100});
    EXPECT_THAT(Leader("Post")->Vertices(),
                ElementsAre(Point{112, 100}, Point{140, 100}, Point{140, 140}, Point{180, 140}));
    EXPECT_THAT(Commits("Post"), ElementsAre("AddModifiedObject(1301)"));
}

TEST_F(LeaderVertexTest, OnASlantedSegmentTheClickSnapsColinearAndTheWalkRemovesTheVertex) {
    AddLabel("Stay", {{60, 20}, {90, 50}});
    const auto edit = Begin("Stay", 2, Point{75, 35});
    Down(*edit, {75, 35});
    // Both neighbours are 21.2 away, as are the corners (60, 50) and (90, 20), and the horizontals
    // and verticals are 15 away. Only the colinear rule is left, and it holds at distance 0.
    Up(*edit, {75, 35});
    EXPECT_EQ(world.StatusBar(), "colinear");
    EXPECT_THAT(Leader("Stay")->Vertices(), ElementsAre(Point{60, 20}, Point{90, 50}));
    EXPECT_EQ(Commits("Stay").size(), 1u);
}

TEST_F(LeaderVertexTest, AnInsertedVertexReleasedAwayFromTheLineStays) {
    const auto edit = Begin("Post", 2, Point{126, 100});
    Down(*edit, {126, 100});
    // The vertical through (112, 100) is 8 away, so no rule holds. The vertex lies 20 off the line
    // between its neighbours and the walk keeps it; (140, 100) is kept too, 12.6 off its own new
    // line.
    Up(*edit, {120, 80});
    EXPECT_THAT(Leader("Post")->Vertices(),
                ElementsAre(Point{112, 100}, Point{120, 80}, Point{140, 100}, Point{140, 140},
                            Point{180, 140}));
}

TEST_F(LeaderVertexTest, AVertexReleasedOntoItsNeighbourGoes) {
    const auto edit = Begin("Post", 3);
    Down(*edit, {140, 140});
    // The pointer is 3.16 from (140, 100), so vertices 2 and 3 coincide for a moment. Vertex 3
    // then has distance 0 from the line between its neighbours, and the walk takes it out, leaving
    // no double vertex.
    Up(*edit, {141, 103});  // rule 1: onto vertex 2
    EXPECT_THAT(Leader("Post")->Vertices(),
                ElementsAre(Point{112, 100}, Point{140, 100}, Point{180, 140}));
}

// The walk from the end: the last vertex is released where it is, away from every snap but the
// point locator's.
struct WalkCase {
    const char* name;
    std::vector<Point> vertices;
    Point release;
    // In pixels, not model units: 5 pixels are the 6.25 units of W5, 1.25 units each.
    int16_t tolerancePixels;
    std::vector<Point> after;
};

// The walk goes from the next to last vertex towards the second and passes over one vertex after
// each deletion. Of five at x = 60, 75, 90, 105 and 120 it deletes 105, passes over 90 and deletes
// 75. Here the tolerance counts as within: 6.25 off the line goes, 6.5 stays, unlike the snap to a
// neighbour. With tolerance 0, (90, 20) is about 0.5 off the line from (75, 20) to (105, 21) and
// stays, while (75, 20) is exactly on its line and goes.
const WalkCase kWalks[] = {
    {"FourInALineLoseTheThird",
     {{60, 20}, {75, 20}, {90, 20}, {105, 20}},
     {105, 20},
     5,
     {{60, 20}, {75, 20}, {105, 20}}},
    {"FiveInALineLoseTheFourthAndTheSecond",
     {{60, 20}, {75, 20}, {90, 20}, {105, 20}, {120, 20}},
     {120, 20},
     5,
     {{60, 20}, {90, 20}, {120, 20}}},
    {"AtTheToleranceItGoes", {{60, 20}, {75, 26.25}, {90, 20}}, {90, 20}, 5, {{60, 20}, {90, 20}}},
    {"BeyondTheToleranceItStays",
     {{60, 20}, {75, 26.5}, {90, 20}},
     {90, 20},
     5,
     {{60, 20}, {75, 26.5}, {90, 20}}},
    {"WithoutToleranceOnlyAnExactLine",
     {{60, 20}, {75, 20}, {90, 20}, {105, 30}},
     {105, 21},
     0,
     {{60, 20}, {90, 20}, {105, 21}}},
    {"TwoVerticesAreLeftAlone", {{60, 20}, {75, 20}}, {75, 20}, 5, {{60, 20}, {75, 20}}},
};

class ColinearWalk : public LeaderVertexTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(ColinearWalk, DeletesWhatBecameColinear) {
    const WalkCase& c = GetParam();
    // Set before the edit begins, so the press, the snapping at the release and the walk all work
    // with the same tolerance.
    world.SetCursorTolerance(c.tolerancePixels);
    AddLabel("Rope", c.vertices);
    // Vertices count from 1, so the number of vertices is the index of the last one.
    const auto edit = Begin("Rope", static_cast<int32_t>(c.vertices.size()));
    Down(*edit, c.vertices.back());
    Up(*edit, c.release);
    EXPECT_THAT(Leader("Rope")->Vertices(), ElementsAreArray(c.after));
    EXPECT_THAT(ReportList(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Walks, ColinearWalk, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LeaderVertexTest, FailuresOfTheReleaseAreReportedWhereTheyHappen) {
    {
        // A failed move is reported by MoveVertex; the release goes on and commits.
        const auto edit = Begin("Post", 4);
        Down(*edit, {180, 140});
        world.FailMember("LineString2d.MoveVertex");
        EXPECT_EQ(Up(*edit, {190.5, 171}), previous);
        EXPECT_THAT(ReportList(), ElementsAre("440 CMoveLeaderVertex::MoveVertex"));
        // The count runs on through the whole test, since all edits work on the same document: one
        // commit here, two after the next block, and one more for each failing member in the loop.
        EXPECT_EQ(Commits("Post").size(), 1u);
    }
    world.ClearReports();
    {
        // A failed walk stops there.
        const auto edit = Begin("Post", 4);
        Down(*edit, {180, 140});
        world.FailMember("LineString2d.VertexCount");
        // The vertex has already been moved when the walk fails, so the change is worth committing
        // even though no colinear vertex was looked for.
        Up(*edit, {190.5, 171});
        EXPECT_THAT(ReportList(), ElementsAre("440 CMoveLeaderVertex::RemoveColinearVertices"));
        EXPECT_EQ(Commits("Post").size(), 2u);
    }
    world.ClearReports();
    // Any other step that fails is reported and passed over: the change is committed and the
    // guards give the settings back at once.
    size_t commits = 2;
    for (const char* failing :
         {"Document.Recalculate", "Application.Refresh", "Application.ActiveDocument",
          "DynamicsDisplay.Clear", "Application.ActiveWindow", "OS.GetCursorPos"}) {
        SCOPED_TRACE(failing);
        world.ClearReports();
        auto edit = Begin("Post", 4);
        Down(*edit, {180, 140});
        world.FailMember(failing);
        EXPECT_EQ(Up(*edit, {190.5, 171}), previous);
        // At most one, not exactly one: a failing step may be passed over without a report, but a
        // single failure must not be reported twice.
        EXPECT_LE(ReportList().size(), 1u);
        EXPECT_EQ(Commits("Post").size(), ++commits);
        // Checked right after the release, while the edit still exists, so the settings were given
        // back by the release and not by the edit's destruction.
        EXPECT_FALSE(world.ServerSync());
        EXPECT_FALSE(Mouse().mouseMoveEvents);
    }
}

// The other members

TEST_F(LeaderVertexTest, DragsAndSelectionChangesAreRefusedAndTheGestureGoesOn) {
    const auto edit = Begin("Post", 3);
    Down(*edit, {140, 140});
    // A refused event returns the edit itself. Returning another state here would end the gesture
    // with the vertex still unreleased.
    EXPECT_EQ(edit->MouseDrag(1, 0, 150, 150, 0, Window(), 1, 0, nullptr), edit);
    EXPECT_EQ(edit->ObjectSelected(Object("Post"), 1, 1), edit);
    EXPECT_EQ(edit->SelectSetContentsModified(), edit);
    EXPECT_THAT(ReportList(), ElementsAre("999 CMoveLeaderVertex::MouseDrag",
                                          "999 CMoveLeaderVertex::ObjectSelected",
                                          "999 CMoveLeaderVertex::SelectSetContentsModified"));
    EXPECT_EQ(world.Reports().front().description,
              "Invalid event MouseDrag for state CMoveLeaderVertex");
    // The release after the three refusals commits as usual, which shows that none of them
    // disturbed the edit's own data.
    Up(*edit, {141, 103});
    EXPECT_EQ(Commits("Post").size(), 1u);
}

TEST_F(LeaderVertexTest, ItAnswersTheHostsQuestionsWithItsObjectAndACrossPointer) {
    const auto edit = Begin("Post", 3);
    bool answer = false;
    edit->BeforeHandleModified(nullptr, 3, answer);
    EXPECT_TRUE(answer);
    platform::ObjectPtr graphic;
    // The 9 is there to be overwritten: with 0 from the start, a call that never wrote the handle
    // would pass as well.
    int32_t handle = 9;
    edit->LocateHandle(1, 2, graphic, handle);
    EXPECT_EQ(graphic, Object("Post"));
    EXPECT_EQ(handle, 0);
    handle = 9;
    edit->LocateHandleOnInitialSelection(1, 2, graphic, handle);
    EXPECT_EQ(handle, 0);
    answer = true;
    edit->UpdateHandleCursor(nullptr, 0, answer);
    EXPECT_FALSE(answer);
    EXPECT_EQ(Mouse().mousePointer, 2);
    EXPECT_EQ(Mouse().cursorCaption, "Symbol Modify - Move leader line vertex");
    const size_t calls = world.Journal().size();
    edit->UpdateHandleCursor(nullptr, 0, answer);
    // Pointer and caption are written only when the pointer is not yet the cross, which keeps
    // repeated calls during pointer movement cheap. The one new journal entry is the reading of
    // the pointer.
    EXPECT_EQ(world.Journal().size(), calls + 1) << "only the pointer is read";
    EXPECT_EQ(edit->DisplayHandles(), edit);
    EXPECT_EQ(edit->EraseHandles(), edit);
    // The edit answers both calls itself. The state before it is asked to erase its handles at the
    // press, and this test has none.
    EXPECT_TRUE(previous->calls.empty());
    EXPECT_THAT(ReportList(), IsEmpty());
}

TEST_F(LeaderVertexTest, TerminateEndsTheServerSyncAndTheDragEvents) {
    const auto edit = Begin("Post", 3);
    Down(*edit, {140, 140});
    // Ends the edit without a release, so the settings that the release would give back have to be
    // given back here.
    edit->Terminate();
    EXPECT_FALSE(world.ServerSync());
    EXPECT_FALSE(Mouse().dragEvents);
    EXPECT_THAT(ReportList(), IsEmpty());
}

TEST_F(LeaderVertexTest, AMissingGlyphIsReportedAtConstructionAndTheEditStillWorks) {
    // The second load, the horizontal glyph's, fails as a missing resource does.
    world.FailMember("OS.LoadPicture", 2, platform::Error(326, "Resource not found"));
    const auto edit = Begin("Post", 3);
    EXPECT_THAT(ReportList(), ElementsAre("326 CMoveLeaderVertex::ClassInitialize"));
    Down(*edit, {140, 140});
    Move(*edit, {158, 103});
    // The missing picture keeps its place in the row as Nothing. The point glyph loaded first is
    // not affected, and the snapping does not depend on the pictures.
    EXPECT_THAT(GlyphPictures(), ElementsAre(kPoint, "Nothing"));
}

}  // namespace
}  // namespace orvex
