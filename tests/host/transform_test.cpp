// Symbols that really change: scaled, turned and reflected through matrices, stretched through
// their parameters, and the matrices, lines and locale the transformations use.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/os.h"
#include "platform/rad2d.h"
#include "scene.h"

namespace {

using host::Point;
using host_test::ErrorOf;
using host_test::Scene;

constexpr double kPi = 3.14159265358979323846;

// Each call makes a new wrapper round the same host symbol, so changes made through one are seen
// by the next and by s.pump.
rad2d::Symbol2d Pump(const Scene& s) {
    return rad2d::Symbol2d(s.pump);
}

rad2d::Matrix2d NewMatrix(const Scene& s) {
    return rad2d::Application(s.world.DrawingApplication()).GeometryServices().CreateMatrix2d();
}

// Turns by kPi / 2 leave tiny remainders because the cosine is not exactly zero in doubles, so
// points are compared within 1e-12.
void ExpectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
}

TEST(SymbolTransform, AScaleAboutTheOriginChangesTheScaleAndTheExtentOnly) {
    Scene s;
    const rad2d::Matrix2d matrix = NewMatrix(s);
    // The scale is centred on the pump's own origin (10, 20), which therefore stays put. The
    // extent reaches 0.5 each way at first and 1.5 afterwards, giving 10 - 1.5 = 8.5 and 20 + 1.5
    // = 21.5.
    matrix.Scale(3, 10, 20);
    Pump(s).Transform(matrix);
    EXPECT_EQ(Pump(s).ScaleFactor(), 3.0);
    EXPECT_EQ(Pump(s).angle(), 0.0);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Pump(s).Extents(x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, 8.5);
    EXPECT_DOUBLE_EQ(y2, 21.5);
    // The journal shows the arguments as they were passed in, so the zeros are the starting values
    // and not the extent handed back.
    EXPECT_EQ(s.world.Journal().back(), "Symbol2d.Extents(0, 0, 0, 0)");
    // About another point the origin moves too.
    const rad2d::Matrix2d twice = NewMatrix(s);
    // Factors multiply, so 3 and then 2 make 6, and doubling about (0, 0) carries the origin from
    // (10, 20) to (20, 40).
    twice.Scale(2, 0, 0);
    Pump(s).Transform(twice);
    ExpectNear(*s.pump->Origin(), {20, 40});
    EXPECT_EQ(Pump(s).ScaleFactor(), 6.0);
}

TEST(SymbolTransform, ATurnAddsToTheAngleAndAReflectionFlipsTheSymbol) {
    Scene s;
    Pump(s).angle(0.5);
    EXPECT_EQ(s.pump->Geometry().angle, 0.5);
    const rad2d::Matrix2d turn = NewMatrix(s);
    turn.Rotate(kPi / 2, 10, 20);
    Pump(s).Transform(turn);
    EXPECT_NEAR(Pump(s).angle(), 0.5 + kPi / 2, 1e-12);
    // Reflected about the vertical line through the origin: the angle is mirrored.
    s.pump->Geometry().angle = kPi / 6;
    // Turning by kPi / 6 and then flipping left to right equals flipping first and then turning by
    // -kPi / 6. The symbol is therefore stored as reflected with the negated angle. Its origin
    // lies on the axis and doesn't move.
    Pump(s).Mirror(10, 0, 10, 30);
    EXPECT_TRUE(s.pump->Reflected());
    EXPECT_NEAR(s.pump->Geometry().angle, -kPi / 6, 1e-12);
    ExpectNear(*s.pump->Origin(), {10, 20});
    // About a horizontal line below it: the origin goes to the other side, the mirror back.
    Pump(s).Mirror(0, 0, 1, 0);
    EXPECT_FALSE(s.pump->Reflected());
    ExpectNear(*s.pump->Origin(), {10, -20});
    // Two equal points give no direction for an axis, so the call raises 5.
    EXPECT_EQ(ErrorOf([&] { Pump(s).Mirror(1, 1, 1, 1); }), 5);
}

TEST(SymbolTransform, TheParametersAreFoundByNameAndUpdateRecomputesTheExtent) {
    Scene s;
    const auto gauge = s.world.AddSymbol(
        s.sheet, "Gauge", {.scale = 2, .parameters = {{"Top", 1}, {"Left", 0.5}, {"Other", 3}}});
    const rad2d::SymbolParameters parameters = rad2d::Symbol2d(gauge).Parameters();
    const rad2d::SymbolParameter top = parameters.Item("Top");
    EXPECT_EQ(top.Value(), 1.0);
    // Setting a value only stores it, and the range stays as it was until Update is called on the
    // collection.
    top.Value(2.5);
    EXPECT_EQ(top.ValueText(), "2.5");
    EXPECT_EQ(gauge->Geometry().range.high.y, 0.5);  // not before Update
    parameters.Update();
    EXPECT_EQ(gauge->Geometry().range.high.y, 2.5);
    EXPECT_EQ(gauge->Geometry().range.low.x, -0.5);
    // The range is kept in the symbol's own units, and the model extent applies the scale: 2.5
    // times 2 is 5.
    EXPECT_EQ(gauge->ModelExtent().high.y, 5.0);
    EXPECT_EQ(ErrorOf([&] { parameters.Item("Right"); }), 5);
    // Item also takes a number, counted from one in the order the parameters were given.
    EXPECT_EQ(rad2d::SymbolParameter(parameters.Item(3)).Name(), "Other");
}

TEST(SymbolTransform, MatricesTranslateAndInvertAndPointsFollowThem) {
    Scene s;
    const rad2d::Matrix2d matrix = NewMatrix(s);
    // Steps apply in the order they are called. The point (1, 0) moves to (2, 2) and then turns to
    // (-2, 2); turning first would end at (1, 3).
    matrix.Translate(1, 2);
    matrix.Rotate(kPi / 2, 0, 0);
    const rad2d::Point2d point =
        rad2d::Application(s.world.DrawingApplication()).GeometryServices().CreatePoint2d();
    point.Set(1, 0);
    point.Transform(matrix);
    EXPECT_NEAR(point.X(), -2, 1e-12);
    EXPECT_NEAR(point.Y(), 2, 1e-12);
    // The point is changed in place, so the inverse starts from (-2, 2) and must lead back to (1,
    // 0).
    point.Transform(matrix.Inverse());
    EXPECT_NEAR(point.X(), 1, 1e-12);
    EXPECT_NEAR(point.Y(), 0, 1e-12);
    // A zero scale makes a matrix that transforms nothing.
    const rad2d::Matrix2d flat = NewMatrix(s);
    flat.Scale(0, 0, 0);
    EXPECT_FALSE(flat.IsValid());
    EXPECT_EQ(ErrorOf([&] { Pump(s).Transform(flat); }), 5);
}

TEST(SymbolTransform, LinesByPointAngleAndLengthAndTheLocalesSeparator) {
    Scene s;
    const rad2d::LineGeometry2d line =
        rad2d::Application(s.world.DrawingApplication()).GeometryServices().CreateLineGeometry2d();
    // A quarter turn points straight up, so the end is the start (1, 1) raised by the length 3.
    line.DefineByPointAngleLength(1, 1, kPi / 2, 3);
    double x = 0, y = 0;
    line.GetEndPoint(x, y);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_DOUBLE_EQ(y, 4);
    line.GetStartPoint(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(platform::System().GetLocaleDecimalSeparator(), ".");
    // The separator is read from the world on each call, so the change shows at once.
    s.world.SetDecimalSeparator(",");
    EXPECT_EQ(platform::System().GetLocaleDecimalSeparator(), ",");
    EXPECT_EQ(s.world.Journal().back(), "OS.GetLocaleDecimalSeparator()");
}

}  // namespace

namespace {

TEST(SymbolTransform, DisplaysKeepPicturesAndDocumentsFormatAngles) {
    host_test::Scene s;
    const rad2d::Application app(s.world.DrawingApplication());
    const rad2d::DynamicsDisplay display = app.DynamicsDisplay();
    // Only the first of the three trailing arguments is given; the two left out are recorded as
    // Empty. The null object is described as Nothing.
    display.AddPicture(1, 2, platform::Variant(platform::ObjectPtr{}), 5);
    // This refers to the host object behind the display wrapper, which is how the effect of Clear
    // shows up here later.
    const auto& drawn = *s.world.DynamicsDisplays().back();
    ASSERT_EQ(drawn.Pictures().size(), 1u);
    EXPECT_EQ(drawn.Pictures()[0].arguments, (std::array<std::string, 3>{"5", "Empty", "Empty"}));
    EXPECT_EQ(drawn.Describe(), "no handles, 1 picture: Nothing (1, 2) [5, Empty, Empty]");
    display.Clear();
    EXPECT_TRUE(drawn.Pictures().empty());
    // The first argument picks the kind of value: 2 takes radians and prints degrees, so kPi / 6
    // becomes 30.00, and 1 prints millimetres. The 3 tried below is refused.
    EXPECT_EQ(app.ActiveDocument().FormatValue(2, kPi / 6), "30.00 deg");
    EXPECT_EQ(app.ActiveDocument().FormatValue(1, 2.5), "2.50 mm");
    EXPECT_EQ(ErrorOf([&] { app.ActiveDocument().FormatValue(3, 1); }), 5);
}

}  // namespace
