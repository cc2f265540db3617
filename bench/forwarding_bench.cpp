// Events forwarded through the control to the current state on the stand-in host.
#include <benchmark/benchmark.h>

#include "command/library.h"
#include "host/host.h"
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
