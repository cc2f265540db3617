// Initialise over every state: what each answers and reports when it is given no services, no
// mouse, or an object that is no igMouse as its mouse. A state joins the table with one row.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

#include "arrow/drag_arrow_state.h"
#include "arrow/modify_arrow_state.h"
#include "command/initial_state.h"
#include "command/multi_select_state.h"
#include "command/read_only_doc_state.h"
#include "command/terminate_state.h"
#include "label/drag_label_state.h"
#include "label/modify_label_state.h"
#include "label/move_leader_vertex.h"
#include "symbol/drag_symbol_state.h"
#include "symbol/mirror_symbol_state.h"
#include "symbol/modify_symbol_state.h"
#include "symbol/parameter_state.h"
#include "symbol/rotate_symbol_state.h"
#include "symbol/scale_symbol_state.h"
#include "tests/command_fixture.h"
#include "tests/recording_state.h"

namespace orvex {
namespace {

using testing::CommandFixture;

struct InitialiseRow {
    const char* state;  // the class text of its reports
    std::function<StatePtr()> make;
    // The reports of Initialise without services, and without a mouse; none: it answers True.
    std::vector<std::string> withoutServices;
    std::vector<std::string> withoutMouse;
    // The report text of Initialise after the class text, where it is not "::Initialise".
    const char* initialiseText = "::Initialise";
};

// Names the case in test output.
void PrintTo(const InitialiseRow& c, std::ostream* out) {
    *out << c.state;
}

template <class State>
StatePtr Make() {
    return std::make_shared<State>();
}

std::string Failure(int number, const std::string& state) {
    return std::to_string(number) + " " + state + "::Initialise";
}

const std::vector<InitialiseRow>& Rows() {
    static const std::vector<InitialiseRow> rows = {
        // Only the services kept: none is no fault; the settings need the mouse.
        {"CInitialState", Make<CInitialState>, {}, {Failure(91, "CInitialState")}},
        {"CTerminateState", Make<CTerminateState>, {}, {Failure(91, "CTerminateState")}},
        // The handle manager is set up from the services.
        {"CReadOnlyDocState", Make<CReadOnlyDocState>, {Failure(91, "CReadOnlyDocState")}, {}},
        {"CMultiSelectState", Make<CMultiSelectState>, {}, {}},
        {"CReadOnlyMultiSelectState", Make<CRdOnlyMultSelectState>, {}, {}},
        // The arrow state makes no settings; its slide makes them on the mouse alone.
        {"CModifyArrowState", Make<CModifyArrowState>, {Failure(91, "CModifyArrowState")}, {}},
        {"CDragArrowState", Make<CDragArrowState>, {}, {Failure(91, "CDragArrowState")}},
        // The label state makes no mouse settings; its drag makes them.
        {"CModifyLabelState", Make<CModifyLabelState>, {Failure(91, "CModifyLabelState")}, {}},
        {"CDragLabelState",
         Make<CDragLabelState>,
         {Failure(91, "CDragLabelState")},
         {Failure(91, "CDragLabelState")}},
        // The settings come first, then the point locator and the handle manager.
        {"CModifySymbolState",
         Make<CModifySymbolState>,
         {Failure(91, "CModifySymbolState")},
         {Failure(91, "CModifySymbolState")}},
        {"CDragSymbolState",
         Make<CDragSymbolState>,
         {Failure(91, "CDragSymbolState")},
         {Failure(91, "CDragSymbolState")}},
        // The gestures of the symbol's handles: the settings need the mouse; the rotate and
        // mirror states set up their displays from the services.
        {"CScaleSymbolState", Make<CScaleSymbolState>, {}, {Failure(91, "CScaleSymbolState")}},
        {"CParameterState",
         Make<CParameterState>,
         {},
         {"91 CParameterState:: Initialise"},
         ":: Initialise"},
        {"CRotateSymbolState",
         Make<CRotateSymbolState>,
         {Failure(91, "CRotateSymbolState")},
         {Failure(91, "CRotateSymbolState")}},
        {"CMirrorSymbolState",
         Make<CMirrorSymbolState>,
         {Failure(91, "CMirrorSymbolState")},
         {Failure(91, "CMirrorSymbolState")}},
        // The scratch line and the shared display come from the services, then the settings.
        {"CMoveLeaderVertex",
         Make<CMoveLeaderVertex>,
         {Failure(91, "CMoveLeaderVertex")},
         {Failure(91, "CMoveLeaderVertex")}},
    };
    return rows;
}

class InitialiseTest : public CommandFixture, public ::testing::WithParamInterface<InitialiseRow> {
  protected:
    void SetUp() override {
        user.StartCommand();
        services = ucModifyTestAccess::Services(*Control());
        mouse = user.MouseControl();
        world.ClearReports();
    }
    // Initialise of a new state of the row; the previous state is never called.
    bool Initialise(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse) {
        const auto previous = std::make_shared<testing::CRecordingState>();
        const StatePtr state = GetParam().make();
        const bool answer = state->Initialise(oAppSrv, oMouse, previous);
        EXPECT_TRUE(previous->calls.empty());
        return answer;
    }

    AppServicesPtr services;
    platform::ObjectPtr mouse;
};

TEST_P(InitialiseTest, WithEverythingItIsReady) {
    EXPECT_TRUE(Initialise(services, mouse));
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_P(InitialiseTest, WithoutServices) {
    const auto& expected = GetParam().withoutServices;
    EXPECT_EQ(Initialise(nullptr, mouse), expected.empty());
    EXPECT_EQ(ReportList(), expected);
}

TEST_P(InitialiseTest, WithoutAMouse) {
    const auto& expected = GetParam().withoutMouse;
    EXPECT_EQ(Initialise(services, nullptr), expected.empty());
    EXPECT_EQ(ReportList(), expected);
}

TEST_P(InitialiseTest, AnObjectThatIsNoIgMouseIsRefusedAsTheMouse) {
    const size_t calls = world.Journal().size();
    EXPECT_FALSE(Initialise(services, Object("Pump")));
    EXPECT_EQ(ReportList(), std::vector<std::string>{"13 " + std::string(GetParam().state) +
                                                     GetParam().initialiseText});
    // Refused before anything is asked of it (making the state may ask the host for a picture).
    for (size_t entry = calls; entry < world.Journal().size(); ++entry) {
        EXPECT_NE(world.Journal()[entry].rfind("igMouse", 0), 0u) << world.Journal()[entry];
    }
}

INSTANTIATE_TEST_SUITE_P(States, InitialiseTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<InitialiseRow>& row) {
                             return std::string(row.param.state);
                         });

}  // namespace
}  // namespace orvex
