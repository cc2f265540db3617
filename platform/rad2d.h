// Typed wrappers of the host drawing engine's late-bound members (application, documents,
// sheets, windows, select set, drawing objects, smart labels), each a call of the one Invoke door
// with the member's name and, where the engine publishes one, its DISPID.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dispatch.h"

namespace rad2d {

using platform::Dispatch;
using platform::ObjectPtr;

// Drawing-object type codes, read from a drawing object's Type.
inline constexpr int32_t kTypeSymbol = 1906059870;
inline constexpr int32_t kTypeSmartLabel = -694205729;
inline constexpr int32_t kTypeConnector = -773244111;
inline constexpr int32_t kTypeLineString = -126503776;
inline constexpr int32_t kTypeSheetWindow = -945616692;

class Document;
class Sheet;
class SheetWindow;
class SelectSet;
class GeometryServices;
class Matrix2d;

// A point of the geometry library.
class Point2d : public Dispatch {
  public:
    using Dispatch::Dispatch;
    double X() const;
    void X(double value) const;
    double Y() const;
    void Y(double value) const;
    Point2d Clone() const;
};

// A transformation matrix of the geometry library.
class Matrix2d : public Dispatch {
  public:
    using Dispatch::Dispatch;
    bool IsValid() const;
    bool HasReflection() const;
};

// A box of the geometry library: four corners (x, y) in the box's own order.
class BoxGeometry2d : public Dispatch {
  public:
    using Dispatch::Dispatch;
    void DefineByRange(double x1, double y1, double x2, double y2) const;
    void Transform(const Matrix2d& matrix) const;
    void GetCorners(double (&corners)[8]) const;
};

class GeometryServices : public Dispatch {
  public:
    using Dispatch::Dispatch;
    BoxGeometry2d CreateBoxGeometry2d() const;
    Point2d CreatePoint2d() const;
};

class Application : public Dispatch {
  public:
    using Dispatch::Dispatch;
    Document ActiveDocument() const;
    SheetWindow ActiveWindow() const;
    SelectSet ActiveSelectSet() const;
    rad2d::GeometryServices GeometryServices() const;
    Dispatch DynamicsDisplay() const;
    int16_t ZevedOdozurCursorToleranceZone() const;
    void StatusBar(const std::string& text) const;
    void StartCommand(const std::string& progId) const;
    void Refresh() const;
};

class Document : public Dispatch {
  public:
    using Dispatch::Dispatch;
    void Recalculate() const;
};

// A collection counted from 1 (select set, drawing objects).
class Collection : public Dispatch {
  public:
    using Dispatch::Dispatch;
    int32_t Count() const;
    ObjectPtr Item(int32_t index) const;
};

class SelectSet : public Collection {
  public:
    using Collection::Collection;
};

class SheetWindow : public Dispatch {
  public:
    using Dispatch::Dispatch;
    int32_t hWnd() const;
    rad2d::Sheet Sheet() const;
    // The host command's application object.
    ObjectPtr Application() const;
    void WindowToModel(int32_t x, int32_t y, double& modelX, double& modelY) const;
    void DeviceToModel(int32_t x, int32_t y, double& modelX, double& modelY) const;
    void FindClosestSnapPoint(double x, double y, double& snapX, double& snapY) const;
};

class Sheet : public Dispatch {
  public:
    using Dispatch::Dispatch;
    Collection DrawingObjects() const;
    rad2d::Document Document() const;
};

// Members that every drawing object answers, read by name.
class DrawingObject : public Dispatch {
  public:
    using Dispatch::Dispatch;
    int32_t Type() const;
    ObjectPtr Parent() const;
    rad2d::Document Document() const;
    std::string SourceDoc() const;
    Matrix2d GetTransform() const;
    // The origin of a symbol or smart label, in model coordinates.
    void GetOrigin(double& x, double& y) const;
    // Translates the object by (toX - fromX, toY - fromY).
    void Move(double fromX, double fromY, double toX, double toY) const;
};

class Symbol2d : public DrawingObject {
  public:
    using DrawingObject::DrawingObject;
    Matrix2d GetTransform() const;
    void Range(double& r1, double& r2, double& r3, double& r4) const;
};

class SmartLabel : public DrawingObject {
  public:
    using DrawingObject::DrawingObject;
    int32_t WatchCount() const;
    ObjectPtr GetWatch(int32_t index) const;
    Collection DrawingObjects() const;
    void Range(double& r1, double& r2, double& r3, double& r4) const;
};

}  // namespace rad2d
