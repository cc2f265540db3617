// Automation objects: reference counted (a release may have effects, done in the destructor),
// reached late-bound through one door, Invoke, by member name and DISPID; arguments passed by
// reference are written back into the argument list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/host_call.h"
#include "platform/variant.h"

namespace platform {

inline constexpr int32_t kDispidUnknown = -1;

// A late-bound member: its name, plus its DISPID when one is known.
struct Member {
    std::string_view name;
    int32_t dispid = kDispidUnknown;
};

enum class CallKind : uint8_t { Method, PropertyGet, PropertyPut, PropertyPutRef };

// Arguments in call order; the callee writes by-reference arguments back into them. For a
// property put the value to store is the last argument.
using Args = std::vector<Variant>;

class Object : public std::enable_shared_from_this<Object> {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // A member this object does not have fails with error 438.
    virtual Variant Invoke(const Member& member, CallKind kind, Args& args);

    // A short readable name of the object for journals and transcripts ("Symbol2d Pump").
    virtual std::string DescribeSelf() const { return "Object"; }
};

// The one door of late binding: a call on no object fails with error 91 (raised here, before any
// host call); the call itself goes through HostCall.
Variant Invoke(const ObjectPtr& target, const Member& member, CallKind kind, Args& args);

// What sees every call through the door (none by default): before it is made, with no result,
// and once it has answered, with its result. Measurements use it to record the host calls of a
// piece of work and make them again on their own.
using CallObserver = void (*)(void* context, const ObjectPtr& target, const Member& member,
                              CallKind kind, const Args& args, const Variant* result);
void ObserveCalls(CallObserver observer, void* context) noexcept;

// Sees an object as an early-bound interface: none stays none, an object that does not offer
// the interface fails with a type mismatch (13). The object may be held through any interface.
template <class I, class From>
std::shared_ptr<I> As(const std::shared_ptr<From>& object) {
    if (!object) {
        return nullptr;
    }
    auto seen = std::dynamic_pointer_cast<I>(object);
    if (!seen) {
        Raise(err::kTypeMismatch);
    }
    return seen;
}

// The automation object behind an interface pointer (none for none).
template <class I>
ObjectPtr AsObject(const std::shared_ptr<I>& object) {
    return std::dynamic_pointer_cast<Object>(object);
}

// The object behind a reference, or error 91 when the reference holds none: what a call through
// an empty object variable does.
template <class T>
T& Ref(const std::shared_ptr<T>& object) {
    if (!object) {
        Raise(err::kObjectNotSet);
    }
    return *object;
}

// True when both name the same object (identity, as automation compares references).
bool SameObject(const ObjectPtr& a, const ObjectPtr& b);

}  // namespace platform
