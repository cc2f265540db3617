// The session runner end to end: scripts and their transcripts, malformed scripts, and a sweep
// that fails every host call of a session in turn and checks what every session must keep.
#include "tools/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "command/uc_modify.h"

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

class ScriptTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ScriptTest, TheTranscriptIsTheOneOnFile) {
    const std::string base = std::string(ORVEX_SCRIPTS_DIR) + "/" + GetParam();
    const std::string script = std::string(GetParam()) == std::string("builtin")
                                   ? BuiltInScript()
                                   : ReadFile(base + ".script");
    EXPECT_EQ(Transcript(script), ReadFile(base + ".expected"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest,
                         ::testing::Values("builtin", "failures", "events", "surface", "i9",
                                           "label_connector", "label_plain", "leader_vertex"));

TEST(SessionScript, AMalformedLineIsNamedWithItsNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"start\njump 1 2\n", "line 2: unknown action 'jump'"},
        {"# note\n\npick Pump 1\n", "line 3: expected 'pick NAME X Y', got 'pick Pump 1'"},
        {"down one 2\n", "line 1: expected 'down X Y [BUTTON]', got 'down one 2'"},
        {"move 1 2 3\n", "line 1: expected 'move X Y', got 'move 1 2 3'"},
        {"start\nselect Pump Nobody\n", "line 2: no object or window named 'Nobody'"},
        {"window Pump\n", "line 1: 'Pump' is no window"},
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

// Plays a script with the nth host call failing (0: none) and checks what every session keeps:
// nothing escapes; a state is current between the start and the end (unless the start itself
// failed); every transaction opened is closed; the object model's switches are back.
void PlayWithFault(const std::string& script, size_t failing, size_t* calls) {
    SCOPED_TRACE("failing call " + std::to_string(failing));
    const ParseResult parsed = ParseScript(script);
    ASSERT_TRUE(parsed.ok());
    Session session;
    host::World& world = session.World();
    const bool serverSync = world.ServerSync();
    const bool eventHandler = world.EventHandler();
    if (failing > 0) {
        world.FailCall(failing);
    }
    const auto startFailed = [&] {
        for (const auto& report : world.Reports()) {
            if (report.procedure == "Orvex.ucModify:igCommand1_Initialize") {
                return true;
            }
        }
        return false;
    };
    std::ostringstream out;
    for (const Action& action : parsed.actions) {
        ASSERT_NO_THROW(session.Play({action}, out)) << action.text;
        const auto control = std::dynamic_pointer_cast<ucModify>(session.User().Control());
        if (control && !startFailed()) {
            EXPECT_TRUE(control->CurrentState()) << action.text;
        }
    }
    EXPECT_FALSE(session.User().Running());
    EXPECT_FALSE(world.TransactionOpen(session.GetScene().plant));
    EXPECT_FALSE(world.TransactionOpen(session.GetScene().archive));
    // A switch back that itself fails leaves its setting where the failed call found it.
    bool switchFailed = false;
    for (const std::string& call : world.FailedCalls()) {
        switchFailed = switchFailed || call.rfind("IQVApp.ServerControl", 0) == 0 ||
                       call.rfind("IQVServerControl.", 0) == 0;
    }
    if (!switchFailed) {
        EXPECT_EQ(world.ServerSync(), serverSync);
        EXPECT_EQ(world.EventHandler(), eventHandler);
    }
    if (calls) {
        *calls = world.CallCount();
    }
}

class FaultSweep : public ::testing::TestWithParam<const char*> {};

TEST_P(FaultSweep, EveryHostCallOfTheSessionMayFail) {
    const std::string name = GetParam();
    const std::string script =
        name == "builtin" ? BuiltInScript()
                          : ReadFile(std::string(ORVEX_SCRIPTS_DIR) + "/" + name + ".script");
    size_t calls = 0;
    PlayWithFault(script, 0, &calls);
    ASSERT_GT(calls, 20u);
    for (size_t failing = 1; failing <= calls; ++failing) {
        PlayWithFault(script, failing, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, FaultSweep,
                         ::testing::Values("builtin", "failures", "events", "surface", "i9",
                                           "label_connector", "label_plain", "leader_vertex"));

}  // namespace
}  // namespace orvex::session
