// The state with nothing to modify: the first state of every run, and the state of every
// selection that gives nothing to edit. Its activation takes up a selection made before the
// command started.
#pragma once

#include "command/no_edit_state.h"

namespace orvex {

class CInitialState final : public CNoEditState {
  public:
    CInitialState() noexcept : CNoEditState("CInitialState") {}
    StatePtr Activate() override;
};

}  // namespace orvex
