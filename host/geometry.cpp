/*
 * Implements 2D geometry objects (points, lines, polylines, boxes, circles and matrices) whose
 * members are called by name with variant arguments. GeometryServices creates the objects and
 * hands them its own journal; callers then define them, transform them with a Matrix2d and ask for
 * distances, parameters or crossings. Results beyond the return value go back through argument
 * slots. Shapes keep plain coordinates and change in place, and their Transform members check the
 * matrix through ValidMatrixArgument before touching any coordinate. Bad input mostly ends in a
 * platform error, and the polyline arithmetic sits in free functions that know nothing of
 * variants.
 */
#include "host/geometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "host/flow.h"
#include "host/intersect.h"

namespace host {

namespace {

// Going through Variant keeps numbers in these descriptions in the same format as any other
// described variant.
std::string Shown(double value) {
    return Variant(value).Describe();
}

std::string Shown(Point p) {
    return "(" + Shown(p.x) + ", " + Shown(p.y) + ")";
}

// The dash goes in only once text is non-empty, so it separates points and never leads. No points
// give an empty string.
std::string Joined(const std::vector<Point>& points) {
    std::string text;
    for (const Point& p : points) {
        text += (text.empty() ? "" : "-") + Shown(p);
    }
    return text;
}

// std::hypot avoids the overflow or underflow that squaring very large or very small differences
// could cause.
double Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Writes a point into two out arguments.
void Out(Args& args, size_t first, Point p) {
    // The point takes two neighbouring slots, x first, so args must reach at least first + 1. With
    // first = 4, as in PointAtDistance, it fills args[4] and args[5].
    args[first] = p.x;
    args[first + 1] = p.y;
}

}  // namespace

// Affine

Affine Affine::Rotation(double angle) {
    // The angle is in radians, and a positive one turns the x axis towards the y axis: a quarter
    // turn takes (1, 0) to (0, 1).
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Affine{c, -s, s, c, 0, 0};
}

// The order of the steps matters. Scaling and mirroring happen about the local zero point, before
// the rotation, and the translation comes last so that origin is neither scaled nor turned. With
// origin (10, 0), a quarter turn, scale 2 and reflection, (1, 0) becomes (2, 0), then (-2, 0),
// then (0, -2), and ends at (10, -2).
Affine Affine::Placement(Point origin, double angle, double scale, bool reflected) {
    return Scaling(scale, scale)
        .Then(reflected ? Scaling(-1.0, 1.0) : Affine{})
        .Then(Rotation(angle))
        .Then(Translation(origin.x, origin.y));
}

// Applies this map first and a second, which as a matrix product is a times this. The order shows
// in the offset: a translation by (1, 0) followed by a quarter turn has offset (0, 1), while the
// quarter turn followed by the translation has offset (1, 0).
Affine Affine::Then(const Affine& a) const noexcept {
    return Affine{a.xx * xx + a.xy * yx,        a.xx * xy + a.xy * yy,
                  a.yx * xx + a.yy * yx,        a.yx * xy + a.yy * yy,
                  a.xx * dx + a.xy * dy + a.dx, a.yx * dx + a.yy * dy + a.dy};
}

// Divides by the determinant without testing it, so the map must be invertible; the Inverse member
// checks Valid first.
Affine Affine::Inverted() const noexcept {
    const double det = Determinant();
    Affine inverse{yy / det, -xy / det, -yx / det, xx / det, 0, 0};
    // The inverse has to undo the offset after undoing the linear part, so its own offset is the
    // old one sent through the inverted linear part and negated. For x' = 2x + 6 the factor is 0.5
    // and the offset -3, which gives x = 0.5x' - 3. These lines need the inverted coefficients
    // already in place.
    inverse.dx = -(inverse.xx * dx + inverse.xy * dy);
    inverse.dy = -(inverse.yx * dx + inverse.yy * dy);
    return inverse;
}

// Matrix2d

bool Matrix2d::Valid() const noexcept {
    // A NaN determinant passes the comparison with zero, which is why isfinite is needed as well.
    // The offsets are tested separately because they play no part in the determinant. builtValid_
    // can hold a matrix invalid even when its numbers are fine.
    const double det = map_.Determinant();
    return builtValid_ && det != 0.0 && std::isfinite(det) && std::isfinite(map_.dx) &&
           std::isfinite(map_.dy);
}

// Shared gate for the Transform members. Each kind of bad argument has its own error: no object,
// an object of another class, and a matrix that is not valid. The returned reference owns nothing,
// since the local pointer goes away on return, so use it only while the argument still holds the
// matrix.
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

// The table is built on the first call and shared by all matrices, so its functions must take
// their state from self. Because they are written inside a member function, they may reach private
// fields such as map_. The other Members functions here follow the same pattern.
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
                        // Moves the centre to the zero point, turns, and moves it back, all after
                        // what the matrix already does. Starting from the identity, a quarter turn
                        // about (1, 0) takes (2, 0) to (1, 0), then (0, 1), then (1, 1).
                        // builtValid_ is left alone, so rotating does not make an invalid matrix
                        // valid.
                        const double cx = args[1].ToR8();
                        const double cy = args[2].ToR8();
                        self.map_ = self.map_.Then(Affine::Translation(-cx, -cy))
                                        .Then(Affine::Rotation(args[0].ToR8()))
                                        .Then(Affine::Translation(cx, cy));
                        return Variant();
                    })
            .Method("Translate", 2,
                    [](Matrix2d& self, Args& args) {
                        // Replaces the whole map instead of adding to it as Rotate does, so an
                        // earlier rotation is lost; call Translate first when both are wanted. It
                        // also sets builtValid_, after which validity depends on the numbers
                        // alone.
                        self.map_ = Affine::Translation(args[0].ToR8(), args[1].ToR8());
                        self.builtValid_ = true;
                        return Variant();
                    })
            .Method("Inverse", 0,
                    [](Matrix2d& self, Args&) {
                        // Tested before inverting because Inverted divides by the determinant. The
                        // result is a new object on the same journal, and this matrix stays
                        // unchanged.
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
                    // The copy gets its own coordinates, so a later Set or Transform on either
                    // point does not move the other.
                    return ObjectValue(std::make_shared<Point2d>(self.Journal(), self.at_));
                },
                5)
            .Method("Set", 2,
                    [](Point2d& self, Args& args) {
                        // Both values are converted before the assignment, so if the second fails
                        // the point keeps its old position.
                        self.at_ = Point{args[0].ToR8(), args[1].ToR8()};
                        return Variant();
                    })
            .Method("Transform", 1,
                    [](Point2d& self, Args& args) {
                        self.at_ = ValidMatrixArgument(args[0]).Map().Apply(self.at_);
                        return Variant();
                    })
            .Get("Type", [](Point2d&, Args&) { return Variant(kTypePointGeometry); })
            // (x, y, out param): the distance to the point; its parameter is 0.
            .Method("MinDistanceFromPoint", 3,
                    [](Point2d& self, Args& args) {
                        // Runs before the arguments are read or written, so a failure here leaves
                        // the out parameter untouched.
                        self.CheckMeasurable();
                        const Point p{args[0].ToR8(), args[1].ToR8()};
                        args[2] = 0.0;
                        return Variant(Distance(self.at_, p));
                    })
            // (param, out x, out y): the point itself, whatever the parameter.
            .Method("GetPointFromParameter", 3,
                    [](Point2d& self, Args& args) {
                        Out(args, 1, self.at_);
                        return Variant();
                    })
            .Build();
    return table;
}

// Polylines

NearestPoint NearestOnPolyline(const std::vector<Point>& vertices, Point p) {
    if (vertices.empty()) {
        throw std::invalid_argument("a polyline without vertices has no nearest point");
    }
    // Starting from the first vertex also answers for a polyline of one vertex, where the loop
    // does not run.
    NearestPoint best{Distance(vertices.front(), p), 0.0};
    for (size_t index = 0; index + 1 < vertices.size(); ++index) {
        const Point a = vertices[index];
        const Point b = vertices[index + 1];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double squared = dx * dx + dy * dy;
        double t = 0.0;
        // A repeated vertex makes a segment of length zero. Leaving t at 0 measures to that vertex
        // and avoids dividing by zero.
        if (squared > 0.0) {
            // Clamping keeps the foot on the segment, so a point beyond an end is measured to that
            // end vertex.
            t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0);
        }
        const double distance = Distance(Point{a.x + t * dx, a.y + t * dy}, p);
        // Strictly less, so on a tie the earlier place along the polyline wins.
        if (distance < best.distance) {
            best = NearestPoint{distance, static_cast<double>(index) + t};
        }
    }
    return best;
}

// Reverses the parameter scheme of NearestOnPolyline: the whole part picks the segment and the
// rest is the fraction along it. On (0, 0), (10, 0), (10, 10) the parameter 1.5 gives (10, 5).
std::optional<Point> PolylinePoint(const std::vector<Point>& vertices, double param) {
    // Converted to double before subtracting, because an unsigned size of 0 minus 1 would wrap
    // round.
    const double last = static_cast<double>(vertices.size()) - 1.0;
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (vertices.empty() || !(param >= 0.0 && param <= last)) {
        return std::nullopt;
    }
    // One vertex has no segment to interpolate; without this return, last - 1 would be -1 and be
    // used as an index.
    if (vertices.size() == 1) {
        return vertices.front();
    }
    // The cap matters only at the very end. With three vertices and parameter 2, floor gives 2 but
    // the last segment is 1, so t becomes 1 and the result is the last vertex, with no read past
    // the end.
    const double segment = std::min(std::floor(param), last - 1.0);
    const double t = param - segment;
    const Point a = vertices[static_cast<size_t>(segment)];
    const Point b = vertices[static_cast<size_t>(segment) + 1];
    return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// LineStringGeometry2d

const MemberTable& LineStringGeometry2d::Members() const {
    static const MemberTable table =
        MembersOf<LineStringGeometry2d>("LineStringGeometry2d")
            .Get("Type",
                 [](LineStringGeometry2d&, Args&) { return Variant(kTypeLineStringGeometry); })
            .Get("VertexCount",
                 [](LineStringGeometry2d& self, Args&) { return CountOf(self.vertices_.size()); })
            // (i, out x, out y), i from 1.
            .Method("GetVertex", 3,
                    [](LineStringGeometry2d& self, Args& args) {
                        // A failing index raises before Out runs, so the out arguments are then
                        // left alone.
                        Out(args, 1, ItemAt(self.vertices_, args[0]));
                        return Variant();
                    })
            .Method("AddVertex", 2,
                    [](LineStringGeometry2d& self, Args& args) {
                        self.vertices_.push_back(Point{args[0].ToR8(), args[1].ToR8()});
                        return Variant();
                    })
            // (count, array of x, y pairs): the polyline of the array's first count points; 13
            // for anything but an array, 9 when the array holds fewer.
            .Method("DefineByPoints", 2,
                    [](LineStringGeometry2d& self, Args& args) {
                        const int32_t count = args[0].ToI4();
                        // Fetched before count is tested, so with a non-array and a negative count
                        // together the array error is the one raised.
                        const platform::VariantArray& array = args[1].ToArray();
                        if (count < 0) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        // Filled on the side and moved in only when complete, so a short array or
                        // a value that does not convert leaves the old vertices in place. A count
                        // of 0 is accepted and empties the polyline.
                        std::vector<Point> vertices;
                        for (int32_t i = 0; i < count; ++i) {
                            // Pairs are counted from the array's own lower bound. With a lower
                            // bound of 1, point 0 is read from elements 1 and 2, and point 1 from
                            // 3 and 4.
                            const int32_t at = array.lowerBound + 2 * i;
                            vertices.push_back(Point{array.At(at).ToR8(), array.At(at + 1).ToR8()});
                        }
                        self.vertices_ = std::move(vertices);
                        return Variant();
                    })
            .Method("Transform", 1,
                    [](LineStringGeometry2d& self, Args& args) {
                        // The matrix is checked once, before the loop, so an invalid one cannot
                        // leave the polyline half transformed. An empty polyline still needs a
                        // valid matrix.
                        const Affine& map = ValidMatrixArgument(args[0]).Map();
                        for (Point& vertex : self.vertices_) {
                            vertex = map.Apply(vertex);
                        }
                        return Variant();
                    })
            // (out x1, out y1, out x2, out y2): the first and the last vertex.
            .Method("GetEndPoints", 4,
                    [](LineStringGeometry2d& self, Args& args) {
                        // front and back must not be called on an empty vector. With a single
                        // vertex both ends are that vertex.
                        if (self.vertices_.empty()) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        Out(args, 0, self.vertices_.front());
                        Out(args, 2, self.vertices_.back());
                        return Variant();
                    })
            .Method("MinDistanceFromPoint", 3,
                    [](LineStringGeometry2d& self, Args& args) {
                        self.CheckMeasurable();
                        // NearestOnPolyline would throw std::invalid_argument for an empty
                        // polyline; testing here gives the caller a platform error instead.
                        if (self.vertices_.empty()) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        const NearestPoint nearest = NearestOnPolyline(
                            self.vertices_, Point{args[0].ToR8(), args[1].ToR8()});
                        args[2] = nearest.param;
                        return Variant(nearest.distance);
                    })
            .Method("GetPointFromParameter", 3,
                    [](LineStringGeometry2d& self, Args& args) {
                        const auto point = PolylinePoint(self.vertices_, args[0].ToR8());
                        // One test covers a parameter outside the range, NaN and a polyline
                        // without vertices, since PolylinePoint returns nothing for all three.
                        if (!point) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        Out(args, 1, *point);
                        return Variant();
                    })
            // The members the flow arrows use.
            .Method("GetNormal", 1,
                    [](LineStringGeometry2d& self, Args& args) {
                        return ObjectValue(std::make_shared<Vector2d>(
                            self.Journal(), PolylineNormal(self.vertices_, args[0].ToR8())));
                    })
            .Method("GetParameterFromPoint", 3,
                    [](LineStringGeometry2d& self, Args& args) {
                        // The parameter goes back only through the third argument, and the return
                        // value is empty, unlike MinDistanceFromPoint, which returns a distance as
                        // well.
                        if (self.vertices_.empty()) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        args[2] = PolylineParameter(self.vertices_,
                                                    Point{args[0].ToR8(), args[1].ToR8()});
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
                    // Sorting the coordinates makes the corner order independent of how the range
                    // was given: low x with high y, then high, then high x with low y, then low.
                    // The range (5, 1, 2, 7) gives (2, 7), (5, 7), (5, 1), (2, 1). GetCorners and
                    // DescribeGeometry hand the corners out in this order.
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
                    // Each corner is mapped by itself, so a turned box stays turned instead of
                    // becoming a new upright range. The corners keep their order, but after a
                    // rotation the first need no longer be the one with low x and high y.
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
                    // Corner index fills slots 2 * index and 2 * index + 1, so the third corner
                    // lands in args[4] and args[5].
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
    static const MemberTable table =
        MembersOf<LineGeometry2d>("LineGeometry2d")
            .Method("DefineBy2Points", 4,
                    [](LineGeometry2d& self, Args& args) {
                        self.start_ = Point{args[0].ToR8(), args[1].ToR8()};
                        self.end_ = Point{args[2].ToR8(), args[3].ToR8()};
                        return Variant();
                    })
            // (x, y, angle in radians counter-clockwise, length).
            .Method("DefineByPointAngleLength", 4,
                    [](LineGeometry2d& self, Args& args) {
                        // All four values are converted before a field changes, so a failed
                        // conversion leaves the line as it was. From (1, 1) with a quarter-turn
                        // angle and length 3, the end is (1, 4). A negative length puts the end on
                        // the opposite side.
                        const double angle = args[2].ToR8();
                        const double length = args[3].ToR8();
                        self.start_ = Point{args[0].ToR8(), args[1].ToR8()};
                        self.end_ = Point{self.start_.x + length * std::cos(angle),
                                          self.start_.y + length * std::sin(angle)};
                        return Variant();
                    })
            .Method("GetStartPoint", 2,
                    [](LineGeometry2d& self, Args& args) {
                        Out(args, 0, self.start_);
                        return Variant();
                    })
            .Method("GetEndPoint", 2,
                    [](LineGeometry2d& self, Args& args) {
                        Out(args, 0, self.end_);
                        return Variant();
                    })
            .Method("Transform", 1,
                    [](LineGeometry2d& self, Args& args) {
                        // Only the two ends are mapped; infinite_ stays as set.
                        const Affine& map = ValidMatrixArgument(args[0]).Map();
                        self.start_ = map.Apply(self.start_);
                        self.end_ = map.Apply(self.end_);
                        return Variant();
                    })
            .Method("PointAtDistance", 6,
                    [](LineGeometry2d& self, Args& args) {
                        // Drops the reference point (args 0 and 1) onto the line, then moves by
                        // args[2] towards the end when args[3] is true and towards the start when
                        // false. On (0, 0)-(10, 0) with reference (3, 4) and distance 2 the result
                        // is (5, 0) or (1, 0). Nothing limits it to the segment, whatever
                        // infinite_ says.
                        const double dx = self.end_.x - self.start_.x;
                        const double dy = self.end_.y - self.start_.y;
                        const double length = std::hypot(dx, dy);
                        // A line of length zero has no direction to divide out. The negated form
                        // also catches a NaN length.
                        if (!(length > 0.0 && std::isfinite(length))) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        const double ux = dx / length;
                        const double uy = dy / length;
                        const Point ref{args[0].ToR8(), args[1].ToR8()};
                        // Dot product with the unit direction: the signed distance from the start
                        // to the foot of the reference point, negative when the foot lies before
                        // the start.
                        const double along =
                            (ref.x - self.start_.x) * ux + (ref.y - self.start_.y) * uy;
                        const double distance = args[3].ToBool() ? args[2].ToR8() : -args[2].ToR8();
                        Out(args, 4,
                            Point{self.start_.x + (along + distance) * ux,
                                  self.start_.y + (along + distance) * uy});
                        return Variant();
                    })
            // The members the flow arrows use.
            .Get("Angle",
                 [](LineGeometry2d& self, Args&) {
                     // atan2 answers between -pi and pi, so negative angles get a full turn added;
                     // std::acos(-1.0) is pi. A line pointing straight down gives -pi/2 and is
                     // reported as 3pi/2, about 4.71.
                     const double angle =
                         std::atan2(self.end_.y - self.start_.y, self.end_.x - self.start_.x);
                     return Variant(angle < 0.0 ? angle + 2.0 * std::acos(-1.0) : angle);
                 })
            .Get("Infinite", [](LineGeometry2d& self, Args&) { return Variant(self.infinite_); })
            .Put("Infinite", [](LineGeometry2d& self,
                                const Variant& value) { self.infinite_ = value.ToBool(); })
            // (x, y, out param): the distance, and the foot point's parameter.
            .Method("MinDistanceFromPoint", 3,
                    [](LineGeometry2d& self, Args& args) {
                        const LineFoot foot =
                            FootOnLine(LineSpan{self.start_, self.end_, self.infinite_},
                                       Point{args[0].ToR8(), args[1].ToR8()});
                        args[2] = foot.param;
                        return Variant(foot.distance);
                    })
            // (param, out x, out y); off a bounded line's ends fails with 5.
            .Method("GetPointFromParameter", 3,
                    [](LineGeometry2d& self, Args& args) {
                        const double param = args[0].ToR8();
                        // An infinite line takes any finite parameter, a bounded one only 0 to 1
                        // with both ends included. NaN and infinities are refused for both.
                        if (!std::isfinite(param) ||
                            (!self.infinite_ && !(param >= 0.0 && param <= 1.0))) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        Out(args, 1,
                            PointOnLine(LineSpan{self.start_, self.end_, self.infinite_}, param));
                        return Variant();
                    })
            // (geometry, out count, out coordinates, out flags).
            .Method("Intersect", 4,
                    [](LineGeometry2d& self, Args& args) {
                        // Each crossing adds two coordinates but one flag, so the arrays differ in
                        // length: crossing i, counted from 0, has its x at item 2 * i and its flag
                        // at item i.
                        const std::vector<Crossing> crossings = Crossings(
                            LineSpan{self.start_, self.end_, self.infinite_}, args[0].ToObject());
                        platform::VariantArray coordinates{1, {}};
                        platform::VariantArray flags{1, {}};
                        for (const Crossing& crossing : crossings) {
                            coordinates.items.emplace_back(crossing.at.x);
                            coordinates.items.emplace_back(crossing.at.y);
                            flags.items.emplace_back(crossing.touch);
                        }
                        // The count is the number of coordinates, not of crossings: two crossings
                        // report 4 when countSurplus_ is 0, and a surplus shifts the reported
                        // number without changing the arrays. It has to be taken before
                        // coordinates is moved from on the next step.
                        args[1] =
                            static_cast<int32_t>(coordinates.items.size()) + self.countSurplus_;
                        args[2] = std::move(coordinates);
                        args[3] = std::move(flags);
                        return Variant();
                    })
            .Build();
    return table;
}

// CircleGeometry2d

const MemberTable& CircleGeometry2d::Members() const {
    static const MemberTable table =
        MembersOf<CircleGeometry2d>("CircleGeometry2d")
            .Method("DefineByCenterRadius", 3,
                    [](CircleGeometry2d& self, Args& args) {
                        self.centre_ = Point{args[0].ToR8(), args[1].ToR8()};
                        self.radius_ = args[2].ToR8();
                        return Variant();
                    })
            .Method("GetCenterPoint", 2,
                    [](CircleGeometry2d& self, Args& args) {
                        Out(args, 0, self.centre_);
                        return Variant();
                    })
            .Get("Radius", [](CircleGeometry2d& self, Args&) { return Variant(self.radius_); })
            .Build();
    return table;
}

// Tries the known shapes one after another and falls back to the object's own DescribeSelf, so a
// new geometry class still gets a text before it has a branch here. Matrices take that fallback
// too. A null pointer is answered first, since the last line dereferences it.
std::string DescribeGeometry(const ObjectPtr& geometry) {
    if (!geometry) {
        return "Nothing";
    }
    if (const auto* point = dynamic_cast<const Point2d*>(geometry.get())) {
        return "Point2d " + Shown(point->At());
    }
    if (const auto* line = dynamic_cast<const LineGeometry2d*>(geometry.get())) {
        return "LineGeometry2d " + Shown(line->Start()) + "-" + Shown(line->End());
    }
    if (const auto* string = dynamic_cast<const LineStringGeometry2d*>(geometry.get())) {
        return "LineStringGeometry2d " + Joined(string->Vertices());
    }
    if (const auto* box = dynamic_cast<const BoxGeometry2d*>(geometry.get())) {
        // Joined takes a vector, so the corners are copied into a temporary one.
        return "BoxGeometry2d " +
               Joined(std::vector<Point>(box->Corners().begin(), box->Corners().end()));
    }
    if (const auto* circle = dynamic_cast<const CircleGeometry2d*>(geometry.get())) {
        return "CircleGeometry2d " + Shown(circle->Centre()) + " r " + Shown(circle->Radius());
    }
    return geometry->DescribeSelf();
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
                        // The surplus is handed over at creation, while the concrete type is still
                        // known, and Intersect later adds it to its count. The line receives the
                        // value intersectSurplus_ has at this moment.
                        auto line = std::make_shared<LineGeometry2d>(self.Journal());
                        line->SetIntersectCountSurplus(self.intersectSurplus_);
                        return ObjectValue(line);
                    })
            .Method("CreateLineStringGeometry2d", 0,
                    [](GeometryServices& self, Args&) {
                        return ObjectValue(std::make_shared<LineStringGeometry2d>(self.Journal()));
                    })
            .Method("CreateCircleGeometry2d", 0,
                    [](GeometryServices& self, Args&) {
                        return ObjectValue(std::make_shared<CircleGeometry2d>(self.Journal()));
                    })
            .Build();
    return table;
}

}  // namespace host
