// The mirror gesture: the axes and their tilt, the quadrant of a point, the three reflections
// on release, and the mirror display's prompts and axes.
#include "symbol/mirror_symbol_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "services/math_helper.h"
#include "tests/symbol_gesture_fixture.h"

namespace orvex {
namespace {

using mathHelper::GetRadians;
using testing::SymbolGestureFixture;

// The gauge at (20, 60), scale 4, its extent wider to the right of its origin than to the left
// (-0.5 to 1.5 by -0.5 to 0.5), so that a reflection shows in its extent.
class MirrorStateTest : public SymbolGestureFixture {
  protected:
    std::shared_ptr<CMirrorSymbolState> StartOnGauge(double angle = 0.0) {
        host::SymbolOptions options;
        options.origin = {20, 60};
        options.angle = angle;
        options.scale = 4;
        options.range = {{-0.5, -0.5}, {1.5, 0.5}};
        AddGauge(options);
        auto state = Start<CMirrorSymbolState>();
        state->SetMirrorPoint(20, 60);
        state->DisplayDynamic();
        return state;
    }
    std::shared_ptr<host::DynamicsDisplay> Rubber() const {
        return world.DynamicsDisplays().back();
    }
    // The axis the display holds, as the host line it is.
    static const host::LineGeometry2d& Line(const rad2d::LineGeometry2d& axis) {
        return *std::dynamic_pointer_cast<host::LineGeometry2d>(axis.Get());
    }
    static double Direction(const host::LineGeometry2d& line) {
        return std::atan2(line.End().y - line.Start().y, line.End().x - line.Start().x);
    }
    // A point at a distance and direction (radians) from the mirror point.
    static host::Point At(double distance, double angle) {
        return {20 + distance * std::cos(angle), 60 + distance * std::sin(angle)};
    }
};

TEST_F(MirrorStateTest, TheAxesTurnWithTheSymbolFoldedAsTheTableGives) {
    struct Case {
        double angle, tilt;  // degrees
    };
    const Case cases[] = {{0, 0},    {30, 30},        {60, -30},   {120, 30},  {200, 20},
                          {300, 30}, {315.05, 45.05}, {350, -10},  {400, 40},  {-30, -30},
                          {-60, 30}, {-200, -20},     {-330, -60}, {-350, -80}};
    for (const Case& c : cases) {
        const auto state = StartOnGauge(GetRadians(c.angle));
        Down(state, 30, 70);
        const auto& horizontal = Line(state->Display().HorizontalAxis());
        const auto& vertical = Line(state->Display().VerticalAxis());
        EXPECT_NEAR(Direction(horizontal), GetRadians(c.tilt), 1e-9) << c.angle;
        EXPECT_NEAR(Direction(vertical), GetRadians(c.tilt) + GetRadians(90), 1e-9) << c.angle;
        // Three times the larger side, centred on the mirror point.
        const double length = std::hypot(horizontal.End().x - horizontal.Start().x,
                                         horizontal.End().y - horizontal.Start().y);
        EXPECT_NEAR(length, state->AxisLength(), 1e-9);
        EXPECT_NEAR((horizontal.Start().x + horizontal.End().x) / 2, 20, 1e-9);
        EXPECT_NEAR((vertical.Start().y + vertical.End().y) / 2, 60, 1e-9);
    }
    EXPECT_TRUE(world.Reports().empty());
}

// An angle that is not finite tilts nothing: the axes are turned by 0, as for an angle of 0.
TEST_F(MirrorStateTest, AnAngleThatIsNotFiniteLeavesTheAxesUntilted) {
    for (const double angle : {std::nan(""), HUGE_VAL}) {
        const auto state = StartOnGauge(angle);
        world.ClearJournal();
        Down(state, 30, 70);
        EXPECT_NE(world.Find("Matrix2d.Rotate(0, 20, 60)"), host::World::kNotFound) << angle;
    }
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(MirrorStateTest, TheAxisLengthIsThreeTimesTheLargerSideOfTheExtents) {
    const auto state = StartOnGauge();
    EXPECT_EQ(state->AxisLength(), 24.0);  // 3 × 8
    Down(state, 30, 70);
    EXPECT_EQ(Line(state->Display().HorizontalAxis()).Start(), (host::Point{8, 60}));
    EXPECT_EQ(Line(state->Display().HorizontalAxis()).End(), (host::Point{32, 60}));
}

TEST_F(MirrorStateTest, APointOnAnAxisCountsAsLeftOrBelow) {
    const auto state = StartOnGauge();
    // Before the press the quadrant is taken about the mirror point in unturned axes.
    EXPECT_EQ(state->PointInQuadrant(19, 61), 1);
    Down(state, 30, 70);
    struct Case {
        double x, y;
        int32_t quadrant;
    };
    for (const Case& c : {Case{21, 61, 0}, Case{20, 61, 1}, Case{19, 61, 1}, Case{21, 60, 2},
                          Case{21, 59, 2}, Case{20, 60, 3}, Case{19, 59, 3}}) {
        EXPECT_EQ(state->PointInQuadrant(c.x, c.y), c.quadrant) << c.x << ", " << c.y;
    }
    // Turned axes (the symbol at 30 degrees): inside each quadrant of the turned frame.
    const auto turned = StartOnGauge(GetRadians(30));
    Down(turned, 30, 70);
    const double tilt = GetRadians(30);
    for (int32_t quadrant = 0; quadrant < 4; ++quadrant) {
        const double corner = tilt + GetRadians(45) + GetRadians(90) * quadrant;
        const int32_t expected[] = {0, 1, 3, 2};
        const host::Point p = At(2, corner);
        EXPECT_EQ(turned->PointInQuadrant(p.x, p.y), expected[quadrant]);
    }
}

TEST_F(MirrorStateTest, TheReleaseReflectsByItsQuadrantAndAlwaysCommits) {
    struct Case {
        double x, y;
        bool reflected;
        double angle;
        double lowX, highX;  // the extent after
    };
    const double pi = 3.14159265358979323846;
    for (const Case& c : {Case{30, 70, false, 0, 18, 26},      // quadrant 0: nothing
                          Case{10, 70, true, 0, 14, 22},       // about the vertical axis
                          Case{30, 50, true, pi, 18, 26},      // about the horizontal axis
                          Case{10, 50, false, pi, 14, 22}}) {  // both: a half turn
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        world.SetServerSyncState(false);
        const auto state = StartOnGauge();
        Down(state, 30, 70);
        world.ClearJournal();
        EXPECT_EQ(Up(state, c.x, c.y, 2), previous);
        EXPECT_EQ(gauge->Reflected(), c.reflected);
        EXPECT_NEAR(std::remainder(gauge->Geometry().angle - c.angle, 2 * pi), 0, 1e-9);
        EXPECT_NEAR(gauge->ModelBounds().low.x, c.lowX, 1e-9);
        EXPECT_NEAR(gauge->ModelBounds().high.x, c.highX, 1e-9);
        const std::string id = world.ProxyOf(gauge)->Id();
        EXPECT_EQ(world.DescribeCommitted(scene.plant).back(), "AddModifiedObject(" + id + ")");
        EXPECT_TRUE(InOrder({"Document.Recalculate()", "Application.Refresh()",
                             "IQVTransaction.EndTransaction()",
                             "IQVServerControl.SetServerSync(False)", "igMouse.Enabled = True"}));
    }
    // Quadrant 3 reflects about the vertical axis first.
    EXPECT_LT(world.FindPrefix("Symbol2d.Mirror(20, 48"),
              world.FindPrefix("Symbol2d.Mirror(8, 60"));
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(MirrorStateTest, TheDisplayPromptsByQuadrantAndMarksThePendingAxes) {
    const auto state = StartOnGauge();
    // Before the press: the prompt of quadrant 0 and no axes.
    EXPECT_EQ(world.StatusBar(), "Drag to any other quadrant to Mirror Symbol");
    EXPECT_TRUE(Rubber()->Geometries().empty());
    EXPECT_TRUE(Rubber()->Shown());
    Down(state, 30, 70);
    struct Case {
        double x, y;
        const char* prompt;
        double vertical, horizontal;
    };
    for (const Case& c :
         {Case{30, 70, "Drag to any other quadrant to Mirror Symbol", 1, 1},
          Case{10, 70, "Vertical mirror", 0, 1}, Case{30, 50, "Horizontal mirror", 1, 0},
          Case{10, 50, "Horizontal and vertical mirror", 0, 0}}) {
        Move(state, c.x, c.y);
        EXPECT_EQ(world.StatusBar(), c.prompt);
        const auto& drawn = Rubber()->Geometries();
        ASSERT_EQ(drawn.size(), 2u);  // each draw starts afresh
        // The vertical axis is laid at 90 degrees as the state converts them, a hair off pi/2.
        EXPECT_EQ(drawn[0].geometry.rfind("LineGeometry2d (20, 48)-(19.99999999999", 0), 0u);
        EXPECT_EQ(drawn[0].numbers, (std::array<double, 3>{16711680, 0, c.vertical}));
        EXPECT_EQ(drawn[1].geometry, "LineGeometry2d (8, 60)-(32, 60)");
        EXPECT_EQ(drawn[1].numbers, (std::array<double, 3>{16711680, 0, c.horizontal}));
    }
    // Any other quadrant draws as 0.
    CMirrorDynamicDisplay display;
    display.Initialise(rad2d::Application(world.DrawingApplication()));
    display.Quadrant(7);
    display.Draw();
    EXPECT_EQ(world.StatusBar(), "Drag to any other quadrant to Mirror Symbol");
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(MirrorStateTest, TheFoldIsAWholeNumberFoldAndReportsWhatItCannotFold) {
    EXPECT_EQ(CMirrorSymbolState::PositiveAngle(-1), -1 + 3.14159265359);
    EXPECT_EQ(CMirrorSymbolState::PositiveAngle(-4), -4 + 3.14159265359);
    const double q = GetRadians(90);
    EXPECT_EQ(CMirrorSymbolState::ModAngle(1.4, q), 1.4);
    EXPECT_EQ(CMirrorSymbolState::ModAngle(1.5, q), 1.5 - q);  // 2 div 2
    EXPECT_EQ(CMirrorSymbolState::ModAngle(2.5, q), 2.5 - q);  // 2 div 2: halves go to even
    EXPECT_EQ(CMirrorSymbolState::ModAngle(3.5, q), 3.5 - 2 * q);
    EXPECT_EQ(CMirrorSymbolState::ModAngle(-1.6, q), -1.6 + q);
    EXPECT_TRUE(world.Reports().empty());
    EXPECT_EQ(CMirrorSymbolState::ModAngle(1e10, q), 1e10);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"6 CMirrorSymbolState::ModAngle"});
}

TEST_F(MirrorStateTest, FailingHostCallsAreReportedAndLeaveWhatWasDone) {
    const auto state = StartOnGauge();
    const std::string prompt = world.StatusBar();
    world.FailMember("Matrix2d.Inverse");
    Down(state, 10, 70);
    EXPECT_EQ(ReportList(), std::vector<std::string>{
                                "440 Property Set CMirrorSymbolState::InitialiseMirrorAxes"});
    // Without axes no quadrant is shown; the next move lays them and shows it.
    EXPECT_EQ(world.StatusBar(), prompt);
    world.ClearReports();
    Move(state, 10, 70);
    EXPECT_TRUE(world.Reports().empty());
    EXPECT_EQ(world.StatusBar(), "Vertical mirror");
    EXPECT_NEAR(Line(state->Display().VerticalAxis()).Start().x, 20, 1e-9);
    // A second reflection that fails is made once more at once; the first one is not made
    // again: the symbol is reflected about both axes, so not reflected.
    world.ClearJournal();
    world.FailMember("Symbol2d.Mirror", 2);
    EXPECT_EQ(Up(state, 10, 50), previous);
    EXPECT_EQ(ReportList(),
              std::vector<std::string>{"440 Property Set CMirrorSymbolState::MirrorSymbol"});
    EXPECT_FALSE(gauge->Reflected());
    const auto& journal = world.Journal();
    EXPECT_EQ(std::count_if(
                  journal.begin(), journal.end(),
                  [](const std::string& call) { return call.rfind("Symbol2d.Mirror(", 0) == 0; }),
              3);
    world.ClearReports();
    world.FailMember("Point2d.Transform");
    EXPECT_EQ(state->PointInQuadrant(10, 50), 0);
    EXPECT_EQ(ReportList(),
              std::vector<std::string>{"440 Property Set CMirrorSymbolState::PointInQuadrant"});
    world.ClearReports();
    world.FailMember("DynamicsDisplay.Display");
    state->DisplayDynamic();
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CMirrorDynamicDisplay::Draw"});
}

// Extents that could not be read as the symbol was given are read again at the press, so the
// axes have their length and the release reflects. Extents that can never be read leave the
// axes unlaid: the release reflects nothing and still commits.
TEST_F(MirrorStateTest, ExtentsThatCouldNotBeReadAreReadAgainAtThePress) {
    struct Case {
        size_t failures;  // 0: every read fails
        std::vector<std::string> reports;
        bool reflected;
    };
    const std::vector<Case> cases = {
        {1, {"440 Property Set CMirrorSymbolState::SelectedObject"}, true},
        {0,
         {"440 Property Set CMirrorSymbolState::SelectedObject",
          "440 CMirrorSymbolState::MouseDown", "440 CMirrorSymbolState::MouseUp"},
         false},
    };
    for (const Case& c : cases) {
        world.ClearReports();
        AddGauge();
        auto state = std::make_shared<CMirrorSymbolState>();
        ASSERT_TRUE(state->Initialise(services, user.MouseControl(), previous));
        world.FailMember("Symbol2d.Extents", c.failures == 0 ? 0 : 1);
        state->SelectedObject(gauge);
        state->SetMirrorPoint(0, 0);
        EXPECT_EQ(state->AxisLength(), 0.0);
        Down(state, -1, 1);
        EXPECT_EQ(state->AxisLength() > 0.0, c.reflected);
        EXPECT_EQ(Up(state, -1, 1), previous);
        world.ClearFaults();
        EXPECT_EQ(ReportList(), c.reports);
        EXPECT_EQ(gauge->Reflected(), c.reflected);
        const std::string id = world.ProxyOf(gauge)->Id();
        EXPECT_EQ(world.DescribeCommitted(scene.plant).back(), "AddModifiedObject(" + id + ")");
    }
}

}  // namespace
}  // namespace orvex
