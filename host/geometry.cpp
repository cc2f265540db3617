#include "host/geometry.h"

#include <cmath>

namespace host {

// Affine

Affine Affine::Rotation(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Affine{c, -s, s, c, 0, 0};
}

Affine Affine::Placement(Point origin, double angle, double scale, bool reflected) {
    return Scaling(scale, scale)
        .Then(reflected ? Scaling(-1.0, 1.0) : Affine{})
        .Then(Rotation(angle))
        .Then(Translation(origin.x, origin.y));
}

Affine Affine::Then(const Affine& a) const noexcept {
    return Affine{a.xx * xx + a.xy * yx,        a.xx * xy + a.xy * yy,
                  a.yx * xx + a.yy * yx,        a.yx * xy + a.yy * yy,
                  a.xx * dx + a.xy * dy + a.dx, a.yx * dx + a.yy * dy + a.dy};
}

Affine Affine::Inverted() const noexcept {
    const double det = Determinant();
    Affine inverse{yy / det, -xy / det, -yx / det, xx / det, 0, 0};
    inverse.dx = -(inverse.xx * dx + inverse.xy * dy);
    inverse.dy = -(inverse.yx * dx + inverse.yy * dy);
    return inverse;
}

// Matrix2d

bool Matrix2d::Valid() const noexcept {
    const double det = map_.Determinant();
    return builtValid_ && det != 0.0 && std::isfinite(det) && std::isfinite(map_.dx) &&
           std::isfinite(map_.dy);
}

const Matrix2d& ValidMatrixArgument(const Variant& value) {
    const ObjectPtr object = value.ToObject();
    if (!object) {
        platform::Raise(platform::err::kObjectNotSet);
    }
    const auto* matrix = dynamic_cast<const Matrix2d*>(object.get());
    if (!matrix) {
        platform::Raise(platform::err::kTypeMismatch);
    }
    if (!matrix->Valid()) {
        platform::Raise(platform::err::kInvalidCall);
    }
    return *matrix;
}

const MemberTable& Matrix2d::Members() const {
    static const MemberTable table =
        MembersOf<Matrix2d>("Matrix2d")
            .Get(
                "IsValid", [](Matrix2d& self, Args&) { return Variant(self.Valid()); }, 1)
            .Get("HasReflection",
                 [](Matrix2d& self, Args&) { return Variant(self.HasReflection()); })
            // (angle in radians, centre x, centre y): turns what the matrix maps about the centre.
            .Method("Rotate", 3,
                    [](Matrix2d& self, Args& args) {
                        const double cx = args[1].ToR8();
                        const double cy = args[2].ToR8();
                        self.map_ = self.map_.Then(Affine::Translation(-cx, -cy))
                                        .Then(Affine::Rotation(args[0].ToR8()))
                                        .Then(Affine::Translation(cx, cy));
                        return Variant();
                    })
            .Method("Inverse", 0,
                    [](Matrix2d& self, Args&) {
                        if (!self.Valid()) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        return ObjectValue(
                            std::make_shared<Matrix2d>(self.Journal(), self.map_.Inverted()));
                    })
            .Build();
    return table;
}

// Point2d

const MemberTable& Point2d::Members() const {
    static const MemberTable table =
        MembersOf<Point2d>("Point2d")
            .Get(
                "X", [](Point2d& self, Args&) { return Variant(self.at_.x); }, 1)
            .Put(
                "X", [](Point2d& self, const Variant& value) { self.at_.x = value.ToR8(); }, 1)
            .Get(
                "Y", [](Point2d& self, Args&) { return Variant(self.at_.y); }, 2)
            .Put(
                "Y", [](Point2d& self, const Variant& value) { self.at_.y = value.ToR8(); }, 2)
            .Method(
                "Clone", 0,
                [](Point2d& self, Args&) {
                    return ObjectValue(std::make_shared<Point2d>(self.Journal(), self.at_));
                },
                5)
            .Method("Set", 2,
                    [](Point2d& self, Args& args) {
                        self.at_ = Point{args[0].ToR8(), args[1].ToR8()};
                        return Variant();
                    })
            .Method("Transform", 1,
                    [](Point2d& self, Args& args) {
                        self.at_ = ValidMatrixArgument(args[0]).Map().Apply(self.at_);
                        return Variant();
                    })
            .Build();
    return table;
}

// BoxGeometry2d

const MemberTable& BoxGeometry2d::Members() const {
    static const MemberTable table =
        MembersOf<BoxGeometry2d>("BoxGeometry2d")
            // (x1, y1, x2, y2): two opposite corners, in any order.
            .Method(
                "DefineByRange", 4,
                [](BoxGeometry2d& self, Args& args) {
                    const double x1 = args[0].ToR8();
                    const double y1 = args[1].ToR8();
                    const double x2 = args[2].ToR8();
                    const double y2 = args[3].ToR8();
                    const Point low{std::fmin(x1, x2), std::fmin(y1, y2)};
                    const Point high{std::fmax(x1, x2), std::fmax(y1, y2)};
                    self.corners_ = {Point{low.x, high.y}, high, Point{high.x, low.y}, low};
                    return Variant();
                },
                14)
            .Method(
                "Transform", 1,
                [](BoxGeometry2d& self, Args& args) {
                    const Affine& map = ValidMatrixArgument(args[0]).Map();
                    for (Point& corner : self.corners_) {
                        corner = map.Apply(corner);
                    }
                    return Variant();
                },
                21)
            // Eight out doubles: x, y of each corner in order.
            .Method(
                "GetCorners", 8,
                [](BoxGeometry2d& self, Args& args) {
                    for (size_t index = 0; index < self.corners_.size(); ++index) {
                        args[2 * index] = self.corners_[index].x;
                        args[2 * index + 1] = self.corners_[index].y;
                    }
                    return Variant();
                },
                41)
            .Build();
    return table;
}

// LineGeometry2d

const MemberTable& LineGeometry2d::Members() const {
    static const MemberTable table = MembersOf<LineGeometry2d>("LineGeometry2d").Build();
    return table;
}

// GeometryServices

const MemberTable& GeometryServices::Members() const {
    static const MemberTable table =
        MembersOf<GeometryServices>("GeometryServices")
            .Method(
                "CreateBoxGeometry2d", 0,
                [](GeometryServices& self, Args&) {
                    return ObjectValue(std::make_shared<BoxGeometry2d>(self.Journal()));
                },
                5)
            .Method(
                "CreatePoint2d", 0,
                [](GeometryServices& self, Args&) {
                    return ObjectValue(std::make_shared<Point2d>(self.Journal()));
                },
                8)
            .Method("CreateMatrix2d", 0,
                    [](GeometryServices& self, Args&) {
                        return ObjectValue(std::make_shared<Matrix2d>(self.Journal()));
                    })
            .Method("CreateLineGeometry2d", 0,
                    [](GeometryServices& self, Args&) {
                        return ObjectValue(std::make_shared<LineGeometry2d>(self.Journal()));
                    })
            .Build();
    return table;
}

}  // namespace host
