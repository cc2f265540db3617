#include "host/drawing.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/rad2d.h"
#include "platform/registry.h"

namespace host {

// ObjectList

void ObjectList::Add(const ObjectPtr& object) {
    if (!object) {
        throw std::invalid_argument(DescribeSelf() + " holds no Nothing");
    }
    items_.push_back(object);
}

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
                        return ObjectValue(std::make_shared<Matrix2d>(
                            self.Journal(), self.Placement(), self.PlacementValid()));
                    })
            .Get("Name", [](DrawingObject& self, Args&) { return Variant(self.Name()); })
            .Build();
    return table;
}

Affine DrawingObject::Placement() const {
    return Reflected() ? Affine::Scaling(-1.0, 1.0) : Affine{};
}

namespace {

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

Box Moved(Box box, double dx, double dy) {
    return Box{{box.low.x + dx, box.low.y + dy}, {box.high.x + dx, box.high.y + dy}};
}

}  // namespace

Symbol2d::Symbol2d(std::shared_ptr<CallJournal> journal, std::string name,
                   const std::shared_ptr<Document>& document, SymbolGeometry geometry)
    : DrawingObject(std::move(journal), std::move(name), rad2d::kTypeSymbol, document),
      geometry_(geometry) {}

Affine Symbol2d::Placement() const {
    return Affine::Placement(geometry_.origin, geometry_.angle, geometry_.scale, Reflected());
}

void Symbol2d::Translate(double dx, double dy) {
    geometry_.origin.x += dx;
    geometry_.origin.y += dy;
}

std::array<Point, 4> Symbol2d::ModelCorners() const {
    const Affine map = Placement();
    const Box& r = geometry_.range;
    return {map.Apply({r.low.x, r.high.y}), map.Apply(r.high), map.Apply({r.high.x, r.low.y}),
            map.Apply(r.low)};
}

const MemberTable& Symbol2d::Members() const {
    static const MemberTable table = [] {
        MembersOf<Symbol2d> members("Symbol2d", CommonMembers());
        members
            .Dispid("GetTransform", 124)
            // (out r1..r4): the own-frame extent as low x, high y, high x, low y.
            .Method(
                "Range", 4,
                [](Symbol2d& self, Args& args) {
                    const Box& range = self.geometry_.range;
                    args[0] = range.low.x;
                    args[1] = range.high.y;
                    args[2] = range.high.x;
                    args[3] = range.low.y;
                    return Variant();
                },
                static_cast<int32_t>(0x60010006));
        return WithOriginMembers(members).Build();
    }();
    return table;
}

SmartLabel::SmartLabel(std::shared_ptr<CallJournal> journal, std::string name,
                       const std::shared_ptr<Document>& document, Point origin)
    : DrawingObject(journal, std::move(name), rad2d::kTypeSmartLabel, document),
      held_(std::make_shared<DrawingObjects>(journal)),
      origin_(origin) {}

void SmartLabel::Translate(double dx, double dy) {
    origin_.x += dx;
    origin_.y += dy;
    if (range_) {
        range_ = Moved(*range_, dx, dy);
    }
    for (const ObjectPtr& object : held_->Items()) {
        if (auto drawing = std::dynamic_pointer_cast<DrawingObject>(object)) {
            drawing->Translate(dx, dy);
        }
    }
}

Box SmartLabel::Range() const {
    if (range_) {
        return *range_;
    }
    std::vector<Point> points;
    for (const ObjectPtr& object : held_->Items()) {
        const auto drawing = std::dynamic_pointer_cast<DrawingObject>(object);
        if (const auto origin = drawing ? drawing->Origin() : std::nullopt) {
            points.push_back(*origin);
        }
    }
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

const MemberTable& SmartLabel::Members() const {
    static const MemberTable table = [] {
        MembersOf<SmartLabel> members("SmartLabel", CommonMembers());
        members
            .Get("WatchCount",
                 [](SmartLabel& self, Args&) { return CountOf(self.Watched().size()); })
            .Method("GetWatch", 1,
                    [](SmartLabel& self, Args& args) {
                        return Variant(ItemAt(self.Watched(), args[0]).lock());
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
                36);
        return WithOriginMembers(members).Build();
    }();
    return table;
}

Connector::Connector(std::shared_ptr<CallJournal> journal, std::string name,
                     const std::shared_ptr<Document>& document)
    : DrawingObject(std::move(journal), std::move(name), rad2d::kTypeConnector, document) {}

const MemberTable& Connector::Members() const {
    static const MemberTable table = MembersOf<Connector>("Connector", CommonMembers()).Build();
    return table;
}

LineString::LineString(std::shared_ptr<CallJournal> journal, std::string name,
                       const std::shared_ptr<Document>& document)
    : DrawingObject(std::move(journal), std::move(name), rad2d::kTypeLineString, document) {}

const MemberTable& LineString::Members() const {
    static const MemberTable table = MembersOf<LineString>("LineString", CommonMembers()).Build();
    return table;
}

Text::Text(std::shared_ptr<CallJournal> journal, std::string name,
           const std::shared_ptr<Document>& document, int32_t type)
    : DrawingObject(std::move(journal), std::move(name), type, document) {}

const MemberTable& Text::Members() const {
    static const MemberTable table = MembersOf<Text>("Text", CommonMembers()).Build();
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
            .Get(
                "Document", [](Sheet& self, Args&) { return ObjectValue(self.OwnerDocument()); },
                14)
            .Get("Name", [](Sheet& self, Args&) { return Variant(self.Name()); })
            .Build();
    return table;
}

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

// Document

Document::Document(std::shared_ptr<CallJournal> journal, std::string name)
    : HostObject(std::move(journal), std::move(name)) {}

const MemberTable& Document::Members() const {
    static const MemberTable table =
        MembersOf<Document>("Document")
            .Method(
                "Recalculate", 0,
                [](Document& self, Args&) {
                    ++self.recalculations_;
                    return Variant();
                },
                42)
            .Get("ActiveSheet",
                 [](Document& self, Args&) { return ObjectValue(self.ActiveSheet()); })
            .Get("Type", [](Document&, Args&) { return Variant(kTypeDocument); })
            .Get("Name", [](Document& self, Args&) { return Variant(self.Name()); })
            .Build();
    return table;
}

void Document::AddSheet(const std::shared_ptr<Sheet>& sheet) {
    sheets_.push_back(sheet);
    if (!activeSheet_) {
        activeSheet_ = sheet;
    }
}

// SheetWindow

namespace {

void CheckView(const WindowView& view) {
    if (!(std::isfinite(view.scaleX) && std::isfinite(view.scaleY) && view.scaleX != 0.0 &&
          view.scaleY != 0.0 && std::isfinite(view.offsetX) && std::isfinite(view.offsetY))) {
        throw std::invalid_argument("a window needs finite, non-zero scales and finite offsets");
    }
}

}  // namespace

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
}

void SheetWindow::SetView(WindowView view) {
    CheckView(view);
    view_ = view;
}

Point SheetWindow::ToModel(double pixelX, double pixelY) const {
    return Point{view_.offsetX + pixelX * view_.scaleX, view_.offsetY - pixelY * view_.scaleY};
}

void SheetWindow::ToWindow(Point model, int32_t& pixelX, int32_t& pixelY) const {
    pixelX = Variant((model.x - view_.offsetX) / view_.scaleX).ToI4();
    pixelY = Variant((view_.offsetY - model.y) / view_.scaleY).ToI4();
}

const MemberTable& SheetWindow::Members() const {
    // (x, y, out x, out y): reads the first two, writes the last two back.
    const auto toModel = [](SheetWindow& self, Args& args) {
        const Point model = self.ToModel(args[0].ToR8(), args[1].ToR8());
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
                        int32_t x = 0;
                        int32_t y = 0;
                        self.ToWindow(Point{args[0].ToR8(), args[1].ToR8()}, x, y);
                        args[2] = x;
                        args[3] = y;
                        return Variant();
                    })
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

// Services without members yet.

const MemberTable& DynamicsDisplay::Members() const {
    static const MemberTable table = MembersOf<DynamicsDisplay>("DynamicsDisplay").Build();
    return table;
}

// Application

Application::Application(std::shared_ptr<CallJournal> journal)
    : HostObject(journal),
      selectSet_(std::make_shared<SelectSet>(journal)),
      geometry_(std::make_shared<host::GeometryServices>(journal)) {}

void Application::AddDocument(const std::shared_ptr<Document>& document) {
    documents_.push_back(document);
}

void Application::AddWindow(const std::shared_ptr<SheetWindow>& window) {
    windows_.push_back(window);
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
                    return ObjectValue(
                        std::make_shared<DynamicsDisplay>(self.Journal(), ++self.displays_));
                },
                82)
            .Get(
                "ZevedOdozurCursorToleranceZone",
                [](Application& self, Args&) { return Variant(self.CursorTolerance()); }, 19)
            .Put("StatusBar",
                 [](Application& self, const Variant& value) {
                     self.statusBar_ = value.ToText();
                     self.statusHistory_.push_back(self.statusBar_);
                 })
            .Method("StartCommand", 1,
                    [](Application& self, Args& args) {
                        const std::string progId = args[0].ToText();
                        ObjectPtr command =
                            platform::ClassRegistry::Instance().CreateObject(progId);
                        self.started_.push_back(progId);
                        self.subCommand_ = std::move(command);
                        return Variant();
                    })
            .Method("Refresh", 0,
                    [](Application& self, Args&) {
                        ++self.refreshes_;
                        return Variant();
                    })
            .Build();
    return table;
}

}  // namespace host
