// The drawing engine's members: window conversions and snapping, the application's objects and
// counters, the select set, and drawing objects with their parents and labels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/os.h"
#include "platform/rad2d.h"
#include "platform/registry.h"
#include "scene.h"

namespace {

using host::Point;
using host::WindowView;
using host_test::ErrorOf;
using host_test::LastCall;
using host_test::Scene;
using platform::Args;
using platform::Member;
using platform::ObjectPtr;
using platform::Variant;
using testing::ElementsAre;

// Wraps the scene's drawing application in a new wrapper at every call, so nothing is kept between
// calls in the wrapper itself. Tests that check identity therefore compare the objects behind
// wrappers, through Get(), and not the wrappers.
rad2d::Application App(Scene& s) {
    return rad2d::Application(s.world.DrawingApplication());
}

// Window conversions: model = offset + pixel * scale, model y up while pixel y goes down.

struct ToModelCase {
    // Also becomes the suffix of the generated test name, so it must be unique within its table
    // and hold nothing but letters, digits and underscores.
    const char* name;
    // Braced views list scaleX, scaleY, offsetX, offsetY in that order; an empty one means scale 1
    // and offset 0, as the identity rows rely on.
    WindowView view;
    int32_t x, y;
    double modelX, modelY;
};

// Names the case in test output.
void PrintTo(const ToModelCase& c, std::ostream* out) {
    *out << c.name;
}

// In the third row x is 100 + 3 * 2 = 106 and y is 50 - 4 * 0.5 = 48. The last row shows that the
// y flip holds for negative pixels too: -8 * 0.25 is -2 on x, but y becomes +2.
const ToModelCase kToModel[] = {
    {"identity", {}, 3, 4, 3.0, -4.0},
    {"origin_is_the_offset", {2.0, 3.0, 10.0, 20.0}, 0, 0, 10.0, 20.0},
    {"scaled_and_offset", {2.0, 0.5, 100.0, 50.0}, 3, 4, 106.0, 48.0},
    {"negative_pixels", {0.25, 0.25, 0.0, 0.0}, -8, -8, -2.0, 2.0},
};

class WindowToModel : public testing::TestWithParam<ToModelCase> {};

TEST_P(WindowToModel, MapsPixelsToTheModel) {
    Scene s;
    s.window->SetView(GetParam().view);
    double x = 0.0;
    double y = 0.0;
    rad2d::SheetWindow(s.window).WindowToModel(GetParam().x, GetParam().y, x, y);
    EXPECT_DOUBLE_EQ(x, GetParam().modelX);
    EXPECT_DOUBLE_EQ(y, GetParam().modelY);
}

// The generator turns the row's name into the test's name, so a failure or a filter refers to
// "scaled_and_offset" instead of an index.
INSTANTIATE_TEST_SUITE_P(Views, WindowToModel, testing::ValuesIn(kToModel),
                         [](const auto& info) { return std::string(info.param.name); });

struct ToWindowCase {
    const char* name;
    WindowView view;
    double modelX, modelY;
    int32_t x, y;
};

// Names the case in test output.
void PrintTo(const ToWindowCase& c, std::ostream* out) {
    *out << c.name;
}

// The inverse mapping: x is (model - offset) / scale and y is (offset - model) / scale, then both
// are rounded. In "axes_apart_one_half_one_not", x is (20 - 10) / 4 = 2.5, which goes to the even
// 2, while y is (5 - 4.3) / 0.25 = 2.8, which goes to 3. In "axes_apart_negative_halves", x is
// -0.5 and goes to 0, and y is -1.5 and goes to -2. Plain rounding away from zero would fail these
// rows.
const ToWindowCase kToWindow[] = {
    {"identity", {}, 3.0, -4.0, 3, 4},
    {"scaled_and_offset", {2.0, 0.5, 100.0, 50.0}, 106.0, 48.0, 3, 4},
    {"half_rounds_down_to_even", {}, 0.5, -2.5, 0, 2},
    {"half_rounds_up_to_even", {}, 1.5, -3.5, 2, 4},
    {"negative_half_to_even", {}, -0.5, 1.5, 0, -2},
    {"not_a_half_rounds_nearest", {}, 2.4999, -2.5001, 2, 3},
    {"half_after_scaling", {2.0, 2.0, 0.0, 0.0}, 5.0, -7.0, 2, 4},
    // Each axis has its own scale; each rounds on its own.
    {"axes_apart_halves_down", {0.5, 4.0, 0.0, 0.0}, 1.25, -10.0, 2, 2},
    {"axes_apart_halves_up", {0.5, 4.0, 0.0, 0.0}, 1.75, -14.0, 4, 4},
    {"axes_apart_one_half_one_not", {4.0, 0.25, 10.0, 5.0}, 20.0, 4.3, 2, 3},
    {"axes_apart_negative_halves", {0.5, 4.0, 0.0, 0.0}, -0.25, 6.0, 0, -2},
};

class ModelToWindow : public testing::TestWithParam<ToWindowCase> {};

TEST_P(ModelToWindow, RoundsToWholePixelsHalvesToEven) {
    Scene s;
    s.window->SetView(GetParam().view);
    // The two empty Variants are the output slots. Calling by name with raw arguments, instead of
    // through a typed wrapper method, leaves the returned Variants visible so that their type can
    // be checked as well as their value.
    Args args{GetParam().modelX, GetParam().modelY, Variant(), Variant()};
    rad2d::SheetWindow(s.window).CallMethod(Member{"ModelToWindow"}, args);
    EXPECT_EQ(args[2], Variant(GetParam().x));
    EXPECT_EQ(args[3], Variant(GetParam().y));
    // Pixels must come back as 32-bit integers, not as doubles that happen to be whole.
    EXPECT_EQ(args[2].Type(), platform::VarType::I4);
    EXPECT_EQ(args[3].Type(), platform::VarType::I4);
}

INSTANTIATE_TEST_SUITE_P(Views, ModelToWindow, testing::ValuesIn(kToWindow),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SheetWindow, WindowToModelTakesWholePixels) {
    Scene s;
    // With pixel (2, 4) this gives x = 10 + 2 * 0.5 = 11 and y = 100 - 4 * 4 = 84. Using the
    // fractions unrounded would give 11.25 and 86, so the expected values tell the two apart.
    s.window->SetView({.scaleX = 0.5, .scaleY = 4.0, .offsetX = 10.0, .offsetY = 100.0});
    // A fraction of a pixel rounds first, halves to even: (2.5, 3.5) is pixel (2, 4).
    Args args{2.5, 3.5, Variant(), Variant()};
    rad2d::SheetWindow(s.window).CallMethod(Member{"WindowToModel", 46}, args);
    EXPECT_EQ(args[2], Variant(11.0));
    EXPECT_EQ(args[3], Variant(84.0));
    // 1e12 does not fit a 32-bit pixel, so the conversion of the input itself fails with error 6,
    // overflow, before there is a pixel to map.
    Args far{1e12, 0.0, Variant(), Variant()};
    EXPECT_EQ(ErrorOf([&] {
                  rad2d::SheetWindow(s.window).CallMethod(Member{"WindowToModel", 46}, far);
              }),
              6);
}

TEST(SheetWindow, APixelOutOfRangeOverflows) {
    Scene s;
    // The scene's window keeps its default view here, so the model value is also about the pixel
    // value, far beyond 32 bits. Here it is the result that overflows, where the WindowToModel
    // test overflows on its input.
    Args args{1e12, 0.0, Variant(), Variant()};
    EXPECT_EQ(
        ErrorOf([&] { rad2d::SheetWindow(s.window).CallMethod(Member{"ModelToWindow"}, args); }),
        6);
}

TEST(SheetWindow, RejectsAViewThatCannotMapBack) {
    Scene s;
    // A scale of zero would put all pixels at one model coordinate, and going back would divide by
    // zero. The view is refused both when set on an existing window and when a new window is made
    // with it, and NaN is refused like zero.
    EXPECT_THROW(s.window->SetView({.scaleX = 0.0}), std::invalid_argument);
    EXPECT_THROW(s.world.AddWindow(s.sheet, {.scaleY = std::nan("")}), std::invalid_argument);
}

TEST(SheetWindow, SnapsToTheClosestSnapPointOfItsSheet) {
    Scene s;
    const rad2d::SheetWindow window(s.window);
    double x = 0.0;
    double y = 0.0;
    // x and y start at 0, so a call that left its outputs untouched would fail the check: with no
    // snap points the input must be written back.
    window.FindClosestSnapPoint(3.3, 4.4, x, y);
    EXPECT_EQ((Point{x, y}), (Point{3.3, 4.4})) << "no snap points: the point itself";
    // From (3.3, 4.4) the squared distance to (4, 4) is 0.49 + 0.16 = 0.65, against 1.69 + 2.56 =
    // 4.25 to (2, 6).
    s.world.SetSnapPoints(s.sheet, {{0, 0}, {10, 10}, {4, 4}, {2, 6}});
    window.FindClosestSnapPoint(3.3, 4.4, x, y);
    EXPECT_EQ((Point{x, y}), (Point{4, 4}));
    // Both points are at squared distance 2, so the tie goes to the one listed earlier in
    // SetSnapPoints. Changing the comparison to accept equal distances would return (2, 6)
    // instead.
    window.FindClosestSnapPoint(3.0, 5.0, x, y);  // (4, 4) and (2, 6) equally near
    EXPECT_EQ((Point{x, y}), (Point{4, 4}));
}

TEST(SheetWindow, AnswersItsTypeSheetApplicationAndOwnHandle) {
    Scene s;
    // A second window on the same sheet, so that the last check can show handles belong to windows
    // and not to sheets.
    const auto second = s.world.AddWindow(s.sheet);
    const rad2d::SheetWindow window(s.window);
    EXPECT_EQ(window.GetProperty(Member{"Type"}), Variant(rad2d::kTypeSheetWindow));
    EXPECT_EQ(window.GetProperty(Member{"Sheet", 22}).ToObject(), ObjectPtr(s.sheet));
    // The window's Application is the host command's application, not the drawing engine's.
    const ObjectPtr application = window.GetProperty(Member{"Application", 25}).ToObject();
    EXPECT_EQ(application, ObjectPtr(s.world.CommandApplication()));
    // The drawing application is still reachable from a window, but by one more step: window, host
    // application, then its RADApplication.
    EXPECT_EQ(platform::HostApplication(application).RADApplication(),
              ObjectPtr(s.world.DrawingApplication()));
    const Variant hWnd = window.GetProperty(Member{"hWnd", 7});
    EXPECT_EQ(hWnd.Type(), platform::VarType::I4);
    EXPECT_NE(hWnd, rad2d::SheetWindow(second).GetProperty(Member{"hWnd", 7}));
}

// The pointer's screen position, through the window's handle and screen position, to the model.
TEST(SheetWindow, TheCursorReachesTheModelThroughScreenToClientAndDeviceToModel) {
    Scene s;
    // The window's corner is at screen (100, 50), so the cursor at (130, 90) is client pixel (30,
    // 40). The model point is then x = 10 + 30 * 2 = 70 and y = 100 - 40 * 2 = 20.
    s.window->SetView({.scaleX = 2.0,
                       .scaleY = 2.0,
                       .offsetX = 10.0,
                       .offsetY = 100.0,
                       .screenX = 100,
                       .screenY = 50});
    s.world.SetCursorPos(130, 90);
    const rad2d::SheetWindow window(s.window);
    int32_t x = 0;
    int32_t y = 0;
    // ASSERT and not EXPECT, because x and y are both input and output of the next step: a failed
    // call would leave the later checks working on meaningless coordinates.
    ASSERT_TRUE(platform::System().GetCursorPos(x, y));
    ASSERT_TRUE(platform::System().ScreenToClient(window.hWnd(), x, y));
    EXPECT_EQ((std::pair{x, y}), (std::pair{30, 40}));
    double modelX = 0.0;
    double modelY = 0.0;
    window.DeviceToModel(x, y, modelX, modelY);
    EXPECT_EQ((Point{modelX, modelY}), (Point{70.0, 20.0}));
    EXPECT_EQ(window.Sheet().Get(), ObjectPtr(s.sheet));
    // The journal fixes the order of the calls and shows arguments as they were passed in:
    // ScreenToClient appears with the screen position, and DeviceToModel with zeros in its output
    // slots, not with the results.
    EXPECT_THAT(s.world.Journal(),
                ElementsAre("OS.GetCursorPos()", "SheetWindow.hWnd",
                            "OS.ScreenToClient(" + std::to_string(s.window->HWnd()) + ", 130, 90)",
                            "SheetWindow.DeviceToModel(30, 40, 0, 0)", "SheetWindow.Sheet"));
}

// The application

TEST(Application, ActiveDocumentAndWindowAreNothingWhenNone) {
    // A bare World instead of a Scene, since the scene comes with a document, a sheet and a
    // window. The properties must answer Nothing here and not raise an error.
    host::World world;
    const rad2d::Application app(world.DrawingApplication());
    EXPECT_TRUE(app.ActiveDocument().IsNothing());
    EXPECT_TRUE(app.ActiveWindow().IsNothing());
}

TEST(Application, ActivatingAWindowActivatesItsDocumentAndSheet) {
    Scene s;
    const auto other = s.world.AddDocument("Other");
    // Sheet A comes first and is not the one activated, so the ActiveSheet check cannot pass just
    // because the document has a single sheet or defaults to its first.
    const auto sheetA = s.world.AddSheet(other, "A");
    const auto sheetB = s.world.AddSheet(other, "B");
    const auto window = s.world.AddWindow(sheetB);
    s.world.SetActiveWindow(window);
    EXPECT_EQ(App(s).ActiveWindow().Get(), ObjectPtr(window));
    EXPECT_EQ(App(s).ActiveDocument().Get(), ObjectPtr(other));
    EXPECT_EQ(App(s).ActiveDocument().GetProperty(Member{"ActiveSheet"}).ToObject(),
              ObjectPtr(sheetB));
    // The link runs one way: activating a window sets the active document, but clearing the
    // document leaves the active window as it was.
    s.world.SetActiveDocument(nullptr);
    EXPECT_TRUE(App(s).ActiveDocument().IsNothing());
    EXPECT_EQ(App(s).ActiveWindow().Get(), ObjectPtr(window));
}

TEST(Application, GivesANewDynamicsDisplayAtEachReadAndOneGeometryService) {
    Scene s;
    const ObjectPtr first = App(s).DynamicsDisplay().Get();
    const ObjectPtr second = App(s).DynamicsDisplay().Get();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // The count follows reads of the property, so code that reads DynamicsDisplay twice gets two
    // separate displays. Callers must keep the one they draw on.
    EXPECT_EQ(s.world.DynamicsDisplayCount(), 2);
    EXPECT_EQ(App(s).GeometryServices().Get(), App(s).GeometryServices().Get());
    // Needed beside the equality above, which two null answers would also satisfy.
    EXPECT_NE(App(s).GeometryServices().Get(), nullptr);
}

// Dynamics displays remember what the command put in them.

TEST(DynamicsDisplay, RecordsHandlesInOrderUntilCleared) {
    Scene s;
    const rad2d::DynamicsDisplay display = App(s).DynamicsDisplay();
    // The host's own record of the display made on the line before; at(0) would throw if the
    // property had not been read yet. Reading the record directly adds nothing to the journal
    // checked at the end.
    const auto& recorded = *s.world.DynamicsDisplays().at(0);
    EXPECT_EQ(recorded.Describe(), "no handles");
    display.AddHandle(10, 10, 7);
    display.AddHandle(11.5, 10, 3);
    display.AddHandle(9, 9, 1);
    // AddHandle takes x, y and then the number, while the record holds the number first and then
    // the point. The order is that of the calls, not sorted by number or position.
    EXPECT_THAT(recorded.Handles(), ElementsAre(host::DisplayedHandle{7, {10, 10}},
                                                host::DisplayedHandle{3, {11.5, 10}},
                                                host::DisplayedHandle{1, {9, 9}}));
    // Adding handles does not show them; that takes a call to Display.
    EXPECT_FALSE(recorded.Shown());
    display.Display();
    EXPECT_TRUE(recorded.Shown());
    EXPECT_EQ(recorded.Describe(), "3 handles: 7 (10, 10); 3 (11.5, 10); 1 (9, 9), shown");

    // Clear empties the list and also takes back the shown state, but leaves the counters alone:
    // the DisplayCount of 3 below is one call before Clear plus two after it.
    display.Clear();
    EXPECT_THAT(recorded.Handles(), testing::IsEmpty());
    EXPECT_FALSE(recorded.Shown());
    display.AddHandle(1, 2, 5);
    display.Display();
    display.Display();
    EXPECT_EQ(recorded.Describe(), "1 handle: 5 (1, 2), shown");
    EXPECT_EQ(recorded.DisplayCount(), 3);
    EXPECT_EQ(recorded.ClearCount(), 1);
    EXPECT_THAT(s.world.Journal(),
                ElementsAre("Application.DynamicsDisplay", "DynamicsDisplay.AddHandle(10, 10, 7)",
                            "DynamicsDisplay.AddHandle(11.5, 10, 3)",
                            "DynamicsDisplay.AddHandle(9, 9, 1)", "DynamicsDisplay.Display()",
                            "DynamicsDisplay.Clear()", "DynamicsDisplay.AddHandle(1, 2, 5)",
                            "DynamicsDisplay.Display()", "DynamicsDisplay.Display()"));
}

TEST(DynamicsDisplay, EachDisplayKeepsItsOwnInTheOrderMade) {
    Scene s;
    const rad2d::DynamicsDisplay first = App(s).DynamicsDisplay();
    const rad2d::DynamicsDisplay second = App(s).DynamicsDisplay();
    // The second display is used before the first, which shows that the world's list and the
    // number in DescribeSelf follow creation, not use.
    second.AddHandle(0, 0, 2);
    first.Display();
    const auto& displays = s.world.DynamicsDisplays();
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(ObjectPtr(displays[0]), first.Get());
    EXPECT_EQ(displays[0]->DescribeSelf(), "DynamicsDisplay 1");
    // Displaying with nothing added is allowed and is still recorded as shown.
    EXPECT_EQ(displays[0]->Describe(), "no handles, shown");
    EXPECT_EQ(displays[1]->Describe(), "1 handle: 2 (0, 0)");
}

TEST(DynamicsDisplay, RecordsGeometriesByTheirDescription) {
    Scene s;
    const rad2d::DynamicsDisplay display = App(s).DynamicsDisplay();
    const auto pipe = s.world.AddConnector(s.sheet, "Pipe", {.vertices = {{0, 0}, {4, 0}}});
    display.AddHandle(4, 0, 3);
    // The geometry is kept as its descriptive text together with the three values that follow it.
    // An int32_t and doubles are mixed on purpose of the check: they are compared and printed as
    // plain numbers, so 1.0 reads as 1.
    display.CallMethod(Member{"AddGeometry"},
                       Args{rad2d::DrawingObject(pipe).GetGeometry(), int32_t{3}, 1.0, 0.5});
    // Nothing is accepted as a geometry and takes its own place in the list, so a command that
    // passes no geometry shows up in the record instead of failing.
    display.CallMethod(Member{"AddGeometry"}, Args{Variant::Nothing(), 0, 0, 0});
    const auto& recorded = *s.world.DynamicsDisplays().at(0);
    ASSERT_EQ(recorded.Geometries().size(), 2u);
    EXPECT_EQ(recorded.Geometries()[0],
              (host::DisplayedGeometry{"LineStringGeometry2d (0, 0)-(4, 0)", {3, 1, 0.5}}));
    EXPECT_EQ(recorded.Describe(),
              "1 handle: 3 (4, 0), 2 geometries: LineStringGeometry2d (0, 0)-(4, 0) [3, 1, 0.5]; "
              "Nothing [0, 0, 0]");
    display.Clear();
    EXPECT_THAT(recorded.Geometries(), testing::IsEmpty());
}

TEST(Application, CursorToleranceIsA16BitFiveUnlessSet) {
    Scene s;
    // Read by name to get the raw Variant, as the typed wrapper's answer would not show that the
    // default is a 16-bit value.
    const Variant tolerance = App(s).GetProperty(Member{"ZevedOdozurCursorToleranceZone", 19});
    EXPECT_EQ(tolerance, Variant(int16_t{5}));
    s.world.SetCursorTolerance(9);
    EXPECT_EQ(App(s).ZevedOdozurCursorToleranceZone(), 9);
}

TEST(Application, KeepsTheStatusBarRefreshesAndRecalculations) {
    Scene s;
    App(s).StatusBar("Select a symbol");
    App(s).StatusBar("");
    App(s).Refresh();
    App(s).Refresh();
    App(s).ActiveDocument().Recalculate();
    EXPECT_EQ(s.world.StatusBar(), "");
    // The status bar itself holds just the latest text, so clearing it would hide the earlier
    // prompt. The history keeps both, in order.
    EXPECT_THAT(s.world.StatusBarHistory(), ElementsAre("Select a symbol", ""));
    EXPECT_EQ(s.world.RefreshCount(), 2);
    // Recalculations are counted on the document they were asked of, whereas refreshes are counted
    // on the world.
    EXPECT_EQ(s.doc->RecalculateCount(), 1);
}

// A minimal object for the registry to create; its description is what lets the test recognise it
// as the sub-command.
class Started final : public platform::Object {
  public:
    std::string DescribeSelf() const override { return "Started"; }
};

class StartedFactory final : public platform::ClassFactory {
  public:
    ObjectPtr CreateInstance() override { return std::make_shared<Started>(); }
};

// Stands in for a library's entry point: it ignores the class id it is given, hands back a new
// factory through the reference and reports success.
platform::HResult StartedLibrary(const std::string&, std::shared_ptr<platform::ClassFactory>& f) {
    f = std::make_shared<StartedFactory>();
    return platform::kS_OK;
}

TEST(Application, StartCommandCreatesTheSubCommandByProgId) {
    Scene s;
    // The registry is one shared instance that outlives this test, so the entry is removed again
    // right after the call. The created object stays available through SubCommand() after that,
    // since the world holds it.
    platform::ClassRegistry::Instance().Register("HostTest.Started", "{started}", StartedLibrary);
    App(s).StartCommand("HostTest.Started");
    platform::ClassRegistry::Instance().Unregister("HostTest.Started");
    EXPECT_THAT(s.world.StartedCommands(), ElementsAre("HostTest.Started"));
    ASSERT_NE(s.world.SubCommand(), nullptr);
    EXPECT_EQ(s.world.SubCommand()->DescribeSelf(), "Started");
    EXPECT_EQ(LastCall(s.world), "Application.StartCommand(\"HostTest.Started\")");
}

TEST(Application, StartCommandOfAnUnknownProgIdFailsWithTheRegistryError) {
    Scene s;
    // Error 429 is the usual automation error for a component that cannot be created. The call is
    // journaled although it fails, but it is not listed as started and leaves no sub-command.
    EXPECT_EQ(ErrorOf([&] { App(s).StartCommand("HostTest.Missing"); }), 429);
    EXPECT_TRUE(s.world.StartedCommands().empty());
    EXPECT_EQ(s.world.SubCommand(), nullptr);
    EXPECT_EQ(LastCall(s.world), "Application.StartCommand(\"HostTest.Missing\")");
}

// The select set

TEST(SelectSet, CountsAndItemsFromOne) {
    Scene s;
    const auto valve = s.world.AddSymbol(s.sheet, "Valve");
    // Taken while the selection is empty and used again after SetSelection, so the wrapper must
    // read the current selection and not a copy from when it was fetched.
    const rad2d::SelectSet selection = App(s).ActiveSelectSet();
    EXPECT_EQ(selection.Count(), 0);
    s.world.SetSelection({s.pump, valve});
    EXPECT_EQ(selection.GetProperty(Member{"Count"}), Variant(int32_t{2}));
    EXPECT_EQ(selection.Item(1), ObjectPtr(s.pump));
    EXPECT_EQ(selection.Item(2), ObjectPtr(valve));
}

TEST(SelectSet, ItemOutOfRangeFailsWith9) {
    Scene s;
    s.world.SetSelection({s.pump});
    const rad2d::SelectSet selection = App(s).ActiveSelectSet();
    // With one item selected, these are the index just below the range, the one just above it and
    // a negative one. Zero matters most, as indexes start at 1.
    for (const int32_t index : {0, 2, -1}) {
        try {
            selection.Item(index);
            // Reached when Item returns normally; without it an index that was wrongly accepted
            // would pass unnoticed. The try block is used in place of ErrorOf so that the
            // description can be checked too.
            ADD_FAILURE() << "Item(" << index << ") answered";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.Number(), 9);
            EXPECT_EQ(error.Description(), "Subscript out of range");
        }
    }
    // A null object is refused when the test sets up the selection, with a standard exception and
    // not a platform error, so Item need not deal with empty entries.
    EXPECT_THROW(s.world.SetSelection({nullptr}), std::invalid_argument);
}

// Drawing objects

TEST(DrawingObject, TypeCodesByKind) {
    Scene s;
    const auto label = s.world.AddSmartLabel(s.sheet, "L");
    const auto connector = s.world.AddConnector(s.sheet, "C");
    const auto line = s.world.AddLineString(s.sheet, "Ls");
    const auto text = s.world.AddText(s.sheet, "T");
    // The last argument replaces the type code that a text otherwise answers, which is 1. This
    // lets a test present an object of an arbitrary kind.
    const auto other = s.world.AddText(s.sheet, "Other", {}, 77);
    const std::pair<ObjectPtr, int32_t> cases[] = {
        {s.pump, rad2d::kTypeSymbol},
        {label, rad2d::kTypeSmartLabel},
        {connector, rad2d::kTypeConnector},
        {line, rad2d::kTypeLineString},
        {text, 1},
        {other, 77},
    };
    for (const auto& [object, type] : cases) {
        EXPECT_EQ(rad2d::DrawingObject(object).Type(), type) << object->DescribeSelf();
    }
    // One entry for each of the six Type reads, so creating the objects is not journaled. Entries
    // carry the name of the object's own kind, even though all reads went through the same
    // DrawingObject wrapper.
    ASSERT_EQ(s.world.Journal().size(), 6u);
    EXPECT_EQ(s.world.Journal()[0], "Symbol2d.Type");
    EXPECT_EQ(s.world.Journal()[1], "SmartLabel.Type");
}

TEST(DrawingObject, SharedMembers) {
    Scene s;
    const auto mirrored = s.world.AddSymbol(s.sheet, "Mirrored",
                                            {.reflected = true, .sourceDoc = "c:\\sym\\valve.sym"});
    const rad2d::DrawingObject pump(s.pump);
    const rad2d::DrawingObject other(mirrored);
    EXPECT_EQ(pump.Parent(), ObjectPtr(s.sheet));
    EXPECT_EQ(pump.Document().Get(), ObjectPtr(s.doc));
    EXPECT_FALSE(pump.GetTransform().HasReflection());
    EXPECT_TRUE(other.GetTransform().HasReflection());
    EXPECT_EQ(other.SourceDoc(), "c:\\sym\\valve.sym");
    EXPECT_EQ(pump.GetProperty(Member{"Name"}), Variant("Pump"));
    const size_t transform = s.world.Find("Symbol2d.GetTransform()");
    // The search starts at the GetTransform entry, and the match must be the very next one: asking
    // for the transform and testing it are two calls with nothing between them.
    EXPECT_EQ(s.world.Find("Matrix2d.HasReflection", transform), transform + 1);
}

TEST(DrawingObject, SymbolKeepsItsPlacementAsData) {
    Scene s;
    const auto turned =
        s.world.AddSymbol(s.sheet, "Turned", {.origin = {1, 2}, .angle = 0.5, .scale = 4.0});
    EXPECT_EQ(turned->Geometry().origin, (Point{1, 2}));
    EXPECT_EQ(turned->Geometry().angle, 0.5);
    EXPECT_EQ(turned->Geometry().scale, 4.0);
    // The extent is in the symbol's own frame: the unit square about its insertion point.
    EXPECT_EQ(turned->Geometry().range, (host::Box{{-0.5, -0.5}, {0.5, 0.5}}));
    const auto ranged = s.world.AddSymbol(s.sheet, "Ranged", {.range = host::Box{{0, 0}, {5, 1}}});
    EXPECT_EQ(ranged->Geometry().range, (host::Box{{0, 0}, {5, 1}}));
}

TEST(Symbol2d, ParametersAreACollectionInTheirOrder) {
    Scene s;
    const auto valve = s.world.AddSymbol(
        s.sheet, "Valve", {.parameters = {{"Top", 1.5}, {"Left", -2.0}, {"Custom name", 0.0}}});
    const rad2d::SymbolParameters parameters = rad2d::Symbol2d(valve).Parameters();
    ASSERT_EQ(parameters.Count(), 3);
    std::vector<std::string> names;
    for (int32_t index = 1; index <= parameters.Count(); ++index) {
        names.push_back(rad2d::SymbolParameter(parameters.Item(index)).Name());
    }
    EXPECT_THAT(names, ElementsAre("Top", "Left", "Custom name"));
    // The indexes on either side of the valid 1 to 3; both fail with error 9, like the select set.
    for (const int32_t index : {0, 4}) {
        EXPECT_EQ(ErrorOf([&] { parameters.Item(index); }), 9);
    }
    const rad2d::SymbolParameter left(parameters.Item(2));
    EXPECT_EQ(left.GetProperty(Member{"Value"}), Variant(-2.0));
    // An integer is written on purpose: it must read back as the double 7.0, so a parameter keeps
    // its type whatever number is put in it.
    left.PutProperty(Member{"Value"}, int32_t{7});
    EXPECT_EQ(left.GetProperty(Member{"Value"}), Variant(7.0)) << "a Double";
    // The write went through to the host's own parameter. Looking it up directly is not journaled,
    // which is why the last call is still the wrapper's read of Value.
    EXPECT_EQ(valve->Parameters()->Find("Left")->Value(), 7.0);
    EXPECT_EQ(LastCall(s.world), "SymbolParameter.Value");
    // A symbol without parameters answers an empty collection, not Nothing, so callers can count
    // without a check. Two reads give the same collection object.
    EXPECT_EQ(rad2d::Symbol2d(s.pump).Parameters().Count(), 0) << "none unless given";
    EXPECT_EQ(rad2d::Symbol2d(s.pump).Parameters().Get(),
              rad2d::Symbol2d(s.pump).Parameters().Get());
}

TEST(SmartLabel, HoldsAndWatchesObjects) {
    Scene s;
    const auto tank = s.world.AddSymbol(s.sheet, "Tank");
    const auto tag = s.world.AddSymbol(s.sheet, "Tag");
    const auto label =
        s.world.AddSmartLabel(s.sheet, "TankLabel", {.held = {tag}, .watched = {tank}});
    const rad2d::SmartLabel smart(label);

    // A held object leaves the sheet; the label is its parent, its document stays.
    EXPECT_EQ(rad2d::DrawingObject(tag).Parent(), ObjectPtr(label));
    EXPECT_EQ(rad2d::DrawingObject(tag).Document().Get(), ObjectPtr(s.doc));
    const rad2d::Collection onSheet = rad2d::Sheet(s.sheet).DrawingObjects();
    // The scene's pump, the tank and the label, in the order they were added; the tag was added
    // before the label but is gone from the list since the label took it.
    ASSERT_EQ(onSheet.Count(), 3);
    EXPECT_EQ(onSheet.Item(1), ObjectPtr(s.pump));
    EXPECT_EQ(onSheet.Item(2), ObjectPtr(tank));
    EXPECT_EQ(onSheet.Item(3), ObjectPtr(label));

    const rad2d::Collection held = smart.DrawingObjects();
    ASSERT_EQ(held.Count(), 1);
    EXPECT_EQ(held.Item(1), ObjectPtr(tag));
    EXPECT_EQ(ErrorOf([&] { held.Item(2); }), 9);

    EXPECT_EQ(smart.WatchCount(), 1);
    EXPECT_EQ(smart.GetWatch(1), ObjectPtr(tank));
    EXPECT_EQ(ErrorOf([&] { smart.GetWatch(2); }), 9);
    // A call that fails is journaled like one that succeeds, with its arguments.
    EXPECT_EQ(LastCall(s.world), "SmartLabel.GetWatch(2)");
}

TEST(SmartLabel, MovingAnObjectBetweenLabelsKeepsOneParent) {
    Scene s;
    const auto first = s.world.AddSmartLabel(s.sheet, "First", {.held = {s.pump}});
    const auto second = s.world.AddSmartLabel(s.sheet, "Second");
    // Moving must take the pump out of the first label as well as put it in the second, or it
    // would be listed in two places while answering one parent.
    s.world.PutInLabel(second, s.pump);
    EXPECT_EQ(rad2d::DrawingObject(s.pump).Parent(), ObjectPtr(second));
    EXPECT_EQ(rad2d::SmartLabel(first).DrawingObjects().Count(), 0);
    EXPECT_EQ(rad2d::SmartLabel(second).DrawingObjects().Count(), 1);
    // A label cannot hold itself, which would make it its own parent.
    EXPECT_THROW(s.world.PutInLabel(second, second), std::invalid_argument);
}

TEST(SmartLabel, AWatchedObjectThatIsGoneReadsAsNothing) {
    Scene s;
    std::shared_ptr<host::SmartLabel> label;
    {
        // Built directly and not through the world, so this block has the sole lasting reference
        // to it. An object added to the sheet would be kept alive by the sheet and could not
        // disappear.
        const auto loose = std::make_shared<host::Symbol2d>(s.world.CallLog(), "Loose", s.doc,
                                                            host::SymbolGeometry{});
        label = s.world.AddSmartLabel(s.sheet, "L", {.watched = {loose}});
    }
    // Watching does not keep an object alive, but its slot remains: the count is still 1 and index
    // 1 is still valid. Callers must therefore check for null, not rely on the count.
    EXPECT_EQ(rad2d::SmartLabel(label).WatchCount(), 1);
    EXPECT_EQ(rad2d::SmartLabel(label).GetWatch(1), nullptr);
}

TEST(Sheet, AnswersItsDocumentAndName) {
    Scene s;
    const rad2d::Sheet sheet(s.sheet);
    EXPECT_EQ(sheet.GetProperty(Member{"Document", 14}).ToObject(), ObjectPtr(s.doc));
    EXPECT_EQ(sheet.GetProperty(Member{"Name"}), Variant("Sheet1"));
    // The description joins the kind and the name, hence "Sheet Sheet1" for the scene's sheet.
    EXPECT_EQ(sheet.Get()->DescribeSelf(), "Sheet Sheet1");
}

}  // namespace
