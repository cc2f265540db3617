// The two rubber bands of the label gestures: the tether line and the grey copy of a dragged
// smart label.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "label/drag_label_dynamic.h"
#include "label/line_dynamic_display.h"

namespace orvex {
namespace {

using host::Point;
using testing::ElementsAre;
using testing::IsEmpty;

// An error with a help file of its own, to tell which reports carry it.
platform::Error HelpedFault() {
    // The last two arguments are the help file and its context. A report that carries them ends in
    // "host.hlp 7"; one that does not ends in an empty file name and 0.
    return platform::Error(440, "Automation error", "Host", "host.hlp", 7);
}

// The World comes first because the initialisers below it use it, each one relying on those
// before; the order of these members must be kept.
struct Displays {
    host::World world;
    std::shared_ptr<host::Document> doc = world.AddDocument("Plant");
    std::shared_ptr<host::Sheet> sheet = world.AddSheet(doc, "Sheet1");
    std::shared_ptr<host::SheetWindow> window = world.AddWindow(sheet);
    rad2d::Application app{world.DrawingApplication()};

    Displays() { world.SetActiveWindow(window); }

    // "procedure number help-file help-context" of every report.
    std::vector<std::string> Reports() const {
        std::vector<std::string> list;
        for (const auto& report : world.Reports()) {
            // An empty help file leaves two spaces in a row, which is why expected texts such as
            // "CLineDynamicDisplay::Draw 91  0" have them.
            list.push_back(report.procedure + " " + std::to_string(report.number) + " " +
                           report.helpFile + " " + std::to_string(report.helpContext));
        }
        return list;
    }
    // Displays are counted from 1 in the order they were added. A number beyond the count, or 0,
    // makes at() throw instead of reading a wrong display.
    std::vector<host::DisplayedGeometry> Shown(size_t display) const {
        return world.DynamicsDisplays().at(display - 1)->Geometries();
    }
};

TEST(LineDynamicDisplayTest, EachLineHasADisplayOfItsOwn) {
    Displays s;
    CLineDynamicDisplay first;
    CLineDynamicDisplay second;
    first.Initialise(s.app);
    second.Initialise(s.app);
    ASSERT_EQ(s.world.DynamicsDisplayCount(), 2);

    first.Draw();  // as the geometry services made it
    EXPECT_THAT(s.Shown(1),
                ElementsAre(host::DisplayedGeometry{"LineGeometry2d (0, 0)-(0, 0)", {0, 0, 1}}));
    // Defining the line changes only what the next Draw will show, so the display still holds the
    // old line until then.
    first.DefineBy2Points(1, 2, 3, 4);
    EXPECT_EQ(s.Shown(1).at(0).geometry, "LineGeometry2d (0, 0)-(0, 0)");  // nothing drawn yet
    first.Draw();
    second.DefineBy2Points(5, 5, 5, 5);  // of no length, drawn like any other
    second.Draw();
    // A single entry is expected although the first line was drawn twice: each Draw replaces what
    // the display showed.
    EXPECT_THAT(s.Shown(1),
                ElementsAre(host::DisplayedGeometry{"LineGeometry2d (1, 2)-(3, 4)", {0, 0, 1}}));
    EXPECT_EQ(s.Shown(2).at(0).geometry, "LineGeometry2d (5, 5)-(5, 5)");

    // Clearing one line must leave the display of the other alone. It also removes only the
    // picture, not the points, as the Draw that follows shows.
    first.Clear();
    EXPECT_THAT(s.Shown(1), IsEmpty());
    EXPECT_EQ(s.Shown(2).size(), 1u);
    first.Draw();  // the same line again
    EXPECT_EQ(s.Shown(1).at(0).geometry, "LineGeometry2d (1, 2)-(3, 4)");
    EXPECT_THAT(s.Reports(), IsEmpty());
}

TEST(LineDynamicDisplayTest, FailuresAreReportedByTheMemberAndClearPassesThemOn) {
    Displays s;
    CLineDynamicDisplay line;
    line.Draw();
    EXPECT_THROW(line.Clear(), platform::Error);
    EXPECT_THAT(s.Reports(), ElementsAre("CLineDynamicDisplay::Draw 91  0"));
}

// A line display that could not make its line makes it at the next drawing, with the points it
// was given meanwhile; until then it neither defines, clears nor draws, and reports nothing
// more.
TEST(LineDynamicDisplayTest, ALineThatCouldNotBeMadeIsMadeAtTheNextDrawing) {
    Displays s;
    CLineDynamicDisplay line;
    s.world.FailMember("GeometryServices.CreateLineGeometry2d", 1, HelpedFault());
    line.Initialise(s.app);  // keeps the application and the display
    line.DefineBy2Points(0, 0, 1, 1);
    line.Clear();
    EXPECT_THAT(s.Reports(), ElementsAre("CLineDynamicDisplay::Initialise 440  0"));
    ASSERT_EQ(s.world.DynamicsDisplays().size(), 1u);
    EXPECT_EQ(s.world.DynamicsDisplays().at(0)->ClearCount(), 0);
    line.Draw();
    EXPECT_EQ(s.world.DynamicsDisplays().size(), 1u) << "the display taken first is kept";
    EXPECT_EQ(s.Shown(1).at(0).geometry, "LineGeometry2d (0, 0)-(1, 1)");
    EXPECT_EQ(s.Reports().size(), 1u);

    // A display that cannot be taken at all tries again at each drawing, and draws nothing.
    CLineDynamicDisplay other;
    s.world.ClearReports();
    s.world.FailMember("Application.DynamicsDisplay", 0, HelpedFault());
    other.Initialise(s.app);
    other.DefineBy2Points(0, 0, 2, 2);
    other.Draw();
    other.Clear();
    EXPECT_THAT(s.Reports(), ElementsAre("CLineDynamicDisplay::Initialise 440  0",
                                         "CLineDynamicDisplay::Initialise 440  0"));
    s.world.ClearFaults();
    other.Draw();
    EXPECT_EQ(s.Shown(2).at(0).geometry, "LineGeometry2d (0, 0)-(2, 2)");
}

// A label at (10, 10) holding a text box, a symbol that holds a group that holds a line, a
// line string of its own and a leader line.
struct LabelDisplays : Displays {
    // The base is built first, so the World and the sheet are there for these members. The leader
    // is given so that the tests can show it is left out of the copy.
    std::shared_ptr<host::SmartLabel> label =
        world.AddSmartLabel(sheet, "Tag", {.origin = {10, 10}, .leaders = {{{10, 10}, {20, 0}}}});
    std::shared_ptr<host::Text> text = world.AddTextBox(sheet, "Caption", {{9, 9}, {13, 11}});
    std::shared_ptr<host::Symbol2d> symbol = world.AddSymbol(sheet, "Badge", {.origin = {12, 12}});
    std::shared_ptr<host::Group2d> group = world.AddGroup(sheet, "Frame");
    std::shared_ptr<host::Line2d> rule = world.AddLine(sheet, "Rule", {11, 12}, {13, 12});
    std::shared_ptr<host::LineString2d> underline =
        world.AddLineString(sheet, "Underline", {.vertices = {{9, 8}, {13, 8}}});

    // The line is reached only through three levels, from the label to the symbol, to the group
    // and then to the line, so the copy has to go down into nested holders to find it.
    LabelDisplays() {
        world.PutInGroup(group, rule);
        world.PutInSymbol(symbol, group);
        world.PutInLabel(label, text);
        world.PutInLabel(label, symbol);
        world.PutInLabel(label, underline);
    }
    Point Origin() const { return *label->Origin(); }
    // Reads the display added last, so it shows the label's copy only while no other display has
    // been added since. It also checks the numbers stored with each geometry, so the tests need
    // compare only the texts.
    std::vector<std::string> Copy() const {
        std::vector<std::string> shown;
        for (const auto& geometry : world.DynamicsDisplays().back()->Geometries()) {
            EXPECT_EQ(geometry.numbers, (std::array<double, 3>{0xC0C0C0, 0, 0}));
            shown.push_back(geometry.geometry);
        }
        return shown;
    }
};

TEST(DragLabelDynamicTest, TheCopyHoldsTextBoxesAndTheGraphicsOfSymbolsAndGroupsOnly) {
    LabelDisplays s;
    CDragLabelDynamic copy;
    copy.Initialize(s.label);
    ASSERT_EQ(s.world.DynamicsDisplayCount(), 1);
    EXPECT_TRUE(s.world.DynamicsDisplays()[0]->Private());
    copy.SetDragPoint(11, 10);  // gripped 1 right of the origin
    // The offset is the origin less the grip: 10 - 11 = -1 and 10 - 10 = 0. Later positions are
    // turned into a place for the origin by adding it.
    EXPECT_EQ(copy.OffsetX(), -1);
    EXPECT_EQ(copy.OffsetY(), 0);

    // The pointer at (21, 15) plus the offset (-1, 0) puts the origin at (20, 15), which is (10,
    // 5) from where it is. The underline and the leader do not appear in the result.
    copy.DynMove(21, 15);  // the copy moves by (10, 5)
    EXPECT_THAT(s.Copy(), ElementsAre("BoxGeometry2d (19, 16)-(23, 16)-(23, 14)-(19, 14)",
                                      "LineGeometry2d (21, 17)-(23, 17)"));
    EXPECT_TRUE(s.world.DynamicsDisplays()[0]->Shown());
    EXPECT_EQ(s.Origin(), (Point{10, 10}));  // the label stays

    // A second step is translated from the label, not from the first step.
    copy.DynMove(11, 12);
    // The target is now (10, 12), a shift of (0, 2) from the label. Adding to the first step
    // instead would have given (10, 7).
    EXPECT_THAT(s.Copy(), ElementsAre("BoxGeometry2d (9, 13)-(13, 13)-(13, 11)-(9, 11)",
                                      "LineGeometry2d (11, 14)-(13, 14)"));

    // Unlike DynMove this moves the label itself, and what it holds moves with it: the shift of
    // (20, 30) takes the text box from (9, 9) to (29, 39).
    copy.Move(31, 40);
    EXPECT_EQ(s.Origin(), (Point{30, 40}));
    EXPECT_EQ(s.text->TextRange(), (host::Box{{29, 39}, {33, 41}}));
    EXPECT_THAT(s.Reports(), IsEmpty());
}

// A copy whose display could not be made takes it at the next step, which shows the copy; one
// that cannot take it at all tries once at each step and shows nothing. The label's move needs
// no display either way.
TEST(DragLabelDynamicTest, ADisplayThatCouldNotBeMadeIsMadeAtTheNextStepAndTheMoveNeedsNone) {
    struct Case {
        const char* name;
        size_t failures;  // 0: every call fails
        size_t displays;  // made by the two steps
        size_t reports;   // of Initialize, one at Initialize and one at each step that tries
    };
    for (const Case& c : {Case{"once", 1, 1, 1}, Case{"always", 0, 0, 3}}) {
        SCOPED_TRACE(c.name);
        LabelDisplays s;
        CDragLabelDynamic copy;
        s.world.FailMember("Application.AddDynamicsDisplay2d", c.failures, HelpedFault());
        copy.Initialize(s.label);
        copy.Clear();  // no display yet: nothing to clear
        copy.SetDragPoint(11, 10);
        copy.DynMove(21, 15);
        copy.DynMove(21, 15);
        ASSERT_EQ(s.world.DynamicsDisplays().size(), c.displays);
        if (c.displays == 1) {
            EXPECT_TRUE(s.world.DynamicsDisplays()[0]->Private());
            EXPECT_THAT(s.Copy(), ElementsAre("BoxGeometry2d (19, 16)-(23, 16)-(23, 14)-(19, 14)",
                                              "LineGeometry2d (21, 17)-(23, 17)"));
            EXPECT_TRUE(s.world.DynamicsDisplays()[0]->Shown());
        }
        EXPECT_EQ(s.Origin(), (Point{10, 10}));
        EXPECT_EQ(copy.Move(31, 40), Outcome::Made);
        EXPECT_EQ(s.Origin(), (Point{30, 40}));
        EXPECT_EQ(s.Reports(), std::vector<std::string>(
                                   c.reports, "CDragLabelDynamic::Initialize 440 host.hlp 7"));
    }
}

// A drawing object that the data lets not be copied is left out of the copy without a report; a
// host call's failure is reported, and the copy is drawn again at the next move.
TEST(DragLabelDynamicTest, ADrawingObjectThatFailsIsLeftOutOfTheCopy) {
    LabelDisplays s;
    CDragLabelDynamic copy;
    copy.Initialize(s.label);
    copy.SetDragPoint(10, 10);
    const platform::Error cannot(platform::err::kInvalidCall);
    s.world.FailMember("Text.Range", 1, cannot);
    copy.DynMove(10, 10);
    EXPECT_THAT(s.Copy(), ElementsAre("LineGeometry2d (11, 12)-(13, 12)"));
    s.world.FailMember("Group2d.DrawingObjects", 1, cannot);
    copy.DynMove(10, 10);
    EXPECT_THAT(s.Copy(), ElementsAre("BoxGeometry2d (9, 11)-(13, 11)-(13, 9)-(9, 9)"));
    s.world.FailMember("DynamicsDisplay.AddGeometry", 1, cannot);
    copy.DynMove(10, 10);
    EXPECT_THAT(s.Copy(), ElementsAre("LineGeometry2d (11, 12)-(13, 12)"));
    EXPECT_THAT(s.Reports(), IsEmpty());

    s.world.FailMember("Text.Range");
    const COutcomes record;
    copy.DynMove(10, 10);
    EXPECT_EQ(record.Worst(), Outcome::Failed);
    EXPECT_EQ(s.Reports(), std::vector<std::string>{"CDragLabelDynamic::DynMove 440  0"});
    copy.DynMove(10, 10);
    EXPECT_THAT(s.Copy(), ElementsAre("BoxGeometry2d (9, 11)-(13, 11)-(13, 9)-(9, 9)",
                                      "LineGeometry2d (11, 12)-(13, 12)"));
}

TEST(DragLabelDynamicTest, TheReferencePointFollowsTheLabelsOrigin) {
    LabelDisplays s;
    CDragLabelDynamic copy;
    // Without a label there is no origin to measure from, and the offset stays 0.
    copy.SetDragPoint(1, 1);  // no label yet
    EXPECT_EQ(copy.OffsetX(), 0);
    copy.Initialize(s.label);
    // The offset becomes (10 - 12, 10 - 13) = (-2, -3).
    copy.SetDragPoint(12, 13);
    rad2d::DrawingObject(s.label).Move(0, 0, 5, 0);  // the origin is now (15, 10)
    // Move must read the origin as it is now, not as it was at SetDragPoint: from (15, 10) the
    // shift is (-17, -13), which ends at (-2, -3). With the old origin it would end at (3, -3).
    copy.Move(0, 0);                                 // the reference point (17, 13) goes to (0, 0)
    EXPECT_EQ(s.Origin(), (Point{-2, -3}));
}

TEST(DragLabelDynamicTest, ReportsCarryTheErrorsOwnHelpButThoseOfTheDragPoint) {
    LabelDisplays s;
    CDragLabelDynamic copy;
    copy.Initialize(s.label);
    copy.SetDragPoint(11, 10);
    copy.DynMove(21, 15);
    const auto before = s.Copy();

    s.world.FailMember("SmartLabel.GetOrigin", 1, HelpedFault());
    // The offset was -1 from the earlier grip, so reading 0 afterwards shows that a failed call
    // does not leave the old value in force.
    copy.SetDragPoint(0, 0);
    EXPECT_EQ(copy.OffsetX(), 0);  // the offsets stay 0
    copy.SetDragPoint(11, 10);
    // The translation fails before the display is touched, so the user keeps seeing the last good
    // copy.
    s.world.FailMember("Matrix2d.Translate", 1, HelpedFault());
    copy.DynMove(0, 0);
    EXPECT_EQ(s.Copy(), before);  // the display keeps what it showed
    // Failing to get the list of objects is reported, whereas a failure of a single object in it
    // is only skipped.
    s.world.FailMember("SmartLabel.DrawingObjects", 1, HelpedFault());
    copy.DynMove(0, 0);
    s.world.FailMember("SmartLabel.Move", 1, HelpedFault());
    copy.Move(0, 0);
    EXPECT_EQ(s.Origin(), (Point{10, 10}));
    // All four errors carried the same help; only SetDragPoint drops it, and the other members
    // hand it on unchanged.
    EXPECT_THAT(s.Reports(), ElementsAre("CDragLabelDynamic::SetDragPoint 440  0",
                                         "CDragLabelDynamic::DynMove 440 host.hlp 7",
                                         "CDragLabelDynamic::DynMove 440 host.hlp 7",
                                         "CDragLabelDynamic::Move 440 host.hlp 7"));

    s.world.ClearReports();
    CDragLabelDynamic other;
    // Initialize catches the failure to add its display and reports it instead of raising it, so
    // the caller gets no exception.
    s.world.FailMember("Application.AddDynamicsDisplay2d", 1, HelpedFault());
    other.Initialize(s.label);
    EXPECT_THAT(s.Reports(), ElementsAre("CDragLabelDynamic::Initialize 440 host.hlp 7"));
}

}  // namespace
}  // namespace orvex
