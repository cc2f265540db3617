// A small scene most host tests start from: one document "Plant" with a document proxy (id
// "1"), its sheet "Sheet1" shown in the active window, and a symbol "Pump" with proxy 17.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "host/host.h"
#include "platform/error.h"

namespace host_test {

struct Scene {
    host::World world;
    std::shared_ptr<host::Document> doc = world.AddDocument("Plant", {.id = "1"});
    std::shared_ptr<host::Sheet> sheet = world.AddSheet(doc, "Sheet1");
    std::shared_ptr<host::SheetWindow> window = world.AddWindow(sheet);
    std::shared_ptr<host::Symbol2d> pump =
        world.AddSymbol(sheet, "Pump", {.origin = {10, 20}, .proxyType = 2, .id = "17"});

    Scene() { world.SetActiveWindow(window); }
};

// The last journal entry, "<none>" when the journal is empty.
inline std::string LastCall(const host::World& world) {
    return world.Journal().empty() ? std::string("<none>") : world.Journal().back();
}

// The error number a call raises; 0 when it raises none.
inline int32_t ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Error& error) {
        return error.Number();
    }
    return 0;
}

}  // namespace host_test
