/*
 * Finds the objects of a sheet that lie near a point and keeps them as a tree that follows which
 * object holds which. A search goes through the sheet's list, descends into labels and symbols
 * before judging the holder itself, measures distances, and applies the optional filter last. The
 * member tables then answer the result either as one flat collection or level by level. Each
 * answer is a newly built collection, while the nodes themselves are replaced by the next search,
 * so pointers to them must not be kept across one.
 */
#include "host/sheet_locate.h"

#include <algorithm>
#include <cmath>

#include "host/line_string.h"
#include "host/smart_label.h"
#include "host/symbol.h"
#include "platform/error.h"
#include "platform/rad2d.h"

namespace host {

namespace {

// The gap on an axis is 0 between the box's two sides, so a point inside or on the edge is at
// distance 0. For a box from (0, 0) to (4, 2) and the point (7, 6) the gaps are 3 and 4, and the
// distance is 5. The low corner must not exceed the high one.
double DistanceToBox(const Box& box, Point p) {
    const double dx = std::max({box.low.x - p.x, 0.0, p.x - box.high.x});
    const double dy = std::max({box.low.y - p.y, 0.0, p.y - box.high.y});
    return std::hypot(dx, dy);
}

std::optional<double> DistanceToPolyline(const std::vector<Point>& vertices, Point p) {
    if (vertices.empty()) {
        // Without vertices there is no nearest point to ask for, so the object counts as one that
        // cannot be located.
        return std::nullopt;
    }
    return NearestOnPolyline(vertices, p).distance;
}

// The objects a label or symbol holds; none for other objects.
const DrawingObjects* HeldBy(const ObjectPtr& object) {
    if (const auto* label = dynamic_cast<const SmartLabel*>(object.get())) {
        return label->Held().get();
    }
    if (const auto* symbol = dynamic_cast<const Symbol2d*>(object.get())) {
        return symbol->Held().get();
    }
    return nullptr;
}

int32_t TypeOf(const ObjectPtr& object) {
    const auto* drawing = dynamic_cast<const DrawingObject*>(object.get());
    // An object that is no drawing object gets 0, which a filter with a type list lets through
    // only when 0 is listed.
    return drawing ? drawing->TypeCode() : 0;
}

// The nodes for objects of a list: those near, and holders of something near.
void SearchList(const std::vector<ObjectPtr>& objects, Point p, double tolerance,
                const LocateFilter* filter, std::vector<LocateTree::Node>& into) {
    for (const ObjectPtr& object : objects) {
        LocateTree::Node node{object, {}};
        // Children are gathered first because they can make a node of a holder that is itself out
        // of reach.
        if (const DrawingObjects* held = HeldBy(object)) {
            SearchList(held->Items(), p, tolerance, filter, node.children);
        }
        const auto distance = LocateDistance(object, p);
        // A distance equal to the tolerance still counts, so a tolerance of 0 finds extents that
        // contain the point.
        const bool near = distance && *distance <= tolerance;
        if (!near && node.children.empty()) {
            continue;
        }
        // The filter is asked after the descent, so rejecting a holder does not hide its contents.
        // When only line strings are accepted, a near line string held by a label moves up to the
        // label's level.
        if (filter && !filter->Accepts(TypeOf(object))) {
            // What it holds stands in its place.
            for (LocateTree::Node& child : node.children) {
                into.push_back(std::move(child));
            }
            continue;
        }
        into.push_back(std::move(node));
    }
}

// Walks depth first: A holding B and C, followed by D, gives A, B, C, D.
void Flatten(const std::vector<LocateTree::Node>& nodes, std::vector<ObjectPtr>& into) {
    for (const LocateTree::Node& node : nodes) {
        into.push_back(node.object);
        Flatten(node.children, into);
    }
}

const LocateTree::Node* FindNode(const std::vector<LocateTree::Node>& nodes,
                                 const ObjectPtr& object) {
    for (const LocateTree::Node& node : nodes) {
        // Objects are matched by identity. The pointer answered leads into the tree's own vectors.
        if (node.object == object) {
            return &node;
        }
        if (const LocateTree::Node* found = FindNode(node.children, object)) {
            return found;
        }
    }
    return nullptr;
}

// A collection counted from 1 of what a tree answers.
class LocatedObjects final : public ObjectList {
  public:
    using ObjectList::ObjectList;
    const MemberTable& Members() const override {
        static const MemberTable table = ListMembers<LocatedObjects>("LocatedObjects").Build();
        return table;
    }
};

Variant ListOf(const std::shared_ptr<CallJournal>& journal, std::vector<ObjectPtr> objects) {
    auto list = std::make_shared<LocatedObjects>(journal);
    list->Assign(std::move(objects));
    return ObjectValue(list);
}

}  // namespace

std::optional<double> LocateDistance(const ObjectPtr& object, Point p) {
    // A null object fails every cast below and ends as not locatable.
    if (const auto* line = dynamic_cast<const LineString2d*>(object.get())) {
        return DistanceToPolyline(line->Vertices(), p);
    }
    if (const auto* connector = dynamic_cast<const Connector*>(object.get())) {
        return DistanceToPolyline(connector->Vertices(), p);
    }
    if (const auto* symbol = dynamic_cast<const Symbol2d*>(object.get())) {
        // This extent ignores the symbol's angle and mirroring, so turning a symbol does not
        // change where it is located.
        return DistanceToBox(symbol->ModelExtent(), p);
    }
    if (const auto* label = dynamic_cast<const SmartLabel*>(object.get())) {
        return DistanceToBox(label->Range(), p);
    }
    if (const auto* text = dynamic_cast<const Text*>(object.get());
        text && text->TypeCode() == rad2d::kTypeTextBox) {
        return DistanceToBox(text->TextRange(), p);
    }
    return std::nullopt;
}

bool LocateFilter::Accepts(int32_t type) const {
    // No list accepts every type, whereas an empty list accepts none.
    return !types_ || std::find(types_->begin(), types_->end(), type) != types_->end();
}

const MemberTable& LocateFilter::Members() const {
    static const MemberTable table = MembersOf<LocateFilter>("LocateFilter")
                                         .Method("Reset", 0,
                                                 [](LocateFilter& self, Args&) {
                                                     // The list is dropped rather than emptied, since an
                                                     // empty one would reject everything.
                                                     self.types_.reset();
                                                     ++self.resets_;
                                                     return Variant();
                                                 })
                                         .Build();
    return table;
}

std::vector<ObjectPtr> LocateTree::Flattened() const {
    std::vector<ObjectPtr> objects;
    Flatten(top_, objects);
    return objects;
}

void LocateTree::Search(const Sheet& sheet, Point p, double tolerance, const LocateFilter* filter) {
    top_.clear();
    SearchList(sheet.Objects()->Items(), p, tolerance, filter, top_);
}

const MemberTable& LocateTree::Members() const {
    static const MemberTable table =
        MembersOf<LocateTree>("LocateTree")
            .Get("Objects",
                 [](LocateTree& self, Args&) { return ListOf(self.Journal(), self.Flattened()); })
            .Method("Children", 1,
                    [](LocateTree& self, Args& args) {
                        const ObjectPtr node = args[0].ToObject();
                        const std::vector<Node>* level = &self.top_;
                        // Nothing leaves the level at the top; a node without children answers an
                        // empty collection.
                        if (node) {
                            const Node* found = FindNode(self.top_, node);
                            if (!found) {
                                platform::Raise(platform::err::kInvalidCall);
                            }
                            level = &found->children;
                        }
                        std::vector<ObjectPtr> objects;
                        for (const Node& child : *level) {
                            objects.push_back(child.object);
                        }
                        return ListOf(self.Journal(), std::move(objects));
                    })
            .Build();
    return table;
}

}  // namespace host
