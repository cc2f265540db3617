// One step of a symbol move through the control, beside the bare host calls that such a step
// must make, so the two can be compared.
#include <benchmark/benchmark.h>

#include "bench/replay.h"
#include "host/host.h"
#include "library/library.h"
#include "platform/controls.h"
#include "platform/rad2d.h"
#include "tools/scene.h"

namespace {

struct Moving {
    Moving() {
        DllRegisterServer();
        scene = orvex::session::BuildScene(world);
        user.StartCommand();
        user.Select({scene.objects.at("Boiler")});
        user.DisplayHandles();
        user.Press({40, 60});
        user.DragTo({40.2, 60.2});
    }
    ~Moving() {
        user.ReleaseButton();
        user.EndCommand();
        DllUnregisterServer();
    }
    void Forget() {
        world.ClearJournal();
        user.ClearEvents();
    }
    host::World world;
    orvex::session::Scene scene;
    host::User user{world};
};

// A drag step in the window the drag runs in, through the control (operation bracket, state,
// snapping, move, status text); the point alternates so that the symbol moves at every step.
void BM_DragStepThroughTheControl(benchmark::State& state) {
    Moving moving;
    const platform::ObjectPtr window = moving.scene.windows.at("W1");
    bool there = false;
    for (auto _ : state) {
        there = !there;
        moving.user.MouseDrag(1, 0, there ? 43.3 : 41.2, 61.7, platform::igMouseDrag, window);
        moving.Forget();
    }
}
BENCHMARK(BM_DragStepThroughTheControl);

// The host calls of one such step, made directly: the bracket, the locator's reset, the window
// test, the pointer, the locate, the move, the two formatted values and the status bar.
void BM_DragStepHostCallsAlone(benchmark::State& state) {
    Moving moving;
    const rad2d::Application app(moving.world.DrawingApplication());
    const platform::IgCommand command(moving.user.CommandControl());
    const platform::IgMouse mouse(moving.user.MouseControl());
    const rad2d::SheetWindow window(moving.scene.windows.at("W1"));
    const rad2d::DrawingObject boiler(moving.scene.objects.at("Boiler"));
    const rad2d::PointLocator locator = app.PointLocator();
    bool there = false;
    for (auto _ : state) {
        there = !there;
        command.BeginOperation("Symbol Drag");
        locator.Reset();
        benchmark::DoNotOptimize(window.GetProperty(platform::Member{"Type"}));
        benchmark::DoNotOptimize(window.Sheet().Document());
        mouse.MousePointer(15);
        double x = there ? 43.3 : 41.2;
        double y = 61.7;
        locator.LocatePoint(x, y, x, y);
        double ox = 0;
        double oy = 0;
        boiler.GetOrigin(ox, oy);
        boiler.Move(ox, oy, x, y);
        const std::string tx = app.ActiveDocument().FormatValue(1, x);
        const std::string ty = app.ActiveDocument().FormatValue(1, y);
        app.StatusBar("X = " + tx + "\tY =" + ty);
        command.EndOperation(false);
        moving.Forget();
    }
}
BENCHMARK(BM_DragStepHostCallsAlone);

// The host calls of the same two steps as the system made them, recorded at the door and made
// again by turns.
void BM_DragStepReplayed(benchmark::State& state) {
    Moving moving;
    const platform::ObjectPtr window = moving.scene.windows.at("W1");
    bench::CallReplayPair replay(
        [&] { moving.user.MouseDrag(1, 0, 43.3, 61.7, platform::igMouseDrag, window); },
        [&] { moving.user.MouseDrag(1, 0, 41.2, 61.7, platform::igMouseDrag, window); });
    for (auto _ : state) {
        replay.PlayNext();
        moving.Forget();
    }
    state.counters["calls"] = static_cast<double>(replay.forth.Size());
}
BENCHMARK(BM_DragStepReplayed);

}  // namespace

BENCHMARK_MAIN();
