/*
 * Serves host commands to the class registry by ProgID. Register stores a maker under a class
 * identifier derived from the ProgID and has the registry call back here for it; a creation then
 * looks the maker up, wraps it in a factory and runs it. The maker map is one for the whole
 * process, and the SubCommands destructor takes its entries out of both places.
 */
#include "host/commands.h"

#include <map>

#include "platform/registry.h"

namespace host {

namespace {

// The makers of the registered host commands, by class identifier.
std::map<std::string, std::function<ObjectPtr()>>& Makers() {
    static std::map<std::string, std::function<ObjectPtr()>> makers;
    return makers;
}

class MakerFactory final : public platform::ClassFactory {
  public:
    explicit MakerFactory(std::function<ObjectPtr()> make) : make_(std::move(make)) {}
    ObjectPtr CreateInstance() override { return make_(); }

  private:
    std::function<ObjectPtr()> make_;
};

platform::HResult GetHostClassObject(const std::string& clsid,
                                     std::shared_ptr<platform::ClassFactory>& factory) {
    const auto found = Makers().find(clsid);
    if (found == Makers().end()) {
        return platform::kCLASS_E_CLASSNOTAVAILABLE;
    }
    // The factory holds a copy of the maker, so it goes on working after the entry has left the
    // map.
    factory = std::make_shared<MakerFactory>(found->second);
    return platform::kS_OK;
}

std::string ClsidOf(const std::string& progId) {
    return "{host:" + progId + "}";
}

}  // namespace

const MemberTable& ContextMenuCommand::Members() const {
    static const MemberTable table = MembersOf<ContextMenuCommand>("ContextMenu")
                                         .Method("Command_Initialize", 1,
                                                 [](ContextMenuCommand& self, Args&) {
                                                     self.starts_->push_back(kContextMenuProgId);
                                                     return Variant();
                                                 })
                                         .Build();
    return table;
}

SubCommands::~SubCommands() {
    for (const std::string& progId : progIds_) {
        platform::ClassRegistry::Instance().Unregister(progId);
        Makers().erase(ClsidOf(progId));
    }
}

void SubCommands::Register(const std::string& progId, std::function<ObjectPtr()> make) {
    // Stored before the registry learns the ProgID, so a creation through the registry finds its
    // maker here.
    Makers()[ClsidOf(progId)] = std::move(make);
    platform::ClassRegistry::Instance().Register(progId, ClsidOf(progId), &GetHostClassObject);
    progIds_.push_back(progId);
}

}  // namespace host
