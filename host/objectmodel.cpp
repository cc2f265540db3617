/*
 * Answers the early-bound calls on the proxies, the proxy factory, the server switches and the
 * application from plain state held in each object. A call is journaled with Record before that
 * state is read or changed, so one that fails there leaves nothing behind. Transaction calls are
 * appended to one flat list in the document proxy; commits, nesting depth and stray ends are
 * worked out from that list on request, not tracked as calls arrive. The factory leads from a
 * drawing object to its proxy.
 */
#include "host/objectmodel.h"

#include <utility>

namespace host {

namespace {

TransactionRecord Named(std::string call) {
    TransactionRecord record;
    record.call = std::move(call);
    return record;
}

}  // namespace

// ObjectProxy

const MemberTable& ObjectProxy::Members() const {
    return EarlyBoundOnly<ObjectProxy>("Proxy");
}

std::string ObjectProxy::DoId() {
    Record("IQVObject.Id", CallKind::PropertyGet);
    return id_;
}

int32_t ObjectProxy::DoProxyType() {
    Record("IQVObject.ProxyType", CallKind::PropertyGet);
    return proxyType_;
}

// ContainerProxy

std::shared_ptr<qv::IQVIterator> ContainerProxy::DoChildIterator() {
    Record("IQVContainer.ChildIterator", CallKind::Method);
    // children_ is copied into the iterator, so adding or clearing children during a walk does not
    // disturb it, and the copy keeps those children alive.
    return std::make_shared<ProxyIterator>(Journal(), children_);
}

std::shared_ptr<qv::IQVObject> ConnectionPointProxy::DoAttachedConnector() {
    Record("IQVConnectionPoint.AttachedConnector", CallKind::PropertyGet);
    return attached_;
}

// The attached connector is a strong reference too; dropping only the children could leave a cycle
// of proxies alive.
void ConnectionPointProxy::ClearLinks() {
    ContainerProxy::ClearLinks();
    attached_.reset();
}

const MemberTable& ProxyIterator::Members() const {
    return EarlyBoundOnly<ProxyIterator>("Iterator");
}

std::shared_ptr<qv::IQVObject> ProxyIterator::DoNextItem() {
    Record("IQVIterator.NextItem", CallKind::Method);
    // next_ stays at the size once the items run out: with two items, the third and fourth calls
    // both answer none.
    if (next_ >= items_.size()) {
        return nullptr;
    }
    return items_[next_++];
}

// DocumentProxy

std::string TransactionRecord::Describe() const {
    if (call == "AddModifiedObject" || call == "AddCreatedObject" || call == "AddDeletedObject") {
        return call + "(" + proxyId + ")";
    }
    if (call == "AddTransformRecord") {
        // The doubles go through Variant for its shorter text, 3 for 3.0, where std::to_string
        // would give 3.000000.
        return call + "(" + std::to_string(objectId) + ", " + std::to_string(kind) + ", " +
               Variant(reserved).ToText() + ", " + Variant(first).ToText() + ", " +
               Variant(second).ToText() + ")";
    }
    return call + "()";
}

bool DocumentProxy::DoIsReadOnly() {
    Record("IQVDocument.IsReadOnly", CallKind::PropertyGet);
    return readOnly_;
}

std::string DocumentProxy::DoCompareDocumentId() {
    Record("IQVDocument.CompareDocumentId", CallKind::PropertyGet);
    return compareDocumentId_;
}

void DocumentProxy::DoBeginTransaction() {
    Record("IQVTransaction.BeginTransaction", CallKind::Method);
    records_.push_back(Named("BeginTransaction"));
}

void DocumentProxy::DoEndTransaction() {
    Record("IQVTransaction.EndTransaction", CallKind::Method);
    records_.push_back(Named("EndTransaction"));
}

bool DocumentProxy::DoAddModifiedObject(const std::shared_ptr<qv::IQVObject>& object) {
    return RecordObject("AddModifiedObject", object);
}

bool DocumentProxy::DoAddCreatedObject(const std::shared_ptr<qv::IQVObject>& object) {
    return RecordObject("AddCreatedObject", object);
}

bool DocumentProxy::DoAddDeletedObject(const std::shared_ptr<qv::IQVObject>& object) {
    return RecordObject("AddDeletedObject", object);
}

bool DocumentProxy::RecordObject(const char* call, const std::shared_ptr<qv::IQVObject>& object) {
    const ObjectPtr passed = platform::AsObject(object);
    Record(std::string("IQVTransaction.") + call, CallKind::Method, Args{Variant(passed)});
    // Checked after Record, so a null object shows in the journal but raises before anything
    // reaches records_.
    if (!object) {
        platform::Raise(platform::err::kInvalidCall, {}, std::string(kHostSource));
    }
    // Read the id behind the interface: the host does not call its own proxy.
    const auto proxy = std::dynamic_pointer_cast<ObjectProxy>(passed);
    // An object that is no ObjectProxy is still recorded, with ? as its id.
    TransactionRecord record = Named(call);
    record.proxyId = proxy ? proxy->IdText() : std::string("?");
    records_.push_back(std::move(record));
    return true;
}

void DocumentProxy::DoAddTransformRecord(int32_t objectId, int32_t kind, double reserved,
                                         double first, double second) {
    Record("IQVTransaction.AddTransformRecord", CallKind::Method,
           Args{objectId, kind, reserved, first, second});
    // The values fill TransactionRecord by position, with an empty proxyId second, so the order of
    // its fields matters here.
    records_.push_back(
        TransactionRecord{"AddTransformRecord", {}, objectId, kind, reserved, first, second});
}

// Closes a transaction only when the nesting depth returns to 0: Begin, AddModifiedObject(17),
// Begin, AddCreatedObject(18), End, End gives one transaction holding the two Add records. Records
// outside a pair, and a transaction still open at the end, are left out. The depth counts from 0
// at from, so starting inside an open transaction would skip its own remaining records.
std::vector<std::vector<TransactionRecord>> DocumentProxy::CommittedSince(size_t from) const {
    std::vector<std::vector<TransactionRecord>> committed;
    std::vector<TransactionRecord> open;
    int depth = 0;
    for (size_t index = from; index < records_.size(); ++index) {
        const TransactionRecord& record = records_[index];
        if (record.call == "BeginTransaction") {
            ++depth;
        } else if (record.call == "EndTransaction") {
            if (depth > 0 && --depth == 0) {
                committed.push_back(std::move(open));
                // A moved-from vector has no guaranteed content, so it is emptied before reuse. A
                // pair with nothing between still commits, as an empty list.
                open.clear();
            }
        } else if (depth > 0) {
            open.push_back(record);
        }
    }
    return committed;
}

namespace {

// Walks the records' Begin and End calls: the depth left open, and the Ends that closed none.
std::pair<int, int> Nesting(const std::vector<TransactionRecord>& records) {
    int depth = 0;
    int unmatched = 0;
    for (const TransactionRecord& record : records) {
        if (record.call == "BeginTransaction") {
            ++depth;
        } else if (record.call == "EndTransaction") {
            if (depth > 0) {
                --depth;
            } else {
                ++unmatched;
            }
        }
    }
    return {depth, unmatched};
}

}  // namespace

// Recomputed from the whole list, so ClearRecords during an open transaction brings it to 0, and
// the End that follows counts as unmatched.
int DocumentProxy::Depth() const {
    return Nesting(records_).first;
}

int DocumentProxy::UnmatchedEnds() const {
    return Nesting(records_).second;
}

std::vector<std::string> DocumentProxy::DescribeCommitted() const {
    std::vector<std::string> texts;
    for (const auto& transaction : Committed()) {
        std::string text;
        for (const TransactionRecord& record : transaction) {
            text += (text.empty() ? "" : "; ") + record.Describe();
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

// ProxyFactoryObject

const MemberTable& ProxyFactoryObject::Members() const {
    return EarlyBoundOnly<ProxyFactoryObject>("ProxyFactory");
}

ObjectPtr ProxyFactoryObject::DoNewProxyFromObject(const ObjectPtr& radObject) {
    Record("IQVProxyFactory.NewProxyFromObject", CallKind::Method, Args{Variant(radObject)});
    std::shared_ptr<ObjectProxy> proxy = ProxyOf(radObject);
    // The maker is asked only for a non-null object without a proxy. It receives the factory so
    // that it can register its result; nothing is registered here.
    if (!proxy && radObject && copyMaker_) {
        proxy = copyMaker_(*this, radObject);
    }
    return proxy;
}

void ProxyFactoryObject::Register(const ObjectPtr& radObject,
                                  const std::shared_ptr<ObjectProxy>& proxy) {
    // Replaces an earlier proxy of the same object. The proxy is held strongly, so the entry stays
    // until Unregister even when the object is gone.
    proxies_[radObject] = proxy;
}

void ProxyFactoryObject::Unregister(const ObjectPtr& radObject) {
    proxies_.erase(radObject);
}

std::shared_ptr<ObjectProxy> ProxyFactoryObject::ProxyOf(const ObjectPtr& radObject) const {
    if (!radObject) {
        return nullptr;
    }
    // The map orders its weak keys by ownership, not address, so an expired key keeps its place
    // and cannot match a new object.
    const auto found = proxies_.find(radObject);
    return found == proxies_.end() ? nullptr : found->second;
}

// ServerControlObject

const MemberTable& ServerControlObject::Members() const {
    return EarlyBoundOnly<ServerControlObject>("ServerControl");
}

// Answers the state before the call, so a caller can restore it: from the initial false, setting
// true answers false. Repeating a state still extends the history.
bool ServerControlObject::DoSetServerSync(bool state) {
    Record("IQVServerControl.SetServerSync", CallKind::Method, Args{state});
    const bool previous = serverSync_;
    serverSync_ = state;
    serverSyncHistory_.push_back(state);
    return previous;
}

bool ServerControlObject::DoSetEventHandler(bool state) {
    Record("IQVServerControl.SetEventHandler", CallKind::Method, Args{state});
    const bool previous = eventHandler_;
    eventHandler_ = state;
    eventHandlerHistory_.push_back(state);
    return previous;
}

// QVApplication

QVApplication::QVApplication(std::shared_ptr<CallJournal> journal)
    : HostObject(journal),
      factory_(std::make_shared<ProxyFactoryObject>(journal)),
      control_(std::make_shared<ServerControlObject>(journal)) {}

const MemberTable& QVApplication::Members() const {
    return EarlyBoundOnly<QVApplication>("DBserver");
}

std::shared_ptr<qv::IQVProxyFactory> QVApplication::DoProxyFactory() {
    Record("IQVApp.ProxyFactory", CallKind::PropertyGet);
    return factory_;
}

std::shared_ptr<qv::IQVServerControl> QVApplication::DoServerControl() {
    Record("IQVApp.ServerControl", CallKind::PropertyGet);
    return control_;
}

ObjectPtr QVApplication::DoGraphicsApplication() {
    Record("IQVApp.GraphicsApplication", CallKind::PropertyGet);
    // Null once the graphics application is gone, since only a weak reference is kept.
    return graphics_.lock();
}

void QVApplication::DoSetCompareDisplay(bool state) {
    Record("IQVApp.SetCompareDisplay", CallKind::Method, Args{state});
    compareDisplay_.push_back(state);
}

std::string QVApplication::DoApplicationName() {
    Record("IQVApp.ApplicationName", CallKind::PropertyGet);
    return applicationName_;
}

}  // namespace host
