/*
 * Makes target services through the installed provider and carries the by-reference target through
 * their late-bound call.
 */
#include "platform/leader_target.h"

namespace platform {

namespace {

LeaderTargetServices* g_services = nullptr;

}  // namespace

void LeaderTargetService::PrepareTarget(ObjectPtr& target) const {
    Args args{Variant(target)};
    CallMethod(Member{"PrepareTarget"}, args);
    // A replacement object is written into args, not into target, so it has to be copied back.
    target = args[0].ToObject();
}

LeaderTargetService NewLeaderTargetService() {
    if (!g_services) {
        Raise(err::kCannotCreateObject);
    }
    return LeaderTargetService(g_services->CreateLeaderTargetService());
}

void InstallLeaderTargetServices(LeaderTargetServices* services) {
    g_services = services;
}

}  // namespace platform
