// The geometry library the drawing engine hands out through its GeometryServices: points,
// matrices, boxes, lines and line strings, each an automation object journaled like every host
// object. The plain geometry underneath (Point, Box, Affine) is shared with the drawing objects.
//
// Geometries that can be measured against a point (points and line strings) answer Type,
// MinDistanceFromPoint(x, y, out param) and GetPointFromParameter(param, out x, out y). The
// curve parameter of a line string is the 0-based index of a segment plus the fraction along
// it: 0 is the first vertex, 1.5 the middle of the second segment, VertexCount - 1 the last
// vertex. A point's only parameter is 0.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_object.h"

namespace host {

// Type codes of the measurable geometries.
inline constexpr int32_t kTypePointGeometry = -1728529392;
inline constexpr int32_t kTypeLineStringGeometry = -1056322319;

struct Point {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Box {
    Point low{};
    Point high{};
    friend bool operator==(const Box&, const Box&) = default;
};

// A 2-D affine map: x' = xx * x + xy * y + dx, y' = yx * x + yy * y + dy.
struct Affine {
    double xx = 1.0;
    double xy = 0.0;
    double yx = 0.0;
    double yy = 1.0;
    double dx = 0.0;
    double dy = 0.0;

    static Affine Translation(double x, double y) { return Affine{1, 0, 0, 1, x, y}; }
    static Affine Rotation(double angle);  // radians, counter-clockwise about (0, 0)
    static Affine Scaling(double sx, double sy) { return Affine{sx, 0, 0, sy, 0, 0}; }
    // A placed object's map from its own frame to the model: scale, then (when reflected) the
    // mirror x -> -x about its own vertical axis, then the rotation, then the move to origin.
    static Affine Placement(Point origin, double angle, double scale, bool reflected);

    double Determinant() const noexcept { return xx * yy - xy * yx; }
    Point Apply(Point p) const noexcept {
        return Point{xx * p.x + xy * p.y + dx, yx * p.x + yy * p.y + dy};
    }
    // This map, then after.
    Affine Then(const Affine& after) const noexcept;
    // The inverse map; the caller checks the determinant first.
    Affine Inverted() const noexcept;
};

// A matrix of the library. It is valid unless its determinant is 0 or it was built invalid (a
// symbol whose placement the engine could not compute). Transforming by an invalid matrix
// fails with 5; so does inverting one. Translate(dx, dy) makes it that translation, whatever it
// was (it does not compose).
class Matrix2d final : public HostObject {
  public:
    Matrix2d(std::shared_ptr<CallJournal> journal, Affine map = {}, bool builtValid = true)
        : HostObject(std::move(journal)), map_(map), builtValid_(builtValid) {}
    const MemberTable& Members() const override;

    const Affine& Map() const noexcept { return map_; }
    bool Valid() const noexcept;
    bool HasReflection() const noexcept { return map_.Determinant() < 0.0; }

  private:
    Affine map_;
    bool builtValid_ = true;
};

// The matrix a call passes: Nothing fails with 91, anything but a Matrix2d with 13, an invalid
// matrix with 5.
const Matrix2d& ValidMatrixArgument(const Variant& value);

// What a geometry that can be measured shares: a test can make it fail to measure.
class Measurable {
  public:
    // From now on MinDistanceFromPoint raises error, after it is journaled; none: it measures.
    void SetMeasureFault(std::optional<platform::Error> error) { fault_ = std::move(error); }
    const std::optional<platform::Error>& MeasureFault() const noexcept { return fault_; }

  protected:
    ~Measurable() = default;
    void CheckMeasurable() const {
        if (fault_) {
            throw *fault_;
        }
    }

  private:
    std::optional<platform::Error> fault_;
};

// A point; as a geometry it has Type, the distance to it and its one parameter, 0.
class Point2d final : public HostObject, public Measurable {
  public:
    Point2d(std::shared_ptr<CallJournal> journal, Point at = {})
        : HostObject(std::move(journal)), at_(at) {}
    const MemberTable& Members() const override;

    const Point& At() const noexcept { return at_; }

  private:
    Point at_;
};

// The nearest point of a polyline to p: the distance and the curve parameter (segment index
// plus fraction; the first of equally near segments). A single vertex is at parameter 0.
// std::invalid_argument for no vertices.
struct NearestPoint {
    double distance = 0.0;
    double param = 0.0;
};
NearestPoint NearestOnPolyline(const std::vector<Point>& vertices, Point p);
// The point at a curve parameter; none for no vertices, a parameter outside 0..count - 1, or
// one that is not a number.
std::optional<Point> PolylinePoint(const std::vector<Point>& vertices, double param);

// A line string of the library: its vertices in order (VertexCount, GetVertex(i) from 1,
// AddVertex, GetEndPoints, Transform(matrix)), measurable against a point. GetEndPoints of no
// vertices fails with 5, as do measuring it and a parameter off it.
class LineStringGeometry2d final : public HostObject, public Measurable {
  public:
    LineStringGeometry2d(std::shared_ptr<CallJournal> journal, std::vector<Point> vertices = {})
        : HostObject(std::move(journal)), vertices_(std::move(vertices)) {}
    const MemberTable& Members() const override;

    const std::vector<Point>& Vertices() const noexcept { return vertices_; }

  private:
    std::vector<Point> vertices_;
};

// A box: four corners that start as an axis-aligned range and follow every transform, so a
// turned box keeps its own frame. Corner order, in that frame: upper left (low x, high y),
// upper right, lower right, lower left.
class BoxGeometry2d final : public HostObject {
  public:
    using HostObject::HostObject;
    const MemberTable& Members() const override;

    const std::array<Point, 4>& Corners() const noexcept { return corners_; }

  private:
    std::array<Point, 4> corners_{};
};

// A line of the library through a start and an end point (both (0, 0) when new):
// DefineBy2Points, DefineByPointAngleLength (radians), GetStartPoint, GetEndPoint, Transform and
// PointAtDistance(refX, refY, distance, forward, out x, out y). PointAtDistance takes the
// reference point onto the line (its foot) and goes distance along the line from there: with
// forward True the way from the start to the end, with False the other way. A line whose two
// points coincide has no direction: PointAtDistance fails with 5.
//
// Infinite (get and put, False when new) makes the line unbounded; every Define... keeps it.
// MinDistanceFromPoint(x, y, out param) measures to the segment (to the whole line when
// Infinite) and gives the foot point's parameter, 0 at the start and 1 at the end, which
// GetPointFromParameter(param, out x, out y) turns back into the point. Intersect(geometry,
// out count, out coordinates, out flags) finds where the line meets a line, a line string, a box
// (its four edges), a circle or a point geometry, each bounded but for an Infinite line: the
// coordinate array comes back indexed from 1 holding x, y of each crossing in turn, the flag array
// one Boolean per crossing (True where the two only touch: a tangent or an end point), and count
// the number of coordinates written, two per crossing. Nothing fails with 91, any other object
// with 13.
class LineGeometry2d final : public HostObject {
  public:
    using HostObject::HostObject;
    LineGeometry2d(std::shared_ptr<CallJournal> journal, Point start, Point end)
        : HostObject(std::move(journal)), start_(start), end_(end) {}
    const MemberTable& Members() const override;

    const Point& Start() const noexcept { return start_; }
    const Point& End() const noexcept { return end_; }
    bool Infinite() const noexcept { return infinite_; }
    // Intersect answers this many coordinates more than it writes (a platform whose count
    // overstates its arrays); 0 by default.
    void SetIntersectCountSurplus(int32_t surplus) { countSurplus_ = surplus; }

  private:
    Point start_{};
    Point end_{};
    bool infinite_ = false;
    int32_t countSurplus_ = 0;
};

// A circle of the library: DefineByCenterRadius(x, y, radius), GetCenterPoint(out x, out y),
// Radius (get). A line meets its curve, not its inside.
class CircleGeometry2d final : public HostObject {
  public:
    using HostObject::HostObject;
    const MemberTable& Members() const override;

    const Point& Centre() const noexcept { return centre_; }
    double Radius() const noexcept { return radius_; }

  private:
    Point centre_{};
    double radius_ = 0.0;
};

// A one-line description of a geometry of the library, for what a dynamics display drew:
// "Point2d (1, 2)", "LineGeometry2d (0, 0)-(3, 4)", "LineStringGeometry2d (0, 0)-(4, 0)-(4, 3)",
// "BoxGeometry2d (0, 1)-(2, 1)-(2, 0)-(0, 0)"; anything else as it describes itself, none as
// "Nothing".
std::string DescribeGeometry(const ObjectPtr& geometry);

// Creates the library's objects, each new.
class GeometryServices final : public HostObject {
  public:
    using HostObject::HostObject;
    const MemberTable& Members() const override;

    // What each line made from now on adds to the count its Intersect answers.
    void SetIntersectCountSurplus(int32_t surplus) { intersectSurplus_ = surplus; }

  private:
    int32_t intersectSurplus_ = 0;
};

}  // namespace host
