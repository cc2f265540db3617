// One pointer step of a leader-vertex edit through the control, where every snapping rule is
// tried and the point locator decides, and one where the horizontal through the first
// neighbour holds and the sheet is searched for its crossings.
#include <benchmark/benchmark.h>

#include "command/library.h"
#include "host/host.h"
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

}  // namespace

BENCHMARK_MAIN();
