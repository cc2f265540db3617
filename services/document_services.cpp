#include "services/document_services.h"

#include <unordered_set>

#include "services/app_services.h"
#include "services/procedure.h"
#include "services/selection_services.h"

namespace orvex::DocumentServices {

using platform::Ref;

namespace {

// Tells a caller that asked for it that a failure was reported.
void Tell(bool* failed, bool reported) {
    if (reported && failed != nullptr) {
        *failed = true;
    }
}

}  // namespace

rad2d::Document ActiveDocument(const std::shared_ptr<AppServices>& oAppSrv, bool* failed) {
    rad2d::Document document;
    const bool read = Guarded("ActiveDocument", Help::None,
                              [&] { document = Ref(oAppSrv).App().ActiveDocument(); });
    Tell(failed, !read);
    return document;
}

std::shared_ptr<qv::IQVDocument> ActiveDocumentProxy(const std::shared_ptr<AppServices>& oAppSrv,
                                                     bool* failed) {
    std::shared_ptr<qv::IQVDocument> proxy;
    bool documentFailed = false;
    const bool read = Guarded("ActiveDocument", Help::None, [&] {
        const rad2d::Document document = ActiveDocument(oAppSrv, &documentFailed);
        if (document) {
            proxy = platform::As<qv::IQVDocument>(Ref(oAppSrv).NewProxyFromObject(document.Get()));
        }
    });
    Tell(failed, !read || documentFailed);
    return proxy;
}

namespace {

using Visited = std::unordered_set<const qv::IQVObject*>;

// One walk below the proxy; false when a failure was reported anywhere in it.
bool WalkConnectors(const std::shared_ptr<qv::IQVTransaction>& transaction,
                    const std::shared_ptr<qv::IQVObject>& proxy, Visited& visited) {
    bool whole = true;
    const bool walked = Guarded("ucModify::ModifyConnectors", Help::None, [&] {
        const auto container = std::dynamic_pointer_cast<qv::IQVContainer>(proxy);
        if (!container) {
            return;
        }
        const auto iterator = container->ChildIterator();
        qv::IQVIterator& children = Ref(iterator);
        for (auto child = children.NextItem(); child; child = children.NextItem()) {
            // The child items should form a tree; an item met before ends nothing here.
            if (!visited.insert(child.get()).second) {
                continue;
            }
            if (child->ProxyType() == qv::kProxyTypeConnectionPoint) {
                const auto connector =
                    Ref(platform::As<qv::IQVConnectionPoint>(child)).AttachedConnector();
                if (connector) {
                    Ref(transaction).AddModifiedObject(connector);
                }
            } else if (!WalkConnectors(transaction, child, visited)) {
                whole = false;
            }
        }
    });
    return walked && whole;
}

// What one try of a commit came to: everything recorded; a failure of a host call, which
// another try may mend; or a failure that what the object model holds brings about (no
// transaction on the document, no proxy standing for the object, an identifier that is no
// number), which every try meets alike.
enum class Attempt { Recorded, HostFailed, Refused };

// Makes one of a try's host calls; its failure marks the try as one another try may mend.
template <class Call>
decltype(auto) HostCall(bool& hostFailed, Call&& call) {
    try {
        return call();
    } catch (...) {
        hostFailed = true;
        throw;
    }
}

Attempt TryCommit(const std::shared_ptr<AppServices>& oAppSrv, const platform::ObjectPtr& oObject,
                  int32_t lKind, double dFirst, double dSecond) {
    bool hostFailed = false;
    std::shared_ptr<qv::IQVTransaction> transaction;
    std::shared_ptr<qv::IQVObject> proxy;
    std::string id;
    const bool opened = Guarded("ucModify::CommitModification", Help::None, [&] {
        // Asked about no object, the try fails before any host call, as every try would.
        if (!oObject) {
            platform::Raise(platform::err::kObjectNotSet);
        }
        const rad2d::Document document =
            HostCall(hostFailed, [&] { return rad2d::DrawingObject(oObject).Document(); });
        const platform::ObjectPtr documentProxy =
            HostCall(hostFailed, [&] { return Ref(oAppSrv).NewProxyFromObject(document.Get()); });
        transaction = platform::As<qv::IQVTransaction>(documentProxy);
        proxy = GetProxy(oAppSrv, oObject, &hostFailed);
        qv::IQVObject& object = Ref(proxy);
        id = HostCall(hostFailed, [&] { return object.Id(); });
        qv::IQVTransaction& opening = Ref(transaction);
        HostCall(hostFailed, [&] { opening.BeginTransaction(); });
    });
    if (!opened) {
        return hostFailed ? Attempt::HostFailed : Attempt::Refused;
    }
    bool recorded = false;
    try {
        HostCall(hostFailed, [&] { transaction->AddModifiedObject(proxy); });
        ModifyConnectors(transaction, proxy);
        if (lKind > 0) {
            const int32_t objectId = platform::Variant(id).ToI4();
            HostCall(hostFailed, [&] {
                transaction->AddTransformRecord(objectId, lKind, 0.0, dFirst, dSecond);
            });
        }
        recorded = true;
        transaction->EndTransaction();
        return Attempt::Recorded;
    } catch (...) {
        // Close what was opened; what was added stays recorded. A failure of this closing call
        // itself is the caller's to report.
        transaction->EndTransaction();
        ReportCurrentException("DocumentServices::CommitModification", Help::None);
    }
    if (recorded) {
        return Attempt::Recorded;  // only the first close failed; the second one closed it all
    }
    return hostFailed ? Attempt::HostFailed : Attempt::Refused;
}

}  // namespace

void CommitModification(const std::shared_ptr<AppServices>& oAppSrv,
                        const platform::ObjectPtr& oObject, int32_t lKind, double dFirst,
                        double dSecond) {
    // The object has changed on screen already: a commit that the failure of a host call kept
    // from recording it is tried once more at once, in a transaction of its own. One that what
    // the object model holds kept from it would fail alike and is not. A failure of the second
    // try is reported as the first one was, and stands.
    if (TryCommit(oAppSrv, oObject, lKind, dFirst, dSecond) == Attempt::HostFailed) {
        TryCommit(oAppSrv, oObject, lKind, dFirst, dSecond);
    }
}

void ModifyConnectors(const std::shared_ptr<qv::IQVTransaction>& oTransaction,
                      const std::shared_ptr<qv::IQVObject>& oProxy) {
    // The connectors past a failure would go unrecorded while the object itself is: the walk
    // is made once more, from the top. What the first walk added stays added, so a connector
    // may be added twice, as one attached at two connection points is.
    for (int walk = 0; walk < 2; ++walk) {
        Visited visited{oProxy.get()};
        if (WalkConnectors(oTransaction, oProxy, visited)) {
            return;
        }
    }
}

std::shared_ptr<qv::IQVObject> GetProxy(const std::shared_ptr<AppServices>& oAppSrv,
                                        const platform::ObjectPtr& oObject, bool* failed) {
    std::shared_ptr<qv::IQVObject> proxy;
    bool lookupFailed = false;
    const bool found = Guarded("ucModify::GetProxy", Help::None, [&] {
        proxy = platform::As<qv::IQVObject>(Ref(oAppSrv).NewProxyFromObject(oObject));
        if (!proxy && rad2d::DrawingObject(oObject).Type() == rad2d::kTypeSmartLabel) {
            proxy = GetProxy(
                oAppSrv,
                CurrentSelectionServices::SymbolFromSmartLabel(oAppSrv, oObject, &lookupFailed),
                &lookupFailed);
        }
    });
    // Asked about no object (a label without a symbol), the lookup fails whatever the host does.
    Tell(failed, (!found && oObject) || lookupFailed);
    return proxy;
}

}  // namespace orvex::DocumentServices
