// Typed wrappers of the host drawing engine's late-bound members (application, documents,
// sheets, windows, select set, drawing objects, smart labels), each a call of the one Invoke door
// with the member's name and, where the engine publishes one, its DISPID.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dispatch.h"
#include "platform/variant.h"

namespace rad2d {

using platform::Dispatch;
using platform::ObjectPtr;

// Drawing-object type codes, read from a drawing object's Type.
inline constexpr int32_t kTypeSymbol = 1906059870;
inline constexpr int32_t kTypeSmartLabel = -694205729;
inline constexpr int32_t kTypeConnector = -773244111;
inline constexpr int32_t kTypeLineString = -126503776;
inline constexpr int32_t kTypeSheetWindow = -945616692;
inline constexpr int32_t kTypeTextBox = 2004510816;
inline constexpr int32_t kTypeGroup = 928044128;

class Document;
class PointLocator;
class Sheet;
class SheetWindow;
class SelectSet;
class GeometryServices;
class Matrix2d;
class CircleGeometry2d;
class LocateFilter;
class LocateTree;

// A point of the geometry library.
class Point2d : public Dispatch {
  public:
    using Dispatch::Dispatch;
    double X() const;
    void X(double value) const;
    double Y() const;
    void Y(double value) const;
    Point2d Clone() const;
    void Set(double x, double y) const;
    void Transform(const Matrix2d& matrix) const;
};

// A transformation matrix of the geometry library.
class Matrix2d : public Dispatch {
  public:
    using Dispatch::Dispatch;
    bool IsValid() const;
    bool HasReflection() const;
    // Scales what the matrix maps by the factor about (x, y).
    void Scale(double factor, double x, double y) const;
    // Turns what the matrix maps by the angle (radians) about (x, y).
    void Rotate(double angle, double x, double y) const;
    // Makes the matrix the translation by (dx, dy).
    void Translate(double dx, double dy) const;
    Matrix2d Inverse() const;
};

// A box of the geometry library: four corners (x, y) in the box's own order.
class BoxGeometry2d : public Dispatch {
  public:
    using Dispatch::Dispatch;
    void DefineByRange(double x1, double y1, double x2, double y2) const;
    void Transform(const Matrix2d& matrix) const;
    void GetCorners(double (&corners)[8]) const;
};

// A line of the geometry library.
class LineGeometry2d : public Dispatch {
  public:
    using Dispatch::Dispatch;
    void DefineBy2Points(double x1, double y1, double x2, double y2) const;
    // The point at a distance from a reference point along the line: with forward True in the
    // direction from the line's start to its end.
    void PointAtDistance(double refX, double refY, double distance, bool forward, double& x,
                         double& y) const;
    // The direction from the start point to the end point, radians counter-clockwise.
    double Angle() const;
    // (x, y, angle in radians counter-clockwise, length).
    void DefineByPointAngleLength(double x, double y, double angle, double length) const;
    // An infinite line is unbounded; the flag stays across later Define... calls.
    bool Infinite() const;
    void Infinite(bool infinite) const;
    // The distance to the point, and the parameter of the foot point (0 start, 1 end).
    double MinDistanceFromPoint(double x, double y, double& param) const;
    void GetPointFromParameter(double param, double& x, double& y) const;
    // Where the line meets another geometry: count (the number of coordinates written), the
    // crossings' x, y in turn from index 1, and a flag per crossing. Both arrays may come back
    // of another size than they went in.
    void Intersect(const Dispatch& geometry, int32_t& count, platform::VariantArray& coordinates,
                   platform::VariantArray& flags) const;
    void GetStartPoint(double& x, double& y) const;
    void GetEndPoint(double& x, double& y) const;
    void Transform(const Matrix2d& matrix) const;
};

// A vector of the geometry library.
class Vector2d : public Dispatch {
  public:
    using Dispatch::Dispatch;
    double Angle() const;
};

// Any geometry that can be measured against a point.
class Geometry2d : public Dispatch {
  public:
    using Dispatch::Dispatch;
    int32_t Type() const;
    // The distance to the point, and the curve parameter of the nearest point.
    double MinDistanceFromPoint(double x, double y, double& param) const;
    void GetPointFromParameter(double param, double& x, double& y) const;
    // A point geometry's coordinates.
    double X() const;
    double Y() const;
    // Transforms the geometry in place.
    void Transform(const Matrix2d& matrix) const;
};

class LineStringGeometry2d : public Geometry2d {
  public:
    using Geometry2d::Geometry2d;
    void GetEndPoints(double& x1, double& y1, double& x2, double& y2) const;
    int32_t VertexCount() const;
    void GetVertex(int32_t index, double& x, double& y) const;
    // The normal of the line string at a curve parameter: the direction of the route turned a
    // quarter turn counter-clockwise.
    Vector2d GetNormal(double param) const;
    void GetParameterFromPoint(double x, double y, double& param) const;
    // Defines the polyline by its first count points, taken in pairs (x, y) from the array.
    void DefineByPoints(int32_t count, const platform::VariantArray& points) const;
};

// A display in which the command draws what follows the pointer or marks the selection.
class DynamicsDisplay : public Dispatch {
  public:
    using Dispatch::Dispatch;
    void Clear() const;
    void AddHandle(double x, double y, int32_t kind) const;
    void Display() const;
    // Draws a geometry with a colour and two further values.
    void AddGeometry(const Dispatch& geometry, int32_t colour, int32_t param2,
                     int32_t param3) const;
    // Draws a picture at (x, y) with a value, an omitted fifth argument and, when given, a
    // colour.
    void AddPicture(double x, double y, const platform::Variant& picture, int32_t value,
                    const platform::Variant& colour = {}) const;
};

// The objects shown highlighted.
class HighlightSet : public Dispatch {
  public:
    using Dispatch::Dispatch;
    void Add(const ObjectPtr& object) const;
    void Clear() const;
};

class GeometryServices : public Dispatch {
  public:
    using Dispatch::Dispatch;
    LineGeometry2d CreateLineGeometry2d() const;
    BoxGeometry2d CreateBoxGeometry2d() const;
    Point2d CreatePoint2d() const;
    LineStringGeometry2d CreateLineStringGeometry2d() const;
    rad2d::Matrix2d CreateMatrix2d() const;
    CircleGeometry2d CreateCircleGeometry2d() const;
};

class Application : public Dispatch {
  public:
    using Dispatch::Dispatch;
    Document ActiveDocument() const;
    SheetWindow ActiveWindow() const;
    SelectSet ActiveSelectSet() const;
    rad2d::GeometryServices GeometryServices() const;
    rad2d::DynamicsDisplay DynamicsDisplay() const;
    int16_t ZevedOdozurCursorToleranceZone() const;
    void StatusBar(const std::string& text) const;
    void StartCommand(const std::string& progId) const;
    void Refresh() const;
    rad2d::LocateFilter LocateFilter() const;
    // Whether the application takes the user's input (by name).
    void Interactive(bool value) const;
    rad2d::HighlightSet HighlightSet() const;
    // A further dynamics display, private to its caller.
    rad2d::DynamicsDisplay AddDynamicsDisplay2d() const;
    rad2d::PointLocator PointLocator() const;
};

// The application's point locator: snaps a model point to what the active window shows.
class PointLocator : public Dispatch {
  public:
    using Dispatch::Dispatch;
    // Writes the located point of (x, y) into (locatedX, locatedY); the same variables may be
    // given for both.
    void LocatePoint(double x, double y, double& locatedX, double& locatedY) const;
    void Reset() const;
};

// A window's backdrop.
class Backdrop : public Dispatch {
  public:
    using Dispatch::Dispatch;
    bool GridSnapTo() const;
    void GridSnapTo(bool value) const;
};

class Document : public Dispatch {
  public:
    using Dispatch::Dispatch;
    void Recalculate() const;
    rad2d::Sheet ActiveSheet() const;
    // A value as text in the document's units: kind 1 a length.
    std::string FormatValue(int32_t kind, double value) const;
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
    // Whole pixels of the window.
    void ModelToWindow(double modelX, double modelY, int32_t& x, int32_t& y) const;
    void FindClosestSnapPoint(double x, double y, double& snapX, double& snapY) const;
    void Activate() const;
    rad2d::Backdrop Backdrop() const;
};

class LineString2d;

// The line strings of a sheet.
class LineStrings2d : public Collection {
  public:
    using Collection::Collection;
    LineString2d AddByGeometry(const Dispatch& geometry) const;
};

class Sheet : public Dispatch {
  public:
    using Dispatch::Dispatch;
    Collection DrawingObjects() const;
    rad2d::LineStrings2d LineStrings2d() const;
    rad2d::Document Document() const;
    // The collection that makes dependency objects of a class (given by its class identifier).
    ObjectPtr TagDependencyObjects(const std::string& classId) const;
    // The objects within tolerance of (x, y) that the filter (none: every kind) lets through,
    // as a tree written into tree.
    void Locate(double x, double y, double tolerance, const Dispatch& filter,
                LocateTree& tree) const;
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
    // The object's extent as two model points (x1, y1), (x2, y2), read by name.
    void Range(double& x1, double& y1, double& x2, double& y2) const;
    // The object's geometry, or none.
    ObjectPtr GetGeometry() const;
    // Whether the host may locate the object's contents, put by name.
    void ContentsLocatable(bool value) const;
    // The drawing objects a symbol, group or smart label holds, read by name.
    Collection DrawingObjects() const;
};

// A text object; its Range (read by name) is the box it fills.
class TextBox2d : public DrawingObject {
  public:
    using DrawingObject::DrawingObject;
};

// A connector of the diagram.
class Connector : public DrawingObject {
  public:
    using DrawingObject::DrawingObject;
    // Its route.
    ObjectPtr LineString() const;
};

// A line style.
class LineStyle : public Dispatch {
  public:
    using Dispatch::Dispatch;
    void Width(double width) const;
};

class LineString2d : public DrawingObject {
  public:
    using DrawingObject::DrawingObject;
    int32_t VertexCount() const;
    void GetVertex(int32_t index, double& x, double& y) const;
    LineStyle Style() const;
    void Key(const std::string& key) const;
    void Layer(const std::string& layer) const;
    void Delete() const;
    // Vertex editing, indices from 1: the inserted vertex takes the index given.
    void InsertVertex(int32_t index, double x, double y) const;
    void MoveVertex(int32_t index, double x, double y) const;
    void DeleteVertex(int32_t index) const;
    // Its default value (DISPID 0) as text.
    std::string DefaultValue() const;
    // The objects that depend on the line string (the labels attached to it).
    Collection Dependents() const;
};

// A symbol's parameter, by name.
class SymbolParameter : public Dispatch {
  public:
    using Dispatch::Dispatch;
    std::string Name() const;
    double Value() const;
    void Value(double value) const;
    // The value as the engine writes it.
    std::string ValueText() const;
};

class SymbolParameters : public Collection {
  public:
    using Collection::Collection;
    using Collection::Item;
    // The parameter of that name.
    SymbolParameter Item(const std::string& name) const;
    // Recomputes the symbol from its parameters.
    void Update() const;
};

class Symbol2d : public DrawingObject {
  public:
    using DrawingObject::DrawingObject;
    Matrix2d GetTransform() const;
    void Range(double& r1, double& r2, double& r3, double& r4) const;
    SymbolParameters Parameters() const;
    // The symbol's angle in radians.
    double angle() const;
    void angle(double value) const;
    void SetOrigin(double x, double y) const;
    // A copy of the symbol, not yet placed in anything.
    ObjectPtr Duplicate() const;
    void Key(const std::string& key) const;
    double ScaleFactor() const;
    // Places the symbol through the matrix as well.
    void Transform(const Matrix2d& matrix) const;
    // The model extent as two corners.
    void Extents(double& x1, double& y1, double& x2, double& y2) const;
    // Reflects the symbol about the line through (x1, y1) and (x2, y2).
    void Mirror(double x1, double y1, double x2, double y2) const;
};

class SmartLabel : public DrawingObject {
  public:
    using DrawingObject::DrawingObject;
    int32_t WatchCount() const;
    ObjectPtr GetWatch(int32_t index) const;
    void AddWatch(const ObjectPtr& object) const;
    Collection DrawingObjects() const;
    void Range(double& r1, double& r2, double& r3, double& r4) const;
    int32_t LeaderLineCount() const;
    // The leader with that 1-based identifier, or none.
    ObjectPtr LeaderLine(int32_t index) const;
    void AddLeaderLine(const ObjectPtr& leader) const;
    void RemoveLeaderLine(int32_t index) const;
    std::string Key() const;
    rad2d::Sheet Sheet() const;
    // The host command's application object.
    ObjectPtr Application() const;
    void Locked(bool locked) const;
    void Delete() const;
    void AddDrawingObject(const ObjectPtr& object) const;
    void Key(const std::string& key) const;
    int32_t Setting3() const;
    void Setting3(int32_t value) const;
    double Setting1() const;
    void Setting1(double value) const;
    bool Setting2() const;
    void Setting2(bool value) const;
    // Whether the label reattaches itself to what it watches.
    bool AutoConnect() const;
    void AutoConnect(bool value) const;
    // A key point of the label: kind 3 its connect point on what it watches, 2 its origin.
    void SetKeyPoint(int32_t kind, double x, double y) const;
    void GetKeyPoint(int32_t kind, double& x, double& y) const;
};

// A circle of the geometry library.
class CircleGeometry2d : public Dispatch {
  public:
    using Dispatch::Dispatch;
    void DefineByCenterRadius(double x, double y, double radius) const;
};

// What a locate found: every object, and the tree's nodes level by level.
class LocateTree : public Dispatch {
  public:
    using Dispatch::Dispatch;
    Collection Objects() const;
    // The nodes right below a node; the top level for none.
    Collection Children(const Dispatch& node) const;
};

// Which kinds of objects a locate answers.
class LocateFilter : public Dispatch {
  public:
    using Dispatch::Dispatch;
    void Reset() const;
};

}  // namespace rad2d
