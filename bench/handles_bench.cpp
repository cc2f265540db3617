// The handle manager on the stand-in host: a search under the pointer, which compares squared
// distances only, and a full position computation with the leader rebuild.
#include <benchmark/benchmark.h>

#include "command/handle_helper.h"
#include "host/host.h"
#include "services/app_services.h"

namespace {

// Builds one smart label with the given number of leaders and a helper whose handles are already
// computed. The world is declared first, so it is destroyed last, after the helper, services and
// label that were made from it.
struct Labelled {
    explicit Labelled(int leaders) {
        const auto document = world.AddDocument("Bench");
        const auto sheet = world.AddSheet(document, "Bench-1");
        world.SetActiveWindow(world.AddWindow(sheet));
        std::vector<std::vector<host::Point>> lines;
        for (int i = 0; i < leaders; ++i) {
            // All leaders start at the origin and fan out to the right: i = 3 gives (0,0), (30,5),
            // (30,50).
            lines.push_back({{0, 0}, {10.0 * i, 5}, {10.0 * i, 50}});
        }
        label = world.AddSmartLabel(sheet, "Tag", {.leaders = lines});
        services = std::make_shared<orvex::AppServices>();
        services->Initialize(world.CommandApplication());
        helper = std::make_shared<orvex::CHandleHelper>();
        helper->Initialise(services->App(), services->GeometryServices());
        const bool readOnly = false;
        helper->InitialiseActiveObject(label, readOnly);
        helper->UpdateHandles(services, label);
        helper->Activate(services->App().ActiveWindow());
    }
    host::World world;
    std::shared_ptr<host::SmartLabel> label;
    std::shared_ptr<orvex::AppServices> services;
    std::shared_ptr<orvex::CHandleHelper> helper;
};

// A miss walks every table: the worst case of a search.
void BM_LocateHandleMiss(benchmark::State& state) {
    Labelled scene(static_cast<int>(state.range(0)));
    orvex::handleInfo found;
    for (auto _ : state) {
        // No leader vertex has a negative coordinate; the nearest, (0,0), is about 707 units away.
        benchmark::DoNotOptimize(scene.helper->LocateHandle(-500, -500, found));
    }
    // Counting handles rather than searches makes the rates for 10 and 100 leaders comparable.
    state.SetItemsProcessed(state.iterations() * scene.helper->LeaderHandleCount());
}
BENCHMARK(BM_LocateHandleMiss)->Arg(10)->Arg(100);

void BM_UpdateHandles(benchmark::State& state) {
    Labelled scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.helper->UpdateHandles(scene.services, scene.label);
        // Emptied at every pass so that the journal does not grow with the iterations; the
        // clearing is part of the measured time.
        scene.world.ClearJournal();
    }
}
BENCHMARK(BM_UpdateHandles)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
