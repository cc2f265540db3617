// The set-up made in steps, as a gesture's press makes it in the stand-in host: a step that a
// host call's failure kept from being made is made at the next try, with the steps after it and
// none before it; an answer of the data ends the set-up there for good; what is no host error at
// all is the system's own and is never made again. Each try reports what it meets once, under
// its own text.
#include "services/staged_set_up.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services/app_services.h"
#include "services/guards.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A press of three steps: a status text, server synchronisation switched on through its guard
// (whose Start reports its own failure and answers it), and a refresh.
class StagedSetUpTest : public testing::CommandFixture {
  protected:
    std::vector<CStagedSetUp::Step> Press() {
        return {[this] { services->App().StatusBar("pressed"); },
                [this] { return guard.Start(services->QVApp()); },
                [this] { services->App().Refresh(); }};
    }
    // How often each step's host call was made since the last call, in step order.
    std::vector<size_t> Calls() {
        std::vector<size_t> counts(3, 0);
        for (const std::string& call : world.Journal()) {
            counts[0] += call == "Application.StatusBar = \"pressed\"";
            counts[1] += call.rfind("IQVServerControl.SetServerSync(", 0) == 0;
            counts[2] += call == "Application.Refresh()";
        }
        world.ClearJournal();
        return counts;
    }
    std::vector<std::string> TakeReports() {
        std::vector<std::string> list = ReportList();
        world.ClearReports();
        return list;
    }

    std::shared_ptr<AppServices> services = NewServices();
    CServerSyncExcursion guard;
};

// Whether the step raised the failure or its work reported it and answered it, the press stops
// there and the next try makes that step and the one after it.
TEST_F(StagedSetUpTest, AFailedStepIsMadeAtTheNextTryWithTheStepsAfterIt) {
    // The failing call, and whether the switch itself was asked for before it failed.
    const std::pair<const char*, size_t> failures[] = {{"IQVServerControl.SetServerSync", 1},
                                                       {"IQVApp.ServerControl", 0}};
    for (const auto& [failing, switched] : failures) {
        SCOPED_TRACE(failing);
        guard.Finish();
        world.ClearJournal();
        world.ClearReports();
        CStagedSetUp press;
        world.FailMember(failing);
        EXPECT_EQ(press.Make("Press", Press()), SetUp::Pending);
        EXPECT_FALSE(press.Whole());
        EXPECT_FALSE(world.ServerSync());
        EXPECT_EQ(Calls(), (std::vector<size_t>{1, switched, 0}));
        EXPECT_THAT(TakeReports(), ElementsAre("440 CServerSyncExcursion::Start"));

        EXPECT_EQ(press.Complete("Move"), SetUp::Whole);
        EXPECT_TRUE(world.ServerSync());
        EXPECT_EQ(Calls(), (std::vector<size_t>{0, 1, 1}));
        // A whole set-up makes nothing more.
        EXPECT_EQ(press.Complete("Move"), SetUp::Whole);
        EXPECT_EQ(Calls(), (std::vector<size_t>{0, 0, 0}));
        EXPECT_THAT(TakeReports(), IsEmpty());
    }
    // A step that raises a failure is reported under the text of the member that tried it.
    guard.Finish();
    CStagedSetUp press;
    world.FailMember("Application.Refresh");
    EXPECT_EQ(press.Make("Press", Press()), SetUp::Pending);
    EXPECT_EQ(press.Complete("Move"), SetUp::Whole);
    EXPECT_THAT(TakeReports(), ElementsAre("440 Press"));
}

// The host answers that its object has no such member: another try would meet it alike. The
// steps after it are never made, nothing is pending and the holder stops there; an answer that
// the step's own work reported leaves the set-up to go on, as that work's caller goes on.
TEST_F(StagedSetUpTest, AnAnswerOfTheDataEndsTheSetUpThereForGood) {
    const platform::Error noSuchMember(platform::err::kNotSupported, "", "Host");
    CStagedSetUp press;
    world.FailMember("Application.StatusBar", 1, noSuchMember);
    EXPECT_EQ(press.Make("Press", Press()), SetUp::EndedByData);
    EXPECT_TRUE(press.Whole());
    EXPECT_EQ(Calls(), (std::vector<size_t>{1, 0, 0}));
    EXPECT_EQ(press.Complete("Move"), SetUp::Whole);
    EXPECT_EQ(Calls(), (std::vector<size_t>{0, 0, 0}));
    EXPECT_THAT(TakeReports(), ElementsAre("438 Press"));

    world.FailMember("IQVServerControl.SetServerSync", 1, noSuchMember);
    EXPECT_EQ(press.Make("Press", Press()), SetUp::Whole);
    EXPECT_EQ(Calls(), (std::vector<size_t>{1, 1, 1}));
    EXPECT_FALSE(world.ServerSync());
    EXPECT_THAT(TakeReports(), ElementsAre("438 CServerSyncExcursion::Start"));
}

// An exception that is no host error (out of memory, an internal error of the system) is the
// system's own: reported once, as 7 or 51, and the set-up does not wait to make that step again.
TEST_F(StagedSetUpTest, WhatIsNoHostErrorIsNeverMadeAgain) {
    struct Case {
        const char* name;
        void (*raise)();
        const char* report;
    };
    const Case cases[] = {
        {"OutOfMemory", [] { throw std::bad_alloc(); }, "7 Press"},
        {"InternalError", [] { throw std::logic_error("no such step"); }, "51 Press"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStagedSetUp press;
        std::vector<CStagedSetUp::Step> steps = Press();
        steps.insert(steps.begin() + 1, [raise = c.raise] { raise(); });
        EXPECT_EQ(press.Make("Press", std::move(steps)), SetUp::EndedByData);
        EXPECT_EQ(press.Complete("Move"), SetUp::Whole);
        EXPECT_EQ(Calls(), (std::vector<size_t>{1, 0, 0}));
        EXPECT_THAT(TakeReports(), ElementsAre(c.report));
    }
}

// Each try that fails again is reported once, under the text of the member that tried, with the
// help the caller chose; the failed step is the first one tried each time.
TEST_F(StagedSetUpTest, AStepThatKeepsFailingIsReportedOnceAtEachTryUnderThatTrysText) {
    CStagedSetUp press;
    world.FailMember("Application.Refresh", 0,
                     platform::Error(480, "Step failed", "Host", "steps.hlp", 9));
    EXPECT_EQ(press.Make("Press", Help::FromError, Press()), SetUp::Pending);
    EXPECT_EQ(press.Complete("Move"), SetUp::Pending);
    EXPECT_EQ(press.Complete("Move", Help::FromError), SetUp::Pending);
    ASSERT_EQ(world.Reports().size(), 3u);
    EXPECT_EQ(world.Reports()[0].helpFile, "steps.hlp");
    EXPECT_EQ(world.Reports()[0].helpContext, 9);
    EXPECT_EQ(world.Reports()[1].helpFile, "");
    EXPECT_EQ(world.Reports()[1].helpContext, 0);
    EXPECT_EQ(world.Reports()[2].helpFile, "steps.hlp");
    EXPECT_THAT(TakeReports(), ElementsAre("480 Press", "480 Move", "480 Move"));
    world.ClearFaults();
    EXPECT_EQ(press.Complete("Release"), SetUp::Whole);
    EXPECT_EQ(Calls(), (std::vector<size_t>{1, 1, 4}));
    EXPECT_THAT(TakeReports(), IsEmpty());
}

TEST_F(StagedSetUpTest, NothingIsPendingBeforeAnySetUpOrAfterAnEmptyOne) {
    CStagedSetUp press;
    EXPECT_TRUE(press.Whole());
    EXPECT_EQ(press.Complete("Move"), SetUp::Whole);
    EXPECT_EQ(press.Make("Press", {}), SetUp::Whole);
    EXPECT_TRUE(press.Whole());
    EXPECT_THAT(TakeReports(), IsEmpty());
}

// A new press forgets what the last one left pending: only its own steps are made, and a later
// Complete makes nothing of the old ones.
TEST_F(StagedSetUpTest, MakeAnewForgetsTheStepsLeftPending) {
    CStagedSetUp press;
    world.FailMember("IQVServerControl.SetServerSync");
    EXPECT_EQ(press.Make("Press", Press()), SetUp::Pending);
    EXPECT_EQ(press.Make("Press", {[this] { services->App().Refresh(); }}), SetUp::Whole);
    EXPECT_EQ(press.Complete("Move"), SetUp::Whole);
    EXPECT_FALSE(world.ServerSync());
    EXPECT_EQ(Calls(), (std::vector<size_t>{1, 1, 1}));
}

}  // namespace
}  // namespace orvex
