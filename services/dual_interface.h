// The late-bound side of the system's own dual interfaces (the control's and AppServices'): a
// table of members, each with its name, DISPID, call kind and argument count, and the one
// routine that binds a call to its row and runs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/object.h"

namespace orvex {

// The DISPID of the member in the given slot (from 0) of one of the system's interfaces.
constexpr int32_t DualDispid(int32_t slot) {
    return 0x60030000 + slot;
}

template <class T>
struct DualMember {
    std::string_view name;
    int32_t dispid;
    platform::CallKind kind;
    size_t arity;  // the arguments it takes, the value of a put included
    platform::Variant (*call)(T& self, platform::Args& args);
};

bool SameMemberName(std::string_view a, std::string_view b) noexcept;

// Binds a late-bound call: the name in any case and, when the caller gives one, the member's
// own DISPID; then the call kind. A call that binds to no member fails with 438, one with the
// wrong number of arguments with 450. By-reference arguments are written back into args.
template <class T>
platform::Variant InvokeDual(T& self, std::span<const DualMember<T>> members,
                             const platform::Member& member, platform::CallKind kind,
                             platform::Args& args) {
    const DualMember<T>* bound = nullptr;
    for (const DualMember<T>& row : members) {
        if (!SameMemberName(row.name, member.name) ||
            (member.dispid != platform::kDispidUnknown && member.dispid != row.dispid)) {
            continue;
        }
        if (row.kind == kind) {
            bound = &row;
            break;
        }
    }
    if (!bound) {
        platform::Raise(platform::err::kNotSupported);
    }
    if (args.size() != bound->arity) {
        platform::Raise(platform::err::kWrongArgumentCount);
    }
    return bound->call(self, args);
}

}  // namespace orvex
