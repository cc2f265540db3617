#include "services/document_services.h"

#include <unordered_set>

#include "services/app_services.h"
#include "services/procedure.h"
#include "services/recovery.h"
#include "services/selection_services.h"

namespace orvex::DocumentServices {

using platform::Ref;

std::optional<rad2d::Document> ActiveDocument(const std::shared_ptr<AppServices>& oAppSrv) {
    rad2d::Document document;
    const Outcome read = Attempt("ActiveDocument", Help::None,
                                 [&] { document = Ref(oAppSrv).App().ActiveDocument(); });
    return AnswerOf(read, document);
}

std::optional<std::shared_ptr<qv::IQVDocument>> ActiveDocumentProxy(
    const std::shared_ptr<AppServices>& oAppSrv) {
    std::shared_ptr<qv::IQVDocument> proxy;
    Outcome document = Outcome::Made;
    const Outcome read = Attempt("ActiveDocument", Help::None, [&] {
        const std::optional<rad2d::Document> active = ActiveDocument(oAppSrv);
        if (!active) {
            document = Outcome::Failed;
        } else if (*active) {
            proxy = platform::As<qv::IQVDocument>(Ref(oAppSrv).NewProxyFromObject(active->Get()));
        }
    });
    return AnswerOf(Worse(read, document), proxy);
}

namespace {

using Visited = std::unordered_set<const qv::IQVObject*>;

// One walk below the proxy; Failed when a host call failed anywhere in it.
Outcome WalkConnectors(const std::shared_ptr<qv::IQVTransaction>& transaction,
                       const std::shared_ptr<qv::IQVObject>& proxy, Visited& visited) {
    Outcome below = Outcome::Made;
    const Outcome walked = Attempt("ucModify::ModifyConnectors", Help::None, [&] {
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
                below = Worse(below, WalkConnectors(transaction, child, visited));
            }
        }
    });
    return Worse(walked, below);
}

// One try of a commit: Made when everything was recorded; Failed when a host call's failure
// kept it from that, which another try may mend; Answered when the data did (no transaction on
// the document, no proxy standing for the object, an identifier that is no number), which every
// try meets alike.
Outcome TryCommit(const std::shared_ptr<AppServices>& oAppSrv, const platform::ObjectPtr& oObject,
                  int32_t lKind, double dFirst, double dSecond) {
    std::shared_ptr<qv::IQVTransaction> transaction;
    std::shared_ptr<qv::IQVObject> proxy;
    std::string id;
    Outcome lookup = Outcome::Made;
    const Outcome opened = Attempt("ucModify::CommitModification", Help::None, [&] {
        const rad2d::Document document = rad2d::DrawingObject(oObject).Document();
        transaction =
            platform::As<qv::IQVTransaction>(Ref(oAppSrv).NewProxyFromObject(document.Get()));
        const auto found = GetProxy(oAppSrv, oObject);
        if (!found) {
            lookup = Outcome::Failed;
        }
        proxy = found.value_or(nullptr);
        id = Ref(proxy).Id();
        Ref(transaction).BeginTransaction();
    });
    if (opened != Outcome::Made) {
        return Worse(opened, lookup);
    }
    bool recorded = false;
    try {
        transaction->AddModifiedObject(proxy);
        ModifyConnectors(transaction, proxy);
        if (lKind > 0) {
            const int32_t objectId = platform::Variant(id).ToI4();
            transaction->AddTransformRecord(objectId, lKind, 0.0, dFirst, dSecond);
        }
        recorded = true;
        transaction->EndTransaction();
        return Outcome::Made;
    } catch (...) {
        const Cause cause = ClassifyCurrentException();
        // Close what was opened; what was added stays recorded. A failure of this closing call
        // itself is the caller's to report.
        transaction->EndTransaction();
        ReportCurrentException("DocumentServices::CommitModification", Help::None);
        // Only the first close failed when everything was recorded: the second one closed it all.
        return recorded ? Outcome::Made : OutcomeOf(cause);
    }
}

}  // namespace

void CommitModification(const std::shared_ptr<AppServices>& oAppSrv,
                        const platform::ObjectPtr& oObject, int32_t lKind, double dFirst,
                        double dSecond) {
    // The object has changed on screen already: a commit that the failure of a host call kept
    // from recording it is tried once more at once, in a transaction of its own. One that the
    // data kept from it would be kept alike and is not. A failure of the second try is reported
    // as the first one was, and stands.
    if (TryCommit(oAppSrv, oObject, lKind, dFirst, dSecond) == Outcome::Failed) {
        TryCommit(oAppSrv, oObject, lKind, dFirst, dSecond);
    }
}

void ModifyConnectors(const std::shared_ptr<qv::IQVTransaction>& oTransaction,
                      const std::shared_ptr<qv::IQVObject>& oProxy) {
    // The connectors past a host call's failure would go unrecorded while the object itself is: the
    // walk is made once more, from the top. What the first walk added stays added, so a connector
    // may be added twice, as one attached at two connection points is.
    for (int walk = 0; walk < 2; ++walk) {
        Visited visited{oProxy.get()};
        if (WalkConnectors(oTransaction, oProxy, visited) != Outcome::Failed) {
            return;
        }
    }
}

std::optional<std::shared_ptr<qv::IQVObject>> GetProxy(const std::shared_ptr<AppServices>& oAppSrv,
                                                       const platform::ObjectPtr& oObject) {
    std::shared_ptr<qv::IQVObject> proxy;
    Outcome symbol = Outcome::Made;
    const Outcome found = Attempt("ucModify::GetProxy", Help::None, [&] {
        proxy = platform::As<qv::IQVObject>(Ref(oAppSrv).NewProxyFromObject(oObject));
        if (proxy || rad2d::DrawingObject(oObject).Type() != rad2d::kTypeSmartLabel) {
            return;
        }
        const auto held = CurrentSelectionServices::SymbolFromSmartLabel(oAppSrv, oObject);
        const auto own = held ? GetProxy(oAppSrv, *held) : std::nullopt;
        if (!own) {
            symbol = Outcome::Failed;
            return;
        }
        proxy = *own;
    });
    return AnswerOf(Worse(found, symbol), proxy);
}

}  // namespace orvex::DocumentServices
