// The session runner end to end: scripts and their transcripts, malformed scripts, and the
// sweeps that fail host calls of every session and check what every session must keep.
#include "tools/session.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string_view>
#include <tuple>
#include <utility>

#include "command/uc_modify.h"
#include "services/app_services.h"
#include "services/document_services.h"
#include "tests/sweep.h"

namespace orvex::session {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Transcript(const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunScript(script, out, err), kExitOk) << err.str();
    return out.str();
}

// Every session script: its transcript is checked against the one on file, and the sweeps
// play it. "builtin" is the runner's own script.
const std::vector<std::string> kSessionScripts = {
    "builtin",         "failures",    "events",      "surface",       "symbol_move",
    "label_connector", "label_plain", "arrow_slide", "arrow_against", "leaders",
    "leader_vertex",   "scale",       "rotate",      "ended_symbol",  "ended_label",
    "data_answers",    "release_away"};

// Scripts that play a road with one of its host calls made to fail (their own "fail" lines):
// their transcripts are checked; the sweeps play the roads without them.
const std::vector<std::string> kFaultScripts = {"reliability", "half_made", "settings", "made_good",
                                                "made_whole"};

std::vector<std::string> AllScripts() {
    std::vector<std::string> all = kSessionScripts;
    all.insert(all.end(), kFaultScripts.begin(), kFaultScripts.end());
    return all;
}

std::string ScriptText(const std::string& name) {
    return name == "builtin" ? BuiltInScript()
                             : ReadFile(std::string(ORVEX_SCRIPTS_DIR) + "/" + name + ".script");
}

std::string ScriptName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

class ScriptTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptTest, TheTranscriptIsTheOneOnFile) {
    EXPECT_EQ(Transcript(ScriptText(GetParam())),
              ReadFile(std::string(ORVEX_SCRIPTS_DIR) + "/" + GetParam() + ".expected"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, ::testing::ValuesIn(AllScripts()), ScriptName);

TEST(SessionScript, AMalformedLineIsNamedWithItsNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"start\njump 1 2\n", "line 2: unknown action 'jump'"},
        {"# note\n\npick Pump 1\n", "line 3: expected 'pick NAME X Y', got 'pick Pump 1'"},
        {"down one 2\n", "line 1: expected 'down X Y [BUTTON]', got 'down one 2'"},
        {"move 1 2 3\n", "line 1: expected 'move X Y', got 'move 1 2 3'"},
        {"start\nselect Pump Nobody\n", "line 2: no object or window named 'Nobody'"},
        {"window Pump\n", "line 1: 'Pump' is no window"},
        // Whole numbers within their fields' ranges, nothing else.
        {"down 1 2 1.5\n", "line 1: BUTTON must be a whole number from -32768 to 32767, got '1.5'"},
        {"up 1 2 40000\n",
         "line 1: BUTTON must be a whole number from -32768 to 32767, got '40000'"},
        {"before-handle Pump 3e9\n",
         "line 1: ID must be a whole number from -2147483648 to 2147483647, got '3e9'"},
        {"cursor Pump nan\n",
         "line 1: ID must be a whole number from -2147483648 to 2147483647, got 'nan'"},
        {"drag 3 1 1\n", "line 1: STATE must be a whole number from 0 to 2, got '3'"},
        {"drag -inf 1 1\n", "line 1: STATE must be a whole number from 0 to 2, got '-inf'"},
        {"fail SelectSet.Count 0.5\n",
         "line 1: NTH must be a whole number from 0 to 2147483647, got '0.5'"},
        {"fail SelectSet.Count -1\n",
         "line 1: NTH must be a whole number from 0 to 2147483647, got '-1'"},
        // Whole numbers are decimal digits with a sign at most, even where strtod reads more.
        {"down 1 2 0x10\n",
         "line 1: BUTTON must be a whole number from -32768 to 32767, got '0x10'"},
        {"up 1 2 1e3\n", "line 1: BUTTON must be a whole number from -32768 to 32767, got '1e3'"},
        {"press 1 2 1.0\n",
         "line 1: BUTTON must be a whole number from -32768 to 32767, got '1.0'"},
        {"cursor Pump inf\n",
         "line 1: ID must be a whole number from -2147483648 to 2147483647, got 'inf'"},
        {"before-handle Pump 0x7fffffff\n",
         "line 1: ID must be a whole number from -2147483648 to 2147483647, got '0x7fffffff'"},
        {"drag +1. 1 1\n", "line 1: STATE must be a whole number from 0 to 2, got '+1.'"},
        {"drag 1e0 1 1\n", "line 1: STATE must be a whole number from 0 to 2, got '1e0'"},
        {"fail SelectSet.Count 2E1\n",
         "line 1: NTH must be a whole number from 0 to 2147483647, got '2E1'"},
        {"down 1 2 " + std::string(70, '9') + "\n",
         "line 1: BUTTON must be a whole number from -32768 to 32767, got '" +
             std::string(60, '9') + "...'"},
        // A byte order mark is skipped at the very start only; the lines keep their numbers.
        {"\xEF\xBB\xBFjump\n", "line 1: unknown action 'jump'"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFstart\n", "line 1: unknown action '\xEF\xBB\xBFstart'"},
        {"start\n\xEF\xBB\xBF"
         "end\n",
         "line 2: unknown action '\xEF\xBB\xBF"
         "end'"},
        // What the script wrote is cut to a readable length and its control bytes are escaped,
        // so the message is one printable line.
        {std::string(70, 'j') + "\n", "line 1: unknown action '" + std::string(60, 'j') + "...'"},
        {"\x01jump\x7f\n", "line 1: unknown action '\\x01jump\\x7F'"},
        {"move\t1 2\r3\r\n", "line 1: expected 'move X Y', got 'move\\x091 2\\x0D3'"},
        {"move 1 2 3" + std::string(60, ' ') + "\n",
         "line 1: expected 'move X Y', got 'move 1 2 3" + std::string(50, ' ') + "...'"},
        {"select Pump \x1b[2J\n", "line 1: no object or window named '\\x1B[2J'"},
        {"select " + std::string(61, 'P') + "\n",
         "line 1: no object or window named '" + std::string(60, 'P') + "...'"},
        {"fail Select\x02Set.Count\n",
         "line 1: MEMBER must be Class.Member, got 'Select\\x02Set.Count'"},
        {"start\nfail SelectSet." + std::string(60, 'C') + "\nend\n",
         "line 2: MEMBER 'SelectSet." + std::string(50, 'C') +
             "...' is no host member that the session calls after this line"},
        {"click cmd\x1b\n", "line 1: BUTTON must be one of the control's buttons, got 'cmd\\x1B'"},
        // Names the host and the control do not have.
        {"fail Count\n", "line 1: MEMBER must be Class.Member, got 'Count'"},
        {"start\nfail SelectSet.Cuont\nselect Pump Valve\nend\n",
         "line 2: MEMBER 'SelectSet.Cuont' is no host member that the session calls after this "
         "line"},
        {"start\nclick cmdNothing\n",
         "line 2: BUTTON must be one of the control's buttons, got 'cmdNothing'"},
    };
    for (const auto& [script, message] : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunScript(script, out, err), kExitBadScript) << script;
        EXPECT_EQ(err.str(), "orvex-session: " + message + "\n");
        EXPECT_EQ(out.str(), "");
    }
}

TEST(SessionScript, WholeNumbersAreDecimalAndCoordinatesAnyNumber) {
    const std::vector<std::pair<std::string, std::vector<double>>> cases = {
        {"down 1 2 -1", {1, 2, -1}},
        {"up 1 2 +2", {1, 2, 2}},
        {"press 1 2 007", {1, 2, 7}},
        {"down 1 2 -32768", {1, 2, -32768}},
        {"up 1 2 32767", {1, 2, 32767}},
        {"cursor Pump -2147483648", {-2147483648.0}},
        {"drag +0 1 1", {0, 1, 1}},
        {"fail SelectSet.Count 2147483647", {2147483647}},
        // Coordinates take whatever strtod reads.
        {"move 0x10 1e3", {16, 1000}},
        {"locate -1.5 +.25", {-1.5, 0.25}},
        {"drag 2 1E-1 -0X1p4", {2, 0.1, -16}},
    };
    for (const auto& [line, numbers] : cases) {
        const ParseResult parsed = ParseScript(line + "\n");
        ASSERT_TRUE(parsed.ok()) << line << ": " << parsed.error;
        ASSERT_EQ(parsed.actions.size(), 1u);
        EXPECT_EQ(parsed.actions[0].numbers, numbers) << line;
    }
}

TEST(SessionScript, AByteOrderMarkAtTheStartIsSkipped) {
    const std::string plain = "start\nselect Pump\nhover 10 10\nend\n";
    const std::vector<std::string> cases = {
        "\xEF\xBB\xBF" + plain,
        "\xEF\xBB\xBF# a note\r\nstart\r\nselect Pump\r\nhover 10 10\r\nend\r\n",
        "\xEF\xBB\xBF\nstart\nselect Pump\nhover 10 10\nend",
    };
    const std::string expected = Transcript(plain);
    ASSERT_FALSE(expected.empty());
    for (const std::string& script : cases) {
        EXPECT_EQ(Transcript(script), expected) << script;
    }
    const ParseResult parsed = ParseScript(
        "\xEF\xBB\xBF"
        "start\n\nend\n");
    ASSERT_EQ(parsed.actions.size(), 2u);
    EXPECT_EQ(parsed.actions[0].line, 1);
    EXPECT_EQ(parsed.actions[0].text, "start");
    EXPECT_EQ(parsed.actions[1].line, 3);
}

TEST(SessionScript, PrintableIsOneLineOfAReadableLength) {
    const std::string sixty(kPrintableLength, 'a');
    const std::string umlaut = "\xC3\xA4";        // two bytes, one character
    const std::string euro = "\xE2\x82\xAC";      // three bytes
    const std::string clef = "\xF0\x9D\x84\x9E";  // four bytes
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"Pump", "Pump"},
        {"a\\x41 'b' \"c\"", "a\\x41 'b' \"c\""},
        {sixty, sixty},
        {sixty + "b", sixty + "..."},
        {sixty + "\n", sixty + "..."},
        {std::string(1000, 'z'), std::string(kPrintableLength, 'z') + "..."},
        {std::string("\0\x01\x1f\x20\x7e\x7f", 6), "\\x00\\x01\\x1F ~\\x7F"},
        {"a\tb\rc\nd\x1b[0m", "a\\x09b\\x0Dc\\x0Ad\\x1B[0m"},
        // An escaped byte counts as one character.
        {std::string(kPrintableLength - 1, 'a') + "\t\t",
         std::string(kPrintableLength - 1, 'a') + "\\x09..."},
        // A UTF-8 sequence is kept whole and counts as one character.
        {umlaut + euro + clef, umlaut + euro + clef},
        {std::string(kPrintableLength - 1, 'a') + euro,
         std::string(kPrintableLength - 1, 'a') + euro},
        {std::string(kPrintableLength - 1, 'a') + euro + "b",
         std::string(kPrintableLength - 1, 'a') + euro + "..."},
        {std::string(kPrintableLength - 1, 'a') + clef + clef,
         std::string(kPrintableLength - 1, 'a') + clef + "..."},
        // Stray continuation bytes count one each, so nothing escapes the cut.
        {std::string(100, '\x80'), std::string(kPrintableLength, '\x80') + "..."},
        {umlaut + std::string(100, '\xA4'),
         umlaut + std::string(kPrintableLength - 1, '\xA4') + "..."},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(Printable(text), shown) << text;
    }
}

TEST(SessionProgram, RunsTheBuiltInSceneAndRejectsAMalformedScript) {
    const std::string exe = ORVEX_SESSION_EXE;
    EXPECT_EQ(std::system((exe + " > /dev/null").c_str()), 0);
    const std::string bad = ::testing::TempDir() + "/bad.script";
    std::ofstream(bad) << "start\nselect\nfrobnicate\n";
    const int status = std::system((exe + " " + bad + " > /dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitBadScript);
}

// Runs the program on one argument (quoted for the shell), its outputs kept in files.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProgramRun RunProgram(const std::string& argument) {
    // Named after the test, as ctest runs the tests side by side.
    const std::string stem = ::testing::TempDir() + "/" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string out = stem + ".out";
    const std::string err = stem + ".err";
    const int status = std::system(
        (std::string(ORVEX_SESSION_EXE) + " '" + argument + "' > " + out + " 2> " + err).c_str());
    EXPECT_TRUE(WIFEXITED(status)) << argument;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

TEST(SessionProgram, APathThatIsNoReadableFileIsRefused) {
    const std::string missing = "no-such-directory/missing.script";
    std::vector<std::pair<std::string, std::string>> cases = {
        {".", "."},
        {::testing::TempDir(), Printable(::testing::TempDir())},
        {missing, missing},
        {"no-such\tdirectory/\x01.script", "no-such\\x09directory/\\x01.script"},
        {std::string(100, 'm'), std::string(kPrintableLength, 'm') + "..."},
    };
    if (geteuid() != 0) {
        const std::string locked = ::testing::TempDir() + "/locked.script";
        std::ofstream(locked) << "start\n";
        chmod(locked.c_str(), 0);
        cases.emplace_back(locked, Printable(locked));
    }
    for (const auto& [path, shown] : cases) {
        const ProgramRun run = RunProgram(path);
        EXPECT_EQ(run.exitCode, kExitBadScript) << path;
        EXPECT_EQ(run.err, "orvex-session: cannot read " + shown + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(SessionProgram, PlaysAScriptFileAsItsText) {
    const std::string plain = "start\nselect Pump Valve\nend\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"# nothing to play\n", ""},
        {plain, Transcript(plain)},
        {"\xEF\xBB\xBF" + plain, Transcript(plain)},
    };
    const std::string path = ::testing::TempDir() + "/played.script";
    for (const auto& [text, transcript] : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        const ProgramRun run = RunProgram(path);
        EXPECT_EQ(run.exitCode, kExitOk) << text << run.err;
        EXPECT_EQ(run.out, transcript) << text;
        EXPECT_EQ(run.err, "");
    }
}

std::vector<Action> Actions(const std::string& script) {
    const ParseResult parsed = ParseScript(script);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return parsed.actions;
}

// Every host call of a session fails once in turn; the invariants hold after every event and
// action. Each script is swept with the object model's switches as the scene has them and
// turned the other way.
// A sweep's cost grows with the square of its script's host calls, so the single-fault sweeps of
// the long scripts are cut into parts by ranges of the failing call, which ctest runs side by
// side; every call still fails once, in exactly one part.
struct SweepPart {
    std::string script;
    bool turned = false;
    int part = 0;
    int parts = 1;
};

void PrintTo(const SweepPart& part, std::ostream* out) {
    *out << part.script << (part.turned ? " with the switches turned" : "") << ", part "
         << part.part + 1 << " of " << part.parts;
}

int PartsOf(const std::string& script) {
    static const std::map<std::string, int> parts{{"builtin", 6},       {"symbol_move", 2},
                                                  {"leader_vertex", 2}, {"ended_symbol", 2},
                                                  {"ended_label", 2},   {"release_away", 6}};
    const auto found = parts.find(script);
    return found == parts.end() ? 1 : found->second;
}

std::vector<SweepPart> SweepParts(bool withTurned) {
    std::vector<SweepPart> parts;
    for (const std::string& script : kSessionScripts) {
        for (const bool turned : {false, true}) {
            if (turned && !withTurned) {
                continue;
            }
            for (int part = 0; part < PartsOf(script); ++part) {
                parts.push_back({script, turned, part, PartsOf(script)});
            }
        }
    }
    return parts;
}

std::string PartName(const ::testing::TestParamInfo<SweepPart>& info) {
    const SweepPart& p = info.param;
    return p.script + (p.turned ? "_SwitchesTurned" : "") +
           (p.parts > 1 ? "_" + std::to_string(p.part + 1) + "of" + std::to_string(p.parts) : "");
}

// The failing calls of a part, from first to last: the calls cut into equal ranges in order.
std::pair<size_t, size_t> CallsOf(const SweepPart& part, size_t calls) {
    const auto at = [&](int index) {
        return calls * static_cast<size_t>(index) / static_cast<size_t>(part.parts);
    };
    return {at(part.part) + 1, at(part.part + 1)};
}

// ORVEX_SWEEP_ALL=1 lets the sweeps below play every run instead of stopping at the first
// finding, to catalogue what they find (see SweepFindings).
bool SweepAll() {
    static const bool all = [] {
        const char* value = std::getenv("ORVEX_SWEEP_ALL");
        return value != nullptr && std::string_view(value) == "1";
    }();
    return all;
}

// The findings of a sweep's runs. A sweep stops at its first finding; under ORVEX_SWEEP_ALL it
// plays every run, takes each run's findings from the test and prints each as one line,
// "FINDING <sweep> | <fault> | <member> | <the finding>" (the finding says the fault, the
// action's line and what differs), and at its end fails the test once with their count.
class SweepFindings {
  public:
    explicit SweepFindings(std::string sweep) : sweep_(std::move(sweep)) {}
    SweepFindings(const SweepFindings&) = delete;
    SweepFindings& operator=(const SweepFindings&) = delete;
    ~SweepFindings() {
        if (count_ > 0) {
            ADD_FAILURE() << sweep_ << ": " << count_ << " findings (ORVEX_SWEEP_ALL)";
        }
    }

    // Whether the sweep plays its next run.
    bool More() const { return SweepAll() || !::testing::Test::HasFailure(); }

    // Plays one run, which answers the SweepRun it played; fault says which fault it suffered.
    template <class Run>
    void Play(const std::string& fault, Run&& run) {
        if (!SweepAll()) {
            std::forward<Run>(run)();
            return;
        }
        ::testing::TestPartResultArray results;
        std::string member;
        {
            const ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &results);
            member = std::forward<Run>(run)().injectedMember;
        }
        for (int i = 0; i < results.size(); ++i) {
            std::string message = results.GetTestPartResult(i).message();
            std::replace(message.begin(), message.end(), '\n', ' ');
            std::printf("FINDING %s | %s | %s | %s\n", sweep_.c_str(), fault.c_str(),
                        member.empty() ? "-" : member.c_str(), message.c_str());
            ++count_;
        }
    }

  private:
    std::string sweep_;
    size_t count_ = 0;
};

class FaultSweep : public ::testing::TestWithParam<SweepPart> {};

TEST_P(FaultSweep, EveryHostCallMayFailOnce) {
    const SweepPart& part = GetParam();
    const std::vector<Action> body = Actions(ScriptText(part.script));
    SweepOptions options{part.turned};
    const SweepRun clean = PlaySwept(body, {}, Fault{}, options);
    ASSERT_GT(clean.bodyCalls, 20u);
    // Each run with a fault is held to the run without it.
    options.clean = &clean.profile;
    const auto [first, last] = CallsOf(part, clean.bodyCalls);
    SweepFindings findings("FaultSweep " + part.script + (part.turned ? " turned" : ""));
    for (size_t failing = first; failing <= last && findings.More(); ++failing) {
        findings.Play("call " + std::to_string(failing), [&] {
            return PlaySwept(body, {}, Fault{failing, {}}, options);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, FaultSweep, ::testing::ValuesIn(SweepParts(true)), PartName);

// Every member the session calls fails at every call in turn; the invariants still hold.
class PersistentFaultSweep : public ::testing::TestWithParam<std::string> {};

TEST_P(PersistentFaultSweep, EveryCallOfAMemberMayFail) {
    const std::vector<Action> body = Actions(ScriptText(GetParam()));
    const std::vector<std::string> members = PlaySwept(body, {}, Fault{}).members;
    ASSERT_FALSE(members.empty());
    SweepFindings findings("PersistentFaultSweep " + GetParam());
    for (const std::string& member : members) {
        if (!findings.More()) {
            break;
        }
        findings.Play("every call", [&] { return PlaySwept(body, {}, Fault{0, member}); });
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, PersistentFaultSweep, ::testing::ValuesIn(kSessionScripts),
                         ScriptName);

// After any one host call of a session failed once, the command follows the activation and the
// selection changes that come next as it does in a run without the failure.
class RecoverySweep : public ::testing::TestWithParam<SweepPart> {};

TEST_P(RecoverySweep, TheNextSelectionChangesAreFollowedAsWithoutTheFault) {
    const SweepPart& part = GetParam();
    const std::vector<Action> body = WithoutClosingEnd(Actions(ScriptText(part.script)));
    const SweepRun clean = PlaySwept(body, RecoveryTail(), Fault{});
    const SweepOptions options{.clean = &clean.profile};
    const auto [first, last] = CallsOf(part, clean.bodyCalls);
    SweepFindings findings("RecoverySweep " + part.script);
    for (size_t failing = first; failing <= last && findings.More(); ++failing) {
        findings.Play("call " + std::to_string(failing), [&] {
            const SweepRun run = PlaySwept(body, RecoveryTail(), Fault{failing, {}}, options);
            if (run.notRun && !clean.notRun) {
                // The command's binding to the host failed, so the host never ran it: there is
                // no command to follow the user (the failure is reported; the user starts it
                // again).
                return run;
            }
            const std::string fault = Fault{failing, {}}.Describe() + ": " + run.failedCall;
            EXPECT_EQ(run.tail, clean.tail) << fault;
            EXPECT_EQ(run.tailReports, clean.tailReports) << fault;
            return run;
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecoverySweep, ::testing::ValuesIn(SweepParts(false)), PartName);

// A commit closes the transaction it opened on every path. The session scripts reach a commit
// only through a gesture, so the commit is also swept on its own: every host call it makes
// fails once in turn, with the same checks.
TEST(CommitSweep, EveryHostCallOfACommitMayFailOnce) {
    const auto commit = [](size_t failing) {
        Session session;
        host::World& world = session.World();
        auto services = std::make_shared<AppServices>();
        services->Initialize(world.CommandApplication());
        const size_t before = world.CallCount();
        if (failing > 0) {
            world.FailCall(failing, InjectedFault());
        }
        SessionChecker checker(session, failing > 0 ? Fault{before + failing, {}} : Fault{});
        DocumentServices::CommitModification(services, session.GetScene().Find("Pump"), 1, 10, 10);
        checker.Check("after the commit");
        checker.AtEnd();
        if (failing == 0) {
            EXPECT_EQ(world.DescribeCommitted(session.GetScene().plant).size(), 1u);
        }
        return world.CallCount() - before;
    };
    const size_t calls = commit(0);
    ASSERT_GT(calls, 3u);
    for (size_t failing = 1; failing <= calls && !HasFailure(); ++failing) {
        commit(failing);
    }
}

// Single faults that once left the command unable to follow the user: each is reported as it
// always was, and the selection changes after it are followed as without it.
struct Finding {
    const char* name;
    const char* script;  // with the "fail" line that brings the fault
    const char* firstReport;
};

const Finding kFindings[] = {
    {"ReadOnlyStateWithoutGeometryServices",
     "start\nwindow W2\nfail Application.GeometryServices\nselect OldPump\ndisplay-handles\n",
     "CReadOnlyDocState::Initialise: 440 Automation error (Host)"},
    {"ReadOnlyStateWithoutItsSecondDisplay",
     "start\nwindow W2\nfail Application.DynamicsDisplay 2\nselect OldPump\ndisplay-handles\n",
     "CReadOnlyDocState::Initialise: 440 Automation error (Host)"},
    {"FailedStartUp",
     "fail igCommand.Application\nstart\nselect Pump Valve\ndrag 0 1 1\ndrag 2 1 1\n",
     "Orvex.ucModify:igCommand1_Initialize: 440 Automation error (Host)"},
    {"FailedServicesStartUp", "fail HostApplication.DBserver\nstart\nselect Pump Valve\n",
     "AppServices::Initialize: 440 Automation error (Host)"},
    // The start-up fails at Initialize and again at Activate; the first event that can be
    // served takes up the selection made before the start, and its handles show.
    // The selection cannot be read as it changes: the next event follows it.
    {"SelectionReadFailedAtAHandOver",
     "start\nwindow W1\nfail SelectSet.Count\nselect Boiler\ndisplay-handles\n",
     "ActiveSelectCount: 440 Automation error (Host)"},
    {"StartUpRetriedAfterTheActivation",
     "window W1\nselect Boiler\nfail igCommand.Application\nfail igCommand.Application 2\nstart\n",
     "Orvex.ucModify:igCommand1_Initialize: 440 Automation error (Host)"},
};

void PrintTo(const Finding& finding, std::ostream* out) {
    *out << finding.name;
}

class FindingTest : public ::testing::TestWithParam<Finding> {};

TEST_P(FindingTest, TheCommandFollowsTheUserAfterTheFault) {
    const Finding& finding = GetParam();
    std::vector<Action> withFault = Actions(finding.script);
    std::vector<Action> withoutFault;
    std::copy_if(withFault.begin(), withFault.end(), std::back_inserter(withoutFault),
                 [](const Action& action) { return action.verb != "fail"; });
    const SweepRun clean = PlaySwept(withoutFault, RecoveryTail(), Fault{});
    const SweepRun run = PlaySwept(withFault, RecoveryTail(), Fault{});
    ASSERT_FALSE(run.reports.empty());
    EXPECT_EQ(run.reports.front(), finding.firstReport);
    EXPECT_EQ(run.tail, clean.tail);
}

INSTANTIATE_TEST_SUITE_P(Faults, FindingTest, ::testing::ValuesIn(kFindings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvex::session
