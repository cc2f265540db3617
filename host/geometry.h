// The geometry library the drawing engine hands out through its GeometryServices: points,
// matrices, boxes and lines, each an automation object journaled like every host object. The
// plain geometry underneath (Point, Box, Affine) is shared with the drawing objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "host/host_object.h"

namespace host {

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
// fails with 5; so does inverting one.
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

class Point2d final : public HostObject {
  public:
    Point2d(std::shared_ptr<CallJournal> journal, Point at = {})
        : HostObject(std::move(journal)), at_(at) {}
    const MemberTable& Members() const override;

    const Point& At() const noexcept { return at_; }

  private:
    Point at_;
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

// A line of the library; it publishes no members yet.
class LineGeometry2d final : public HostObject {
  public:
    using HostObject::HostObject;
    const MemberTable& Members() const override;
};

// Creates the library's objects, each new.
class GeometryServices final : public HostObject {
  public:
    using HostObject::HostObject;
    const MemberTable& Members() const override;
};

}  // namespace host
