// The parameter stretch: the parameter, side and pointer chosen from the handle and the
// symbol's angle, the projection that follows the pointer, the writes, the status text and the
// commit.
#include "symbol/parameter_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "command/handle_helper.h"
#include "tests/symbol_gesture_fixture.h"

namespace orvex {
namespace {

using testing::SymbolGestureFixture;

// The sector of the pointers, as the state takes it.
constexpr double e = 0.39269908175;

class ParameterStateTest : public SymbolGestureFixture {
  protected:
    // The gauge at the origin with scale 2 and all four parameters at 1, its Top handle
    // pressed.
    std::shared_ptr<CParameterState> StartOnTop(double scale = 2.0) {
        host::SymbolOptions options;
        options.scale = scale;
        options.parameters = {{"Top", 1}, {"Right", 1}, {"Bottom", 1}, {"Left", 1}};
        AddGauge(options);
        auto state = Start<CParameterState>();
        state->SetScalePoint(0, 0);
        state->Stretch(posTop, 0);
        return state;
    }
    double Top() const { return gauge->Parameters()->Find("Top")->Value(); }
};

TEST_F(ParameterStateTest, ThePointerFollowsTheSideAndTheAngleInSectorsOfAnEighthOfAHalfTurn) {
    AddGauge();
    struct Case {
        double angle;
        int32_t topOrBottom;
        int32_t leftOrRight;
    };
    const double after = std::numeric_limits<double>::infinity();
    const auto next = [&](double bound) { return std::nextafter(bound, after); };
    const Case cases[] = {
        {0, 7, 9},
        {e, 7, 9},
        {next(e), 8, 6},
        {0.4, 8, 6},
        {3 * e, 8, 6},
        {next(3 * e), 9, 7},
        {5 * e, 9, 7},
        {next(5 * e), 6, 8},
        {7 * e, 6, 8},
        {next(7 * e), 7, 9},
        {3, 7, 9},
        {9 * e, 7, 9},
        {next(9 * e), 8, 6},
        {11 * e, 8, 6},
        {next(11 * e), 9, 7},
        {-3.14159265358979 / 2, 9, 7},  // brought to three quarters of a turn
        {13 * e, 9, 7},
        {next(13 * e), 6, 8},
        {15 * e, 6, 8},
        {next(15 * e), 7, 9},
        {6.283185308, 7, 9},                   // a whole turn stays a whole turn
        {370 * 3.14159265358979 / 180, 7, 9},  // about 10 degrees
        {1e300, 0, 0},                         // reduced at once: some sector, quickly
    };
    for (const Case& c : cases) {
        for (const int32_t side : {posTop, posBottom, posLeft, posRight}) {
            CParameterState state;
            state.Stretch(side, c.angle);
            if (c.topOrBottom == 0) {
                EXPECT_NE(state.Cursor(), 0);
                continue;
            }
            const bool vertical = side == posTop || side == posBottom;
            EXPECT_EQ(state.Cursor(), vertical ? c.topOrBottom : c.leftOrRight)
                << "angle " << c.angle << " side " << side;
        }
    }
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(ParameterStateTest, TheHandleNamesTheParameterAndItsSideAndNoSectorLeavesThePointer) {
    struct Case {
        int32_t position;
        double angle;
        const char* name;
        int32_t side;
        int32_t cursor;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const Case& c : {Case{posTop, 0, "Top", 2, 7}, Case{posRight, 0, "Right", 3, 9},
                          Case{posBottom, 0, "Bottom", 1, 7}, Case{posLeft, 0, "Left", 4, 9},
                          Case{posTopLeft, 0, "Left", 4, 0}, Case{posTop, nan, "Top", 2, 0},
                          Case{posTop, infinity, "Top", 2, 0}}) {
        CParameterState state;
        state.Stretch(c.position, c.angle);
        EXPECT_EQ(state.ParameterName(), c.name);
        EXPECT_EQ(state.SideCode(), c.side);
        EXPECT_EQ(state.Cursor(), c.cursor) << c.position << " " << c.angle;
    }
}

// With the origin at (0, 0), the press at (3, 4) and scale 2.
TEST_F(ParameterStateTest, TheParameterFollowsThePointersProjectionOnThePressDirection) {
    const auto state = StartOnTop();
    Down(state, 3, 4);
    struct Step {
        double x, y;
        double top;
        const char* status;
    };
    for (const Step& step : {
             Step{6, 8, 5, "Parameter(Top) = 5 Initial Value = 1dfactor = 5"},
             Step{7, 1, 2.5, "Parameter(Top) = 2.5 Initial Value = 1dfactor = 2.5"},
             // a and c of different signs: still the projection
             Step{-1, 7, 2.5, "Parameter(Top) = 2.5 Initial Value = 1dfactor = 2.5"},
             // the other side of the origin writes nothing and shows 0
             Step{-3, -4, 2.5, "Parameter(Top) = 2.5 Initial Value = 1dfactor = 0"},
             // so does the line through the origin at right angles to the press
             Step{4, -3, 2.5, "Parameter(Top) = 2.5 Initial Value = 1dfactor = 0"},
         }) {
        Move(state, step.x, step.y);
        EXPECT_DOUBLE_EQ(Top(), step.top) << step.x << ", " << step.y;
        EXPECT_EQ(world.StatusBar(), step.status);
    }
    // The symbol was recomputed: its top side is 2.5 above its insertion point, in scale 2.
    EXPECT_DOUBLE_EQ(gauge->ModelExtent().high.y, 5.0);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(ParameterStateTest, PressesOnAnAxisStretchAndAPressOnTheOriginWritesNothing) {
    struct Case {
        const char* name;
        double pressX, pressY, x, y;
        double top;  // after the move; 1 when nothing is written
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        // straight below the origin: the pointer below it stretches
        {"below", 0, -4, 1, -6, 3, {}},
        {"above, pointer on the level of the origin", 0, 4, 5, 0, 1, {}},
        {"right, pointer left of it", 4, 0, -1, 3, 1, {}},
        {"right, pointer straight above the origin", 4, 0, 0, 3, 1, {}},
        // no press direction: the projection fails, as a division by no length
        {"on the origin", 0, 0, 3, 4, 1, {"6 CParameterState:: MouseMove "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.ClearReports();
        const auto state = StartOnTop();
        Down(state, c.pressX, c.pressY);
        world.ClearJournal();
        Move(state, c.x, c.y);
        EXPECT_DOUBLE_EQ(Top(), c.top);
        EXPECT_EQ(Count("SymbolParameter.Value ="), c.top == 1 ? 0u : 1u);
        EXPECT_EQ(Count("SymbolParameters.Update"), c.top == 1 ? 0u : 1u);
        EXPECT_EQ(ReportList(), c.reports);
        EXPECT_EQ(Count("Application.StatusBar"), c.reports.empty() ? 1u : 0u);
    }
}

TEST_F(ParameterStateTest, AZeroScaleWritesNothing) {
    const auto state = StartOnTop(0.0);
    Down(state, 3, 4);
    Move(state, 6, 8);
    EXPECT_EQ(Top(), 1.0);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"11 CParameterState:: MouseMove "});
}

TEST_F(ParameterStateTest, TheReleaseCommitsTheSideAndTheValueAtThePress) {
    world.SetServerSyncState(false);
    const auto state = StartOnTop();
    Down(state, 3, 4);
    EXPECT_EQ(previous->calls, std::vector<std::string>{"EraseHandles"});
    Move(state, 6, 8);
    world.ClearJournal();
    EXPECT_EQ(Up(state, 6, 8, 2), previous);
    const std::string id = world.ProxyOf(gauge)->Id();
    EXPECT_TRUE(InOrder({"Application.Refresh()", "Document.Recalculate()",
                         "IQVTransaction.AddTransformRecord(" + id + ", 6, 0, 2, 1)",
                         "IQVServerControl.SetServerSync(False)", "igMouse.Enabled = True"}));
    EXPECT_FALSE(world.ServerSync());
    // Each side commits its own code; a release without moves commits too.
    struct Case {
        int32_t position;
        const char* record;
    };
    for (const Case& c : {Case{posBottom, ", 6, 0, 1, 1)"}, Case{posRight, ", 6, 0, 3, 1)"},
                          Case{posLeft, ", 6, 0, 4, 1)"}}) {
        const auto side = Start<CParameterState>();
        side->SetScalePoint(0, 0);
        side->Stretch(c.position, 0);
        Down(side, 3, 4);
        Up(side, 3, 4);
        EXPECT_EQ(world.DescribeCommitted(scene.plant).back(),
                  "AddModifiedObject(" + id + "); AddTransformRecord(" + id + c.record);
    }
    EXPECT_TRUE(world.Reports().empty());
}

// A step whose write failed is taken again at its own point by the next pointer event or by the
// release, whichever comes first: the step that follows it below the origin writes nothing, so
// only the failed step's own point brings the parameter to where the run without the fault
// left it (5), and the release commits the value at the press.
TEST_F(ParameterStateTest, AStepWhoseWriteFailedIsTakenAgainAtItsOwnPoint) {
    struct Case {
        const char* name;
        bool stepBelowTheOrigin;  // else the release is below the origin
    };
    for (const Case& c : {Case{"by the next step", true}, Case{"by the release", false}}) {
        SCOPED_TRACE(c.name);
        world.ClearReports();
        const auto state = StartOnTop();
        Down(state, 3, 4);
        world.FailMember("SymbolParameter.Value");  // the write of the step's value
        Move(state, 6, 8);
        EXPECT_EQ(Top(), 1.0);
        EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CParameterState:: MouseMove "});
        world.ClearReports();
        if (c.stepBelowTheOrigin) {
            Move(state, -3, -4);
            EXPECT_DOUBLE_EQ(Top(), 5.0);
        }
        EXPECT_EQ(Up(state, -3, -4), previous);
        EXPECT_DOUBLE_EQ(Top(), 5.0);
        EXPECT_EQ(Count("SymbolParameter.Value = 5"), 2u) << "the failed write and its retake";
        const std::string id = world.ProxyOf(gauge)->Id();
        EXPECT_EQ(world.DescribeCommitted(scene.plant).back(),
                  "AddModifiedObject(" + id + "); AddTransformRecord(" + id + ", 6, 0, 2, 1)");
        EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
    }
}

TEST_F(ParameterStateTest, FailingHostCallsAreReportedUnderTheStatesTexts) {
    const auto state = StartOnTop();
    world.FailMember("SymbolParameter.Value");
    Down(state, 3, 4);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CParameterState:: MouseDown "});
    // The press's server-sync step was skipped.
    EXPECT_EQ(Count("IQVServerControl.SetServerSync"), 0u);
    world.ClearReports();
    world.FailMember("SymbolParameters.Update");
    Move(state, 6, 8);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CParameterState:: MouseMove "});
    world.ClearReports();
    world.FailMember("Application.Refresh");
    EXPECT_EQ(Up(state, 6, 8), previous);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CParameterState:: MouseUp "});
}

}  // namespace
}  // namespace orvex
