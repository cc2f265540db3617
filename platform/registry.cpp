/*
 * Keeps one process-wide table from ProgID to class identifier and library entry point, and
 * creates objects by asking the library for a factory and the factory for an instance.
 */
#include "platform/registry.h"

namespace platform {

ClassRegistry& ClassRegistry::Instance() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::Register(const std::string& progId, const std::string& clsid,
                             GetClassObjectFn library) {
    // Registering a ProgID again replaces its earlier entry.
    entries_[progId] = Entry{clsid, library};
}

bool ClassRegistry::Unregister(const std::string& progId) {
    return entries_.erase(progId) > 0;
}

bool ClassRegistry::IsRegistered(const std::string& progId) const {
    return entries_.count(progId) > 0;
}

std::string ClassRegistry::ClsidOf(const std::string& progId) const {
    const auto found = entries_.find(progId);
    // An unknown ProgID gives an empty string, whereas CreateObject raises.
    return found == entries_.end() ? std::string{} : found->second.clsid;
}

ObjectPtr ClassRegistry::CreateObject(const std::string& progId) const {
    const auto found = entries_.find(progId);
    if (found == entries_.end() || !found->second.library) {
        Raise(err::kCannotCreateObject);
    }
    std::shared_ptr<ClassFactory> factory;
    // Success needs both kS_OK and a factory; kS_FALSE counts as failure.
    if (found->second.library(found->second.clsid, factory) != kS_OK || !factory) {
        Raise(err::kCannotCreateObject);
    }
    ObjectPtr object = factory->CreateInstance();
    if (!object) {
        Raise(err::kCannotCreateObject);
    }
    return object;
}

}  // namespace platform
