// The session runner's built-in scene: an editable plant drawing and a read-only archive, each
// with a sheet and a window, and a few objects of every kind, named for scripts.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "host/host.h"

namespace orvex::session {

struct Scene {
    std::map<std::string, platform::ObjectPtr> objects;  // drawing objects by name
    std::map<std::string, std::shared_ptr<host::SheetWindow>> windows;
    std::shared_ptr<host::Document> plant;
    std::shared_ptr<host::Document> archive;

    // The object or window of that name; none when the scene has no such name.
    platform::ObjectPtr Find(const std::string& name) const;
};

// Builds the scene in the world and makes the plant's window active.
Scene BuildScene(host::World& world);

}  // namespace orvex::session
