/*
 * Answers the calls that flow arrows make on proxies, vectors, labels, symbols and routes. The
 * proxy members write a journal entry before they read or change a field, while the plain setters
 * in the header write none. Copying an arrow takes two steps in order: DuplicateSymbol links the
 * new symbol to its source, then ProxyForCopy follows that link to derive the new proxy. A label's
 * place is kept twice, in its holder's list and as its own parent, so DeleteLabel and AddToLabel
 * change both.
 */
#include "host/flow.h"

#include <algorithm>
#include <cmath>

#include "platform/rad2d.h"

namespace host {

namespace {

double Length(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

// Proxies

int32_t ConnectorProxy::DoFlowDirection() {
    Record("IQVConnector.FlowDirection", CallKind::PropertyGet);
    return direction_;
}

void ConnectorProxy::DoFlowDirection(int32_t direction) {
    Record("IQVConnector.FlowDirection", CallKind::PropertyPut, Args{direction});
    direction_ = direction;
}

int32_t ArrowProxy::DoOrientation() {
    Record("IQVArrow.Orientation", CallKind::PropertyGet);
    return orientation_;
}

void ArrowProxy::DoOrientation(int32_t orientation) {
    Record("IQVArrow.Orientation", CallKind::PropertyPut, Args{orientation});
    orientation_ = orientation;
}

ObjectPtr ArrowProxy::DoAnnotatedObject() {
    Record("IQVAnnotationItem.AnnotatedObject", CallKind::PropertyGet);
    return annotated_;
}

void ArrowProxy::DoOnPaste() {
    Record("IQVAnnotationItem.OnPaste", CallKind::Method);
    ++pastes_;
}

// annotated_ shares ownership of the proxy it points to, so that proxy cannot be destroyed while
// this link stands.
void ArrowProxy::ClearLinks() {
    ContainerProxy::ClearLinks();
    annotated_.reset();
}

// Geometry

const MemberTable& Vector2d::Members() const {
    // Built on the first call and shared by every vector, which is why the handler takes the
    // instance as self instead of capturing it.
    static const MemberTable table =
        MembersOf<Vector2d>("Vector2d")
            .Get("Angle",
                 [](Vector2d& self, Args&) {
                     // A direction of (0, 2) gives PI / 2, and (0, 0) gives 0 rather than an
                     // error.
                     return Variant(std::atan2(self.direction_.y, self.direction_.x));
                 })
            .Build();
    return table;
}

const MemberTable& Dependents::Members() const {
    static const MemberTable table = ListMembers<Dependents>("Dependents").Build();
    return table;
}

const MemberTable& DependencyObjects::Members() const {
    static const MemberTable table =
        MembersOf<DependencyObjects>("DependencyObjects")
            .Method("Add", 0,
                    [](DependencyObjects& self, Args&) {
                        // The sheet is held weakly, so this collection can outlive it; Add then
                        // raises kInvalidCall.
                        const auto sheet = self.sheet_.lock();
                        if (!sheet) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        auto label = std::make_shared<SmartLabel>(
                            self.Journal(),
                            "Glue" + std::to_string(sheet->Objects()->Items().size() + 1),
                            sheet->OwnerDocument());
                        label->SetParent(sheet);
                        sheet->Objects()->Add(label);
                        return ObjectValue(label);
                    })
            .Build();
    return table;
}

Point PolylineNormal(const std::vector<Point>& vertices, double param) {
    const double last = static_cast<double>(vertices.size()) - 1.0;
    // The range test is negated so that a NaN parameter, which fails both comparisons, is refused
    // too. The size test covers an empty list, whose last is -1.
    if (vertices.size() < 2 || !(param >= 0.0 && param <= last)) {
        platform::Raise(platform::err::kInvalidCall);
    }
    // With three vertices last is 2: parameter 1 picks segment 1, and parameter 2 is clamped to
    // segment 1 as well, because segment + 1 would otherwise run past the end.
    const auto segment = static_cast<size_t>(std::min(std::floor(param), last - 1.0));
    const Point a = vertices[segment];
    const Point b = vertices[segment + 1];
    const double length = Length(a, b);
    if (!(length > 0.0)) {
        platform::Raise(platform::err::kInvalidCall);
    }
    // Dividing by the length gives a unit vector: from (0, 0) to (4, 0) the normal is (0, 1).
    return Point{-(b.y - a.y) / length, (b.x - a.x) / length};
}

// With two or more vertices the result lies in the range PolylineNormal accepts. Without vertices
// std::invalid_argument comes out of here, not a platform error.
double PolylineParameter(const std::vector<Point>& vertices, Point p) {
    return NearestOnPolyline(vertices, p).param;
}

// Labels, symbols and routes

std::vector<ObjectPtr> RouteDependents(const LineString2d& route) {
    std::vector<ObjectPtr> dependents;
    const auto document = route.OwnerDocument();
    if (!document) {
        return dependents;
    }
    const ObjectPtr connector = route.ParentObject();
    // A label counts when it watches the route object itself or the route's parent, the latter
    // only if that parent is a Connector. Expired watches are passed over.
    const auto watches = [&](const SmartLabel& label) {
        return std::any_of(label.Watched().begin(), label.Watched().end(), [&](const auto& weak) {
            const ObjectPtr watched = weak.lock();
            return watched &&
                   (watched.get() == &route || (connector && watched == connector &&
                                                std::dynamic_pointer_cast<Connector>(connector)));
        });
    };
    for (const auto& sheet : document->Sheets()) {
        for (const ObjectPtr& object : sheet->Objects()->Items()) {
            const auto label = std::dynamic_pointer_cast<SmartLabel>(object);
            if (label && !label->Glue().deleted && watches(*label)) {
                dependents.push_back(object);
            }
        }
    }
    return dependents;
}

void DeleteLabel(SmartLabel& label) {
    if (label.Glue().locked) {
        platform::Raise(platform::err::kInvalidCall, "The label is locked");
    }
    // The holder's list may have the last other reference, so self keeps the label alive through
    // the removal and the writes that follow it.
    const ObjectPtr self = label.shared_from_this();
    const ObjectPtr parent = label.ParentObject();
    if (const auto sheet = std::dynamic_pointer_cast<Sheet>(parent)) {
        sheet->Objects()->Remove(self);
    } else if (const auto holder = std::dynamic_pointer_cast<SmartLabel>(parent)) {
        holder->Held()->Remove(self);
    }
    label.SetParent(nullptr);
    label.Glue().deleted = true;
}

std::shared_ptr<Symbol2d> DuplicateSymbol(Symbol2d& symbol) {
    auto copy = std::make_shared<Symbol2d>(symbol.Journal(), symbol.Name() + " copy",
                                           symbol.OwnerDocument(), symbol.Geometry());
    copy->SetSourceDoc(symbol.SourceDoc());
    copy->SetReflected(symbol.Reflected());
    // This link is what ProxyForCopy reads to find the original's proxy.
    copy->SetCopiedFrom(symbol.shared_from_this());
    return copy;
}

std::shared_ptr<ObjectProxy> ProxyForCopy(ProxyFactoryObject& factory, const ObjectPtr& object) {
    const auto symbol = std::dynamic_pointer_cast<Symbol2d>(object);
    const auto original =
        symbol ? std::dynamic_pointer_cast<ArrowProxy>(factory.ProxyOf(symbol->CopiedFrom()))
               : nullptr;
    if (!original) {
        return nullptr;
    }
    // For an original with Id text "12" the first copy gets "1201" and the second "1202". NextCopy
    // advances the count kept on the original, so each call uses up a number.
    auto copy = std::make_shared<ArrowProxy>(
        original->Journal(), original->IdText() + "0" + std::to_string(original->NextCopy()),
        original->Type());
    copy->SetOrientation(original->OrientationValue());
    copy->SetAnnotated(original->Annotated());
    factory.Register(object, copy);
    return copy;
}

void AddToLabel(SmartLabel& label, const ObjectPtr& object) {
    const auto drawing = std::dynamic_pointer_cast<DrawingObject>(object);
    // The cast gives null both for no object and for one of another type; the raise tells them
    // apart, before any list is touched.
    if (!drawing) {
        platform::Raise(object ? platform::err::kTypeMismatch : platform::err::kObjectNotSet);
    }
    // The old holder is reached through the parent, so it has to be read before SetParent replaces
    // it, or the object would stay in two lists.
    const ObjectPtr parent = drawing->ParentObject();
    if (const auto sheet = std::dynamic_pointer_cast<Sheet>(parent)) {
        sheet->Objects()->Remove(object);
    } else if (const auto holder = std::dynamic_pointer_cast<SmartLabel>(parent)) {
        holder->Held()->Remove(object);
    } else if (const auto symbol = std::dynamic_pointer_cast<Symbol2d>(parent)) {
        symbol->Held()->Remove(object);
    }
    label.Held()->Add(object);
    drawing->SetParent(label.shared_from_this());
}

}  // namespace host
