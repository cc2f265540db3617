#include "command/initial_state.h"

#include "services/app_services.h"

namespace orvex {

StatePtr CInitialState::Activate() {
    return Event("Activate", [&](StatePtr& result) {
        const Outcome made =
            m_oActivation.Make(ProcedureText("Activate"),
                               {[this] { m_oMouse.MouseMoveEvents(true); },
                                [this] { m_oMouse.MouseMode(1); }, [this] { ClearPrompt(); }});
        if (made == Outcome::Failed) {
            platform::Ref(m_oAppSrv).Answers().Give(true);
        }
        if (made != Outcome::Made) {
            return;
        }
        result = SelectSetContentsModified();
    });
}

void CInitialState::BeforeEvent(std::string_view member) {
    m_oActivation.Complete(ProcedureText(member));
}

}  // namespace orvex
