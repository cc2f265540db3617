#include "platform/object.h"

namespace platform {

Variant Object::Invoke(const Member& /*member*/, CallKind /*kind*/, Args& /*args*/) {
    Raise(err::kNotSupported);
}

Variant Invoke(const ObjectPtr& target, const Member& member, CallKind kind, Args& args) {
    if (!target) {
        Raise(err::kObjectNotSet);
    }
    return target->Invoke(member, kind, args);
}

bool SameObject(const ObjectPtr& a, const ObjectPtr& b) {
    return a.get() == b.get();
}

}  // namespace platform
