// The one door every host call goes through: late-bound calls (platform::Invoke), the object
// model's early-bound interfaces, the operating-system calls, the leader target services, the
// control and form runtimes and the error service all run their call inside HostCall, so that an
// error the call raises is known to come from the host, whatever source it carries.
#pragma once

#include <utility>

#include "platform/error.h"

namespace platform {

// Runs the call and answers what it answers; a platform::Error escaping it is marked as raised in
// a host call and raised on as it is. Nothing is done while the call does not raise.
template <class Call>
decltype(auto) HostCall(Call&& call) {
    try {
        return std::forward<Call>(call)();
    } catch (Error& error) {
        error.MarkRaisedInHostCall();
        throw;
    }
}

}  // namespace platform
