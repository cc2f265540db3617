// The World as a whole: the services it installs, the error recorder and operating system, and
// a scene that frees itself whole when the World goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/errorservices.h"
#include "platform/objectmodel.h"
#include "platform/os.h"
#include "platform/rad2d.h"
#include "scene.h"

namespace {

using host_test::ErrorOf;
using host_test::Scene;
using platform::ObjectPtr;
using testing::ElementsAre;
using testing::IsEmpty;

// The inner block ends the World's life before the last three checks, which therefore run with no
// services installed.
TEST(World, InstallsItsServicesAndUninstallsThemWhenGone) {
    {
        host::World world;
        EXPECT_EQ(platform::System().TwipsPerPixelX(), 15.0f);
        EXPECT_NO_THROW(platform::Controls());
        platform::ErrorService().LogMessage("installed");
        EXPECT_THAT(world.Logs(), ElementsAre("installed"));
    }
    // Without a World the operating system and the controls cannot be had at all, and asking for
    // them raises 429.
    EXPECT_EQ(ErrorOf([] { platform::System(); }), 429);
    EXPECT_EQ(ErrorOf([] { platform::Controls(); }), 429);
    // The error service differs from the other two: it still takes calls without a World, so
    // reporting an error cannot itself raise one.
    EXPECT_NO_THROW(platform::ErrorService().LogMessage("nowhere"));
}

TEST(World, OnlyOneAtATime) {
    {
        host::World first;
        // The constructor throws, so the second World never exists and its destructor does not
        // run. Whatever the constructor touched before refusing would stay touched, which the next
        // check rules out.
        EXPECT_THROW(host::World second, std::logic_error);
        // The refused World left the first one's services in place.
        EXPECT_NO_THROW(platform::System());
    }
    // The refusal lasts only as long as the first World; once that is gone, a new one can install
    // itself.
    EXPECT_NO_THROW(host::World again);
}

TEST(ErrorRecorder, KeepsEveryArgumentOfEachReportAndIsNoHostCall) {
    host::World world;
    world.FailCall(0);  // every host call fails: the error service is none
    // The four numbers 1234, 6, 48 and 7 all differ, as do the texts, so two arguments stored in
    // each other's place would show up below.
    platform::ErrorService().ReportError("Orvex", "Overflow", "orvex.hlp", 1234, 6,
                                         "ucModify::igMouse1_MouseDown", 48, 7, true);
    platform::ErrorService().TraceLine("CInitialState::Activate");
    platform::ErrorService().LogMessage("started");
    // Stops the test here if the count is wrong, since the next line indexes the first report.
    ASSERT_EQ(world.Reports().size(), 1u);
    // A reference, so every check on it has to come before ClearReports empties the list.
    const host::Report& report = world.Reports()[0];
    EXPECT_EQ(report.source, "Orvex");
    EXPECT_EQ(report.description, "Overflow");
    EXPECT_EQ(report.helpFile, "orvex.hlp");
    EXPECT_EQ(report.helpContext, 1234);
    EXPECT_EQ(report.number, 6);
    EXPECT_EQ(report.procedure, "ucModify::igMouse1_MouseDown");
    EXPECT_EQ(report.style, 48);
    EXPECT_EQ(report.reserved, 7);
    EXPECT_TRUE(report.flag);
    // The short form is the procedure, the number, the description and the source in brackets; the
    // help file, context and style are not in it.
    EXPECT_EQ(report.Describe(), "ucModify::igMouse1_MouseDown: 6 Overflow (Orvex)");
    EXPECT_THAT(world.Traces(), ElementsAre("CInitialState::Activate"));
    EXPECT_THAT(world.Logs(), ElementsAre("started"));
    // The three calls above leave no entry, so tests that compare the whole journal are not
    // disturbed by reports, traces or log lines.
    EXPECT_THAT(world.Journal(), IsEmpty());
    // One call empties all three lists, not just the reports.
    world.ClearReports();
    EXPECT_THAT(world.Reports(), IsEmpty());
    EXPECT_THAT(world.Traces(), IsEmpty());
    EXPECT_THAT(world.Logs(), IsEmpty());
}

TEST(OperatingSystem, AnswersTheTwipsSetAndRecordsMessageBoxes) {
    host::World world;
    // Differs from the 15 that a new World answers, so the check below cannot pass on the default.
    world.SetTwipsPerPixel(12.0f);
    EXPECT_EQ(platform::System().TwipsPerPixelX(), 12.0f);
    EXPECT_EQ(platform::System().MessageBox("Saved", platform::kMsgBoxOkOnly, "Orvex"),
              platform::kMsgBoxResultOk);
    // The failing call raises 440 and is missing from the message boxes shown, yet it is in the
    // journal: a call is recorded there before it fails.
    world.FailMember("OS.MessageBox");
    EXPECT_EQ(ErrorOf([] { platform::System().MessageBox("Lost", 0, "Orvex"); }), 440);
    EXPECT_THAT(world.MessageBoxes(), ElementsAre("Saved"));
    ASSERT_EQ(world.MessageBoxCalls().size(), 1u);
    EXPECT_EQ(world.MessageBoxCalls()[0].title, "Orvex");
    EXPECT_THAT(world.Journal(),
                ElementsAre("OS.TwipsPerPixelX", "OS.MessageBox(\"Saved\", 0, \"Orvex\")",
                            "OS.MessageBox(\"Lost\", 0, \"Orvex\")"));
}

TEST(OperatingSystem, ScreenToClientSubtractsTheScreenPositionOfThatWindow) {
    Scene s;
    // A second window on the same sheet, at another place on the screen, shows that the handle and
    // not the sheet or the active window decides the result.
    const auto right = s.world.AddWindow(s.sheet, {.screenX = 400, .screenY = 30});
    s.window->SetScreenPosition(100, 50);
    struct Case {
        int32_t hWnd;
        bool known;
        int32_t x, y;
    };
    // The same screen point (150, 80) becomes (50, 30) in the first window and (-250, 50) in the
    // second. A point left of a window simply gets a negative coordinate.
    const Case cases[] = {
        {s.window->HWnd(), true, 150 - 100, 80 - 50},
        {right->HWnd(), true, 150 - 400, 80 - 30},
        {0x7777, false, 150, 80},  // no window: the point stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hWnd);
        // The coordinates are both input and output, so they are set afresh for each case;
        // otherwise the second would start from the result of the first.
        int32_t x = 150;
        int32_t y = 80;
        EXPECT_EQ(platform::System().ScreenToClient(c.hWnd, x, y), c.known);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // The journal holds the coordinates as passed in, not as converted. Being first in it also
    // shows that building the scene and placing its windows leave no entries.
    EXPECT_EQ(s.world.Journal().front(),
              "OS.ScreenToClient(" + std::to_string(s.window->HWnd()) + ", 150, 80)");
    s.world.FailMember("OS.ScreenToClient");
    int32_t x = 150;
    int32_t y = 80;
    // A call that fails must leave the caller's point as it was, so x is still 150 afterwards.
    EXPECT_EQ(ErrorOf([&] { platform::System().ScreenToClient(s.window->HWnd(), x, y); }), 440);
    EXPECT_EQ(x, 150);
}

TEST(OperatingSystem, AnswersTheCursorLocaleAndCountsFloatingPointClears) {
    host::World world;
    // Starts at -1 so that the zeros expected below must have been written by the call.
    int32_t x = -1;
    int32_t y = -1;
    EXPECT_TRUE(platform::System().GetCursorPos(x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(platform::System().GetSystemDefaultLCID(), 1033u);
    // The setters used by a test are not journaled; only what is asked through the operating
    // system appears in the list below.
    world.SetCursorPos(640, -12);
    world.SetSystemDefaultLCID(1031);
    EXPECT_TRUE(platform::System().GetCursorPos(x, y));
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, -12);
    EXPECT_EQ(platform::System().GetSystemDefaultLCID(), 1031u);
    EXPECT_EQ(platform::System().ClearFloatingPointStatus(), 0u);
    EXPECT_EQ(platform::System().ClearFloatingPointStatus(), 0u);
    EXPECT_EQ(world.ClearFloatingPointStatusCount(), 2);
    EXPECT_THAT(world.Journal(),
                ElementsAre("OS.GetCursorPos()", "OS.GetSystemDefaultLCID()", "OS.GetCursorPos()",
                            "OS.GetSystemDefaultLCID()", "OS.ClearFloatingPointStatus()",
                            "OS.ClearFloatingPointStatus()"));
    // Both faults are set up at once, and each waits for the member it names, so the order of the
    // next two calls does not matter.
    world.FailMember("OS.GetCursorPos");
    world.FailMember("OS.ClearFloatingPointStatus");
    EXPECT_EQ(ErrorOf([&] { platform::System().GetCursorPos(x, y); }), 440);
    EXPECT_EQ(ErrorOf([] { platform::System().ClearFloatingPointStatus(); }), 440);
    // A failed clear is journaled but not counted as done.
    EXPECT_EQ(world.ClearFloatingPointStatusCount(), 2);
}

// Back-pointers are weak: when the World goes, every object of a scene goes with it, whatever
// the system read from it meanwhile.
TEST(World, ASceneFreesItselfWhole) {
    // Weak pointers, so the list keeps nothing alive by itself; it is declared outside the block
    // because it has to be read after the scene is gone.
    std::vector<std::weak_ptr<platform::Object>> objects;
    {
        // Declared first in the block and so destroyed last: the handles and pointers declared
        // after it are released before the World goes.
        Scene s;
        const auto tag = s.world.AddSymbol(s.sheet, "Tag", {.proxyType = 2});
        const auto label = s.world.AddSmartLabel(s.sheet, "L",
                                                 {.proxyType = 3,
                                                  .held = {tag},
                                                  .watched = {s.pump},
                                                  .leaders = {{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}}});
        // The second label watches the first, and the next line closes the ring. If watching kept
        // the watched object alive, the two would hold each other and neither would be freed.
        const auto second = s.world.AddSmartLabel(s.sheet, "L2", {.watched = {label}});
        s.world.AddWatch(label, second);  // labels watching each other
        s.world.SetSelection({s.pump, label});
        const platform::FormControls forms = platform::Controls().CreateFormControls({}, {});
        const auto command = std::make_shared<host::HostCommand>(s.world.CallLog(), "X.Y");
        // Ties a form control to a command made outside the World, which adds one more link that
        // must not keep either side alive.
        platform::IgCommand(forms.igCommand).Command(command);
        const rad2d::Application app(s.world.DrawingApplication());
        const auto valve = s.world.AddSymbol(s.sheet, "Valve", {.parameters = {{"Top", 1.0}}});
        s.world.PutInSymbol(valve, s.world.AddLineString(s.sheet, "Outline"));
        const rad2d::DynamicsDisplay display = app.DynamicsDisplay();
        display.AddHandle(0, 0, 1);
        // Puts geometry taken from the valve into the display, so the display now refers to
        // something derived from a scene object.
        display.CallMethod(platform::Member{"AddGeometry"},
                           {rad2d::DrawingObject(valve).GetGeometry(), 1, 2, 3});
        // Leader lines count from 1, so 1 and 2 are the two leaders given to the label above.
        const rad2d::LineString2d leader(rad2d::SmartLabel(label).LeaderLine(1));
        rad2d::SmartLabel(label).AddWatch(valve);
        // Taken after all the links are made, and by way of the wrappers as well, so that objects
        // created only on being asked for, such as styles and collections, are covered. The strong
        // pointers made for this list end with the statement.
        objects = {leader.Get(),
                   leader.Style().Get(),
                   rad2d::SmartLabel(label).LeaderLine(2),
                   rad2d::Sheet(s.sheet).LineStrings2d().Get(),
                   rad2d::Symbol2d(valve).Parameters().Get(),
                   rad2d::Symbol2d(valve).Parameters().Item(1),
                   valve->Held()->Items().at(0),
                   display.Get(),
                   s.pump,
                   tag,
                   label,
                   second,
                   s.sheet,
                   s.doc,
                   s.window,
                   app.DynamicsDisplay().Get(),
                   app.GeometryServices().Get(),
                   rad2d::DrawingObject(s.pump).GetTransform().Get(),
                   s.world.ProxyOf(tag),
                   s.world.ProxyOf(s.doc),
                   forms.igCommand,
                   forms.igMouse,
                   command,
                   s.world.DrawingApplication(),
                   s.world.CommandApplication(),
                   s.world.ObjectModel()};
    }
    // The index printed is the position in the list above, counted from 0: object 8 is the pump.
    for (size_t index = 0; index < objects.size(); ++index) {
        EXPECT_TRUE(objects[index].expired()) << "object " << index << " outlived its World";
    }
}

}  // namespace
