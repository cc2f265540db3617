// The application's active select set, and the mapping from a selected drawing object to the
// object the command modifies.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/object.h"

namespace orvex {
class AppServices;
}

namespace orvex::CurrentSelectionServices {

// Each lookup reports its own failure and answers what it holds then. Given failed, it also
// sets *failed to true when it reported a failure and leaves it alone otherwise, so that a
// caller can tell a failed read from an empty answer (one flag may serve several lookups).

// The number of objects in the active select set; 0 after a reported failure.
int32_t ActiveSelectCount(const std::shared_ptr<AppServices>& oAppSrv, bool* failed = nullptr);

// The first object of the active select set, or none when it is empty or after a reported
// failure.
platform::ObjectPtr ActiveSelectionFirstElement(const std::shared_ptr<AppServices>& oAppSrv,
                                                bool* failed = nullptr);

// The object the command modifies for a selected drawing object: a symbol itself, a smart
// label with a proxy of its own itself, a smart label without one its last symbol; else none.
// A failure of the SymbolFromSmartLabel it calls counts as its own.
platform::ObjectPtr NewStateForSelectedObject(const std::shared_ptr<AppServices>& oAppSrv,
                                              const platform::ObjectPtr& oObject,
                                              bool* failed = nullptr);

// The last symbol among the drawing objects of a smart label, or none; after a reported
// failure, the last symbol found before it.
platform::ObjectPtr SymbolFromSmartLabel(const std::shared_ptr<AppServices>& oAppSrv,
                                         const platform::ObjectPtr& oSmartLabel,
                                         bool* failed = nullptr);

}  // namespace orvex::CurrentSelectionServices
