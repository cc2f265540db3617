// Commands the host itself serves to StartCommand: a registry of sub-commands by ProgID, and the
// stand-in of the host's context-menu command, which only records that it was started.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host_object.h"

namespace host {

// The ProgID of the host's context-menu command.
inline constexpr const char* kContextMenuProgId = "QV380Quessel.ContextMenu";

// The context menu: Command_Initialize(command) starts it; each start is logged as the
// command's ProgID.
class ContextMenuCommand final : public HostObject {
  public:
    ContextMenuCommand(std::shared_ptr<CallJournal> journal,
                       std::shared_ptr<std::vector<std::string>> starts)
        : HostObject(std::move(journal)), starts_(std::move(starts)) {}
    const MemberTable& Members() const override;

  private:
    std::shared_ptr<std::vector<std::string>> starts_;
};

// Host commands registered in the class registry under their ProgIDs for as long as the
// registry object lives; each creation calls the maker.
class SubCommands {
  public:
    SubCommands() = default;
    ~SubCommands();
    SubCommands(const SubCommands&) = delete;
    SubCommands& operator=(const SubCommands&) = delete;

    void Register(const std::string& progId, std::function<ObjectPtr()> make);

  private:
    std::vector<std::string> progIds_;
};

}  // namespace host
