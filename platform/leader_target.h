// The outside service that prepares the object the Add leader line command works on, before
// the command looks for its smart label. The host provides it; each use makes a new one.
#pragma once

#include "platform/dispatch.h"
#include "platform/host_call.h"

namespace platform {

class LeaderTargetService : public Dispatch {
  public:
    using Dispatch::Dispatch;
    // Receives the object by reference and may replace it.
    void PrepareTarget(ObjectPtr& target) const;
};

class LeaderTargetServices {
  public:
    virtual ~LeaderTargetServices() = default;
    // A host call, through HostCall.
    ObjectPtr CreateLeaderTargetService() {
        return HostCall([&] { return DoCreateLeaderTargetService(); });
    }

  private:
    virtual ObjectPtr DoCreateLeaderTargetService() = 0;
};

// A new service from the installed provider; none installed fails (429).
LeaderTargetService NewLeaderTargetService();
void InstallLeaderTargetServices(LeaderTargetServices* services);

}  // namespace platform
