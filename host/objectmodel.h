// The diagram object model behind the drawing engine (the host's DBserver): its application,
// the proxy factory that maps drawing objects and documents to their proxies, the server
// control switches, and the proxies. Every call through the early-bound interfaces is
// journaled under the interface's name ("IQVDocument.IsReadOnly") and can be made to fail; what
// the proxies raise carries the host's source, as what its late-bound members raise does.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/host_object.h"
#include "platform/objectmodel.h"

namespace host {

// The proxy type this host gives document proxies.
inline constexpr int32_t kProxyTypeDocument = 1;

// A proxy: Id (a text, normally a whole number) and ProxyType. A plain ObjectProxy offers
// IQVObject only; the proxies of drawing objects are ContainerProxy.
class ObjectProxy : public HostObject, public qv::IQVObject {
  public:
    ObjectProxy(std::shared_ptr<CallJournal> journal, std::string id, int32_t proxyType)
        : HostObject(std::move(journal)), id_(std::move(id)), proxyType_(proxyType) {}
    const MemberTable& Members() const override;
    std::string DescribeSelf() const override { return "Proxy " + id_; }

    // The state behind the interface, read and set silently.
    const std::string& IdText() const noexcept { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    int32_t Type() const noexcept { return proxyType_; }
    void SetType(int32_t proxyType) { proxyType_ = proxyType; }

  private:
    std::string DoId() override;
    int32_t DoProxyType() override;

    std::string id_;
    int32_t proxyType_ = 0;
};

// An object proxy that is also a container of child proxies (IQVContainer). The children need
// not make a tree: a test may add an ancestor, or the proxy itself, as a child. Children are
// held strongly; ClearLinks breaks whatever cycles a test made (the World does it when it goes).
class ContainerProxy : public ObjectProxy, public qv::IQVContainer {
  public:
    using ObjectProxy::ObjectProxy;

    const std::vector<std::shared_ptr<ObjectProxy>>& Children() const noexcept { return children_; }
    void AddChild(std::shared_ptr<ObjectProxy> child) { children_.push_back(std::move(child)); }
    // Forgets the children (and, for a connection point, the attached connector).
    virtual void ClearLinks() { children_.clear(); }

  private:
    // A new iterator over the children as they are now.
    std::shared_ptr<qv::IQVIterator> DoChildIterator() override;

    std::vector<std::shared_ptr<ObjectProxy>> children_;
};

// A child proxy of type 4: a connection point, with the connector attached to it, if any.
class ConnectionPointProxy final : public ContainerProxy, public qv::IQVConnectionPoint {
  public:
    using ContainerProxy::ContainerProxy;

    const std::shared_ptr<ObjectProxy>& Attached() const noexcept { return attached_; }
    // Attaches a connector proxy; none detaches.
    void Attach(std::shared_ptr<ObjectProxy> connector) { attached_ = std::move(connector); }
    void ClearLinks() override;

  private:
    std::shared_ptr<qv::IQVObject> DoAttachedConnector() override;

    std::shared_ptr<ObjectProxy> attached_;
};

// Walks a container's children as they were when it was made; NextItem answers none after the
// last.
class ProxyIterator final : public HostObject, public qv::IQVIterator {
  public:
    ProxyIterator(std::shared_ptr<CallJournal> journal,
                  std::vector<std::shared_ptr<ObjectProxy>> items)
        : HostObject(std::move(journal)), items_(std::move(items)) {}
    const MemberTable& Members() const override;
    std::string DescribeSelf() const override { return "Iterator"; }

  private:
    std::shared_ptr<qv::IQVObject> DoNextItem() override;

    std::vector<std::shared_ptr<ObjectProxy>> items_;
    size_t next_ = 0;
};

// One call that reached a document's transaction interface.
struct TransactionRecord {
    // BeginTransaction, EndTransaction, AddModifiedObject, AddTransformRecord, AddCreatedObject,
    // AddDeletedObject
    std::string call;
    std::string proxyId;   // the calls that pass a proxy: the Id of the proxy passed
    int32_t objectId = 0;  // AddTransformRecord's arguments
    int32_t kind = 0;
    double reserved = 0.0;
    double first = 0.0;
    double second = 0.0;

    // "BeginTransaction()", "AddModifiedObject(17)", "AddTransformRecord(17, 1, 0, 2.5, 3)".
    std::string Describe() const;
};

// A document's proxy: a container proxy that is also the document and its transactions.
class DocumentProxy final : public ContainerProxy,
                            public qv::IQVDocument,
                            public qv::IQVTransaction {
  public:
    DocumentProxy(std::shared_ptr<CallJournal> journal, std::string id, bool readOnly,
                  std::string compareDocumentId)
        : ContainerProxy(std::move(journal), std::move(id), kProxyTypeDocument),
          readOnly_(readOnly),
          compareDocumentId_(std::move(compareDocumentId)) {}
    std::string DescribeSelf() const override { return "DocumentProxy " + IdText(); }

    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    void SetCompareDocumentId(std::string id) { compareDocumentId_ = std::move(id); }
    // Every transaction call that went through, in order.
    const std::vector<TransactionRecord>& Records() const noexcept { return records_; }
    // The committed transactions: what each BeginTransaction..EndTransaction held (nested
    // pairs count as one), the Begin and End left out. An open transaction is not committed.
    std::vector<std::vector<TransactionRecord>> Committed() const { return CommittedSince(0); }
    // The same from the record of that index on (where no transaction is open).
    std::vector<std::vector<TransactionRecord>> CommittedSince(size_t from) const;
    // Committed(), each transaction as its records' texts joined by "; ".
    std::vector<std::string> DescribeCommitted() const;
    // How deep the transactions opened and not yet closed are nested (0: none open).
    int Depth() const;
    bool Open() const { return Depth() > 0; }
    // The EndTransaction calls that had no transaction to close.
    int UnmatchedEnds() const;
    void ClearRecords() { records_.clear(); }

  private:
    bool DoIsReadOnly() override;
    std::string DoCompareDocumentId() override;
    void DoBeginTransaction() override;
    void DoEndTransaction() override;
    bool DoAddModifiedObject(const std::shared_ptr<qv::IQVObject>& object) override;
    void DoAddTransformRecord(int32_t objectId, int32_t kind, double reserved, double first,
                              double second) override;
    bool DoAddCreatedObject(const std::shared_ptr<qv::IQVObject>& object) override;
    bool DoAddDeletedObject(const std::shared_ptr<qv::IQVObject>& object) override;

    // Records a call that passes a proxy (AddModifiedObject, AddCreatedObject, ...).
    bool RecordObject(const char* call, const std::shared_ptr<qv::IQVObject>& object);

    bool readOnly_ = false;
    std::string compareDocumentId_;
    std::vector<TransactionRecord> records_;
};

class ProxyFactoryObject final : public HostObject, public qv::IQVProxyFactory {
  public:
    using HostObject::HostObject;
    const MemberTable& Members() const override;
    std::string DescribeSelf() const override { return "ProxyFactory"; }

    void Register(const ObjectPtr& radObject, const std::shared_ptr<ObjectProxy>& proxy);
    void Unregister(const ObjectPtr& radObject);
    std::shared_ptr<ObjectProxy> ProxyOf(const ObjectPtr& radObject) const;

    // How the factory answers a drawing object it has no proxy for: a copy of a symbol with a
    // flow-arrow proxy gets a proxy of its own (the copy's), registered at the first call.
    using CopyProxyMaker = std::shared_ptr<ObjectProxy> (*)(ProxyFactoryObject&, const ObjectPtr&);
    void SetCopyProxyMaker(CopyProxyMaker maker) { copyMaker_ = maker; }

  private:
    ObjectPtr DoNewProxyFromObject(const ObjectPtr& radObject) override;

    CopyProxyMaker copyMaker_ = nullptr;
    // Keyed by the drawing object's identity, without keeping it alive.
    std::map<std::weak_ptr<platform::Object>, std::shared_ptr<ObjectProxy>, std::owner_less<>>
        proxies_;
};

class ServerControlObject final : public HostObject, public qv::IQVServerControl {
  public:
    using HostObject::HostObject;
    const MemberTable& Members() const override;
    std::string DescribeSelf() const override { return "ServerControl"; }

    bool ServerSync() const noexcept { return serverSync_; }
    bool EventHandler() const noexcept { return eventHandler_; }
    // Sets the state silently (no journal, no history).
    void SetServerSyncState(bool state) { serverSync_ = state; }
    void SetEventHandlerState(bool state) { eventHandler_ = state; }
    // The states set through the interface, in order.
    const std::vector<bool>& ServerSyncHistory() const noexcept { return serverSyncHistory_; }
    const std::vector<bool>& EventHandlerHistory() const noexcept { return eventHandlerHistory_; }

  private:
    bool DoSetServerSync(bool state) override;
    bool DoSetEventHandler(bool state) override;

    bool serverSync_ = false;
    bool eventHandler_ = true;
    std::vector<bool> serverSyncHistory_;
    std::vector<bool> eventHandlerHistory_;
};

class QVApplication final : public HostObject, public qv::IQVApp {
  public:
    explicit QVApplication(std::shared_ptr<CallJournal> journal);
    const MemberTable& Members() const override;
    std::string DescribeSelf() const override { return "DBserver"; }

    // What GraphicsApplication answers (kept weakly).
    void SetGraphicsApplication(const ObjectPtr& application) { graphics_ = application; }

    const std::shared_ptr<ProxyFactoryObject>& Factory() const noexcept { return factory_; }
    const std::shared_ptr<ServerControlObject>& Control() const noexcept { return control_; }
    const std::vector<bool>& CompareDisplayHistory() const noexcept { return compareDisplay_; }
    void SetApplicationName(std::string name) { applicationName_ = std::move(name); }

  private:
    std::shared_ptr<qv::IQVProxyFactory> DoProxyFactory() override;
    std::shared_ptr<qv::IQVServerControl> DoServerControl() override;
    void DoSetCompareDisplay(bool state) override;
    ObjectPtr DoGraphicsApplication() override;
    std::string DoApplicationName() override;

    std::shared_ptr<ProxyFactoryObject> factory_;
    std::shared_ptr<ServerControlObject> control_;
    std::vector<bool> compareDisplay_;
    std::weak_ptr<platform::Object> graphics_;
    std::string applicationName_ = "Plant Diagrams";
};

}  // namespace host
