// The active document and its object-model proxy, and the commit of a finished modification
// of one drawing object in one transaction on the proxy of the object's document.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/objectmodel.h"
#include "platform/rad2d.h"

namespace orvex {
class AppServices;
}

namespace orvex::DocumentServices {

// The lookups report their own failures. One that a host call's failure kept from answering
// answers nothing (no value); one that the data answered answers none, a value as any other.

// The active document of the services' application; none when there is none.
std::optional<rad2d::Document> ActiveDocument(const std::shared_ptr<AppServices>& oAppSrv);

// The active document's proxy; none without an active document or proxy. A failure of its
// ActiveDocument is its own.
std::optional<std::shared_ptr<qv::IQVDocument>> ActiveDocumentProxy(
    const std::shared_ptr<AppServices>& oAppSrv);

// What a commit records besides the object and its connectors.
enum ModificationKind : int32_t {
    kModifyNoRecord = 0,    // leader added, deleted or reshaped; mirror; arrow moved
    kModifyMoved = 1,       // old origin x and y
    kModifyRotated = 2,     // angle at the press, 0
    kModifyScaled = 3,      // scale factor at the start, 0
    kModifyLabelMoved = 5,  // label origin x and y before the drag
    kModifyParameter = 6,   // side (2 top, 3 right, 1 bottom, 4 left), value at the press
};

// Records the modification of a drawing object: its proxy, the connectors attached to its
// connection points and, for a kind above 0, a transform record with the two values. Failures
// are reported; a commit that the failure of a host call kept from opening its transaction or
// from adding the object's own records is tried once more, in a transaction of its own. What
// the data answers (no transaction on the document, no proxy standing for the object, an
// identifier that is no number) would stop any try alike and is reported once. Only a failure
// of the closing EndTransaction after an earlier failure passes to the caller.
void CommitModification(const std::shared_ptr<AppServices>& oAppSrv,
                        const platform::ObjectPtr& oObject, int32_t lKind, double dFirst,
                        double dSecond);

// Adds to the transaction every connector attached to a connection point at any depth below
// the proxy, once for each connection point; an item already met in the walk is passed over.
// Failures are reported; a walk that a host call's failure cut short is walked once more from the
// top (what the first walk added stays added), and a failure of that walk too stands.
void ModifyConnectors(const std::shared_ptr<qv::IQVTransaction>& oTransaction,
                      const std::shared_ptr<qv::IQVObject>& oProxy);

// The proxy that stands for a drawing object: its own, or for a smart label without one the
// proxy of its last symbol; none when there is none (asked about no object, a label without a
// symbol, there is none either). A failure of its SymbolFromSmartLabel is its own.
std::optional<std::shared_ptr<qv::IQVObject>> GetProxy(const std::shared_ptr<AppServices>& oAppSrv,
                                                       const platform::ObjectPtr& oObject);

}  // namespace orvex::DocumentServices
