/*
 * Turns the active document's selection into the state that should handle it. ChooseState reads
 * the document and the selection and names a choice; NewStateForActiveDocument has CreateState
 * make the state for that choice and keeps failures from passing on. An empty optional means that
 * a lookup failed and the caller may ask again, while Initial is a real answer to the selection.
 * Both functions clear the caller's object first, so none is left over from an earlier selection.
 */
#include "command/state_factory.h"

#include "platform/objectmodel.h"
#include "platform/rad2d.h"
#include "services/app_services.h"
#include "services/document_services.h"
#include "services/procedure.h"
#include "services/recovery.h"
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

std::optional<StateChoice> ChooseState(const AppServicesPtr& oAppSrv, ObjectPtr& oSelectedObject) {
    oSelectedObject = nullptr;
    const auto document = DocumentServices::ActiveDocumentProxy(oAppSrv);
    if (!document) {
        return std::nullopt;
    }
    // The optional tells whether the lookup worked, the pointer inside it whether there is a
    // document proxy; both have to be tested.
    if (!*document) {
        return StateChoice::Initial;
    }
    const std::optional<int32_t> count = CurrentSelectionServices::ActiveSelectCount(oAppSrv);
    if (!count) {
        return std::nullopt;
    }
    if (*count == 0) {
        return StateChoice::Initial;
    }
    // With 3 objects selected the choice is one of the multiple-selection states, and
    // oSelectedObject stays null.
    if (*count != 1) {
        return (*document)->IsReadOnly() ? StateChoice::ReadOnlyMultiSelect
                                         : StateChoice::MultiSelect;
    }
    const auto first = CurrentSelectionServices::ActiveSelectionFirstElement(oAppSrv);
    const auto selected =
        first ? CurrentSelectionServices::NewStateForSelectedObject(oAppSrv, *first) : std::nullopt;
    if (!selected) {
        return std::nullopt;
    }
    oSelectedObject = *selected;
    // The lookup can work and still answer a null object: there is nothing to modify, which is not
    // a failure.
    if (!oSelectedObject) {
        return StateChoice::Initial;
    }
    // The read-only test comes first, whatever the object is.
    if ((*document)->IsReadOnly()) {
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

std::optional<StatePtr> NewStateForActiveDocument(const AppServicesPtr& oAppSrv,
                                                  ObjectPtr& oSelectedObject) {
    StatePtr answer;
    oSelectedObject = nullptr;
    bool lookupFailed = false;
    const Outcome chosen = Attempt("NewStateForActiveDocument", Help::None, [&] {
        const std::optional<StateChoice> choice = ChooseState(oAppSrv, oSelectedObject);
        if (!choice) {
            lookupFailed = true;
            return;
        }
        // The state is made before the missing proxy is reported, so a NoProxy selection still
        // gets its initial state.
        answer = CreateState(*choice);
        if (*choice == StateChoice::NoProxy) {
            ReportError(platform::Error(kNoProxyError, "No proxy for selected object",
                                        "StateManagementServices"),
                        "NewStateForActiveDocument", Help::None);
        }
    });
    // ChooseState's empty answer ends the body above without raising, so chosen alone would not
    // show the failed lookup.
    if (lookupFailed) {
        return std::nullopt;
    }
    return AnswerOf(chosen, answer);
}

}  // namespace orvex::StateManagementServices
