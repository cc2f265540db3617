// The arithmetic of angles and distances, and the corners of symbols and smart labels.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "services/geometry.h"
#include "services/geometry_services.h"
#include "services/math_helper.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;

// These copies must equal the constants of the code under test to the last bit, because the table
// below compares with EXPECT_EQ. A more exact value of pi would make rows fail.
constexpr double kTurn = 6.28318530718;
constexpr double kP = 3.14159265358979;

// Compares bit patterns, so that swapping in a shared or more precise pi fails here. The two pi
// values differ from each other, and results elsewhere depend on which one a routine uses.
TEST(PiValues, TheThreeRoutinesKeepTheirOwnValues) {
    EXPECT_EQ(std::bit_cast<uint64_t>(mathHelper::kPi), 0x400921FB54442EEAu);
    EXPECT_EQ(std::bit_cast<uint64_t>(GeometryServices::kPi), 0x400921FB54442D11u);
    EXPECT_EQ(std::bit_cast<uint64_t>(Geometry::kTurnTolerance), 0x3ED4558017C5F7FAu);
    EXPECT_EQ(Geometry::kFullTurn, kTurn);
}

class ArithmeticTest : public CommandFixture {};

// The expected values repeat the arithmetic step by step, such as taking off one turn three times,
// because a shortcut could round differently in the last bit. NormalizeAngle gives a value from 0
// up to but not including a turn, and drops to 0 when just below one: 4e-6 short gives 0, 1e-5
// short stays. AngleDifference is the second angle minus the first and is not folded to the
// shorter way round: 6.2 to 0.1 gives -6.1. A zero vector has the angle pi/2.
TEST_F(ArithmeticTest, AnglesAndDistances) {
    struct Case {
        const char* what;
        double actual;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"GetRadians(180)", mathHelper::GetRadians(180), 3.14159265359},
        {"GetRadians(90)", mathHelper::GetRadians(90), 1.570796326795},
        {"NormalizeAngle(-0.5)", Geometry::NormalizeAngle(-0.5), kTurn - 0.5},
        {"NormalizeAngle(turn)", Geometry::NormalizeAngle(kTurn), 0},
        {"NormalizeAngle(just below a turn)", Geometry::NormalizeAngle(kTurn - 4e-6), 0},
        {"NormalizeAngle(further below)", Geometry::NormalizeAngle(kTurn - 1e-5), kTurn - 1e-5},
        {"NormalizeAngle(3 turns + 1)", Geometry::NormalizeAngle(3 * kTurn + 1),
         ((3 * kTurn + 1) - kTurn - kTurn - kTurn)},
        {"NormalizeAngle(-2 turns - 1)", Geometry::NormalizeAngle(-2 * kTurn - 1),
         ((-2 * kTurn - 1) + kTurn + kTurn + kTurn)},
        {"NormalizeAngle(inf)", Geometry::NormalizeAngle(inf), 0},
        {"NormalizeAngle(-inf)", Geometry::NormalizeAngle(-inf), 0},
        {"NormalizeAngle(NaN)", Geometry::NormalizeAngle(nan), 0},
        {"AngleDifference(6.2, 0.1)", Geometry::AngleDifference(6.2, 0.1), 0.1 - 6.2},
        {"AngleDifference(0.1, 6.2)", Geometry::AngleDifference(0.1, 6.2), 6.2 - 0.1},
        {"AngleOfVector(zero)", GeometryServices::AngleOfVector(0, 0, 0, 0), 0.5 * kP},
        {"AngleOfVector(down)", GeometryServices::AngleOfVector(0, 0, 0, -1), 1.5 * kP},
        {"AngleOfVector(left)", GeometryServices::AngleOfVector(0, 0, -1, 0), kP},
        {"AngleOfVector(right)", GeometryServices::AngleOfVector(0, 0, 1, 0), 0},
        {"AngleOfVector(right down)", GeometryServices::AngleOfVector(0, 0, 1, -1),
         2 * kP - std::atan(1.0)},
        {"AngleOfVector(left down)", GeometryServices::AngleOfVector(0, 0, -1, -1),
         kP + std::atan(1.0)},
        {"AngleOfVector(left up)", GeometryServices::AngleOfVector(1, 1, 0, 2),
         kP - std::atan(1.0)},
        {"FindBestAxisLength", GeometryServices::FindBestAxisLength(0, 0, 3, -4), 4},
        {"FindBestAxisLength wide", GeometryServices::FindBestAxisLength(0, 0, -5, 2), 5},
        {"DistanceBetweenPoints", mathHelper::DistanceBetweenPoints(0, 0, 3, -4), 5},
        {"SquareOfDistanceBetweenPoints", Geometry::SquareOfDistanceBetweenPoints(0, 0, 3, -4), 25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.what;
    }
    // Adding a turn to 1 rounds, so this comparison needs a small margin, unlike the table above.
    EXPECT_NEAR(Geometry::AngleDifference(1, 1 + kTurn), 0, 1e-12);
    // The sign is ignored and the limit itself still counts as inside.
    EXPECT_TRUE(Geometry::IsWithinTolerance(-0.5, 0.5));
    EXPECT_FALSE(Geometry::IsWithinTolerance(0.5000001, 0.5));
    EXPECT_TRUE(world.Reports().empty());
    // The distance routines clear the floating-point status through the host, which is why this
    // arithmetic needs a fixture with a world.
    EXPECT_NE(world.Find("OS.ClearFloatingPointStatus()"), host::World::kNotFound);
}

// Taking off one turn at a time would not end for 1e300, where neighbouring doubles lie much
// further apart than a turn. At that size the remainder carries no useful angle, so the range is
// checked and not the value.
TEST_F(ArithmeticTest, HugeAnglesEndInsideOneTurn) {
    for (const double angle : {1e9, -1e9, 1e300, -1e300, 4096 * kTurn + 0.25}) {
        const double normal = Geometry::NormalizeAngle(angle);
        EXPECT_GE(normal, 0) << angle;
        EXPECT_LT(normal, kTurn) << angle;
    }
}

// A squared distance that could not be computed is farther than any tolerance, so no caller
// takes it for a hit.
TEST_F(ArithmeticTest, AnOverflowingDistanceIsReportedAndNeverNear) {
    const double infinity = std::numeric_limits<double>::infinity();
    // 1e200 squared is 1e400, beyond the largest double of about 1.8e308, so both routines report
    // error 6. The plain distance then answers 0, while the squared one answers infinity.
    EXPECT_EQ(mathHelper::DistanceBetweenPoints(0, 0, 1e200, 1e200), 0);
    EXPECT_EQ(Geometry::SquareOfDistanceBetweenPoints(0, 0, 1e200, 0), infinity);
    world.FailMember("OS.ClearFloatingPointStatus");
    // The points are ordinary and would give 25; the infinity comes from the failed status call
    // alone.
    EXPECT_EQ(Geometry::SquareOfDistanceBetweenPoints(0, 0, 3, 4), infinity);
    EXPECT_EQ(ReportList(),
              (std::vector<std::string>{"6 Orvex.ucModify:DistanceBetweenPoints",
                                        "6 CConnector::SquareOfDistanceBetweenPoints",
                                        "440 CConnector::SquareOfDistanceBetweenPoints"}));
}

}  // namespace
}  // namespace orvex

namespace orvex {
namespace {

// Helpers for reading an object's corners as eight numbers, x and y in turn. Inside this fixture
// the name Geometry means the method below and hides the class used by the tests above.
class CornersTest : public CommandFixture {
  protected:
    rad2d::GeometryServices Geometry() const { return NewServices()->GeometryServices(); }
    GeometryServices::Corners CornersOf(const platform::ObjectPtr& object) const {
        GeometryServices::Corners corners{};
        // The fill of -99 shows whether the routine wrote anything: a result that is still all -99
        // was left untouched. Tests that expect no output fill their own array with the same
        // value.
        corners.fill(-99);
        GeometryServices::CalculateObjectCorners(Geometry(), object, corners);
        return corners;
    }
    static void ExpectCorners(const GeometryServices::Corners& actual,
                              const GeometryServices::Corners& expected) {
        for (size_t i = 0; i < actual.size(); ++i) {
            // Turning by a rounded quarter of a circle leaves tiny remainders, so the corners are
            // compared within 1e-9.
            EXPECT_NEAR(actual[i], expected[i], 1e-9) << "value " << i;
        }
    }
};

TEST_F(CornersTest, FourPointsAreSortedByYKeepingTheOrderOfEqualValues) {
    const rad2d::GeometryServices geometry = Geometry();
    std::array<rad2d::Point2d, 4> points;
    const double ys[] = {3, 1, 2, 1};
    for (size_t i = 0; i < 4; ++i) {
        points[i] = geometry.CreatePoint2d();
        // X carries the starting index, so the result shows where each point came from. Points 1
        // and 3 share y = 1 and must come out in that order, followed by 2 and 0.
        points[i].X(static_cast<double>(i));
        points[i].Y(ys[i]);
    }
    mathHelper::Sort4PointsByYValue(points);
    std::vector<std::pair<double, double>> sorted;
    for (const auto& point : points) {
        sorted.emplace_back(point.X(), point.Y());
    }
    EXPECT_EQ(sorted, (std::vector<std::pair<double, double>>{{1, 1}, {3, 1}, {2, 2}, {0, 3}}));
}

TEST_F(CornersTest, CornersAreOrderedLowerLeftFirstAnticlockwise) {
    GeometryServices::Corners output{};
    // The input runs clockwise from the upper left (0, 2); the output must start at (0, 0) and go
    // round the other way.
    GeometryServices::GetSymbolCornersInCorrectOrder(Geometry(), {0, 2, 2, 2, 2, 0, 0, 0}, output);
    EXPECT_EQ(output, (GeometryServices::Corners{0, 0, 2, 0, 2, 2, 0, 2}));
}

TEST_F(CornersTest, ASymbolsCornersFollowItsOwnFrame) {
    const auto sheet = scene.windows.at("W1")->ShownSheet();
    const auto turned = world.AddSymbol(
        sheet, "Turned", {.origin = {10, 20}, .angle = mathHelper::kPi / 2, .scale = 2});
    // Unturned: the unit square about (10, 10).
    ExpectCorners(CornersOf(Object("Pump")), {9.5, 9.5, 10.5, 9.5, 10.5, 10.5, 9.5, 10.5});
    // Turned a quarter: its own lower left lies at the model's lower right.
    ExpectCorners(CornersOf(turned), {11, 19, 11, 21, 9, 21, 9, 19});
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(CornersTest, ASymbolWithAnInvalidTransformWritesNothing) {
    const auto sheet = scene.windows.at("W1")->ShownSheet();
    // An invalid transform counts as nothing to compute, not as an error: the outputs stay and no
    // report is made, unlike an object of the wrong type.
    const auto odd = world.AddSymbol(sheet, "Odd", {.invalidTransform = true});
    GeometryServices::Corners expected{};
    expected.fill(-99);
    EXPECT_EQ(CornersOf(odd), expected);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(CornersTest, ALabelsCornersAreItsRangeOnTheSheet) {
    const auto sheet = scene.windows.at("W1")->ShownSheet();
    const auto label = world.AddSmartLabel(sheet, "Boxed", {.range = host::Box{{1, 2}, {5, 4}}});
    ExpectCorners(CornersOf(label), {1, 2, 5, 2, 5, 4, 1, 4});
}

TEST_F(CornersTest, OtherObjectsAndFailuresAreReportedAndLeaveTheOutputs) {
    GeometryServices::Corners untouched{};
    untouched.fill(-99);
    // Pipe is neither a symbol nor a label, so the call ends in a report and leaves the outputs
    // alone.
    EXPECT_EQ(CornersOf(Object("Pipe")), untouched);
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].description, "invalid object type");
    EXPECT_EQ(world.Reports()[0].procedure, "CalculateObjectCorners");

    world.ClearReports();
    world.FailMember("BoxGeometry2d.GetCorners");
    EXPECT_EQ(CornersOf(Object("Pump")), untouched);
    world.FailMember("Point2d.Clone");
    // The returned corners are dropped, since this step checks just the report. Both injected
    // failures are reported under the name of the inner routine where they happened, not under
    // CalculateObjectCorners.
    CornersOf(Object("Tag"));
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 Orvex.ucModify:CalcSymbolCorners",
                                                      "440 Orvex.ucModify:Sort4PointsByYValue"}));
}

}  // namespace
}  // namespace orvex
