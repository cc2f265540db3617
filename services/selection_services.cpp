#include "services/selection_services.h"

#include "platform/objectmodel.h"
#include "platform/rad2d.h"
#include "services/app_services.h"
#include "services/procedure.h"

namespace orvex::CurrentSelectionServices {

using platform::ObjectPtr;
using platform::Ref;

namespace {

// Tells a caller that asked for it that a failure was reported.
void Tell(bool* failed, bool reported) {
    if (reported && failed != nullptr) {
        *failed = true;
    }
}

}  // namespace

int32_t ActiveSelectCount(const std::shared_ptr<AppServices>& oAppSrv, bool* failed) {
    int32_t count = 0;
    const bool read = Guarded("ActiveSelectCount", Help::None,
                              [&] { count = Ref(oAppSrv).App().ActiveSelectSet().Count(); });
    Tell(failed, !read);
    return count;
}

ObjectPtr ActiveSelectionFirstElement(const std::shared_ptr<AppServices>& oAppSrv, bool* failed) {
    ObjectPtr first;
    const bool read = Guarded("ActiveSelectionFirstElement", Help::None, [&] {
        const rad2d::SelectSet selection = Ref(oAppSrv).App().ActiveSelectSet();
        if (selection.Count() > 0) {
            first = selection.Item(1);
        }
    });
    Tell(failed, !read);
    return first;
}

ObjectPtr NewStateForSelectedObject(const std::shared_ptr<AppServices>& oAppSrv,
                                    const ObjectPtr& oObject, bool* failed) {
    ObjectPtr answer;
    bool symbolFailed = false;
    const bool read = Guarded("NewStateForSelectedObject", Help::None, [&] {
        const int32_t type = rad2d::DrawingObject(oObject).Type();
        if (type == rad2d::kTypeSmartLabel) {
            const auto proxy =
                platform::As<qv::IQVObject>(Ref(oAppSrv).NewProxyFromObject(oObject));
            answer = proxy ? oObject : SymbolFromSmartLabel(oAppSrv, oObject, &symbolFailed);
        } else if (type == rad2d::kTypeSymbol) {
            answer = oObject;
        }
    });
    Tell(failed, !read || symbolFailed);
    return answer;
}

ObjectPtr SymbolFromSmartLabel(const std::shared_ptr<AppServices>& /*oAppSrv*/,
                               const ObjectPtr& oSmartLabel, bool* failed) {
    ObjectPtr answer;
    const bool read = Guarded("SymbolFromSmartLabel", Help::None, [&] {
        const rad2d::Collection members = rad2d::SmartLabel(oSmartLabel).DrawingObjects();
        const int32_t count = members.Count();
        for (int32_t index = 1; index <= count; ++index) {
            const ObjectPtr member = members.Item(index);
            if (member && rad2d::DrawingObject(member).Type() == rad2d::kTypeSymbol) {
                answer = member;
            }
        }
    });
    Tell(failed, !read);
    return answer;
}

}  // namespace orvex::CurrentSelectionServices
