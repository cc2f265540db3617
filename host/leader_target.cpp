#include "host/leader_target.h"

namespace host {

const MemberTable& LeaderTargetServiceObject::Members() const {
    static const MemberTable table =
        MembersOf<LeaderTargetServiceObject>("LeaderTargetService")
            // (target, by reference)
            .Method("PrepareTarget", 1,
                    [](LeaderTargetServiceObject& self, Args& args) {
                        if (self.rule_) {
                            args[0] = Variant(self.rule_(args[0].ToObject()));
                        }
                        return Variant();
                    })
            .Build();
    return table;
}

ObjectPtr HostLeaderTargetServices::DoCreateLeaderTargetService() {
    journal_->Record("LeaderTargetService.New", platform::CallKind::Method, {});
    ++made_;
    return std::make_shared<LeaderTargetServiceObject>(journal_, rule_);
}

}  // namespace host
