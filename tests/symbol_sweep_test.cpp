// The symbol road with every host call failing in turn: whatever one failure did, a released
// button never leaves the move current, and no symbol's contents stay unlocatable unless the
// switch back itself failed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "command/state_base.h"
#include "command/uc_modify.h"
#include "tools/session.h"

namespace orvex::session {
namespace {

std::string ReadScript(const std::string& name) {
    std::ifstream file(std::string(ORVEX_SCRIPTS_DIR) + "/" + name + ".script");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

size_t PlayWithFault(const std::vector<Action>& actions, size_t failing) {
    SCOPED_TRACE("failing call " + std::to_string(failing));
    Session session;
    host::World& world = session.World();
    if (failing > 0) {
        world.FailCall(failing);
    }
    std::ostringstream out;
    for (const Action& action : actions) {
        session.Play({action}, out);
        const auto control = std::dynamic_pointer_cast<ucModify>(session.User().Control());
        if (action.verb == "release" && control) {
            const auto state = std::dynamic_pointer_cast<CStateBase>(control->CurrentState());
            // (No state at all is a failed start, which is none of this road's.)
            if (state) {
                EXPECT_NE(state->ClassText(), "CDragSymbolState") << action.text;
            }
        }
    }
    // A switch that itself fails (on the object, or on the symbol inside a label) is
    // reported; then the contents stay as that failure left them.
    bool switchFailed = false;
    for (const auto& report : world.Reports()) {
        switchFailed =
            switchFailed || report.procedure == "Sub CDragSymbolState::ContentsLocatable";
    }
    for (const auto& [name, object] : session.GetScene().objects) {
        if (const auto symbol = std::dynamic_pointer_cast<host::Symbol2d>(object);
            symbol && !switchFailed) {
            EXPECT_TRUE(symbol->ContentsLocatable()) << name;
        }
    }
    return world.CallCount();
}

TEST(SymbolSweep, EveryHostCallOfTheSymbolRoadMayFail) {
    const ParseResult parsed = ParseScript(ReadScript("symbol_move"));
    ASSERT_TRUE(parsed.ok());
    const size_t calls = PlayWithFault(parsed.actions, 0);
    ASSERT_GT(calls, 100u);
    for (size_t failing = 1; failing <= calls; ++failing) {
        PlayWithFault(parsed.actions, failing);
    }
}

}  // namespace
}  // namespace orvex::session
