/*
 * Switches mouse movement events on and clears the prompt before taking up the current selection.
 */
#include "command/initial_state.h"

namespace orvex {

StatePtr CInitialState::Activate() {
    return Event("Activate", [&](StatePtr& result) {
        m_oMouse.MouseMoveEvents(true);
        m_oMouse.MouseMode(1);
        ClearPrompt();
        result = SelectSetContentsModified();
    });
}

}  // namespace orvex
