// The rotate gesture: the step by the pointer's pixel distance, the snapping, the turn of each
// move, the writes it leaves out, the release, and the rotation display.
#include "symbol/rotate_symbol_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "services/geometry.h"
#include "services/geometry_services.h"
#include "services/math_helper.h"
#include "services/resources.h"
#include "tests/symbol_gesture_fixture.h"

namespace orvex {
namespace {

using mathHelper::GetRadians;
using testing::SymbolGestureFixture;

// The gauge at (20, 60) in the plant's window, where a pixel is half a model unit.
class RotateStateTest : public SymbolGestureFixture {
  protected:
    std::shared_ptr<CRotateSymbolState> StartOnGauge(double angle = 0.0, double scale = 4.0) {
        host::SymbolOptions options;
        options.origin = {20, 60};
        options.angle = angle;
        options.scale = scale;
        AddGauge(options);
        auto state = Start<CRotateSymbolState>();
        state->SetRotatePoint(20, 60);
        state->DisplayDynamic();
        return state;
    }
    // The point at a distance and direction (degrees) from the gauge's origin.
    static host::Point At(double distance, double degrees) {
        const double a = degrees * 3.14159265358979 / 180;
        return {20 + distance * std::cos(a), 60 + distance * std::sin(a)};
    }
    double Angle() const { return gauge->Geometry().angle; }
    std::shared_ptr<host::DynamicsDisplay> Rubber() const {
        return world.DynamicsDisplays().back();
    }
};

TEST_F(RotateStateTest, TheStepGrowsFinerTheFartherThePointerGoesBeyondThePress) {
    const auto state = StartOnGauge();
    Down(state, 25, 60);  // 10 pixels right of the origin
    struct Case {
        int pixels;
        double degrees;
    };
    for (const Case& c : {Case{9, 15}, Case{10, 1}, Case{11, 1}, Case{12, 5}, Case{80, 5},
                          Case{81, 1}, Case{150, 1}, Case{151, 0.1}}) {
        EXPECT_EQ(state->StepAngle(20 + 0.5 * c.pixels, 60), GetRadians(c.degrees)) << c.pixels;
    }
    // Without an active window the step is 1 degree, reported.
    world.SetActiveWindow(nullptr);
    EXPECT_EQ(state->StepAngle(60, 60), GetRadians(1));
    EXPECT_EQ(ReportList(), std::vector<std::string>{"91 CRotateSymbolState::StepAngle"});
}

// A pointer at no real place turns nothing: neither a move there nor any move after a press
// there.
TEST_F(RotateStateTest, APointThatIsNotFiniteTurnsNothing) {
    const double nan = std::nan("");
    const auto state = StartOnGauge(0.5);
    Down(state, 25, 60);
    Move(state, nan, 60);
    EXPECT_EQ(Angle(), 0.5);
    Up(state, nan, 60);
    EXPECT_EQ(Angle(), 0.5);

    const auto pressedNowhere = Start<CRotateSymbolState>();
    pressedNowhere->SetRotatePoint(20, 60);
    Down(pressedNowhere, nan, 60);
    const host::Point at = At(30, 90);
    Move(pressedNowhere, at.x, at.y);
    EXPECT_EQ(Angle(), 0.5);
    EXPECT_TRUE(std::isfinite(Angle()));
}

TEST_F(RotateStateTest, SnappingGoesToTheMultipleBelowAndAnExactOddMultipleOneStepDown) {
    struct Case {
        double angle, step, snapped;
    };
    for (const Case& c : {Case{2.7, 1, 2}, Case{-0.2, 1, -1}, Case{3, 1, 2}, Case{2, 1, 2},
                          Case{1, 1, 0}, Case{-1, 1, -2}}) {
        EXPECT_EQ(CRotateSymbolState::SnapAngle(c.angle, c.step), c.snapped) << c.angle;
    }
    // The halves hang on the last bit: (3s - s/2)/s is a little above 2.5 for a 5 degree step.
    const double s = GetRadians(5);
    const double multiple = (3 * s - s / 2) / s;
    EXPECT_EQ(CRotateSymbolState::SnapAngle(3 * s, s), s * std::nearbyint(multiple));
    // A step of 0 cannot snap: the angle stays, reported.
    EXPECT_EQ(CRotateSymbolState::SnapAngle(0.5, 0), 0.5);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"11 SnapAngle"});
}

TEST_F(RotateStateTest, TheFirstMoveMayStepBackBecauseThePressDirectionIsNotSnapped) {
    const auto state = StartOnGauge(GetRadians(30));
    const host::Point press = At(10, 47.3);
    Down(state, press.x, press.y);
    // 20 pixels beyond the press: 5 degree steps.
    struct Case {
        double direction, degrees;
    };
    for (const Case& c : {Case{47.4, 25}, Case{49.9, 25}, Case{50.1, 30}, Case{54.9, 30}}) {
        const host::Point to = At(20, c.direction);
        Move(state, to.x, to.y);
        EXPECT_NEAR(Angle(), GetRadians(c.degrees), 1e-9) << c.direction;
        EXPECT_EQ(state->Display().Step(), GetRadians(5));
    }
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(RotateStateTest, EachMoveTurnsToTheSnappedTargetComputedInItsOrder) {
    const auto state = StartOnGauge(GetRadians(350));
    const host::Point press = At(10, 0);
    Down(state, press.x, press.y);
    for (const double direction : {33.3, 100.0, 200.0, 20.6}) {
        const host::Point to = At(10.25, direction);
        Move(state, to.x, to.y);
        const double s = state->StepAngle(to.x, to.y);
        const double a =
            CRotateSymbolState::SnapAngle(GeometryServices::AngleOfVector(20, 60, to.x, to.y), s);
        const double target = CRotateSymbolState::SnapAngle(
            a - GeometryServices::AngleOfVector(20, 60, press.x, press.y) +
                Geometry::NormalizeAngle(GetRadians(350)),
            s);
        EXPECT_EQ(Angle(), target) << direction;
        EXPECT_EQ(state->Display().angle(), target);
    }
    // A turn past the full circle writes an angle above a turn: no normalisation.
    EXPECT_GT(Angle(), Geometry::kFullTurn);
}

TEST_F(RotateStateTest, WholeTurnsAndTinyDifferencesAreNotWrittenButRedrawn) {
    const auto state = StartOnGauge();
    Down(state, 25, 60);
    const host::Point to = At(5.25, 40.5);
    Move(state, to.x, to.y);
    const double target = Angle();
    for (const double other : {target + Geometry::kFullTurn, target + 4e-6, target - 4.8e-6}) {
        gauge->Geometry().angle = other;
        world.ClearJournal();
        const int draws = Rubber()->DisplayCount();
        Move(state, to.x, to.y);
        EXPECT_EQ(Count("Symbol2d.angle ="), 0u) << other;
        EXPECT_EQ(Angle(), other);
        EXPECT_EQ(Rubber()->DisplayCount(), draws + 1);
    }
    gauge->Geometry().angle = target + 1e-5;
    world.ClearJournal();
    Move(state, to.x, to.y);
    EXPECT_EQ(Count("Symbol2d.angle ="), 1u);
    EXPECT_EQ(Angle(), target);
    // No move refreshes the view.
    EXPECT_EQ(Count("Application.Refresh"), 0u);
}

TEST_F(RotateStateTest, TheReleaseRecalculatesRefreshesAndCommitsTheAngleAtThePress) {
    world.SetServerSyncState(false);
    const auto state = StartOnGauge(GetRadians(-30));
    world.ClearJournal();
    Down(state, 25, 60);
    // Server synchronisation comes first, then the erase.
    EXPECT_EQ(world.Find("IQVServerControl.SetServerSync(True)"), 1u);
    EXPECT_EQ(previous->calls, std::vector<std::string>{"EraseHandles"});
    const host::Point to = At(5, 100);
    Move(state, to.x, to.y);
    world.ClearJournal();
    EXPECT_EQ(Up(state, to.x, to.y, 2), previous);
    const std::string id = world.ProxyOf(gauge)->Id();
    const std::string orig = platform::Variant(Geometry::NormalizeAngle(GetRadians(-30))).ToText();
    EXPECT_TRUE(InOrder({"Document.Recalculate()", "Application.Refresh()",
                         "IQVTransaction.AddTransformRecord(" + id + ", 2, 0, " + orig + ", 0)",
                         "IQVServerControl.SetServerSync(False)", "igMouse.Enabled = True"}));
    EXPECT_FALSE(world.ServerSync());
    EXPECT_TRUE(world.Reports().empty());
}

// A symbol whose angle is not a number turns from 0, and 0 is what the commit records.
TEST_F(RotateStateTest, AnAngleThatIsNotANumberStartsFromZero) {
    const auto state = StartOnGauge(std::nan(""));
    Down(state, 25, 60);
    Up(state, 25, 60);
    const std::string id = world.ProxyOf(gauge)->Id();
    EXPECT_EQ(world.DescribeCommitted(scene.plant).back(),
              "AddModifiedObject(" + id + "); AddTransformRecord(" + id + ", 2, 0, 0, 0)");
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(RotateStateTest, TheDisplayShowsTheLineTheCentreAndTheAngleAndStep) {
    // Shown before the press: the line along the symbol's angle as long as its larger side.
    const auto state = StartOnGauge(0.0, 4.0);
    const auto& rubber = *Rubber();
    ASSERT_EQ(rubber.Geometries().size(), 1u);
    EXPECT_EQ(rubber.Geometries()[0].geometry, "LineGeometry2d (20, 60)-(24, 60)");
    EXPECT_EQ(rubber.Geometries()[0].numbers, (std::array<double, 3>{16711680, 0, 1}));
    ASSERT_EQ(rubber.Pictures().size(), 1u);
    EXPECT_EQ(rubber.Pictures()[0].picture, "<Picture 104 (48 x 48)>");
    EXPECT_EQ(rubber.Pictures()[0].at, (host::Point{20, 60}));
    EXPECT_EQ(rubber.Pictures()[0].arguments, (std::array<std::string, 3>{"5", "Empty", "Empty"}));
    EXPECT_TRUE(rubber.Shown());
    EXPECT_EQ(world.StatusBar(), "Angle = 0.00 deg\tStep = 1.00 deg");
    EXPECT_EQ(state->Display().LineLength(), 4.0);
    // Each draw starts afresh.
    Down(state, 25, 60);
    EXPECT_EQ(Rubber()->Geometries().size(), 1u);
    EXPECT_EQ(Rubber()->Pictures().size(), 1u);
}

TEST_F(RotateStateTest, FailuresInsideTheDisplayAreItsOwn) {
    const auto state = StartOnGauge();
    struct Case {
        const char* member;
        const char* report;
        bool shown;
    };
    for (const Case& c :
         {Case{"LineGeometry2d.DefineByPointAngleLength",
               "440 CRotateDynamicDisplay::UpdateLineGeom", true},
          Case{"Document.FormatValue", "440 UpdateStatusBar", true},
          Case{"DynamicsDisplay.AddPicture", "440 CRotateDynamicDisplay::Draw", false}}) {
        world.ClearReports();
        world.FailMember(c.member);
        state->DisplayDynamic();
        EXPECT_EQ(ReportList(), std::vector<std::string>{c.report});
        EXPECT_EQ(Rubber()->Shown(), c.shown) << c.member;
    }
    // A symbol without extents is taken with a line of length 0.
    world.ClearReports();
    world.FailMember("Symbol2d.Extents");
    auto other = Start<CRotateSymbolState>();
    world.FailMember("Symbol2d.Extents");
    other->SelectedObject(gauge);
    EXPECT_EQ(ReportList(),
              std::vector<std::string>{"440 Property Set CRotateSymbolState::SelectedObject"});
    EXPECT_EQ(other->Display().LineLength(), 0.0);
}

TEST_F(RotateStateTest, TheCentreMarkerIsAGreenDiscOnWhiteAndAFailedLoadLeavesItOut) {
    const platform::Bitmap marker = ResourceBitmap(kBitmapCentreMarker);
    EXPECT_EQ(marker.width, 48);
    EXPECT_EQ(marker.height, 48);
    EXPECT_EQ(marker.bitsPerPixel, 4);
    EXPECT_EQ(marker.At(24, 24), 0x00FF00u);
    EXPECT_EQ(marker.At(24, 16), 0x000000u);
    EXPECT_EQ(marker.At(0, 0), 0xFFFFFFu);
    world.FailMember("OS.LoadPicture");
    CRotateDynamicDisplay display;
    display.Initialise(rad2d::Application(world.DrawingApplication()));
    display.Draw();
    ASSERT_EQ(Rubber()->Pictures().size(), 1u);
    EXPECT_EQ(Rubber()->Pictures()[0].picture, "Nothing");
    EXPECT_TRUE(Rubber()->Shown());
    EXPECT_TRUE(world.Reports().empty());
}

}  // namespace
}  // namespace orvex
