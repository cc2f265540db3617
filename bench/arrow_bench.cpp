// One step of a flow arrow's slide along its connector through the control: the window rule,
// the projection onto the route, the vertex search, the alignment, the connect point with the
// recalculation, the move, the turn and the status text.
#include <benchmark/benchmark.h>

#include "bench/replay.h"
#include "host/host.h"
#include "library/library.h"
#include "platform/controls.h"
#include "tools/scene.h"

namespace {

struct Sliding {
    Sliding() {
        DllRegisterServer();
        scene = orvex::session::BuildScene(world);
        user.StartCommand();
        user.Select({scene.objects.at("FlowArrow")});
        user.DisplayHandles();
        user.Press({45, 40});
        user.DragTo({46, 41});
    }
    ~Sliding() {
        user.ReleaseButton();
        user.EndCommand();
        DllUnregisterServer();
    }
    host::World world;
    orvex::session::Scene scene;
    host::User user{world};
};

// The point alternates between the two segments of the bent route, so that the arrow moves
// and turns at every step.
void BM_ArrowSlideStepThroughTheControl(benchmark::State& state) {
    Sliding sliding;
    const platform::ObjectPtr window = sliding.scene.windows.at("W1");
    bool there = false;
    for (auto _ : state) {
        there = !there;
        sliding.user.MouseDrag(1, 0, there ? 50.0 : 61.0, there ? 41.0 : 52.0,
                               platform::igMouseDrag, window);
        sliding.world.ClearJournal();
        sliding.user.ClearEvents();
    }
}
BENCHMARK(BM_ArrowSlideStepThroughTheControl);

// The host calls of the same two steps, recorded at the door and made again by turns.
void BM_ArrowSlideStepReplayed(benchmark::State& state) {
    Sliding sliding;
    const platform::ObjectPtr window = sliding.scene.windows.at("W1");
    bench::CallReplayPair replay(
        [&] { sliding.user.MouseDrag(1, 0, 50.0, 41.0, platform::igMouseDrag, window); },
        [&] { sliding.user.MouseDrag(1, 0, 61.0, 52.0, platform::igMouseDrag, window); });
    for (auto _ : state) {
        replay.PlayNext();
        sliding.world.ClearJournal();
    }
    state.counters["calls"] = static_cast<double>(replay.forth.Size());
}
BENCHMARK(BM_ArrowSlideStepReplayed);

}  // namespace

BENCHMARK_MAIN();
