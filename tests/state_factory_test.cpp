// The state factory's choice for every kind of selection, and the selection lookups it uses.
#include "command/state_factory.h"

#include <gtest/gtest.h>

#include <ostream>

#include "command/initial_state.h"
#include "services/selection_services.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using StateManagementServices::StateChoice;
using testing::CommandFixture;

// One row of the choice table: the objects named in selection are selected while window is active,
// and ChooseState has to answer choice and hand back object.
struct ChoiceCase {
    const char* name;
    // Names rather than object pointers, because the rows are built before a fixture exists; the
    // test body resolves them through Object().
    std::vector<std::string> selection;
    const char* window;
    StateChoice choice;
    const char* object;  // the object handed back; "" for none
};

// Names the case in test output.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

// Runs one test per row against a scene that SetUp extends, so a row may name the added objects as
// well as the fixture's own.
class ChoiceTest : public CommandFixture, public ::testing::WithParamInterface<ChoiceCase> {
  protected:
    void SetUp() override {
        // Smart labels without a proxy of their own: one holding two symbols, one holding none.
        const auto sheet = scene.windows.at("W1")->ShownSheet();
        const auto first = world.AddSymbol(sheet, "First", {.proxyType = 1});
        const auto second = world.AddSymbol(sheet, "Second", {.proxyType = 1});
        const auto text = world.AddText(sheet, "Note");
        // Registered in scene.objects so that the rows can refer to them by name.
        scene.objects["First"] = first;
        scene.objects["Second"] = second;
        scene.objects["Note"] = text;
        // The text sits between the two symbols on purpose: the walk has to pass over it and go on
        // to the last symbol, so the LabelWithoutProxy row expects Second, not First.
        scene.objects["Bare"] = world.AddSmartLabel(sheet, "Bare", {.held = {first, text, second}});
        scene.objects["Empty"] = world.AddSmartLabel(sheet, "Empty", {});
    }
};

TEST_P(ChoiceTest, TheSelectionGivesItsState) {
    const ChoiceCase& c = GetParam();
    world.SetActiveWindow(scene.windows.at(c.window));
    std::vector<platform::ObjectPtr> selection;
    for (const auto& name : c.selection) {
        selection.push_back(Object(name));
    }
    world.SetSelection(selection);
    // Starts as a dummy object, not null, so that a row expecting no object proves that
    // ChooseState cleared the pointer; a null start would pass even if it were left untouched.
    platform::ObjectPtr selected = std::make_shared<platform::Object>();
    const auto services = NewServices();
    EXPECT_EQ(StateManagementServices::ChooseState(services, selected), c.choice)
        << StateManagementServices::ChoiceName(c.choice);
    // An empty name stands for null here and is not looked up in the scene.
    EXPECT_EQ(selected, std::string(c.object).empty() ? nullptr : Object(c.object));
    // Holds for the NoProxy rows too: ChooseState answers the missing proxy as a choice, and the
    // 9999 report appears when NewStateForActiveDocument makes the state.
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

// Read-only follows the active window, not the object: Arrow gives Arrow under W1 and ReadOnlyDoc
// under W2. It also outranks a missing proxy, as Orphan gives NoProxy under W1 but ReadOnlyDoc
// under W2. A connector gives Initial under both. Two or more objects give a multi-select choice
// whatever their kinds, with no object handed back.
INSTANTIATE_TEST_SUITE_P(
    Selections, ChoiceTest,
    ::testing::Values(
        ChoiceCase{"Nothing", {}, "W1", StateChoice::Initial, ""},
        ChoiceCase{"Symbol", {"Pump"}, "W1", StateChoice::Symbol, "Pump"},
        ChoiceCase{"LabelSymbol", {"TagSymbol"}, "W1", StateChoice::Symbol, "TagSymbol"},
        ChoiceCase{"FlowArrow", {"Arrow"}, "W1", StateChoice::Arrow, "Arrow"},
        ChoiceCase{"LabelWithProxy", {"Tag"}, "W1", StateChoice::Label, "Tag"},
        ChoiceCase{"LabelWithoutProxy", {"Bare"}, "W1", StateChoice::Symbol, "Second"},
        ChoiceCase{"LabelWithoutSymbol", {"Empty"}, "W1", StateChoice::Initial, ""},
        ChoiceCase{"SymbolWithoutProxy", {"Orphan"}, "W1", StateChoice::NoProxy, "Orphan"},
        ChoiceCase{"Connector", {"Pipe"}, "W1", StateChoice::Initial, ""},
        ChoiceCase{"Text", {"Note"}, "W1", StateChoice::Initial, ""},
        ChoiceCase{"Two", {"Pump", "Valve"}, "W1", StateChoice::MultiSelect, ""},
        ChoiceCase{"Three", {"Pump", "Pipe", "Note"}, "W1", StateChoice::MultiSelect, ""},
        ChoiceCase{"ReadOnlySymbol", {"OldPump"}, "W2", StateChoice::ReadOnlyDoc, "OldPump"},
        ChoiceCase{"ReadOnlyArrow", {"Arrow"}, "W2", StateChoice::ReadOnlyDoc, "Arrow"},
        ChoiceCase{"ReadOnlyNoProxy", {"Orphan"}, "W2", StateChoice::ReadOnlyDoc, "Orphan"},
        ChoiceCase{"ReadOnlyConnector", {"Pipe"}, "W2", StateChoice::Initial, ""},
        ChoiceCase{"ReadOnlyTwo", {"OldPump", "Pump"}, "W2", StateChoice::ReadOnlyMultiSelect, ""}),
    [](const auto& info) { return std::string(info.param.name); });

class FactoryTest : public CommandFixture {};

// The caller still gets a usable state, and the object without a proxy is handed back with it.
TEST_F(FactoryTest, ASymbolWithoutAProxyGivesTheInitialStateAndReports9999) {
    world.SetSelection({Object("Orphan")});
    platform::ObjectPtr selected;
    const StatePtr state =
        StateManagementServices::NewStateForActiveDocument(NewServices(), selected).value();
    EXPECT_TRUE(std::dynamic_pointer_cast<CInitialState>(state));
    EXPECT_EQ(selected, Object("Orphan"));
    // An ASSERT, since the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(world.Reports().size(), 1u);
    const auto& report = world.Reports()[0];
    EXPECT_EQ(report.number, 9999);
    EXPECT_EQ(report.source, "StateManagementServices");
    EXPECT_EQ(report.description, "No proxy for selected object");
    EXPECT_EQ(report.procedure, "NewStateForActiveDocument");
    EXPECT_EQ(report.helpFile, "");
    EXPECT_EQ(report.helpContext, 0);
}

// Covers both ways of lacking a document proxy: no active document at all, and an active document
// made without one.
TEST_F(FactoryTest, WithoutADocumentProxyTheSelectSetIsNotAsked) {
    const auto services = NewServices();
    for (const bool hasDocument : {false, true}) {
        if (hasDocument) {
            const auto bare = world.AddDocument("Bare", {.proxy = false});
            world.SetActiveWindow(world.AddWindow(world.AddSheet(bare, "Bare-1")));
        } else {
            world.SetActiveDocument(nullptr);
        }
        // Pump is selected in both rounds, so a factory that did ask the select set would find an
        // object and hand it back.
        world.SetSelection({Object("Pump")});
        // Cleared after the arrangement, so the prefix search below sees just the calls made by
        // the factory.
        world.ClearJournal();
        platform::ObjectPtr selected;
        const StatePtr state =
            StateManagementServices::NewStateForActiveDocument(services, selected).value();
        EXPECT_TRUE(std::dynamic_pointer_cast<CInitialState>(state));
        EXPECT_FALSE(selected);
        EXPECT_EQ(world.FindPrefix("Application.ActiveSelectSet"), host::World::kNotFound);
    }
    EXPECT_TRUE(world.Reports().empty());
}

// A host failure gives an empty optional, unlike the missing proxy above, which still gives the
// initial state.
TEST_F(FactoryTest, AnUnexpectedFailureGivesNoState) {
    world.SetSelection({Object("Pump")});
    world.FailMember("IQVDocument.IsReadOnly");
    platform::ObjectPtr selected;
    EXPECT_FALSE(StateManagementServices::NewStateForActiveDocument(NewServices(), selected));
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 NewStateForActiveDocument"});
}

TEST_F(FactoryTest, SelectionLookupsReportTheirOwnFailures) {
    namespace selection = CurrentSelectionServices;
    const auto services = NewServices();
    world.SetSelection({Object("Pump"), Object("Valve")});

    // Each answers nothing after a failure, not the empty answer it would give otherwise.
    world.FailMember("SelectSet.Count");
    EXPECT_EQ(selection::ActiveSelectCount(services), std::nullopt);
    world.FailMember("SelectSet.Item");
    EXPECT_EQ(selection::ActiveSelectionFirstElement(services), std::nullopt);
    // The fault armed above was used up by the previous call, so the same lookup now succeeds and
    // adds no report.
    EXPECT_EQ(selection::ActiveSelectionFirstElement(services), Object("Pump"));
    world.FailMember("Symbol2d.Type");
    EXPECT_EQ(selection::NewStateForSelectedObject(services, Object("Pump")), std::nullopt);

    // A walk that a failure cut short answers no symbol, not the last one found before it.
    const auto sheet = scene.windows.at("W1")->ShownSheet();
    const auto first = world.AddSymbol(sheet, "First");
    const auto second = world.AddSymbol(sheet, "Second");
    const auto label = world.AddSmartLabel(sheet, "Bare", {.held = {first, second}});
    // The 2 lets the first type read succeed and fails the second: by then the walk has already
    // found first, which must not leak out as the answer.
    world.FailMember("Symbol2d.Type", 2);
    EXPECT_EQ(selection::SymbolFromSmartLabel(services, label), std::nullopt);
    // An answer of the host about its data (a member without a type) keeps the walk's answer.
    world.FailMember("Symbol2d.Type", 2, platform::Error(platform::err::kNotSupported, "", "Host"));
    EXPECT_EQ(selection::SymbolFromSmartLabel(services, label), first);

    // Reports in call order, one per failed lookup, each under the lookup's own name. 440 is the
    // number of a fault armed without an error of its own; 438 comes from the kNotSupported error,
    // which is reported even though that walk still answers.
    EXPECT_EQ(ReportList(),
              (std::vector<std::string>{"440 ActiveSelectCount", "440 ActiveSelectionFirstElement",
                                        "440 NewStateForSelectedObject", "440 SymbolFromSmartLabel",
                                        "438 SymbolFromSmartLabel"}));
}

}  // namespace
}  // namespace orvex
