// Line strings on a sheet and the leader lines of smart labels: how the world makes them, the
// members the leader manager calls (LeaderLineCount, LeaderLine, AddLeaderLine,
// RemoveLeaderLine, AddWatch, Key, Sheet, Application) and what deleting a line string does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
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
using testing::IsEmpty;

// GetVertex counts from one and writes into the coordinates passed to it, so the loop runs from 1
// through VertexCount. A line string without vertices gives an empty vector. The GetVertex calls
// are journaled, so a test that checks LastCall has to make its own call after this helper.
std::vector<Point> VerticesOf(const rad2d::LineString2d& line) {
    std::vector<Point> vertices;
    for (int32_t index = 1; index <= line.VertexCount(); ++index) {
        Point p;
        line.GetVertex(index, p.x, p.y);
        vertices.push_back(p);
    }
    return vertices;
}

// Goes to the host's sheet object directly, not through the rad2d wrappers, and keeps the order of
// the items. Tests depend on that order: a newly added object is expected at the back.
std::vector<ObjectPtr> SheetObjects(const std::shared_ptr<host::Sheet>& sheet) {
    return sheet->Objects()->Items();
}

// A label "Tag" on the scene's sheet with three leaders.
struct LabelScene : Scene {
    // Members are initialized in the order they are declared, after the Scene base. World, sheet
    // and pump therefore exist before the label is made, and tag has to stay above the wrapper
    // that is built from it. The three leaders have 2, 3 and 2 vertices, so the second one can be
    // told from its neighbours by its shape.
    std::shared_ptr<host::SmartLabel> tag = world.AddSmartLabel(
        sheet, "Tag",
        {.watched = {pump},
         .origin = {0, 10},
         .leaders = {{{0, 10}, {10, 20}}, {{0, 10}, {5, 5}, {10, 0}}, {{1, 1}, {2, 2}}}});
    rad2d::SmartLabel label{tag};

    // Numbers count from one as in LeaderLine, while at() counts from zero: Leader(2) reads at(1).
    // The list is read afresh at each call, so after a removal the same number names another
    // leader. A test that removes leaders must keep the pointers it needs beforehand.
    ObjectPtr Leader(size_t number) const { return world.LeadersOf(tag).at(number - 1); }
    // Makes an empty geometry, adds the vertices one at a time and hands it to the sheet's
    // collection. The result is a plain line string whose parent is the sheet; it becomes a leader
    // when AddLeaderLine takes it. Fewer than two vertices make the last step raise 9's sibling
    // error 5, not the adding of vertices.
    rad2d::LineString2d ByGeometry(std::vector<Point> vertices) {
        const rad2d::LineStringGeometry2d geometry =
            rad2d::Application(world.DrawingApplication())
                .GeometryServices()
                .CallMethod(Member{"CreateLineStringGeometry2d"})
                .ToObject();
        for (const Point& p : vertices) {
            geometry.CallMethod(Member{"AddVertex"}, Args{p.x, p.y});
        }
        return rad2d::Sheet(sheet).LineStrings2d().AddByGeometry(geometry);
    }
};

// The same leaders are checked from three sides: the label's count and index, the line string's
// own members, and the sheet's list of objects. The sheet holds five objects in the order they
// were made: pump, label, then leaders 1 to 3.
TEST(Leaders, TheWorldPutsThemOnTheLabelsSheetAsItsLeaders) {
    LabelScene s;
    EXPECT_EQ(s.label.LeaderLineCount(), 3);
    const rad2d::LineString2d second(s.label.LeaderLine(2));
    EXPECT_EQ(second.Get(), s.Leader(2));
    EXPECT_EQ(second.Get()->DescribeSelf(), "LineString2d Tag.Leader2");
    EXPECT_EQ(second.Type(), rad2d::kTypeLineString);
    EXPECT_EQ(VerticesOf(second), (std::vector<Point>{{0, 10}, {5, 5}, {10, 0}}));
    // A leader leads from its label but is drawn on the sheet; the label does not hold it.
    EXPECT_EQ(second.Parent(), ObjectPtr(s.tag));
    EXPECT_EQ(second.Document().Get(), ObjectPtr(s.doc));
    EXPECT_THAT(SheetObjects(s.sheet), ElementsAre(ObjectPtr(s.pump), ObjectPtr(s.tag), s.Leader(1),
                                                   s.Leader(2), s.Leader(3)));
    EXPECT_EQ(s.label.DrawingObjects().Count(), 0);
    double x = 0, y = 0;
    // The second leader has three vertices, so index 4 is the first one past the end. The call is
    // journaled although it raises, with x and y as they were when it was made, hence the two
    // zeros in the entry.
    EXPECT_EQ(ErrorOf([&] { second.GetVertex(4, x, y); }), 9);
    EXPECT_EQ(LastCall(s.world), "LineString2d.GetVertex(4, 0, 0)");
}

TEST(Leaders, ALabelHeldInAnotherHasItsLeadersOnTheOuterLabelsSheet) {
    Scene s;
    const auto inner = s.world.AddSmartLabel(s.sheet, "Inner");
    // From here on the inner label sits in the outer one and not directly on the sheet. AddLeader
    // must therefore find the sheet through the outer label, while the leader's parent is still
    // the inner label.
    s.world.AddSmartLabel(s.sheet, "Outer", {.held = {inner}});
    const auto leader = s.world.AddLeader(inner, {{0, 0}, {1, 1}});
    EXPECT_EQ(rad2d::SmartLabel(inner).Sheet().Get(), ObjectPtr(s.sheet));
    EXPECT_EQ(SheetObjects(s.sheet).back(), ObjectPtr(leader));
    EXPECT_EQ(rad2d::DrawingObject(leader).Parent(), ObjectPtr(inner));
    // Built directly instead of through the world, so this label was never put on a sheet and
    // there is nowhere to draw a leader. That is a mistake in a test's setup, so it comes as a C++
    // exception and not as an error number that ErrorOf would report.
    const auto loose = std::make_shared<host::SmartLabel>(s.world.CallLog(), "Loose", s.doc);
    EXPECT_THROW(s.world.AddLeader(loose, {}), std::invalid_argument);
}

// LeaderLine(i): the leader, or Nothing off the list; past the last a label may raise 9 instead.
struct LeaderLineCase {
    const char* name;
    int32_t index;
    // Goes to SetLeaderLinePastEndRaises. It changes the answer for indexes above the count and no
    // others: with three leaders, 4 raises 9 when it is set, while 0 gives Nothing either way.
    bool pastEndRaises;
    std::optional<size_t> leader;  // the leader answered; none: Nothing
    // Zero means the call has to succeed, and then the leader is compared. With any other number
    // the leader field is not looked at.
    int32_t error;
};

// Names the case in test output.
void PrintTo(const LeaderLineCase& c, std::ostream* out) {
    *out << c.name;
}

// The label has three leaders, so 0, 1, 3 and 4 lie on the two edges of the valid range. The rows
// with -1 and 40 show that the distance from the edge makes no difference.
const LeaderLineCase kLeaderLine[] = {
    {"first", 1, false, 1, 0},
    {"last", 3, false, 3, 0},
    {"zero_is_nothing", 0, false, std::nullopt, 0},
    {"below_zero_is_nothing", -1, false, std::nullopt, 0},
    {"past_the_last_is_nothing", 4, false, std::nullopt, 0},
    {"past_the_last_raises", 4, true, std::nullopt, 9},
    {"far_past_the_last_raises", 40, true, std::nullopt, 9},
    {"zero_is_nothing_even_so", 0, true, std::nullopt, 0},
    {"last_even_so", 3, true, 3, 0},
};

class LeaderLine : public testing::TestWithParam<LeaderLineCase> {};

TEST_P(LeaderLine, AnswersTheLeaderNothingOrRaises) {
    LabelScene s;
    s.tag->SetLeaderLinePastEndRaises(GetParam().pastEndRaises);
    // Starts as the pump so that Nothing has to be written by the call. Had it started as null, a
    // call that left it alone would pass the rows that expect Nothing.
    ObjectPtr answer = s.pump;
    EXPECT_EQ(ErrorOf([&] { answer = s.label.LeaderLine(GetParam().index); }), GetParam().error);
    EXPECT_EQ(LastCall(s.world), "SmartLabel.LeaderLine(" + std::to_string(GetParam().index) + ")");
    // When the call raises, the assignment inside the lambda never happens and answer still holds
    // the pump, so there is nothing to compare.
    if (GetParam().error == 0) {
        EXPECT_EQ(answer, GetParam().leader ? s.Leader(*GetParam().leader) : nullptr);
    }
}

// The case name becomes part of the test's name. GoogleTest needs these to be unique within the
// suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Indexes, LeaderLine, testing::ValuesIn(kLeaderLine),
                         [](const auto& info) { return std::string(info.param.name); });

// The label has no leaders at all, so index 1 is already past the end and shows the switch at work
// without any leader being made.
TEST(Leaders, TheRaisingSwitchCanBeSetWhenTheLabelIsMade) {
    Scene s;
    const auto label = s.world.AddSmartLabel(s.sheet, "L", {.leaderLinePastEndRaises = true});
    EXPECT_EQ(ErrorOf([&] { rad2d::SmartLabel(label).LeaderLine(1); }), 9);
}

TEST(Leaders, AddLeaderLineAppendsALineStringAsTheLastLeader) {
    LabelScene s;
    const rad2d::LineString2d made = s.ByGeometry({{0, 10}, {-5, 0}});
    // Until it is added the line string belongs to the sheet. AddLeaderLine then changes its
    // parent to the label, which is checked again below.
    EXPECT_EQ(made.Parent(), ObjectPtr(s.sheet));
    s.label.AddLeaderLine(made.Get());
    EXPECT_EQ(s.label.LeaderLineCount(), 4);
    EXPECT_EQ(s.label.LeaderLine(4), made.Get());
    EXPECT_EQ(made.Parent(), ObjectPtr(s.tag));
    // Searches the whole journal instead of using LastCall, because the count, index and parent
    // reads above have been made since the add.
    EXPECT_NE(s.world.Find("SmartLabel.AddLeaderLine(<LineString2d Line1>)"),
              host::World::kNotFound);

    // Only a line string that is none of its leaders yet.
    const std::pair<Variant, int32_t> refused[] = {
        {Variant::Nothing(), 91},
        {Variant(ObjectPtr(s.pump)), 13},
        {Variant(made.Get()), 5},
    };
    for (const auto& [argument, number] : refused) {
        SCOPED_TRACE(argument.Describe());
        // Calling by name with a Variant lets Nothing and a symbol go down the same path as a line
        // string. Nothing raises 91, an object of the wrong kind 13, and a line string that is
        // already this label's leader 5.
        EXPECT_EQ(ErrorOf([&] { s.label.CallMethod(Member{"AddLeaderLine"}, Args{argument}); }),
                  number);
    }
    EXPECT_EQ(s.label.LeaderLineCount(), 4);
}

// Error 5 guards against adding a leader twice to the same label; a leader of another label is
// accepted. It leaves the first label, whose count drops from 3 to 2, and becomes leader 1 of the
// other.
TEST(Leaders, AnotherLabelsLeaderMovesOver) {
    LabelScene s;
    const auto other = s.world.AddSmartLabel(s.sheet, "Other");
    rad2d::SmartLabel(other).AddLeaderLine(s.Leader(1));
    EXPECT_EQ(s.label.LeaderLineCount(), 2);
    EXPECT_EQ(rad2d::SmartLabel(other).LeaderLine(1), s.world.LeadersOf(other).at(0));
    EXPECT_EQ(rad2d::DrawingObject(s.world.LeadersOf(other).at(0)).Parent(), ObjectPtr(other));
}

TEST(Leaders, RemoveLeaderLineDeletesItAndTheRestRenumberFromOne) {
    LabelScene s;
    // The pointers are taken before the removal because the numbers shift: afterwards number 2
    // means what used to be leader 3. The shared pointer to the second also keeps that object
    // alive, so that its deleted state can be read.
    const ObjectPtr first = s.Leader(1);
    const std::shared_ptr<host::LineString2d> second = s.world.LeadersOf(s.tag).at(1);
    const ObjectPtr third = s.Leader(3);
    s.label.RemoveLeaderLine(2);
    EXPECT_EQ(s.label.LeaderLineCount(), 2);
    EXPECT_EQ(s.label.LeaderLine(1), first);
    EXPECT_EQ(s.label.LeaderLine(2), third);
    EXPECT_EQ(s.label.LeaderLine(3), nullptr);
    // The line string is gone from the drawing.
    EXPECT_TRUE(second->Deleted());
    EXPECT_EQ(rad2d::DrawingObject(second).Parent(), nullptr);
    EXPECT_THAT(SheetObjects(s.sheet),
                ElementsAre(ObjectPtr(s.pump), ObjectPtr(s.tag), first, third));

    // Index 3 was valid before the removal and is now one past the end. Unlike LeaderLine with its
    // switch off, removing raises 9 on both sides of the range.
    for (const int32_t index : {0, 3}) {
        EXPECT_EQ(ErrorOf([&] { s.label.RemoveLeaderLine(index); }), 9);
    }
    EXPECT_EQ(s.label.LeaderLineCount(), 2);
    s.world.FailMember("SmartLabel.RemoveLeaderLine");
    // Index 1 is valid here, so 440 can come from the failure set up above and from nothing else.
    EXPECT_EQ(ErrorOf([&] { s.label.RemoveLeaderLine(1); }), 440);
    EXPECT_EQ(s.label.LeaderLineCount(), 2) << "a failed call removes nothing";
}

// Starts from the line string's side instead of the label's, with the same effect as
// RemoveLeaderLine: the old third leader is now number 2. The sheet goes from five objects to
// four.
TEST(Leaders, DeletingALeaderTakesItOffItsLabel) {
    LabelScene s;
    const ObjectPtr third = s.Leader(3);
    rad2d::LineString2d(s.Leader(1)).Delete();
    EXPECT_EQ(LastCall(s.world), "LineString2d.Delete()");
    EXPECT_EQ(s.label.LeaderLineCount(), 2);
    EXPECT_EQ(s.label.LeaderLine(2), third);
    EXPECT_EQ(SheetObjects(s.sheet).size(), 4u);
}

// All three start on the sheet, then two move: one into the label through its held option, one
// into the pump through PutInSymbol. Delete thus has to find the line string in three different
// kinds of container.
TEST(LineString2d, DeleteTakesItOffWhereverItIs) {
    Scene s;
    const auto plain = s.world.AddLineString(s.sheet, "Plain");
    const auto held = s.world.AddLineString(s.sheet, "Held");
    const auto part = s.world.AddLineString(s.sheet, "Part");
    const auto label = s.world.AddSmartLabel(s.sheet, "L", {.held = {held}});
    s.world.PutInSymbol(s.pump, part);
    for (const auto& line : {plain, held, part}) {
        rad2d::LineString2d(line).Delete();
        EXPECT_TRUE(line->Deleted());
        EXPECT_EQ(line->ParentObject(), nullptr);
    }
    EXPECT_THAT(SheetObjects(s.sheet), ElementsAre(ObjectPtr(s.pump), ObjectPtr(label)));
    EXPECT_THAT(label->Held()->Items(), IsEmpty());
    EXPECT_THAT(s.pump->Held()->Items(), IsEmpty());
}

TEST(LineString2d, KeyLayerAndStyle) {
    LabelScene s;
    const rad2d::LineString2d leader(s.Leader(1));
    // The list at the end must match the journal exactly, so it has to begin here. A read or write
    // added further down needs its own entry there.
    s.world.ClearJournal();
    EXPECT_EQ(leader.GetProperty(Member{"Key"}), Variant(""));
    EXPECT_EQ(leader.GetProperty(Member{"Layer"}), Variant("Default"));
    // With an argument the member writes, and the journal shows the assignment with its value;
    // without one it reads.
    leader.Key("Tag");
    leader.Layer("Leaders");
    const rad2d::LineStyle style = leader.Style();
    // Both reads answer the same style object, so a width set through one wrapper is seen through
    // the other. Each read still leaves its own journal entry.
    EXPECT_EQ(leader.Style().Get(), style.Get()) << "one style";
    EXPECT_EQ(style.GetProperty(Member{"Width"}), Variant(0.0));
    style.Width(0.35);
    EXPECT_EQ(leader.GetProperty(Member{"Key"}), Variant("Tag"));
    EXPECT_EQ(leader.GetProperty(Member{"Layer"}), Variant("Leaders"));
    EXPECT_EQ(style.GetProperty(Member{"Width"}), Variant(0.35));
    EXPECT_THAT(s.world.Journal(),
                ElementsAre("LineString2d.Key", "LineString2d.Layer", "LineString2d.Key = \"Tag\"",
                            "LineString2d.Layer = \"Leaders\"", "LineString2d.Style",
                            "LineString2d.Style", "LineStyle.Width", "LineStyle.Width = 0.35",
                            "LineString2d.Key", "LineString2d.Layer", "LineStyle.Width"));
}

// The rest of what the leader manager reads from a label.

TEST(SmartLabel, AddWatchAppendsToWhatItWatches) {
    LabelScene s;
    const auto valve = s.world.AddSymbol(s.sheet, "Valve");
    // The label already watches the pump, so the valve becomes number 2.
    s.label.AddWatch(valve);
    EXPECT_EQ(LastCall(s.world), "SmartLabel.AddWatch(<Symbol2d Valve>)");
    EXPECT_EQ(s.label.WatchCount(), 2);
    EXPECT_EQ(s.label.GetWatch(2), ObjectPtr(valve));
    EXPECT_THAT(s.world.WatchesOf(s.tag), ElementsAre(ObjectPtr(s.pump), ObjectPtr(valve)));
    // Adding Nothing raises 91 and leaves the list at two.
    EXPECT_EQ(ErrorOf([&] { s.label.AddWatch(nullptr); }), 91);
    EXPECT_EQ(s.label.WatchCount(), 2);
}

TEST(SmartLabel, KeySheetDocumentAndApplication) {
    LabelScene s;
    const auto keyed = s.world.AddSmartLabel(s.sheet, "Keyed", {.key = "K-17"});
    EXPECT_EQ(s.label.Key(), "Tag") << "its name unless given one";
    EXPECT_EQ(rad2d::SmartLabel(keyed).Key(), "K-17");
    EXPECT_EQ(s.label.Sheet().Get(), ObjectPtr(s.sheet));
    EXPECT_EQ(s.label.Document().Get(), ObjectPtr(s.doc));
    // The host command's application, the drawing engine behind it.
    const ObjectPtr application = s.label.Application();
    // The label answers the application that runs the command, not the drawing engine. The engine
    // is one step further, through RADApplication.
    EXPECT_EQ(application, ObjectPtr(s.world.CommandApplication()));
    EXPECT_EQ(platform::HostApplication(application).RADApplication(),
              ObjectPtr(s.world.DrawingApplication()));
    // The two Key entries look alike because a journal entry names the type and member, not the
    // object. The world's own accessors used for comparison leave no entry.
    EXPECT_THAT(
        s.world.Journal(),
        ElementsAre("SmartLabel.Key", "SmartLabel.Key", "SmartLabel.Sheet", "SmartLabel.Document",
                    "SmartLabel.Application", "HostApplication.RADApplication"));
}

// A sheet's line strings

TEST(LineStrings2d, AddByGeometryPutsANewLineStringOnTheSheet) {
    LabelScene s;
    // A connector is drawn on the same sheet and has vertices too, but the collection leaves it
    // out and counts the three leaders.
    s.world.AddConnector(s.sheet, "Pipe");
    const rad2d::LineStrings2d lines = rad2d::Sheet(s.sheet).LineStrings2d();
    EXPECT_EQ(rad2d::Sheet(s.sheet).LineStrings2d().Get(), lines.Get()) << "one collection";
    EXPECT_EQ(lines.Count(), 3) << "the leaders; not the connector";

    const rad2d::LineString2d made = s.ByGeometry({{1, 2}, {3, 4}, {5, 6}});
    EXPECT_EQ(made.Get()->DescribeSelf(), "LineString2d Line1");
    EXPECT_EQ(VerticesOf(made), (std::vector<Point>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(made.Parent(), ObjectPtr(s.sheet));
    EXPECT_EQ(made.Document().Get(), ObjectPtr(s.doc));
    EXPECT_EQ(SheetObjects(s.sheet).back(), made.Get());
    // The collection was fetched before the line string was made and still counts it, so it
    // follows the sheet instead of keeping a copy.
    EXPECT_EQ(lines.Count(), 4);
    EXPECT_EQ(lines.Item(4), made.Get());
    EXPECT_EQ(lines.Item(1), s.Leader(1));
    EXPECT_EQ(ErrorOf([&] { lines.Item(5); }), 9);
    // Names are numbered as line strings are made this way: Line1 above, Line2 here. The three
    // leaders do not use up numbers.
    EXPECT_EQ(s.ByGeometry({{0, 0}, {1, 0}}).Get()->DescribeSelf(), "LineString2d Line2");
}

TEST(LineStrings2d, AddByGeometryTakesOnlyALineStringGeometryOfTwoVerticesOrMore) {
    LabelScene s;
    const rad2d::LineStrings2d lines = rad2d::Sheet(s.sheet).LineStrings2d();
    const rad2d::GeometryServices services =
        rad2d::Application(s.world.DrawingApplication()).GeometryServices();
    const rad2d::LineStringGeometry2d one =
        services.CallMethod(Member{"CreateLineStringGeometry2d"}).ToObject();
    // A geometry may hold a single vertex; it is AddByGeometry that turns it down, with 5.
    one.CallMethod(Member{"AddVertex"}, Args{1.0, 1.0});
    const std::pair<Variant, int32_t> refused[] = {
        {Variant::Nothing(), 91},
        {Variant(services.CreatePoint2d().Get()), 13},
        {Variant(one.Get()), 5},
    };
    // Taken before the refused calls so that the check at the end shows that neither they nor the
    // injected failure left a new object on the sheet.
    const size_t before = SheetObjects(s.sheet).size();
    for (const auto& [argument, number] : refused) {
        SCOPED_TRACE(argument.Describe());
        EXPECT_EQ(ErrorOf([&] { lines.CallMethod(Member{"AddByGeometry"}, Args{argument}); }),
                  number);
    }
    s.world.FailMember("LineStrings2d.AddByGeometry");
    EXPECT_EQ(ErrorOf([&] { s.ByGeometry({{0, 0}, {1, 1}}); }), 440);
    EXPECT_EQ(SheetObjects(s.sheet).size(), before);
}

TEST(LineStrings2d, ALineStringKeepsItsOwnVertices) {
    LabelScene s;
    const rad2d::LineStringGeometry2d geometry =
        rad2d::Application(s.world.DrawingApplication())
            .GeometryServices()
            .CallMethod(Member{"CreateLineStringGeometry2d"})
            .ToObject();
    geometry.CallMethod(Member{"AddVertex"}, Args{0.0, 0.0});
    geometry.CallMethod(Member{"AddVertex"}, Args{1.0, 0.0});
    const rad2d::LineString2d made = rad2d::Sheet(s.sheet).LineStrings2d().AddByGeometry(geometry);
    // The geometry grows to three vertices after the line string was made from it. The line string
    // stays at two because it has vertices of its own.
    geometry.CallMethod(Member{"AddVertex"}, Args{2.0, 0.0});
    EXPECT_EQ(made.VertexCount(), 2);
}

}  // namespace
