// What the stand-in host offers for flow arrows: the proxies of connectors (their flow
// direction) and of arrows (their orientation and the object they annotate), vectors of the
// geometry library, the dependents of a route, the collection that makes new
// glue labels on a sheet, and the members of labels, symbols and routes that the arrows use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/drawing.h"
#include "host/geometry.h"
#include "host/objectmodel.h"

namespace host {

// A connector's proxy: a container proxy with a flow direction (0 forward, 1 reverse, 2 both,
// 3 none; any value is kept).
class ConnectorProxy final : public ContainerProxy, public qv::IQVConnector {
  public:
    using ContainerProxy::ContainerProxy;

    int32_t Direction() const noexcept { return direction_; }
    void SetDirection(int32_t direction) { direction_ = direction; }

  private:
    int32_t DoFlowDirection() override;
    void DoFlowDirection(int32_t direction) override;

    int32_t direction_ = 0;
};

// A flow arrow's proxy: a container proxy with an orientation (4 along, 5 against) and the
// object it annotates (its connector's proxy); OnPaste is counted.
class ArrowProxy final : public ContainerProxy, public qv::IQVArrow, public qv::IQVAnnotationItem {
  public:
    using ContainerProxy::ContainerProxy;

    int32_t OrientationValue() const noexcept { return orientation_; }
    void SetOrientation(int32_t orientation) { orientation_ = orientation; }
    const std::shared_ptr<ObjectProxy>& Annotated() const noexcept { return annotated_; }
    void SetAnnotated(std::shared_ptr<ObjectProxy> annotated) { annotated_ = std::move(annotated); }
    int PasteCount() const noexcept { return pastes_; }
    // Numbers the copies made of this proxy's symbol, from 1.
    int NextCopy() noexcept { return ++copies_; }
    void ClearLinks() override;

  private:
    int32_t DoOrientation() override;
    void DoOrientation(int32_t orientation) override;
    ObjectPtr DoAnnotatedObject() override;
    void DoOnPaste() override;

    int copies_ = 0;
    int32_t orientation_ = qv::kOrientAlong;
    std::shared_ptr<ObjectProxy> annotated_;
    int pastes_ = 0;
};

// A vector of the library: Angle, radians counter-clockwise in (-PI, PI].
class Vector2d final : public HostObject {
  public:
    Vector2d(std::shared_ptr<CallJournal> journal, Point direction)
        : HostObject(std::move(journal)), direction_(direction) {}
    const MemberTable& Members() const override;

    const Point& Direction() const noexcept { return direction_; }

  private:
    Point direction_;
};

// The dependents of a route as they were when read: Count, Item(i) from 1.
class Dependents final : public ObjectList {
  public:
    using ObjectList::ObjectList;
    const MemberTable& Members() const override;
};

// What a sheet's TagDependencyObjects answers: Add() puts a new smart label on the sheet
// ("Glue1", "Glue2"... in the order made) and answers it.
class DependencyObjects final : public HostObject {
  public:
    DependencyObjects(std::shared_ptr<CallJournal> journal, const std::shared_ptr<Sheet>& sheet,
                      std::string classId)
        : HostObject(std::move(journal)), sheet_(sheet), classId_(std::move(classId)) {}
    const MemberTable& Members() const override;

    const std::string& ClassId() const noexcept { return classId_; }

  private:
    std::weak_ptr<Sheet> sheet_;
    std::string classId_;
};

// The members the tables of the drawing objects and geometries take from here.

// The normal of a polyline at a curve parameter: its direction turned a quarter turn
// counter-clockwise. At a vertex the segment that starts there counts (the last segment at the
// last vertex); 5 for a parameter off the polyline or a polyline without a segment of length.
Point PolylineNormal(const std::vector<Point>& vertices, double param);
// The curve parameter of the polyline's point nearest to p.
double PolylineParameter(const std::vector<Point>& vertices, Point p);
// The labels that watch the route or its connector, in the order of their sheets' objects.
std::vector<ObjectPtr> RouteDependents(const LineString2d& route);
// Deletes a label: off its sheet (or what holds it), with what it holds; 5 while it is locked.
void DeleteLabel(SmartLabel& label);
// A copy of a symbol, held by nothing yet.
std::shared_ptr<Symbol2d> DuplicateSymbol(Symbol2d& symbol);
// The proxy the factory gives a copy of a symbol whose proxy is a flow arrow's: the same
// orientation and annotated object, the Id of the original followed by "0" and the copy's
// number; none for any other object.
std::shared_ptr<ObjectProxy> ProxyForCopy(ProxyFactoryObject& factory, const ObjectPtr& object);
// Puts an object into a label (off whatever held it before).
void AddToLabel(SmartLabel& label, const ObjectPtr& object);

}  // namespace host
