// The set-up made in steps: what Make and Complete answer for each kind of step, which steps they
// run, what they report and under which text, and what stays pending for the next try.
#include "services/staged_set_up.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"

namespace orvex {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A failure of the host, marked as the door of host calls marks what a failing call raises, with
// a help file of its own to tell which reports carry it, and an answer of the system's own code
// about the data (raised outside any host call).
platform::Error StepFault() {
    platform::Error fault(480, "Step failed", "Host", "steps.hlp", 9);
    fault.MarkRaisedInHostCall();
    return fault;
}
platform::Error DataAnswer() {
    return platform::Error(platform::err::kOverflow);
}

// How the middle one of three steps answers the first time it runs; every later run is made.
enum class Middle {
    AnswersNothing,
    AnswersMade,
    RaisesAFailure,
    RaisesData,
    RaisesOutOfMemory,
    RaisesAnInternalError,
    AnswersFailed,
    AnswersAnswered,
};

struct KindCase {
    const char* name;
    Middle middle;
    Outcome made;  // Make's answer
    bool whole;    // Whole() after it
    std::vector<std::string> ranByMake;
    std::vector<std::string> reportsOfMake;
    // What a Complete after it runs; it always answers Made, as the middle step is made then.
    std::vector<std::string> ranByComplete;
};

const KindCase kKinds[] = {
    {"AnswersNothing",
     Middle::AnswersNothing,
     Outcome::Made,
     true,
     {"first", "middle", "last"},
     {},
     {}},
    {"AnswersMade", Middle::AnswersMade, Outcome::Made, true, {"first", "middle", "last"}, {}, {}},
    // The set-up reports what a step raises, under its own procedure text; a failure is made
    // again with the steps after it.
    {"RaisesAFailure",
     Middle::RaisesAFailure,
     Outcome::Failed,
     false,
     {"first", "middle"},
     {"480 Press"},
     {"middle", "last"}},
    // An answer of the data ends the set-up there: the steps after it are given up, nothing is
    // pending, and the holder stops as the answer stops it.
    {"RaisesData",
     Middle::RaisesData,
     Outcome::Answered,
     true,
     {"first", "middle"},
     {"6 Press"},
     {}},
    // What is no host error at all is the system's own: reported once, as out of memory (7) or
    // an internal error (51), and never made again.
    {"RaisesOutOfMemory",
     Middle::RaisesOutOfMemory,
     Outcome::Answered,
     true,
     {"first", "middle"},
     {"7 Press"},
     {}},
    {"RaisesAnInternalError",
     Middle::RaisesAnInternalError,
     Outcome::Answered,
     true,
     {"first", "middle"},
     {"51 Press"},
     {}},
    // A step that answers Failed has reported why itself: the set-up adds nothing.
    {"AnswersFailed",
     Middle::AnswersFailed,
     Outcome::Failed,
     false,
     {"first", "middle"},
     {},
     {"middle", "last"}},
    // A step that reported an answer of the data itself goes on as its caller would.
    {"AnswersAnswered",
     Middle::AnswersAnswered,
     Outcome::Made,
     true,
     {"first", "middle", "last"},
     {},
     {}},
};

class StagedSetUpTest : public ::testing::Test {
  protected:
    // A step that records its name each time it runs.
    CStagedSetUp::Step Recorded(std::string name) {
        return [this, name] { ran.push_back(name); };
    }
    // The middle step: it answers as the case says the first time, and is made after.
    CStagedSetUp::Step MiddleStep(Middle middle) {
        const auto first = [this] {
            ran.emplace_back("middle");
            return ++middleRuns == 1;
        };
        switch (middle) {
            case Middle::AnswersNothing:
                return [first] { first(); };
            case Middle::AnswersMade:
                return [first] {
                    first();
                    return Outcome::Made;
                };
            case Middle::RaisesAFailure:
                return [first] {
                    if (first()) {
                        throw StepFault();
                    }
                };
            case Middle::RaisesData:
                return [first] {
                    if (first()) {
                        throw DataAnswer();
                    }
                };
            case Middle::RaisesOutOfMemory:
                return [first] {
                    if (first()) {
                        throw std::bad_alloc();
                    }
                };
            case Middle::RaisesAnInternalError:
                return [first] {
                    if (first()) {
                        throw std::logic_error("no such step");
                    }
                };
            case Middle::AnswersFailed:
                return [first] { return first() ? Outcome::Failed : Outcome::Made; };
            case Middle::AnswersAnswered:
                return [first] { return first() ? Outcome::Answered : Outcome::Made; };
        }
        return [] {};
    }
    // "number procedure" of every report since the last call, which forgets them.
    std::vector<std::string> TakeReports() {
        std::vector<std::string> list;
        for (const auto& report : world.Reports()) {
            list.push_back(std::to_string(report.number) + " " + report.procedure);
        }
        world.ClearReports();
        return list;
    }
    std::vector<std::string> TakeRan() { return std::exchange(ran, {}); }

    host::World world;
    std::vector<std::string> ran;
    int middleRuns = 0;
};

class StepKind : public StagedSetUpTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(StepKind, MakeRunsUpToTheFirstPendingStepAndCompleteResumesThere) {
    const KindCase& c = GetParam();
    CStagedSetUp setUp;
    EXPECT_EQ(setUp.Make("Press", {Recorded("first"), MiddleStep(c.middle), Recorded("last")}),
              c.made);
    EXPECT_EQ(setUp.Whole(), c.whole);
    EXPECT_EQ(TakeRan(), c.ranByMake);
    EXPECT_EQ(TakeReports(), c.reportsOfMake);

    // The steps made already are not made again; a whole set-up makes no call.
    EXPECT_EQ(setUp.Complete("Move"), Outcome::Made);
    EXPECT_TRUE(setUp.Whole());
    EXPECT_EQ(TakeRan(), c.ranByComplete);
    EXPECT_THAT(TakeReports(), IsEmpty());
    EXPECT_EQ(setUp.Complete("Move"), Outcome::Made);
    EXPECT_THAT(TakeRan(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, StepKind, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.name);
                         });

// Each try that fails again is reported once, under the text of the member that tried, with the
// help the caller chose; the failed step is the first one tried each time.
TEST_F(StagedSetUpTest, AStepThatKeepsFailingIsReportedOnceAtEachTryUnderThatTrysText) {
    CStagedSetUp setUp;
    int failures = 3;
    const auto failing = [&] {
        ran.emplace_back("failing");
        if (failures-- > 0) {
            throw StepFault();
        }
    };
    EXPECT_EQ(setUp.Make("Press", Help::FromError, {Recorded("first"), failing}), Outcome::Failed);
    EXPECT_EQ(setUp.Complete("Move"), Outcome::Failed);
    EXPECT_EQ(setUp.Complete("Move", Help::FromError), Outcome::Failed);
    ASSERT_EQ(world.Reports().size(), 3u);
    EXPECT_EQ(world.Reports()[0].helpFile, "steps.hlp");
    EXPECT_EQ(world.Reports()[0].helpContext, 9);
    EXPECT_EQ(world.Reports()[1].helpFile, "");
    EXPECT_EQ(world.Reports()[1].helpContext, 0);
    EXPECT_EQ(world.Reports()[2].helpFile, "steps.hlp");
    EXPECT_THAT(TakeReports(), ElementsAre("480 Press", "480 Move", "480 Move"));
    EXPECT_EQ(setUp.Complete("Release"), Outcome::Made);
    EXPECT_THAT(TakeRan(), ElementsAre("first", "failing", "failing", "failing", "failing"));
    EXPECT_THAT(TakeReports(), IsEmpty());
}

TEST_F(StagedSetUpTest, NothingIsPendingBeforeAnySetUpOrAfterAnEmptyOne) {
    CStagedSetUp setUp;
    EXPECT_TRUE(setUp.Whole());
    EXPECT_EQ(setUp.Complete("Move"), Outcome::Made);
    EXPECT_EQ(setUp.Make("Press", {}), Outcome::Made);
    EXPECT_TRUE(setUp.Whole());
    EXPECT_THAT(TakeReports(), IsEmpty());
}

// A new press forgets what the last one left pending: only its own steps are made, and a later
// Complete makes nothing of the old ones.
TEST_F(StagedSetUpTest, MakeAnewForgetsTheStepsLeftPending) {
    CStagedSetUp setUp;
    EXPECT_EQ(setUp.Make("Press", {Recorded("old first"), [] { return Outcome::Failed; },
                                   Recorded("old last")}),
              Outcome::Failed);
    EXPECT_FALSE(setUp.Whole());
    EXPECT_EQ(setUp.Make("Press", {Recorded("new")}), Outcome::Made);
    EXPECT_EQ(setUp.Complete("Move"), Outcome::Made);
    EXPECT_THAT(TakeRan(), ElementsAre("old first", "new"));

    // And a new set-up that fails is resumed at its own failed step.
    EXPECT_EQ(setUp.Make("Press", {Recorded("again"), MiddleStep(Middle::AnswersFailed)}),
              Outcome::Failed);
    EXPECT_EQ(setUp.Complete("Move"), Outcome::Made);
    EXPECT_THAT(TakeRan(), ElementsAre("again", "middle", "middle"));
    EXPECT_THAT(TakeReports(), IsEmpty());
}

}  // namespace
}  // namespace orvex
