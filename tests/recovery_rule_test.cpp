// The one rule of recovery: what decides (where an error was raised and its number, never its
// source), and through the control: an answer of the data (an object that is no window, a
// label's two symbols, a handle's point that overflows) is handled as it is met, a failure is made
// good, and what a failing set-up keeps does not grow with the events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/recovery.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;
using At = host::User::PointerAt;

// Each number as a host call raises it, and how it is classified then; raised outside any host
// call, every one of them is an answer of the data. The source never counts.
TEST(Classify, DecidesByWhereTheErrorWasRaisedAndItsNumberNeverItsSource) {
    struct Case {
        int32_t number;
        Cause inHostCall;
    };
    const Case cases[] = {
        {platform::err::kInvalidCall, Cause::Data},
        {platform::err::kOverflow, Cause::Data},
        {platform::err::kSubscriptOutOfRange, Cause::Data},
        {platform::err::kDivisionByZero, Cause::Data},
        {platform::err::kTypeMismatch, Cause::Data},
        {platform::err::kObjectNotSet, Cause::Data},
        {platform::err::kInvalidUseOfNull, Cause::Data},
        {platform::err::kInvalidPropertyValue, Cause::Data},
        {platform::err::kObjectRequired, Cause::Data},
        {platform::err::kCannotCreateObject, Cause::Data},
        {platform::err::kNotSupported, Cause::Data},
        {platform::err::kWrongArgumentCount, Cause::Data},
        {platform::err::kAutomationError, Cause::Failure},
        {480, Cause::Failure},
        {platform::err::kOutOfMemory, Cause::Failure},
        {platform::err::kInternal, Cause::Failure},
        // The system's own numbers, had a host call raised them.
        {999, Cause::Failure},
        {9992, Cause::Failure},
    };
    for (const Case& c : cases) {
        for (const bool marked : {false, true}) {
            for (const char* source : {"", "Host", "QV380Orvex"}) {
                SCOPED_TRACE(std::to_string(c.number) + (marked ? " in a host call" : " outside") +
                             " from \"" + source + "\"");
                platform::Error error(c.number, {}, source);
                if (marked) {
                    error.MarkRaisedInHostCall();
                }
                EXPECT_EQ(Classify(error), marked ? c.inHostCall : Cause::Data);
            }
        }
    }
}

// What is no host error at all is the system's own: an answer, reported once and never made
// again; a host error is classified by the rule.
TEST(Classify, AnExceptionThatIsNoHostErrorIsTheSystemsOwn) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        Cause cause;
    };
    platform::Error failure(platform::err::kAutomationError, {}, "Host");
    failure.MarkRaisedInHostCall();
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, Cause::Data},
        {"an internal error", [] { throw std::runtime_error("broken"); }, Cause::Data},
        {"anything else", [] { throw 7; }, Cause::Data},
        {"a failing host call", [&] { throw failure; }, Cause::Failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cause cause = c.cause == Cause::Data ? Cause::Failure : Cause::Data;
        try {
            c.raise();
        } catch (...) {
            cause = ClassifyCurrentException();
        }
        EXPECT_EQ(cause, c.cause);
    }
}

// A record notes the failures of the attempts made while it is open, and so does every record
// opened around it: a record opened and closed inside another erases nothing of the outer one,
// and one opened later starts clean. An answer of the data is noted, and leaves a work's own
// answer to stand.
TEST(Outcomes, ARecordInsideAnotherErasesNothingOfIt) {
    platform::Error failure(platform::err::kAutomationError, {}, "Host");
    failure.MarkRaisedInHostCall();
    const auto fail = [&] { Attempt("Inner", Help::None, [&] { throw failure; }); };
    const auto answer = [] {
        Attempt("Inner", Help::None, [] { platform::Raise(platform::err::kOverflow); });
    };
    const COutcomes outer;
    {
        const COutcomes inner;
        answer();
        EXPECT_EQ(inner.Worst(), Outcome::Answered);
        EXPECT_EQ(inner.FailedOr(Outcome::Made), Outcome::Made);
        {
            const COutcomes innermost;
            fail();
            EXPECT_EQ(innermost.Worst(), Outcome::Failed);
        }
        EXPECT_EQ(inner.Worst(), Outcome::Failed);
        EXPECT_EQ(inner.FailedOr(Outcome::Made), Outcome::Failed);
    }
    const COutcomes later;
    EXPECT_EQ(later.Worst(), Outcome::Made);
    EXPECT_EQ(outer.Worst(), Outcome::Failed);
}

class RecoveryRuleTest : public CommandFixture {
  protected:
    host::Point OriginOf(const std::string& name) const {
        return *std::dynamic_pointer_cast<host::DrawingObject>(Object(name))->Origin();
    }
    std::vector<std::string> Commits() const { return world.DescribeCommitted(scene.plant); }
    // Something the host gives as a window that is no sheet window: the host application,
    // which has no Type at all (438).
    platform::ObjectPtr NoWindow() const { return world.CommandApplication(); }
};

// A handle display whose window point the host cannot give: an overflow, though it comes from the
// host with the host's source, is an answer of the data: reported, and the display is not made
// again, at once or at the next event; an automation error at the same call is a failure, and the
// display is made again at once and, when that fails too, before the next event's own work.
TEST_F(RecoveryRuleTest, AHandleDisplayIsMadeAgainAfterAFailureNotAfterAnOverflow) {
    struct Case {
        const char* name;
        platform::Error error;
        bool madeAgain;
    };
    const Case cases[] = {
        {"an overflow", platform::Error(platform::err::kOverflow, "Overflow", "Host"), false},
        {"an automation error", host::DefaultFault(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.StartCommand();
        user.Select({Object("Boiler")});
        ASSERT_EQ(CurrentClass(), "CModifySymbolState");
        world.ClearReports();
        world.ClearJournal();
        world.FailMember("SheetWindow.ModelToWindow", 0, c.error);
        user.DisplayHandles();
        world.ClearFaults();
        const std::vector<std::string>& journal = world.Journal();
        const auto reads = std::count_if(
            journal.begin(), journal.end(),
            [](const std::string& call) { return call.starts_with("SheetWindow.ModelToWindow("); });
        // A display reads three window points (for the object's size, the rotate handle and
        // the mirror handle), each reported where it fails; made again at once, it reads them
        // again.
        EXPECT_EQ(reads, c.madeAgain ? 6 : 3);
        EXPECT_EQ(world.Reports().size(), static_cast<size_t>(reads));
        ASSERT_FALSE(world.Reports().empty());
        for (const host::Report& report : world.Reports()) {
            EXPECT_EQ(report.number, c.error.Number());
            EXPECT_EQ(report.source, "Host");
        }
        const auto state = std::dynamic_pointer_cast<CStateBase>(Current());
        EXPECT_EQ(ucModifyTestAccess::RecoveryPending(*state), c.madeAgain);

        world.ClearReports();
        world.ClearJournal();
        user.Hover(300, 300);
        EXPECT_EQ(world.FindPrefix("SheetWindow.ModelToWindow(") != host::World::kNotFound,
                  c.madeAgain);
        EXPECT_THAT(ReportList(), ::testing::IsEmpty());
        EXPECT_FALSE(ucModifyTestAccess::RecoveryPending(*state));
        user.EndCommand();
    }
}

// A drag step whose window is no sheet window counts for nothing, as one over another
// document's window: the symbol stays where the drag left it, nothing is taken again at the
// release and nothing is committed.
TEST_F(RecoveryRuleTest, ASymbolDragOverSomethingThatIsNoWindowMovesNothing) {
    user.StartCommand();
    user.Select({Object("Boiler")});
    user.DisplayHandles();
    user.Press(At{35, 70});
    ASSERT_EQ(CurrentClass(), "CDragSymbolState");
    world.ClearReports();
    user.MouseDrag(1, 0, 35, 70, platform::igMouseEnterDrag);
    user.MouseDrag(1, 0, 37, 72, platform::igMouseDrag, NoWindow());
    user.MouseDrag(1, 0, 39, 74, platform::igMouseDrag, NoWindow());
    user.MouseDrag(1, 0, 39, 74, platform::igMouseExitDrag, NoWindow());
    user.MouseUp(1, 0, 39, 74, NoWindow());
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_EQ(OriginOf("Boiler"), (host::Point{40, 60}));
    EXPECT_THAT(Commits(), ::testing::IsEmpty());
    EXPECT_THAT(ReportList(), ::testing::IsEmpty());
    EXPECT_EQ(world.FindPrefix("Symbol2d.Move("), host::World::kNotFound);
}

// A label released back in its window after a step over something that is no window lands on
// the last point it was adjusted to, not at the release point: the step that did not count is
// not taken again.
TEST_F(RecoveryRuleTest, ALabelReleasedAfterAStepOverNoWindowLandsOnTheLastAdjustedPoint) {
    user.StartCommand();
    user.Select({Object("Memo")});
    user.DisplayHandles();
    user.Press(At{130, 20});
    ASSERT_EQ(CurrentClass(), "CDragLabelState");
    user.DragTo(At{135, 22});
    user.MouseDrag(1, 0, 150, 30, platform::igMouseDrag, NoWindow());
    user.MouseDrag(1, 0, 140, 25, platform::igMouseExitDrag);
    user.MouseUp(1, 0, 140, 25);
    EXPECT_EQ(CurrentClass(), "CModifyLabelState");
    EXPECT_EQ(OriginOf("Memo"), (host::Point{135, 22}));
}

// Persistent faults that keep a state's set-up from being made: whatever selection changes and
// events come, the live states stay the current one (and a gesture's previous state), and the
// command ends without tearing down a chain of states.
struct PersistentCase {
    const char* name;
    std::vector<const char*> failing;  // every call of each fails
};

void PrintTo(const PersistentCase& c, std::ostream* out) {
    *out << c.name;
}

class BoundedStates : public RecoveryRuleTest,
                      public ::testing::WithParamInterface<PersistentCase> {};

TEST_P(BoundedStates, TheLiveStatesStayBoundedUnderAPersistentFault) {
    const size_t before = ucModifyTestAccess::LiveStates();
    user.StartCommand();
    for (const char* member : GetParam().failing) {
        world.FailMember(member, 0);
    }
    const std::vector<std::function<void()>> events = {
        [&] { user.Hover(45, 65); },
        [&] { user.DisplayHandles(); },
        [&] { user.LocateHandle(45, 65); },
        [&] { user.EraseHandles(); },
    };
    size_t most = 0;
    for (int change = 0; change < 300; ++change) {
        user.Select({Object(change % 2 == 0 ? "Boiler" : "Dial")});
        events[static_cast<size_t>(change) % events.size()]();
        most = std::max(most, ucModifyTestAccess::LiveStates() - before);
    }
    EXPECT_LE(most, 2u);
    user.EndCommand();
    world.ClearFaults();
    EXPECT_EQ(ucModifyTestAccess::LiveStates(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BoundedStates,
    ::testing::Values(PersistentCase{"DragEvents", {"igMouse.DragEvents"}},
                      PersistentCase{"DragEventsAndTheSelectSet",
                                     {"igMouse.DragEvents", "SelectSet.Count"}},
                      PersistentCase{"TheEventHandler", {"IQVServerControl.SetEventHandler"}},
                      PersistentCase{"TheHandleSets", {"Symbol2d.Parameters"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An activation made again asks the factory again: a label without a proxy that holds two
// symbols, selected before the start, whose second drawing object cannot be read at the
// activation, is followed to the last symbol, as without the fault, and the press edits that
// one.
TEST_F(RecoveryRuleTest, AnActivationMadeAgainAsksTheFactoryAgain) {
    const auto sheet = scene.windows.at("W1")->ShownSheet();
    const auto first =
        world.AddSymbol(sheet, "First", {.origin = {200, 200}, .proxyType = 1, .id = "9701"});
    const auto second =
        world.AddSymbol(sheet, "Second", {.origin = {220, 200}, .proxyType = 1, .id = "9702"});
    const auto pair = world.AddSmartLabel(sheet, "Pair", {.held = {first, second}});
    world.SetSelection({pair});
    world.FailMember("DrawingObjects.Item", 2);
    user.StartCommand();
    EXPECT_THAT(ReportList(), ::testing::ElementsAre("440 SymbolFromSmartLabel"));
    user.DisplayHandles();
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_EQ(Current()->SelectedObject(), platform::ObjectPtr(second));
    EXPECT_FALSE(ucModifyTestAccess::FollowPending(*Control()));
    // Later events make nothing again.
    world.ClearJournal();
    user.Hover(300, 300);
    EXPECT_EQ(world.FindPrefix("SmartLabel.DrawingObjects"), host::World::kNotFound);
}

}  // namespace
}  // namespace orvex
