#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "command/uc_modify.h"
#include "label/add_leader.h"
#include "leader_scene.h"
#include "platform/os.h"
#include "platform/registry.h"

namespace orvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kTitle = "Plant Diagrams - Add Leader Line";
constexpr const char* kSelectSingle = "Select a single object for this command";
constexpr const char* kCannotAdd = "Cannot add leader lines to this object";

// Adds the two shorthands the tests share; the labels, symbols and document they work on come from
// LeaderScene.
class AddLeaderTest : public LeaderScene {
  public:
    // Runs the command once on the selection, as the host runs it.
    void RunOn(std::vector<platform::ObjectPtr> selection) {
        // The selection has to be in place first, since the command acts on it while it starts and
        // has already ended when StartCommand returns.
        world.SetSelection(std::move(selection));
        user.StartCommand(kAddLeaderProgId);
    }
    size_t Leaders(const std::shared_ptr<host::SmartLabel>& label) const {
        return world.LeadersOf(label).size();
    }
};

// Every path through the activation: its message box or its new leader, and the end.
TEST_F(AddLeaderTest, TheActivationEndsWithItsBoxOrANewCommittedLeader) {
    // Selection and setup are functions of the fixture, so a row can use its objects and even add
    // to the scene just before its run. Each row sets either box or label: the checks follow label
    // as soon as box is null, so a row with neither would go through a null member pointer.
    struct Case {
        const char* name;
        std::function<std::vector<platform::ObjectPtr>(AddLeaderTest&)> selection;
        std::function<void(AddLeaderTest&)> setup;
        const char* box;                                          // none: a leader is added
        std::shared_ptr<host::SmartLabel> AddLeaderTest::*label;  // the label that gets it
        std::vector<std::string> reports;
    };
    const auto none = [](AddLeaderTest&) {};
    const Case cases[] = {
        {"nothing selected",
         [](AddLeaderTest&) { return std::vector<platform::ObjectPtr>{}; },
         none,
         kSelectSingle,
         nullptr,
         {}},
        {"two selected",
         [](AddLeaderTest& t) {
             return std::vector<platform::ObjectPtr>{t.tag, t.pump};
         },
         none,
         kSelectSingle,
         nullptr,
         {}},
        {"a label",
         [](AddLeaderTest& t) { return std::vector<platform::ObjectPtr>{t.tag}; },
         none,
         nullptr,
         &AddLeaderTest::tag,
         {}},
        {"a symbol the label holds",
         [](AddLeaderTest& t) { return std::vector<platform::ObjectPtr>{t.tagSymbol}; },
         none,
         nullptr,
         &AddLeaderTest::tag,
         {}},
        {"a label without a proxy: its symbol's label",
         [](AddLeaderTest& t) { return std::vector<platform::ObjectPtr>{t.bare}; },
         none,
         nullptr,
         &AddLeaderTest::bare,
         {}},
        {"a label without a proxy or a symbol",
         [](AddLeaderTest& t) { return std::vector<platform::ObjectPtr>{t.empty}; },
         none,
         kCannotAdd,
         nullptr,
         {}},
        {"a symbol whose parent is no label",
         [](AddLeaderTest& t) {
             // The part sits inside the pump, which is a symbol and no label. Looking for the
             // parent label therefore ends in a type mismatch, 13, which is reported, and the user
             // still gets the message box.
             const auto part = t.world.AddSymbol(t.sheet, "Part", {.proxyType = 1});
             t.world.PutInSymbol(t.pump, part);
             return std::vector<platform::ObjectPtr>{part};
         },
         none,
         kCannotAdd,
         nullptr,
         {"13 frmAddLeader::ParentSmartLabel"}},
        {"a connector",
         [](AddLeaderTest& t) { return std::vector<platform::ObjectPtr>{t.pipe}; },
         none,
         kCannotAdd,
         nullptr,
         {}},
        {"a read-only document",
         [](AddLeaderTest& t) { return std::vector<platform::ObjectPtr>{t.tag}; },
         [](AddLeaderTest& t) { t.world.SetDocumentProxy(t.plant, true); },
         kCannotAdd,
         nullptr,
         {}},
        {"a read-only document, nothing selected",
         [](AddLeaderTest&) { return std::vector<platform::ObjectPtr>{}; },
         [](AddLeaderTest& t) { t.world.SetDocumentProxy(t.plant, true); },
         kCannotAdd,
         nullptr,
         {}},
        {"a document whose state is unknown",
         [](AddLeaderTest& t) { return std::vector<platform::ObjectPtr>{t.tag}; },
         [](AddLeaderTest& t) { t.world.RemoveProxy(t.plant); },
         kCannotAdd,
         nullptr,
         {}},
        {"a target service that hands the label of another object",
         [](AddLeaderTest& t) { return std::vector<platform::ObjectPtr>{t.pump}; },
         [](AddLeaderTest& t) {
             // The rule answers innerSymbol whatever it is asked about. The pump is selected, yet
             // the leader goes to bare, the label that holds innerSymbol.
             t.world.SetLeaderTargetRule(
                 [&t](const platform::ObjectPtr&) { return t.innerSymbol; });
         },
         nullptr,
         &AddLeaderTest::bare,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddLeaderTest& t = *this;
        // Undoes what an earlier row's setup left: a read-only document, a removed proxy or a
        // target rule. This has to precede setup, or it would wipe out the conditions of the row
        // itself.
        t.world.SetDocumentProxy(t.plant, false);
        t.world.SetLeaderTargetRule({});
        t.world.ClearReports();
        c.setup(t);
        // Boxes and leaders pile up over the rows; tag and bare each gain a leader in two of them.
        // Only the difference from these counts belongs to the present row.
        const size_t boxes = t.world.MessageBoxCalls().size();
        const size_t tagLeaders = t.Leaders(t.tag);
        const size_t bareLeaders = t.Leaders(t.bare);
        const int servicesMade = t.world.LeaderTargetServicesMade();
        t.RunOn(c.selection(t));

        EXPECT_EQ(t.ReportList(), c.reports);
        // Exactly one entry: the command ended once in this run, and a second end would show as a
        // second element.
        EXPECT_EQ(t.world.IgCommand().doneHistory, std::vector<bool>{true});
        EXPECT_FALSE(t.user.Running());
        if (c.box) {
            // An ASSERT, because back() below needs at least one box. Its failure ends the whole
            // test, with the remaining rows.
            ASSERT_EQ(t.world.MessageBoxCalls().size(), boxes + 1);
            const auto& box = t.world.MessageBoxCalls().back();
            EXPECT_EQ(box.text, c.box);
            EXPECT_EQ(box.buttons, platform::kMsgBoxInformation);
            EXPECT_EQ(box.title, kTitle);
            EXPECT_EQ(t.Leaders(t.tag), tagLeaders);
            EXPECT_EQ(t.Leaders(t.bare), bareLeaders);
            // Shows that a refused run does not even open a transaction, let alone commit one.
            EXPECT_EQ(t.world.FindPrefix("IQVTransaction.BeginTransaction"),
                      host::World::kNotFound);
        } else {
            EXPECT_EQ(t.world.MessageBoxCalls().size(), boxes);
            const auto& label = t.*c.label;
            // Any label other than tag is measured against the count of bare, so a row that names
            // a third label would need a count of its own.
            EXPECT_EQ(t.Leaders(label), (label == t.tag ? tagLeaders : bareLeaders) + 1);
            EXPECT_EQ(t.world.LeaderTargetServicesMade(), servicesMade + 1);
        }
        // Without this, the search for BeginTransaction in a later row would find the transaction
        // of an earlier row's leader.
        t.world.ClearJournal();
    }
}

TEST_F(AddLeaderTest, TheDefaultLeaderRunsFromTheOriginToTheKeyPointAndIsCommittedAsIs) {
    RunOn({tag});
    // Has to hold before front() may be called on the list.
    ASSERT_EQ(world.LeadersOf(tag).size(), 1u);
    const auto& leader = world.LeadersOf(tag).front();
    // The order of the points matters: the leader starts at the label's origin (20, 20) and ends
    // at the key point (12, 12).
    EXPECT_EQ(leader->Vertices(), (std::vector<host::Point>{{20, 20}, {12, 12}}));
    EXPECT_EQ(leader->Key(), "TAG-1");
    EXPECT_EQ(leader->Style()->Width(), 0.0);
    // The label watches more objects than it has leaders: no new watch.
    EXPECT_EQ(world.WatchesOf(tag).size(), 1u);
    // One transaction with the label and no transform record; no recalculation, no refresh.
    EXPECT_THAT(world.DescribeCommitted(plant), ElementsAre("AddModifiedObject(20)"));
    EXPECT_EQ(plant->RecalculateCount(), 0);
    EXPECT_EQ(world.RefreshCount(), 0);
    // The object model's event handler is off around the change and back after it.
    EXPECT_THAT(world.EventHandlerHistory(), ElementsAre(false, true));
    EXPECT_TRUE(world.MessageBoxCalls().empty());
}

TEST_F(AddLeaderTest, TheLabelWatchesOneMoreObjectOnlyOnceItsLeadersCatchUpWithItsWatches) {
    // The line ends at (11, 11), close to the point (12, 12) where the default leader ends in the
    // test above, which makes it the part to be watched by the second run.
    const auto body = world.AddLineString(sheet, "PumpBody", {.vertices = {{9, 9}, {11, 11}}});
    world.PutInSymbol(pump, body);
    // One watch, no leader: the first leader needs no watch of its own.
    RunOn({tag});
    EXPECT_EQ(world.LeadersOf(tag).size(), 1u);
    EXPECT_EQ(world.WatchesOf(tag).size(), 1u);
    // One watch, one leader: the second one watches the pump's part nearest its end.
    RunOn({tag});
    EXPECT_EQ(world.LeadersOf(tag).size(), 2u);
    // Checks the order as well: the pump's watch stays first and the new one follows it. Both are
    // converted to ObjectPtr, the type the list is compared in.
    EXPECT_THAT(world.WatchesOf(tag),
                ElementsAre(platform::ObjectPtr(pump), platform::ObjectPtr(body)));
}

TEST_F(AddLeaderTest, ALabelWithoutAProxyIsCommittedThroughItsSymbol) {
    RunOn({innerSymbol});
    EXPECT_EQ(world.LeadersOf(bare).size(), 1u);
    EXPECT_EQ(world.LeadersOf(bare).front()->Vertices(),
              (std::vector<host::Point>{{30, 30}, {38, 12}}));
    ASSERT_EQ(world.CommittedTransactions(plant).size(), 1u);
    // The label has no proxy of its own, so the transaction has to name the proxy of its symbol.
    // On failure the whole journal is printed, to show which object was recorded instead.
    EXPECT_NE(world.Find("IQVTransaction.AddModifiedObject(<Proxy " +
                         world.ProxyOf(innerSymbol)->Id() + ">)"),
              host::World::kNotFound)
        << ::testing::PrintToString(world.Journal());
}

// Failures inside the activation are reported, and the activation that a host call's failure
// stopped before its leader was added is made once more at once; the command still ends.
TEST_F(AddLeaderTest, AFailureIsReportedAndTheCommandStillEnds) {
    struct Case {
        const char* member;
        size_t nth;
        std::vector<std::string> reports;
        bool leaderAdded;
        bool committed;
    };
    const Case cases[] = {
        // The key point cannot be read: no geometry, no leader; made once more.
        {"SmartLabel.GetKeyPoint", 1, {"440 frmAddLeader::AddDefaultLeader"}, true, true},
        {"LineStringGeometry2d.DefineByPoints",
         1,
         {"440 frmAddLeader::AddDefaultLeader"},
         true,
         true},
        // The leader manager reports its own failure; the label is committed once, with the
        // leader made once more.
        {"SmartLabel.AddLeaderLine", 1, {"440 CLeaderManager::CreateLeaderByGeometry"}, true, true},
        {"LeaderTargetService.New", 1, {"440 frmAddLeader::igCommand1_Activate"}, true, true},
        {"LeaderTargetService.PrepareTarget",
         1,
         {"440 frmAddLeader::igCommand1_Activate"},
         true,
         true},
        // Nothing selected: the message that could not be shown is shown once more.
        {"IQVApp.ApplicationName", 1, {"440 frmAddLeader::igCommand1_Activate"}, false, false},
        // The commit is tried once more and records the new leader.
        {"IQVTransaction.BeginTransaction", 1, {"440 ucModify::CommitModification"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        world.ClearReports();
        const size_t leaders = world.LeadersOf(tag).size();
        const size_t commits = world.CommittedTransactions(plant).size();
        world.FailMember(c.member, c.nth);
        if (c.member == std::string("IQVApp.ApplicationName")) {
            RunOn({});
        } else {
            RunOn({tag});
        }
        world.ClearFaults();
        EXPECT_EQ(ReportList(), c.reports);
        EXPECT_EQ(world.LeadersOf(tag).size(), leaders + (c.leaderAdded ? 1 : 0));
        EXPECT_EQ(world.CommittedTransactions(plant).size(), commits + (c.committed ? 1 : 0));
        EXPECT_FALSE(world.TransactionOpen(plant));
        EXPECT_TRUE(world.IgCommand().done);
        EXPECT_FALSE(user.Running());
        EXPECT_TRUE(world.EventHandler());
    }
}

TEST_F(AddLeaderTest, TheWindowLoadsBeforeTheCommandArrivesAndUnloadsWithTheClass) {
    world.SetSystemDefaultLCID(1041);
    RunOn({});
    // Each search starts where the one before it ended, so finding the last entry proves the
    // order: the control is reached for, the form's controls are made, and the command is handed
    // over.
    const size_t reached = world.Find("Form.igCommand1");
    const size_t controls = world.Find("Form.Controls", reached);
    const size_t command = world.Find("igCommand.Command = <Command>", controls);
    ASSERT_NE(command, host::World::kNotFound) << ::testing::PrintToString(world.Journal());
    // The locale is read after the controls appear and before the command arrives, so loading does
    // not depend on the command.
    EXPECT_LT(world.FindPrefix("OS.GetSystemDefaultLCID", controls), command);
    // The class went with the command: its window unloaded by code, which asks nothing more.
    ASSERT_EQ(world.HiddenForms().size(), 0u);
    // An unload by code leaves this history empty, whereas a close by the user, as in the next
    // test, records true.
    EXPECT_TRUE(world.InteractiveHistory().empty());
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(AddLeaderTest, ClosingTheWindowLetsTheUserWorkAndEndsTheCommand) {
    // Created directly instead of through StartCommand, so that the test itself holds the command
    // and its form while the window is closed.
    const auto command = platform::ClassRegistry::Instance().CreateObject(kAddLeaderProgId);
    const auto form = std::dynamic_pointer_cast<CHiddenFormCommand>(command)->Form();
    // The control itself is not used: reaching for it is what loads the window, as the Loaded
    // check below confirms.
    form->Window().Control("igCommand1");
    const auto window = world.HiddenForms().back();
    EXPECT_TRUE(window->Loaded());
    world.SetActiveWindow(nullptr);
    // Gives the unload reason of a user closing the window through its control menu, as opposed to
    // an unload by code.
    window->Unload(platform::vbFormControlMenu);
    EXPECT_THAT(world.InteractiveHistory(), ElementsAre(true));
    EXPECT_EQ(world.IgCommand().doneHistory, std::vector<bool>{true});
    EXPECT_FALSE(window->Loaded());
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

// A hand-over of the command object that fails is made once more at once; one that fails again
// leaves a command the host never runs.
TEST_F(AddLeaderTest, AHandOverOfTheCommandThatFailsIsReportedAndNothingRuns) {
    world.FailMember("igCommand.Command");
    RunOn({tag});
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 AddLeader::Command_Initialize"});
    EXPECT_EQ(world.LeadersOf(tag).size(), 1u);

    world.ClearReports();
    world.FailMember("igCommand.Command", 0);
    RunOn({tag});
    EXPECT_EQ(ReportList(), std::vector<std::string>(2, "440 AddLeader::Command_Initialize"));
    EXPECT_FALSE(user.Running());
    EXPECT_EQ(world.LeadersOf(tag).size(), 1u);
}

}  // namespace
}  // namespace orvex::testing
