#include "services/document_services.h"

#include "services/app_services.h"
#include "services/procedure.h"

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

}  // namespace orvex::DocumentServices
