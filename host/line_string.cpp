/*
 * Implements connectors, line strings with their style, text ranges, and the collection of a
 * sheet's line strings. Each class publishes its automation members through a table of lambdas
 * that act on the object passed as self. AddByGeometry gives a new line string its parent and
 * enters it in the sheet's object list; Delete undoes both, and also detaches it from a label or
 * symbol that holds it. The collection stores no line strings of its own but filters the sheet's
 * objects whenever it is asked.
 */
#include "host/line_string.h"

#include <utility>

#include <algorithm>

#include "host/application.h"
#include "host/drawing_internal.h"
#include "host/flow.h"
#include "host/smart_label.h"
#include "host/symbol.h"
#include "platform/rad2d.h"

namespace host {

// Connectors and line strings

const std::vector<Point>& Connector::Vertices() const noexcept {
    // While a route is set, its vertices replace those given to the constructor, so code in this
    // class should read them through this method and not from vertices_.
    return route_ ? route_->Vertices() : vertices_;
}

Connector::Connector(std::shared_ptr<CallJournal> journal, std::string name,
                     const std::shared_ptr<Document>& document, std::vector<Point> vertices)
    : DrawingObject(std::move(journal), std::move(name), rad2d::kTypeConnector, document),
      vertices_(std::move(vertices)) {}

ObjectPtr Connector::MakeGeometry() const {
    // Each call makes a new geometry object from the vertices current at that moment, which are
    // the route's when there is one.
    return WithMeasureFault(std::make_shared<LineStringGeometry2d>(Journal(), Vertices()));
}

const MemberTable& Connector::Members() const {
    // The table is built on the first call and shared by all connectors, so its lambdas must reach
    // the object through self; capturing this would tie them to the first one. The other tables
    // here follow the same rule.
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

// The journal is copied into the base rather than moved, because the style is made from the same
// pointer afterwards.
LineString2d::LineString2d(std::shared_ptr<CallJournal> journal, std::string name,
                           const std::shared_ptr<Document>& document, std::vector<Point> vertices)
    : DrawingObject(journal, std::move(name), rad2d::kTypeLineString, document),
      vertices_(std::move(vertices)),
      style_(std::make_shared<LineStyle>(journal)) {}

void LineString2d::Translate(double dx, double dy) {
    for (Point& vertex : vertices_) {
        vertex.x += dx;
        vertex.y += dy;
    }
}

ObjectPtr LineString2d::MakeGeometry() const {
    return WithMeasureFault(std::make_shared<LineStringGeometry2d>(Journal(), vertices_));
}

// Having a label as parent is not enough: the label must also list this very object, compared by
// address, among its leaders. Otherwise the result is null.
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
    // A line string that is on no sheet skips this step and is still detached from its parent
    // below.
    if (const auto sheet = SheetOf(self)) {
        sheet->Objects()->Remove(self);
    }
    // Read before SetParent clears it, since the parent decides which further lists must let go of
    // the line string.
    const ObjectPtr parent = ParentObject();
    if (const auto label = std::dynamic_pointer_cast<SmartLabel>(parent)) {
        // A label refers to a leader from two places, its leader list and its held objects.
        // Leaving out either removal would keep the deleted line string reachable through the
        // label.
        label->DropLeader(this);
        label->Held()->Remove(self);
    } else if (const auto symbol = std::dynamic_pointer_cast<Symbol2d>(parent)) {
        symbol->Held()->Remove(self);
    }
    // With no parent left, LeaderOf returns null from here on.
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
                        // The results go back to the caller through argument slots 1 and 2; the
                        // method's own return value stays empty.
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
                     // The collection is made and filled on each read, so one fetched earlier is
                     // not refilled by a later read.
                     auto dependents = std::make_shared<Dependents>(self.Journal());
                     dependents->Assign(RouteDependents(self));
                     return ObjectValue(dependents);
                 })
            // (i, x, y): a new vertex i, from 1 to VertexCount + 1; those from i on move up.
            .Method("InsertVertex", 3,
                    [](LineString2d& self, Args& args) {
                        const int32_t index = args[0].ToI4();
                        // With two vertices, 1 to 3 are accepted and 3 appends at the end. The
                        // test for less than 1 is needed for 0, which would pass the size
                        // comparison and put the insert position before the start of the vector.
                        if (index < 1 || static_cast<size_t>(index) > self.vertices_.size() + 1) {
                            platform::Raise(platform::err::kSubscriptOutOfRange);
                        }
                        // Both coordinates are converted before insert runs, so one that cannot be
                        // converted leaves the vertices as they were.
                        self.vertices_.insert(self.vertices_.begin() + (index - 1),
                                              Point{args[1].ToR8(), args[2].ToR8()});
                        return Variant();
                    })
            // (i, x, y): vertex i goes to (x, y).
            .Method("MoveVertex", 3,
                    [](LineString2d& self, Args& args) {
                        // The result is dropped because the call serves to check the index before
                        // the plain subscript below, where 0 would wrap round to the largest
                        // size_t.
                        ItemAt(self.vertices_, args[0]);
                        self.vertices_[static_cast<size_t>(args[0].ToI4()) - 1] =
                            Point{args[1].ToR8(), args[2].ToR8()};
                        return Variant();
                    })
            // (i): vertex i goes, those after it move down; a line string keeps two vertices
            // (5).
            .Method("DeleteVertex", 1,
                    [](LineString2d& self, Args& args) {
                        // Checked before the vertex count, so that a bad index is reported as such
                        // even when the line string is down to two vertices.
                        ItemAt(self.vertices_, args[0]);
                        // Tested before anything is erased: from three vertices one may go,
                        // leaving two, while with two the call fails and changes nothing.
                        if (self.vertices_.size() <= 2) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        // Erasing needs a position counted from zero, so vertex 1 is begin() + 0.
                        self.vertices_.erase(self.vertices_.begin() + (args[0].ToI4() - 1));
                        return Variant();
                    })
            .Build();
    return table;
}

// The type code comes from the caller, unlike in the connector and line string constructors, which
// fix their own.
Text::Text(std::shared_ptr<CallJournal> journal, std::string name,
           const std::shared_ptr<Document>& document, int32_t type)
    : DrawingObject(std::move(journal), std::move(name), type, document) {}

void Text::Translate(double dx, double dy) {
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
    std::vector<ObjectPtr> items;
    // The sheet is not kept alive by this collection. Once it is gone the list is empty and Count
    // is 0, and no error is raised.
    if (const auto sheet = sheet_.lock()) {
        for (const ObjectPtr& object : sheet->Objects()->Items()) {
            // Keeps the order of the sheet's own list and skips objects of other types. If a sheet
            // holds a text and then two line strings, item 1 is the second object on the sheet.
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
                        // The list is built anew for each call, so an index holds only until line
                        // strings are added or removed: after deleting item 1, the former item 2
                        // answers to 1. A loop over all items walks the sheet's objects once per
                        // item.
                        return Variant(ItemAt(self.Items(), args[0]));
                    })
            .Method("AddByGeometry", 1,
                    [](LineStrings2d& self, Args& args) {
                        const auto geometry = ObjectArgument<LineStringGeometry2d>(args[0]);
                        const auto sheet = self.sheet_.lock();
                        // A vanished sheet and a geometry with fewer than two vertices give the
                        // same error. Both are tested before made_ is raised, so a refused call
                        // uses up no number.
                        if (!sheet || geometry->Vertices().size() < 2) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        // The number only ever rises, so this collection does not reuse a name:
                        // after Line1 and Line2 are made and Line2 is deleted, the next is Line3.
                        auto line = std::make_shared<LineString2d>(
                            self.Journal(), "Line" + std::to_string(++self.made_),
                            sheet->OwnerDocument(), geometry->Vertices());
                        // Both links are needed: the parent is what Delete and LeaderOf start
                        // from, and the sheet's object list is where Items finds the line string.
                        line->SetParent(sheet);
                        sheet->Objects()->Add(line);
                        return ObjectValue(line);
                    })
            .Build();
    return table;
}

}  // namespace host
