// The state factory: the state that follows a selection change, with the object it modifies.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "command/modify_state.h"

namespace orvex::StateManagementServices {

// The error the factory reports for a symbol without an object-model proxy.
inline constexpr int32_t kNoProxyError = 9999;

// What the active document's selection calls for.
enum class StateChoice {
    Initial,             // no document proxy, nothing selected, or nothing to modify
    NoProxy,             // one symbol without a proxy: the initial state, and error 9999
    ReadOnlyDoc,         // one object to modify in a read-only document
    Arrow,               // one flow-arrow symbol (proxy type 9)
    Symbol,              // one other symbol
    Label,               // one smart label with a proxy of its own
    MultiSelect,         // several objects
    ReadOnlyMultiSelect  // several objects in a read-only document
};

std::string_view ChoiceName(StateChoice choice);

// Decides the factory's choice; oSelectedObject receives the object to modify (or none).
// Failures pass to the caller; the selection lookups report their own, and when one of them
// failed there is no choice (what it would have chosen is no answer to the selection).
std::optional<StateChoice> ChooseState(const AppServicesPtr& oAppSrv,
                                       platform::ObjectPtr& oSelectedObject);

// A new state of the class a choice calls for: the initial state for Initial and NoProxy. The
// one place that names every concrete state class, it stands above the folders of those
// classes (library/state_classes.cpp).
StatePtr CreateState(StateChoice choice);

// A new state for the active document's selection, or none when the factory met an answer of
// the data (reported); oSelectedObject receives the object the caller gives to that state (or
// none). A symbol without a proxy is the selection's own answer: the initial state, and error
// 9999 reported. Nothing (no value) after a failure of a host call that the factory or a
// selection lookup reported: the caller may ask again.
std::optional<StatePtr> NewStateForActiveDocument(const AppServicesPtr& oAppSrv,
                                                  platform::ObjectPtr& oSelectedObject);

}  // namespace orvex::StateManagementServices
