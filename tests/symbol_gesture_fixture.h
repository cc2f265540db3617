// A symbol of its own on the plant sheet and a gesture state started on it as the symbol state
// starts one, with a recording state as the state to hand back to; the pointer events go
// straight to the gesture state.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "tests/command_fixture.h"
#include "tests/recording_state.h"

namespace orvex::testing {

class SymbolGestureFixture : public CommandFixture {
  protected:
    SymbolGestureFixture() {
        user.StartCommand();
        services = NewServices();
    }

    // A symbol with a proxy on the plant sheet, named "Gauge".
    std::shared_ptr<host::Symbol2d> AddGauge(host::SymbolOptions options = {}) {
        if (!options.proxyType) {
            options.proxyType = 1;
        }
        gauge = world.AddSymbol(scene.plant->Sheets().at(0), "Gauge", options);
        return gauge;
    }

    // Creates, initialises and hands the gauge to a gesture state; the journal and reports
    // are cleared after.
    template <class State>
    std::shared_ptr<State> Start() {
        auto state = std::make_shared<State>();
        EXPECT_TRUE(state->Initialise(services, user.MouseControl(), previous));
        state->SelectedObject(gauge);
        world.ClearJournal();
        world.ClearReports();
        return state;
    }

    static StatePtr Down(const StatePtr& state, double x, double y, int16_t button = 1) {
        return state->MouseDown(button, 0, x, y, 0, nullptr, 0, nullptr);
    }
    static StatePtr Move(const StatePtr& state, double x, double y) {
        return state->MouseMove(0, 0, x, y, 0, nullptr, 0, nullptr);
    }
    static StatePtr Up(const StatePtr& state, double x, double y, int16_t button = 1) {
        return state->MouseUp(button, 0, x, y, 0, nullptr, 0, nullptr);
    }

    // The index of each call in the journal, in order; kNotFound for one missing or out of
    // order.
    bool InOrder(const std::vector<std::string>& calls) const {
        size_t at = 0;
        for (const auto& call : calls) {
            const size_t found = world.FindPrefix(call, at);
            if (found == host::World::kNotFound) {
                ADD_FAILURE() << "missing or out of order: " << call;
                return false;
            }
            at = found + 1;
        }
        return true;
    }
    size_t Count(const std::string& prefix) const {
        size_t count = 0;
        for (const auto& entry : world.Journal()) {
            count += entry.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    AppServicesPtr services;
    std::shared_ptr<CRecordingState> previous = std::make_shared<CRecordingState>();
    std::shared_ptr<host::Symbol2d> gauge;
};

}  // namespace orvex::testing
