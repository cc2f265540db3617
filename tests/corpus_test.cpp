// The fault-free corpus (tests/corpus.h): kCorpusScripts generated session scripts, played with
// no host call failing through the sweeps' SessionChecker, which checks after every event and
// action. Without a failure nothing is made again, so after every event and action each script
// is also held to this: no state has a set-up pending or anything to make good
// (ucModifyTestAccess::RecoveryPending, for the current state and for the state a gesture hands
// back to), the control has no selection event to follow again (FollowPending), the states alive
// are the current one and a gesture's previous one, and every report comes from the work of the
// event that made it: no later event of the same action makes it again.
//
// The corpus is cut into slices of kSliceScripts seeds that ctest runs side by side; each slice
// also reaches every gesture and uses every verb, scene name and odd coordinate. A finding names
// the seed and the line of the action after which the check failed, and prints the script as
// played up to that action (a slice stops after three such scripts). To watch it, or any other
// script, again:
//
//   build/tools/orvex-session FILE                          the transcript
//   ORVEX_CORPUS_SCRIPT=FILE build/tests/orvex_tests --gtest_filter=Corpus.ChecksTheScript*
//                                                           the same checks (skipped unset)
//
// To compare what two versions of the system do without a failure, write the corpus out and
// play it with each version's runner:
//
//   ORVEX_CORPUS_DIR=/tmp/corpus build/tests/orvex_tests --gtest_filter=Corpus.WritesItsScripts*
//   for f in /tmp/corpus/*.script; do
//       old/tools/orvex-session "$f" > "${f%.script}.old"
//       new/tools/orvex-session "$f" > "${f%.script}.new"
//   done
//   for f in /tmp/corpus/*.old; do diff -u "$f" "${f%.old}.new"; done
//
// The test writes corpus-0001.script to corpus-NNNN.script into that directory (made when
// missing); without ORVEX_CORPUS_DIR it is skipped. The scripts are those of the version that
// writes them: a line aims at the handles that version shows.
#include "tests/corpus.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command/state_base.h"
#include "command/uc_modify.h"
#include "tests/sweep.h"
#include "tests/test_access.h"
#include "tools/session.h"

namespace orvex::session {
namespace {

constexpr uint32_t kSliceScripts = 100;
static_assert(kCorpusScripts % kSliceScripts == 0);

// The gestures the corpus is to reach: the symbol's move, scale, stretch, turn and reflection,
// the label's drag, the arrow's slide and the leader-vertex edit.
const std::vector<std::string> kGestures = {
    "CDragSymbolState",   "CScaleSymbolState", "CParameterState", "CRotateSymbolState",
    "CMirrorSymbolState", "CDragLabelState",   "CDragArrowState", "CMoveLeaderVertex"};

// What playing one script came to.
struct PlayedScript {
    std::string text;                        // as played, up to the action whose checks failed
    int failedLine = 0;                      // that action's line (0: every check held)
    size_t actions = 0;                      // actions played
    size_t reports = 0;                      // reports made
    std::map<std::string, size_t> gestures;  // each gesture state, how many times it began
};

// The checks of a fault-free run beyond the SessionChecker's, after each event and action.
class FaultFreeChecks {
  public:
    explicit FaultFreeChecks(Session& session)
        : session_(session), statesBefore_(ucModifyTestAccess::LiveStates()) {}

    bool Failed() const { return failed_; }

    // After an event or an action: nothing to make good, nothing to follow again, no state more.
    void Check(const std::string& where, PlayedScript& played) {
        const auto control = std::dynamic_pointer_cast<ucModify>(session_.User().Control());
        const StatePtr state = control ? control->CurrentState() : nullptr;
        const auto base = std::dynamic_pointer_cast<CStateBase>(state);
        const auto gesture = std::dynamic_pointer_cast<CGestureStateBase>(state);
        const std::string name = base ? std::string(base->ClassText()) : std::string();
        if (gesture && gesture.get() != lastGesture_) {
            ++played.gestures[name];
        }
        lastGesture_ = gesture.get();
        if (control) {
            Expect(!ucModifyTestAccess::FollowPending(*control), where,
                   "a selection event waits to be followed again");
        }
        if (base) {
            Expect(!ucModifyTestAccess::RecoveryPending(*base), where,
                   name + " has something to make good" +
                       (ucModifyTestAccess::SetUpPending(*base) ? " (its set-up is pending)" : ""));
        }
        const auto previous =
            gesture
                ? std::dynamic_pointer_cast<CStateBase>(ucModifyTestAccess::PreviousState(*gesture))
                : nullptr;
        if (previous) {
            Expect(!ucModifyTestAccess::RecoveryPending(*previous), where,
                   "the state " + name + " hands back to, " + std::string(previous->ClassText()) +
                       ", has something to make good");
        }
        const size_t expected = (state ? 1 : 0) + (previous ? 1 : 0);
        const size_t live = ucModifyTestAccess::LiveStates() - statesBefore_;
        Expect(live == expected, where,
               std::to_string(live) + " states live, " + std::to_string(expected) + " expected");
    }

    // After each event: where its reports end.
    void EventEnded() { eventEnds_.push_back(session_.World().Reports().size()); }

    // At the end of an action, for the reports it made from from on: none is made again in a
    // later event of the action (without a failure nothing is left over for a later event to
    // make again). One event may make a report several times: its own work may meet the same
    // answer of the data at several points.
    void CheckReports(const std::string& where, size_t from) {
        const auto& reports = session_.World().Reports();
        std::map<std::string, size_t> eventOf;
        size_t event = 0;
        for (size_t i = from; i < reports.size(); ++i) {
            while (event < eventEnds_.size() && eventEnds_[event] <= i) {
                ++event;
            }
            const std::string made = reports[i].Describe();
            const auto [first, inserted] = eventOf.emplace(made, event);
            Expect(inserted || first->second == event, where,
                   "the report '" + made + "' is made again in a later event of the action");
        }
        eventEnds_.clear();
    }

  private:
    void Expect(bool condition, const std::string& where, const std::string& what) {
        if (!condition && !failed_) {
            failed_ = true;
            ADD_FAILURE() << "no fault, " << where << ": " << what;
        }
    }

    Session& session_;
    size_t statesBefore_;
    bool failed_ = false;
    // The gesture current at the last check (only compared: holding it would keep it alive).
    const CGestureStateBase* lastGesture_ = nullptr;
    // The reports made by the end of each event of the action being played.
    std::vector<size_t> eventEnds_;
};

// Plays a session as PlaySwept plays a body without a fault (a SessionChecker after every event
// and action), with the fault-free checks after each; what it came to goes to played.
class CheckedPlay final : public CorpusPlayer {
  public:
    explicit CheckedPlay(PlayedScript& played) : played_(played) {}

    void Begin(Session& session) override {
        session_ = &session;
        checker_.emplace(session, Fault{});
        checks_.emplace(session);
        session.User().SetAfterEvent([this] {
            const std::string where = acting_ + ", after " + session_->User().Events().back();
            checker_->Check(where);
            checks_->Check(where, played_);
            checks_->EventEnded();
        });
    }

    // Plays one action; false when a check failed after it (the failing line is noted).
    bool Play(const Action& action) override {
        acting_ = "line " + std::to_string(action.line) + " '" + action.text + "'";
        const size_t reportsBefore = session_->World().Reports().size();
        checker_->BeginAction(index_++);
        bool escaped = false;
        try {
            session_->PlayQuietly({action});
        } catch (const std::exception& error) {
            escaped = true;
            ADD_FAILURE() << "no fault, " << acting_ << ": escaped: " << error.what();
        } catch (...) {
            escaped = true;
            ADD_FAILURE() << "no fault, " << acting_ << ": something escaped";
        }
        checker_->Check(acting_);
        checks_->Check(acting_, played_);
        checks_->CheckReports(acting_, reportsBefore);
        checker_->EndAction();
        ++played_.actions;
        if (checker_->Failed() || checks_->Failed() || escaped) {
            played_.failedLine = action.line;
            return false;
        }
        return true;
    }

    void End() override {
        session_->User().SetAfterEvent({});
        played_.reports = session_->World().Reports().size();
        checks_.reset();
        checker_.reset();
        session_ = nullptr;
    }

  private:
    PlayedScript& played_;
    Session* session_ = nullptr;
    std::optional<SessionChecker> checker_;
    std::optional<FaultFreeChecks> checks_;
    std::string acting_;
    size_t index_ = 0;
};

// Writes and plays the script of a seed with the checks, and stops after the first action whose
// checks failed.
PlayedScript PlayChecked(uint32_t seed) {
    PlayedScript played;
    CheckedPlay play(played);
    try {
        played.text = WriteCorpusScript(seed, play);
    } catch (const std::logic_error& error) {
        ADD_FAILURE() << "corpus script " << seed << " cannot be written: " << error.what();
        played.failedLine = -1;
    }
    return played;
}

struct Slice {
    uint32_t first = 1;
    uint32_t last = kSliceScripts;
};

void PrintTo(const Slice& slice, std::ostream* out) {
    *out << "corpus scripts " << slice.first << " to " << slice.last;
}

std::vector<Slice> Slices() {
    std::vector<Slice> slices;
    for (uint32_t first = 1; first <= kCorpusScripts; first += kSliceScripts) {
        slices.push_back({first, first + kSliceScripts - 1});
    }
    return slices;
}

// Every word of a script's lines.
std::set<std::string> Words(const std::string& text) {
    std::set<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.insert(word);
    }
    return words;
}

class CorpusSlice : public ::testing::TestWithParam<Slice> {};

// Each slice plays its scripts and, taken whole, reaches every gesture and uses every verb,
// every name of the scene and every odd coordinate, so that no slice checks less than it seems.
TEST_P(CorpusSlice, PlaysWithoutFaultAndMakesNothingAgain) {
    const Slice& slice = GetParam();
    size_t actions = 0;
    size_t reports = 0;
    size_t failures = 0;
    std::map<std::string, size_t> gestures;
    std::set<std::string> words;
    for (uint32_t seed = slice.first; seed <= slice.last && failures < 3; ++seed) {
        const PlayedScript played = PlayChecked(seed);
        actions += played.actions;
        reports += played.reports;
        for (const auto& [gesture, times] : played.gestures) {
            gestures[gesture] += times;
        }
        const std::set<std::string> used = Words(played.text);
        words.insert(used.begin(), used.end());
        if (played.failedLine != 0) {
            ++failures;
            ADD_FAILURE() << "corpus script " << seed << " failed its checks after line "
                          << played.failedLine << "; the script as played:\n"
                          << played.text;
        }
    }
    std::string reached;
    for (const std::string& gesture : kGestures) {
        reached += " " + gesture + " " + std::to_string(gestures[gesture]);
    }
    std::printf("corpus scripts %u to %u: %zu actions, %zu reports; gestures begun:%s\n",
                slice.first, slice.last, actions, reports, reached.c_str());
    if (failures > 0) {
        return;  // the scripts that failed were cut short: what they did not reach is no finding
    }
    for (const std::string& gesture : kGestures) {
        EXPECT_GT(gestures[gesture], 0u) << "no script of the slice reaches " << gesture;
    }
    Session session;
    const Scene& scene = session.GetScene();
    for (const auto& [name, object] : scene.objects) {
        EXPECT_TRUE(words.count(name)) << "no script of the slice names " << name;
    }
    for (const auto& [name, window] : scene.windows) {
        EXPECT_TRUE(words.count(name)) << "no script of the slice names " << name;
    }
    for (const std::string& verb : CorpusVerbs()) {
        EXPECT_TRUE(words.count(verb)) << "no script of the slice plays " << verb;
    }
    for (const std::string& odd : OddCoordinates()) {
        EXPECT_TRUE(words.count(odd)) << "no script of the slice has the coordinate " << odd;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusSlice, ::testing::ValuesIn(Slices()),
                         [](const ::testing::TestParamInfo<Slice>& info) {
                             return "Scripts" + std::to_string(info.param.first) + "to" +
                                    std::to_string(info.param.last);
                         });

// A seed makes one script, whoever plays it: the checked play writes what the quiet play (and so
// the written-out corpus) writes, up to where a check failed, and a second run writes it again.
// Seeds make different scripts.
TEST(Corpus, ASeedMakesOneScript) {
    for (const uint32_t seed : {1u, 2u, kCorpusScripts}) {
        const std::string quiet = CorpusScript(seed);
        EXPECT_EQ(CorpusScript(seed), quiet) << "seed " << seed;
        std::string checked;
        {
            // What the checks find is the slices' to report.
            ::testing::TestPartResultArray findings;
            const ::testing::ScopedFakeTestPartResultReporter swallow(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &findings);
            checked = PlayChecked(seed).text;
        }
        EXPECT_FALSE(checked.empty()) << "seed " << seed;
        EXPECT_EQ(checked, quiet.substr(0, checked.size())) << "seed " << seed;
    }
    EXPECT_NE(CorpusScript(1), CorpusScript(2));
}

// The runner takes the written-out scripts as they are.
TEST(Corpus, TheRunnerPlaysAScriptAsWritten) {
    const std::string text = CorpusScript(3);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunScript(text, out, err), kExitOk) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_FALSE(out.str().empty());
}

// Writes the corpus where ORVEX_CORPUS_DIR names (see the top of this file).
TEST(Corpus, WritesItsScriptsWhereOrvexCorpusDirSays) {
    const char* directory = std::getenv("ORVEX_CORPUS_DIR");
    if (directory == nullptr || *directory == '\0') {
        GTEST_SKIP() << "ORVEX_CORPUS_DIR is not set";
    }
    std::filesystem::create_directories(directory);
    for (uint32_t seed = 1; seed <= kCorpusScripts; ++seed) {
        char name[32];
        std::snprintf(name, sizeof name, "corpus-%04u.script", seed);
        const std::filesystem::path path = std::filesystem::path(directory) / name;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << CorpusScript(seed);
        ASSERT_TRUE(file.good()) << "cannot write " << path;
    }
}

// Plays the script ORVEX_CORPUS_SCRIPT names with the corpus's checks (see the top of this file).
TEST(Corpus, ChecksTheScriptOrvexCorpusScriptNames) {
    const char* path = std::getenv("ORVEX_CORPUS_SCRIPT");
    if (path == nullptr || *path == '\0') {
        GTEST_SKIP() << "ORVEX_CORPUS_SCRIPT is not set";
    }
    const std::optional<std::string> text = ReadScriptFile(path);
    ASSERT_TRUE(text) << "cannot read " << path;
    const ParseResult parsed = ParseScript(*text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    Session session;
    ASSERT_EQ(session.Check(parsed.actions), "");
    PlayedScript played;
    CheckedPlay play(played);
    play.Begin(session);
    for (const Action& action : parsed.actions) {
        if (!play.Play(action)) {
            ADD_FAILURE() << path << " failed its checks after line " << played.failedLine;
            break;
        }
    }
    play.End();
}

}  // namespace
}  // namespace orvex::session
