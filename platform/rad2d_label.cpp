// The wrappers of the members that smart labels, their connectors, highlights and the
// displays of their gestures use.
#include "platform/rad2d.h"

namespace rad2d {

using platform::Args;
using platform::Member;
using platform::Variant;

// The two offsets travel as arguments 0 and 1 in declaration order; the call's return value is
// dropped.
void Matrix2d::Translate(double dx, double dy) const {
    CallMethod(Member{"Translate"}, Args{dx, dy});
}

void Geometry2d::Transform(const Matrix2d& matrix) const {
    CallMethod(Member{"Transform"}, Args{matrix.Get()});
}

void DynamicsDisplay::AddGeometry(const Dispatch& geometry, int32_t colour, int32_t param2,
                                  int32_t param3) const {
    CallMethod(Member{"AddGeometry"}, Args{geometry.Get(), colour, param2, param3});
}

void DynamicsDisplay::AddPicture(double x, double y, const Variant& picture, int32_t value,
                                 const Variant& colour) const {
    // The Variant() fills the fifth position with an Empty value so that colour arrives as the
    // sixth argument; dropping it would shift colour one place forward.
    Args args{x, y, picture, value, Variant(), colour};
    CallMethod(Member{"AddPicture"}, args);
}

void HighlightSet::Add(const ObjectPtr& object) const {
    CallMethod(Member{"Add"}, Args{object});
}

void HighlightSet::Clear() const {
    CallMethod(Member{"Clear"});
}

Matrix2d GeometryServices::CreateMatrix2d() const {
    return CallMethod(Member{"CreateMatrix2d"}).ToObject();
}

// ToObject raises when the property holds anything but an object, while an object value of Nothing
// comes through as a null pointer.
HighlightSet Application::HighlightSet() const {
    return GetProperty(Member{"HighlightSet"}).ToObject();
}

DynamicsDisplay Application::AddDynamicsDisplay2d() const {
    return CallMethod(Member{"AddDynamicsDisplay2d"}).ToObject();
}

Collection DrawingObject::DrawingObjects() const {
    return GetProperty(Member{"DrawingObjects"}).ToObject();
}

ObjectPtr Connector::LineString() const {
    return GetProperty(Member{"LineString"}).ToObject();
}

bool SmartLabel::AutoConnect() const {
    return GetProperty(Member{"AutoConnect"}).ToBool();
}

void SmartLabel::AutoConnect(bool value) const {
    PutProperty(Member{"AutoConnect"}, value);
}

void SmartLabel::SetKeyPoint(int32_t kind, double x, double y) const {
    CallMethod(Member{"SetKeyPoint"}, Args{kind, x, y});
}

void SmartLabel::GetKeyPoint(int32_t kind, double& x, double& y) const {
    // Slot 0 holds kind, and slots 1 and 2 take the present x and y. The results are read back
    // from those same slots, so args must be a named object that outlives the call.
    Args args{kind, x, y};
    CallMethod(Member{"GetKeyPoint"}, args);
    x = args[1].ToR8();
    y = args[2].ToR8();
}

}  // namespace rad2d
