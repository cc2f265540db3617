// Snapping, value formatting, window activation, contents that can be located, and the host's
// own commands started by ProgID.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/rad2d.h"
#include "platform/registry.h"
#include "scene.h"

namespace {

using host::Point;
using host_test::ErrorOf;
using host_test::LastCall;
using host_test::Scene;
using testing::ElementsAre;

// Makes a new wrapper at each call around the world's one drawing application, so repeated calls
// reach the same locator and the same state.
rad2d::Application App(Scene& s) {
    return rad2d::Application(s.world.DrawingApplication());
}

// The locator judges in the active window: key points within the tolerance zone (5 pixels
// unless set) on both axes, then the grid when the backdrop snaps, then the point itself.
struct LocateCase {
    const char* name;
    // Turns the zone from pixels into model units: 5 pixels are 5 units at scale 1 and 10 units at
    // scale 2.
    double scale;  // model units per pixel of the active window
    bool grid;     // the backdrop snaps to a grid of pitch 2
    Point in;
    Point out;
};

// The point {10.1, 20} is 9.9 units from the key point {20, 20} on x: outside the zone of 5 at
// scale 1, inside the zone of 10 at scale 2. On the grid of pitch 2, 40.9 is 20.45 steps and goes
// to 40, while -31.2 is -15.6 steps and goes to -32.
const LocateCase kLocate[] = {
    {"nearest_key_point_in_the_zone", 1.0, false, {3.5, 0.5}, {4, 0}},
    {"a_key_point_beyond_the_zone_on_one_axis", 1.0, false, {10.1, 20}, {10.1, 20}},
    {"the_zone_is_in_pixels_of_the_window", 2.0, false, {10.1, 20}, {20, 20}},
    {"key_points_before_the_grid", 1.0, true, {1, 1}, {0, 0}},
    {"the_grid_away_from_key_points", 1.0, true, {40.9, -31.2}, {40, -32}},
    {"without_grid_the_point_itself", 1.0, false, {40.9, -31.2}, {40.9, -31.2}},
};

class Locator : public testing::TestWithParam<LocateCase> {};

TEST_P(Locator, SnapsToWhatTheActiveWindowShows) {
    Scene s;
    s.window->SetView({GetParam().scale, GetParam().scale, 0, 0});
    // Key points belong to the sheet, while the grid and the scale belong to the window. The
    // locator has to bring both together through the active window.
    s.world.SetSnapPoints(s.sheet, {{0, 0}, {4, 0}, {20, 20}});
    s.world.SetGrid(s.window, 2.0, GetParam().grid);
    double x = GetParam().in.x;
    double y = GetParam().in.y;
    // The same variables are input and output, so the located point replaces the one that was
    // asked about.
    App(s).PointLocator().LocatePoint(x, y, x, y);
    EXPECT_DOUBLE_EQ(x, GetParam().out.x);
    EXPECT_DOUBLE_EQ(y, GetParam().out.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, Locator, testing::ValuesIn(kLocate),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Locator, WithoutActiveWindowAnswersThePointAndResetForgetsTheLastLocate) {
    Scene s;
    s.world.SetSnapPoints(s.sheet, {{0, 0}});
    // The point {1, 1} would snap to {0, 0} in a window of scale 1. Without an active window it
    // comes back as it is.
    s.world.SetActiveWindow(nullptr);
    const rad2d::PointLocator locator = App(s).PointLocator();
    double x = 0;
    double y = 0;
    locator.LocatePoint(1, 1, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(LastCall(s.world), "PointLocator.LocatePoint(1, 1, 0, 0)");
    ASSERT_TRUE(s.world.Locator()->LastLocated());
    // Reset clears the last located point but not the counters, so the locate made before it is
    // still counted.
    locator.Reset();
    EXPECT_FALSE(s.world.Locator()->LastLocated());
    EXPECT_EQ(s.world.Locator()->LocateCount(), 1);
    EXPECT_EQ(s.world.Locator()->ResetCount(), 1);
    EXPECT_EQ(App(s).PointLocator().Get(), locator.Get()) << "one locator per application";
}

TEST(Backdrop, GridSnapToIsOneSettingPerWindow) {
    Scene s;
    // A second window on the same sheet shows that the setting belongs to the window: turning it
    // on in one leaves the other off.
    const auto other = s.world.AddWindow(s.sheet);
    const rad2d::Backdrop backdrop = rad2d::SheetWindow(s.window).Backdrop();
    EXPECT_FALSE(backdrop.GridSnapTo());
    backdrop.GridSnapTo(true);
    EXPECT_TRUE(s.window->WindowBackdrop()->GridSnapTo());
    EXPECT_FALSE(other->WindowBackdrop()->GridSnapTo());
    EXPECT_EQ(LastCall(s.world), "Backdrop.GridSnapTo = True");
    // A grid needs a pitch above zero to have steps to round to, so zero is refused with a C++
    // exception even before any locating.
    EXPECT_THROW(s.world.SetGrid(s.window, 0.0, true), std::invalid_argument);
}

TEST(SheetWindow, ActivateMakesItAndItsDocumentActiveAndIsRecorded) {
    Scene s;
    // The other window shows a sheet of another document, so activating it has to change both the
    // active window and the active document.
    const auto otherDoc = s.world.AddDocument("Other");
    const auto otherSheet = s.world.AddSheet(otherDoc, "Other-1");
    const auto other = s.world.AddWindow(otherSheet);
    rad2d::SheetWindow(other).Activate();
    EXPECT_EQ(s.world.DrawingApplication()->ActiveWindow(), other);
    EXPECT_EQ(s.world.DrawingApplication()->ActiveDocument(), otherDoc);
    EXPECT_EQ(LastCall(s.world), "SheetWindow.Activate()");
    s.world.SetActiveWindow(s.window);  // the scene's own doing, not recorded
    // Holds just the window activated through the object model. Setting the scene's window back by
    // the world adds nothing to this list.
    EXPECT_THAT(s.world.WindowActivations(), ElementsAre(other));
}

struct FormatCase {
    double value;
    const char* text;
};

TEST(Document, FormatValueGivesALengthWithTwoDecimalsAndItsUnit) {
    Scene s;
    const rad2d::Document document(s.doc);
    // The value -3.125 lies exactly between two results and goes to the even digit, giving -3.12.
    // A value that rounds to zero loses its minus sign, and a million is written without
    // separators or an exponent.
    const FormatCase cases[] = {{12.5, "12.50 mm"},
                                {-3.125, "-3.12 mm"},
                                {-0.001, "0.00 mm"},
                                {0, "0.00 mm"},
                                {1e6, "1000000.00 mm"}};
    for (const auto& c : cases) {
        EXPECT_EQ(document.FormatValue(1, c.value), c.text) << c.value;
    }
    EXPECT_EQ(LastCall(s.world), "Document.FormatValue(1, 1000000)");
    // The first argument selects the kind of value: 1 is formatted as a length, and 7 raises 5.
    EXPECT_EQ(ErrorOf([&] { document.FormatValue(7, 1); }), 5);
}

TEST(ContentsLocatable, SymbolsCarryItAndSmartLabelsDoNot) {
    Scene s;
    const auto label = s.world.AddSmartLabel(s.sheet, "Tag");
    EXPECT_TRUE(s.pump->ContentsLocatable());
    rad2d::DrawingObject(s.pump).ContentsLocatable(false);
    EXPECT_FALSE(s.pump->ContentsLocatable());
    rad2d::DrawingObject(s.pump).ContentsLocatable(true);
    // Lists the values written, in order. The state the symbol started with is not among them.
    EXPECT_THAT(s.pump->ContentsLocatableHistory(), ElementsAre(false, true));
    EXPECT_EQ(LastCall(s.world), "Symbol2d.ContentsLocatable = True");
    // A smart label does not have this member, so writing it raises 438 instead of being ignored.
    EXPECT_EQ(ErrorOf([&] { rad2d::DrawingObject(label).ContentsLocatable(false); }), 438);
}

TEST(StartCommand, StartsTheHostsContextMenuCommand) {
    Scene s;
    App(s).StartCommand(host::kContextMenuProgId);
    // One start shows up in both lists, and the last journal entry is the command's
    // initialization, so starting it by ProgID also runs it that far.
    EXPECT_THAT(s.world.ContextMenuStarts(), ElementsAre(host::kContextMenuProgId));
    EXPECT_THAT(s.world.StartedCommands(), ElementsAre(host::kContextMenuProgId));
    EXPECT_EQ(LastCall(s.world), "ContextMenu.Command_Initialize(<Command>)");
}

TEST(StartCommand, ARegisteredSubCommandLivesAsLongAsItsWorld) {
    const std::string progId = "HostTest.Sub";
    {
        // The inner block ends the world's life before the checks that follow. The class registry
        // is one for the whole process, so a ProgID left behind would be visible to later tests.
        Scene s;
        int made = 0;
        s.world.RegisterSubCommand(progId, [&] {
            ++made;
            return std::make_shared<host::ContextMenuCommand>(
                s.world.CallLog(), std::make_shared<std::vector<std::string>>());
        });
        App(s).StartCommand(progId);
        // Registering and starting together ran the factory exactly once.
        EXPECT_EQ(made, 1);
        EXPECT_TRUE(platform::ClassRegistry::Instance().IsRegistered(host::kContextMenuProgId));
    }
    EXPECT_FALSE(platform::ClassRegistry::Instance().IsRegistered(progId));
    EXPECT_FALSE(platform::ClassRegistry::Instance().IsRegistered(host::kContextMenuProgId));
}

}  // namespace
