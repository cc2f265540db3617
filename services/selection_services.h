// The application's active select set, and the mapping from a selected drawing object to the
// object the command modifies.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/object.h"

namespace orvex {
class AppServices;
}

namespace orvex::CurrentSelectionServices {

// Each lookup reports its own failure. One that a host call's failure kept from answering
// answers nothing (no value); one that the data answered answers what it holds then, a value as
// any other (0, none).

// The number of objects in the active select set.
std::optional<int32_t> ActiveSelectCount(const std::shared_ptr<AppServices>& oAppSrv);

// The first object of the active select set, or none when it is empty.
std::optional<platform::ObjectPtr> ActiveSelectionFirstElement(
    const std::shared_ptr<AppServices>& oAppSrv);

// The object the command modifies for a selected drawing object: a symbol itself, a smart
// label with a proxy of its own itself, a smart label without one its last symbol; else none.
// A failure of the SymbolFromSmartLabel it calls is its own.
std::optional<platform::ObjectPtr> NewStateForSelectedObject(
    const std::shared_ptr<AppServices>& oAppSrv, const platform::ObjectPtr& oObject);

// The last symbol among the drawing objects of a smart label, or none.
std::optional<platform::ObjectPtr> SymbolFromSmartLabel(const std::shared_ptr<AppServices>& oAppSrv,
                                                        const platform::ObjectPtr& oSmartLabel);

}  // namespace orvex::CurrentSelectionServices
