// One pointer step of a leader-vertex edit through the control, where every snapping rule is
// tried and the point locator decides, and one where the horizontal through the first
// neighbour holds and the sheet is searched for its crossings.
#include <benchmark/benchmark.h>

#include "bench/replay.h"
#include "host/host.h"
#include "library/library.h"
#include "tools/scene.h"

namespace {

struct Editing {
    Editing() {
        DllRegisterServer();
        scene = orvex::session::BuildScene(world);
        world.SetActiveWindow(scene.windows.at("W5"));
        user.StartCommand();
        user.Select({scene.objects.at("Post")});
        user.DisplayHandles();
        user.Press({140, 140});  // the middle vertex of Post's leader
    }
    ~Editing() {
        user.ReleaseButton();
        user.EndCommand();
        DllUnregisterServer();
    }
    void Step(double x, double y) {
        user.MouseMove(1, 0, x, y);
        world.ClearJournal();
        user.ClearEvents();
    }
    host::World world;
    orvex::session::Scene scene;
    host::User user{world};
};

void BM_SnapStepAllRulesTried(benchmark::State& state) {
    Editing editing;
    for (auto _ : state) {
        editing.Step(120, 170);
    }
}
BENCHMARK(BM_SnapStepAllRulesTried);

void BM_SnapStepWithCrossingSearch(benchmark::State& state) {
    Editing editing;
    for (auto _ : state) {
        editing.Step(158, 103);
    }
}
BENCHMARK(BM_SnapStepWithCrossingSearch);

// The host calls of each of the two steps, recorded at the door and made again.
void BM_SnapStepReplayed(benchmark::State& state) {
    Editing editing;
    const bool crossing = state.range(0) != 0;
    const bench::CallReplay replay(
        [&] { editing.Step(crossing ? 158 : 120, crossing ? 103 : 170); });
    for (auto _ : state) {
        replay.Play();
        editing.world.ClearJournal();
    }
    state.counters["calls"] = static_cast<double>(replay.Size());
}
BENCHMARK(BM_SnapStepReplayed)->ArgName("crossing")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
