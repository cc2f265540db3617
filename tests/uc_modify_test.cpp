// The command control: its creation, the start and end of a run, the forwarding of every event
// to the current state, the drag bracket, the leader buttons, the compare display and its
// diagnostics.
#include "command/uc_modify.h"

#include <gtest/gtest.h>

#include <ostream>

#include <set>
#include <tuple>

#include "command/initial_state.h"
#include "command/terminate_state.h"
#include "platform/errorservices.h"
#include "platform/registry.h"
#include "services/dual_interface.h"
#include "tests/command_fixture.h"
#include "tests/recording_state.h"

namespace orvex {
namespace {

using platform::ObjectPtr;
using testing::CommandFixture;
using testing::CRecordingState;

// Tests get a control in one of two ways: StartWithRecorder runs the whole command and then swaps
// its state for a recording one, while NewControl stops after creation, so that the control has no
// current state and no start-up has run.
class ControlTest : public CommandFixture {
  protected:
    // Starts the command and puts a recording state in place of the current one.
    std::shared_ptr<CRecordingState> StartWithRecorder() {
        // The command has to start first, because the start creates the control and sets its first
        // state, which would otherwise replace the recorder. Reports are cleared last, so a test
        // that compares the report list sees only what its own events caused.
        user.StartCommand();
        auto recorder = std::make_shared<CRecordingState>();
        ucModifyTestAccess::SetState(*Control(), recorder);
        world.ClearReports();
        return recorder;
    }
    // A control made by the registry, as the host makes it, but not started.
    std::shared_ptr<ucModify> NewControl() {
        // Creation goes through the ProgId, so the control's creation step runs here as well,
        // including its read of the screen's twips per pixel.
        return std::dynamic_pointer_cast<ucModify>(
            platform::ClassRegistry::Instance().CreateObject(std::string(kUcModifyProgId)));
    }
};

TEST_F(ControlTest, PreferredWidthIsAThousandTwipsInWholePixels) {
    // The width is 1000 divided by the twips per pixel, rounded to the nearest pixel: 1000 / 15 =
    // 66.67 gives 67 and 1000 / 12 = 83.33 gives 83. At 16 the quotient is exactly 62.5 and the
    // result is 62, so a tie goes to the even number; rounding halves up would give 63.
    const std::vector<std::pair<float, int32_t>> cases = {{15, 67}, {12, 83}, {16, 62}, {10, 100}};
    for (const auto& [twips, pixels] : cases) {
        // The scale is set before the control is made, since the control reads it while it is
        // being created. That is also why each case needs a new control.
        world.SetTwipsPerPixel(twips);
        EXPECT_EQ(NewControl()->PreferredWidth(), pixels) << twips;
    }
}

TEST_F(ControlTest, PropertiesAsTheHostReadsAndWritesThem) {
    const auto control = NewControl();
    const auto get = [&](const char* name) {
        platform::Args args;
        return control->Invoke(platform::Member{name}, platform::CallKind::PropertyGet, args);
    };
    // The value travels as the single argument of a property put, the way a late-bound caller
    // passes it.
    const auto put = [&](const char* name, platform::Variant value) {
        platform::Args args{std::move(value)};
        control->Invoke(platform::Member{name}, platform::CallKind::PropertyPut, args);
    };
    // These are the values a fresh control has after a successful creation; 67 is the width for 15
    // twips per pixel.
    EXPECT_EQ(get("PreferredWidth").ToI4(), 67);
    EXPECT_EQ(get("PreferredDockState").ToI4(), 10);
    EXPECT_EQ(get("PreferredHeight").ToI4(), 0);
    // Writing RibbonBar raises no error but has no effect: it still reads False afterwards. The
    // two sizes below do keep what is written.
    put("RibbonBar", true);
    EXPECT_FALSE(get("RibbonBar").ToBool());
    put("PreferredHeight", 40);
    // The lower-case name must reach the same property, because member names are matched without
    // regard to case.
    put("preferredwidth", 90);
    EXPECT_EQ(get("PreferredHeight").ToI4(), 40);
    EXPECT_EQ(get("PreferredWidth").ToI4(), 90);
    // An unknown name has to raise an error and not answer an empty value.
    platform::Args none;
    EXPECT_THROW(control->Invoke(platform::Member{"Missing"}, platform::CallKind::Method, none),
                 platform::Error);
}

// The interface's members answer by name and by their DISPIDs, in the interface's order.
TEST_F(ControlTest, MembersAnswerByTheirDispids) {
    using platform::CallKind;
    const auto control = NewControl();
    // Turns the outcome of a call into a number that can be compared: the error's number if Invoke
    // throws, 0 if it succeeds. The arguments are taken by value, so every call works on its own
    // list.
    const auto error = [&](platform::Member member, CallKind kind, platform::Args args) {
        try {
            control->Invoke(member, kind, args);
        } catch (const platform::Error& failure) {
            return failure.Number();
        }
        return 0;
    };
    platform::Args none;
    EXPECT_EQ(
        control->Invoke({"PreferredWidth", DualDispid(4)}, CallKind::PropertyGet, none).ToI4(), 67);
    EXPECT_EQ(control->Invoke({"RibbonBar", DualDispid(3)}, CallKind::PropertyGet, none).ToBool(),
              false);
    // The method is called with a lower-case name together with its DISPID. Its effect is checked
    // on the second button, which is the delete button.
    platform::Args enable{false};
    control->Invoke({"enabledeleteleader", DualDispid(8)}, CallKind::Method, enable);
    EXPECT_FALSE(enable.at(0).ToBool());
    EXPECT_FALSE(control->Buttons().at(1).enabled);
    // When a DISPID is given it must belong to the named member: PreferredWidth answers to 4, so
    // the same name with 5 is refused with 438, the error for an unsupported member. A property
    // called as a method gets 438 too.
    EXPECT_EQ(error({"PreferredWidth", DualDispid(5)}, CallKind::PropertyGet, {}), 438);
    EXPECT_EQ(error({"PreferredWidth"}, CallKind::Method, {}), 438);
    // A member that exists but is called with the wrong number of arguments gives 450 and not 438.
    // One call here passes too few, the other too many.
    EXPECT_EQ(error({"EnableCreateLeader", DualDispid(7)}, CallKind::Method, {}), 450);
    EXPECT_EQ(error({"Command_Initialize", DualDispid(2)}, CallKind::Method, {1, 2}), 450);
}

TEST_F(ControlTest, AFailedCreationStepIsReportedWithTheErrorsOwnHelp) {
    // The fault carries its own source, help file and help context, so that the report can be
    // checked for passing all three on unchanged.
    world.FailMember("OS.TwipsPerPixelX", 1, platform::Error(480, "No screen", "OS", "os.hlp", 12));
    const auto control = NewControl();
    // The control still comes into being, but the failure cuts its creation short: the dock state
    // stays 0, where a complete creation leaves 10.
    EXPECT_EQ(control->PreferredDockState(), 0);
    ASSERT_EQ(world.Reports().size(), 1u);
    const auto& report = world.Reports()[0];
    EXPECT_EQ(report.procedure, "Orvex.ucModify:UserControl_Initialize");
    EXPECT_EQ(report.helpFile, "os.hlp");
    EXPECT_EQ(report.helpContext, 12);
    EXPECT_EQ(report.source, "OS");
}

TEST_F(ControlTest, InitializeClearsTheTraceSwitchAndDisablesBothButtons) {
    // Tracing is switched on beforehand so that the False below can only come from the start of
    // the command.
    platform::SetTraceEnabled(true);
    user.StartCommand();
    EXPECT_FALSE(platform::TraceEnabled());
    EXPECT_EQ(CurrentClass(), "CInitialState");
    EXPECT_FALSE(ButtonEnabled("cmdCrtLeader"));
    EXPECT_FALSE(ButtonEnabled("cmdDelLeader"));
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(ControlTest, EventsWithoutACurrentStateAreReportedNeverCrash) {
    // This control was never started, so every event handler meets a missing state. Each must
    // catch error 91, the one for an object that is not set, and report it under its own name.
    const auto control = NewControl();
    control->igMouse1_MouseDown(1, 0, 0, 0, 0, nullptr, 0, nullptr);
    // The flag is passed in as True and must come back as True: a handler that fails leaves the
    // caller's value alone.
    bool valid = true;
    control->igMouse1_BeforeHandleModified(nullptr, 1, valid);
    control->igCommand1_Activate();
    EXPECT_EQ(ReportList(),
              (std::vector<std::string>{"91 Orvex.ucModify:igMouse1_MouseDown",
                                        "91 Orvex.ucModify:igMouse1_BeforeHandleModified",
                                        "91 Orvex.ucModify:igCommand1_Activate"}));
    EXPECT_TRUE(valid);
}

TEST_F(ControlTest, AFailedStartUpIsMadeAgainBeforeTheNextEvent) {
    struct Case {
        const char* member;
        const char* report;  // the start-up's own report
    };
    // The three faults hit different depths of the start-up: the first in the control's own
    // handler, the other two inside the services. The report therefore names the control in one
    // case and AppServices in the others.
    for (const Case c : {Case{"igCommand.Application", "440 Orvex.ucModify:igCommand1_Initialize"},
                         Case{"HostApplication.DBserver", "440 AppServices::Initialize"},
                         Case{"HostApplication.RADApplication", "440 AppServices::Initialize"}}) {
        SCOPED_TRACE(c.member);
        world.ClearReports();
        // The turn before left two objects selected. They have to go, or this turn's start would
        // not begin from an empty selection.
        world.SetSelection({});
        // Without a count the fault strikes once, so the second attempt, made by Activate, goes
        // through.
        world.FailMember(c.member);
        // Initialize fails; Activate starts the command again and then reaches its state.
        user.StartCommand();
        EXPECT_EQ(CurrentClass(), "CInitialState");
        EXPECT_EQ(ReportList(), std::vector<std::string>{c.report});
        EXPECT_FALSE(ButtonEnabled("cmdCrtLeader"));
        EXPECT_FALSE(ButtonEnabled("cmdDelLeader"));
        // A selection of two objects must now lead on to the multi-select state, which shows that
        // the repeated start produced a working command and not just a state object.
        world.SetSelection({Object("Pump"), Object("Valve")});
        user.SelectSetContentsModified();
        EXPECT_EQ(CurrentClass(), "CMultiSelectState");
        user.EndCommand();
        EXPECT_EQ(ReportList(), std::vector<std::string>{c.report});
    }
}

TEST_F(ControlTest, AStartUpThatKeepsFailingReportsItsCauseOncePerEventAndForwardsNothing) {
    // A count of 0 makes every call of the member fail, so each event tries the start again and
    // fails again. Three events (Initialize, Activate and the drag) therefore give three reports,
    // each under the name of its event.
    world.FailMember("igCommand.Application", 0);
    user.StartCommand();
    user.MouseDrag(1, 0, 1, 1, 1);
    EXPECT_FALSE(Current());
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 Orvex.ucModify:igCommand1_Initialize",
                                                      "440 Orvex.ucModify:igCommand1_Activate",
                                                      "440 Orvex.ucModify:igMouse1_MouseDrag"}));
    // The start-up is attempted before the drag's bracket is opened, so no operation may have
    // begun.
    EXPECT_EQ(world.IgCommand().beginOperations, 0);
    EXPECT_FALSE(ButtonEnabled("cmdCrtLeader"));
    // Services that still miss the object model serve no event either.
    world.ClearFaults();
    world.ClearReports();
    // Here the start-up gets as far as the services, which report their own failure. The event
    // then finds no state and adds a 91, so one event gives two reports with different causes.
    world.FailMember("HostApplication.DBserver", 0);
    user.DisplayHandles();
    EXPECT_FALSE(Current());
    EXPECT_EQ(ReportList(),
              (std::vector<std::string>{"440 AppServices::Initialize",
                                        "91 Orvex.ucModify:igMouse1_DisplayHandles"}));
    // Ending a command that never started reports nothing more.
    world.ClearReports();
    user.EndCommand();
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(ControlTest, EveryEventReachesTheSameNamedMemberWithItsArguments) {
    const auto recorder = StartWithRecorder();
    const ObjectPtr pump = Object("Pump");
    const ObjectPtr window = scene.windows.at("W1");
    // The recorder's answers are chosen to differ from what the events pass in, so a value that
    // comes back changed must have come from the state.
    recorder->graphicAnswer = pump;
    recorder->useDefaultAnswer = false;
    recorder->isValidAnswer = true;

    user.Activate();
    user.Deactivate();
    // The numbers all differ, so that a swapped argument would show. The recorder writes 0.25
    // ahead of the window and 6 ahead of the object, which is not the order used in this call.
    user.MouseDown(1, 2, 3.5, 4, window, pump, 0.25, 6);
    user.MouseMove(0, 0, 5, 6, window);
    user.MouseDrag(1, 0, 7, 8, 1, window, pump);
    user.MouseUp(2, 0, 9, 10, window);
    user.DisplayHandles();
    user.ObjectSelected(pump, 1.5, 2.5);
    // False goes in and True comes out, so the state's answer is carried back to the host.
    // UpdateHandleCursor below checks the opposite direction, True in and False out.
    EXPECT_TRUE(user.BeforeHandleModified(pump, 3, false));
    // The host offers no object and handle 0; the object and the 7 that come back are the state's
    // answers.
    const auto first = user.LocateHandleOnInitialSelection(11, 12, {nullptr, 0});
    const auto hit = user.LocateHandle(13, 14, {nullptr, 0});
    EXPECT_FALSE(user.UpdateHandleCursor(pump, 4, true));
    user.SelectSetContentsModified();
    user.EraseHandles();

    EXPECT_EQ(first.graphic, pump);
    EXPECT_EQ(first.handleId, 7);
    EXPECT_EQ(hit.graphic, pump);
    EXPECT_EQ(hit.handleId, 7);
    // The flags are recorded as they arrived, before the recorder answered: BeforeHandleModified
    // shows False although the caller received True.
    EXPECT_EQ(
        recorder->calls,
        (std::vector<std::string>{
            "Activate", "DeActivate",
            "MouseDown(1, 2, 3.5, 4, 0.25, <SheetWindow 1>, 6, <Symbol2d Pump>)",
            "MouseMove(0, 0, 5, 6, 0, <SheetWindow 1>, 0, Nothing)",
            "MouseDrag[1](1, 0, 7, 8, 0, <SheetWindow 1>, 0, <Symbol2d Pump>)",
            "MouseUp(2, 0, 9, 10, 0, <SheetWindow 1>, 0, Nothing)", "DisplayHandles",
            "ObjectSelected(<Symbol2d Pump>, 1.5, 2.5)",
            "BeforeHandleModified(<Symbol2d Pump>, 3, False)",
            "LocateHandleOnInitialSelection(11, 12, Nothing, 0)",
            "LocateHandle(13, 14, Nothing, 0)", "UpdateHandleCursor(<Symbol2d Pump>, 4, True)",
            "SelectSetContentsModified", "EraseHandles"}));
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(ControlTest, TheAnsweredStateBecomesCurrent) {
    const auto recorder = StartWithRecorder();
    const auto second = std::make_shared<CRecordingState>();
    // The state that handles an event also answers which state comes next. The first event still
    // belongs to the recorder; the second must reach only its successor, hence one call on each.
    recorder->next = second;
    user.DisplayHandles();
    EXPECT_EQ(Current(), second);
    user.DisplayHandles();
    EXPECT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(second->calls.size(), 1u);
}

TEST_F(ControlTest, EachDragStepIsBracketedByOneOperation) {
    const auto recorder = StartWithRecorder();
    // Each step opens and closes an operation of its own, with no single operation spanning the
    // drag: four steps, one of them repeated, give eight entries in strict Begin and End pairs.
    for (int16_t state : {0, 1, 1, 2}) {
        user.MouseDrag(1, 0, 1, 1, state);
    }
    EXPECT_EQ(recorder->calls.size(), 4u);
    const auto& operations = world.IgCommand().operations;
    ASSERT_EQ(operations.size(), 8u);
    for (size_t i = 0; i < operations.size(); i += 2) {
        EXPECT_EQ(operations[i], "Begin Symbol Drag");
        EXPECT_EQ(operations[i + 1], "End False");
    }
    // The step is bracketed in the journal, around the state's own calls.
    const size_t begin = world.Find("igCommand.BeginOperation(\"Symbol Drag\")");
    const size_t end = world.Find("igCommand.EndOperation(False)");
    EXPECT_LT(begin, end);
}

// The step still reaches the state (a drag's end must still commit); only an operation that
// began is ended.
TEST_F(ControlTest, AFailedBeginOperationIsReportedAndTheStepGoesOn) {
    const auto recorder = StartWithRecorder();
    world.FailMember("igCommand.BeginOperation");
    user.MouseDrag(1, 0, 1, 1, 1);
    EXPECT_EQ(recorder->calls.size(), 1u);
    // Ending an operation that never began would unbalance the host's bracket, so the failed begin
    // must also suppress the end.
    EXPECT_EQ(world.IgCommand().endOperations, 0);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 Orvex.ucModify:igMouse1_MouseDrag"});
}

TEST_F(ControlTest, AStepThatFailsStillEndsItsOperation) {
    StartWithRecorder();
    // Removing the state makes the step fail after the operation has begun. The end must still
    // follow, or the host would be left with an open operation.
    ucModifyTestAccess::SetState(*Control(), nullptr);
    user.MouseDrag(1, 0, 1, 1, 1);
    EXPECT_EQ(world.IgCommand().operations,
              (std::vector<std::string>{"Begin Symbol Drag", "End False"}));
    EXPECT_EQ(ReportList(), std::vector<std::string>{"91 Orvex.ucModify:igMouse1_MouseDrag"});
}

TEST_F(ControlTest, ASelectionEventThatAnswersATerminatingStateEndsTheCommand) {
    // Both selection events can end the command, so each is tried with a fresh start.
    for (const bool objectSelected : {true, false}) {
        const auto recorder = StartWithRecorder();
        bool enable = true;
        Control()->EnableCreateLeader(enable);
        // The control must notice that the state answered is a terminating one and set the
        // command's done flag itself, exactly once.
        recorder->next = std::make_shared<CTerminateState>();
        if (objectSelected) {
            user.ObjectSelected(Object("Tag"), 0, 0);
        } else {
            user.SelectSetContentsModified();
        }
        EXPECT_EQ(world.IgCommand().doneHistory, std::vector<bool>{true});
        EXPECT_FALSE(user.Running());
        EXPECT_TRUE(world.CompareDisplayHistory().empty());
        EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
    }
}

TEST_F(ControlTest, AStateOfTheOtherKindDoesNotEndTheCommand) {
    const auto recorder = StartWithRecorder();
    // An ordinary state answered by the same event only becomes current: the done flag is not
    // touched and the command runs on.
    recorder->next = std::make_shared<CInitialState>();
    user.ObjectSelected(nullptr, 0, 0);
    EXPECT_TRUE(user.Running());
    EXPECT_TRUE(world.IgCommand().doneHistory.empty());
}

// One expected value serves both buttons, because the selection enables or disables them together.
struct ButtonCase {
    const char* name;
    const char* selected;  // "" for none
    bool enabled;
};

// Names the case in test output.
void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}

class ButtonTest : public ControlTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTest, TheSelectedObjectDecidesBothButtons) {
    const ButtonCase& c = GetParam();
    const auto sheet = scene.windows.at("W1")->ShownSheet();
    // A label symbol whose own proxy is of another type; a label that watches nothing; a
    // symbol held by a label that has no proxy.
    const auto other = world.AddSymbol(sheet, "Other", {.proxyType = 1});
    world.AddSmartLabel(sheet, "OtherTag",
                        {.proxyType = 5, .held = {other}, .watched = {Object("Pump")}});
    scene.objects["Other"] = other;
    scene.objects["Quiet"] = world.AddSmartLabel(sheet, "Quiet", {.proxyType = 5});
    // The reverse of the case above: the symbol's proxy is of type 2 and its label has none. The
    // buttons are enabled, so for a symbol the label only has to exist.
    const auto held = world.AddSymbol(sheet, "Held", {.proxyType = 2});
    world.AddSmartLabel(sheet, "Bare", {.held = {held}});
    scene.objects["Held"] = held;

    const auto recorder = StartWithRecorder();
    recorder->selected = std::string(c.selected).empty() ? nullptr : Object(c.selected);
    // Both buttons start in the opposite of the expected state, so a pass cannot come from a value
    // left over from before the selection.
    bool enable = !c.enabled;
    Control()->EnableCreateLeader(enable);
    Control()->EnableDeleteLeader(enable);
    user.ObjectSelected(recorder->selected, 0, 0);
    EXPECT_EQ(ButtonEnabled("cmdCrtLeader"), c.enabled);
    EXPECT_EQ(ButtonEnabled("cmdDelLeader"), c.enabled);
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

// Read together, the cases give the rule: a symbol needs a label around it and a proxy of type 2
// of its own, a label needs to watch at least one object, and no selection or a connector enables
// nothing. The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Selections, ButtonTest,
                         ::testing::Values(ButtonCase{"Nothing", "", false},
                                           ButtonCase{"LabelSymbolOfProxyType2", "TagSymbol", true},
                                           ButtonCase{"LabelSymbolOfAnotherType", "Other", false},
                                           ButtonCase{"SymbolWithoutLabel", "Pump", false},
                                           ButtonCase{"SymbolWithoutProxy", "Orphan", false},
                                           ButtonCase{"SymbolInALabelWithoutProxy", "Held", true},
                                           ButtonCase{"WatchingLabel", "Tag", true},
                                           ButtonCase{"LabelWatchingNothing", "Quiet", false},
                                           ButtonCase{"Connector", "Pipe", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A button update that a host call's failure kept from being made is made once more at once; one
// that fails again disables both buttons.
TEST_F(ControlTest, AFailedButtonUpdateDisablesBothButtons) {
    const auto recorder = StartWithRecorder();
    recorder->selected = Object("Tag");
    const platform::Error failure(480, "x", "Host", "h.hlp", 3);
    world.FailMember("SmartLabel.WatchCount", 1, failure);
    user.ObjectSelected(recorder->selected, 0, 0);
    EXPECT_TRUE(ButtonEnabled("cmdCrtLeader"));
    EXPECT_TRUE(ButtonEnabled("cmdDelLeader"));
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "UpdateRibbonBarBySelection");
    EXPECT_EQ(world.Reports()[0].helpFile, "");
    EXPECT_EQ(world.Reports()[0].helpContext, 0);

    world.FailMember("SmartLabel.WatchCount", 0, failure);
    user.ObjectSelected(recorder->selected, 0, 0);
    EXPECT_FALSE(ButtonEnabled("cmdCrtLeader"));
    EXPECT_FALSE(ButtonEnabled("cmdDelLeader"));
    EXPECT_EQ(world.Reports().size(), 3u);
}

TEST_F(ControlTest, TheCompareDisplayFollowsSelectionAndErasure) {
    user.StartCommand();
    user.Pick(Object("Pump"), 0, 0);
    // For this document nothing calls for the compare display yet, so neither picking nor erasing
    // may touch it.
    user.EraseHandles();
    EXPECT_TRUE(world.CompareDisplayHistory().empty());

    world.SetDocumentProxy(scene.plant, false, "4");
    user.Pick(Object("Pump"), 0, 0);
    user.EraseHandles();
    user.Select({});
    // The pick switches the display on and the erase switches it off. The empty selection that
    // follows adds no third entry, so the display is not switched off twice.
    EXPECT_EQ(world.CompareDisplayHistory(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(ControlTest, TerminateReleasesTheServicesBeforeTheStateTerminates) {
    const auto recorder = StartWithRecorder();
    bool servicesGone = false;
    // Holding the control here keeps it alive after the command has ended, which the callback and
    // the checks below depend on.
    const auto control = Control();
    // The callback runs inside the state's Terminate and looks at the control at that moment.
    // Checking after EndCommand would not show which of the two went first.
    recorder->onTerminate = [&] { servicesGone = !ucModifyTestAccess::Services(*control); };
    user.EndCommand();
    EXPECT_TRUE(servicesGone);
    EXPECT_EQ(recorder->calls.back(), "Terminate");
    EXPECT_FALSE(control->CurrentState());

    // Ending a second time finds no state left; that must become a report and not a crash.
    control->igCommand1_Terminate();
    EXPECT_EQ(ReportList(), std::vector<std::string>{"91 Orvex.ucModify:igCommand1_Terminate"});
}

TEST_F(ControlTest, ReportTransformsShowsEachObjectsReflection) {
    const auto sheet = world.AddSheet(scene.plant, "Report");
    const auto mirrored = world.AddSymbol(sheet, "M", {.reflected = true, .sourceDoc = "m.sym"});
    const auto inner = world.AddSymbol(sheet, "I", {.sourceDoc = "i.sym"});
    world.AddSmartLabel(sheet, "L", {.held = {inner}, .watched = {mirrored}});
    // The connector has neither a source document nor a reflection to show and must add no box.
    world.AddConnector(sheet, "C");
    const auto control = NewControl();
    // Only calls made by the report itself may count, so the journal is emptied after the control
    // has been created.
    world.ClearJournal();
    control->ReportTransforms(sheet);
    // In every box the document is read before the transform and its reflection.
    std::vector<std::string> reads;
    for (const auto& entry : world.Journal()) {
        for (const char* member : {"SourceDoc", "GetTransform", "HasReflection"}) {
            if (entry.find(std::string(".") + member) != std::string::npos) {
                reads.emplace_back(member);
            }
        }
    }
    std::vector<std::string> expected;
    // Three of the five boxes describe a transform: the symbol, the label through the object it
    // watches, and the symbol held in the label. Each must make its three reads in this order
    // before the next box starts.
    for (int box = 0; box < 3; ++box) {
        expected.insert(expected.end(), {"SourceDoc", "GetTransform", "HasReflection"});
    }
    EXPECT_EQ(reads, expected);
    EXPECT_EQ(world.MessageBoxes(),
              (std::vector<std::string>{"In ReportTransforms", "Symbol: m.sym True",
                                        "Smartlabel watching m.sym : True",
                                        "Drawing objects count 1", "i.sym : False"}));
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());

    // The second box fails, after the heading was shown. The error must stay inside the method and
    // give a single report.
    world.FailMember("OS.MessageBox", 2);
    control->ReportTransforms(sheet);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 Orvex.ucModify:ReportTransforms"});
}

TEST_F(ControlTest, TheSurfaceIsLaidOutAsDesigned) {
    const auto control = NewControl();
    const platform::SurfaceView surface = control->Surface();
    EXPECT_EQ(surface.width, 3915);
    EXPECT_EQ(surface.height, 975);
    EXPECT_EQ(surface.background, 0x80000004u);  // the menu background
    const auto buttons = control->Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // Positions and sizes are in twips. At 15 twips per pixel a button's 375 is 25 pixels, and the
    // overlap checked at the end is one pixel.
    const std::vector<std::tuple<std::string, std::string, int, int>> places = {
        {"cmdCrtLeader", "Add Leaderline", 0, 0}, {"cmdDelLeader", "Delete Leaderline", 360, 0}};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const platform::ButtonView& button = buttons[i];
        EXPECT_EQ(std::make_tuple(button.name, button.toolTip, button.left, button.top), places[i]);
        EXPECT_EQ(button.width, 375);
        EXPECT_EQ(button.height, 375);
        EXPECT_TRUE(button.graphical);
        EXPECT_TRUE(button.picture.masked);
        EXPECT_EQ(button.picture.maskColour, 0xC0C0C0u);
    }
    // The two overlap by 15 twips.
    EXPECT_EQ(buttons[0].left + buttons[0].width - buttons[1].left, 15);
}

// Both pictures are 16 by 16 pixels of the standard 16-colour palette on the masked grey; the
// delete picture is the add picture with a red cross over it.
TEST_F(ControlTest, TheButtonPicturesShowALeaderLineAndItsDeletion) {
    // Colour values hold red in the lowest byte, so 0x0000FF is bright red and 0x000080 dark red.
    // Read as web colours they would be taken for blues.
    const std::set<uint32_t> palette = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                        0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                        0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    const auto buttons = NewControl()->Buttons();
    const platform::ButtonPicture& add = buttons.at(0).picture;
    const platform::ButtonPicture& remove = buttons.at(1).picture;
    std::set<uint32_t> addColours;
    size_t crossed = 0;
    for (const auto* picture : {&add, &remove}) {
        ASSERT_EQ(picture->width, 16);
        ASSERT_EQ(picture->height, 16);
        ASSERT_EQ(picture->pixels.size(), 256u);
        // Opposite corners must show the mask colour, so that the button's own background appears
        // around the drawing.
        EXPECT_EQ(picture->Pixel(0, 0), 0xC0C0C0u);
        EXPECT_EQ(picture->Pixel(15, 15), 0xC0C0C0u);
    }
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            EXPECT_EQ(palette.count(add.Pixel(x, y)), 1u) << x << ", " << y;
            addColours.insert(add.Pixel(x, y));
            // The add picture contains no bright red, as its colour set below confirms, so every
            // such pixel belongs to the cross. All others must match the add picture exactly.
            if (remove.Pixel(x, y) == 0x0000FF) {
                ++crossed;
            } else {
                EXPECT_EQ(remove.Pixel(x, y), add.Pixel(x, y)) << x << ", " << y;
            }
        }
    }
    // A white label box, a black line and dark-red vertex marks.
    EXPECT_EQ(addColours, (std::set<uint32_t>{0x000000, 0x000080, 0xC0C0C0, 0xFFFFFF}));
    EXPECT_EQ(add.Pixel(2, 10), 0xFFFFFFu);
    // A single diagonal one pixel wide covers at most 16 pixels of this picture, so a larger count
    // means more than one thin stroke.
    EXPECT_GT(crossed, 16u);
}

TEST_F(ControlTest, TheButtonsStartTheLeaderCommandsByProgId) {
    // Here the host knows neither command.
    platform::ClassRegistry::Instance().Unregister(kAddLeaderProgId);
    platform::ClassRegistry::Instance().Unregister(kDeleteLeaderProgId);
    const auto recorder = StartWithRecorder();
    bool enable = true;
    Control()->EnableCreateLeader(enable);
    Control()->EnableDeleteLeader(enable);
    Control()->ClickButton("cmdCrtLeader");
    Control()->ClickButton("cmdDelLeader");
    // The journal shows that the host was really asked for each command by its ProgId, even though
    // it then refused.
    EXPECT_NE(world.Find("Application.StartCommand(\"QV380Orvex.AddLeader\")"),
              host::World::kNotFound);
    EXPECT_NE(world.Find("Application.StartCommand(\"QV380Orvex.DeleteLeader\")"),
              host::World::kNotFound);
    // The refusal is reported, nothing escapes.
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"429 Orvex.ucModify:cmdCrtLeader_Click",
                                                      "429 Orvex.ucModify:cmdDelLeader_Click"}));
    // The clicks are handled by the control alone and must not reach the current state.
    EXPECT_TRUE(recorder->calls.empty());

    // A disabled button takes no click.
    enable = false;
    Control()->EnableCreateLeader(enable);
    world.ClearJournal();
    Control()->ClickButton("cmdCrtLeader");
    // An empty journal means that the click on the disabled button caused no host call at all.
    EXPECT_TRUE(world.Journal().empty());
}

TEST_F(ControlTest, TheLibraryServesOnlyTheControlAndKnowsWhenItIsInUse) {
    std::shared_ptr<platform::ClassFactory> factory;
    // The services class has a CLSID but is for internal use: asking for it must fail and leave
    // the factory pointer empty.
    EXPECT_EQ(DllGetClassObject(std::string(kAppServicesClsid), factory),
              platform::kCLASS_E_CLASSNOTAVAILABLE);
    EXPECT_FALSE(factory);
    EXPECT_EQ(DllGetClassObject(std::string(kCHandleHelperClsid), factory),
              platform::kCLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(DllGetClassObject(std::string(kUcModifyClsid), factory), platform::kS_OK);
    EXPECT_TRUE(factory);

    // The factory obtained above is still held here, yet the library reports that it can be
    // unloaded. Only a living control, as in the running command below, counts as use.
    EXPECT_EQ(DllCanUnloadNow(), platform::kS_OK);
    user.StartCommand();
    EXPECT_EQ(DllCanUnloadNow(), platform::kS_FALSE);
    user.EndCommand();
    EXPECT_EQ(DllCanUnloadNow(), platform::kS_OK);

    EXPECT_EQ(platform::ClassRegistry::Instance().ClsidOf("QV380Orvex.ucModify"), kUcModifyClsid);
    DllUnregisterServer();
    // The host creates the control through the registry, so once the library is unregistered the
    // start itself throws.
    EXPECT_THROW(user.StartCommand(), platform::Error);
    // The registry is shared by the whole process. Without registering again, later tests in the
    // same run could not create the control.
    DllRegisterServer();
}

}  // namespace
}  // namespace orvex
