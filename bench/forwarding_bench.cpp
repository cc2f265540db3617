// Events forwarded through the control to the current state on the stand-in host.
#include <benchmark/benchmark.h>

#include "command/state_base.h"
#include "command/uc_modify.h"
#include "host/host.h"
#include "library/library.h"
#include "services/procedure.h"
#include "tools/scene.h"

namespace {

struct Running {
    Running() {
        DllRegisterServer();
        scene = orvex::session::BuildScene(world);
        user.StartCommand();
    }
    ~Running() {
        user.EndCommand();
        DllUnregisterServer();
    }
    host::World world;
    orvex::session::Scene scene;
    host::User user{world};
};

// A pointer move the initial state refuses: the report is part of the cost.
void BM_RefusedMouseMove(benchmark::State& state) {
    Running running;
    for (auto _ : state) {
        running.user.MouseMove(0, 0, 1, 2);
        running.world.ClearReports();
        running.world.ClearJournal();
        running.user.ClearEvents();
    }
}
BENCHMARK(BM_RefusedMouseMove);

// A refused event made of the state directly, without the driver and the control: its cost
// beyond the report it makes.
void BM_RefusedEventOfTheState(benchmark::State& state) {
    Running running;
    const orvex::StatePtr initial =
        std::dynamic_pointer_cast<orvex::ucModify>(running.user.Control())->CurrentState();
    for (auto _ : state) {
        benchmark::DoNotOptimize(initial->MouseMove(0, 0, 1, 2, 0, nullptr, 0, nullptr));
        running.world.ClearReports();
    }
}
BENCHMARK(BM_RefusedEventOfTheState);

// The same report on its own, as the error service receives it.
void BM_BareRefusalReport(benchmark::State& state) {
    Running running;
    for (auto _ : state) {
        orvex::ReportError(platform::Error(orvex::kInvalidEventError,
                                           "Invalid event MouseMove for state CInitialState"),
                           "CInitialState::MouseMove", orvex::Help::None);
        running.world.ClearReports();
    }
}
BENCHMARK(BM_BareRefusalReport);

// A selection change with nothing selected: the hand-over to a fresh initial state.
void BM_EmptySelectionChange(benchmark::State& state) {
    Running running;
    for (auto _ : state) {
        running.user.SelectSetContentsModified();
        running.world.ClearJournal();
        running.user.ClearEvents();
    }
}
BENCHMARK(BM_EmptySelectionChange);

}  // namespace

BENCHMARK_MAIN();
