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
class SheetWindow;
class SelectSet;

class Application : public Dispatch {
  public:
    using Dispatch::Dispatch;
    Document ActiveDocument() const;
    SheetWindow ActiveWindow() const;
    SelectSet ActiveSelectSet() const;
    Dispatch GeometryServices() const;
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
    void WindowToModel(int32_t x, int32_t y, double& modelX, double& modelY) const;
    void FindClosestSnapPoint(double x, double y, double& snapX, double& snapY) const;
};

class Sheet : public Dispatch {
  public:
    using Dispatch::Dispatch;
    Collection DrawingObjects() const;
};

class Transform : public Dispatch {
  public:
    using Dispatch::Dispatch;
    bool HasReflection() const;
};

// Members that every drawing object answers, read by name.
class DrawingObject : public Dispatch {
  public:
    using Dispatch::Dispatch;
    int32_t Type() const;
    ObjectPtr Parent() const;
    rad2d::Document Document() const;
    std::string SourceDoc() const;
    rad2d::Transform GetTransform() const;
};

class Symbol2d : public DrawingObject {
  public:
    using DrawingObject::DrawingObject;
};

class SmartLabel : public DrawingObject {
  public:
    using DrawingObject::DrawingObject;
    int32_t WatchCount() const;
    ObjectPtr GetWatch(int32_t index) const;
    Collection DrawingObjects() const;
};

}  // namespace rad2d
