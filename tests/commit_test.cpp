// The commit of a finished modification: one transaction on the proxy of the object's
// document, with the object's proxy, the connectors attached below it and, for a kind above 0,
// the transform record; and what each failing call leaves behind.
#include "services/document_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "tests/command_fixture.h"

namespace orvex {
namespace {

using DocumentServices::CommitModification;
using testing::CommandFixture;

// Holds what the commit tests share: the Pump's container proxy and its id, helpers that build
// proxy trees below it, and helpers that read back what the world recorded. Results are compared
// as text, so a change in how a record describes itself shows up as a failure in many of these
// tests.
class CommitTest : public CommandFixture {
  protected:
    // The id is read before a test arms a fault or changes the proxy, so pumpId keeps the id the
    // scene gave. The scene has to give the Pump a container proxy: for another kind the cast
    // yields null, and the next line dereferences it.
    void SetUp() override {
        services = NewServices();
        pump = std::dynamic_pointer_cast<host::ContainerProxy>(world.ProxyOf(Object("Pump")));
        pumpId = pump->IdText();
    }
    // Gives one text per record, with BeginTransaction() and EndTransaction() among them, so a
    // transaction closed early or opened again is visible. DescribeCommitted instead gives one
    // text per transaction, its records joined by "; " and without the begin and end.
    std::vector<std::string> Records(const std::shared_ptr<host::Document>& document) const {
        std::vector<std::string> texts;
        for (const auto& record : world.TransactionRecords(document)) {
            texts.push_back(record.Describe());
        }
        return texts;
    }
    std::vector<std::string> PlantRecords() const { return Records(scene.plant); }
    // A connection point below a parent proxy, with a connector proxy attached (or none).
    std::shared_ptr<host::ContainerProxy> ConnectionPoint(
        const std::shared_ptr<host::ObjectProxy>& parent,
        const std::shared_ptr<host::ObjectProxy>& connector) {
        auto point = world.AddChildProxy(parent, qv::kProxyTypeConnectionPoint);
        world.Attach(point, connector);
        return point;
    }

    std::shared_ptr<AppServices> services;
    std::shared_ptr<host::ContainerProxy> pump;
    std::string pumpId;
};

// Each search starts just after the last call found, so the test fixes the relative order and lets
// other calls come between. The document's proxy is fetched before the object's, an order
// AFailedProxyLookupIsReportedByBoth relies on when it fails the second fetch.
TEST_F(CommitTest, TheCallsComeInTheirOrder) {
    CommitModification(services, Object("Pump"), 1, 10, 11);
    const std::vector<std::string> order = {
        "Symbol2d.Document",
        "IQVProxyFactory.NewProxyFromObject(<Document Plant>)",
        "IQVProxyFactory.NewProxyFromObject(<Symbol2d Pump>)",
        "IQVObject.Id",
        "IQVTransaction.BeginTransaction()",
        "IQVTransaction.AddModifiedObject(<Proxy " + pumpId + ">)",
        "IQVContainer.ChildIterator()",
        "IQVTransaction.AddTransformRecord(" + pumpId + ", 1, 0, 10, 11)",
        "IQVTransaction.EndTransaction()"};
    size_t at = 0;
    for (const auto& call : order) {
        const size_t found = world.Find(call, at);
        // An assertion rather than an expectation: the next search starts at found + 1, which
        // means nothing when the call was not found.
        ASSERT_NE(found, host::World::kNotFound) << call;
        at = found + 1;
    }
    // The transform record repeats the object's id, then holds the kind 1, a 0, and the two
    // numbers passed in, 10 and 11.
    EXPECT_EQ(world.DescribeCommitted(scene.plant),
              std::vector<std::string>{"AddModifiedObject(" + pumpId + "); AddTransformRecord(" +
                                       pumpId + ", 1, 0, 10, 11)"});
    EXPECT_TRUE(world.Reports().empty());
}

// The 10 and 11 are passed but leave no trace: for kind 0 the transform record is left out
// whatever the numbers are.
TEST_F(CommitTest, KindZeroRecordsTheObjectButNoTransform) {
    CommitModification(services, Object("Pump"), 0, 10, 11);
    EXPECT_EQ(world.DescribeCommitted(scene.plant),
              std::vector<std::string>{"AddModifiedObject(" + pumpId + ")"});
}

// OldPump lies in the archive, so the archive receives the transaction and the plant none. The
// document is found from the object, not from what is drawn on screen.
TEST_F(CommitTest, TheObjectsOwnDocumentCarriesTheTransaction) {
    CommitModification(services, Object("OldPump"), 2, 0.5, 0);
    EXPECT_EQ(world.DescribeCommitted(scene.archive).size(), 1u);
    EXPECT_TRUE(world.DescribeCommitted(scene.plant).empty());
}

TEST_F(CommitTest, ASmartLabelWithoutAProxyCommitsItsLastSymbol) {
    const auto sheet = scene.windows.at("W1")->ShownSheet();
    const auto first = world.AddSymbol(sheet, "First", {.proxyType = 1, .id = "41"});
    const auto second = world.AddSymbol(sheet, "Second", {.proxyType = 1, .id = "42"});
    // The label gets no proxy of its own, so the commit falls back on the symbols it holds. Their
    // order decides: with 41 and 42 held in that order, 42 is recorded.
    const auto label = world.AddSmartLabel(sheet, "Bare", {.held = {first, second}});
    CommitModification(services, label, 5, 1, 2);
    EXPECT_EQ(
        world.DescribeCommitted(scene.plant),
        std::vector<std::string>{"AddModifiedObject(42); AddTransformRecord(42, 5, 0, 1, 2)"});

    // With neither a proxy nor a symbol nothing is opened, and the failure is reported.
    const auto empty = world.AddSmartLabel(sheet, "Empty", {});
    world.ClearReports();
    CommitModification(services, empty, 5, 1, 2);
    // The one transaction is the first label's from above; the empty label added none and left
    // none open.
    EXPECT_EQ(world.DescribeCommitted(scene.plant).size(), 1u);
    EXPECT_FALSE(world.TransactionOpen(scene.plant));
    ASSERT_FALSE(world.Reports().empty());
    EXPECT_EQ(world.Reports().back().procedure, "ucModify::CommitModification");
}

// The pipe hangs at two connection points, one directly below the pump and one inside the group,
// and is recorded once for each, so its id appears twice. The point without a connector adds
// nothing. The id 77, attached below the inner point, must not appear, which shows that the walk
// stops at a connection point.
TEST_F(CommitTest, ConnectorsAttachedAtAnyDepthAreAddedOncePerConnectionPoint) {
    const auto pipe = world.ProxyOf(Object("Pipe"));
    const auto other = world.SetPlainProxy(
        world.AddConnector(scene.windows.at("W1")->ShownSheet(), "Other"), 3, "77");
    ConnectionPoint(pump, pipe);
    const auto group = world.AddChildProxy(pump, 7);
    const auto deep = ConnectionPoint(group, pipe);
    ConnectionPoint(group, nullptr);
    // A connection point's own children are not walked.
    ConnectionPoint(deep, other);
    CommitModification(services, Object("Pump"), 0, 0, 0);
    const std::string pipeId = pipe->IdText();
    EXPECT_EQ(world.DescribeCommitted(scene.plant),
              std::vector<std::string>{"AddModifiedObject(" + pumpId + "); AddModifiedObject(" +
                                       pipeId + "); AddModifiedObject(" + pipeId + ")"});
    EXPECT_TRUE(world.Reports().empty());
}

// Without a memory of the containers already visited, the walk would run in circles here or add
// the pipe once per way to the group. The group is walked once however often it is reached, so the
// pipe is recorded once. This differs from the test above, where one connector sits at two
// separate points and counts twice.
TEST_F(CommitTest, ChildItemsThatAreNoTreeEndTheWalk) {
    const auto pipe = world.ProxyOf(Object("Pipe"));
    const auto group = world.AddChildProxy(pump, 7);
    ConnectionPoint(group, pipe);
    world.AddChild(group, pump);   // an ancestor
    world.AddChild(group, group);  // itself
    world.AddChild(pump, group);   // a second way to the same group
    CommitModification(services, Object("Pump"), 0, 0, 0);
    EXPECT_EQ(world.DescribeCommitted(scene.plant),
              std::vector<std::string>{"AddModifiedObject(" + pumpId + "); AddModifiedObject(" +
                                       pipe->IdText() + ")"});
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(CommitTest, AProxyThatIsNoContainerCommitsOnlyItself) {
    // Replaces the Pump's proxy in the world; the member pump still refers to the earlier one. The
    // id 55 in the result shows that the new proxy was the one recorded.
    world.SetPlainProxy(Object("Pump"), 1, "55");
    CommitModification(services, Object("Pump"), 0, 0, 0);
    EXPECT_EQ(world.DescribeCommitted(scene.plant),
              std::vector<std::string>{"AddModifiedObject(55)"});
}

// One failing host member and what must follow from it: the procedure named in the single report,
// the records the first try leaves, and whether a second try is made.
struct PhaseCase {
    const char* name;
    const char* failing;
    // Passed on to CommitModification. The retry's expected texts are written out for kind 1, so a
    // retried case has to use 1.
    int32_t kind;
    const char* procedure;
    std::vector<std::string> records;  // what the first try leaves recorded, the Pump's id as "P"
    bool retried;                      // a second try follows, in a transaction of its own
};

// Names the case in test output.
void PrintTo(const PhaseCase& c, std::ostream* out) {
    *out << c.name;
}

// GoogleTest builds a fresh fixture for each case, so a fault, a report or a transaction of one
// case cannot reach the next.
class CommitFailureTest : public CommitTest, public ::testing::WithParamInterface<PhaseCase> {};

// One failure is reported once; the transaction it struck is closed with what it holds, and a
// commit kept from recording the object itself is tried once more, then recorded whole.
TEST_P(CommitFailureTest, TheTransactionIsClosedAndAFailedCommitIsTriedOnceMore) {
    const PhaseCase& c = GetParam();
    // Armed without a count, the fault strikes one call, so a second try gets through. In the
    // AddModified case the first try leaves a begin and an end, and the retry adds its four
    // records, which makes six in all.
    world.FailMember(c.failing);
    CommitModification(services, Object("Pump"), c.kind, 3, 4);
    EXPECT_FALSE(world.TransactionOpen(scene.plant));
    std::vector<std::string> records = c.records;
    if (c.retried) {
        records.insert(records.end(), {"BeginTransaction()", "AddModifiedObject(P)",
                                       "AddTransformRecord(P, 1, 0, 3, 4)", "EndTransaction()"});
    }
    std::vector<std::string> expected;
    // Copies each text, since the placeholder is replaced in place. Only the first capital P is
    // replaced, which is enough because the record texts used here contain no other.
    for (std::string record : records) {
        if (const size_t at = record.find('P'); at != std::string::npos) {
            record.replace(at, 1, pumpId);
        }
        expected.push_back(record);
    }
    EXPECT_EQ(PlantRecords(), expected);
    ASSERT_EQ(world.Reports().size(), 1u) << ::testing::PrintToString(ReportList());
    EXPECT_EQ(world.Reports()[0].procedure, c.procedure);
}

// The procedure tells how far the commit got. Up to and including BeginTransaction nothing is
// recorded and ucModify::CommitModification reports; once the transaction is open,
// DocumentServices::CommitModification reports and the transaction is closed. A missing transform
// record also counts as incomplete, so that case is retried although the object was already
// recorded, and the object ends up in two transactions.
INSTANTIATE_TEST_SUITE_P(
    Phases, CommitFailureTest,
    ::testing::Values(
        PhaseCase{"Document", "Symbol2d.Document", 1, "ucModify::CommitModification", {}, true},
        PhaseCase{"DocumentProxy",
                  "IQVProxyFactory.NewProxyFromObject",
                  1,
                  "ucModify::CommitModification",
                  {},
                  true},
        PhaseCase{"Id", "IQVObject.Id", 1, "ucModify::CommitModification", {}, true},
        PhaseCase{"Begin",
                  "IQVTransaction.BeginTransaction",
                  1,
                  "ucModify::CommitModification",
                  {},
                  true},
        PhaseCase{"AddModified",
                  "IQVTransaction.AddModifiedObject",
                  1,
                  "DocumentServices::CommitModification",
                  {"BeginTransaction()", "EndTransaction()"},
                  true},
        PhaseCase{"TransformRecord",
                  "IQVTransaction.AddTransformRecord",
                  1,
                  "DocumentServices::CommitModification",
                  {"BeginTransaction()", "AddModifiedObject(P)", "EndTransaction()"},
                  true},
        // Everything was recorded: the second close closes it all.
        PhaseCase{"End",
                  "IQVTransaction.EndTransaction",
                  1,
                  "DocumentServices::CommitModification",
                  {"BeginTransaction()", "AddModifiedObject(P)",
                   "AddTransformRecord(P, 1, 0, 3, 4)", "EndTransaction()"},
                  false},
        // The connectors are the walk's own: the object's records are whole.
        PhaseCase{"Connectors",
                  "IQVContainer.ChildIterator",
                  1,
                  "ucModify::ModifyConnectors",
                  {"BeginTransaction()", "AddModifiedObject(P)",
                   "AddTransformRecord(P, 1, 0, 3, 4)", "EndTransaction()"},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// A fault that persists fails the second try too: both are reported, and what the user sees is
// not recorded whole.
TEST_F(CommitTest, ACommitThatFailsTwiceIsReportedTwice) {
    // The count 0 makes the fault strike each call until ClearFaults. Exactly two reports then
    // show that there is no third try.
    world.FailMember("IQVTransaction.BeginTransaction", 0);
    CommitModification(services, Object("Pump"), 1, 3, 4);
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 ucModify::CommitModification",
                                                      "440 ucModify::CommitModification"}));
    EXPECT_TRUE(PlantRecords().empty());

    // The first fault has to go, or no transaction could be opened in the second half; the old
    // reports would spoil the list compared below.
    world.ClearFaults();
    world.ClearReports();
    world.FailMember("IQVTransaction.AddTransformRecord", 0);
    CommitModification(services, Object("Pump"), 1, 3, 4);
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 DocumentServices::CommitModification",
                                                      "440 DocumentServices::CommitModification"}));
    // Both tries record the object, fail on the transform and close, so two transactions remain
    // with the object alone in each.
    EXPECT_EQ(world.DescribeCommitted(scene.plant),
              (std::vector<std::string>{"AddModifiedObject(" + pumpId + ")",
                                        "AddModifiedObject(" + pumpId + ")"}));
}

// A text that is no number is the object model's data, not a failure of one call: another try
// would fail alike, so none is made.
TEST_F(CommitTest, AnIdentifierThatIsNoNumberFailsOnlyATransformRecord) {
    // AddModifiedObject takes the id as text and accepts "pump-1", but the transform record needs
    // it as a number. The failure therefore comes after the object is recorded and before the
    // transform is.
    pump->SetId("pump-1");
    CommitModification(services, Object("Pump"), 1, 3, 4);
    EXPECT_EQ(PlantRecords(),
              (std::vector<std::string>{"BeginTransaction()", "AddModifiedObject(pump-1)",
                                        "EndTransaction()"}));
    ASSERT_EQ(world.Reports().size(), 1u);
    // The failed conversion reports 13, where a failing host call reports 440 in these tests.
    EXPECT_EQ(world.Reports()[0].number, 13);
    EXPECT_EQ(world.Reports()[0].procedure, "DocumentServices::CommitModification");

    world.ClearReports();
    CommitModification(services, Object("Pump"), 0, 3, 4);
    // Kind 0 needs no numeric id, so this commit succeeds. The count of two includes the
    // transaction closed after the failed conversion above.
    EXPECT_EQ(world.DescribeCommitted(scene.plant).size(), 2u);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(CommitTest, AFailingClosePassesToTheCaller) {
    // The first fault sends the commit into its closing path, and the second makes that close fail
    // as well. This second error leaves CommitModification as an exception and is not reported
    // there, so a caller has to be ready to catch it.
    world.FailMember("IQVTransaction.AddModifiedObject");
    world.FailMember("IQVTransaction.EndTransaction");
    EXPECT_THROW(CommitModification(services, Object("Pump"), 1, 3, 4), platform::Error);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(CommitTest, AFailedWalkBelowStillLetsTheLevelAboveGoOn) {
    const auto pipe = world.ProxyOf(Object("Pipe"));
    const auto group = world.AddChildProxy(pump, 7);
    ConnectionPoint(group, pipe);
    ConnectionPoint(pump, pipe);
    // The group's iterator fails; the pump's own connection point is still walked. The walk
    // that the failure cut short is then made once more, whole.
    world.FailMember("IQVContainer.ChildIterator", 2);
    CommitModification(services, Object("Pump"), 0, 0, 0);
    const std::string pipeId = pipe->IdText();
    EXPECT_EQ(world.DescribeCommitted(scene.plant),
              std::vector<std::string>{"AddModifiedObject(" + pumpId + "); AddModifiedObject(" +
                                       pipeId + "); AddModifiedObject(" + pipeId +
                                       "); AddModifiedObject(" + pipeId + ")"});
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 ucModify::ModifyConnectors"});
}

TEST_F(CommitTest, AFailedProxyLookupIsReportedByBoth) {
    // The first lookup is for the document and the second for the object, so this fails the
    // object's.
    world.FailMember("IQVProxyFactory.NewProxyFromObject", 2);
    CommitModification(services, Object("Pump"), 1, 0, 0);
    // GetProxy reports the failed call itself as 440. The commit then cannot go on without the
    // proxy and reports 91 of its own, so one fault gives two reports from a single try.
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 ucModify::GetProxy",
                                                      "91 ucModify::CommitModification"}));
    // The second try finds the proxy.
    EXPECT_EQ(world.DescribeCommitted(scene.plant),
              std::vector<std::string>{"AddModifiedObject(" + pumpId + "); AddTransformRecord(" +
                                       pumpId + ", 1, 0, 0, 0)"});
}

// The try's first call, on the object: how many tries the journal shows.
size_t Tries(const host::World& world) {
    const auto& journal = world.Journal();
    return static_cast<size_t>(std::count_if(journal.begin(), journal.end(), [](const auto& call) {
        return call.ends_with(".Document");
    }));
}

struct RefusalCase {
    const char* name;
    // Makes the object the commit is asked about, on the scene's sheet of W1.
    platform::ObjectPtr (*make)(host::World&, const std::shared_ptr<host::Sheet>&);
    std::vector<std::string> reports;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class CommitRefusalTest : public CommitTest, public ::testing::WithParamInterface<RefusalCase> {};

// What the object model holds fails every try alike: it is reported once and not tried again.
TEST_P(CommitRefusalTest, WhatTheObjectModelHoldsIsReportedOnceAndNotTriedAgain) {
    const RefusalCase& c = GetParam();
    const platform::ObjectPtr object = c.make(world, scene.windows.at("W1")->ShownSheet());
    world.ClearJournal();
    CommitModification(services, object, 5, 1, 2);
    EXPECT_EQ(ReportList(), c.reports);
    EXPECT_EQ(Tries(world), 1u);
    EXPECT_EQ(world.FindPrefix("IQVTransaction.BeginTransaction"), host::World::kNotFound);
    EXPECT_TRUE(world.DescribeCommitted(scene.plant).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CommitRefusalTest,
    ::testing::Values(
        // GetProxy is asked about the symbol the label does not hold.
        RefusalCase{"LabelWithNeitherProxyNorSymbol",
                    [](host::World& world, const std::shared_ptr<host::Sheet>& sheet) {
                        return platform::ObjectPtr(world.AddSmartLabel(sheet, "Empty", {}));
                    },
                    {"91 ucModify::GetProxy", "91 ucModify::CommitModification"}},
        RefusalCase{"SymbolWithoutProxy",
                    [](host::World& world, const std::shared_ptr<host::Sheet>& sheet) {
                        return platform::ObjectPtr(world.AddSymbol(sheet, "Loose"));
                    },
                    {"91 ucModify::CommitModification"}},
        RefusalCase{"DocumentWithoutProxy",
                    [](host::World& world, const std::shared_ptr<host::Sheet>&) {
                        const auto document = world.AddDocument("Loose", {.proxy = false});
                        return platform::ObjectPtr(world.AddSymbol(
                            world.AddSheet(document, "Loose-1"), "Kept", {.proxyType = 1}));
                    },
                    {"91 ucModify::CommitModification"}},
        RefusalCase{"DocumentProxyThatIsNoTransaction",
                    [](host::World& world, const std::shared_ptr<host::Sheet>&) {
                        const auto document =
                            world.AddDocument("Plain", {.proxyIsDocument = false});
                        return platform::ObjectPtr(world.AddSymbol(
                            world.AddSheet(document, "Plain-1"), "Kept", {.proxyType = 1}));
                    },
                    {"13 ucModify::CommitModification"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LookupCase {
    const char* name;
    const char* failing;
    size_t nth;
    std::vector<std::string> reports;
};

void PrintTo(const LookupCase& c, std::ostream* out) {
    *out << c.name;
}

class CommitLookupFailureTest : public CommitTest,
                                public ::testing::WithParamInterface<LookupCase> {
  protected:
    void SetUp() override {
        CommitTest::SetUp();
        const auto sheet = scene.windows.at("W1")->ShownSheet();
        const auto first = world.AddSymbol(sheet, "First", {.proxyType = 1, .id = "41"});
        const auto second = world.AddSymbol(sheet, "Second", {.proxyType = 1, .id = "42"});
        label = world.AddSmartLabel(sheet, "Bare", {.held = {first, second}});
        world.ClearJournal();
    }
    platform::ObjectPtr label;
};

// A host call that failed while GetProxy looked for what stands for a proxy-less label is no
// condition of the object model: the commit is tried once more and records the label's symbol.
TEST_P(CommitLookupFailureTest, AFailedLookupIsTriedAgainAndCommits) {
    const LookupCase& c = GetParam();
    world.FailMember(c.failing, c.nth);
    CommitModification(services, label, 5, 1, 2);
    EXPECT_EQ(ReportList(), c.reports);
    EXPECT_EQ(Tries(world), 2u);
    EXPECT_EQ(
        world.DescribeCommitted(scene.plant),
        std::vector<std::string>{"AddModifiedObject(42); AddTransformRecord(42, 5, 0, 1, 2)"});
    EXPECT_FALSE(world.TransactionOpen(scene.plant));
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, CommitLookupFailureTest,
    ::testing::Values(
        // The second NewProxyFromObject asks about the label, the third about its symbol.
        LookupCase{"LabelProxy",
                   "IQVProxyFactory.NewProxyFromObject",
                   2,
                   {"440 ucModify::GetProxy", "91 ucModify::CommitModification"}},
        LookupCase{"SymbolProxy",
                   "IQVProxyFactory.NewProxyFromObject",
                   3,
                   {"440 ucModify::GetProxy", "91 ucModify::CommitModification"}},
        LookupCase{"LabelType",
                   "SmartLabel.Type",
                   1,
                   {"440 ucModify::GetProxy", "91 ucModify::CommitModification"}},
        // SymbolFromSmartLabel answers nothing, so GetProxy answers nothing either.
        LookupCase{"LabelMembers",
                   "SmartLabel.DrawingObjects",
                   1,
                   {"440 SymbolFromSmartLabel", "91 ucModify::CommitModification"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WalkCase {
    const char* name;
    const char* failing;
    std::vector<size_t> nths;             // each fails the member's nth call from the commit on
    std::vector<std::string> connectors;  // added after the Pump, in order
    size_t reports;
};

void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << c.name;
}

class CommitWalkFailureTest : public CommitTest, public ::testing::WithParamInterface<WalkCase> {};

// The Pump holds a connection point with Pipe, then a group holding one with Other. A walk that
// a failure cut short is walked once more from the top, in the same transaction: one failure
// still records every connector (some twice); a failure of the second walk too stands. Either
// way the object's own records are whole and the commit is not tried again.
TEST_P(CommitWalkFailureTest, AWalkCutShortIsWalkedOnceMore) {
    const WalkCase& c = GetParam();
    const auto pipe = world.ProxyOf(Object("Pipe"));
    const auto other = world.SetPlainProxy(
        world.AddConnector(scene.windows.at("W1")->ShownSheet(), "Other"), 3, "77");
    ConnectionPoint(pump, pipe);
    ConnectionPoint(world.AddChildProxy(pump, 7), other);
    for (const size_t nth : c.nths) {
        world.FailMember(c.failing, nth);
    }
    CommitModification(services, Object("Pump"), 1, 3, 4);
    std::string expected = "AddModifiedObject(" + pumpId + ")";
    for (const std::string& name : c.connectors) {
        expected += "; AddModifiedObject(" + (name == "Pipe" ? pipe->IdText() : "77") + ")";
    }
    expected += "; AddTransformRecord(" + pumpId + ", 1, 0, 3, 4)";
    EXPECT_EQ(world.DescribeCommitted(scene.plant), std::vector<std::string>{expected});
    EXPECT_EQ(ReportList(), std::vector<std::string>(c.reports, "440 ucModify::ModifyConnectors"));
}

INSTANTIATE_TEST_SUITE_P(
    Walks, CommitWalkFailureTest,
    ::testing::Values(
        WalkCase{"FirstNextItem", "IQVIterator.NextItem", {1}, {"Pipe", "Other"}, 1},
        // The group's first: the Pump's level goes on.
        WalkCase{"GroupNextItem", "IQVIterator.NextItem", {3}, {"Pipe", "Pipe", "Other"}, 1},
        WalkCase{"ProxyType", "IQVObject.ProxyType", {2}, {"Pipe", "Pipe", "Other"}, 1},
        WalkCase{"FirstAttachedConnector",
                 "IQVConnectionPoint.AttachedConnector",
                 {1},
                 {"Pipe", "Other"},
                 1},
        WalkCase{"GroupAttachedConnector",
                 "IQVConnectionPoint.AttachedConnector",
                 {2},
                 {"Pipe", "Pipe", "Other"},
                 1},
        // Each walk fails at the group's connection point.
        WalkCase{"AttachedConnectorTwice",
                 "IQVConnectionPoint.AttachedConnector",
                 {2, 4},
                 {"Pipe", "Pipe"},
                 2},
        WalkCase{"ProxyTypeTwice", "IQVObject.ProxyType", {3, 6}, {"Pipe", "Pipe"}, 2},
        WalkCase{"EveryNextItem", "IQVIterator.NextItem", {0}, {}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvex
