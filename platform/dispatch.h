// The base of the thin typed wrappers: each late-bound member becomes a C++ method that calls
// the one Invoke door with the member's name and DISPID.
#pragma once

#include <utility>

#include "platform/object.h"

namespace platform {

class Dispatch {
  public:
    Dispatch() = default;
    Dispatch(ObjectPtr object) : object_(std::move(object)) {}  // NOLINT: wraps any object

    const ObjectPtr& Get() const noexcept { return object_; }
    bool IsNothing() const noexcept { return !object_; }
    explicit operator bool() const noexcept { return static_cast<bool>(object_); }

    // Generic late-bound access, for members without a typed method.
    Variant GetProperty(const Member& member, Args args = {}) const {
        return Invoke(object_, member, CallKind::PropertyGet, args);
    }
    void PutProperty(const Member& member, Variant value) const {
        Args args{std::move(value)};
        Invoke(object_, member, CallKind::PropertyPut, args);
    }
    void PutPropertyRef(const Member& member, ObjectPtr value) const {
        Args args{Variant(std::move(value))};
        Invoke(object_, member, CallKind::PropertyPutRef, args);
    }
    Variant CallMethod(const Member& member, Args& args) const {
        return Invoke(object_, member, CallKind::Method, args);
    }
    Variant CallMethod(const Member& member, Args&& args = {}) const {
        return Invoke(object_, member, CallKind::Method, args);
    }

  private:
    ObjectPtr object_;
};

}  // namespace platform
