// What the drawing objects' sources share and no one else uses: the origin members of objects
// with an origin, moving boxes and held objects, and the object argument a call must pass.
#pragma once

#include <memory>

#include "host/drawing_object.h"
#include "host/geometry.h"
#include "host/host_object.h"

namespace host {

// GetOrigin(out x, out y) and Move(fromX, fromY, toX, toY), for objects with an origin.
template <class T>
MembersOf<T>& WithOriginMembers(MembersOf<T>& members) {
    return members
        .Method("GetOrigin", 2,
                [](T& self, Args& args) {
                    const Point origin = self.Origin().value_or(Point{});
                    args[0] = origin.x;
                    args[1] = origin.y;
                    return Variant();
                })
        .Method("Move", 4, [](T& self, Args& args) {
            const double dx = args[2].ToR8() - args[0].ToR8();
            const double dy = args[3].ToR8() - args[1].ToR8();
            self.Translate(dx, dy);
            return Variant();
        });
}

inline Box Moved(Box box, double dx, double dy) {
    return Box{{box.low.x + dx, box.low.y + dy}, {box.high.x + dx, box.high.y + dy}};
}

inline void TranslateAll(const DrawingObjects& objects, double dx, double dy) {
    for (const ObjectPtr& object : objects.Items()) {
        if (auto drawing = std::dynamic_pointer_cast<DrawingObject>(object)) {
            drawing->Translate(dx, dy);
        }
    }
}

// The object a call passes that must be a T: Nothing fails with 91, another object with 13.
template <class T>
std::shared_ptr<T> ObjectArgument(const Variant& value) {
    const ObjectPtr object = value.ToObject();
    if (!object) {
        platform::Raise(platform::err::kObjectNotSet);
    }
    auto typed = std::dynamic_pointer_cast<T>(object);
    if (!typed) {
        platform::Raise(platform::err::kTypeMismatch);
    }
    return typed;
}

}  // namespace host
