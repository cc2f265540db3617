// The one rule of recovery through the control: an answer of the data (an object that is no
// window, a label's two symbols) is handled as it is met, a failure is made good, and what a
// failing set-up keeps does not grow with the events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;
using At = host::User::PointerAt;

class RecoveryRuleTest : public CommandFixture {
  protected:
    host::Point OriginOf(const std::string& name) const {
        return *std::dynamic_pointer_cast<host::DrawingObject>(Object(name))->Origin();
    }
    std::vector<std::string> Commits() const { return world.DescribeCommitted(scene.plant); }
    // Something the host gives as a window that is no sheet window: the host application,
    // which has no Type at all (438).
    platform::ObjectPtr NoWindow() const { return world.CommandApplication(); }
};

// A drag step whose window is no sheet window counts for nothing, as one over another
// document's window: the symbol stays where the drag left it, nothing is taken again at the
// release and nothing is committed.
TEST_F(RecoveryRuleTest, ASymbolDragOverSomethingThatIsNoWindowMovesNothing) {
    user.StartCommand();
    user.Select({Object("Boiler")});
    user.DisplayHandles();
    user.Press(At{35, 70});
    ASSERT_EQ(CurrentClass(), "CDragSymbolState");
    world.ClearReports();
    user.MouseDrag(1, 0, 35, 70, platform::igMouseEnterDrag);
    user.MouseDrag(1, 0, 37, 72, platform::igMouseDrag, NoWindow());
    user.MouseDrag(1, 0, 39, 74, platform::igMouseDrag, NoWindow());
    user.MouseDrag(1, 0, 39, 74, platform::igMouseExitDrag, NoWindow());
    user.MouseUp(1, 0, 39, 74, NoWindow());
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_EQ(OriginOf("Boiler"), (host::Point{40, 60}));
    EXPECT_THAT(Commits(), ::testing::IsEmpty());
    EXPECT_THAT(ReportList(), ::testing::IsEmpty());
    EXPECT_EQ(world.FindPrefix("Symbol2d.Move("), host::World::kNotFound);
}

// A label released back in its window after a step over something that is no window lands on
// the last point it was adjusted to, not at the release point: the step that did not count is
// not taken again.
TEST_F(RecoveryRuleTest, ALabelReleasedAfterAStepOverNoWindowLandsOnTheLastAdjustedPoint) {
    user.StartCommand();
    user.Select({Object("Memo")});
    user.DisplayHandles();
    user.Press(At{130, 20});
    ASSERT_EQ(CurrentClass(), "CDragLabelState");
    user.DragTo(At{135, 22});
    user.MouseDrag(1, 0, 150, 30, platform::igMouseDrag, NoWindow());
    user.MouseDrag(1, 0, 140, 25, platform::igMouseExitDrag);
    user.MouseUp(1, 0, 140, 25);
    EXPECT_EQ(CurrentClass(), "CModifyLabelState");
    EXPECT_EQ(OriginOf("Memo"), (host::Point{135, 22}));
}

// Persistent faults that keep a state's set-up from being made: whatever selection changes and
// events come, the live states stay the current one (and a gesture's previous state), and the
// command ends without tearing down a chain of states.
struct PersistentCase {
    const char* name;
    std::vector<const char*> failing;  // every call of each fails
};

void PrintTo(const PersistentCase& c, std::ostream* out) {
    *out << c.name;
}

class BoundedStates : public RecoveryRuleTest,
                      public ::testing::WithParamInterface<PersistentCase> {};

TEST_P(BoundedStates, TheLiveStatesStayBoundedUnderAPersistentFault) {
    const size_t before = ucModifyTestAccess::LiveStates();
    user.StartCommand();
    for (const char* member : GetParam().failing) {
        world.FailMember(member, 0);
    }
    const std::vector<std::function<void()>> events = {
        [&] { user.Hover(45, 65); },
        [&] { user.DisplayHandles(); },
        [&] { user.LocateHandle(45, 65); },
        [&] { user.EraseHandles(); },
    };
    size_t most = 0;
    for (int change = 0; change < 300; ++change) {
        user.Select({Object(change % 2 == 0 ? "Boiler" : "Dial")});
        events[static_cast<size_t>(change) % events.size()]();
        most = std::max(most, ucModifyTestAccess::LiveStates() - before);
    }
    EXPECT_LE(most, 2u);
    user.EndCommand();
    world.ClearFaults();
    EXPECT_EQ(ucModifyTestAccess::LiveStates(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BoundedStates,
    ::testing::Values(PersistentCase{"DragEvents", {"igMouse.DragEvents"}},
                      PersistentCase{"DragEventsAndTheSelectSet",
                                     {"igMouse.DragEvents", "SelectSet.Count"}},
                      PersistentCase{"TheEventHandler", {"IQVServerControl.SetEventHandler"}},
                      PersistentCase{"TheHandleSets", {"Symbol2d.Parameters"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An activation made again asks the factory again: a label without a proxy that holds two
// symbols, selected before the start, whose second drawing object cannot be read at the
// activation, is followed to the last symbol, as without the fault, and the press edits that
// one.
TEST_F(RecoveryRuleTest, AnActivationMadeAgainAsksTheFactoryAgain) {
    const auto sheet = scene.windows.at("W1")->ShownSheet();
    const auto first =
        world.AddSymbol(sheet, "First", {.origin = {200, 200}, .proxyType = 1, .id = "9701"});
    const auto second =
        world.AddSymbol(sheet, "Second", {.origin = {220, 200}, .proxyType = 1, .id = "9702"});
    const auto pair = world.AddSmartLabel(sheet, "Pair", {.held = {first, second}});
    world.SetSelection({pair});
    world.FailMember("DrawingObjects.Item", 2);
    user.StartCommand();
    EXPECT_THAT(ReportList(), ::testing::ElementsAre("440 SymbolFromSmartLabel"));
    user.DisplayHandles();
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_EQ(Current()->SelectedObject(), platform::ObjectPtr(second));
    EXPECT_FALSE(ucModifyTestAccess::FollowPending(*Control()));
    // Later events make nothing again.
    world.ClearJournal();
    user.Hover(300, 300);
    EXPECT_EQ(world.FindPrefix("SmartLabel.DrawingObjects"), host::World::kNotFound);
}

}  // namespace
}  // namespace orvex
