#include "command/state_factory.h"

#include "platform/objectmodel.h"
#include "platform/rad2d.h"
#include "services/app_services.h"
#include "services/document_services.h"
#include "services/procedure.h"
#include "services/selection_services.h"

namespace orvex::StateManagementServices {

using platform::ObjectPtr;
using platform::Ref;

std::string_view ChoiceName(StateChoice choice) {
    switch (choice) {
        case StateChoice::Initial:
            return "Initial";
        case StateChoice::NoProxy:
            return "NoProxy";
        case StateChoice::ReadOnlyDoc:
            return "ReadOnlyDoc";
        case StateChoice::Arrow:
            return "Arrow";
        case StateChoice::Symbol:
            return "Symbol";
        case StateChoice::Label:
            return "Label";
        case StateChoice::MultiSelect:
            return "MultiSelect";
        case StateChoice::ReadOnlyMultiSelect:
            return "ReadOnlyMultiSelect";
    }
    return "?";
}

StateChoice ChooseState(const AppServicesPtr& oAppSrv, ObjectPtr& oSelectedObject, bool* failed) {
    oSelectedObject = nullptr;
    const auto document = DocumentServices::ActiveDocumentProxy(oAppSrv, failed);
    if (!document) {
        return StateChoice::Initial;
    }
    const int32_t count = CurrentSelectionServices::ActiveSelectCount(oAppSrv, failed);
    if (count == 0) {
        return StateChoice::Initial;
    }
    if (count != 1) {
        return document->IsReadOnly() ? StateChoice::ReadOnlyMultiSelect : StateChoice::MultiSelect;
    }
    const ObjectPtr first = CurrentSelectionServices::ActiveSelectionFirstElement(oAppSrv, failed);
    oSelectedObject = CurrentSelectionServices::NewStateForSelectedObject(oAppSrv, first, failed);
    if (!oSelectedObject) {
        return StateChoice::Initial;
    }
    // The read-only test comes first, whatever the object is.
    if (document->IsReadOnly()) {
        return StateChoice::ReadOnlyDoc;
    }
    if (rad2d::DrawingObject(oSelectedObject).Type() != rad2d::kTypeSymbol) {
        // A smart label gets here only with a proxy of its own.
        return StateChoice::Label;
    }
    const auto proxy =
        platform::As<qv::IQVObject>(Ref(oAppSrv).NewProxyFromObject(oSelectedObject));
    if (!proxy) {
        return StateChoice::NoProxy;
    }
    return proxy->ProxyType() == qv::kProxyTypeFlowArrow ? StateChoice::Arrow : StateChoice::Symbol;
}

StatePtr NewStateForActiveDocument(const AppServicesPtr& oAppSrv, ObjectPtr& oSelectedObject,
                                   bool* failed) {
    StatePtr answer;
    oSelectedObject = nullptr;
    bool lookupFailed = false;
    bool noProxy = false;
    const bool chosen = Guarded("NewStateForActiveDocument", Help::None, [&] {
        const StateChoice choice = ChooseState(oAppSrv, oSelectedObject, &lookupFailed);
        answer = CreateState(choice);
        if (choice == StateChoice::NoProxy) {
            noProxy = true;
            platform::Raise(kNoProxyError, "No proxy for selected object",
                            "StateManagementServices");
        }
    });
    if (failed && (lookupFailed || (!chosen && !noProxy))) {
        *failed = true;
    }
    return answer;
}

}  // namespace orvex::StateManagementServices
