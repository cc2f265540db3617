// The drag helper keeps the grip point of a symbol or smart label under the pointer.
#include "services/drag.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;

class DragTest : public CommandFixture {
  protected:
    host::Point OriginOf(const char* name) const {
        return *std::dynamic_pointer_cast<host::DrawingObject>(Object(name))->Origin();
    }
};

TEST_F(DragTest, TheGripPointStaysUnderThePointer) {
    // Pump's origin is (10, 10); it is gripped 2 right and 3 above it.
    CDrag drag;
    drag.Initialize(Object("Pump"));
    drag.SetDragPoint(12, 13);
    EXPECT_EQ(drag.OffsetX(), -2);
    EXPECT_EQ(drag.OffsetY(), -3);
    drag.Move(22, 33);
    EXPECT_EQ(OriginOf("Pump"), (host::Point{20, 30}));
    // The same point again moves by nothing.
    world.ClearJournal();
    drag.Move(22, 33);
    EXPECT_EQ(OriginOf("Pump"), (host::Point{20, 30}));
    EXPECT_NE(world.Find("Symbol2d.Move(22, 33, 22, 33)"), host::World::kNotFound);
    EXPECT_TRUE(world.Reports().empty());
}

// A point or a grip at no real place (an infinite or not-a-number coordinate) moves nothing and
// asks the host nothing.
TEST_F(DragTest, APointThatIsNotFiniteMovesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CDrag drag;
    drag.Initialize(Object("Pump"));
    drag.SetDragPoint(12, 13);
    // A move declined so is no failure: nothing makes it again.
    for (const auto& [x, y] : {std::pair{nan, 62.0}, {22.0, -inf}, {inf, inf}}) {
        EXPECT_EQ(drag.Move(x, y), Outcome::Answered);
    }
    CDrag nowhere;
    nowhere.Initialize(Object("Pump"));
    nowhere.SetDragPoint(nan, 13);
    EXPECT_EQ(nowhere.Move(22, 33), Outcome::Answered);
    EXPECT_EQ(OriginOf("Pump"), (host::Point{10, 10}));
    EXPECT_EQ(world.FindPrefix("Symbol2d.Move("), host::World::kNotFound);
    EXPECT_TRUE(world.Reports().empty());
    EXPECT_EQ(drag.Move(22, 33), Outcome::Made);
    EXPECT_EQ(OriginOf("Pump"), (host::Point{20, 30}));
}

TEST_F(DragTest, AGripOnTheOriginPutsTheOriginOnEveryPoint) {
    CDrag drag;
    drag.Initialize(Object("Valve"));
    drag.SetDragPoint(30, 10);
    drag.Move(-4.5, 7.25);
    EXPECT_EQ(OriginOf("Valve"), (host::Point{-4.5, 7.25}));
}

TEST_F(DragTest, AGraphicMovedInBetweenStillEndsAtThePointPlusTheOffsets) {
    CDrag drag;
    drag.Initialize(Object("Pump"));
    drag.SetDragPoint(11, 11);
    rad2d::DrawingObject(Object("Pump")).Move(0, 0, 100, 100);
    drag.Move(50, 50);
    EXPECT_EQ(OriginOf("Pump"), (host::Point{49, 49}));
}

TEST_F(DragTest, ALabelMovesWithWhatItHolds) {
    const host::Point label = OriginOf("Tag");
    const host::Point held = OriginOf("TagSymbol");
    CDrag drag;
    drag.Initialize(Object("Tag"));
    drag.SetDragPoint(label.x, label.y);
    drag.Move(label.x + 5, label.y - 2);
    EXPECT_EQ(OriginOf("Tag"), (host::Point{label.x + 5, label.y - 2}));
    EXPECT_EQ(OriginOf("TagSymbol"), (host::Point{held.x + 5, held.y - 2}));
}

TEST_F(DragTest, WithoutAGraphicNothingIsCalledAndAMoveIsReported) {
    CDrag drag;
    drag.SetDragPoint(3, 4);
    EXPECT_EQ(drag.OffsetX(), 0);
    EXPECT_TRUE(world.Journal().empty());
    drag.Move(1, 1);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"91 Tarnwick.CMove:SymbolMove()"});
}

TEST_F(DragTest, FailuresOfTheGraphic) {
    CDrag drag;
    drag.Initialize(Object("Pump"));
    drag.SetDragPoint(12, 13);
    // A failed origin read while gripping passes to the caller and leaves the offsets 0.
    world.FailMember("Symbol2d.GetOrigin");
    EXPECT_THROW(drag.SetDragPoint(12, 13), platform::Error);
    EXPECT_EQ(drag.OffsetX(), 0);
    EXPECT_EQ(drag.OffsetY(), 0);
    // A failed step is reported with the error's own help, and the graphic stays.
    world.FailMember("Symbol2d.Move", 1, platform::Error(480, "locked", "Host", "draw.hlp", 5));
    drag.Move(40, 40);
    EXPECT_EQ(OriginOf("Pump"), (host::Point{10, 10}));
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "Tarnwick.CMove:SymbolMove()");
    EXPECT_EQ(world.Reports()[0].helpFile, "draw.hlp");
    // The next step moves the origin onto the point.
    drag.Move(40, 40);
    EXPECT_EQ(OriginOf("Pump"), (host::Point{40, 40}));
}

}  // namespace
}  // namespace orvex
