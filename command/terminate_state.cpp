/*
 * Clears the prompt inside Event and leaves the StatePtr argument untouched.
 */
#include "command/terminate_state.h"

namespace orvex {

StatePtr CTerminateState::Activate() {
    return Event("Activate", [&](StatePtr&) { ClearPrompt(); });
}

}  // namespace orvex
