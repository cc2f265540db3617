// The late-bound host calls of one piece of work, recorded at the one door as they are made and
// made again on their own: a gesture step measured beside the bare host calls it makes shows
// what the system adds to them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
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

    // Makes the recorded calls again, in order, each with the arguments it had; an object that a
    // recorded call answered (a new matrix, a geometry) stands in the later calls for what the
    // same call answers now. A call that fails now is passed over.
    void Play() const {
        std::unordered_map<const platform::Object*, platform::ObjectPtr> answered;
        const auto now = [&](const platform::ObjectPtr& recorded) {
            const auto found = recorded ? answered.find(recorded.get()) : answered.end();
            return found == answered.end() ? recorded : found->second;
        };
        for (const Call& call : calls_) {
            platform::Args args = call.args;
            for (platform::Variant& arg : args) {
                if (arg.IsObject()) {
                    arg = platform::Variant(now(arg.ToObject()));
                }
            }
            try {
                const platform::Variant result = platform::Invoke(
                    now(call.target), platform::Member{call.name, call.dispid}, call.kind, args);
                if (call.answer && result.IsObject()) {
                    answered[call.answer.get()] = result.ToObject();
                }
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
        platform::ObjectPtr answer;  // the object the call answered, if any
    };

    static void Record(void* context, const platform::ObjectPtr& target,
                       const platform::Member& member, platform::CallKind kind,
                       const platform::Args& args, const platform::Variant* result) {
        CallReplay& self = *static_cast<CallReplay*>(context);
        if (result == nullptr) {
            self.open_.push_back(self.calls_.size());
            self.calls_.push_back(
                Call{target, std::string(member.name), member.dispid, kind, args, nullptr});
            return;
        }
        if (self.open_.empty()) {
            return;
        }
        Call& call = self.calls_[self.open_.back()];
        self.open_.pop_back();
        if (result->IsObject()) {
            call.answer = result->ToObject();
        }
    }

    std::vector<Call> calls_;
    std::vector<size_t> open_;  // the calls made and not answered yet, innermost last
};

// Two steps that undo each other (there and back), so that playing them by turns leaves the
// scene where it was, as the steps measured beside them do.
struct CallReplayPair {
    template <class There, class Back>
    CallReplayPair(There&& there, Back&& back)
        : forth(std::forward<There>(there)), back(std::forward<Back>(back)) {}
    // Plays one of the two, by turns.
    void PlayNext() {
        (turn ? back : forth).Play();
        turn = !turn;
    }
    CallReplay forth;
    CallReplay back;
    bool turn = false;
};

}  // namespace bench
