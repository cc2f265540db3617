// One step of each of the symbol's handle gestures through the control on the stand-in host:
// the pressed handle's state takes a pointer move and changes the symbol.
#include <benchmark/benchmark.h>

#include "command/library.h"
#include "host/host.h"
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

}  // namespace

BENCHMARK_MAIN();
