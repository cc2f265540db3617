// The active document and its object-model proxy.
#pragma once

#include <memory>

#include "platform/objectmodel.h"
#include "platform/rad2d.h"

namespace orvex {
class AppServices;
}

namespace orvex::DocumentServices {

// The active document of the services' application; none when there is none or on failure.
rad2d::Document ActiveDocument(const std::shared_ptr<AppServices>& oAppSrv);

// The active document's proxy; none without an active document or proxy, and on failure.
std::shared_ptr<qv::IQVDocument> ActiveDocumentProxy(const std::shared_ptr<AppServices>& oAppSrv);

}  // namespace orvex::DocumentServices
