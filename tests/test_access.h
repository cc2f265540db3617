// Reaches what only the host's events change and what only the tests look at: the control's
// current state and services, and the states' diagnostics.
#pragma once

#include <cstddef>
#include <utility>

#include "command/state_base.h"
#include "command/uc_modify.h"

namespace orvex {

struct ucModifyTestAccess {
    static void SetState(ucModify& control, StatePtr state) {
        control.m_oCurrentState = std::move(state);
    }
    static AppServicesPtr Services(const ucModify& control) { return control.m_oAppSrv; }
    // A selection event waits to be made again before the next event.
    static bool FollowPending(const ucModify& control) {
        return static_cast<bool>(control.m_followSelection);
    }

    // A set-up that a failure left part-made waits for the state's next event.
    static bool SetUpPending(const CStateBase& state) { return state.SetUpPending(); }
    // Whatever the state is to make good later: its set-up, a gesture's start or pointer step,
    // a handle display, an activation's settings, work owed to it.
    static bool RecoveryPending(const CStateBase& state) { return state.RecoveryPending(); }
    // How many states exist now.
    static size_t LiveStates() { return CStateBase::LiveStates(); }
    // The state a gesture hands back to.
    static const StatePtr& PreviousState(const CGestureStateBase& gesture) {
        return gesture.PreviousState();
    }
};

}  // namespace orvex
