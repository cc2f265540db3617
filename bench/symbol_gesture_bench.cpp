// One step of each of the symbol's handle gestures through the control on the stand-in host:
// the pressed handle's state takes a pointer move and changes the symbol.
#include <benchmark/benchmark.h>

#include "bench/replay.h"
#include "host/host.h"
#include "library/library.h"
#include "tools/scene.h"

namespace {

// The dial selected with its handles shown and one of its handles pressed.
struct Pressed {
    Pressed(double x, double y) {
        DllRegisterServer();
        scene = orvex::session::BuildScene(world);
        user.StartCommand();
        user.Select({scene.Find("Dial")});
        user.DisplayHandles();
        user.Press({x, y});
    }
    ~Pressed() {
        user.ReleaseButton();
        user.EndCommand();
        DllUnregisterServer();
    }
    void Step(double x, double y) {
        user.DragTo({x, y});
        Forget();
    }
    void Forget() {
        world.ClearJournal();
        world.ClearReports();
        user.ClearEvents();
    }
    host::World world;
    orvex::session::Scene scene;
    host::User user{world};
};

// A scale handle: each step scales the dial to the pointer's distance.
void BM_ScaleStep(benchmark::State& state) {
    Pressed pressed(24, 64);
    bool out = false;
    for (auto _ : state) {
        pressed.Step(out ? 28 : 26, out ? 68 : 66);
        out = !out;
    }
}
BENCHMARK(BM_ScaleStep);

// The Top parameter handle: each step writes the parameter and recomputes the dial.
void BM_StretchStep(benchmark::State& state) {
    Pressed pressed(20, 64);
    bool out = false;
    for (auto _ : state) {
        pressed.Step(20, out ? 70 : 66);
        out = !out;
    }
}
BENCHMARK(BM_StretchStep);

// The rotate handle: each step measures three points in pixels, turns the dial and redraws the
// rubber band with its status text.
void BM_RotateStep(benchmark::State& state) {
    Pressed pressed(33, 60);
    bool out = false;
    for (auto _ : state) {
        pressed.Step(out ? 20 : 40, out ? 80 : 70);
        out = !out;
    }
}
BENCHMARK(BM_RotateStep);

// The mirror handle: each step finds the pointer's quadrant and redraws the axes.
void BM_MirrorStep(benchmark::State& state) {
    Pressed pressed(33, 73);
    bool out = false;
    for (auto _ : state) {
        pressed.Step(out ? 10 : 30, 70);
        out = !out;
    }
}
BENCHMARK(BM_MirrorStep);

// The host calls of the two steps of each gesture above (the handle pressed, then the
// pointer there and back), recorded at the door and made again by turns.
void BM_GestureStepReplayed(benchmark::State& state) {
    struct Gesture {
        double pressX, pressY, thereX, thereY, backX, backY;
    };
    static const Gesture kGestures[] = {{24, 64, 28, 68, 26, 66},
                                        {20, 64, 20, 70, 20, 66},
                                        {33, 60, 20, 80, 40, 70},
                                        {33, 73, 10, 70, 30, 70}};
    const Gesture& g = kGestures[state.range(0)];
    Pressed pressed(g.pressX, g.pressY);
    bench::CallReplayPair replay([&] { pressed.Step(g.thereX, g.thereY); },
                                 [&] { pressed.Step(g.backX, g.backY); });
    for (auto _ : state) {
        replay.PlayNext();
        pressed.Forget();
    }
    state.counters["calls"] = static_cast<double>(replay.forth.Size());
}
BENCHMARK(BM_GestureStepReplayed)->ArgName("scale_stretch_rotate_mirror")->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
