// The driver (User) and the controls it raises events through, tried on a small fake command
// control registered under its own ProgID.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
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

using host_test::ErrorOf;
using host_test::Scene;
using platform::Args;
using platform::ObjectPtr;
using platform::Variant;
using testing::ElementsAre;
using testing::IsEmpty;

// SetUp registers FakeLibrary under this name and TearDown unregisters it, so StartCommand with
// this name creates a FakeCommand only while a Driver test runs.
constexpr const char* kFakeProgId = "HostTest.FakeCommand";

// What the fake does and what it saw; one per test.
struct FakeScript {
    // Calls in the order they arrived, written by FakeCommand::Saw. The destructor adds
    // "released", so the list also shows when the last reference went away.
    std::vector<std::string> seen;
    std::string doneOn;       // the event in which the fake sets igCommand.Done = True
    bool bindCommand = true;  // Command_Initialize sets igCommand.Command
    bool isValid = false;     // BeforeHandleModified's answer
    int32_t handleId = 7;     // LocateHandle's answer, with the graphic below
    ObjectPtr graphic;
    bool useDefault = false;  // UpdateHandleCursor's answer
    ObjectPtr application;    // igCommand.Application, read at Initialize
};

// The registry creates the fake through a factory that takes no arguments, so this global is the
// fake's way to the test's script. Driver points it at its own member in SetUp and clears it in
// TearDown.
FakeScript* g_script = nullptr;

// Stands in for a real command: each event it receives becomes a line in the script, and the
// script decides its answers and when it sets Done. It is both the created object and the owner on
// which its two controls raise events.
class FakeCommand final : public platform::Object,
                          public platform::IgCommandEvents,
                          public platform::IgMouseEvents {
  public:
    // Lets a test see the release in order with the events, for example "Terminate" and then
    // "released".
    ~FakeCommand() override { Saw("released"); }

    // Must run after the object is owned by a shared_ptr, because shared_from_this throws before
    // that; a constructor could not do this. The controls get weak pointers: the fake holds its
    // controls, so strong pointers stored on their side would form a cycle and the fake would
    // never be released.
    void Site() {
        auto self = std::static_pointer_cast<FakeCommand>(shared_from_this());
        const platform::FormControls controls =
            platform::Controls().CreateFormControls(std::weak_ptr<platform::IgCommandEvents>(self),
                                                    std::weak_ptr<platform::IgMouseEvents>(self));
        igCommand_ = platform::IgCommand(controls.igCommand);
        igMouse_ = platform::IgMouse(controls.igMouse);
    }

    // Command_Initialize is reached by name and not through the event interfaces. It is accepted
    // only as a method call with exactly one argument, the command object; any other call goes to
    // the base class.
    Variant Invoke(const platform::Member& member, platform::CallKind kind, Args& args) override {
        if (host::SameName(member.name, "Command_Initialize") &&
            kind == platform::CallKind::Method && args.size() == 1) {
            Saw("Command_Initialize");
            // Skipping the binding still returns normally, so the driver has to notice by itself
            // that igCommand has no command object. ACommandThatBindsNoIgCommandDoesNotRun relies
            // on this.
            if (g_script->bindCommand) {
                igCommand_.Command(args[0].ToObject());
            }
            return {};
        }
        return Object::Invoke(member, kind, args);
    }
    std::string DescribeSelf() const override { return "FakeCommand"; }

    void igCommand1_Initialize() override {
        // Works only once igCommand.Command is bound, which Command_Initialize has done by now.
        // The read also leaves an "igCommand.Application" entry in the world's journal.
        g_script->application = igCommand_.Application();
        Event("Initialize");
    }
    void igCommand1_Activate() override { Event("Activate"); }
    void igCommand1_Deactivate() override { Event("Deactivate"); }
    void igCommand1_Terminate() override { Event("Terminate"); }

    void igMouse1_MouseDown(int16_t button, int16_t, double x, double y, double,
                            const ObjectPtr& window, int32_t, const ObjectPtr& graphic) override {
        Pointer("MouseDown", button, x, y, window, graphic);
    }
    void igMouse1_MouseUp(int16_t button, int16_t, double x, double y, double,
                          const ObjectPtr& window, int32_t, const ObjectPtr& graphic) override {
        Pointer("MouseUp", button, x, y, window, graphic);
    }
    void igMouse1_MouseMove(int16_t button, int16_t, double x, double y, double,
                            const ObjectPtr& window, int32_t, const ObjectPtr& graphic) override {
        Pointer("MouseMove", button, x, y, window, graphic);
    }
    void igMouse1_MouseDrag(int16_t button, int16_t, double x, double y, double,
                            const ObjectPtr& window, int16_t state, int32_t,
                            const ObjectPtr& graphic) override {
        // The drag state becomes part of the name, so a drag begun, moved and finished is logged
        // as MouseDrag0, MouseDrag1 and MouseDrag2.
        Pointer("MouseDrag" + std::to_string(state), button, x, y, window, graphic);
    }
    void igMouse1_DisplayHandles() override { Event("DisplayHandles"); }
    void igMouse1_ObjectSelected(const ObjectPtr& graphic, double x, double y) override {
        // The count is read inside the handler, so the logged text proves that the selection had
        // already changed when the event arrived. Event would not do here: the logged text carries
        // arguments, while doneOn is compared with the bare name.
        Saw("ObjectSelected(" + Variant(graphic).Describe() + ", " + Variant(x).Describe() + ", " +
            Variant(y).Describe() + ") selected " + std::to_string(SelectedCount()));
        DoneIf("ObjectSelected");
    }
    void igMouse1_BeforeHandleModified(const ObjectPtr&, int32_t, bool& isValid) override {
        Event("BeforeHandleModified");
        // Overwrites the value the driver passed in; the driver returns what is left here.
        isValid = g_script->isValid;
    }
    void igMouse1_LocateHandleOnInitialSelection(double, double, ObjectPtr& graphic,
                                                 int32_t& handleId) override {
        // Event may set Done before the answers are written. The command is released only after
        // the handler returns, so the two assignments below still reach the caller, as the
        // done_while_locating case checks for LocateHandle.
        Event("LocateHandleOnInitialSelection");
        graphic = g_script->graphic;
        handleId = g_script->handleId;
    }
    void igMouse1_LocateHandle(double, double, ObjectPtr& graphic, int32_t& handleId) override {
        Event("LocateHandle");
        graphic = g_script->graphic;
        handleId = g_script->handleId;
    }
    void igMouse1_UpdateHandleCursor(const ObjectPtr&, int32_t, bool& useDefault) override {
        Event("UpdateHandleCursor");
        useDefault = g_script->useDefault;
    }
    void igMouse1_SelectSetContentsModified() override {
        Saw("SelectSetContentsModified selected " + std::to_string(SelectedCount()));
        DoneIf("SelectSetContentsModified");
    }
    void igMouse1_EraseHandles() override { Event("EraseHandles"); }

  private:
    // The null check matters for the destructor, which may run when no script is installed. The
    // event handlers read g_script without such a check, so events may be raised only between
    // SetUp and the end of TearDown.
    static void Saw(std::string text) {
        if (g_script) {
            g_script->seen.push_back(std::move(text));
        }
    }
    // Setting Done does not end the command on the spot. The driver looks at it after the handler
    // returns, then raises Terminate and releases the control.
    void DoneIf(const std::string& name) {
        if (g_script->doneOn == name) {
            igCommand_.Done(true);
        }
    }
    void Event(const std::string& name) {
        Saw(name);
        DoneIf(name);
    }
    // Logs without calling DoneIf, so naming a pointer event in doneOn has no effect.
    void Pointer(const std::string& name, int16_t button, double x, double y,
                 const ObjectPtr& window, const ObjectPtr& graphic) {
        Saw(name + "(" + std::to_string(button) + ", " + Variant(x).Describe() + ", " +
            Variant(y).Describe() + ", " + Variant(window).Describe() + ", " +
            Variant(graphic).Describe() + ")");
    }
    // Goes from igCommand.Application to the host application, then to its RAD application and the
    // active select set, as a real command would. It needs a bound igCommand and fails the handler
    // otherwise.
    int32_t SelectedCount() const {
        const rad2d::Application app(
            platform::HostApplication(igCommand_.Application()).RADApplication());
        return app.ActiveSelectSet().Count();
    }

    // The fake's hold on its two controls, filled by Site. The controls point back weakly, so
    // dropping the fake drops these too.
    platform::IgCommand igCommand_;
    platform::IgMouse igMouse_;
};

class FakeFactory final : public platform::ClassFactory {
  public:
    ObjectPtr CreateInstance() override {
        auto control = std::make_shared<FakeCommand>();
        // The second step of construction: the controls can be attached only now that a shared_ptr
        // owns the object.
        control->Site();
        return control;
    }
};

// Has the signature ClassRegistry::Register takes. It ignores its first argument and answers with
// a new factory on each call.
platform::HResult FakeLibrary(const std::string&, std::shared_ptr<platform::ClassFactory>& f) {
    f = std::make_shared<FakeFactory>();
    return platform::kS_OK;
}

// A class without Command_Initialize.
class Mute final : public platform::Object {};
// Produces an object that inherits Object's Invoke unchanged, so calling Command_Initialize on it
// fails with error 438.
class MuteFactory final : public platform::ClassFactory {
  public:
    ObjectPtr CreateInstance() override { return std::make_shared<Mute>(); }
};
platform::HResult MuteLibrary(const std::string&, std::shared_ptr<platform::ClassFactory>& f) {
    f = std::make_shared<MuteFactory>();
    return platform::kS_OK;
}

// Member order matters: user is built on s.world and is therefore declared after s, which makes it
// go first on destruction. script is declared before both and outlives them, so a late "released"
// would still have a live list behind it.
class Driver : public testing::Test {
  protected:
    void SetUp() override {
        g_script = &script;
        platform::ClassRegistry::Instance().Register(kFakeProgId, "{fake}", FakeLibrary);
        platform::ClassRegistry::Instance().Register("HostTest.Mute", "{mute}", MuteLibrary);
    }
    void TearDown() override {
        // Ends the command while g_script is still set. The Terminate handler reads
        // g_script->doneOn unchecked, so clearing the pointer first would dereference null.
        user.EndCommand();
        platform::ClassRegistry::Instance().Unregister(kFakeProgId);
        platform::ClassRegistry::Instance().Unregister("HostTest.Mute");
        g_script = nullptr;
    }

    FakeScript script;
    Scene s;
    host::User user{s.world};
};

TEST_F(Driver, StartsACommandAsTheHostDoes) {
    // StartCommand does the whole opening sequence: create the control, call Command_Initialize
    // with the command object, check the binding, then raise Initialize and Activate.
    user.StartCommand(kFakeProgId);
    EXPECT_TRUE(user.Running());
    ASSERT_NE(user.Control(), nullptr);
    EXPECT_EQ(user.Control()->DescribeSelf(), "FakeCommand");
    EXPECT_THAT(script.seen, ElementsAre("Command_Initialize", "Initialize", "Activate"));
    EXPECT_THAT(user.Events(), ElementsAre("StartCommand(\"HostTest.FakeCommand\")",
                                           "<FakeCommand>.Command_Initialize(<Command>)",
                                           "igCommand.Initialize()", "igCommand.Activate()"));
    EXPECT_EQ(script.application, ObjectPtr(s.world.CommandApplication()));
    // Two entries: the binding made in Command_Initialize and the read of Application in the
    // Initialize handler.
    EXPECT_THAT(s.world.Journal(),
                ElementsAre("igCommand.Command = <Command>", "igCommand.Application"));
    EXPECT_EQ(user.CommandControl()->CommandObject(), user.CommandObject());
}

TEST_F(Driver, EndCommandTerminatesThenReleasesAndLaterEventsGoNowhere) {
    user.StartCommand(kFakeProgId);
    // Weak on purpose: a strong reference held by the test would keep the control alive past
    // EndCommand and hide a missing release.
    std::weak_ptr<platform::Object> control = user.Control();
    user.EndCommand();
    EXPECT_FALSE(user.Running());
    EXPECT_EQ(user.Control(), nullptr);
    EXPECT_TRUE(control.expired());
    EXPECT_THAT(script.seen, ElementsAre("Command_Initialize", "Initialize", "Activate",
                                         "Terminate", "released"));
    script.seen.clear();
    // With no command running, events are still written to the driver's log, marked "(not
    // delivered)", but reach no handler.
    user.Activate();
    user.Select({s.pump});
    // Nobody answers, so the in-value True comes back unchanged.
    EXPECT_TRUE(user.BeforeHandleModified(s.pump, 1, true));
    EXPECT_THAT(script.seen, IsEmpty());
    EXPECT_EQ(user.Events().back(),
              "igMouse.BeforeHandleModified(<Symbol2d Pump>, 1, True) "
              "(not delivered)");
    user.EndCommand();  // nothing runs: nothing happens
    EXPECT_EQ(user.Events().back(),
              "igMouse.BeforeHandleModified(<Symbol2d Pump>, 1, True) "
              "(not delivered)");
}

struct DoneCase {
    const char* name;
    const char* doneOn;
    // What the test does after StartCommand. It is empty where the command is already over when
    // StartCommand returns.
    std::function<void(host::User&, Scene&)> act;
    // The full list the fake must have logged, from Command_Initialize to "released".
    std::vector<std::string> seen;
};

// Names the case in test output.
void PrintTo(const DoneCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case sets Done in a different event. In in_initialize the list has no "Activate": the
// driver checks Done after Initialize and goes straight to Terminate.
const DoneCase kDone[] = {
    {"in_initialize",
     "Initialize",
     [](host::User&, Scene&) {},
     {"Command_Initialize", "Initialize", "Terminate", "released"}},
    {"in_activate",
     "Activate",
     [](host::User&, Scene&) {},
     {"Command_Initialize", "Initialize", "Activate", "Terminate", "released"}},
    {"in_object_selected",
     "ObjectSelected",
     [](host::User& user, Scene& s) {
         user.Pick(s.pump, 1, 2);
         // Raised after the command has ended. It must add nothing to the expected list, which
         // shows that the end came before the next event.
         user.DisplayHandles();
     },
     {"Command_Initialize", "Initialize", "Activate",
      "ObjectSelected(<Symbol2d Pump>, 1, 2) selected 1", "Terminate", "released"}},
    {"in_select_set_contents_modified",
     "SelectSetContentsModified",
     [](host::User& user, Scene&) {
         user.ClearSelection();
         // Comes too late in the same way: a "Deactivate" in the list would mean the command had
         // outlived its Done.
         user.Deactivate();
     },
     {"Command_Initialize", "Initialize", "Activate", "SelectSetContentsModified selected 0",
      "Terminate", "released"}},
};

class DriverDone : public Driver, public testing::WithParamInterface<DoneCase> {};

TEST_P(DriverDone, EndsTheCommandRightAfterTheEventThatSetDone) {
    // Has to be set before StartCommand, since Initialize and Activate are raised inside that
    // call.
    script.doneOn = GetParam().doneOn;
    user.StartCommand(kFakeProgId);
    GetParam().act(user, s);
    EXPECT_FALSE(user.Running());
    EXPECT_EQ(user.Control(), nullptr);
    EXPECT_EQ(script.seen, GetParam().seen);
    // The control is gone by now, but its settings stay readable in the world.
    EXPECT_TRUE(s.world.IgCommand().done);
}

INSTANTIATE_TEST_SUITE_P(Events, DriverDone, testing::ValuesIn(kDone),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Driver, TheObserverRunsAfterEachEventOnceItIsHandled) {
    std::vector<std::string> observed;
    // Copies the newest line of the driver's log at each call and adds ", ended" if nothing runs
    // any more.
    user.SetAfterEvent(
        [&] { observed.push_back(user.Events().back() + (user.Running() ? "" : ", ended")); });
    script.doneOn = "ObjectSelected";
    user.StartCommand(kFakeProgId);
    user.Pick(s.pump, 1, 2);
    user.DisplayHandles();
    // The Pick shows up as one entry and not three. The observer is called after Done has been
    // acted on, and by then the newest log line is the release, not ObjectSelected or Terminate.
    EXPECT_THAT(observed, ElementsAre("igCommand.Initialize()", "igCommand.Activate()",
                                      "release <FakeCommand>, ended",
                                      "igMouse.DisplayHandles() (not delivered), ended"));
    // The observer refers to the local vector, which dies before TearDown runs, so it must not
    // stay installed.
    user.SetAfterEvent({});
}

TEST_F(Driver, ACommandThatBindsNoIgCommandDoesNotRun) {
    script.bindCommand = false;
    user.StartCommand(kFakeProgId);
    EXPECT_FALSE(user.Running());
    EXPECT_EQ(user.Control(), nullptr);
    // No "Initialize" and no "Terminate": a control that fails to bind is released without any
    // event being raised on it.
    EXPECT_THAT(script.seen, ElementsAre("Command_Initialize", "released"));
    // Entry 0 is the StartCommand line, so entry 1 is the Command_Initialize call with its
    // outcome.
    EXPECT_EQ(user.Events()[1],
              "<FakeCommand>.Command_Initialize(<Command>) -> no igCommand bound");
}

TEST_F(Driver, StartingFailsWithTheErrorOfCreationOrInitialisation) {
    // Two stages can fail. An unregistered ProgID gives 429 before any object exists; Mute is
    // created but has no Command_Initialize, which gives 438. Either way no control stays behind
    // in the driver.
    EXPECT_EQ(ErrorOf([&] { user.StartCommand("HostTest.Unknown"); }), 429);
    EXPECT_FALSE(user.Running());
    EXPECT_EQ(ErrorOf([&] { user.StartCommand("HostTest.Mute"); }), 438);
    EXPECT_FALSE(user.Running());
    EXPECT_EQ(user.Control(), nullptr);
    EXPECT_EQ(user.Events().back(), "<Object>.Command_Initialize(<Command>) -> error 438");
}

TEST_F(Driver, StartingAnotherCommandEndsTheRunningOne) {
    user.StartCommand(kFakeProgId);
    user.StartCommand(kFakeProgId);
    EXPECT_TRUE(user.Running());
    // The first control is terminated and released before the second gets its Command_Initialize,
    // so two commands never overlap.
    EXPECT_THAT(script.seen,
                ElementsAre("Command_Initialize", "Initialize", "Activate", "Terminate", "released",
                            "Command_Initialize", "Initialize", "Activate"));
    // Counts the forms created so far, including that of the control already released.
    EXPECT_EQ(s.world.FormCount(), 2u);
}

TEST_F(Driver, SelectionChangesComeBeforeTheirEvents) {
    const auto valve = s.world.AddSymbol(s.sheet, "Valve");
    user.StartCommand(kFakeProgId);
    script.seen.clear();
    user.Select({s.pump, valve});
    user.Pick(valve, 1.5, -2);
    user.ClearSelection();
    // The counts trace the selection: Select puts two objects in the set, Pick replaces them with
    // the valve alone, and ClearSelection leaves none. Each count is already the new one when the
    // handler reads it.
    EXPECT_THAT(script.seen, ElementsAre("SelectSetContentsModified selected 2",
                                         "ObjectSelected(<Symbol2d Valve>, 1.5, -2) selected 1",
                                         "SelectSetContentsModified selected 0"));
    // The last entry belongs to ClearSelection, so the Pick is the one before it.
    EXPECT_EQ(user.Events()[user.Events().size() - 2],
              "igMouse.ObjectSelected(<Symbol2d Valve>, 1.5, -2)");
}

TEST_F(Driver, AnswersWhatTheHandlersLeftInTheOutArguments) {
    user.StartCommand(kFakeProgId);
    script.graphic = s.pump;
    // The validity argument is left out and goes in as True, as the log line shows. The False
    // comes from the fake's isValid.
    EXPECT_FALSE(user.BeforeHandleModified(s.pump, 3));
    EXPECT_EQ(user.Events().back(),
              "igMouse.BeforeHandleModified(<Symbol2d Pump>, 3, True) -> False");
    const host::HandleHit hit = user.LocateHandle(10, 20);
    EXPECT_EQ(hit.graphic, ObjectPtr(s.pump));
    EXPECT_EQ(hit.handleId, 7);
    EXPECT_EQ(user.Events().back(), "igMouse.LocateHandle(10, 20) -> (<Symbol2d Pump>, 7)");
    EXPECT_EQ(user.LocateHandleOnInitialSelection(1, 1).handleId, 7);
    EXPECT_FALSE(user.UpdateHandleCursor(s.pump, 7));
    EXPECT_EQ(user.Events().back(),
              "igMouse.UpdateHandleCursor(<Symbol2d Pump>, 7, True) -> False");
    user.EndCommand();
    // With nothing running the in-values come back.
    EXPECT_TRUE(user.UpdateHandleCursor(s.pump, 7, true));
    // The optional third argument is the in-value: handle 4 goes in and, with no handler to change
    // it, comes out again.
    EXPECT_EQ(user.LocateHandle(0, 0, {nullptr, 4}).handleId, 4);
}

TEST_F(Driver, PointerEventsGoToTheActiveWindowUnlessGivenOne) {
    // Adding a window does not make it the active one, so events without a window still go to
    // SheetWindow 1.
    const auto other = s.world.AddWindow(s.sheet);
    user.StartCommand(kFakeProgId);
    script.seen.clear();
    user.MouseDown(1, 0, 10, 20);
    user.MouseMove(0, 0, 11, 21, other, s.pump);
    user.MouseDrag(1, 0, 12, 22, platform::igMouseDrag);
    // An explicit null window differs from leaving the argument out: it is passed on as Nothing
    // and not replaced by the active window.
    user.MouseUp(1, 0, 13, 23, ObjectPtr{});
    EXPECT_THAT(script.seen, ElementsAre("MouseDown(1, 10, 20, <SheetWindow 1>, Nothing)",
                                         "MouseMove(0, 11, 21, <SheetWindow 2>, <Symbol2d Pump>)",
                                         "MouseDrag1(1, 12, 22, <SheetWindow 1>, Nothing)",
                                         "MouseUp(1, 13, 23, Nothing, Nothing)"));
    // The first of the four events just raised. The log keeps arguments the fake leaves out: the
    // shift state, the third coordinate and the number between window and graphic.
    EXPECT_EQ(user.Events()[user.Events().size() - 4],
              "igMouse.MouseDown(1, 0, 10, 20, 0, <SheetWindow 1>, 0, Nothing)");
}

// Hovering: LocateHandle, then UpdateHandleCursor only on a located handle of a command that
// still runs.
struct HoverCase {
    const char* name;
    bool graphic;  // LocateHandle answers the pump; false: Nothing
    // Zero means no handle; any other number counts, including -1.
    int32_t handleId;
    const char* doneOn;
    std::vector<std::string> seen;
};

// Names the case in test output.
void PrintTo(const HoverCase& c, std::ostream* out) {
    *out << c.name;
}

// The cursor is asked for when three things hold: a graphic was answered, its handle number is not
// zero, and the command still runs. Each of the last four cases varies one thing from on_a_handle.
const HoverCase kHover[] = {
    {"on_a_handle", true, 7, "", {"LocateHandle", "UpdateHandleCursor"}},
    {"no_graphic", false, 7, "", {"LocateHandle"}},
    {"handle_zero", true, 0, "", {"LocateHandle"}},
    {"any_other_identifier_is_a_handle", true, -1, "", {"LocateHandle", "UpdateHandleCursor"}},
    {"done_while_locating", true, 7, "LocateHandle", {"LocateHandle", "Terminate", "released"}},
};

class DriverHover : public Driver, public testing::WithParamInterface<HoverCase> {};

TEST_P(DriverHover, AsksForTheCursorOnlyOverALocatedHandle) {
    user.StartCommand(kFakeProgId);
    script.seen.clear();
    script.graphic = GetParam().graphic ? ObjectPtr(s.pump) : nullptr;
    script.handleId = GetParam().handleId;
    // Set after StartCommand and after the list is cleared, so the expected lists begin with
    // LocateHandle.
    script.doneOn = GetParam().doneOn;
    script.useDefault = false;
    const host::Hovered hovered = user.Hover(10, 20);
    EXPECT_EQ(script.seen, GetParam().seen);
    // The located answer is returned even when the command ended while locating.
    EXPECT_EQ(hovered.located.graphic, script.graphic);
    EXPECT_EQ(hovered.located.handleId, GetParam().handleId);
    const bool asked = script.seen.size() == 2 && script.seen[1] == "UpdateHandleCursor";
    EXPECT_EQ(hovered.cursorAsked, asked);
    // The fake always answers False here, while the value without a question is True, so one
    // comparison covers both outcomes.
    EXPECT_EQ(hovered.useDefault, !asked) << "the handler's answer, or True when not asked";
}

INSTANTIATE_TEST_SUITE_P(Answers, DriverHover, testing::ValuesIn(kHover),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Driver, HoverLogsBothEventsWithTheirAnswers) {
    user.StartCommand(kFakeProgId);
    // Drops the lines logged by StartCommand, leaving exactly the two that Hover writes.
    user.ClearEvents();
    script.graphic = s.pump;
    const host::Hovered hovered = user.Hover(10.5, 20);
    EXPECT_TRUE(hovered.OnHandle());
    // No window was given, so Hover reports the active one.
    EXPECT_EQ(hovered.window, ObjectPtr(s.window));
    EXPECT_THAT(user.Events(),
                ElementsAre("igMouse.LocateHandle(10.5, 20) -> (<Symbol2d Pump>, 7)",
                            "igMouse.UpdateHandleCursor(<Symbol2d Pump>, 7, True) -> False"));
}

TEST_F(Driver, HoverWithNoCommandLocatesNothing) {
    script.graphic = s.pump;
    const host::Hovered hovered = user.Hover(10, 20);
    EXPECT_FALSE(hovered.OnHandle());
    EXPECT_FALSE(hovered.cursorAsked);
    // A single line: without a located handle UpdateHandleCursor is not even logged.
    EXPECT_THAT(user.Events(), ElementsAre("igMouse.LocateHandle(10, 20) (not delivered)"));
}

// The pointer rests over the point: the operating system's cursor is there, on the screen.
TEST_F(Driver, HoverPutsTheCursorOverThePointInItsWindow) {
    // Scale is sheet units per pixel and the offset is the sheet point at the window's top left,
    // with y growing upwards. For (30, 60): x = (30 - 10) / 2 = 10 and y = (100 - 60) / 2 = 20.
    // Adding the window's screen position (100, 50) gives (110, 70).
    s.window->SetView(
        {.scaleX = 2, .scaleY = 2, .offsetX = 10, .offsetY = 100, .screenX = 100, .screenY = 50});
    const auto other = s.world.AddWindow(s.sheet, {.screenX = 700, .screenY = 0});
    const auto cursor = [] {
        int32_t x = 0;
        int32_t y = 0;
        platform::System().GetCursorPos(x, y);
        return std::pair{x, y};
    };
    user.StartCommand(kFakeProgId);
    user.Hover(30, 60);  // pixel (10, 20) of the active window
    EXPECT_EQ(cursor(), (std::pair{110, 70}));
    // With this window's default view a unit is a pixel, and y is turned over: (3, -4) is pixel
    // (3, 4), which at screen position (700, 0) gives (703, 4).
    const host::Hovered there = user.Hover(3, -4, other);
    EXPECT_EQ(there.window, ObjectPtr(other));
    EXPECT_EQ(cursor(), (std::pair{703, 4}));
    // The pixel would be near 5e11, far beyond what a 32-bit coordinate holds, so the cursor is
    // not moved.
    user.Hover(1e12, 0);  // off any screen: the cursor stays
    // Without a window there is no view to map the point through, so this leaves the cursor alone
    // as well.
    user.Hover(0, 0, ObjectPtr{});
    EXPECT_EQ(cursor(), (std::pair{703, 4}));
}

TEST_F(Driver, ReleasingTheUserReleasesTheCommandWithoutEvents) {
    std::weak_ptr<platform::Object> control;
    {
        // A second driver on the same world, in its own block, so that its destructor runs before
        // the checks.
        host::User other(s.world);
        other.StartCommand(kFakeProgId);
        control = other.Control();
        script.seen.clear();
    }
    EXPECT_TRUE(control.expired());
    // Unlike EndCommand, destruction raises no Terminate; the control is simply let go.
    EXPECT_THAT(script.seen, ElementsAre("released"));
}

// The controls themselves.

struct Owner final : platform::IgCommandEvents, platform::IgMouseEvents {
    // Filled by the two events the test below raises, Initialize and DisplayHandles; the other
    // handlers do nothing.
    std::vector<std::string> seen;
    void igCommand1_Initialize() override { seen.push_back("Initialize"); }
    void igCommand1_Activate() override {}
    void igCommand1_Deactivate() override {}
    void igCommand1_Terminate() override {}
    void igMouse1_MouseDown(int16_t, int16_t, double, double, double, const ObjectPtr&, int32_t,
                            const ObjectPtr&) override {}
    void igMouse1_MouseUp(int16_t, int16_t, double, double, double, const ObjectPtr&, int32_t,
                          const ObjectPtr&) override {}
    void igMouse1_MouseMove(int16_t, int16_t, double, double, double, const ObjectPtr&, int32_t,
                            const ObjectPtr&) override {}
    void igMouse1_MouseDrag(int16_t, int16_t, double, double, double, const ObjectPtr&, int16_t,
                            int32_t, const ObjectPtr&) override {}
    void igMouse1_DisplayHandles() override { seen.push_back("DisplayHandles"); }
    void igMouse1_ObjectSelected(const ObjectPtr&, double, double) override {}
    void igMouse1_BeforeHandleModified(const ObjectPtr&, int32_t, bool&) override {}
    void igMouse1_LocateHandleOnInitialSelection(double, double, ObjectPtr&, int32_t&) override {}
    void igMouse1_LocateHandle(double, double, ObjectPtr&, int32_t&) override {}
    void igMouse1_UpdateHandleCursor(const ObjectPtr&, int32_t, bool&) override {}
    void igMouse1_SelectSetContentsModified() override {}
    void igMouse1_EraseHandles() override {}
};

TEST(Controls, RaiseEventsOnTheOwnerOnlyWhileItLives) {
    host::World world;
    auto owner = std::make_shared<Owner>();
    // The owner gets one weak pointer per event interface, both for the same object.
    const platform::FormControls forms =
        platform::Controls().CreateFormControls(std::weak_ptr<platform::IgCommandEvents>(owner),
                                                std::weak_ptr<platform::IgMouseEvents>(owner));
    const auto igCommand = std::dynamic_pointer_cast<host::IgCommandControl>(forms.igCommand);
    const auto igMouse = std::dynamic_pointer_cast<host::IgMouseControl>(forms.igMouse);
    ASSERT_TRUE(igCommand && igMouse);
    // The two controls of one form know each other, which is how the igMouse is found from the
    // igCommand.
    EXPECT_EQ(igCommand->Mouse(), igMouse);
    EXPECT_TRUE(igCommand->Raise(&platform::IgCommandEvents::igCommand1_Initialize));
    EXPECT_TRUE(igMouse->Raise([](platform::IgMouseEvents& o) { o.igMouse1_DisplayHandles(); }));
    EXPECT_THAT(owner->seen, ElementsAre("Initialize", "DisplayHandles"));
    std::weak_ptr<Owner> gone = owner;
    owner.reset();
    // Resetting the only strong pointer must destroy the owner; if it survived, a control would be
    // holding it.
    ASSERT_TRUE(gone.expired());
    // Raise answers whether the event reached an owner. With the owner gone it returns False and
    // does not touch the dead object.
    EXPECT_FALSE(igCommand->Raise(&platform::IgCommandEvents::igCommand1_Initialize));
    EXPECT_FALSE(igMouse->Raise([](platform::IgMouseEvents& o) { o.igMouse1_DisplayHandles(); }));
}

TEST(Controls, IgMouseKeepsItsSettingsAndJournalsEachAccess) {
    host::World world;
    // Created without owners: no events are raised here, only properties and methods are used.
    const platform::IgMouse mouse(platform::Controls().CreateFormControls({}, {}).igMouse);
    EXPECT_TRUE(mouse.Enabled());
    EXPECT_EQ(mouse.MousePointer(), 1);
    EXPECT_FALSE(mouse.DragEvents());
    mouse.Enabled(false);
    mouse.DragEvents(true);
    mouse.MouseMoveEvents(true);
    mouse.MouseMode(2);
    mouse.MouseOption('A', 1);
    mouse.MouseOption('E', -5);
    mouse.MousePointer(99);
    mouse.ResetCursor();
    mouse.SetCursorCaption("Move");
    mouse.SetCursorCaption("Rotate");
    EXPECT_EQ(mouse.MouseOption('E'), -5);
    // Reaches the same option by name alone, without a DISPID, and gets it back as a 16-bit
    // integer.
    EXPECT_EQ(mouse.GetProperty(platform::Member{"MouseOptionA"}), Variant(int16_t{1}));
    const host::MouseSettings& settings = world.IgMouse();
    EXPECT_FALSE(settings.enabled);
    EXPECT_TRUE(settings.dragEvents);
    EXPECT_TRUE(settings.mouseMoveEvents);
    EXPECT_EQ(settings.mouseMode, 2);
    EXPECT_EQ(settings.Option('A'), 1);
    // An option that was never set reads as 0.
    EXPECT_EQ(settings.Option('B'), 0);
    EXPECT_EQ(settings.mousePointer, 99);
    EXPECT_EQ(settings.resetCursorCount, 1);
    EXPECT_EQ(settings.cursorCaption, "Rotate");
    EXPECT_THAT(settings.captions, ElementsAre("Move", "Rotate"));
    // Three reads of defaults, ten writes and method calls, and two reads afterwards make 15.
    // Reading through world.IgMouse() adds no entry.
    ASSERT_EQ(world.Journal().size(), 15u);
    EXPECT_EQ(world.Journal()[3], "igMouse.Enabled = False");
    EXPECT_EQ(world.Journal()[10], "igMouse.ResetCursor()");
    EXPECT_EQ(world.Journal()[11], "igMouse.SetCursorCaption(\"Move\")");
}

// The system calls igMouse members by DISPID: each binds by its published number, and a wrong
// number reaches no member.
TEST(Controls, IgMousePublishesItsDispids) {
    host::World world;
    const platform::IgMouse mouse(platform::Controls().CreateFormControls({}, {}).igMouse);
    // The number for Enabled is above the largest int32_t, so it is written as unsigned and cast,
    // which makes it negative. The others are small and positive.
    const std::pair<const char*, int32_t> published[] = {
        {"Enabled", static_cast<int32_t>(0x8001000Du)},
        {"DragEvents", 29},
        {"MouseMoveEvents", 2},
        {"MouseMode", 30},
        {"MouseOptionA", 32},
        {"MouseOptionB", 33},
        {"MouseOptionD", 49},
        {"MouseOptionE", 52},
    };
    for (const auto& [name, dispid] : published) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(mouse.GetProperty(platform::Member{name, dispid}));
        EXPECT_NO_THROW(mouse.PutProperty(platform::Member{name, dispid}, Variant(int32_t{1})));
        // Some of these neighbours are real numbers of other members: MouseOptionA plus one is 33,
        // which is MouseOptionB. The call must still fail with 438, so a name and a number that
        // disagree do not bind.
        EXPECT_EQ(ErrorOf([&] { mouse.GetProperty(platform::Member{name, dispid + 1}); }), 438);
    }
    // One read and one write for each member, 16 in all; the refused calls leave no entry.
    EXPECT_EQ(world.Journal().size(), 2 * std::size(published));
}

TEST(Controls, IgMouseOptionsTakeAnyWholeNumberThatFits) {
    host::World world;
    const platform::IgMouse mouse(platform::Controls().CreateFormControls({}, {}).igMouse);
    const platform::Member optionB{"MouseOptionB", 33};
    // A 32-bit value is accepted as long as it fits in 16 bits.
    mouse.PutProperty(optionB, Variant(int32_t{-3}));
    EXPECT_EQ(world.IgMouse().Option('B'), -3);
    mouse.PutProperty(optionB, Variant(int16_t{7}));
    EXPECT_EQ(world.IgMouse().Option('B'), 7);
    EXPECT_EQ(mouse.GetProperty(optionB), Variant(int16_t{7}));
    // Beyond 16 bits the option overflows and keeps its value.
    EXPECT_EQ(ErrorOf([&] { mouse.PutProperty(optionB, Variant(int32_t{70000})); }), 6);
    // 70000 is above 32767, so the write failed with error 6 before anything was stored, and the 7
    // from the earlier write is still there.
    EXPECT_EQ(world.IgMouse().Option('B'), 7);
}

TEST(Controls, IgCommandRecordsDoneAndOperations) {
    host::World world;
    const platform::IgCommand command(platform::Controls().CreateFormControls({}, {}).igCommand);
    command.BeginOperation("Symbol Drag");
    // The argument ends up in the record, so "End False" tells this apart from an operation ended
    // with True.
    command.EndOperation(false);
    command.Done(true);
    const host::CommandSettings& settings = world.IgCommand();
    EXPECT_TRUE(settings.done);
    EXPECT_EQ(settings.beginOperations, 1);
    EXPECT_EQ(settings.endOperations, 1);
    EXPECT_THAT(settings.operations, ElementsAre("Begin Symbol Drag", "End False"));
    EXPECT_THAT(world.Journal(),
                ElementsAre("igCommand.BeginOperation(\"Symbol Drag\")",
                            "igCommand.EndOperation(False)", "igCommand.Done = True"));
    // Only the host's command object binds.
    EXPECT_EQ(ErrorOf([&] { command.Command(world.DrawingApplication()); }), 13);
}

TEST(Controls, SettingsOutliveTheirControls) {
    host::World world;
    // There are no settings before the first form exists, and asking for them throws.
    EXPECT_THROW(world.IgMouse(), std::logic_error);
    // The wrapper is a temporary, so the control dies at the end of this statement. The settings
    // live on in the world, while its reference to the control itself is weak and has expired.
    platform::IgMouse(platform::Controls().CreateFormControls({}, {}).igMouse).MousePointer(3);
    EXPECT_EQ(world.IgMouse().mousePointer, 3);
    EXPECT_TRUE(world.FormAt(0).igMouse.expired());
}

}  // namespace

// The press-drag-release gesture.

namespace {

class DriverGesture : public Driver {
  protected:
    void SetUp() override {
        Driver::SetUp();
        // By default a press hits no handle, so tests that want one set a graphic and a nonzero
        // number themselves.
        script.handleId = 0;
        user.StartCommand(kFakeProgId);
        // Scale 1 and offset 0, placed at x = 500 on the screen. It does not become active, so
        // points without a window belong to SheetWindow 1.
        other = s.world.AddWindow(s.sheet, {1, 1, 0, 0, 500, 0});
        script.seen.clear();
    }
    // The live settings of the running command's igMouse, so a test can switch drag or move events
    // as the command would. It needs a running command.
    host::MouseSettings& Mouse() { return *user.MouseControl()->Settings(); }

    std::shared_ptr<host::SheetWindow> other;
};

TEST_F(DriverGesture, OnAHandleAnnouncesThePressThenDragsAndReleasesInTheHostsOrder) {
    script.graphic = s.pump;
    script.handleId = 5;
    Mouse().dragEvents = true;
    // A point may name its window; the last one moves the gesture into the second window, and both
    // the final drag and the release happen there.
    user.PressDragRelease({1, 2}, {{3, 4}, {5, 6, other}});
    // The press first hovers, then announces the handle, then goes down. With dragEvents on, state
    // 0 repeats the press point, state 1 comes once for each path point, and state 2 repeats the
    // last point just before MouseUp. The fake answers False to BeforeHandleModified, and the drag
    // goes ahead all the same.
    EXPECT_THAT(script.seen,
                ElementsAre("LocateHandle", "UpdateHandleCursor", "BeforeHandleModified",
                            "MouseDown(1, 1, 2, <SheetWindow 1>, Nothing)",
                            "MouseDrag0(1, 1, 2, <SheetWindow 1>, Nothing)",
                            "MouseDrag1(1, 3, 4, <SheetWindow 1>, Nothing)",
                            "MouseDrag1(1, 5, 6, <SheetWindow 2>, Nothing)",
                            "MouseDrag2(1, 5, 6, <SheetWindow 2>, Nothing)",
                            "MouseUp(1, 5, 6, <SheetWindow 2>, Nothing)"));
    EXPECT_FALSE(user.Pressed());
}

TEST_F(DriverGesture, MovesWithMoveEventsAndWithoutAnyEventsRaisesOnlyPressAndRelease) {
    Mouse().mouseMoveEvents = true;
    // The last argument is the button, and it is carried through the press, the move and the
    // release.
    user.PressDragRelease({1, 2}, {{3, 4}}, 2);
    Mouse().mouseMoveEvents = false;
    user.PressDragRelease({7, 8}, {{9, 9}});
    // Each press asks LocateHandle first, and with handle 0 neither UpdateHandleCursor nor
    // BeforeHandleModified follows. In the second gesture the path point (9, 9) raises no move,
    // yet the release still happens there.
    EXPECT_THAT(script.seen,
                ElementsAre("LocateHandle", "MouseDown(2, 1, 2, <SheetWindow 1>, Nothing)",
                            "MouseMove(2, 3, 4, <SheetWindow 1>, Nothing)",
                            "MouseUp(2, 3, 4, <SheetWindow 1>, Nothing)", "LocateHandle",
                            "MouseDown(1, 7, 8, <SheetWindow 1>, Nothing)",
                            "MouseUp(1, 9, 9, <SheetWindow 1>, Nothing)"));
}

TEST_F(DriverGesture, TheCursorFollowsTheDragAndNothingMovesWithoutAPress) {
    Mouse().dragEvents = true;
    // No button is down, so neither this nor the release below raises an event.
    user.DragTo({5, 6, other});
    user.ReleaseButton();
    EXPECT_THAT(script.seen, testing::IsEmpty());
    user.Press({0, 0});
    user.DragTo({5, -6, other});
    int32_t x = 0;
    int32_t y = 0;
    platform::System().GetCursorPos(x, y);
    // The window sits at x = 500, so (5, -6) maps to 500 + 5 = 505 across and, with y turned over,
    // 6 down.
    EXPECT_EQ(x, 505);
    EXPECT_EQ(y, 6);
    user.Press({1, 1});  // a second press releases the first
    // The release comes at the last dragged point in its window, (5, -6) in SheetWindow 2, and not
    // at the new press point (1, 1).
    EXPECT_THAT(script.seen, testing::Contains("MouseUp(1, 5, -6, <SheetWindow 2>, Nothing)"));
}

}  // namespace
