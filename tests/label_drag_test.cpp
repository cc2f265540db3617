// The label drag, through the control: the point locator for a label that watches nothing, the
// snap onto a watched connector with its highlight and tether line, the window rule, the
// connect point and the commit at the release, and what failures leave.
#include "label/drag_label_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "label/modify_label_state.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using At = host::User::PointerAt;

// The connector Duct runs (100, 40)-(120, 40)-(120, 60). W1 has 0.5 model units a pixel (locate
// tolerance 3.54) and a grid of 1 that snaps; W4 has 0.75 by 1 (tolerance exactly 6.25), also
// with a grid of 1; W2 shows another document.
class LabelDragTest : public CommandFixture {
  protected:
    void SetUp() override { user.StartCommand(); }

    // A label at (110, 30), extent (104, 26)-(116, 34), watching the objects given.
    std::shared_ptr<host::SmartLabel> Probe(std::vector<platform::ObjectPtr> watched) {
        // Name and id are the same for each probe, so a test that makes several takes the old one
        // off the sheet and drops its proxy before it adds the next.
        return world.AddSmartLabel(sheet, "Probe",
                                   {.proxyType = 5,
                                    .id = "9101",
                                    .watched = std::move(watched),
                                    .origin = {110, 30},
                                    .range = host::Box{{104, 26}, {116, 34}}});
    }
    // Picks the label in the given window, which is made active first because the locate tolerance
    // depends on the window. The reports are cleared last, so a test sees only what its own drag
    // reports.
    void Select(const platform::ObjectPtr& label, const char* window = "W1") {
        world.SetActiveWindow(scene.windows.at(window));
        user.Select({label});
        user.DisplayHandles();
        world.ClearReports();
    }
    // The object must be a drawing object that has an origin: neither the cast nor the optional is
    // checked, so anything else ends in a null dereference instead of a failed expectation.
    static host::Point OriginOf(const platform::ObjectPtr& object) {
        return *std::dynamic_pointer_cast<host::DrawingObject>(object)->Origin();
    }
    // What the displays that are not the grey copy's hold beyond handles: the tether line.
    std::vector<std::string> Tether() const {
        // Handles are not geometries and so do not show up here. All displays are searched, so an
        // empty result means that no tether is left on a display of an earlier drag either.
        std::vector<std::string> lines;
        for (const auto& display : world.DynamicsDisplays()) {
            for (const auto& geometry : display->Geometries()) {
                if (!display->Private()) {
                    lines.push_back(geometry.geometry);
                }
            }
        }
        return lines;
    }
    // Searches from the newest display back and stops at the first private one, so after several
    // drags it is the latest copy that is read. If that display is empty the result is empty;
    // older copies are not consulted.
    std::vector<std::string> Copy() const {
        for (auto display = world.DynamicsDisplays().rbegin();
             display != world.DynamicsDisplays().rend(); ++display) {
            if ((*display)->Private()) {
                std::vector<std::string> shown;
                for (const auto& geometry : (*display)->Geometries()) {
                    shown.push_back(geometry.geometry);
                }
                return shown;
            }
        }
        return {};
    }
    std::string Highlighted() const { return world.Highlights()->Describe(); }
    // One string for each commit, its records joined by "; ". The list grows over the whole test,
    // so a later drag is checked by the increase in size.
    std::vector<std::string> Commits() const { return world.DescribeCommitted(scene.plant); }
    bool Dragging() const {
        return static_cast<bool>(std::dynamic_pointer_cast<CDragLabelState>(Current()));
    }

    // Both members are set while the fixture is constructed, from the scene the base class has
    // already built, and so before SetUp starts the command.
    std::shared_ptr<host::Sheet> sheet = scene.windows.at("W1")->ShownSheet();
    std::shared_ptr<host::Connector> duct =
        std::dynamic_pointer_cast<host::Connector>(Object("Duct"));
};

TEST_F(LabelDragTest, ALabelThatWatchesNothingSnapsThroughThePointLocator) {
    const auto memo = Object("Memo");  // at (130, 20), holding a text (128, 19)-(132, 21)
    Select(memo);
    user.Press({126, 18});
    user.DragTo({135.3, 18.4});
    EXPECT_EQ(world.StatusBar(), "X = 135.00 mm   Y =18.00 mm");
    EXPECT_THAT(Copy(), ElementsAre("BoxGeometry2d (137, 21)-(141, 21)-(141, 19)-(137, 19)"));
    EXPECT_EQ(OriginOf(memo), (host::Point{130, 20}));  // only the copy moves
    user.ReleaseButton();

    // The label moves by the drag point less the press point: (135, 18) - (126, 18) = (9, 0),
    // which takes the origin from (130, 20) to (139, 20).
    EXPECT_EQ(OriginOf(memo), (host::Point{139, 20}));
    // The transform record carries the origin from before the move, (130, 20), not the new one.
    EXPECT_THAT(Commits(), ElementsAre("AddModifiedObject(1203); AddTransformRecord(1203, 5, 0, "
                                       "130, 20)"));
    EXPECT_EQ(world.Highlights()->AddCount(), 0);
    EXPECT_THAT(Tether(), IsEmpty());
    const auto label = std::dynamic_pointer_cast<host::SmartLabel>(memo);
    // With no connector watched the release must leave the connection settings alone: automatic
    // connection stays on and key point 3 stays unset.
    EXPECT_TRUE(label->AutoConnect());
    EXPECT_FALSE(label->KeyPoint(3));
    EXPECT_EQ(CurrentClass(), "CModifyLabelState");
    EXPECT_FALSE(world.ServerSync());
    EXPECT_FALSE(Mouse().dragEvents);
    EXPECT_EQ(Mouse().mousePointer, 1);
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(LabelDragTest, ALabelThatWatchesAConnectorOrItsRouteSnapsOntoIt) {
    struct Case {
        platform::ObjectPtr watched;
        std::string highlighted;
    };
    // Both cases snap to the same line, but the highlight falls on the object that is watched: the
    // connector itself, or only its route.
    const Case cases[] = {{Object("Duct"), "Connector Duct"},
                          {Object("DuctRoute"), "LineString2d Duct.Route"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highlighted);
        const auto probe = Probe({c.watched});
        Select(probe);
        user.Press({107, 32});
        // Within the tolerance: onto the connector, both ends of the tether there.
        user.DragTo({108.2, 37.5});
        EXPECT_EQ(Highlighted(), c.highlighted);
        // The upper leg lies at y = 40, so the pointer is 2.5 away, inside 3.54. The drag point
        // becomes the nearest point on the leg, (108.2, 40), which keeps the unrounded x; the
        // tether then has no length.
        EXPECT_THAT(Tether(), ElementsAre("LineGeometry2d (108.2, 40)-(108.2, 40)"));
        EXPECT_EQ(world.StatusBar(), "X = 108.20 mm   Y =40.00 mm");
        EXPECT_FALSE(probe->AutoConnect());
        // Beyond it: the locator's point, tethered to the connector's nearest point.
        user.DragTo({108.2, 35});
        // Now the distance is 5, more than 3.54, so the highlight from the step before has to go
        // while the tether stays.
        EXPECT_EQ(Highlighted(), "nothing");
        EXPECT_THAT(Tether(), ElementsAre("LineGeometry2d (108, 35)-(108, 40)"));
        user.ReleaseButton();

        // From the press at (107, 32) to the locator's (108, 35) is (1, 3), added to (110, 30).
        // The connect point is the far end of the tether, not the drag point.
        EXPECT_EQ(OriginOf(probe), (host::Point{111, 33}));
        ASSERT_TRUE(probe->KeyPoint(3));
        EXPECT_EQ(*probe->KeyPoint(3), (host::Point{108, 40}));
        EXPECT_THAT(Tether(), IsEmpty());
        EXPECT_EQ(Highlighted(), "nothing");
        // A second drag leaves the automatic connection off.
        user.PressDragRelease({109, 35}, {{109, 36}});
        EXPECT_FALSE(probe->AutoConnect());
        EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
        // The selection is given up before the label goes, so that the next case starts without a
        // state that still holds the removed probe.
        user.ClearSelection();
        world.RemoveProxy(probe);
        sheet->Objects()->Remove(probe);
    }
}

TEST_F(LabelDragTest, ADistanceExactlyAtTheToleranceSnaps) {
    struct Case {
        double y;
        host::Point dragPoint;
        std::string highlighted;
    };
    // W4 is used because its tolerance is an exact binary number: 40 - 33.75 is exactly 6.25 and
    // must snap, while 40 - 33.74 = 6.26 must not and falls to the grid point (108, 34).
    const Case cases[] = {{33.75, {108.2, 40}, "Connector Duct"}, {33.74, {108, 34}, "nothing"}};
    const auto probe = Probe({Object("Duct")});
    for (const Case& c : cases) {
        Select(probe, "W4");
        user.Press({116, 31});
        user.DragTo({108.2, c.y});
        EXPECT_EQ(Highlighted(), c.highlighted) << c.y;
        user.ReleaseButton();
        // The press point (116, 31) lands on the drag point.
        EXPECT_EQ(OriginOf(probe), (host::Point{c.dragPoint.x - 6, c.dragPoint.y - 1})) << c.y;
        // Puts the label back at (110, 30), so that the press at (116, 31) has the same offset of
        // (6, 1) from the origin in the next case.
        rad2d::DrawingObject(probe).Move(0, 0, 110 - OriginOf(probe).x, 30 - OriginOf(probe).y);
    }
}

TEST_F(LabelDragTest, OnlyWindowsOfTheLabelsDocumentCount) {
    const auto probe = Probe({Object("Duct")});
    Select(probe);
    user.Press({107, 32});
    user.DragTo({108.2, 37.5});
    // Taken after a step that counted, as the baseline: over the other document the tether and
    // highlight go, but the status bar gets no new text and the copy stays where it was.
    const auto status = world.StatusBarHistory().size();
    const auto copy = Copy();

    user.DragTo({10, 10, scene.windows.at("W2")});
    EXPECT_EQ(Mouse().mousePointer, 12);
    EXPECT_THAT(Tether(), IsEmpty());
    EXPECT_EQ(Highlighted(), "nothing");
    EXPECT_EQ(world.StatusBarHistory().size(), status);
    EXPECT_EQ(Copy(), copy);

    // Another window of the document is activated once.
    user.DragTo({108, 34, scene.windows.at("W4")});
    // At y = 34 the connector is 6 away, which snaps under W4's 6.25 though it would not under
    // W1's 3.54. The tolerance has to come from the window under the pointer.
    user.DragTo({109, 34, scene.windows.at("W4")});
    EXPECT_EQ(Mouse().mousePointer, 15);
    EXPECT_EQ(world.WindowActivations().size(), 1u);
    EXPECT_EQ(world.WindowActivations().at(0), scene.windows.at("W4"));

    // Released over the other document: the label goes to the last counted point.
    user.DragTo({10, 10, scene.windows.at("W2")});
    user.ReleaseButton();
    // The last counted point is the snapped (109, 40): less the press point (107, 32) that is (2,
    // 8), so the origin ends at (112, 38). The point (10, 10) plays no part.
    EXPECT_EQ(OriginOf(probe), (host::Point{112, 38}));
    EXPECT_EQ(Commits().size(), 1u);
}

TEST_F(LabelDragTest, EveryEndOfADragCommitsAPressWithoutOneDoesNot) {
    const auto probe = Probe({});
    Select(probe);
    user.MouseDown(1, 0, 107.4, 32.6);
    // The last argument is the phase: 0 enters the drag and 2 ends it, here with no step between
    // them.
    user.MouseDrag(1, 0, 107.4, 32.6, 0);
    user.MouseDrag(1, 0, 107.4, 32.6, 2);
    EXPECT_EQ(CurrentClass(), "CModifyLabelState");
    // Had the enter point been snapped to the grid, it would differ from the press point (107.4,
    // 32.6) and the label would shift without any movement of the mouse.
    EXPECT_EQ(OriginOf(probe), (host::Point{110, 30}));  // the unsnapped enter point
    EXPECT_THAT(Commits(), ElementsAre("AddModifiedObject(9101); AddTransformRecord(9101, 5, 0, "
                                       "110, 30)"));
    user.MouseUp(1, 0, 107.4, 32.6);

    user.MouseDown(1, 0, 107, 32);
    EXPECT_TRUE(Dragging());
    user.MouseDrag(1, 0, 107, 32, 7);  // no phase
    user.MouseUp(1, 0, 107, 32);
    EXPECT_EQ(CurrentClass(), "CModifyLabelState");
    // Still the one commit of the first drag: a press and release with no end phase returns to the
    // modify state without committing.
    EXPECT_EQ(Commits().size(), 1u);
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(LabelDragTest, AnUnreadableConnectorIsTreatedAsNoSnapTarget) {
    const auto probe = Probe({Object("Duct")});
    Select(probe);
    // The host answers that it cannot give the connector's geometry.
    world.FailGeometryOf(duct, platform::Error(platform::err::kInvalidCall));
    user.Press({107, 32});
    user.DragTo({108.2, 37.5});  // within the tolerance, were the connector readable
    EXPECT_EQ(world.StatusBar(), "X = 108.00 mm   Y =38.00 mm");
    EXPECT_EQ(Highlighted(), "nothing");
    EXPECT_THAT(Tether(), IsEmpty());
    user.ReleaseButton();
    EXPECT_EQ(OriginOf(probe), (host::Point{111, 36}));
    EXPECT_FALSE(probe->KeyPoint(3));
    EXPECT_EQ(Commits().size(), 1u);
    // Each computation reports once: the step's two, the release's one.
    EXPECT_THAT(ReportList(), ElementsAre("5 CDragLabelState::ComputeConnectPoint",
                                          "5 CDragLabelState::ComputeConnectPoint",
                                          "5 CDragLabelState::ComputeConnectPoint"));
}

// A connector whose geometry a host call's failure kept from being read leaves the step to be
// taken again at its own point: the label lands snapped onto the connector with its connect
// point.
TEST_F(LabelDragTest, AStepWhoseConnectorCouldNotBeReadIsTakenAgain) {
    const auto probe = Probe({Object("Duct")});
    Select(probe);
    user.Press({107, 32});
    world.FailGeometryOf(duct);
    user.DragTo({108.2, 37.5});
    EXPECT_EQ(Highlighted(), "nothing");
    world.ClearGeometryFault(duct);
    user.ReleaseButton();
    EXPECT_EQ(OriginOf(probe), (host::Point{111.2, 38}));
    EXPECT_EQ(probe->KeyPoint(3), (host::Point{108.2, 40}));
    EXPECT_EQ(Commits().size(), 1u);
    EXPECT_THAT(ReportList(), ElementsAre("440 CDragLabelState::ComputeConnectPoint",
                                          "440 CDragLabelState::ComputeConnectPoint"));
}

TEST_F(LabelDragTest, AFailureEndsThePhaseAndTheDragGoesOn) {
    const auto probe = Probe({Object("Duct")});
    Select(probe);
    user.Press({107, 32});
    world.FailMember("Document.FormatValue");
    user.DragTo({108.2, 37.5});
    EXPECT_THAT(ReportList(), ElementsAre("440 CDragLabelState::MouseDrag"));
    EXPECT_TRUE(Dragging());
    // The failure hit one call only, so this step runs through and snaps again, 3 away from the
    // connector.
    user.DragTo({108.2, 37});
    EXPECT_EQ(world.StatusBar(), "X = 108.20 mm   Y =40.00 mm");

    world.ClearReports();
    world.FailMember("SmartLabel.SetKeyPoint");
    user.ReleaseButton();
    EXPECT_THAT(ReportList(), ElementsAre("440 CDragLabelState::UpdateConnectPoint"));
    // Writing the connect point fails by itself: the move is still committed and the drag state
    // still hands back.
    EXPECT_EQ(Commits().size(), 1u);
    EXPECT_EQ(CurrentClass(), "CModifyLabelState");

    // A step of the end phase that fails is passed over: the label is moved and committed, the
    // guards are undone.
    for (const char* failing : {"Document.Recalculate", "DynamicsDisplay.Clear",
                                "HighlightSet.Clear", "igMouse.MousePointer"}) {
        SCOPED_TRACE(failing);
        const size_t commits = Commits().size();
        world.ClearReports();
        user.Press({109, 35});
        user.DragTo({109, 36});
        // Set only after the drag step, so that the first call it can hit belongs to the release.
        world.FailMember(failing);
        user.ReleaseButton();
        EXPECT_THAT(ReportList(), ElementsAre("440 CDragLabelState::MouseDrag"));
        EXPECT_EQ(CurrentClass(), "CModifyLabelState");
        EXPECT_FALSE(Mouse().dragEvents);
        EXPECT_FALSE(world.ServerSync());
        EXPECT_EQ(Commits().size(), commits + 1);
    }
}

TEST_F(LabelDragTest, OnlyTheFirstWatchedObjectCountsAndOnlyALabelIsTaken) {
    auto drag = std::make_shared<CDragLabelState>();
    // An object that is not a label is reported and not stored, so the property still reads as
    // empty.
    drag->SelectedObject(Object("Pump"));
    EXPECT_FALSE(drag->SelectedObject());
    EXPECT_THAT(ReportList(), ElementsAre("13 Property Set CDragLabelState::SelectedObject"));

    struct Case {
        std::vector<platform::ObjectPtr> watched;
        bool connector;
    };
    // The first watch alone decides: Pump before Duct gives no connector, while DuctRoute before
    // Pump does, a route counting as its connector.
    const Case cases[] = {{{}, false},
                          {{Object("Pump")}, false},
                          {{Object("Pump"), Object("Duct")}, false},
                          {{Object("DuctRoute"), Object("Pump")}, true}};
    for (const Case& c : cases) {
        auto state = std::make_shared<CDragLabelState>();
        const auto probe = Probe(c.watched);
        state->SelectedObject(probe);
        EXPECT_EQ(state->WatchingConnector(), c.connector);
        // The same label again reads its origin, not its watches.
        world.ClearJournal();
        state->SelectedObject(probe);
        EXPECT_EQ(world.Find("SmartLabel.GetWatch(1)"), host::World::kNotFound);
        // The origin is read afresh, since one kept from the first call would be out of date once
        // the label has moved.
        EXPECT_NE(world.FindPrefix("SmartLabel.GetOrigin"), host::World::kNotFound);
        sheet->Objects()->Remove(probe);
        world.RemoveProxy(probe);
    }
    // The single report is the refused Pump from the start; none of the cases adds one.
    EXPECT_EQ(world.Reports().size(), 1u) << ::testing::PrintToString(ReportList());
}

}  // namespace
}  // namespace orvex
