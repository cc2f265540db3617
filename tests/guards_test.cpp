// The guards: what each Start saves and each Finish puts back, for every way their holders use
// them, and what survives a failing host call.
#include "services/guards.h"

#include <gtest/gtest.h>

#include "platform/errorservices.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;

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

TEST_F(GuardTest, AFailedReadSavesWhatWasReadAndWritesBackOnlyThat) {
    CMouseExcursion guard;
    // Option B is the fourth read, so three settings have been saved when Start stops. The guard
    // must count as started even so, or those three would be lost.
    world.FailMember("igMouse.MouseOptionB");
    guard.Start(MouseObject());
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CMouseExcursion::Start"});
    EXPECT_TRUE(guard.Started());
    ChangeEverything();
    world.ClearJournal();
    guard.Finish();
    // Enabled, DragEvents and MouseMoveEvents were read; nothing else is written.
    EXPECT_EQ(world.Journal(),
              (std::vector<std::string>{"igMouse.Enabled = True", "igMouse.DragEvents = False",
                                        "igMouse.MouseMoveEvents = False"}));
    // Mode 7 and the five nines stay, because writing settings that were not read would put
    // made-up values on the control.
    EXPECT_EQ(Settings(), "100 mode 7 options 99999 pointer 44");
}

TEST_F(GuardTest, AStartThatReadNothingStaysIdle) {
    CMouseExcursion guard;
    // Enabled is the first read, so nothing has been saved and there is nothing to put back.
    world.FailMember("igMouse.Enabled");
    guard.Start(MouseObject());
    EXPECT_FALSE(guard.Started());
    world.ClearJournal();
    guard.Finish();
    EXPECT_TRUE(world.Journal().empty());

    // An object that is no igMouse answers none of the reads.
    guard.Start(Object("Pump"));
    EXPECT_FALSE(guard.Started());
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 CMouseExcursion::Start",
                                                      "438 CMouseExcursion::Start"}));
}

TEST_F(GuardTest, AFailedWriteKeepsTheGuardStartedSoTheReleaseWritesAgain) {
    {
        CMouseExcursion guard;
        guard.Start(MouseObject());
        ChangeEverything();
        // The failure applies to one call. Finish stops there and reports it, and the write on
        // release then succeeds.
        world.FailMember("igMouse.MouseMode");
        guard.Finish();
        // Still being started is what makes the destructor try again; a guard that went idle here
        // would leave mode 7 behind.
        EXPECT_TRUE(guard.Started());
        EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CMouseExcursion::Finish"});
        EXPECT_EQ(Mouse().mouseMode, 7);
    }
    EXPECT_EQ(Settings(), "100 mode 3 options 10900 pointer 44");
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

TEST_F(GuardTest, AFailedEventHandlerFinishIsTriedAgainOnRelease) {
    world.SetEventHandlerState(true);
    {
        CEventHandlerExcursion guard;
        const bool off = false;
        guard.Start(QVApp(), off);
        // Fails the write in Finish alone; the destructor's second attempt goes through and adds
        // no report.
        world.FailMember("IQVServerControl.SetEventHandler");
        guard.Finish();
        EXPECT_TRUE(guard.Started());
        EXPECT_FALSE(world.EventHandler());
    }
    EXPECT_TRUE(world.EventHandler());
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CEventHandlerExcursion::Finish"});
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

}  // namespace
}  // namespace orvex
