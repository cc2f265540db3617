// Reaches what only the host's events change and what only the tests look at: the control's
// current state and services, and the states' diagnostics.
#pragma once

#include <cstddef>
#include <utility>

#include "command/handle_state.h"
#include "command/initial_state.h"
#include "command/state_base.h"
#include "command/state_census.h"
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
    static bool SetUpPending(const CStateBase& state) { return state.m_pendingSetUp.has_value(); }
    // Whatever the state is to make good later: its set-up, work owed to it, a gesture's start
    // or pointer step, a handle display, an activation's settings.
    static bool RecoveryPending(const CStateBase& state) {
        bool pending = SetUpPending(state) || !state.m_owed.empty();
        if (const auto* gesture = dynamic_cast<const CGestureStateBase*>(&state)) {
            pending = pending || !gesture->m_oStart.Whole() || gesture->m_pendingStep.has_value();
        }
        if (const auto* handles = dynamic_cast<const CHandleStateBase*>(&state)) {
            pending = pending || handles->m_bShowHandlesAgain;
        }
        if (const auto* initial = dynamic_cast<const CInitialState*>(&state)) {
            pending = pending || !initial->m_oActivation.Whole();
        }
        return pending;
    }
    // How many states exist now.
    static size_t LiveStates() { return CStateCensus::Live(); }
    // The state a gesture hands back to.
    static const StatePtr& PreviousState(const CGestureStateBase& gesture) {
        return gesture.PreviousState();
    }
};

}  // namespace orvex
