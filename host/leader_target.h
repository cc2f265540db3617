// The outside service that prepares the Add leader line command's object: by default it passes
// the object through; a test may give it a replacement rule. Every service made is journaled
// ("LeaderTargetService.New") and can be made to fail like any call.
#pragma once

#include <functional>
#include <memory>

#include "host/host_object.h"
#include "platform/leader_target.h"

namespace host {

// What PrepareTarget leaves in its argument for the object it received.
using LeaderTargetRule = std::function<ObjectPtr(const ObjectPtr& target)>;

class LeaderTargetServiceObject final : public HostObject {
  public:
    LeaderTargetServiceObject(std::shared_ptr<CallJournal> journal, LeaderTargetRule rule)
        : HostObject(std::move(journal)), rule_(std::move(rule)) {}
    const MemberTable& Members() const override;

  private:
    LeaderTargetRule rule_;
};

class HostLeaderTargetServices final : public platform::LeaderTargetServices {
  public:
    explicit HostLeaderTargetServices(std::shared_ptr<CallJournal> journal)
        : journal_(std::move(journal)) {}

    // None: pass-through.
    void SetRule(LeaderTargetRule rule) { rule_ = std::move(rule); }
    int Made() const noexcept { return made_; }

  private:
    ObjectPtr DoCreateLeaderTargetService() override;

    std::shared_ptr<CallJournal> journal_;
    LeaderTargetRule rule_;
    int made_ = 0;
};

}  // namespace host
