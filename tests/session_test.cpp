// The session runner end to end: scripts and their transcripts, malformed scripts, and the
// sweeps that fail host calls of every session and check what every session must keep.
#include "tools/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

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
    "leader_vertex",   "scale",       "rotate"};

// Scripts that play a road with one of its host calls made to fail (their own "fail" lines):
// their transcripts are checked; the sweeps play the roads without them.
const std::vector<std::string> kFaultScripts = {"reliability"};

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

TEST(SessionProgram, RunsTheBuiltInSceneAndRejectsAMalformedScript) {
    const std::string exe = ORVEX_SESSION_EXE;
    EXPECT_EQ(std::system((exe + " > /dev/null").c_str()), 0);
    const std::string bad = ::testing::TempDir() + "/bad.script";
    std::ofstream(bad) << "start\nselect\nfrobnicate\n";
    const int status = std::system((exe + " " + bad + " > /dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitBadScript);
}

std::vector<Action> Actions(const std::string& script) {
    const ParseResult parsed = ParseScript(script);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return parsed.actions;
}

// Every host call of a session fails once in turn; the invariants hold after every event and
// action. Each script is swept with the object model's switches as the scene has them and
// turned the other way.
class FaultSweep : public ::testing::TestWithParam<std::tuple<std::string, bool>> {};

TEST_P(FaultSweep, EveryHostCallMayFailOnce) {
    const auto [name, turned] = GetParam();
    const std::vector<Action> body = Actions(ScriptText(name));
    const SweepOptions options{turned};
    const size_t calls = PlaySwept(body, {}, Fault{}, options).bodyCalls;
    ASSERT_GT(calls, 20u);
    for (size_t failing = 1; failing <= calls && !HasFailure(); ++failing) {
        PlaySwept(body, {}, Fault{failing, {}}, options);
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, FaultSweep,
                         ::testing::Combine(::testing::ValuesIn(kSessionScripts),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::get<0>(info.param) +
                                    (std::get<1>(info.param) ? "_SwitchesTurned" : "");
                         });

// Every member the session calls fails at every call in turn; the invariants still hold.
class PersistentFaultSweep : public ::testing::TestWithParam<std::string> {};

TEST_P(PersistentFaultSweep, EveryCallOfAMemberMayFail) {
    const std::vector<Action> body = Actions(ScriptText(GetParam()));
    const std::vector<std::string> members = PlaySwept(body, {}, Fault{}).members;
    ASSERT_FALSE(members.empty());
    for (const std::string& member : members) {
        if (HasFailure()) {
            break;
        }
        PlaySwept(body, {}, Fault{0, member});
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, PersistentFaultSweep, ::testing::ValuesIn(kSessionScripts),
                         ScriptName);

// After any one host call of a session failed once, the command follows the selection changes
// that come next as it does in a run without the failure.
class RecoverySweep : public ::testing::TestWithParam<std::string> {};

TEST_P(RecoverySweep, TheNextSelectionChangesAreFollowedAsWithoutTheFault) {
    const std::vector<Action> body = WithoutClosingEnd(Actions(ScriptText(GetParam())));
    const SweepRun clean = PlaySwept(body, RecoveryTail(), Fault{});
    for (size_t failing = 1; failing <= clean.bodyCalls && !HasFailure(); ++failing) {
        const SweepRun run = PlaySwept(body, RecoveryTail(), Fault{failing, {}});
        if (run.notRun && !clean.notRun) {
            // The command's binding to the host failed, so the host never ran it: there is no
            // command to follow the user (the failure is reported; the user starts it again).
            continue;
        }
        // What the tail's first action shows is the body's last selection: it counts only when
        // the fault struck elsewhere.
        const auto later = [&](std::vector<std::string> entries) {
            if (run.faultInLastSelection) {
                const std::string& head = RecoveryTail().front().text;
                std::erase_if(entries, [&](const std::string& entry) {
                    return entry.compare(0, head.size() + 1, head + ":") == 0;
                });
            }
            return entries;
        };
        const std::string fault = Fault{failing, {}}.Describe() + ": " + run.failedCall;
        EXPECT_EQ(later(run.tail), later(clean.tail)) << fault;
        EXPECT_EQ(later(run.tailReports), later(clean.tailReports)) << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecoverySweep, ::testing::ValuesIn(kSessionScripts), ScriptName);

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
