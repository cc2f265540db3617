// A small drawing for the leader-line commands: a writable plant sheet with a tag label (with a
// proxy, watching a pump, holding its own symbol), a label without a proxy that holds a symbol,
// one that holds nothing, a free symbol, a connector with a route, and a plain line string.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "library/library.h"

namespace orvex::testing {

class LeaderScene : public ::testing::Test {
  public:
    LeaderScene() {
        DllRegisterServer();
        plant = world.AddDocument("Plant");
        sheet = world.AddSheet(plant, "Plant-1");
        // A tenth of a model unit per pixel: the locate tolerance is 0.5 * sqrt(2) and the
        // pointer 1.2 units square.
        window = world.AddWindow(sheet, {0.1, 0.1, 0.0, 100.0});
        pump = world.AddSymbol(sheet, "Pump", {.origin = {10, 10}, .proxyType = 1, .id = "11"});
        valve = world.AddSymbol(sheet, "Valve", {.origin = {40, 10}, .proxyType = 1, .id = "12"});
        tagSymbol = world.AddSymbol(sheet, "TagSymbol", {.origin = {20, 20}, .proxyType = 2});
        tag = world.AddSmartLabel(sheet, "Tag",
                                  {.proxyType = 5,
                                   .id = "20",
                                   .held = {tagSymbol},
                                   .watched = {pump},
                                   .origin = {20, 20},
                                   .key = "TAG-1"});
        tag->SetKeyPoint(0, {12, 12});
        innerSymbol = world.AddSymbol(sheet, "InnerSymbol", {.origin = {30, 30}, .proxyType = 2});
        bare = world.AddSmartLabel(sheet, "Bare",
                                   {.held = {innerSymbol}, .watched = {valve}, .origin = {30, 30}});
        bare->SetKeyPoint(0, {38, 12});
        empty = world.AddSmartLabel(sheet, "Empty", {.origin = {50, 50}});
        pipe =
            world.AddConnector(sheet, "Pipe", {.proxyType = 3, .vertices = {{10, 10}, {40, 10}}});
        wire = world.AddLineString(sheet, "Wire", {.vertices = {{0, 60}, {60, 60}}});
        world.SetActiveWindow(window);
    }
    ~LeaderScene() override { DllUnregisterServer(); }

    std::vector<std::string> ReportList() const {
        std::vector<std::string> list;
        for (const auto& report : world.Reports()) {
            list.push_back(std::to_string(report.number) + " " + report.procedure);
        }
        return list;
    }

    host::World world;
    std::shared_ptr<host::Document> plant;
    std::shared_ptr<host::Sheet> sheet;
    std::shared_ptr<host::SheetWindow> window;
    std::shared_ptr<host::Symbol2d> pump;
    std::shared_ptr<host::Symbol2d> valve;
    std::shared_ptr<host::Symbol2d> tagSymbol;
    std::shared_ptr<host::SmartLabel> tag;
    std::shared_ptr<host::Symbol2d> innerSymbol;
    std::shared_ptr<host::SmartLabel> bare;
    std::shared_ptr<host::SmartLabel> empty;
    std::shared_ptr<host::Connector> pipe;
    std::shared_ptr<host::LineString2d> wire;
    host::User user{world};
};

}  // namespace orvex::testing
