/*
 * Places a symbol on a sheet from an origin, an angle, a signed scale, a mirror flag and a range
 * given in the symbol's own units. Corners, extents and transforms are computed from these values
 * on each call, so a change to the geometry shows up at once. Script calls that move, turn or
 * mirror the symbol end in Translate or TransformBy, apart from the angle, which can also be put
 * directly. Named parameters feed the range, but only when an update is asked for. Held objects
 * are carried along by Translate.
 */
#include "host/symbol.h"

#include <utility>

#include <cmath>

#include "host/drawing_internal.h"
#include "host/flow.h"
#include "platform/rad2d.h"

namespace host {

// Symbols

const MemberTable& SymbolParameter::Members() const {
    static const MemberTable table =
        MembersOf<SymbolParameter>("SymbolParameter")
            .Get("Name", [](SymbolParameter& self, Args&) { return Variant(self.Name()); })
            .Get("Value", [](SymbolParameter& self, Args&) { return Variant(self.value_); })
            .Put("Value",
                 [](SymbolParameter& self, const Variant& value) { self.value_ = value.ToR8(); })
            .Get("ValueText", [](SymbolParameter& self,
                                 Args&) { return Variant(Variant(self.value_).ToText()); })
            .Build();
    return table;
}

const MemberTable& SymbolParameters::Members() const {
    static const MemberTable table =
        MembersOf<SymbolParameters>("SymbolParameters")
            .Get("Count",
                 [](SymbolParameters& self, Args&) { return CountOf(self.Items().size()); })
            // (index from 1, or a name).
            .Method("Item", 1,
                    [](SymbolParameters& self, Args& args) {
                        // Only a text argument is taken as a name, so the text "2" looks for a
                        // parameter called 2 and not for the second one.
                        if (args[0].Type() != platform::VarType::Text) {
                            return Variant(ItemAt(self.Items(), args[0]));
                        }
                        const auto parameter = self.Find(args[0].ToText());
                        if (!parameter) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        return ObjectValue(parameter);
                    })
            .Method("Update", 0,
                    [](SymbolParameters& self, Args&) {
                        // The owner is held weakly and is set when a script reads the symbol's
                        // Parameters. If it is unset, gone or no symbol, the update does nothing.
                        if (const auto symbol =
                                std::dynamic_pointer_cast<Symbol2d>(self.owner_.lock())) {
                            symbol->UpdateFromParameters();
                        }
                        return Variant();
                    })
            .Build();
    return table;
}

std::shared_ptr<SymbolParameter> SymbolParameters::Find(std::string_view name) const {
    for (const ObjectPtr& item : Items()) {
        auto parameter = std::dynamic_pointer_cast<SymbolParameter>(item);
        // Names must match exactly, including case, and the first match wins.
        if (parameter && parameter->Name() == name) {
            return parameter;
        }
    }
    return nullptr;
}

Symbol2d::Symbol2d(std::shared_ptr<CallJournal> journal, std::string name,
                   const std::shared_ptr<Document>& document, SymbolGeometry geometry)
    : DrawingObject(journal, std::move(name), rad2d::kTypeSymbol, document),
      geometry_(geometry),
      parameters_(std::make_shared<SymbolParameters>(journal)),
      held_(std::make_shared<DrawingObjects>(journal)) {}

Affine Symbol2d::Placement() const {
    // The scale goes in with its sign, in contrast to ModelExtent, which uses only its size.
    return Affine::Placement(geometry_.origin, geometry_.angle, geometry_.scale, Reflected());
}

Affine Symbol2d::Transform() const {
    // A negative scale is a half turn of the extent scaled by its size.
    const Point& o = geometry_.origin;
    // Meant for points of ModelExtent, which already carry the size, so no scaling by it appears
    // here. The steps work around the origin, which therefore maps to itself. With origin (10, 5),
    // scale -2, angle 0 and no mirroring, the point (12, 5) becomes (2, 0), then (-2, 0), and ends
    // at (8, 5).
    return Affine::Translation(-o.x, -o.y)
        .Then(geometry_.scale < 0.0 ? Affine::Scaling(-1.0, -1.0) : Affine{})
        .Then(Reflected() ? Affine::Scaling(-1.0, 1.0) : Affine{})
        .Then(Affine::Rotation(geometry_.angle))
        .Then(Affine::Translation(o.x, o.y));
}

bool Symbol2d::TransformValid() const {
    // Besides the flag, the scale must be usable: zero, infinity and NaN all fail.
    return geometry_.validTransform && std::isfinite(geometry_.scale) && geometry_.scale != 0.0;
}

void Symbol2d::Translate(double dx, double dy) {
    geometry_.origin.x += dx;
    geometry_.origin.y += dy;
    // Held objects have coordinates of their own and must be shifted by the same amount.
    TranslateAll(*held_, dx, dy);
}

ObjectPtr Symbol2d::MakeGeometry() const {
    return WithMeasureFault(std::make_shared<Point2d>(Journal(), geometry_.origin));
}

void Symbol2d::TransformBy(const Affine& map) {
    // A negative determinant means the map mirrors. Its absolute value is the factor for areas, so
    // its square root is the factor for lengths: doubling both axes gives 4 and multiplies the
    // scale by 2. This holds for maps that scale evenly; a skew or uneven scaling cannot be
    // expressed by one angle and one scale.
    const double det = map.Determinant();
    const bool flips = det < 0.0;
    // The map is its size times a turn, after the mirror x -> -x when it flips.
    const double turn = flips ? std::atan2(-map.yx, -map.xx) : std::atan2(map.yx, map.xx);
    geometry_.origin = map.Apply(geometry_.origin);
    // The factor is never negative, so the scale keeps its sign. A determinant of 0 brings the
    // scale to 0, which TransformValid rejects.
    geometry_.scale *= std::sqrt(std::fabs(det));
    if (flips) {
        // turn · mirror · R(angle) = R(turn - angle) · mirror
        geometry_.angle = turn - geometry_.angle;
        // Toggled rather than set, so a second mirroring cancels the first.
        SetReflected(!Reflected());
    } else {
        // Angles are in radians and add up without being brought back into one turn.
        geometry_.angle += turn;
    }
}

Box Symbol2d::ModelBounds() const {
    const std::array<Point, 4> corners = ModelCorners();
    // Starting from a real corner avoids an artificial start value. For a range from (0, 0) to (4,
    // 2) at origin (0, 0), scale 1 and a quarter turn, the box runs from (-2, 0) to (0, 4).
    Box box{corners[0], corners[0]};
    for (const Point& corner : corners) {
        // fmin and fmax pass over a NaN when the other value is a number, so one bad coordinate
        // does not spoil the box.
        box.low = Point{std::fmin(box.low.x, corner.x), std::fmin(box.low.y, corner.y)};
        box.high = Point{std::fmax(box.high.x, corner.x), std::fmax(box.high.y, corner.y)};
    }
    return box;
}

void Symbol2d::UpdateFromParameters() {
    // Each parameter is a distance outward from the origin, hence the minus sign for the bottom
    // and left edges. Left 3 and Right 5 make the range run from -3 to 5 in x, before scaling. An
    // edge whose parameter is missing keeps its value.
    Box& range = geometry_.range;
    if (const auto top = parameters_->Find("Top")) {
        range.high.y = top->Value();
    }
    if (const auto right = parameters_->Find("Right")) {
        range.high.x = right->Value();
    }
    if (const auto bottom = parameters_->Find("Bottom")) {
        range.low.y = -bottom->Value();
    }
    if (const auto left = parameters_->Find("Left")) {
        range.low.x = -left->Value();
    }
}

std::array<Point, 4> Symbol2d::ModelCorners() const {
    const Affine map = Placement();
    const Box& r = geometry_.range;
    // The order goes around the box from low x, high y, by way of the high corner, to the low
    // corner last, as seen before placement.
    return {map.Apply({r.low.x, r.high.y}), map.Apply(r.high), map.Apply({r.high.x, r.low.y}),
            map.Apply(r.low)};
}

Box Symbol2d::ModelExtent() const {
    const Point& o = geometry_.origin;
    // Taking the size without its sign keeps the low corner below the high one. With origin (10,
    // 5), scale -2 and a range from (-1, -1) to (3, 2), the extent runs from (8, 3) to (16, 9).
    const double size = std::fabs(geometry_.scale);
    const Box& r = geometry_.range;
    return Box{{o.x + size * r.low.x, o.y + size * r.low.y},
               {o.x + size * r.high.x, o.y + size * r.high.y}};
}

const MemberTable& Symbol2d::Members() const {
    static const MemberTable table = [] {
        MembersOf<Symbol2d> members("Symbol2d", CommonMembers());
        members
            .Dispid("GetTransform", 124)
            // (out r1..r4): the model extent, unturned, as low x, high y, high x, low y.
            .Method(
                "Range", 4,
                [](Symbol2d& self, Args& args) {
                    const Box extent = self.ModelExtent();
                    // The y values are swapped compared with Extents and with a smart label's
                    // Range, so callers cannot treat the results alike.
                    args[0] = extent.low.x;
                    args[1] = extent.high.y;
                    args[2] = extent.high.x;
                    args[3] = extent.low.y;
                    return Variant();
                },
                static_cast<int32_t>(0x60010006))
            .Get("Parameters",
                 [](Symbol2d& self, Args&) {
                     // Update needs this link back to the symbol. It is made here because
                     // shared_from_this cannot be used in the constructor.
                     self.Parameters()->SetOwner(self.shared_from_this());
                     return ObjectValue(self.Parameters());
                 })
            .Get("DrawingObjects", [](Symbol2d& self, Args&) { return ObjectValue(self.Held()); })
            .Get("ScaleFactor", [](Symbol2d& self, Args&) { return Variant(self.geometry_.scale); })
            // (matrix): places the symbol through the matrix as well.
            .Method("Transform", 1,
                    [](Symbol2d& self, Args& args) {
                        self.TransformBy(ValidMatrixArgument(args[0]).Map());
                        return Variant();
                    })
            // (out x1, y1, x2, y2): the model box of the placed extent, low corner first.
            .Method("Extents", 4,
                    [](Symbol2d& self, Args& args) {
                        // Unlike Range, this box takes the angle and the mirroring into account.
                        const Box box = self.ModelBounds();
                        args[0] = box.low.x;
                        args[1] = box.low.y;
                        args[2] = box.high.x;
                        args[3] = box.high.y;
                        return Variant();
                    })
            // (x1, y1, x2, y2): reflects the symbol about the line through the two points; 5
            // when they coincide.
            .Method("Mirror", 4,
                    [](Symbol2d& self, Args& args) {
                        const Point a{args[0].ToR8(), args[1].ToR8()};
                        const Point b{args[2].ToR8(), args[3].ToR8()};
                        const double along = std::atan2(b.y - a.y, b.x - a.x);
                        // Equal points define no line. The finite test catches NaN coordinates,
                        // which never compare equal and would pass the first test.
                        if (a == b || !std::isfinite(along)) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        // Brings the line onto the x axis, flips y and undoes the first two steps.
                        // For the line through (0, 0) and (0, 1), the point (3, 1) goes to (1,
                        // -3), (1, 3) and then (-3, 1). The determinant is -1, so TransformBy
                        // keeps the size and toggles the mirror flag.
                        self.TransformBy(Affine::Translation(-a.x, -a.y)
                                             .Then(Affine::Rotation(-along))
                                             .Then(Affine::Scaling(1.0, -1.0))
                                             .Then(Affine::Rotation(along))
                                             .Then(Affine::Translation(a.x, a.y)));
                        return Variant();
                    })
            // The members the flow arrows use.
            .Get("angle", [](Symbol2d& self, Args&) { return Variant(self.geometry_.angle); })
            .Put("angle",
                 [](Symbol2d& self, const Variant& value) { self.geometry_.angle = value.ToR8(); })
            .Method("SetOrigin", 2,
                    [](Symbol2d& self, Args& args) {
                        // Goes through Translate with the difference so that held objects move
                        // too: from origin (2, 3) to (5, 3) everything shifts by (3, 0).
                        self.Translate(args[0].ToR8() - self.geometry_.origin.x,
                                       args[1].ToR8() - self.geometry_.origin.y);
                        return Variant();
                    })
            .Method("Duplicate", 0,
                    [](Symbol2d& self, Args&) { return ObjectValue(DuplicateSymbol(self)); })
            .Get("Key", [](Symbol2d& self, Args&) { return Variant(self.key_); })
            .Put("Key", [](Symbol2d& self, const Variant& value) { self.key_ = value.ToText(); })
            .Get("ContentsLocatable",
                 [](Symbol2d& self, Args&) { return Variant(self.contentsLocatable_); })
            .Put("ContentsLocatable", [](Symbol2d& self, const Variant& value) {
                self.contentsLocatable_ = value.ToBool();
                // Every put is recorded, even one that repeats the current value.
                self.contentsLocatableHistory_.push_back(self.contentsLocatable_);
            });
        return WithOriginMembers(members).Build();
    }();
    return table;
}

}  // namespace host
