// The guards: what each Start saves and each Finish puts back, for every way their holders use
// them, and what survives a failing host call.
#include "services/guards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/errorservices.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;

// The mouse guard's reads and its writes of a run without faults, in its order.
const std::vector<std::string> kReads = {
    "igMouse.Enabled",   "igMouse.DragEvents",   "igMouse.MouseMoveEvents", "igMouse.MouseOptionB",
    "igMouse.MouseMode", "igMouse.MouseOptionE", "igMouse.MouseOptionA",    "igMouse.MouseOptionD"};
const std::vector<std::string> kWrites = {
    "igMouse.Enabled = True",   "igMouse.DragEvents = False", "igMouse.MouseMoveEvents = False",
    "igMouse.MouseOptionB = 0", "igMouse.MouseMode = 3",      "igMouse.MouseOptionE = 0",
    "igMouse.MouseOptionA = 1", "igMouse.MouseOptionD = 0"};

// Runs the guards against the mouse control of a started command and the world's server switches.
// Tests change settings while a guard is running, end it through Finish, a new Start or its
// release, and compare the settings text or the journal of host calls.
class GuardTest : public CommandFixture {
  protected:
    void SetUp() override {
        user.StartCommand();
        // Starting the command makes host calls of its own; clearing them lets tests compare the
        // whole journal with the guard's calls.
        world.ClearJournal();
        world.ClearReports();
    }
    platform::ObjectPtr MouseObject() const { return user.MouseControl(); }
    platform::IgMouse MouseWrapper() const { return platform::IgMouse(MouseObject()); }
    std::shared_ptr<qv::IQVApp> QVApp() const { return world.ObjectModel(); }
    // Changes every setting the mouse guard keeps, and the pointer and option C it does not.
    void ChangeEverything() const {
        // The values 7, 9 and 44 differ from the starting ones, so a setting that was not put back
        // shows up in Settings(). The method is const because it changes the host's control and
        // not the fixture.
        const platform::IgMouse mouse = MouseWrapper();
        mouse.Enabled(false);
        mouse.DragEvents(true);
        mouse.MouseMoveEvents(true);
        mouse.MouseMode(7);
        for (const char option : {'A', 'B', 'C', 'D', 'E'}) {
            mouse.MouseOption(option, 9);
        }
        mouse.MousePointer(44);
    }
    std::string Settings() const {
        // Reads the host's state directly and not through the wrapper, so taking this text adds no
        // entries to the journal.
        const host::MouseSettings& s = Mouse();
        return std::to_string(s.enabled) + std::to_string(s.dragEvents) +
               std::to_string(s.mouseMoveEvents) + " mode " + std::to_string(s.mouseMode) +
               " options " + std::to_string(s.Option('A')) + std::to_string(s.Option('B')) +
               std::to_string(s.Option('C')) + std::to_string(s.Option('D')) +
               std::to_string(s.Option('E')) + " pointer " + std::to_string(s.mousePointer);
    }
};

TEST_F(GuardTest, TheMouseGuardPutsBackAllButThePointerAndOptionC) {
    const std::string before = Settings();  // "100 mode 3 options 10000 pointer 1"
    CMouseExcursion guard;
    guard.Start(MouseObject());
    EXPECT_EQ(Settings(), before);  // Start changes nothing
    ChangeEverything();
    guard.Finish();
    // The third option digit is C, still 9, and the pointer is still 44: the guard does not keep
    // these two, so code that changes them must restore them itself.
    EXPECT_EQ(Settings(), "100 mode 3 options 10900 pointer 44");
    EXPECT_FALSE(guard.Started());
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(GuardTest, TheMouseGuardReadsAndWritesInItsOrder) {
    CMouseExcursion guard;
    guard.Start(MouseObject());
    guard.Finish();
    // Eight reads in Start, then eight writes in the same order. The whole journal is compared, so
    // an extra, missing or reordered call fails the test. The order also decides which settings
    // are saved when a read fails part-way.
    const std::vector<std::string> expected = {"igMouse.Enabled",
                                               "igMouse.DragEvents",
                                               "igMouse.MouseMoveEvents",
                                               "igMouse.MouseOptionB",
                                               "igMouse.MouseMode",
                                               "igMouse.MouseOptionE",
                                               "igMouse.MouseOptionA",
                                               "igMouse.MouseOptionD",
                                               "igMouse.Enabled = True",
                                               "igMouse.DragEvents = False",
                                               "igMouse.MouseMoveEvents = False",
                                               "igMouse.MouseOptionB = 0",
                                               "igMouse.MouseMode = 3",
                                               "igMouse.MouseOptionE = 0",
                                               "igMouse.MouseOptionA = 1",
                                               "igMouse.MouseOptionD = 0"};
    EXPECT_EQ(world.Journal(), expected);
}

TEST_F(GuardTest, ASecondStartUndoesTheChangesMadeInBetween) {
    CMouseExcursion guard;
    guard.Start(MouseObject());
    ChangeEverything();
    // Start first finishes the running excursion and then saves. If it saved straight away, it
    // would keep the changed values, such as mode 7, and the last Finish would put those back.
    guard.Start(MouseObject());
    EXPECT_EQ(Settings(), "100 mode 3 options 10900 pointer 44");
    ChangeEverything();
    guard.Finish();
    EXPECT_EQ(Settings(), "100 mode 3 options 10900 pointer 44");
}

TEST_F(GuardTest, StartWithNoObjectEndsTheRunningExcursionAndStaysIdle) {
    CMouseExcursion guard;
    guard.Start(MouseObject());
    ChangeEverything();
    // A null object still ends the running excursion; it just does not begin a new one.
    guard.Start(nullptr);
    EXPECT_EQ(Settings(), "100 mode 3 options 10900 pointer 44");
    EXPECT_FALSE(guard.Started());
    world.ClearJournal();
    guard.Finish();
    EXPECT_TRUE(world.Journal().empty());
}

TEST_F(GuardTest, IdleGuardsMakeNoCallWhenFinishedOrReleased) {
    {
        CMouseExcursion mouse;
        CServerSyncExcursion sync;
        CEventHandlerExcursion handler;
        mouse.Finish();
        sync.Finish();
        handler.Finish();
    }
    EXPECT_TRUE(world.Journal().empty());
}

TEST_F(GuardTest, AReleasedStartedGuardRestoresAsFinishDoes) {
    // Both switches start opposite to what the guards set them to, so a release that restores
    // nothing would be seen.
    world.SetServerSyncState(false);
    world.SetEventHandlerState(true);
    {
        // The guards are released in reverse order at the end of the scope: event handler, server
        // sync, then mouse.
        CMouseExcursion mouse;
        CServerSyncExcursion sync;
        CEventHandlerExcursion handler;
        mouse.Start(MouseObject());
        sync.Start(QVApp());
        const bool off = false;
        handler.Start(QVApp(), off);
        ChangeEverything();
        EXPECT_TRUE(world.ServerSync());
        EXPECT_FALSE(world.EventHandler());
    }
    EXPECT_EQ(Settings(), "100 mode 3 options 10900 pointer 44");
    EXPECT_FALSE(world.ServerSync());
    EXPECT_TRUE(world.EventHandler());
}

TEST_F(GuardTest, AReadThatFailsOnceIsMadeAgainAndEverySettingComesBack) {
    CMouseExcursion guard;
    world.FailMember("igMouse.MouseOptionB");
    guard.Start(MouseObject());
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CMouseExcursion::Start"});
    EXPECT_EQ(std::count(world.Journal().begin(), world.Journal().end(), "igMouse.MouseOptionB"),
              2);
    EXPECT_TRUE(guard.Started());
    for (const CMouseExcursion::Setting setting : CMouseExcursion::kSettings) {
        EXPECT_TRUE(guard.Holds(setting)) << static_cast<int>(setting);
    }
    ChangeEverything();
    guard.Finish();
    EXPECT_EQ(Settings(), "100 mode 3 options 10900 pointer 44");
}

TEST_F(GuardTest, ASettingThatCannotBeReadTwiceIsNeitherHeldNorWrittenBack) {
    // Each setting in turn fails to be read twice: the others are read after it all the same.
    for (size_t stuck = 0; stuck < CMouseExcursion::kSettings.size(); ++stuck) {
        SCOPED_TRACE(kReads[stuck]);
        world.ClearReports();
        CMouseExcursion guard;
        world.FailMember(kReads[stuck], 1);
        world.FailMember(kReads[stuck], 2);
        guard.Start(MouseObject());
        EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 CMouseExcursion::Start",
                                                          "440 CMouseExcursion::Start"}));
        std::vector<std::string> writes;
        for (size_t i = 0; i < CMouseExcursion::kSettings.size(); ++i) {
            EXPECT_EQ(guard.Holds(CMouseExcursion::kSettings[i]), i != stuck) << kReads[i];
            if (i != stuck) {
                writes.push_back(kWrites[i]);
            }
        }
        world.ClearJournal();
        guard.Finish();
        EXPECT_EQ(world.Journal(), writes);
        EXPECT_FALSE(guard.Started());
    }
}

TEST_F(GuardTest, AStartThatReadNothingStaysIdle) {
    CMouseExcursion guard;
    world.FailCall(0);
    guard.Start(MouseObject());
    world.ClearFaults();
    EXPECT_FALSE(guard.Started());
    // Each read was made twice and reported each time.
    EXPECT_EQ(ReportList(), std::vector<std::string>(16, "440 CMouseExcursion::Start"));
    world.ClearJournal();
    guard.Finish();
    EXPECT_TRUE(world.Journal().empty());

    // An object that is no igMouse answers that it has no such setting: one report, nothing
    // read again and nothing read after it.
    world.ClearReports();
    guard.Start(Object("Pump"));
    EXPECT_FALSE(guard.Started());
    EXPECT_EQ(ReportList(), std::vector<std::string>{"438 CMouseExcursion::Start"});
}

TEST_F(GuardTest, HoldsIsTrueOnlyWhileStarted) {
    CMouseExcursion guard;
    const auto held = [&] {
        return std::count_if(CMouseExcursion::kSettings.begin(), CMouseExcursion::kSettings.end(),
                             [&](CMouseExcursion::Setting s) { return guard.Holds(s); });
    };
    EXPECT_EQ(held(), 0);
    guard.Start(MouseObject());
    EXPECT_EQ(held(), 8);
    guard.Finish();
    EXPECT_EQ(held(), 0);
    guard.Start(MouseObject());
    guard.Start(nullptr);
    EXPECT_EQ(held(), 0);
}

TEST_F(GuardTest, AWriteThatFailsTwiceKeepsTheGuardStartedSoTheReleaseWritesItAgain) {
    {
        CMouseExcursion guard;
        guard.Start(MouseObject());
        ChangeEverything();
        world.FailMember("igMouse.MouseMode", 1);
        world.FailMember("igMouse.MouseMode", 2);
        guard.Finish();
        EXPECT_TRUE(guard.Started());
        EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 CMouseExcursion::Finish",
                                                          "440 CMouseExcursion::Finish"}));
        // The settings after the stuck one were written all the same; only the mode is held.
        EXPECT_EQ(Settings(), "100 mode 7 options 10900 pointer 44");
        for (const CMouseExcursion::Setting setting : CMouseExcursion::kSettings) {
            EXPECT_EQ(guard.Holds(setting), setting == CMouseExcursion::Setting::MouseMode);
        }
        world.ClearJournal();
    }
    EXPECT_EQ(world.Journal(), std::vector<std::string>{"igMouse.MouseMode = 3"});
    EXPECT_EQ(Settings(), "100 mode 3 options 10900 pointer 44");
}

TEST_F(GuardTest, ARestoreThatFailsOnceIsMadeAgainAtOnce) {
    enum class Kind { Mouse, ServerSync, EventHandler };
    struct Case {
        Kind kind;
        const char* member;  // fails once as the value goes back
        const char* procedure;
    };
    const Case cases[] = {
        {Kind::Mouse, "igMouse.Enabled", "CMouseExcursion::Finish"},
        {Kind::Mouse, "igMouse.MouseMode", "CMouseExcursion::Finish"},
        {Kind::Mouse, "igMouse.MouseOptionD", "CMouseExcursion::Finish"},
        {Kind::ServerSync, "IQVServerControl.SetServerSync", "CServerSyncExcursion::Finish"},
        {Kind::ServerSync, "IQVApp.ServerControl", "CServerSyncExcursion::Finish"},
        {Kind::EventHandler, "IQVServerControl.SetEventHandler", "CEventHandlerExcursion::Finish"},
        {Kind::EventHandler, "IQVApp.ServerControl", "CEventHandlerExcursion::Finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        world.SetServerSyncState(false);
        world.SetEventHandlerState(true);
        CMouseExcursion mouse;
        CServerSyncExcursion sync;
        CEventHandlerExcursion handler;
        mouse.Start(MouseObject());
        ChangeEverything();
        sync.Start(QVApp());
        handler.Start(QVApp(), false);
        world.ClearJournal();
        world.ClearReports();
        world.FailMember(c.member);
        switch (c.kind) {
            case Kind::Mouse:
                mouse.Finish();
                EXPECT_FALSE(mouse.Started());
                EXPECT_EQ(Settings(), "100 mode 3 options 10900 pointer 44");
                break;
            case Kind::ServerSync:
                sync.Finish();
                EXPECT_FALSE(sync.Started());
                EXPECT_FALSE(world.ServerSync());
                break;
            case Kind::EventHandler:
                handler.Finish();
                EXPECT_FALSE(handler.Started());
                EXPECT_TRUE(world.EventHandler());
                break;
        }
        EXPECT_EQ(ReportList(), std::vector<std::string>{std::string("440 ") + c.procedure});
        EXPECT_EQ(
            std::count_if(world.Journal().begin(), world.Journal().end(),
                          [&](const std::string& call) { return call.starts_with(c.member); }),
            2);
    }
}

TEST_F(GuardTest, ASecondServerSyncStartChangesNothing) {
    world.SetServerSyncState(false);
    CServerSyncExcursion guard;
    guard.Start(QVApp());
    // While this guard runs, another Start is ignored, even with null. The mouse guard differs:
    // there a second Start ends the first excursion.
    guard.Start(nullptr);
    EXPECT_TRUE(guard.Started());
    EXPECT_TRUE(world.ServerSync());
    guard.Finish();
    guard.Finish();
    EXPECT_FALSE(world.ServerSync());
    // One switch on and one back: neither the second Start nor the second Finish reaches the
    // server.
    EXPECT_EQ(world.ServerSyncHistory(), (std::vector<bool>{true, false}));
}

TEST_F(GuardTest, ServerSyncFailuresLeaveTheGuardIdle) {
    CServerSyncExcursion guard;
    world.FailMember("IQVServerControl.SetServerSync");
    guard.Start(QVApp());
    // The switch was not made, so there is no state to undo and Finish must make no call.
    EXPECT_FALSE(guard.Started());
    world.ClearJournal();
    guard.Finish();
    EXPECT_TRUE(world.Journal().empty());

    guard.Start(QVApp());
    world.FailMember("IQVApp.ServerControl");
    guard.Finish();
    // A failed Finish leaves this guard idle, so its release does not try again, unlike the mouse
    // and event handler guards.
    EXPECT_FALSE(guard.Started());
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 CServerSyncExcursion::Start",
                                                      "440 CServerSyncExcursion::Finish"}));
}

TEST_F(GuardTest, ASecondEventHandlerStartRestoresThenSwitchesAgain) {
    world.SetEventHandlerState(true);
    CEventHandlerExcursion guard;
    const bool off = false;
    const bool on = true;
    guard.Start(QVApp(), off);
    guard.Start(QVApp(), on);
    EXPECT_TRUE(world.EventHandler());
    // The second excursion saved the value it had just restored.
    guard.Finish();
    EXPECT_TRUE(world.EventHandler());
    // In order: the first Start switches off, the second restores True and then switches to the
    // True it was given, and Finish writes back the True it saved.
    EXPECT_EQ(world.EventHandlerHistory(), (std::vector<bool>{false, true, true, true}));
}

TEST_F(GuardTest, AFailedEventHandlerSwitchRestoresNothingLater) {
    // Starts at False so that a wrong write of True on release would be visible.
    world.SetEventHandlerState(false);
    {
        CEventHandlerExcursion guard;
        const bool off = false;
        world.FailMember("IQVServerControl.SetEventHandler");
        guard.Start(QVApp(), off);
        EXPECT_FALSE(guard.Started());
    }
    // No "restore" to the True a new guard holds.
    EXPECT_FALSE(world.EventHandler());
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CEventHandlerExcursion::Start"});
}

TEST_F(GuardTest, AnEventHandlerFinishThatFailsTwiceIsTriedAgainOnRelease) {
    world.SetEventHandlerState(true);
    {
        CEventHandlerExcursion guard;
        const bool off = false;
        guard.Start(QVApp(), off);
        world.FailMember("IQVServerControl.SetEventHandler", 1);
        world.FailMember("IQVServerControl.SetEventHandler", 2);
        guard.Finish();
        EXPECT_TRUE(guard.Started());
        EXPECT_FALSE(world.EventHandler());
    }
    EXPECT_TRUE(world.EventHandler());
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 CEventHandlerExcursion::Finish",
                                                      "440 CEventHandlerExcursion::Finish"}));
}

TEST_F(GuardTest, TheEventHandlerGuardTracesWhileTheSwitchIsOn) {
    platform::SetTraceEnabled(true);
    {
        CEventHandlerExcursion guard;
        const bool off = false;
        guard.Start(QVApp(), off);
    }
    // Tracing is switched by a free function and not by the fixture, so the test turns it off
    // itself before comparing.
    platform::SetTraceEnabled(false);
    EXPECT_EQ(world.Traces(),
              (std::vector<std::string>{"CEventHandlerExcursion::Start",
                                        "CEventHandlerExcursion::Start(False) m_bPrevState = True",
                                        "CEventHandlerExcursion::Class_Terminate",
                                        "CEventHandlerExcursion::Finish",
                                        "CEventHandlerExcursion::Finish m_bPrevState = True"}));
}

// What a restore that fails twice leaves owed: who puts it back, and when.

TEST_F(GuardTest, AServerSyncValueThatCannotBePutBackIsPaidAtALaterFinishOrTheRelease) {
    world.SetServerSyncState(false);
    for (const bool byRelease : {false, true}) {
        SCOPED_TRACE(byRelease ? "release" : "later Finish");
        world.ClearReports();
        {
            CServerSyncExcursion guard;
            guard.Start(QVApp());
            world.FailMember("IQVServerControl.SetServerSync", 1);
            world.FailMember("IQVServerControl.SetServerSync", 2);
            guard.Finish();
            EXPECT_FALSE(guard.Started());  // idle, though it owes
            EXPECT_TRUE(world.ServerSync());
            if (!byRelease) {
                guard.Finish();
                EXPECT_FALSE(world.ServerSync());
            }
            world.ClearJournal();
        }
        EXPECT_FALSE(world.ServerSync());
        // Paid once: a guard that paid makes no call at its release.
        EXPECT_EQ(world.Journal().size(), byRelease ? 2U : 0U);  // the control, then the write
        EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 CServerSyncExcursion::Finish",
                                                          "440 CServerSyncExcursion::Finish"}));
    }
}

TEST_F(GuardTest, TheNextServerSyncGuardTakesWhatTheFailedOneOwesAsItsEarlierValue) {
    world.SetServerSyncState(false);
    CServerSyncExcursion next;
    {
        CServerSyncExcursion failed;
        failed.Start(QVApp());
        world.FailMember("IQVServerControl.SetServerSync", 1);
        world.FailMember("IQVServerControl.SetServerSync", 2);
        failed.Finish();
        // The host answers "on" to the next gesture's switch; "off" is what was owed.
        next.Start(QVApp());
        EXPECT_TRUE(world.ServerSync());
        world.ClearJournal();
    }
    // The failed guard's release does not clobber the running excursion.
    EXPECT_TRUE(world.Journal().empty());
    EXPECT_TRUE(world.ServerSync());
    next.Finish();
    EXPECT_FALSE(world.ServerSync());
}

TEST_F(GuardTest, AtAHandOverTheNewEventHandlerGuardTakesWhatTheOldOneOwes) {
    world.SetEventHandlerState(true);
    const bool off = false;
    CEventHandlerExcursion next;
    {
        // The old state's Terminate cannot put the handler back; the new state switches it off.
        CEventHandlerExcursion old;
        old.Start(QVApp(), off);
        world.FailMember("IQVServerControl.SetEventHandler", 1);
        world.FailMember("IQVServerControl.SetEventHandler", 2);
        old.Finish();
        EXPECT_TRUE(old.Started());
        platform::SetTraceEnabled(true);
        next.Start(QVApp(), off);
        platform::SetTraceEnabled(false);
        EXPECT_FALSE(old.Started());  // the debt passed
        world.ClearJournal();
    }
    EXPECT_TRUE(world.Journal().empty());
    EXPECT_FALSE(world.EventHandler());
    next.Finish();
    EXPECT_TRUE(world.EventHandler());
    EXPECT_EQ(world.Traces(), (std::vector<std::string>{
                                  "CEventHandlerExcursion::Start",
                                  "CEventHandlerExcursion::Start(False) m_bPrevState = True"}));
}

TEST_F(GuardTest, AnOuterEventHandlerRestoreSettlesWhatAnInnerGuardOwed) {
    // A leader-line command's own guard within the modify state's.
    world.SetEventHandlerState(true);
    const bool off = false;
    CEventHandlerExcursion outer;
    {
        outer.Start(QVApp(), off);
        CEventHandlerExcursion inner;
        inner.Start(QVApp(), off);
        world.FailMember("IQVServerControl.SetEventHandler", 1);
        world.FailMember("IQVServerControl.SetEventHandler", 2);
        inner.Finish();  // owes "off"
        outer.Finish();
        EXPECT_TRUE(world.EventHandler());
        EXPECT_FALSE(inner.Started());
    }
    // Neither the inner guard's release nor the next excursion brings back the inner "off".
    EXPECT_TRUE(world.EventHandler());
    outer.Start(QVApp(), off);
    outer.Finish();
    EXPECT_TRUE(world.EventHandler());
}

TEST_F(GuardTest, TheNextMouseGuardTakesTheOwedSettingOnly) {
    CMouseExcursion next;
    {
        CMouseExcursion failed;
        failed.Start(MouseObject());
        ChangeEverything();
        world.FailMember("igMouse.MouseMode", 1);
        world.FailMember("igMouse.MouseMode", 2);
        failed.Finish();
        ASSERT_EQ(Mouse().mouseMode, 7);
        // The next gesture reads mode 7 and switches DragEvents; 3 is what it puts back.
        next.Start(MouseObject());
        MouseWrapper().DragEvents(true);
        EXPECT_FALSE(failed.Started());
        EXPECT_FALSE(failed.Holds(CMouseExcursion::Setting::MouseMode));
        MouseWrapper().MouseMode(5);
        world.ClearJournal();
    }
    EXPECT_TRUE(world.Journal().empty());
    EXPECT_EQ(Mouse().mouseMode, 5);
    next.Finish();
    EXPECT_EQ(Settings(), "100 mode 3 options 10900 pointer 44");
}

// An object model of its own, for an application that goes away: its server control fails the
// next calls it is told to.
class LoneApp : public qv::IQVApp,
                public qv::IQVServerControl,
                public std::enable_shared_from_this<LoneApp> {
  public:
    int failures = 0;
    bool sync = false;
    bool handler = true;

  private:
    std::shared_ptr<qv::IQVProxyFactory> DoProxyFactory() override { return nullptr; }
    std::shared_ptr<qv::IQVServerControl> DoServerControl() override {
        return std::shared_ptr<qv::IQVServerControl>(shared_from_this(), this);
    }
    void DoSetCompareDisplay(bool) override {}
    platform::ObjectPtr DoGraphicsApplication() override { return nullptr; }
    std::string DoApplicationName() override { return "Lone"; }
    bool DoSetServerSync(bool state) override {
        Strike();
        return std::exchange(sync, state);
    }
    bool DoSetEventHandler(bool state) override {
        Strike();
        return std::exchange(handler, state);
    }
    void Strike() {
        if (failures > 0) {
            --failures;
            // As a host call fails: an automation error, raised inside the call (one that
            // answered about the data, a type mismatch say, no restore would make again, and it
            // would leave nothing owed).
            platform::Raise(platform::err::kAutomationError, {}, "Lone");
        }
    }
};

// Storage of the test's own for one application at a time, so that an application made after
// another is gone lies where that one lay whatever the allocator does (one that holds freed
// memory back, as the address sanitizer's does, would give the next one another address).
class AppSlot {
  public:
    AppSlot() = default;
    AppSlot(const AppSlot&) = delete;
    AppSlot& operator=(const AppSlot&) = delete;

    // An application in the slot, destroyed (and the slot free again) with its last owner. The
    // slot must be free when the next one is made, and must outlive the one it holds.
    std::shared_ptr<LoneApp> Make() {
        return std::shared_ptr<LoneApp>(new (storage_) LoneApp,
                                        [](LoneApp* app) { app->~LoneApp(); });
    }

  private:
    alignas(LoneApp) std::byte storage_[sizeof(LoneApp)];
};

TEST_F(GuardTest, AnApplicationThatIsGoneOwesNothing) {
    AppSlot slot;
    const qv::IQVApp* goneAt = nullptr;
    {
        const std::shared_ptr<LoneApp> gone = slot.Make();
        goneAt = gone.get();
        {
            CServerSyncExcursion guard;
            guard.Start(gone);
            gone->failures = 4;  // its Finish and its release both fail twice
            guard.Finish();
        }
        ASSERT_EQ(gone->failures, 0);
        ASSERT_TRUE(gone->sync) << "its earlier value, off, is owed on it";
    }
    // The next application takes the gone one's place: the book could meet its debt by address.
    const std::shared_ptr<LoneApp> app = slot.Make();
    ASSERT_EQ(static_cast<const qv::IQVApp*>(app.get()), goneAt);
    app->sync = true;
    CServerSyncExcursion guard;
    guard.Start(app);
    guard.Finish();
    EXPECT_TRUE(app->sync);  // what it was: nothing owed on the gone one is taken
}

}  // namespace
}  // namespace orvex
