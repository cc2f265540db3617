// The wrappers of line geometries' measuring and intersecting, circles, vertex editing of line
// strings, and locating on a sheet.
#include "platform/rad2d.h"

namespace rad2d {

using platform::Args;
using platform::Member;
using platform::Variant;

void LineGeometry2d::DefineByPointAngleLength(double x, double y, double angle,
                                              double length) const {
    CallMethod(Member{"DefineByPointAngleLength"}, Args{x, y, angle, length});
}

bool LineGeometry2d::Infinite() const {
    return GetProperty(Member{"Infinite"}).ToBool();
}

void LineGeometry2d::Infinite(bool infinite) const {
    PutProperty(Member{"Infinite"}, infinite);
}

double LineGeometry2d::MinDistanceFromPoint(double x, double y, double& param) const {
    // param goes in with its present value and comes back from slot 2, while the distance is the
    // call's own return value. The distance is converted first, so if that conversion raises,
    // param keeps its old value.
    Args args{x, y, param};
    const double distance = CallMethod(Member{"MinDistanceFromPoint"}, args).ToR8();
    param = args[2].ToR8();
    return distance;
}

void LineGeometry2d::GetPointFromParameter(double param, double& x, double& y) const {
    // Here param is input only: the point is read back from slots 1 and 2, and slot 0 is ignored
    // after the call.
    Args args{param, x, y};
    CallMethod(Member{"GetPointFromParameter"}, args);
    x = args[1].ToR8();
    y = args[2].ToR8();
}

void LineGeometry2d::Intersect(const Dispatch& geometry, int32_t& count,
                               platform::VariantArray& coordinates,
                               platform::VariantArray& flags) const {
    // Slot 0 is the other geometry; slots 1 to 3 carry the caller's values in and the results out.
    // They are converted one after another, so if slot 2 turns out not to hold an array, count has
    // already changed while coordinates and flags have not.
    Args args{Variant(geometry.Get()), count, coordinates, flags};
    CallMethod(Member{"Intersect"}, args);
    count = args[1].ToI4();
    coordinates = args[2].ToArray();
    flags = args[3].ToArray();
}

CircleGeometry2d GeometryServices::CreateCircleGeometry2d() const {
    return CallMethod(Member{"CreateCircleGeometry2d"}).ToObject();
}

void CircleGeometry2d::DefineByCenterRadius(double x, double y, double radius) const {
    CallMethod(Member{"DefineByCenterRadius"}, Args{x, y, radius});
}

void LineString2d::InsertVertex(int32_t index, double x, double y) const {
    CallMethod(Member{"InsertVertex"}, Args{index, x, y});
}

void LineString2d::MoveVertex(int32_t index, double x, double y) const {
    CallMethod(Member{"MoveVertex"}, Args{index, x, y});
}

void LineString2d::DeleteVertex(int32_t index) const {
    CallMethod(Member{"DeleteVertex"}, Args{index});
}

std::string LineString2d::DefaultValue() const {
    // ToText turns an Empty value into an empty string and a number into its digits, but raises a
    // type mismatch for an object or an array.
    return GetProperty(Member{"Name", 0}).ToText();
}

Sheet Document::ActiveSheet() const {
    return GetProperty(Member{"ActiveSheet"}).ToObject();
}

void Sheet::Locate(double x, double y, double tolerance, const Dispatch& filter,
                   LocateTree& tree) const {
    // The caller's tree is passed as it stands and then replaced by whatever slot 4 holds after
    // the call. If that is not an object, ToObject raises and tree stays unchanged.
    Args args{x, y, tolerance, Variant(filter.Get()), Variant(tree.Get())};
    CallMethod(Member{"Locate"}, args);
    tree = args[4].ToObject();
}

Collection LocateTree::Objects() const {
    return GetProperty(Member{"Objects"}).ToObject();
}

Collection LocateTree::Children(const Dispatch& node) const {
    return CallMethod(Member{"Children"}, Args{Variant(node.Get())}).ToObject();
}

LocateFilter Application::LocateFilter() const {
    return GetProperty(Member{"LocateFilter"}).ToObject();
}

void LocateFilter::Reset() const {
    CallMethod(Member{"Reset"});
}

}  // namespace rad2d
