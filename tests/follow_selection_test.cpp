// The control following the selection again when a read of it failed as it changed: the state
// current after the failed hand-over says so, and the control makes the last selection event
// again, as the same event, before the next event that is no selection event.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;
using ::testing::IsEmpty;

class FollowSelectionTest : public CommandFixture {
  protected:
    bool FollowPending() const { return ucModifyTestAccess::FollowPending(*Control()); }
};

// The selection event whose hand-over the fault strikes.
enum class Change {
    SelectSet,  // the select set changes: SelectSetContentsModified
    Pick,       // the object is picked: ObjectSelected
    Activate,   // the command starts with the object selected
};

// The next event, which is no selection event.
enum class Next { DisplayHandles, Hover };

struct SelectionCase {
    const char* name;
    Change change;
    const char* object;
    Next next;
    bool buttons;  // the leader buttons after the change
    bool handles;  // whether the object shows handles (NoteSymbol is too small in W1)
};

void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << c.name;
}

// What a run came to once the next event and a display of the handles are over.
struct Result {
    std::string state;
    platform::ObjectPtr selected;
    bool createLeader = false;
    bool deleteLeader = false;
    std::vector<host::DisplayedHandle> handles;
    friend bool operator==(const Result&, const Result&) = default;
};

void PrintTo(const Result& outcome, std::ostream* out) {
    *out << outcome.state << ", buttons " << outcome.createLeader << outcome.deleteLeader << ", "
         << outcome.handles.size() << " handles";
}

// NoteSymbol is held by a label: an ObjectSelected of it enables the leader buttons, a change of
// the select set leaves them as they are.
const SelectionCase kSelections[] = {
    {"SelectSetThenDisplayHandles", Change::SelectSet, "Boiler", Next::DisplayHandles, false, true},
    {"SelectSetThenHover", Change::SelectSet, "Boiler", Next::Hover, false, true},
    {"SelectSetOfALabelsSymbol", Change::SelectSet, "NoteSymbol", Next::DisplayHandles, false,
     false},
    {"ObjectSelectedOfALabelsSymbol", Change::Pick, "NoteSymbol", Next::DisplayHandles, true,
     false},
    {"Activate", Change::Activate, "Boiler", Next::DisplayHandles, false, true},
};

class FollowSelection : public FollowSelectionTest,
                        public ::testing::WithParamInterface<SelectionCase> {
  protected:
    Result Play(bool withFault) {
        const SelectionCase& c = GetParam();
        world.SetSelection({});
        world.ClearReports();
        const size_t from = world.DynamicsDisplays().size();
        // The hand-over's read fails, and so does the try made once more at once.
        const auto fault = [&] {
            if (withFault) {
                world.FailMember("SelectSet.Count", 1);
                world.FailMember("SelectSet.Count", 2);
            }
        };
        if (c.change == Change::Activate) {
            world.SetSelection({Object(c.object)});
            fault();
            user.StartCommand();
        } else {
            user.StartCommand();
            fault();
            if (c.change == Change::Pick) {
                user.Pick(Object(c.object), 1, 1);
            } else {
                user.Select({Object(c.object)});
            }
        }
        if (withFault) {
            // The initial state stays and the selection is still to be followed.
            EXPECT_EQ(CurrentClass(), "CInitialState");
            EXPECT_TRUE(FollowPending());
            EXPECT_EQ(ReportList(), std::vector<std::string>(2, "440 ActiveSelectCount"));
            EXPECT_FALSE(ButtonEnabled("cmdCrtLeader"));
        }
        if (c.next == Next::Hover) {
            user.Hover(40, 60);
        } else {
            user.DisplayHandles();
        }
        Result outcome;
        outcome.state = CurrentClass();
        outcome.selected = Current()->SelectedObject();
        outcome.createLeader = ButtonEnabled("cmdCrtLeader");
        outcome.deleteLeader = ButtonEnabled("cmdDelLeader");
        EXPECT_FALSE(FollowPending());
        user.DisplayHandles();
        outcome.handles = ShownHandles(from);
        EXPECT_EQ(ReportList().size(), withFault ? 2u : 0u) << "a report for each failure";
        user.EndCommand();
        return outcome;
    }
};

TEST_P(FollowSelection, TheNextEventReachesTheStateTheSelectionCallsFor) {
    const Result without = Play(false);
    EXPECT_EQ(without.state, "CModifySymbolState");
    EXPECT_EQ(without.selected, Object(GetParam().object));
    EXPECT_EQ(without.createLeader, GetParam().buttons);
    EXPECT_EQ(without.deleteLeader, GetParam().buttons);
    EXPECT_EQ(!without.handles.empty(), GetParam().handles);
    EXPECT_EQ(Play(true), without);
}

INSTANTIATE_TEST_SUITE_P(Events, FollowSelection, ::testing::ValuesIn(kSelections),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) {
                             return std::string(info.param.name);
                         });

// While every read fails, each event tries once more, twice at once (two reports), and the initial
// state stays;
// once the reads go through, the next event reaches the symbol's state. The events are those the
// initial state takes as they come.
TEST_F(FollowSelectionTest, WhileEveryReadFailsEachEventReportsOnce) {
    user.StartCommand();
    world.FailMember("SelectSet.Count", 0);
    user.Select({Object("Boiler")});
    EXPECT_EQ(ReportList(), std::vector<std::string>(2, "440 ActiveSelectCount"));
    const std::vector<std::pair<const char*, std::function<void()>>> events = {
        {"EraseHandles", [&] { user.EraseHandles(); }},
        {"Deactivate", [&] { user.Deactivate(); }},
        {"Activate", [&] { user.Activate(); }},
        {"SelectSetContentsModified", [&] { user.SelectSetContentsModified(); }},
        {"ObjectSelected", [&] { user.ObjectSelected(Object("Boiler"), 1, 1); }},
        {"EraseHandles again", [&] { user.EraseHandles(); }},
    };
    for (const auto& [name, raise] : events) {
        SCOPED_TRACE(name);
        world.ClearReports();
        raise();
        EXPECT_EQ(ReportList(), std::vector<std::string>(2, "440 ActiveSelectCount"));
        EXPECT_EQ(CurrentClass(), "CInitialState");
        EXPECT_TRUE(FollowPending());
    }
    world.ClearFaults();
    world.ClearReports();
    user.EraseHandles();
    EXPECT_EQ(CurrentClass(), "CModifySymbolState");
    EXPECT_FALSE(FollowPending());
    const size_t from = world.DynamicsDisplays().size() - 2;  // the symbol state's displays
    user.DisplayHandles();
    EXPECT_FALSE(ShownHandles(from).empty());
    EXPECT_THAT(ReportList(), IsEmpty());
}

// A state whose activation hands nothing over stays current after a hand-over that a failed read
// kept from choosing: an activation before the next event leaves the selection to be followed,
// and the next event follows it.
TEST_F(FollowSelectionTest, AnActivationThatHandsNothingOverLeavesTheSelectionToFollow) {
    const auto archive = scene.windows.at("W2")->ShownSheet();
    const auto spare = world.AddSymbol(archive, "Spare", {.origin = {30, 10}, .proxyType = 1});
    struct Case {
        const char* window;
        std::vector<platform::ObjectPtr> several;
        const char* state;
    };
    for (const Case& c : {Case{"W1", {Object("Pump"), Object("Valve")}, "CMultiSelectState"},
                          Case{"W2", {Object("OldPump"), spare}, "CReadOnlyMultiSelectState"}}) {
        SCOPED_TRACE(c.state);
        world.SetActiveWindow(scene.windows.at(c.window));
        user.StartCommand();
        user.Select(c.several);
        ASSERT_EQ(CurrentClass(), c.state);
        world.SetActiveWindow(scene.windows.at("W1"));
        world.FailMember("IQVDocument.IsReadOnly", 1);
        world.FailMember("IQVDocument.IsReadOnly", 2);
        user.Select({Object("Boiler")});
        EXPECT_EQ(CurrentClass(), c.state);
        EXPECT_TRUE(FollowPending());
        user.Activate();
        EXPECT_TRUE(FollowPending());
        user.DisplayHandles();
        EXPECT_EQ(CurrentClass(), "CModifySymbolState");
        EXPECT_EQ(Current()->SelectedObject(), Object("Boiler"));
        EXPECT_FALSE(FollowPending());
        user.EndCommand();
        world.ClearReports();
    }
}

}  // namespace
}  // namespace orvex
