#include "services/document_services.h"

#include <unordered_set>

#include "services/app_services.h"
#include "services/procedure.h"
#include "services/selection_services.h"

namespace orvex::DocumentServices {

using platform::Ref;

rad2d::Document ActiveDocument(const std::shared_ptr<AppServices>& oAppSrv) {
    rad2d::Document document;
    Guarded("ActiveDocument", Help::None, [&] { document = Ref(oAppSrv).App().ActiveDocument(); });
    return document;
}

std::shared_ptr<qv::IQVDocument> ActiveDocumentProxy(const std::shared_ptr<AppServices>& oAppSrv) {
    std::shared_ptr<qv::IQVDocument> proxy;
    Guarded("ActiveDocument", Help::None, [&] {
        const rad2d::Document document = ActiveDocument(oAppSrv);
        if (document) {
            proxy = platform::As<qv::IQVDocument>(Ref(oAppSrv).NewProxyFromObject(document.Get()));
        }
    });
    return proxy;
}

namespace {

using Visited = std::unordered_set<const qv::IQVObject*>;

void WalkConnectors(const std::shared_ptr<qv::IQVTransaction>& transaction,
                    const std::shared_ptr<qv::IQVObject>& proxy, Visited& visited) {
    Guarded("ucModify::ModifyConnectors", Help::None, [&] {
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
            } else {
                WalkConnectors(transaction, child, visited);
            }
        }
    });
}

}  // namespace

namespace {

// What one try of a commit came to: everything recorded; a failure that another try may mend;
// or a failure no try can mend (an identifier that is no number).
enum class Attempt { Recorded, Failed, Unrecordable };

Attempt TryCommit(const std::shared_ptr<AppServices>& oAppSrv, const platform::ObjectPtr& oObject,
                  int32_t lKind, double dFirst, double dSecond) {
    std::shared_ptr<qv::IQVTransaction> transaction;
    std::shared_ptr<qv::IQVObject> proxy;
    std::string id;
    const bool opened = Guarded("ucModify::CommitModification", Help::None, [&] {
        const rad2d::Document document = rad2d::DrawingObject(oObject).Document();
        transaction =
            platform::As<qv::IQVTransaction>(Ref(oAppSrv).NewProxyFromObject(document.Get()));
        proxy = GetProxy(oAppSrv, oObject);
        id = Ref(proxy).Id();
        Ref(transaction).BeginTransaction();
    });
    if (!opened) {
        return Attempt::Failed;
    }
    bool recorded = false;
    bool mendable = true;
    try {
        transaction->AddModifiedObject(proxy);
        ModifyConnectors(transaction, proxy);
        if (lKind > 0) {
            int32_t objectId = 0;
            try {
                objectId = platform::Variant(id).ToI4();
            } catch (...) {
                mendable = false;
                throw;
            }
            transaction->AddTransformRecord(objectId, lKind, 0.0, dFirst, dSecond);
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
    return mendable ? Attempt::Failed : Attempt::Unrecordable;
}

}  // namespace

void CommitModification(const std::shared_ptr<AppServices>& oAppSrv,
                        const platform::ObjectPtr& oObject, int32_t lKind, double dFirst,
                        double dSecond) {
    // The object has changed on screen already: a commit that one failure kept from recording
    // it is tried once more at once, in a transaction of its own. A failure of that try too is
    // reported as the first one was, and stands.
    if (TryCommit(oAppSrv, oObject, lKind, dFirst, dSecond) == Attempt::Failed) {
        TryCommit(oAppSrv, oObject, lKind, dFirst, dSecond);
    }
}

void ModifyConnectors(const std::shared_ptr<qv::IQVTransaction>& oTransaction,
                      const std::shared_ptr<qv::IQVObject>& oProxy) {
    Visited visited{oProxy.get()};
    WalkConnectors(oTransaction, oProxy, visited);
}

std::shared_ptr<qv::IQVObject> GetProxy(const std::shared_ptr<AppServices>& oAppSrv,
                                        const platform::ObjectPtr& oObject) {
    std::shared_ptr<qv::IQVObject> proxy;
    Guarded("ucModify::GetProxy", Help::None, [&] {
        proxy = platform::As<qv::IQVObject>(Ref(oAppSrv).NewProxyFromObject(oObject));
        if (!proxy && rad2d::DrawingObject(oObject).Type() == rad2d::kTypeSmartLabel) {
            proxy =
                GetProxy(oAppSrv, CurrentSelectionServices::SymbolFromSmartLabel(oAppSrv, oObject));
        }
    });
    return proxy;
}

}  // namespace orvex::DocumentServices
