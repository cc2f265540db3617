// The late-bound host calls of one piece of work, recorded at the one door as they are made and
// made again on their own: a gesture step measured beside the bare host calls it makes shows
// what the system adds to them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace bench {

class CallReplay {
  public:
    // Runs the work once, recording every call it makes through the door.
    template <class Work>
    explicit CallReplay(Work&& work) {
        platform::ObserveCalls(&Record, this);
        try {
            std::forward<Work>(work)();
        } catch (...) {
            platform::ObserveCalls(nullptr, nullptr);
            throw;
        }
        platform::ObserveCalls(nullptr, nullptr);
    }

    // Makes the recorded calls again, in order, each with the arguments it had; a call that
    // fails now is passed over.
    void Play() const {
        for (const Call& call : calls_) {
            platform::Args args = call.args;
            try {
                platform::Invoke(call.target, platform::Member{call.name, call.dispid}, call.kind,
                                 args);
            } catch (...) {
            }
        }
    }

    size_t Size() const noexcept { return calls_.size(); }

  private:
    struct Call {
        platform::ObjectPtr target;
        std::string name;
        int32_t dispid = platform::kDispidUnknown;
        platform::CallKind kind = platform::CallKind::Method;
        platform::Args args;
    };

    static void Record(void* context, const platform::ObjectPtr& target,
                       const platform::Member& member, platform::CallKind kind,
                       const platform::Args& args) {
        static_cast<CallReplay*>(context)->calls_.push_back(
            Call{target, std::string(member.name), member.dispid, kind, args});
    }

    std::vector<Call> calls_;
};

}  // namespace bench
