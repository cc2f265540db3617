/*
 * Models a drawing as late-bound objects: an application with documents, windows and displays, and
 * sheets with the symbols, labels, connectors, line strings and texts on them. A class answers
 * calls through a member table built once and shared by its instances, whose handlers turn Variant
 * arguments into work on the object. Drawing objects point up to a parent, while sheets, labels
 * and symbols list what they hold, so code that adds or deletes an object must keep both sides in
 * step. Symbols store origin, angle, scale and reflection, from which bounds and transforms are
 * worked out on request.
 */
#include "host/drawing.h"

#include <utility>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "host/controls.h"
#include "host/flow.h"
#include "host/highlight.h"
#include "host/sheet_locate.h"
#include "platform/rad2d.h"
#include "platform/registry.h"

namespace host {

// ObjectList

void ObjectList::Add(const ObjectPtr& object) {
    // Add and Assign both refuse null, so neither can put one into the list. The failure is a C++
    // exception, not a numbered platform error. Duplicates aren't looked for: the same object
    // added twice is listed twice.
    if (!object) {
        throw std::invalid_argument(DescribeSelf() + " holds no Nothing");
    }
    items_.push_back(object);
}

// Compares by identity, not by content, and takes out the first match only; an object listed twice
// stays listed once.
bool ObjectList::Remove(const ObjectPtr& object) {
    const auto found = std::find(items_.begin(), items_.end(), object);
    if (found == items_.end()) {
        return false;
    }
    items_.erase(found);
    return true;
}

bool ObjectList::Contains(const ObjectPtr& object) const {
    return std::find(items_.begin(), items_.end(), object) != items_.end();
}

// Replaces the whole list. The check runs before the move, so a refused list leaves the current
// items as they were.
void ObjectList::Assign(std::vector<ObjectPtr> objects) {
    if (std::find(objects.begin(), objects.end(), nullptr) != objects.end()) {
        throw std::invalid_argument(DescribeSelf() + " holds no Nothing");
    }
    items_ = std::move(objects);
}

const MemberTable& DrawingObjects::Members() const {
    static const MemberTable table = ListMembers<DrawingObjects>("DrawingObjects").Build();
    return table;
}

const MemberTable& SelectSet::Members() const {
    static const MemberTable table = ListMembers<SelectSet>("SelectSet").Build();
    return table;
}

// Drawing objects

DrawingObject::DrawingObject(std::shared_ptr<CallJournal> journal, std::string name, int32_t type,
                             const std::shared_ptr<Document>& document)
    : HostObject(std::move(journal), std::move(name)), type_(type), document_(document) {}

// The members common to drawing objects. Symbol2d, SmartLabel, Connector, LineString2d and Text
// pass this table to their own builder and add to it, so a change here reaches all five.
const MemberTable& DrawingObject::CommonMembers() {
    static const MemberTable table =
        MembersOf<DrawingObject>("DrawingObject")
            .Get("Type", [](DrawingObject& self, Args&) { return Variant(self.TypeCode()); })
            .Get("Parent", [](DrawingObject& self, Args&) { return Variant(self.ParentObject()); })
            .Get("Document",
                 [](DrawingObject& self, Args&) { return ObjectValue(self.OwnerDocument()); })
            .Get("SourceDoc", [](DrawingObject& self, Args&) { return Variant(self.SourceDoc()); })
            .Method("GetTransform", 0,
                    [](DrawingObject& self, Args&) {
                        // The matrix is a new object that holds the transform as it is now,
                        // together with whether it is valid. Moving or turning the drawing object
                        // afterwards doesn't change a matrix already handed out.
                        return ObjectValue(std::make_shared<Matrix2d>(
                            self.Journal(), self.Transform(), self.TransformValid()));
                    })
            .Get("Name", [](DrawingObject& self, Args&) { return Variant(self.Name()); })
            .Method("GetGeometry", 0,
                    [](DrawingObject& self, Args&) { return Variant(self.MakeGeometry()); })
            .Build();
    return table;
}

// With no origin, angle or scale taken into account there are just two placements: left as it is,
// or mirrored in the y axis, which takes (3, 2) to (-3, 2).
Affine DrawingObject::Placement() const {
    return Reflected() ? Affine::Scaling(-1.0, 1.0) : Affine{};
}

// Finds the sheet an object lies on by climbing its parents, so a leader of a label on a sheet
// leads to that sheet. A sheet passed in is returned at once. Null comes back when the climb
// reaches an object without a parent, or one that is neither a sheet nor a drawing object. Parent
// links must not form a cycle, or the loop would not end.
std::shared_ptr<Sheet> SheetOf(const ObjectPtr& object) {
    ObjectPtr current = object;
    while (current) {
        if (auto sheet = std::dynamic_pointer_cast<Sheet>(current)) {
            return sheet;
        }
        const auto drawing = std::dynamic_pointer_cast<DrawingObject>(current);
        current = drawing ? drawing->ParentObject() : nullptr;
    }
    return nullptr;
}

namespace {

// GetOrigin(out x, out y) and Move(fromX, fromY, toX, toY), for objects with an origin.
template <class T>
MembersOf<T>& WithOriginMembers(MembersOf<T>& members) {
    return members
        .Method("GetOrigin", 2,
                [](T& self, Args& args) {
                    // An object with no origin reports (0, 0) instead of failing.
                    const Point origin = self.Origin().value_or(Point{});
                    args[0] = origin.x;
                    args[1] = origin.y;
                    return Variant();
                })
        .Method("Move", 4, [](T& self, Args& args) {
            // Only the differences count: Move(1, 1, 4, 3) shifts by (3, 2) wherever the object
            // lies. All four arguments are converted before anything moves, so one that fails to
            // convert leaves the object in place.
            const double dx = args[2].ToR8() - args[0].ToR8();
            const double dy = args[3].ToR8() - args[1].ToR8();
            self.Translate(dx, dy);
            return Variant();
        });
}

// Both corners shift by the same step, so the box keeps its size.
Box Moved(Box box, double dx, double dy) {
    return Box{{box.low.x + dx, box.low.y + dy}, {box.high.x + dx, box.high.y + dy}};
}

// Carries the objects that a symbol or label holds along with its own move. Items that aren't
// drawing objects are passed over.
void TranslateAll(const DrawingObjects& objects, double dx, double dy) {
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

}  // namespace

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
                        // The type of the argument decides, not its content: the text 2 is looked
                        // up as a parameter name, while the number 2 asks for the second
                        // parameter. An unknown name raises kInvalidCall.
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
                        // The owner is held weakly and is set when the symbol's Parameters
                        // property is read. With no live symbol behind it, Update does nothing and
                        // reports no error.
                        if (const auto symbol =
                                std::dynamic_pointer_cast<Symbol2d>(self.owner_.lock())) {
                            symbol->UpdateFromParameters();
                        }
                        return Variant();
                    })
            .Build();
    return table;
}

// Looks for an exact, case-sensitive match. Of two parameters with the same name the first is
// found; null means there is none.
std::shared_ptr<SymbolParameter> SymbolParameters::Find(std::string_view name) const {
    for (const ObjectPtr& item : Items()) {
        auto parameter = std::dynamic_pointer_cast<SymbolParameter>(item);
        if (parameter && parameter->Name() == name) {
            return parameter;
        }
    }
    return nullptr;
}

// The base class gets a copy of journal, not a move, because the two lists are built from it
// afterwards; a move would leave them an empty pointer.
Symbol2d::Symbol2d(std::shared_ptr<CallJournal> journal, std::string name,
                   const std::shared_ptr<Document>& document, SymbolGeometry geometry)
    : DrawingObject(journal, std::move(name), rad2d::kTypeSymbol, document),
      geometry_(geometry),
      parameters_(std::make_shared<SymbolParameters>(journal)),
      held_(std::make_shared<DrawingObjects>(journal)) {}

// Maps the symbol's own coordinates straight to the model, size included; ModelCorners sends the
// range through it. Transform, in contrast, starts from an extent that is already scaled and set
// at the origin.
Affine Symbol2d::Placement() const {
    return Affine::Placement(geometry_.origin, geometry_.angle, geometry_.scale, Reflected());
}

// Takes the unturned extent that Range reports to where the symbol really lies. The size isn't
// part of it, because ModelExtent has applied that already. With origin x 10, scale -2, no angle
// and a range from -1 to 3, the extent spans 8 to 16, and the half turn about 10 takes those ends
// to 12 and 4.
Affine Symbol2d::Transform() const {
    // A negative scale is a half turn of the extent scaled by its size.
    const Point& o = geometry_.origin;
    // The order matters: bring the origin to zero, half turn, mirror, rotate, then shift back.
    // Mirroring after the rotation would reverse the sense of the angle, and leaving out the
    // shifts would turn the symbol about the model's zero point.
    return Affine::Translation(-o.x, -o.y)
        .Then(geometry_.scale < 0.0 ? Affine::Scaling(-1.0, -1.0) : Affine{})
        .Then(Reflected() ? Affine::Scaling(-1.0, 1.0) : Affine{})
        .Then(Affine::Rotation(geometry_.angle))
        .Then(Affine::Translation(o.x, o.y));
}

bool Symbol2d::TransformValid() const {
    // A zero scale shrinks the symbol to a point, and NaN or infinity gives no usable numbers, so
    // such a scale makes the transform invalid even when the stored flag says otherwise.
    return geometry_.validTransform && std::isfinite(geometry_.scale) && geometry_.scale != 0.0;
}

// The origin and the held objects move by the same step and keep their places relative to each
// other. The range needs no change, since it is measured from the origin.
void Symbol2d::Translate(double dx, double dy) {
    geometry_.origin.x += dx;
    geometry_.origin.y += dy;
    TranslateAll(*held_, dx, dy);
}

ObjectPtr Symbol2d::MakeGeometry() const {
    return WithMeasureFault(std::make_shared<Point2d>(Journal(), geometry_.origin));
}

// Folds a map into origin, angle, scale and reflection instead of storing the matrix. The map
// therefore has to be a uniform size, a turn, a shift and perhaps a mirror; there is no field in
// which a shear or unequal scales could be kept.
void Symbol2d::TransformBy(const Affine& map) {
    const double det = map.Determinant();
    const bool flips = det < 0.0;
    // The map is its size times a turn, after the mirror x -> -x when it flips.
    const double turn = flips ? std::atan2(-map.yx, -map.xx) : std::atan2(map.yx, map.xx);
    geometry_.origin = map.Apply(geometry_.origin);
    // The determinant is the factor by which areas grow, so its root is the factor for lengths: a
    // map that doubles lengths has determinant 4 and multiplies the scale by 2. The scale keeps
    // its own sign; a flip goes into the reflection instead.
    geometry_.scale *= std::sqrt(std::fabs(det));
    // For the mirror x -> -x alone, xx is -1 and yx is 0, so turn is 0, and a symbol at angle 0.3
    // ends at -0.3 with its reflection toggled. The same mirror once more brings back 0.3 and the
    // former reflection.
    if (flips) {
        // turn · mirror · R(angle) = R(turn - angle) · mirror
        geometry_.angle = turn - geometry_.angle;
        SetReflected(!Reflected());
    } else {
        // The sum isn't brought back into one turn, so repeated calls can take the angle past a
        // full circle.
        geometry_.angle += turn;
    }
}

// The upright box around the four placed corners. All four are looked at, because which of them is
// lowest or furthest left depends on angle, reflection and the sign of the scale.
Box Symbol2d::ModelBounds() const {
    const std::array<Point, 4> corners = ModelCorners();
    Box box{corners[0], corners[0]};
    for (const Point& corner : corners) {
        // fmin and fmax return the other operand when one is NaN, so a side of the box is NaN only
        // if that coordinate is NaN in all four corners.
        box.low = Point{std::fmin(box.low.x, corner.x), std::fmin(box.low.y, corner.y)};
        box.high = Point{std::fmax(box.high.x, corner.x), std::fmax(box.high.y, corner.y)};
    }
    return box;
}

// Copies the edge parameters into the range; one that is absent leaves its edge alone. Each is a
// distance outwards from the origin, so Top and Right are taken as they are while Bottom and Left
// are negated: Left 3 and Right 5 give x from -3 to 5, a width of 8.
void Symbol2d::UpdateFromParameters() {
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

// The corners go round the edge: top left, top right, bottom right, bottom left, as seen in the
// symbol's own range. After a turn or a mirror these words no longer tell where a corner lies in
// the model.
std::array<Point, 4> Symbol2d::ModelCorners() const {
    const Affine map = Placement();
    const Box& r = geometry_.range;
    return {map.Apply({r.low.x, r.high.y}), map.Apply(r.high), map.Apply({r.high.x, r.low.y}),
            map.Apply(r.low)};
}

// The range scaled by its size and set at the origin, without turn, mirror or sign. fabs keeps low
// below high: with scale -2 and origin 0, a range from -1 to 3 becomes -2 to 6, where the signed
// scale would give 2 to -6. Transform makes up for the lost sign with its half turn.
Box Symbol2d::ModelExtent() const {
    const Point& o = geometry_.origin;
    const double size = std::fabs(geometry_.scale);
    const Box& r = geometry_.range;
    return Box{{o.x + size * r.low.x, o.y + size * r.low.y},
               {o.x + size * r.high.x, o.y + size * r.high.y}};
}

const MemberTable& Symbol2d::Members() const {
    static const MemberTable table = [] {
        // Starts from the common members, which is why the Dispid call can name GetTransform
        // although it isn't added here.
        MembersOf<Symbol2d> members("Symbol2d", CommonMembers());
        members
            .Dispid("GetTransform", 124)
            // (out r1..r4): the model extent, unturned, as low x, high y, high x, low y.
            .Method(
                "Range", 4,
                [](Symbol2d& self, Args& args) {
                    const Box extent = self.ModelExtent();
                    args[0] = extent.low.x;
                    args[1] = extent.high.y;
                    args[2] = extent.high.x;
                    args[3] = extent.low.y;
                    return Variant();
                },
                static_cast<int32_t>(0x60010006))
            .Get("Parameters",
                 [](Symbol2d& self, Args&) {
                     // The owner is set on each read and not in the constructor, where no
                     // shared_ptr owns the symbol yet and shared_from_this would throw. Update
                     // needs this link to reach the symbol.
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
                        // Equal points give no direction, yet atan2 would return 0 for them as if
                        // the line were level, so they are tested by themselves. A NaN coordinate
                        // makes the angle NaN and fails the second test.
                        if (a == b || !std::isfinite(along)) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        // Shifts the first point to zero, turns the line onto the x axis, flips y,
                        // then undoes the turn and the shift. For the line from (0, 0) to (0, 5)
                        // the angle is a quarter turn, and the point (2, 3) goes to (3, -2), then
                        // (3, 2), and ends at (-2, 3).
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
                        // Goes through Translate instead of writing the origin, so held objects
                        // come along: from (2, 2), SetOrigin(5, 1) moves them by (3, -1).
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
                // The history takes repeated values too, so a setting that was switched on and
                // back off can still be seen.
                self.contentsLocatableHistory_.push_back(self.contentsLocatable_);
            });
        return WithOriginMembers(members).Build();
    }();
    return table;
}

// Smart labels

SmartLabel::SmartLabel(std::shared_ptr<CallJournal> journal, std::string name,
                       const std::shared_ptr<Document>& document, Point origin)
    : DrawingObject(journal, std::move(name), rad2d::kTypeSmartLabel, document),
      held_(std::make_shared<DrawingObjects>(journal)),
      origin_(origin) {}

void SmartLabel::Translate(double dx, double dy) {
    origin_.x += dx;
    origin_.y += dy;
    // A range that was set lies in model coordinates and has to be moved here. One worked out from
    // held objects needs nothing, since it follows their origins.
    if (range_) {
        range_ = Moved(*range_, dx, dy);
    }
    TranslateAll(*held_, dx, dy);
}

ObjectPtr SmartLabel::MakeGeometry() const {
    return WithMeasureFault(std::make_shared<Point2d>(Journal(), origin_));
}

// A range that was set is returned as it is, without a margin. Otherwise the box is drawn round
// the origins of the held objects, not round their full shapes, and widened by 0.5 on each side:
// origins (1, 2) and (4, 3) give (0.5, 1.5) to (4.5, 3.5).
Box SmartLabel::Range() const {
    if (range_) {
        return *range_;
    }
    std::vector<Point> points;
    for (const ObjectPtr& object : held_->Items()) {
        const auto drawing = std::dynamic_pointer_cast<DrawingObject>(object);
        // Held objects without an origin, and items that aren't drawing objects, have no say in
        // the box.
        if (const auto origin = drawing ? drawing->Origin() : std::nullopt) {
            points.push_back(*origin);
        }
    }
    // With nothing else to go by, the label's own origin serves and gives a box one unit on a
    // side, centred on it. It also makes sure that front() below has a point to return.
    if (points.empty()) {
        points.push_back(origin_);
    }
    Box box{points.front(), points.front()};
    for (const Point& p : points) {
        box.low = Point{std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
        box.high = Point{std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
    }
    return Box{{box.low.x - 0.5, box.low.y - 0.5}, {box.high.x + 0.5, box.high.y + 0.5}};
}

// Takes a line string over as a leader of this label. The label's list and the line string's
// parent must agree, since LeaderOf names a label only if it is the parent and lists the line.
// False means that the line already leads here and nothing was changed; null is refused with a C++
// exception.
bool SmartLabel::AddLeader(const std::shared_ptr<LineString2d>& leader) {
    if (!leader) {
        throw std::invalid_argument("a leader is a line string");
    }
    if (std::find(leaders_.begin(), leaders_.end(), leader) != leaders_.end()) {
        return false;
    }
    // A line string leads one label at a time. The former label has to let go while the line still
    // names it as parent, because LeaderOf finds it that way; otherwise its list would keep a line
    // that belongs to another label.
    if (const auto former = leader->LeaderOf()) {
        former->DropLeader(leader.get());
    }
    leaders_.push_back(leader);
    leader->SetParent(shared_from_this());
    return true;
}

// Takes the line off the list and does no more. The parent link stays, so the caller has to set a
// new one or clear it, as AddLeader and LineString2d::Delete do. The list may hold the last
// reference, so a caller that goes on using the line keeps one of its own.
bool SmartLabel::DropLeader(const LineString2d* leader) {
    const auto found = std::find_if(leaders_.begin(), leaders_.end(),
                                    [&](const auto& item) { return item.get() == leader; });
    if (found == leaders_.end()) {
        return false;
    }
    leaders_.erase(found);
    return true;
}

const MemberTable& SmartLabel::Members() const {
    static const MemberTable table = [] {
        MembersOf<SmartLabel> members("SmartLabel", CommonMembers());
        members
            .Get("WatchCount",
                 [](SmartLabel& self, Args&) { return CountOf(self.Watched().size()); })
            .Method("GetWatch", 1,
                    [](SmartLabel& self, Args& args) {
                        // Watched objects are held weakly, so one that no longer exists comes out
                        // as a null object.
                        return Variant(ItemAt(self.Watched(), args[0]).lock());
                    })
            .Method("AddWatch", 1,
                    [](SmartLabel& self, Args& args) {
                        const ObjectPtr object = args[0].ToObject();
                        if (!object) {
                            platform::Raise(platform::err::kObjectNotSet);
                        }
                        self.AddWatch(object);
                        return Variant();
                    })
            .Get("DrawingObjects", [](SmartLabel& self, Args&) { return ObjectValue(self.Held()); })
            // (out r1..r4): the model extent as low x, low y, high x, high y.
            .Method(
                "Range", 4,
                [](SmartLabel& self, Args& args) {
                    const Box range = self.Range();
                    args[0] = range.low.x;
                    args[1] = range.low.y;
                    args[2] = range.high.x;
                    args[3] = range.high.y;
                    return Variant();
                },
                36)
            .Get("LeaderLineCount",
                 [](SmartLabel& self, Args&) { return CountOf(self.leaders_.size()); })
            .Method("LeaderLine", 1,
                    [](SmartLabel& self, Args& args) {
                        // Counts from 1. An index below 1 gives Nothing; one past the end gives
                        // Nothing or raises kSubscriptOutOfRange, depending on pastEndRaises_.
                        // With two leaders, 0 gives Nothing, 2 gives the last leader and 3 is past
                        // the end.
                        const int32_t index = args[0].ToI4();
                        const auto count = static_cast<int32_t>(self.leaders_.size());
                        if (index >= 1 && index <= count) {
                            return ObjectValue(self.leaders_[static_cast<size_t>(index) - 1]);
                        }
                        if (index > count && self.pastEndRaises_) {
                            platform::Raise(platform::err::kSubscriptOutOfRange);
                        }
                        return Variant::Nothing();
                    })
            .Method("AddLeaderLine", 1,
                    [](SmartLabel& self, Args& args) {
                        // AddLeader answers false for a line string that already leads this label,
                        // which the caller gets as kInvalidCall.
                        if (!self.AddLeader(ObjectArgument<LineString2d>(args[0]))) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        return Variant();
                    })
            .Method("RemoveLeaderLine", 1,
                    [](SmartLabel& self, Args& args) {
                        // Held while it is deleted: the label's list may be its last owner.
                        const std::shared_ptr<LineString2d> leader = ItemAt(self.leaders_, args[0]);
                        leader->Delete();
                        return Variant();
                    })
            .Get("Key", [](SmartLabel& self, Args&) { return Variant(self.Key()); })
            .Get("Sheet",
                 [](SmartLabel& self, Args&) { return ObjectValue(SheetOf(self.ParentObject())); })
            .Get("Application",
                 [](SmartLabel& self, Args&) { return Variant(self.application_.lock()); })
            // The members the flow arrows use.
            .Put("Locked",
                 [](SmartLabel& self, const Variant& value) { self.glue_.locked = value.ToBool(); })
            .Method("Delete", 0,
                    [](SmartLabel& self, Args&) {
                        DeleteLabel(self);
                        return Variant();
                    })
            .Method("AddDrawingObject", 1,
                    [](SmartLabel& self, Args& args) {
                        AddToLabel(self, args[0].ToObject());
                        return Variant();
                    })
            .Put("Key", [](SmartLabel& self, const Variant& value) { self.SetKey(value.ToText()); })
            .Get("Setting3", [](SmartLabel& self, Args&) { return Variant(self.glue_.setting3); })
            .Put("Setting3",
                 [](SmartLabel& self, const Variant& value) { self.glue_.setting3 = value.ToI4(); })
            .Get("Setting1", [](SmartLabel& self, Args&) { return Variant(self.glue_.setting1); })
            .Put("Setting1",
                 [](SmartLabel& self, const Variant& value) { self.glue_.setting1 = value.ToR8(); })
            .Get("Setting2", [](SmartLabel& self, Args&) { return Variant(self.glue_.setting2); })
            .Put("Setting2", [](SmartLabel& self,
                                const Variant& value) { self.glue_.setting2 = value.ToBool(); })
            .Get("AutoConnect", [](SmartLabel& self, Args&) { return Variant(self.autoConnect_); })
            .Put("AutoConnect",
                 [](SmartLabel& self, const Variant& value) { self.autoConnect_ = value.ToBool(); })
            // (kind, x, y).
            .Method("SetKeyPoint", 3,
                    [](SmartLabel& self, Args& args) {
                        self.SetKeyPoint(args[0].ToI4(), Point{args[1].ToR8(), args[2].ToR8()});
                        return Variant();
                    })
            // (kind, out x, out y).
            .Method("GetKeyPoint", 3, [](SmartLabel& self, Args& args) {
                const auto point = self.KeyPoint(args[0].ToI4());
                // Raised before the out arguments are written, so a failed call leaves them as
                // they were.
                if (!point) {
                    platform::Raise(platform::err::kInvalidCall);
                }
                args[1] = point->x;
                args[2] = point->y;
                return Variant();
            });
        return WithOriginMembers(members).Build();
    }();
    return table;
}

// A key point that was set wins. Kind 2 falls back to the label's origin and so has an answer in
// either case; another kind with nothing set gives nullopt, which GetKeyPoint turns into
// kInvalidCall.
std::optional<Point> SmartLabel::KeyPoint(int32_t kind) const {
    if (const auto found = keyPoints_.find(kind); found != keyPoints_.end()) {
        return found->second;
    }
    if (kind == 2) {
        return origin_;
    }
    return std::nullopt;
}

// Connectors and line strings

const std::vector<Point>& Connector::Vertices() const noexcept {
    // A route, when there is one, supplies the vertices, so changes to that line string show in
    // the connector at once. The connector's own list counts only while it has no route.
    return route_ ? route_->Vertices() : vertices_;
}

Connector::Connector(std::shared_ptr<CallJournal> journal, std::string name,
                     const std::shared_ptr<Document>& document, std::vector<Point> vertices)
    : DrawingObject(std::move(journal), std::move(name), rad2d::kTypeConnector, document),
      vertices_(std::move(vertices)) {}

ObjectPtr Connector::MakeGeometry() const {
    // Asks Vertices() and not the vertices_ field, so the geometry of a routed connector is that
    // of its route.
    return WithMeasureFault(std::make_shared<LineStringGeometry2d>(Journal(), Vertices()));
}

const MemberTable& Connector::Members() const {
    static const MemberTable table =
        MembersOf<Connector>("Connector", CommonMembers())
            .Get("LineString", [](Connector& self, Args&) { return ObjectValue(self.route_); })
            .Build();
    return table;
}

const MemberTable& LineStyle::Members() const {
    static const MemberTable table =
        MembersOf<LineStyle>("LineStyle")
            .Get("Width", [](LineStyle& self, Args&) { return Variant(self.width_); })
            .Put("Width", [](LineStyle& self, const Variant& value) { self.width_ = value.ToR8(); })
            .Build();
    return table;
}

LineString2d::LineString2d(std::shared_ptr<CallJournal> journal, std::string name,
                           const std::shared_ptr<Document>& document, std::vector<Point> vertices)
    : DrawingObject(journal, std::move(name), rad2d::kTypeLineString, document),
      vertices_(std::move(vertices)),
      style_(std::make_shared<LineStyle>(journal)) {}

void LineString2d::Translate(double dx, double dy) {
    // The vertices are stored in model coordinates, so a move has to shift each of them.
    for (Point& vertex : vertices_) {
        vertex.x += dx;
        vertex.y += dy;
    }
}

ObjectPtr LineString2d::MakeGeometry() const {
    return WithMeasureFault(std::make_shared<LineStringGeometry2d>(Journal(), vertices_));
}

// Names the label this line string leads, or null. A label as parent isn't enough, since Delete
// allows for lines held among a label's drawing objects as well; the label must also list the line
// as a leader.
std::shared_ptr<SmartLabel> LineString2d::LeaderOf() const {
    auto label = std::dynamic_pointer_cast<SmartLabel>(ParentObject());
    if (!label) {
        return nullptr;
    }
    const auto& leaders = label->Leaders();
    const bool leads = std::any_of(leaders.begin(), leaders.end(),
                                   [&](const auto& leader) { return leader.get() == this; });
    return leads ? label : nullptr;
}

void LineString2d::Delete() {
    // The lists below may hold the last references to this line string.
    const ObjectPtr self = shared_from_this();
    // This has to run while the parent link is still set: SheetOf climbs the parents to find the
    // sheet, so with the parent cleared first the line would stay on the sheet's list.
    if (const auto sheet = SheetOf(self)) {
        sheet->Objects()->Remove(self);
    }
    const ObjectPtr parent = ParentObject();
    if (const auto label = std::dynamic_pointer_cast<SmartLabel>(parent)) {
        // The line may be a leader of the label, a held object or both. For a role it doesn't
        // have, the call finds nothing and changes nothing.
        label->DropLeader(this);
        label->Held()->Remove(self);
    } else if (const auto symbol = std::dynamic_pointer_cast<Symbol2d>(parent)) {
        symbol->Held()->Remove(self);
    }
    // The object lives on for as long as someone holds a reference, and deleted_ marks it for
    // them. With the parent gone a second Delete finds neither sheet nor label nor symbol to
    // leave.
    SetParent(nullptr);
    deleted_ = true;
}

const MemberTable& LineString2d::Members() const {
    static const MemberTable table =
        MembersOf<LineString2d>("LineString2d", CommonMembers())
            .Get("VertexCount",
                 [](LineString2d& self, Args&) { return CountOf(self.vertices_.size()); })
            // (i, out x, out y), i from 1.
            .Method("GetVertex", 3,
                    [](LineString2d& self, Args& args) {
                        const Point& vertex = ItemAt(self.vertices_, args[0]);
                        args[1] = vertex.x;
                        args[2] = vertex.y;
                        return Variant();
                    })
            .Get("Style", [](LineString2d& self, Args&) { return ObjectValue(self.style_); })
            .Get("Key", [](LineString2d& self, Args&) { return Variant(self.key_); })
            .Put("Key",
                 [](LineString2d& self, const Variant& value) { self.key_ = value.ToText(); })
            .Get("Layer", [](LineString2d& self, Args&) { return Variant(self.layer_); })
            .Put("Layer",
                 [](LineString2d& self, const Variant& value) { self.layer_ = value.ToText(); })
            .Method("Delete", 0,
                    [](LineString2d& self, Args&) {
                        self.Delete();
                        return Variant();
                    })
            // Its name is its default value.
            .Dispid("Name", 0)
            .Get("Dependents",
                 [](LineString2d& self, Args&) {
                     // Each read makes a new list, filled with the dependents as they are now; a
                     // list handed out earlier doesn't follow later changes.
                     auto dependents = std::make_shared<Dependents>(self.Journal());
                     dependents->Assign(RouteDependents(self));
                     return ObjectValue(dependents);
                 })
            // (i, x, y): a new vertex i, from 1 to VertexCount + 1; those from i on move up.
            .Method("InsertVertex", 3,
                    [](LineString2d& self, Args& args) {
                        const int32_t index = args[0].ToI4();
                        // With three vertices the index may run from 1 to 4, where 4 appends. The
                        // first test is needed for 0, which would pass the second and then point
                        // one place before the beginning.
                        if (index < 1 || static_cast<size_t>(index) > self.vertices_.size() + 1) {
                            platform::Raise(platform::err::kSubscriptOutOfRange);
                        }
                        self.vertices_.insert(self.vertices_.begin() + (index - 1),
                                              Point{args[1].ToR8(), args[2].ToR8()});
                        return Variant();
                    })
            // (i, x, y): vertex i goes to (x, y).
            .Method("MoveVertex", 3,
                    [](LineString2d& self, Args& args) {
                        // Called for its check of the index alone, and the result is dropped; the
                        // next line subtracts 1 and indexes without a check of its own.
                        ItemAt(self.vertices_, args[0]);
                        self.vertices_[static_cast<size_t>(args[0].ToI4()) - 1] =
                            Point{args[1].ToR8(), args[2].ToR8()};
                        return Variant();
                    })
            // (i): vertex i goes, those after it move down; a line string keeps two vertices
            // (5).
            .Method("DeleteVertex", 1,
                    [](LineString2d& self, Args& args) {
                        ItemAt(self.vertices_, args[0]);
                        // From three vertices, DeleteVertex(2) leaves the first and the third. A
                        // further call then stops here and changes nothing.
                        if (self.vertices_.size() <= 2) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        self.vertices_.erase(self.vertices_.begin() + (args[0].ToI4() - 1));
                        return Variant();
                    })
            .Build();
    return table;
}

Text::Text(std::shared_ptr<CallJournal> journal, std::string name,
           const std::shared_ptr<Document>& document, int32_t type)
    : DrawingObject(std::move(journal), std::move(name), type, document) {}

void Text::Translate(double dx, double dy) {
    // A text has its place in its range alone, so moving the range moves the text.
    range_ = Moved(range_, dx, dy);
}

const MemberTable& Text::Members() const {
    static const MemberTable table =
        MembersOf<Text>("Text", CommonMembers())
            // (out x1, out y1, out x2, out y2): low x, low y, high x, high y.
            .Method("Range", 4,
                    [](Text& self, Args& args) {
                        args[0] = self.range_.low.x;
                        args[1] = self.range_.low.y;
                        args[2] = self.range_.high.x;
                        args[3] = self.range_.high.y;
                        return Variant();
                    })
            .Build();
    return table;
}

// The line strings of a sheet

std::vector<ObjectPtr> LineStrings2d::Items() const {
    // Collected anew from the sheet on each call and in the sheet's order, so there is no second
    // list to keep in step when lines come and go. An index counts line strings only: on a sheet
    // that lists a symbol, a line and a label, Item(1) is the line. Once the sheet is gone the
    // list is empty.
    std::vector<ObjectPtr> items;
    if (const auto sheet = sheet_.lock()) {
        for (const ObjectPtr& object : sheet->Objects()->Items()) {
            if (std::dynamic_pointer_cast<LineString2d>(object)) {
                items.push_back(object);
            }
        }
    }
    return items;
}

const MemberTable& LineStrings2d::Members() const {
    static const MemberTable table =
        MembersOf<LineStrings2d>("LineStrings2d")
            .Get("Count", [](LineStrings2d& self, Args&) { return CountOf(self.Items().size()); })
            .Method("Item", 1,
                    [](LineStrings2d& self, Args& args) {
                        // Items returns a temporary list that lasts to the end of this statement,
                        // so the item has to be put into the Variant within it.
                        return Variant(ItemAt(self.Items(), args[0]));
                    })
            .Method("AddByGeometry", 1,
                    [](LineStrings2d& self, Args& args) {
                        const auto geometry = ObjectArgument<LineStringGeometry2d>(args[0]);
                        const auto sheet = self.sheet_.lock();
                        // Two vertices are the least a line string may have, the same limit that
                        // DeleteVertex keeps. The test comes before made_ is counted up, so a
                        // refused call uses up no name.
                        if (!sheet || geometry->Vertices().size() < 2) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        // The constructor takes the vertices by value, so later edits to the line
                        // leave the geometry object alone. The number in the name only goes up, so
                        // this collection doesn't give a deleted line's name out again.
                        auto line = std::make_shared<LineString2d>(
                            self.Journal(), "Line" + std::to_string(++self.made_),
                            sheet->OwnerDocument(), geometry->Vertices());
                        // Both links are needed: through the parent SheetOf finds the sheet, which
                        // Delete relies on, and through the sheet's list Items finds the line.
                        line->SetParent(sheet);
                        sheet->Objects()->Add(line);
                        return ObjectValue(line);
                    })
            .Build();
    return table;
}

// Sheet

Sheet::Sheet(std::shared_ptr<CallJournal> journal, std::string name,
             const std::shared_ptr<Document>& document)
    : HostObject(journal, std::move(name)),
      document_(document),
      objects_(std::make_shared<DrawingObjects>(journal)) {}

const MemberTable& Sheet::Members() const {
    static const MemberTable table =
        MembersOf<Sheet>("Sheet")
            .Get("DrawingObjects", [](Sheet& self, Args&) { return ObjectValue(self.Objects()); })
            .Get("LineStrings2d",
                 [](Sheet& self, Args&) { return ObjectValue(self.LineStrings()); })
            .Get(
                "Document", [](Sheet& self, Args&) { return ObjectValue(self.OwnerDocument()); },
                14)
            .Get("Name", [](Sheet& self, Args&) { return Variant(self.Name()); })
            .Method(
                "TagDependencyObjects", 1,
                [](Sheet& self, Args& args) {
                    return ObjectValue(std::make_shared<DependencyObjects>(
                        self.Journal(), std::static_pointer_cast<Sheet>(self.shared_from_this()),
                        args[0].ToText()));
                })
            // (x, y, tolerance, filter, out tree): the filter a LocateFilter, or Nothing or
            // Empty for none (13 for anything else).
            .Method("Locate", 5,
                    [](Sheet& self, Args& args) {
                        const LocateFilter* filter = nullptr;
                        // Declared out here because filter is a bare pointer into this object,
                        // which has to stay alive until the search is done.
                        ObjectPtr filterObject;
                        if (!args[3].IsEmpty()) {
                            filterObject = args[3].ToObject();
                            if (filterObject) {
                                filter = dynamic_cast<const LocateFilter*>(filterObject.get());
                                if (!filter) {
                                    platform::Raise(platform::err::kTypeMismatch);
                                }
                            }
                        }
                        auto tree = std::make_shared<LocateTree>(self.Journal());
                        tree->Search(self, Point{args[0].ToR8(), args[1].ToR8()}, args[2].ToR8(),
                                     filter);
                        // Written last, so a search that raises leaves the out argument as it was.
                        args[4] = ObjectValue(tree);
                        return Variant();
                    })
            .Get("Type", [](Sheet&, Args&) { return Variant(kTypeSheet); })
            .Build();
    return table;
}

// A sheet without snap points hands the point back unchanged. Otherwise the nearest one is taken,
// however far away it is. Of two equally near ones the earlier in the list wins, because only a
// strictly smaller distance replaces it: from (0, 0), both (3, 4) and (0, 5) are 5 away, and
// whichever is listed first is returned.
Point Sheet::ClosestSnapPoint(Point p) const {
    if (snapPoints_.empty()) {
        return p;
    }
    const auto distance = [&](const Point& q) { return std::hypot(q.x - p.x, q.y - p.y); };
    Point best = snapPoints_.front();
    for (const Point& q : snapPoints_) {
        if (distance(q) < distance(best)) {
            best = q;
        }
    }
    return best;
}

// Made on first use and not in the constructor, where shared_from_this can't be used yet. Later
// calls return the same collection, so its running number for line names carries on. The
// collection holds the sheet weakly, so the two don't keep each other alive.
std::shared_ptr<LineStrings2d> Sheet::LineStrings() {
    if (!lineStrings_) {
        lineStrings_ = std::make_shared<LineStrings2d>(
            Journal(), std::static_pointer_cast<Sheet>(shared_from_this()));
    }
    return lineStrings_;
}

// Document

Document::Document(std::shared_ptr<CallJournal> journal, std::string name)
    : HostObject(std::move(journal), std::move(name)) {}

const MemberTable& Document::Members() const {
    static const MemberTable table =
        MembersOf<Document>("Document")
            .Method(
                "Recalculate", 0,
                [](Document& self, Args&) {
                    // Nothing is worked out again here; the call is only counted.
                    ++self.recalculations_;
                    return Variant();
                },
                42)
            .Get("ActiveSheet",
                 [](Document& self, Args&) { return ObjectValue(self.ActiveSheet()); })
            .Get("Type", [](Document&, Args&) { return Variant(kTypeDocument); })
            .Get("Name", [](Document& self, Args&) { return Variant(self.Name()); })
            // (kind, value).
            .Method("FormatValue", 2,
                    [](Document&, Args& args) {
                        return Variant(FormatValue(args[0].ToI4(), args[1].ToR8()));
                    })
            .Build();
    return table;
}

// Writes a value with two decimals and its unit. Kind 1 is shown in mm as it is; kind 2 is taken
// as radians and shown in degrees, so half of pi reads 90.00 deg. Another kind raises
// kInvalidCall.
std::string Document::FormatValue(int32_t kind, double value) {
    if (kind != 1 && kind != 2) {
        platform::Raise(platform::err::kInvalidCall);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", kind == 2 ? value * 180.0 / std::numbers::pi : value);
    std::string shown = text;
    // A small negative value such as -0.001 prints as -0.00, and the sign is dropped so that it
    // reads as zero. The test works on the text because only after printing is it known what the
    // value rounds to.
    if (shown == "-0.00") {
        shown = "0.00";
    }
    return shown + (kind == 2 ? " deg" : " mm");
}

// The first sheet added becomes the active one, and later ones don't replace it. Activating a
// window can, since ActivateWindow makes the window's sheet the active one.
void Document::AddSheet(const std::shared_ptr<Sheet>& sheet) {
    sheets_.push_back(sheet);
    if (!activeSheet_) {
        activeSheet_ = sheet;
    }
}

// SheetWindow

namespace {

// Both the constructor and SetView pass through this check. ToWindow divides by the scales, so
// they can't be zero, and a NaN or infinite value would spoil the conversions in both directions.
// A negative scale is accepted and reverses its axis.
void CheckView(const WindowView& view) {
    if (!(std::isfinite(view.scaleX) && std::isfinite(view.scaleY) && view.scaleX != 0.0 &&
          view.scaleY != 0.0 && std::isfinite(view.offsetX) && std::isfinite(view.offsetY))) {
        throw std::invalid_argument("a window needs finite, non-zero scales and finite offsets");
    }
}

}  // namespace

// The window handle is made up from the number and not asked of the system: window 1 gets 0x10010
// and window 2 gets 0x10020, so different numbers give different handles. The number also serves
// as the object's name.
SheetWindow::SheetWindow(std::shared_ptr<CallJournal> journal, int number,
                         const std::shared_ptr<Sheet>& sheet, const ObjectPtr& application,
                         WindowView view)
    : HostObject(std::move(journal), std::to_string(number)),
      hWnd_(0x10000 + 0x10 * number),
      sheet_(sheet),
      application_(application),
      view_(view) {
    if (!sheet_) {
        throw std::invalid_argument("a window shows a sheet");
    }
    CheckView(view_);
    backdrop_ = std::make_shared<Backdrop>(Journal());
}

// Checked before it is stored, so a refused view leaves the present one in force.
void SheetWindow::SetView(WindowView view) {
    CheckView(view);
    view_ = view;
}

// The offset is the model point under pixel (0, 0). With positive scales pixel rows count
// downwards while model y goes up, hence the minus. With offset (100, 200) and both scales 0.5,
// pixel (20, 40) is the model point (110, 180).
Point SheetWindow::ToModel(double pixelX, double pixelY) const {
    return Point{view_.offsetX + pixelX * view_.scaleX, view_.offsetY - pixelY * view_.scaleY};
}

// The inverse of ToModel, rounded to whole pixels. With offset (100, 200) and both scales 0.5, the
// model point (110, 180) gives (110 - 100) / 0.5 = 20 and (200 - 180) / 0.5 = 40. A pixel that
// doesn't fit 32 bits raises kOverflow.
void SheetWindow::ToWindow(Point model, int32_t& pixelX, int32_t& pixelY) const {
    const auto whole = [](double pixel) {
        const double rounded = platform::RoundHalfEven(pixel);
        // Written as the negation of an in-range test so that NaN, which fails both comparisons,
        // is caught as well. The test must come before the cast, which is undefined for a value
        // that int32_t can't hold.
        if (!(rounded >= std::numeric_limits<int32_t>::min() &&
              rounded <= std::numeric_limits<int32_t>::max())) {
            platform::Raise(platform::err::kOverflow);
        }
        return static_cast<int32_t>(rounded);
    };
    pixelX = whole((model.x - view_.offsetX) / view_.scaleX);
    pixelY = whole((view_.offsetY - model.y) / view_.scaleY);
}

const MemberTable& SheetWindow::Members() const {
    // (x, y, out x, out y): whole pixels in (a fraction rounds, halves to even), the model
    // point out.
    const auto toModel = [](SheetWindow& self, Args& args) {
        const Point model = self.ToModel(args[0].ToI4(), args[1].ToI4());
        args[2] = model.x;
        args[3] = model.y;
        return Variant();
    };
    static const MemberTable table =
        MembersOf<SheetWindow>("SheetWindow")
            .Get("Type", [](SheetWindow&, Args&) { return Variant(rad2d::kTypeSheetWindow); })
            .Get(
                "Sheet", [](SheetWindow& self, Args&) { return ObjectValue(self.ShownSheet()); },
                22)
            .Get(
                "Application",
                [](SheetWindow& self, Args&) { return Variant(self.application_.lock()); }, 25)
            .Get(
                "hWnd", [](SheetWindow& self, Args&) { return Variant(self.HWnd()); }, 7)
            .Method("WindowToModel", 4, toModel, 46)
            .Method("DeviceToModel", 4, toModel, 43)
            .Method("ModelToWindow", 4,
                    [](SheetWindow& self, Args& args) {
                        // ToWindow fills local variables first, so an overflow in either
                        // coordinate leaves both out arguments untouched.
                        int32_t x = 0;
                        int32_t y = 0;
                        self.ToWindow(Point{args[0].ToR8(), args[1].ToR8()}, x, y);
                        args[2] = x;
                        args[3] = y;
                        return Variant();
                    })
            .Method("Activate", 0,
                    [](SheetWindow& self, Args&) {
                        // The application is held weakly. A window that was given none, or whose
                        // application is gone, ignores the call.
                        if (const auto application = self.drawingApplication_.lock()) {
                            const auto window =
                                std::static_pointer_cast<SheetWindow>(self.shared_from_this());
                            application->WindowActivates(window);
                        }
                        return Variant();
                    })
            .Get("Backdrop", [](SheetWindow& self, Args&) { return ObjectValue(self.backdrop_); })
            .Method("FindClosestSnapPoint", 4,
                    [](SheetWindow& self, Args& args) {
                        const Point snap = self.ShownSheet()->ClosestSnapPoint(
                            Point{args[0].ToR8(), args[1].ToR8()});
                        args[2] = snap.x;
                        args[3] = snap.y;
                        return Variant();
                    })
            .Build();
    return table;
}

// DynamicsDisplay

const MemberTable& DynamicsDisplay::Members() const {
    static const MemberTable table =
        MembersOf<DynamicsDisplay>("DynamicsDisplay")
            .Method("Clear", 0,
                    [](DynamicsDisplay& self, Args&) {
                        // Empties the display and hides it. The private mark and the count of
                        // Display calls stay as they are.
                        self.handles_.clear();
                        self.geometries_.clear();
                        self.pictures_.clear();
                        self.shown_ = false;
                        ++self.clears_;
                        return Variant();
                    })
            // (x, y, kind).
            .Method("AddHandle", 3,
                    [](DynamicsDisplay& self, Args& args) {
                        // The kind comes last in the call but first in the record.
                        self.handles_.push_back(
                            DisplayedHandle{args[2].ToI4(), Point{args[0].ToR8(), args[1].ToR8()}});
                        return Variant();
                    })
            .Method("Display", 0,
                    [](DynamicsDisplay& self, Args&) {
                        // The mark stays until Clear, so what is added after Display counts as
                        // shown too.
                        self.shown_ = true;
                        ++self.displays_;
                        return Variant();
                    })
            // (geometry, colour, a, b).
            .Method("AddGeometry", 4,
                    [](DynamicsDisplay& self, Args& args) {
                        // The geometry is turned into text right here, so later changes to the
                        // object don't reach the record. The colour and the two other arguments
                        // are stored together as three numbers.
                        self.geometries_.push_back(
                            DisplayedGeometry{DescribeGeometry(args[0].ToObject()),
                                              {args[1].ToR8(), args[2].ToR8(), args[3].ToR8()}});
                        return Variant();
                    })
            // (x, y, picture, a, b, colour); omitted arguments come as Empty.
            .Method("AddPicture", 6,
                    [](DynamicsDisplay& self, Args& args) {
                        // The last three arguments are described and not converted to numbers, so
                        // an omitted one can be recorded as well.
                        self.pictures_.push_back(DisplayedPicture{
                            Point{args[0].ToR8(), args[1].ToR8()},
                            args[2].Describe(),
                            {args[3].Describe(), args[4].Describe(), args[5].Describe()}});
                        return Variant();
                    })
            .Build();
    return table;
}

// Puts the content into one line, in a fixed order: handles, geometries, pictures, then the
// private and shown marks. Handles are mentioned even when there are none, geometries and pictures
// only when present, so an empty private display reads: no handles, private.
std::string DynamicsDisplay::Describe() const {
    // Chooses the wording by number: no handles, 1 handle, 2 handles.
    const auto count = [](size_t n, const char* one, const char* many) {
        return n == 0 ? std::string("no ") + many : std::to_string(n) + " " + (n == 1 ? one : many);
    };
    const auto number = [](double value) { return Variant(value).Describe(); };
    std::string text = count(handles_.size(), "handle", "handles");
    for (size_t index = 0; index < handles_.size(); ++index) {
        const DisplayedHandle& handle = handles_[index];
        // A colon opens the list and semicolons part the items, so handles of kinds 1 and 4 read
        // as 2 handles: 1 (x, y); 4 (x, y), with their coordinates in place of x and y.
        text += (index == 0 ? ": " : "; ") + std::to_string(handle.kind) + " (" +
                number(handle.at.x) + ", " + number(handle.at.y) + ")";
    }
    if (!geometries_.empty()) {
        text += ", " + count(geometries_.size(), "geometry", "geometries");
        for (size_t index = 0; index < geometries_.size(); ++index) {
            const DisplayedGeometry& geometry = geometries_[index];
            text += (index == 0 ? ": " : "; ") + geometry.geometry + " [" +
                    number(geometry.numbers[0]) + ", " + number(geometry.numbers[1]) + ", " +
                    number(geometry.numbers[2]) + "]";
        }
    }
    if (!pictures_.empty()) {
        text += ", " + count(pictures_.size(), "picture", "pictures");
        for (size_t index = 0; index < pictures_.size(); ++index) {
            const DisplayedPicture& picture = pictures_[index];
            text += (index == 0 ? ": " : "; ") + picture.picture + " (" + number(picture.at.x) +
                    ", " + number(picture.at.y) + ") [" + picture.arguments[0] + ", " +
                    picture.arguments[1] + ", " + picture.arguments[2] + "]";
        }
    }
    if (private_) {
        text += ", private";
    }
    if (shown_) {
        text += ", shown";
    }
    return text;
}

// Application

Application::Application(std::shared_ptr<CallJournal> journal)
    : HostObject(journal),
      selectSet_(std::make_shared<SelectSet>(journal)),
      geometry_(std::make_shared<host::GeometryServices>(journal)),
      locator_(std::make_shared<host::PointLocator>(journal, this)),
      locateFilter_(std::make_shared<LocateFilter>(journal)) {}

void Application::AddDocument(const std::shared_ptr<Document>& document) {
    documents_.push_back(document);
}

void Application::AddWindow(const std::shared_ptr<SheetWindow>& window) {
    windows_.push_back(window);
    // Gives the window its way back, which Activate uses. shared_from_this needs the application
    // to be owned by a shared_ptr already, so this can't be called from the constructor. Adding a
    // window doesn't make it the active one.
    window->SetDrawingApplication(std::static_pointer_cast<Application>(shared_from_this()));
}

// The path taken by a window's own Activate: it does what ActivateWindow does and notes the window
// in activations_. A direct call of ActivateWindow leaves no such note.
void Application::WindowActivates(const std::shared_ptr<SheetWindow>& window) {
    ActivateWindow(window);
    activations_.push_back(window);
}

// Brings the active window, the active document and that document's active sheet into line. Null
// clears the active window only and leaves the active document as it was. If the window's sheet
// has no document, the active document becomes null.
void Application::ActivateWindow(const std::shared_ptr<SheetWindow>& window) {
    activeWindow_ = window;
    if (window) {
        const auto document = window->ShownSheet()->OwnerDocument();
        activeDocument_ = document;
        if (document) {
            document->SetActiveSheet(window->ShownSheet());
        }
    }
}

// Made on first use; later calls hand out the same set, so highlights from different callers end
// up together.
std::shared_ptr<HighlightSet> Application::Highlights() {
    if (!highlights_) {
        highlights_ = std::make_shared<HighlightSet>(Journal());
    }
    return highlights_;
}

const MemberTable& Application::Members() const {
    static const MemberTable table =
        MembersOf<Application>("Application")
            .Get(
                "ActiveDocument",
                [](Application& self, Args&) { return ObjectValue(self.ActiveDocument()); }, 38)
            .Get(
                "ActiveWindow",
                [](Application& self, Args&) { return ObjectValue(self.ActiveWindow()); }, 40)
            .Get("ActiveSelectSet",
                 [](Application& self, Args&) { return ObjectValue(self.Selection()); })
            .Get(
                "GeometryServices",
                [](Application& self, Args&) { return ObjectValue(self.Geometry()); }, 80)
            .Get(
                "DynamicsDisplay",
                [](Application& self, Args&) {
                    // Reading this property has an effect: each read makes another display, adds
                    // it to displays_ and numbers it by its place there, starting from 1. Two
                    // reads give two separate displays, so a caller has to keep the one it got in
                    // order to add to it and show it. The list owns the displays, which therefore
                    // outlast the caller's reference.
                    self.displays_.push_back(std::make_shared<DynamicsDisplay>(
                        self.Journal(), static_cast<int>(self.displays_.size()) + 1));
                    return ObjectValue(self.displays_.back());
                },
                82)
            .Get(
                "ZevedOdozurCursorToleranceZone",
                [](Application& self, Args&) { return Variant(self.CursorTolerance()); }, 19)
            .Put("StatusBar",
                 [](Application& self, const Variant& value) {
                     self.statusBar_ = value.ToText();
                     // Each text is kept, so a message that was soon replaced can still be found.
                     self.statusHistory_.push_back(self.statusBar_);
                 })
            .Put("Interactive",
                 [](Application& self, const Variant& value) {
                     self.interactive_ = value.ToBool();
                     self.interactiveHistory_.push_back(self.interactive_);
                 })
            .Method(
                "StartCommand", 1,
                [](Application& self, Args& args) {
                    const std::string progId = args[0].ToText();
                    // The creation comes before the log entry, so a ProgID whose creation raises
                    // isn't listed in started_.
                    ObjectPtr command = platform::ClassRegistry::Instance().CreateObject(progId);
                    self.started_.push_back(progId);
                    // Keeps the created object alive after this call returns, until another
                    // command takes its place or the runner takes it over below.
                    self.subCommand_ = command;
                    // The host starts a command it created: Command_Initialize with a
                    // command object of its own. An object that is no command stays
                    // created only.
                    const auto hostCommand = std::make_shared<HostCommand>(self.Journal(), progId);
                    platform::Args start{Variant(ObjectPtr(hostCommand))};
                    try {
                        platform::Invoke(command, platform::Member{"Command_Initialize"},
                                         platform::CallKind::Method, start);
                    } catch (const platform::Error& error) {
                        // kNotSupported is taken to mean that the object has no
                        // Command_Initialize, so it stays created and no error is reported. Other
                        // errors go on to the caller, by which time started_ and subCommand_ are
                        // already set.
                        if (error.Number() != platform::err::kNotSupported) {
                            throw;
                        }
                    }
                    // A command that bound an igCommand of its own runs as a command: the
                    // runner raises its events and owns it from now on.
                    if (self.runner_ && hostCommand->Bound()) {
                        // A copy, so the function being run stays alive even if the call sets
                        // another runner.
                        const CommandRunner runner = self.runner_;
                        // exchange empties subCommand_ before the runner starts, so a StartCommand
                        // made from within the runner can set it anew without being overwritten
                        // afterwards.
                        runner(progId, std::exchange(self.subCommand_, nullptr), hostCommand);
                    }
                    return Variant();
                })
            .Get("PointLocator",
                 [](Application& self, Args&) { return ObjectValue(self.locator_); })
            .Method("Refresh", 0,
                    [](Application& self, Args&) {
                        // Nothing is drawn again here; the call is only counted.
                        ++self.refreshes_;
                        return Variant();
                    })
            .Get("LocateFilter",
                 [](Application& self, Args&) { return ObjectValue(self.Filter()); })
            .Get("HighlightSet",
                 [](Application& self, Args&) { return ObjectValue(self.Highlights()); })
            .Method("AddDynamicsDisplay2d", 0,
                    [](Application& self, Args&) {
                        // Shares the list and the numbering with the DynamicsDisplay property:
                        // after two reads of that property, the display made here is number 3. It
                        // differs only in its private mark, which Describe shows.
                        self.displays_.push_back(std::make_shared<DynamicsDisplay>(
                            self.Journal(), static_cast<int>(self.displays_.size()) + 1));
                        self.displays_.back()->SetPrivate(true);
                        return ObjectValue(self.displays_.back());
                    })
            .Build();
    return table;
}

}  // namespace host
