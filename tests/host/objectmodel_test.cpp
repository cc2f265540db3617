// The object model behind the drawing engine: proxies, server-control switches, the compare
// display, and the transactions a document proxy records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/objectmodel.h"
#include "scene.h"

namespace {

using host_test::ErrorOf;
using host_test::LastCall;
using host_test::Scene;
using platform::ObjectPtr;
using testing::ElementsAre;
using testing::IsEmpty;

std::shared_ptr<qv::IQVApp> QV(Scene& s) {
    return platform::As<qv::IQVApp>(
        platform::HostApplication(s.world.CommandApplication()).DBserver());
}

ObjectPtr ProxyFrom(Scene& s, const ObjectPtr& object) {
    return QV(s)->ProxyFactory()->NewProxyFromObject(object);
}

TEST(ObjectModel, TheHostApplicationAnswersBothApplications) {
    Scene s;
    const platform::HostApplication command(s.world.CommandApplication());
    EXPECT_EQ(command.RADApplication(), ObjectPtr(s.world.DrawingApplication()));
    EXPECT_NE(QV(s), nullptr);
    EXPECT_THAT(s.world.Journal(),
                ElementsAre("HostApplication.RADApplication", "HostApplication.DBserver"));
}

TEST(ServerControl, EachSwitchAnswersThePreviousState) {
    Scene s;
    EXPECT_FALSE(s.world.ServerSync());
    EXPECT_TRUE(s.world.EventHandler());
    const auto control = QV(s)->ServerControl();
    EXPECT_TRUE(control->SetEventHandler(false));
    EXPECT_FALSE(control->SetEventHandler(false));
    EXPECT_FALSE(control->SetEventHandler(true));
    EXPECT_FALSE(control->SetServerSync(true));
    EXPECT_TRUE(control->SetServerSync(false));
    EXPECT_TRUE(s.world.EventHandler());
    EXPECT_FALSE(s.world.ServerSync());
    EXPECT_THAT(s.world.EventHandlerHistory(), ElementsAre(false, false, true));
    EXPECT_THAT(s.world.ServerSyncHistory(), ElementsAre(true, false));
}

TEST(ServerControl, StartsFromTheStatesTheTestSets) {
    Scene s;
    s.world.SetServerSyncState(true);
    s.world.SetEventHandlerState(false);
    const auto control = QV(s)->ServerControl();
    EXPECT_TRUE(control->SetServerSync(false));
    EXPECT_FALSE(control->SetEventHandler(true));
    EXPECT_THAT(s.world.Journal(), ElementsAre("HostApplication.DBserver", "IQVApp.ServerControl",
                                               "IQVServerControl.SetServerSync(False)",
                                               "IQVServerControl.SetEventHandler(True)"));
}

TEST(ObjectModel, RecordsTheCompareDisplaySwitches) {
    Scene s;
    QV(s)->SetCompareDisplay(true);
    QV(s)->SetCompareDisplay(false);
    EXPECT_THAT(s.world.CompareDisplayHistory(), ElementsAre(true, false));
}

// Proxies

TEST(ProxyFactory, AnswersTheProxyRegisteredForAnObject) {
    Scene s;
    const ObjectPtr proxy = ProxyFrom(s, s.pump);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(ProxyFrom(s, s.pump), proxy);
    const auto object = platform::As<qv::IQVObject>(proxy);
    EXPECT_EQ(object->Id(), "17");
    EXPECT_EQ(object->ProxyType(), qv::kProxyTypeLabelSymbol);
    EXPECT_EQ(LastCall(s.world), "IQVObject.ProxyType");
    EXPECT_EQ(proxy->DescribeSelf(), "Proxy 17");
}

TEST(ProxyFactory, AnswersNoneForAnObjectWithoutProxy) {
    Scene s;
    const auto bare = s.world.AddSymbol(s.sheet, "Bare");
    EXPECT_EQ(ProxyFrom(s, bare), nullptr);
    EXPECT_EQ(ProxyFrom(s, nullptr), nullptr);
    EXPECT_EQ(LastCall(s.world), "IQVProxyFactory.NewProxyFromObject(Nothing)");
    s.world.RemoveProxy(s.pump);
    EXPECT_EQ(ProxyFrom(s, s.pump), nullptr);
    const auto noProxy = s.world.AddDocument("Loose", {.proxy = false});
    EXPECT_EQ(ProxyFrom(s, noProxy), nullptr);
}

TEST(ProxyFactory, SetProxyReplacesAndTakesAnyIdText) {
    Scene s;
    s.world.SetProxy(s.pump, qv::kProxyTypeFlowArrow, "not-a-number");
    const auto object = platform::As<qv::IQVObject>(ProxyFrom(s, s.pump));
    EXPECT_EQ(object->Id(), "not-a-number");
    EXPECT_EQ(object->ProxyType(), qv::kProxyTypeFlowArrow);
    const auto a = s.world.SetProxy(s.world.AddConnector(s.sheet, "A"), qv::kProxyTypeConnector);
    const auto b = s.world.SetProxy(s.world.AddConnector(s.sheet, "B"), qv::kProxyTypeConnector);
    EXPECT_FALSE(a->IdText().empty());
    EXPECT_NE(a->IdText(), b->IdText()) << "fresh ids are distinct";
}

TEST(ProxyFactory, ADocumentProxyIsDocumentAndTransaction) {
    Scene s;
    const ObjectPtr proxy = ProxyFrom(s, s.doc);
    EXPECT_EQ(platform::As<qv::IQVObject>(proxy)->Id(), "1");
    const auto document = platform::As<qv::IQVDocument>(proxy);
    EXPECT_FALSE(document->IsReadOnly());
    EXPECT_EQ(document->CompareDocumentId(), "0");
    EXPECT_NE(platform::As<qv::IQVTransaction>(proxy), nullptr);

    const auto shared =
        s.world.AddDocument("Shared", {.readOnly = true, .compareDocumentId = "4711"});
    const auto other = platform::As<qv::IQVDocument>(ProxyFrom(s, shared));
    EXPECT_TRUE(other->IsReadOnly());
    EXPECT_EQ(other->CompareDocumentId(), "4711");
    s.world.DocumentProxyOf(shared)->SetReadOnly(false);
    EXPECT_FALSE(other->IsReadOnly());
}

TEST(ProxyFactory, APlainDocumentProxyIsNoDocument) {
    Scene s;
    const auto plain = s.world.AddDocument("Plain", {.proxyIsDocument = false});
    const ObjectPtr proxy = ProxyFrom(s, plain);
    ASSERT_NE(proxy, nullptr);
    EXPECT_NE(platform::As<qv::IQVObject>(proxy), nullptr);
    EXPECT_EQ(ErrorOf([&] { platform::As<qv::IQVDocument>(proxy); }), 13);
    EXPECT_EQ(ErrorOf([&] { platform::As<qv::IQVTransaction>(proxy); }), 13);
    EXPECT_THROW(s.world.DocumentProxyOf(plain), std::logic_error);
}

// Transactions

std::shared_ptr<qv::IQVTransaction> Transaction(Scene& s) {
    return platform::As<qv::IQVTransaction>(s.world.ProxyOf(s.doc));
}

std::shared_ptr<qv::IQVObject> PumpProxy(Scene& s) {
    return platform::As<qv::IQVObject>(s.world.ProxyOf(s.pump));
}

TEST(Transaction, RecordsEachCallInOrder) {
    Scene s;
    const auto transaction = Transaction(s);
    transaction->BeginTransaction();
    EXPECT_TRUE(transaction->AddModifiedObject(PumpProxy(s)));
    transaction->AddTransformRecord(17, 1, 0.0, 2.5, -3.0);
    transaction->EndTransaction();
    const auto& records = s.world.TransactionRecords(s.doc);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].call, "AddModifiedObject");
    EXPECT_EQ(records[1].proxyId, "17");
    EXPECT_EQ(records[2].objectId, 17);
    EXPECT_EQ(records[2].kind, 1);
    EXPECT_EQ(records[2].first, 2.5);
    EXPECT_EQ(records[2].second, -3.0);
    EXPECT_THAT(s.world.DescribeCommitted(s.doc),
                ElementsAre("AddModifiedObject(17); AddTransformRecord(17, 1, 0, 2.5, -3)"));
    EXPECT_THAT(s.world.Journal(),
                ElementsAre("IQVTransaction.BeginTransaction()",
                            "IQVTransaction.AddModifiedObject(<Proxy 17>)",
                            "IQVTransaction.AddTransformRecord(17, 1, 0, 2.5, -3)",
                            "IQVTransaction.EndTransaction()"));
}

TEST(Transaction, CommittedListsOnlyClosedTransactions) {
    Scene s;
    const auto transaction = Transaction(s);
    transaction->AddModifiedObject(PumpProxy(s));  // outside any transaction
    transaction->BeginTransaction();
    transaction->AddModifiedObject(PumpProxy(s));
    transaction->EndTransaction();
    transaction->BeginTransaction();  // nested pairs make one transaction
    transaction->BeginTransaction();
    transaction->AddTransformRecord(17, 2, 0.0, 1.0, 1.0);
    transaction->EndTransaction();
    transaction->AddTransformRecord(17, 3, 0.0, 0.5, 0.0);
    transaction->EndTransaction();
    transaction->BeginTransaction();  // left open
    transaction->AddModifiedObject(PumpProxy(s));
    const auto committed = s.world.CommittedTransactions(s.doc);
    ASSERT_EQ(committed.size(), 2u);
    EXPECT_EQ(committed[0].size(), 1u);
    EXPECT_THAT(
        s.world.DescribeCommitted(s.doc),
        ElementsAre("AddModifiedObject(17)",
                    "AddTransformRecord(17, 2, 0, 1, 1); AddTransformRecord(17, 3, 0, 0.5, 0)"));
}

TEST(Transaction, AFailedOrRefusedCallLeavesNoRecord) {
    Scene s;
    const auto transaction = Transaction(s);
    s.world.FailMember("IQVTransaction.AddTransformRecord");
    EXPECT_EQ(ErrorOf([&] { transaction->AddTransformRecord(17, 1, 0.0, 1.0, 1.0); }), 440);
    EXPECT_EQ(ErrorOf([&] { transaction->AddModifiedObject(nullptr); }), 5);
    EXPECT_THAT(s.world.TransactionRecords(s.doc), IsEmpty());
    EXPECT_THAT(s.world.Journal(), ElementsAre("IQVTransaction.AddTransformRecord(17, 1, 0, 1, 1)",
                                               "IQVTransaction.AddModifiedObject(Nothing)"));
}

}  // namespace
