#include "command/initial_state.h"

#include <string>

#include "command/selection_answer.h"
#include "services/app_services.h"

namespace orvex {

StatePtr CInitialState::Activate() {
    return Event("Activate", [&](StatePtr& result) {
        const std::string procedure = ProcedureText("Activate");
        SetUp made = m_oActivation.Make(
            procedure, {[this] { m_oMouse.MouseMoveEvents(true); },
                        [this] { m_oMouse.MouseMode(1); }, [this] { ClearPrompt(); }});
        // A step that failed is made once more at once: the hand-over that follows leaves the
        // settings as the activation leaves them without a failure.
        if (made == SetUp::Pending) {
            made = m_oActivation.Complete(procedure);
        }
        if (made == SetUp::Pending) {
            CSelectionAnswer::Give(true);
        }
        if (made != SetUp::Whole) {
            return;
        }
        result = SelectSetContentsModified();
    });
}

void CInitialState::BeforeEvent(std::string_view member) {
    m_oActivation.Complete(ProcedureText(member));
}

}  // namespace orvex
