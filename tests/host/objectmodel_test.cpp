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

// Reads DBserver from the application at each call, which leaves a journal entry each time. Tests
// that compare the whole journal have to count these reads.
std::shared_ptr<qv::IQVApp> QV(Scene& s) {
    return platform::As<qv::IQVApp>(
        platform::HostApplication(s.world.CommandApplication()).DBserver());
}

// Takes the path a command would take, through the application and its factory, and so leaves
// three journal entries: DBserver, ProxyFactory and NewProxyFromObject. Null comes back when the
// object has no proxy.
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
    // The handler starts on, so the first call answers true and turns it off. The second finds it
    // off and answers false, and the third turns it on again, also answering false. Callers can
    // keep the answer and pass it back later to restore the state.
    EXPECT_TRUE(control->SetEventHandler(false));
    EXPECT_FALSE(control->SetEventHandler(false));
    EXPECT_FALSE(control->SetEventHandler(true));
    EXPECT_FALSE(control->SetServerSync(true));
    EXPECT_TRUE(control->SetServerSync(false));
    EXPECT_TRUE(s.world.EventHandler());
    EXPECT_FALSE(s.world.ServerSync());
    // The histories hold the values asked for, not the answers, and list a call even if it changed
    // nothing: the second false is there too.
    EXPECT_THAT(s.world.EventHandlerHistory(), ElementsAre(false, false, true));
    EXPECT_THAT(s.world.ServerSyncHistory(), ElementsAre(true, false));
}

TEST(ServerControl, StartsFromTheStatesTheTestSets) {
    Scene s;
    // States set by the test itself leave no journal entry, so the exact list below starts with
    // the read of DBserver.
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
    // The switch back to false is recorded as well, so a test can see both that the display was
    // turned on and that it was restored.
    QV(s)->SetCompareDisplay(false);
    EXPECT_THAT(s.world.CompareDisplayHistory(), ElementsAre(true, false));
}

// Proxies

TEST(ProxyFactory, AnswersTheProxyRegisteredForAnObject) {
    Scene s;
    const ObjectPtr proxy = ProxyFrom(s, s.pump);
    ASSERT_NE(proxy, nullptr);
    // Asking twice gives the same proxy object, despite the factory method's name, so proxies can
    // be compared by pointer.
    EXPECT_EQ(ProxyFrom(s, s.pump), proxy);
    const auto object = platform::As<qv::IQVObject>(proxy);
    EXPECT_EQ(object->Id(), "17");
    EXPECT_EQ(object->ProxyType(), qv::kProxyTypeLabelSymbol);
    // Reading a property of a proxy is journaled like a call, but without parentheses.
    EXPECT_EQ(LastCall(s.world), "IQVObject.ProxyType");
    EXPECT_EQ(proxy->DescribeSelf(), "Proxy 17");
}

TEST(ProxyFactory, AnswersNoneForAnObjectWithoutProxy) {
    Scene s;
    const auto bare = s.world.AddSymbol(s.sheet, "Bare");
    EXPECT_EQ(ProxyFrom(s, bare), nullptr);
    // Nothing in gives Nothing out, without an error. A caller that passes on a missing object has
    // to check the answer, not wait for an exception.
    EXPECT_EQ(ProxyFrom(s, nullptr), nullptr);
    EXPECT_EQ(LastCall(s.world), "IQVProxyFactory.NewProxyFromObject(Nothing)");
    s.world.RemoveProxy(s.pump);
    EXPECT_EQ(ProxyFrom(s, s.pump), nullptr);
    // Documents get a proxy unless this option turns it off.
    const auto noProxy = s.world.AddDocument("Loose", {.proxy = false});
    EXPECT_EQ(ProxyFrom(s, noProxy), nullptr);
}

TEST(ProxyFactory, SetProxyReplacesAndTakesAnyIdText) {
    Scene s;
    // Replaces the pump's proxy 17 completely, both type and id. The id is plain text and need not
    // be a number, so code that converts it can be tested with one that fails.
    s.world.SetProxy(s.pump, qv::kProxyTypeFlowArrow, "not-a-number");
    const auto object = platform::As<qv::IQVObject>(ProxyFrom(s, s.pump));
    EXPECT_EQ(object->Id(), "not-a-number");
    EXPECT_EQ(object->ProxyType(), qv::kProxyTypeFlowArrow);
    // Without an id given, the world makes one up that differs from proxy to proxy.
    const auto a = s.world.SetProxy(s.world.AddConnector(s.sheet, "A"), qv::kProxyTypeConnector);
    const auto b = s.world.SetProxy(s.world.AddConnector(s.sheet, "B"), qv::kProxyTypeConnector);
    EXPECT_FALSE(a->IdText().empty());
    EXPECT_NE(a->IdText(), b->IdText()) << "fresh ids are distinct";
}

TEST(ProxyFactory, ADocumentProxyIsDocumentAndTransaction) {
    Scene s;
    const ObjectPtr proxy = ProxyFrom(s, s.doc);
    EXPECT_EQ(platform::As<qv::IQVObject>(proxy)->Id(), "1");
    // One proxy object answers all three interfaces, so the document and its transaction are
    // reached by casting the same pointer.
    const auto document = platform::As<qv::IQVDocument>(proxy);
    EXPECT_FALSE(document->IsReadOnly());
    EXPECT_EQ(document->CompareDocumentId(), "0");
    EXPECT_NE(platform::As<qv::IQVTransaction>(proxy), nullptr);

    const auto shared =
        s.world.AddDocument("Shared", {.readOnly = true, .compareDocumentId = "4711"});
    const auto other = platform::As<qv::IQVDocument>(ProxyFrom(s, shared));
    EXPECT_TRUE(other->IsReadOnly());
    EXPECT_EQ(other->CompareDocumentId(), "4711");
    // Changed on the world's side after the interface was fetched. The same object is behind both,
    // so the earlier pointer sees the new state.
    s.world.DocumentProxyOf(shared)->SetReadOnly(false);
    EXPECT_FALSE(other->IsReadOnly());
}

TEST(ProxyFactory, APlainDocumentProxyIsNoDocument) {
    Scene s;
    const auto plain = s.world.AddDocument("Plain", {.proxyIsDocument = false});
    const ObjectPtr proxy = ProxyFrom(s, plain);
    ASSERT_NE(proxy, nullptr);
    EXPECT_NE(platform::As<qv::IQVObject>(proxy), nullptr);
    // As raises 13 when the object lacks the interface; it does not answer null. A caller has to
    // be ready for the error even after a null check on the proxy.
    EXPECT_EQ(ErrorOf([&] { platform::As<qv::IQVDocument>(proxy); }), 13);
    EXPECT_EQ(ErrorOf([&] { platform::As<qv::IQVTransaction>(proxy); }), 13);
    EXPECT_THROW(s.world.DocumentProxyOf(plain), std::logic_error);
}

// Transactions

std::shared_ptr<qv::IQVTransaction> Transaction(Scene& s) {
    // Takes the proxy from the world instead of the factory, which leaves no journal entries. The
    // exact journals in the tests below depend on that.
    return platform::As<qv::IQVTransaction>(s.world.ProxyOf(s.doc));
}

// Also bypasses the factory, so it can be used inside a recorded sequence without adding entries
// to the journal.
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
    // Begin and End are records too, so the two calls between them are at index 1 and 2. The test
    // stops here if the count is wrong, because indexing follows.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].call, "AddModifiedObject");
    EXPECT_EQ(records[1].proxyId, "17");
    EXPECT_EQ(records[2].objectId, 17);
    EXPECT_EQ(records[2].kind, 1);
    EXPECT_EQ(records[2].first, 2.5);
    EXPECT_EQ(records[2].second, -3.0);
    // The description of a committed transaction leaves out Begin and End and joins the rest with
    // semicolons.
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
    // Recorded, but it belongs to no transaction and so does not appear among the committed ones.
    transaction->AddModifiedObject(PumpProxy(s));  // outside any transaction
    transaction->BeginTransaction();
    transaction->AddModifiedObject(PumpProxy(s));
    transaction->EndTransaction();
    transaction->BeginTransaction();  // nested pairs make one transaction
    transaction->BeginTransaction();
    transaction->AddTransformRecord(17, 2, 0.0, 1.0, 1.0);
    // Closes the inner pair, taking the depth from 2 to 1, and commits nothing yet. The record
    // that follows joins the same transaction, which the next End closes.
    transaction->EndTransaction();
    transaction->AddTransformRecord(17, 3, 0.0, 0.5, 0.0);
    transaction->EndTransaction();
    transaction->BeginTransaction();  // left open
    transaction->AddModifiedObject(PumpProxy(s));
    const auto committed = s.world.CommittedTransactions(s.doc);
    // Two are left: the single call, and the nested pair as one. The call made outside and the
    // transaction left open are both missing.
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
    // The injected failure gives 440, and a null object is refused with 5 on the next line. Both
    // calls are in the journal but not among the records, so the journal tells what was tried and
    // the records what took effect.
    EXPECT_EQ(ErrorOf([&] { transaction->AddTransformRecord(17, 1, 0.0, 1.0, 1.0); }), 440);
    EXPECT_EQ(ErrorOf([&] { transaction->AddModifiedObject(nullptr); }), 5);
    EXPECT_THAT(s.world.TransactionRecords(s.doc), IsEmpty());
    EXPECT_THAT(s.world.Journal(), ElementsAre("IQVTransaction.AddTransformRecord(17, 1, 0, 1, 1)",
                                               "IQVTransaction.AddModifiedObject(Nothing)"));
}

}  // namespace

namespace {

// Containers and connection points

std::vector<std::string> IdsOf(const std::shared_ptr<qv::IQVIterator>& iterator) {
    std::vector<std::string> ids;
    // The iterator marks its end with null. This uses the iterator up, starting from wherever it
    // stands, and makes one more NextItem call than there are items.
    while (const auto item = iterator->NextItem()) {
        ids.push_back(item->Id());
    }
    return ids;
}

// Raises 13 if the object's proxy is not a container.
std::shared_ptr<qv::IQVContainer> ContainerOf(Scene& s, const ObjectPtr& object) {
    return platform::As<qv::IQVContainer>(ProxyFrom(s, object));
}

// The pump's proxy 17 with connection points 31 (a connector attached) and 32 (none), and a
// child 33 that is no connection point.
struct Connected : Scene {
    // Has to come before the constructor body runs, since Attach needs this connector's proxy. The
    // ids are fixed because tests compare them as text.
    std::shared_ptr<host::Connector> pipe =
        world.AddConnector(sheet, "Pipe", {.proxyType = 3, .id = "40"});
    // Children are iterated in the order they are added, so the order of these three members gives
    // 31, 32, 33 in the tests below.
    std::shared_ptr<host::ContainerProxy> inlet = world.AddChildProxy(world.ProxyOf(pump), 4, "31");
    std::shared_ptr<host::ContainerProxy> outlet =
        world.AddChildProxy(world.ProxyOf(pump), 4, "32");
    std::shared_ptr<host::ContainerProxy> part = world.AddChildProxy(world.ProxyOf(pump), 2, "33");

    Connected() { world.Attach(inlet, world.ProxyOf(pipe)); }
};

TEST(Container, IteratesItsChildrenThenAnswersNone) {
    Connected s;
    const auto iterator = ContainerOf(s, s.pump)->ChildIterator();
    EXPECT_THAT(IdsOf(iterator), ElementsAre("31", "32", "33"));
    EXPECT_EQ(iterator->NextItem(), nullptr) << "still none after the end";
    // Three items take three NextItem calls, each followed by a read of Id. The fourth call finds
    // the end, and the fifth is the extra one made above.
    EXPECT_THAT(
        s.world.Journal(),
        ElementsAre("HostApplication.DBserver", "IQVApp.ProxyFactory",
                    "IQVProxyFactory.NewProxyFromObject(<Symbol2d Pump>)",
                    "IQVContainer.ChildIterator()", "IQVIterator.NextItem()", "IQVObject.Id",
                    "IQVIterator.NextItem()", "IQVObject.Id", "IQVIterator.NextItem()",
                    "IQVObject.Id", "IQVIterator.NextItem()", "IQVIterator.NextItem()"));
    // A container without children, and one child's own children.
    EXPECT_THAT(IdsOf(ContainerOf(s, s.pipe)->ChildIterator()), IsEmpty());
    EXPECT_THAT(IdsOf(platform::As<qv::IQVContainer>(ObjectPtr(s.inlet))->ChildIterator()),
                IsEmpty());
}

TEST(Container, AnIteratorWalksTheChildrenAsTheyWereWhenItWasMade) {
    Connected s;
    const auto container = ContainerOf(s, s.pump);
    const auto before = container->ChildIterator();
    EXPECT_EQ(before->NextItem()->Id(), "31");
    // Added while the first iterator is under way. That iterator goes on with 32 and 33 from its
    // own list, and one made afterwards also finds 34.
    s.world.AddChildProxy(s.world.ProxyOf(s.pump), 4, "34");
    EXPECT_THAT(IdsOf(before), ElementsAre("32", "33"));
    EXPECT_THAT(IdsOf(container->ChildIterator()), ElementsAre("31", "32", "33", "34"));
}

TEST(ConnectionPoint, AnswersItsAttachedConnectorOrNone) {
    Connected s;
    const auto children = ContainerOf(s, s.pump)->ChildIterator();
    const auto inlet = children->NextItem();
    const auto outlet = children->NextItem();
    const auto part = children->NextItem();
    EXPECT_EQ(inlet->ProxyType(), qv::kProxyTypeConnectionPoint);
    // The iterator hands out the general proxy interface. AsObject turns it back into an object,
    // from which As can ask for the connection point interface.
    const auto connector =
        platform::As<qv::IQVConnectionPoint>(platform::AsObject(inlet))->AttachedConnector();
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(platform::AsObject(connector), ProxyFrom(s, s.pipe));
    EXPECT_EQ(connector->ProxyType(), qv::kProxyTypeConnector);
    EXPECT_EQ(platform::As<qv::IQVConnectionPoint>(platform::AsObject(outlet))->AttachedConnector(),
              nullptr);
    EXPECT_EQ(LastCall(s.world), "IQVConnectionPoint.AttachedConnector");
    // The third child has another type and lacks the interface, so walking the children needs a
    // check of ProxyType before this cast.
    EXPECT_EQ(ErrorOf([&] { platform::As<qv::IQVConnectionPoint>(platform::AsObject(part)); }), 13);
    // Detached by attaching none.
    s.world.Attach(s.inlet, nullptr);
    EXPECT_EQ(platform::As<qv::IQVConnectionPoint>(platform::AsObject(inlet))->AttachedConnector(),
              nullptr);
}

// The children need not make a tree: a walk that follows them blindly never ends, and the
// World frees such a scene whole all the same (the leak check sees to that).
TEST(Container, ChildrenMayLoopBackToAnAncestorOrTheProxyItself) {
    // Holds no share of the proxy, so it can tell after the block whether the proxy was really
    // freed.
    std::weak_ptr<host::ObjectProxy> gone;
    {
        Connected s;
        const auto pumpProxy = s.world.ProxyOf(s.pump);
        s.world.AddChild(pumpProxy, pumpProxy);  // itself
        s.world.AddChild(s.part, pumpProxy);     // its parent
        s.world.AddChild(s.outlet, s.part);      // a sibling
        s.world.Attach(s.outlet, pumpProxy);     // and no connector at all
        // Goes one level deep and therefore ends, although the pump's own proxy is among its
        // children. Code that descends has to remember which proxies it has visited.
        EXPECT_THAT(IdsOf(ContainerOf(s, s.pump)->ChildIterator()),
                    ElementsAre("31", "32", "33", "17"));
        EXPECT_THAT(IdsOf(platform::As<qv::IQVContainer>(ObjectPtr(s.part))->ChildIterator()),
                    ElementsAre("17"));
        gone = pumpProxy;
    }
    // Proxies that hold each other by shared pointer would stay alive after the scene. This passes
    // because the world breaks those loops when it goes.
    EXPECT_TRUE(gone.expired());
}

TEST(Container, APlainProxyIsNoContainerAndOnlyAConnectionPointAttaches) {
    Connected s;
    // Keeps the type and the id but gives up the container interface, so the type alone does not
    // promise that the proxy has children to walk.
    const auto plain = s.world.SetPlainProxy(s.pump, qv::kProxyTypeLabelSymbol, "17");
    EXPECT_NE(platform::As<qv::IQVObject>(ProxyFrom(s, s.pump)), nullptr);
    EXPECT_EQ(ErrorOf([&] { ContainerOf(s, s.pump); }), 13);
    EXPECT_THROW(s.world.AddChildProxy(plain, 4), std::invalid_argument);
    EXPECT_THROW(s.world.AddChild(plain, s.inlet), std::invalid_argument);
    // This child is a container but no connection point, so it can take children and still not
    // have a connector attached.
    EXPECT_THROW(s.world.Attach(s.part, s.world.ProxyOf(s.pipe)), std::invalid_argument);
    EXPECT_THROW(s.world.Attach(plain, s.world.ProxyOf(s.pipe)), std::invalid_argument);
}

TEST(Container, EachCallCanFailAndAFailedNextItemTakesNoItem) {
    Connected s;
    const auto container = ContainerOf(s, s.pump);
    s.world.FailMember("IQVContainer.ChildIterator");
    EXPECT_EQ(ErrorOf([&] { container->ChildIterator(); }), 440);
    // A failure set without a number hits the next call and is then used up, so the same call
    // succeeds here.
    const auto iterator = container->ChildIterator();
    // The number picks the second call from now. The first answers 31, the second fails without
    // moving on, and the third answers 32, so a caller may try again without losing an item.
    s.world.FailMember("IQVIterator.NextItem", 2);
    EXPECT_EQ(iterator->NextItem()->Id(), "31");
    EXPECT_EQ(ErrorOf([&] { iterator->NextItem(); }), 440);
    EXPECT_EQ(iterator->NextItem()->Id(), "32");
    s.world.FailMember("IQVConnectionPoint.AttachedConnector");
    const auto point = platform::As<qv::IQVConnectionPoint>(ObjectPtr(s.inlet));
    EXPECT_EQ(ErrorOf([&] { point->AttachedConnector(); }), 440);
    EXPECT_NE(point->AttachedConnector(), nullptr);
    // Lists the calls that were made to fail and leaves out the successful ones between them.
    EXPECT_THAT(s.world.FailedCalls(),
                ElementsAre("IQVContainer.ChildIterator()", "IQVIterator.NextItem()",
                            "IQVConnectionPoint.AttachedConnector"));
}

// Transactions over connectors

TEST(Transaction, AConnectorPassedTwiceIsRecordedTwiceInCallOrder) {
    Connected s;
    const auto transaction = Transaction(s);
    const auto pipe = platform::As<qv::IQVObject>(ProxyFrom(s, s.pipe));
    transaction->BeginTransaction();
    transaction->AddModifiedObject(PumpProxy(s));
    transaction->AddTransformRecord(17, 1, 0.0, 1.0, 2.0);
    transaction->AddModifiedObject(pipe);
    // The same connector is passed again on purpose: records are not merged, so code that must
    // announce an object once has to see to it itself.
    transaction->AddModifiedObject(pipe);
    transaction->EndTransaction();
    std::vector<std::string> calls;
    for (const host::TransactionRecord& record : s.world.TransactionRecords(s.doc)) {
        calls.push_back(record.Describe());
    }
    EXPECT_THAT(calls, ElementsAre("BeginTransaction()", "AddModifiedObject(17)",
                                   "AddTransformRecord(17, 1, 0, 1, 2)", "AddModifiedObject(40)",
                                   "AddModifiedObject(40)", "EndTransaction()"));
    EXPECT_THAT(s.world.DescribeCommitted(s.doc),
                ElementsAre("AddModifiedObject(17); AddTransformRecord(17, 1, 0, 1, 2); "
                            "AddModifiedObject(40); AddModifiedObject(40)"));
}

TEST(Transaction, TellsWhetherOneIsStillOpen) {
    Scene s;
    const auto transaction = Transaction(s);
    const auto proxy = s.world.DocumentProxyOf(s.doc);
    EXPECT_FALSE(s.world.TransactionOpen(s.doc));
    transaction->BeginTransaction();
    transaction->BeginTransaction();
    // Each Begin adds one to the depth and each End takes one off, and the transaction counts as
    // open until the depth is back at zero.
    EXPECT_EQ(proxy->Depth(), 2);
    transaction->EndTransaction();
    EXPECT_TRUE(s.world.TransactionOpen(s.doc)) << "the outer one is still open";
    transaction->EndTransaction();
    EXPECT_FALSE(s.world.TransactionOpen(s.doc));
    EXPECT_EQ(proxy->UnmatchedEnds(), 0);
    transaction->EndTransaction();  // ends nothing
    // An End with nothing open does not take the depth below zero, so a later Begin still starts
    // at one. It is counted separately, which lets a test find an unbalanced pair.
    EXPECT_EQ(proxy->Depth(), 0);
    EXPECT_EQ(proxy->UnmatchedEnds(), 1);
    // A Begin that failed opened nothing.
    s.world.FailMember("IQVTransaction.BeginTransaction");
    EXPECT_EQ(ErrorOf([&] { transaction->BeginTransaction(); }), 440);
    // After a Begin that raised there is nothing to close; calling End anyway would count as
    // unmatched.
    EXPECT_FALSE(s.world.TransactionOpen(s.doc));
}

}  // namespace
