// The end-of-command state: when a selection event answers one, the command control asks the
// host to end the command. It answers every event as the initial state does, except Activate,
// which only clears the prompt.
#pragma once

#include "command/no_edit_state.h"

namespace orvex {

class CTerminateState final : public CNoEditState {
  public:
    CTerminateState() noexcept : CNoEditState("CTerminateState") {}
    StatePtr Activate() override;
};

}  // namespace orvex
