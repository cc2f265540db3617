// The cost of one host call, late-bound through Invoke and early-bound, on objects of the
// built-in scene; and what reading the journal adds when every call is read back.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/host.h"
#include "platform/objectmodel.h"
#include "platform/os.h"
#include "tools/scene.h"

namespace {

using platform::Args;
using platform::CallKind;
using platform::Member;

struct Scene {
    Scene() : scene(orvex::session::BuildScene(world)) {}
    host::World world;
    orvex::session::Scene scene;
};

// A property get on a symbol: the first member of its table and its last inherited one.
void BM_LateBoundGet(benchmark::State& state, const char* member) {
    Scene s;
    const platform::ObjectPtr boiler = s.scene.objects.at("Boiler");
    Args args;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            platform::Invoke(boiler, Member{member}, CallKind::PropertyGet, args));
        s.world.ClearJournal();
    }
}
BENCHMARK_CAPTURE(BM_LateBoundGet, Type, "Type");
BENCHMARK_CAPTURE(BM_LateBoundGet, Name, "Name");
// The name as a caller may spell it.
BENCHMARK_CAPTURE(BM_LateBoundGet, NameInOtherCase, "nAME");

// A method with four real arguments: a symbol's Move, to and fro.
void BM_LateBoundMethod(benchmark::State& state) {
    Scene s;
    const platform::ObjectPtr boiler = s.scene.objects.at("Boiler");
    bool there = false;
    for (auto _ : state) {
        there = !there;
        Args args = there ? Args{40.0, 60.0, 43.3, 61.7} : Args{43.3, 61.7, 40.0, 60.0};
        benchmark::DoNotOptimize(platform::Invoke(boiler, Member{"Move"}, CallKind::Method, args));
        s.world.ClearJournal();
    }
}
BENCHMARK(BM_LateBoundMethod);

// A method whose last two arguments are passed by reference and written back: a window's
// WindowToModel, called by its DISPID as well.
void BM_LateBoundMethodWithOutArguments(benchmark::State& state) {
    Scene s;
    const platform::ObjectPtr window = s.scene.windows.at("W1");
    for (auto _ : state) {
        Args args{3, 4, 0.0, 0.0};
        benchmark::DoNotOptimize(
            platform::Invoke(window, Member{"WindowToModel", 46}, CallKind::Method, args));
        s.world.ClearJournal();
    }
}
BENCHMARK(BM_LateBoundMethodWithOutArguments);

// The same Move, with the journal read back after every call, as the sweeps read it.
void BM_LateBoundMethodJournalRead(benchmark::State& state) {
    Scene s;
    const platform::ObjectPtr boiler = s.scene.objects.at("Boiler");
    bool there = false;
    for (auto _ : state) {
        there = !there;
        Args args = there ? Args{40.0, 60.0, 43.3, 61.7} : Args{43.3, 61.7, 40.0, 60.0};
        platform::Invoke(boiler, Member{"Move"}, CallKind::Method, args);
        benchmark::DoNotOptimize(s.world.Journal().back().size());
        s.world.ClearJournal();
    }
}
BENCHMARK(BM_LateBoundMethodJournalRead);

// Early-bound calls: a document proxy's IsReadOnly and an operating-system call.
void BM_EarlyBoundGet(benchmark::State& state) {
    Scene s;
    const auto proxy =
        platform::As<qv::IQVDocument>(s.world.ObjectModel()->Factory()->ProxyOf(s.scene.plant));
    for (auto _ : state) {
        benchmark::DoNotOptimize(proxy->IsReadOnly());
        s.world.ClearJournal();
    }
}
BENCHMARK(BM_EarlyBoundGet);

void BM_OperatingSystemCall(benchmark::State& state) {
    Scene s;
    platform::OperatingSystem& os = platform::System();
    for (auto _ : state) {
        benchmark::DoNotOptimize(os.TwipsPerPixelX());
        s.world.ClearJournal();
    }
}
BENCHMARK(BM_OperatingSystemCall);

}  // namespace

BENCHMARK_MAIN();
