#include "services/selection_services.h"

#include "platform/objectmodel.h"
#include "platform/rad2d.h"
#include "services/app_services.h"
#include "services/procedure.h"
#include "services/recovery.h"

namespace orvex::CurrentSelectionServices {

using platform::ObjectPtr;
using platform::Ref;

std::optional<int32_t> ActiveSelectCount(const std::shared_ptr<AppServices>& oAppSrv) {
    int32_t count = 0;
    const Outcome read = Attempt("ActiveSelectCount", Help::None,
                                 [&] { count = Ref(oAppSrv).App().ActiveSelectSet().Count(); });
    return AnswerOf(read, count);
}

std::optional<ObjectPtr> ActiveSelectionFirstElement(const std::shared_ptr<AppServices>& oAppSrv) {
    ObjectPtr first;
    const Outcome read = Attempt("ActiveSelectionFirstElement", Help::None, [&] {
        const rad2d::SelectSet selection = Ref(oAppSrv).App().ActiveSelectSet();
        if (selection.Count() > 0) {
            first = selection.Item(1);
        }
    });
    return AnswerOf(read, first);
}

std::optional<ObjectPtr> NewStateForSelectedObject(const std::shared_ptr<AppServices>& oAppSrv,
                                                   const ObjectPtr& oObject) {
    ObjectPtr answer;
    Outcome symbol = Outcome::Made;
    const Outcome read = Attempt("NewStateForSelectedObject", Help::None, [&] {
        const int32_t type = rad2d::DrawingObject(oObject).Type();
        if (type == rad2d::kTypeSmartLabel) {
            const auto proxy =
                platform::As<qv::IQVObject>(Ref(oAppSrv).NewProxyFromObject(oObject));
            if (proxy) {
                answer = oObject;
            } else if (const auto found = SymbolFromSmartLabel(oAppSrv, oObject)) {
                answer = *found;
            } else {
                symbol = Outcome::Failed;
            }
        } else if (type == rad2d::kTypeSymbol) {
            answer = oObject;
        }
    });
    return AnswerOf(Worse(read, symbol), answer);
}

std::optional<ObjectPtr> SymbolFromSmartLabel(const std::shared_ptr<AppServices>& /*oAppSrv*/,
                                              const ObjectPtr& oSmartLabel) {
    ObjectPtr answer;
    const Outcome read = Attempt("SymbolFromSmartLabel", Help::None, [&] {
        const rad2d::Collection members = rad2d::SmartLabel(oSmartLabel).DrawingObjects();
        const int32_t count = members.Count();
        for (int32_t index = 1; index <= count; ++index) {
            const ObjectPtr member = members.Item(index);
            if (member && rad2d::DrawingObject(member).Type() == rad2d::kTypeSymbol) {
                answer = member;
            }
        }
    });
    return AnswerOf(read, answer);
}

}  // namespace orvex::CurrentSelectionServices
