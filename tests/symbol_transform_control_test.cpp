// The symbol's handle gestures through the control: a press on a handle of the selected symbol
// starts the gesture, the moves change the symbol, the release commits and the symbol state is
// current again with its own igMouse settings.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "services/geometry_services.h"
#include "services/math_helper.h"
#include "symbol/rotate_symbol_state.h"
#include "tests/symbol_gesture_fixture.h"

namespace orvex {
namespace {

using testing::SymbolGestureFixture;

// The gauge at (20, 60), scale 8: its extent runs from 16 to 24 and 56 to 64, a scale handle on
// each corner, the Top parameter handle at (20, 64), the Right one at (24, 60).
class SymbolTransformControlTest : public SymbolGestureFixture {
  protected:
    SymbolTransformControlTest() {
        host::SymbolOptions options;
        options.origin = {20, 60};
        options.scale = 8;
        options.parameters = {{"Top", 0.5}, {"Right", 0.5}};
        AddGauge(options);
        user.Select({gauge});
        user.DisplayHandles();
        world.SetServerSyncState(false);
        world.ClearReports();
        optionsBefore = Mouse().options;
    }
    std::array<int16_t, 5> optionsBefore{};
    std::string Id() const { return world.ProxyOf(gauge)->Id(); }
    // The symbol state is current again, with its own settings and no server sync.
    void ExpectSymbolStateBack() const {
        EXPECT_EQ(CurrentClass(), "CModifySymbolState");
        EXPECT_FALSE(Mouse().mouseMoveEvents);
        EXPECT_EQ(Mouse().options, optionsBefore);
        EXPECT_FALSE(world.ServerSync());
        EXPECT_TRUE(world.Reports().empty());
    }
};

TEST_F(SymbolTransformControlTest, AScaleHandleScalesTheSymbolAboutItsOrigin) {
    user.Press({24, 64});
    EXPECT_EQ(CurrentClass(), "CScaleSymbolState");
    user.DragTo({26, 66});
    user.DragTo({28, 68});
    EXPECT_DOUBLE_EQ(gauge->Geometry().scale, 16.0);
    EXPECT_EQ(world.StatusBar(), "Scale Factor = 16");
    user.ReleaseButton();
    EXPECT_DOUBLE_EQ(gauge->ModelExtent().high.x, 28.0);
    EXPECT_EQ(world.DescribeCommitted(scene.plant).back(),
              "AddModifiedObject(" + Id() + "); AddTransformRecord(" + Id() + ", 3, 0, 8, 0)");
    ExpectSymbolStateBack();
}

TEST_F(SymbolTransformControlTest, AParameterHandleStretchesItsParameter) {
    user.Press({20, 64});
    EXPECT_EQ(CurrentClass(), "CParameterState");
    user.DragTo({21, 68});
    EXPECT_DOUBLE_EQ(gauge->Parameters()->Find("Top")->Value(), 1.0);
    EXPECT_EQ(world.StatusBar(), "Parameter(Top) = 1 Initial Value = 0.5dfactor = 1");
    user.ReleaseButton();
    EXPECT_DOUBLE_EQ(gauge->ModelExtent().high.y, 68.0);
    EXPECT_EQ(world.DescribeCommitted(scene.plant).back(),
              "AddModifiedObject(" + Id() + "); AddTransformRecord(" + Id() + ", 6, 0, 2, 0.5)");
    ExpectSymbolStateBack();
    // The handles come back at the stretched side.
    user.DisplayHandles();
    EXPECT_EQ(user.Hover(20, 68).located.handleId, 8);
}

TEST_F(SymbolTransformControlTest, TheRightParameterHandleShowsTheResizePointerOfItsSide) {
    user.Press({24, 60});
    ASSERT_EQ(CurrentClass(), "CParameterState");
    // The symbol state showed the same pointer on the hover; the gesture keeps it.
    EXPECT_EQ(Mouse().mousePointer, 9);
    platform::IgMouse(user.MouseControl()).MousePointer(1);
    user.UpdateHandleCursor(gauge, 0);
    EXPECT_EQ(Mouse().mousePointer, 9);
    EXPECT_EQ(Mouse().cursorCaption, "Symbol Modify - Parameter");
    user.ReleaseButton();
    ExpectSymbolStateBack();
}

TEST_F(SymbolTransformControlTest, TheRotateHandleTurnsTheSymbolInStepsAboutItsOrigin) {
    user.Press({33, 60});
    ASSERT_EQ(CurrentClass(), "CRotateSymbolState");
    const auto rotate = std::dynamic_pointer_cast<CRotateSymbolState>(Current());
    // 28 pixels out against 26 at the press: 5 degree steps.
    const double a = 32 * 3.14159265358979 / 180;
    const double x = 20 + 14 * std::cos(a);
    const double y = 60 + 14 * std::sin(a);
    user.DragTo({x, y});
    const double s = rotate->StepAngle(x, y);
    EXPECT_EQ(s, mathHelper::GetRadians(5));
    const double target = CRotateSymbolState::SnapAngle(
        CRotateSymbolState::SnapAngle(GeometryServices::AngleOfVector(20, 60, x, y), s), s);
    EXPECT_EQ(gauge->Geometry().angle, target);
    EXPECT_EQ(world.StatusBar(), "Angle = 30.00 deg\tStep = 5.00 deg");
    user.ReleaseButton();
    EXPECT_EQ(world.DescribeCommitted(scene.plant).back(),
              "AddModifiedObject(" + Id() + "); AddTransformRecord(" + Id() + ", 2, 0, 0, 0)");
    ExpectSymbolStateBack();
}

TEST_F(SymbolTransformControlTest, TheMirrorHandleReflectsTheSymbolOnRelease) {
    user.Press({33, 73});
    ASSERT_EQ(CurrentClass(), "CMirrorSymbolState");
    EXPECT_EQ(world.StatusBar(), "Drag to any other quadrant to Mirror Symbol");
    user.DragTo({10, 70});
    EXPECT_EQ(world.StatusBar(), "Vertical mirror");
    EXPECT_FALSE(gauge->Reflected());  // not before the release
    user.DragTo({10, 50});
    EXPECT_EQ(world.StatusBar(), "Horizontal and vertical mirror");
    user.DragTo({12, 70});
    user.ReleaseButton();
    EXPECT_TRUE(gauge->Reflected());
    EXPECT_EQ(world.DescribeCommitted(scene.plant).back(), "AddModifiedObject(" + Id() + ")");
    ExpectSymbolStateBack();
}

// The command ends while a gesture runs: the gesture lets go of the symbol state first, whose
// event-handler guard gives the handler back, and only then does its mouse guard give the
// igMouse settings back.
TEST_F(SymbolTransformControlTest, AGestureEndedWithTheCommandLetsGoOfTheSymbolStateFirst) {
    for (const host::Point handle :
         {host::Point{24, 64}, host::Point{20, 64}, host::Point{33, 60}, host::Point{33, 73}}) {
        SCOPED_TRACE(handle.x);
        user.StartCommand();
        user.Select({gauge});
        user.DisplayHandles();
        user.Press({handle.x, handle.y});
        user.DragTo({handle.x + 1, handle.y + 2});
        world.ClearJournal();
        user.EndCommand();
        const size_t handler = world.FindPrefix("IQVServerControl.SetEventHandler(");
        const size_t mouse = world.FindPrefix("igMouse.Enabled = ");
        ASSERT_NE(handler, host::World::kNotFound);
        ASSERT_NE(mouse, host::World::kNotFound);
        EXPECT_LT(handler, mouse);
        EXPECT_TRUE(world.EventHandler());
    }
}

TEST_F(SymbolTransformControlTest, AGestureThatCannotStartLeavesTheSymbolStateCurrent) {
    // The scale state's own setting, at the start and once more at once: the guard reads it, the
    // state writes it, the dropped state's guard puts it back, and the second state does the same.
    world.FailMember("igMouse.MouseMoveEvents", 2);
    world.FailMember("igMouse.MouseMoveEvents", 5);
    user.Press({24, 64});
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_EQ(ReportList(),
              (std::vector<std::string>{
                  "440 CScaleSymbolState::Initialise", "9992 CModifySymbolState::BeginScale",
                  "440 CScaleSymbolState::Initialise", "9992 CModifySymbolState::BeginScale"}));
}

}  // namespace
}  // namespace orvex
