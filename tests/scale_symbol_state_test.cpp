// The scale gesture: the target scale of each move, the tolerance of a step, the status text,
// the release and the degenerate presses and pointers that must leave the symbol whole.
#include "symbol/scale_symbol_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/symbol_gesture_fixture.h"

namespace orvex {
namespace {

using testing::SymbolGestureFixture;

class ScaleStateTest : public SymbolGestureFixture {
  protected:
    // The gauge at the origin with scale 2, its scaling about the origin.
    std::shared_ptr<CScaleSymbolState> StartOnGauge(double scale = 2.0) {
        host::SymbolOptions options;
        options.scale = scale;
        AddGauge(options);
        auto state = Start<CScaleSymbolState>();
        state->SetScalePoint(0, 0);
        return state;
    }
    double Scale() const { return gauge->Geometry().scale; }
};

TEST_F(ScaleStateTest, EachMoveAimsAtThePresentPointerNotAtAProductOfSteps) {
    const auto state = StartOnGauge();
    Down(state, 10, 0);
    struct Step {
        double x, y, scale;
        const char* status;
    };
    for (const Step& step : {Step{20, 0, 4, "Scale Factor = 4"}, Step{0, 20, 4, "Scale Factor = 4"},
                             Step{5, 0, 1, "Scale Factor = 1"}, Step{10, 0, 2, "Scale Factor = 2"},
                             Step{0, -15, 3, "Scale Factor = 3"}}) {
        EXPECT_EQ(Move(state, step.x, step.y), state);
        EXPECT_DOUBLE_EQ(Scale(), step.scale) << step.x << ", " << step.y;
        EXPECT_EQ(world.StatusBar(), step.status);
    }
    // The extent follows: a unit square of side 3 about the origin.
    const host::Box extent = gauge->ModelExtent();
    EXPECT_DOUBLE_EQ(extent.high.x - extent.low.x, 3.0);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(ScaleStateTest, AStepWithinTheToleranceLeavesTheSymbolButRefreshesAndShowsTheTarget) {
    const auto state = StartOnGauge(1.0);
    Down(state, 1, 0);
    world.ClearJournal();
    const int refreshes = world.RefreshCount();
    Move(state, 1.000009, 0);
    EXPECT_EQ(Count("Symbol2d.Transform"), 0u);
    EXPECT_EQ(Scale(), 1.0);
    EXPECT_EQ(world.RefreshCount(), refreshes + 1);
    EXPECT_EQ(world.StatusBar(), "Scale Factor = 1.000009");
    Move(state, 1.000011, 0);
    EXPECT_EQ(Count("Symbol2d.Transform"), 1u);
    EXPECT_DOUBLE_EQ(Scale(), 1.000011);
    // Each step makes a fresh matrix.
    Move(state, 2, 0);
    EXPECT_EQ(Count("GeometryServices.CreateMatrix2d"), 2u);
}

TEST_F(ScaleStateTest, TheStatusTextTakesTheLocalesDecimalSeparator) {
    const auto state = StartOnGauge();
    Down(state, 10, 0);
    Move(state, 7.5, 0);
    EXPECT_EQ(world.StatusBar(), "Scale Factor = 1.5");
    world.SetDecimalSeparator(",");
    Move(state, 12.5, 0);
    EXPECT_EQ(world.StatusBar(), "Scale Factor = 2,5");
}

TEST_F(ScaleStateTest, TheReleaseRefreshesRecalculatesCommitsTheScaleAtTheHandOverAndHandsBack) {
    world.SetServerSyncState(false);
    const auto state = StartOnGauge();
    Down(state, 10, 0);
    EXPECT_EQ(previous->calls, std::vector<std::string>{"EraseHandles"});
    EXPECT_TRUE(world.ServerSync());
    Move(state, 30, 0);
    world.ClearJournal();
    EXPECT_EQ(Up(state, 30, 0, 2), previous);
    const std::string id = world.ProxyOf(gauge)->Id();
    EXPECT_TRUE(InOrder({"Application.Refresh()", "Document.Recalculate()",
                         "IQVTransaction.AddTransformRecord(" + id + ", 3, 0, 2, 0)",
                         "IQVServerControl.SetServerSync(False)", "igMouse.Enabled = True"}));
    EXPECT_EQ(world.DescribeCommitted(scene.plant).back(),
              "AddModifiedObject(" + id + "); AddTransformRecord(" + id + ", 3, 0, 2, 0)");
    EXPECT_FALSE(world.ServerSync());
    EXPECT_EQ(world.StatusBar(), "Scale Factor = 6");
    // Only the erase reached the previous state.
    EXPECT_EQ(previous->calls, std::vector<std::string>{"EraseHandles"});
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(ScaleStateTest, AReleaseWithoutMovesStillCommitsAndTheScaleIsReadAtEverySet) {
    const auto state = StartOnGauge();
    gauge->Geometry().scale = 5;
    state->SelectedObject(gauge);  // the same symbol: its scale is read again
    Down(state, 10, 0);
    Up(state, 10, 0);
    const std::string id = world.ProxyOf(gauge)->Id();
    EXPECT_EQ(world.DescribeCommitted(scene.plant).back(),
              "AddModifiedObject(" + id + "); AddTransformRecord(" + id + ", 3, 0, 5, 0)");
}

TEST_F(ScaleStateTest, ASecondPressTakesANewReferenceFromTheScaleAtThatMoment) {
    const auto state = StartOnGauge();
    Down(state, 10, 0);
    Move(state, 20, 0);  // scale 4
    Down(state, 5, 0);   // reference 5 / 4
    Move(state, 10, 0);
    EXPECT_DOUBLE_EQ(Scale(), 8.0);
    // The server-sync guard was started once.
    EXPECT_EQ(world.ServerSyncHistory().size(), 1u);
}

// A step that could collapse the symbol or blow it up leaves it as it is; the rest of the step
// (reports, refresh, status text) stays.
TEST_F(ScaleStateTest, DegenerateStepsLeaveTheSymbolWhole) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double scale;
        bool press;
        double pressX;
        double moveX;
        const char* failMember;
        std::vector<std::string> reports;
        const char* status;
    };
    const Case cases[] = {
        // a distance divided by no distance
        {"press on the origin", 2, true, 0, 10, nullptr, {"11 ScaleFactor"}, "Scale Factor = 1"},
        {"move before a press", 2, false, 0, 10, nullptr, {"11 ScaleFactor"}, "Scale Factor = 1"},
        {"pointer on the origin", 2, true, 10, 0, nullptr, {}, "Scale Factor = 0"},
        {"a symbol of scale 0",
         0,
         true,
         10,
         20,
         nullptr,
         // the press cannot take a reference; every move then has none
         {"11 CScaleSymbolState::MouseDown", "11 ScaleFactor"},
         "Scale Factor = 1"},
        {"a scale that cannot be read",
         2,
         true,
         10,
         20,
         "Symbol2d.ScaleFactor",
         {"440 CalcScaleTransform"},
         "Scale Factor = 4"},
        {"a scale that is no number", nan, true, 10, 20, nullptr, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.ClearReports();
        const auto state = StartOnGauge(c.scale);
        if (c.press) {
            Down(state, c.pressX, 0);
        }
        if (c.failMember) {
            world.FailMember(c.failMember);
        }
        const int refreshes = world.RefreshCount();
        world.ClearJournal();
        Move(state, c.moveX, 0);
        world.ClearFaults();
        EXPECT_EQ(Count("Matrix2d.Scale"), 0u);
        EXPECT_EQ(Count("Symbol2d.Transform"), 0u);
        EXPECT_EQ(world.RefreshCount(), refreshes + 1);
        if (c.status) {
            EXPECT_EQ(world.StatusBar(), c.status);
        }
        if (!std::isnan(c.scale)) {
            EXPECT_EQ(ReportList(), c.reports);
        }
        EXPECT_TRUE(std::isnan(c.scale) ? std::isnan(Scale()) : Scale() == c.scale);
    }
}

TEST_F(ScaleStateTest, FailingHostCallsAreReportedUnderTheirOwnTexts) {
    {
        const auto state = StartOnGauge();
        Down(state, 10, 0);
        world.FailMember("GeometryServices.CreateMatrix2d");
        Move(state, 20, 0);
        // The step goes on after a failed scaling: refresh and status text.
        EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CScaleSymbolState::ScaleTo"});
        EXPECT_EQ(world.StatusBar(), "Scale Factor = 4");
        world.ClearReports();
        world.FailMember("OS.GetLocaleDecimalSeparator");
        Move(state, 30, 0);
        EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CScaleSymbolState::MouseMove"});
        world.ClearReports();
        // A release whose steps fail still commits what the moves changed and hands over.
        world.FailMember("Application.Refresh");
        world.FailMember("Document.Recalculate");
        EXPECT_EQ(Up(state, 30, 0), previous);
        EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 CScaleSymbolState::MouseUp",
                                                          "440 CScaleSymbolState::MouseUp"}));
        EXPECT_EQ(world.DescribeCommitted(scene.plant).size(), 1u);
        EXPECT_FALSE(world.ServerSync());
    }
    {
        world.ClearReports();
        const auto state = StartOnGauge();
        world.FailMember("IQVApp.ServerControl");
        Down(state, 10, 0);
        EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CServerSyncExcursion::Start"});
    }
}

}  // namespace
}  // namespace orvex
