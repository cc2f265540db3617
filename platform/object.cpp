/*
 * Sends late-bound calls through one null-checked door with an optional observer around them, and
 * supplies the default refusal for objects that override nothing.
 */
#include "platform/object.h"

namespace platform {

Variant Object::Invoke(const Member& /*member*/, CallKind /*kind*/, Args& /*args*/) {
    Raise(err::kNotSupported);
}

namespace {

CallObserver g_observer = nullptr;
void* g_observerContext = nullptr;

}  // namespace

Variant Invoke(const ObjectPtr& target, const Member& member, CallKind kind, Args& args) {
    if (!target) {
        Raise(err::kObjectNotSet);
    }
    const auto call = [&] { return target->Invoke(member, kind, args); };
    if (g_observer == nullptr) {
        return HostCall(call);
    }
    g_observer(g_observerContext, target, member, kind, args, nullptr);
    // A raise here skips the second notification, so an observer may see a call without an answer.
    Variant result = HostCall(call);
    // Tested again because the call itself may have removed the observer.
    if (g_observer != nullptr) {
        g_observer(g_observerContext, target, member, kind, args, &result);
    }
    return result;
}

void ObserveCalls(CallObserver observer, void* context) noexcept {
    g_observer = observer;
    g_observerContext = context;
}

bool SameObject(const ObjectPtr& a, const ObjectPtr& b) {
    // Two empty references count as the same.
    return a.get() == b.get();
}

}  // namespace platform
