// The state with nothing to modify: the first state of every run, and the state of every
// selection that gives nothing to edit. Its activation takes up a selection made before the
// command started.
#pragma once

#include "command/no_edit_state.h"

namespace orvex {

class CInitialState final : public CNoEditState {
  public:
    CInitialState() noexcept : CNoEditState("CInitialState") {}
    // The pointer settings of a state that follows the selection, the prompt cleared, then the
    // hand-over. A step before the hand-over that a failure kept from being made is made again
    // first thing at the state's next event, and the activation is to be made again (the
    // selection is taken up once it is made).
    StatePtr Activate() override;

  private:
    friend struct ucModifyTestAccess;

    void BeforeEvent(std::string_view member) override;

    CStagedSetUp m_oActivation;
};

}  // namespace orvex
