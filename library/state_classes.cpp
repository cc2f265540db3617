// The factory's choice of class: the one place that names every state class the selection can
// call for. It stands above the folders of those classes, so that nothing below includes them.
#include "arrow/modify_arrow_state.h"
#include "command/initial_state.h"
#include "command/multi_select_state.h"
#include "command/read_only_doc_state.h"
#include "command/state_factory.h"
#include "label/modify_label_state.h"
#include "symbol/modify_symbol_state.h"

namespace orvex::StateManagementServices {

StatePtr CreateState(StateChoice choice) {
    switch (choice) {
        case StateChoice::MultiSelect:
            return std::make_shared<CMultiSelectState>();
        case StateChoice::ReadOnlyMultiSelect:
            return std::make_shared<CRdOnlyMultSelectState>();
        case StateChoice::ReadOnlyDoc:
            return std::make_shared<CReadOnlyDocState>();
        case StateChoice::Symbol:
            return std::make_shared<CModifySymbolState>();
        case StateChoice::Label:
            return std::make_shared<CModifyLabelState>();
        case StateChoice::Arrow:
            return std::make_shared<CModifyArrowState>();
        case StateChoice::Initial:
        case StateChoice::NoProxy:
            break;
    }
    return std::make_shared<CInitialState>();
}

}  // namespace orvex::StateManagementServices
