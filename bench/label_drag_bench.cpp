// One step of a smart label's drag through the control: the grey copy of the label, the snap
// onto the connector it watches with the highlight and the tether line, the status text.
#include <benchmark/benchmark.h>

#include "bench/replay.h"
#include "host/host.h"
#include "library/library.h"
#include "tools/scene.h"

namespace {

struct Dragging {
    Dragging() {
        DllRegisterServer();
        scene = orvex::session::BuildScene(world);
        user.StartCommand();
        user.Select({scene.Find("Flag")});
        user.DisplayHandles();
        user.Press({107, 52});
        user.DragTo({112, 52});
    }
    ~Dragging() {
        user.ReleaseButton();
        user.EndCommand();
        DllUnregisterServer();
    }
    host::World world;
    orvex::session::Scene scene;
    host::User user{world};
};

// A step within the connector's tolerance (it snaps) and one beyond it (the point locator).
void BM_LabelDragStep(benchmark::State& state) {
    Dragging dragging;
    bool near = false;
    for (auto _ : state) {
        near = !near;
        dragging.user.DragTo({near ? 118.5 : 112.0, 52});
        dragging.world.ClearJournal();
        dragging.user.ClearEvents();
    }
}
BENCHMARK(BM_LabelDragStep);

// The host calls of the same two steps, recorded at the door and made again by turns.
void BM_LabelDragStepReplayed(benchmark::State& state) {
    Dragging dragging;
    bench::CallReplayPair replay(
        [&] {
            dragging.user.DragTo({118.5, 52});
        },
        [&] {
            dragging.user.DragTo({112.0, 52});
        });
    for (auto _ : state) {
        replay.PlayNext();
        dragging.world.ClearJournal();
    }
    state.counters["calls"] = static_cast<double>(replay.forth.Size());
}
BENCHMARK(BM_LabelDragStepReplayed);

}  // namespace

BENCHMARK_MAIN();
