/*
 * Computes where a straight line or segment meets other geometry, and which of its points lies
 * nearest to a given point. Positions along a line are parameters, 0 at a and 1 at b, and the end
 * tests work on those rather than on coordinates. Crossings picks a branch by the object's runtime
 * type: line strings and boxes are split into segments for CrossLines, circles go to CrossCircle,
 * and a lone point is tested through FootOnLine. The functions keep no state, so each result
 * depends on the arguments alone.
 */
#include "host/intersect.h"

#include <algorithm>
#include <cmath>

#include "platform/error.h"

namespace host {

namespace {

// How far past an end a parameter may fall and still count as on a segment: rounding of
// crossings that lie exactly at a vertex.
constexpr double kEndSlack = 1e-12;

// The z part of the cross product: zero for parallel vectors or when either has no length, and its
// sign tells the direction of turn. Cross(1, 0, 0, 1) is 1.
double Cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

// An infinite line accepts every parameter, so callers must rule out a zero or non-finite divisor
// first.
bool Within(double t, bool infinite) {
    return infinite || (t >= -kEndSlack && t <= 1.0 + kEndSlack);
}

// An infinite line has no ends: crossing it at a or b is not a touch.
bool AtEnd(double t, bool infinite) {
    return !infinite && (std::fabs(t) <= kEndSlack || std::fabs(t - 1.0) <= kEndSlack);
}

void AddOnce(std::vector<Crossing>& crossings, const Crossing& crossing) {
    // Points are compared with ==, without a tolerance, and the crossing found first keeps its
    // touch flag.
    const bool met = std::any_of(crossings.begin(), crossings.end(),
                                 [&](const Crossing& c) { return c.at == crossing.at; });
    if (!met) {
        crossings.push_back(crossing);
    }
}

void AddAll(std::vector<Crossing>& crossings, const std::vector<Crossing>& more) {
    for (const Crossing& crossing : more) {
        AddOnce(crossings, crossing);
    }
}

}  // namespace

LineFoot FootOnLine(const LineSpan& line, Point p) {
    const double dx = line.b.x - line.a.x;
    const double dy = line.b.y - line.a.y;
    const double squared = dx * dx + dy * dy;
    double t = 0.0;
    if (squared > 0.0) {
        t = ((p.x - line.a.x) * dx + (p.y - line.a.y) * dy) / squared;
        if (!line.infinite) {
            // From (0,0) to (10,0) with p at (13,4), t is 1.3 and is clamped to 1, giving foot
            // (10,0) and distance 5. An infinite line keeps 1.3, giving foot (13,0) and distance
            // 4.
            t = std::clamp(t, 0.0, 1.0);
        }
    }
    const Point foot = PointOnLine(line, t);
    return LineFoot{std::hypot(p.x - foot.x, p.y - foot.y), t};
}

Point PointOnLine(const LineSpan& line, double param) {
    return Point{line.a.x + param * (line.b.x - line.a.x),
                 line.a.y + param * (line.b.y - line.a.y)};
}

std::vector<Crossing> CrossLines(const LineSpan& line, const LineSpan& other) {
    const double dx = line.b.x - line.a.x;
    const double dy = line.b.y - line.a.y;
    const double ex = other.b.x - other.a.x;
    const double ey = other.b.y - other.a.y;
    const double denominator = Cross(dx, dy, ex, ey);
    // Zero also covers overlapping collinear lines and lines without length, none of which yield a
    // crossing. The finite test stops overflowed or NaN coordinates before the divisions.
    if (denominator == 0.0 || !std::isfinite(denominator)) {
        return {};
    }
    const double qx = other.a.x - line.a.x;
    const double qy = other.a.y - line.a.y;
    // Solves line.a + t*d = other.a + s*e; crossing both sides with e removes s, and with d
    // removes t. For (0,0)-(4,0) and (1,-1)-(1,3) the denominator is 16 and both t and s are 4/16
    // = 0.25, which is the point (1,0).
    const double t = Cross(qx, qy, ex, ey) / denominator;
    const double s = Cross(qx, qy, dx, dy) / denominator;
    if (!Within(t, line.infinite) || !Within(s, other.infinite)) {
        return {};
    }
    // A crossing at an end of the other segment is that very end point.
    Point at = PointOnLine(line, t);
    // Two adjoining segments thereby report identical coordinates for their shared vertex, which
    // AddOnce needs to recognise the second one as a repeat.
    if (AtEnd(s, other.infinite)) {
        at = std::fabs(s) <= kEndSlack ? other.a : other.b;
    }
    return {Crossing{at, AtEnd(t, line.infinite) || AtEnd(s, other.infinite)}};
}

std::vector<Crossing> CrossCircle(const LineSpan& line, Point centre, double radius) {
    const double dx = line.b.x - line.a.x;
    const double dy = line.b.y - line.a.y;
    const double a = dx * dx + dy * dy;
    // Written as a negation so that NaN is turned away along with a line of no length.
    if (!(a > 0.0)) {
        return {};
    }
    const double fx = line.a.x - centre.x;
    const double fy = line.a.y - centre.y;
    const double b = 2.0 * (fx * dx + fy * dy);
    const double c = fx * fx + fy * fy - radius * radius;
    // Putting the line into the circle's equation gives a*t*t + b*t + c = 0. For (-2,0)-(2,0) and
    // a unit circle at the origin, a = 16, b = -16, c = 3 and the discriminant is 64, so t is 0.25
    // and 0.75: the points (-1,0) and (1,0).
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0 || !std::isfinite(discriminant)) {
        return {};
    }
    std::vector<Crossing> crossings;
    const double root = std::sqrt(discriminant);
    // As a is positive the smaller root comes first, so crossings run from a towards b. A tangent
    // gives the same root twice, and AddOnce keeps one.
    for (const double t : {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)}) {
        if (Within(t, line.infinite)) {
            AddOnce(crossings,
                    Crossing{PointOnLine(line, t), discriminant == 0.0 || AtEnd(t, line.infinite)});
        }
    }
    return crossings;
}

std::vector<Crossing> Crossings(const LineSpan& line, const ObjectPtr& geometry) {
    if (!geometry) {
        platform::Raise(platform::err::kObjectNotSet);
    }
    std::vector<Crossing> crossings;
    if (const auto* other = dynamic_cast<const LineGeometry2d*>(geometry.get())) {
        return CrossLines(line, LineSpan{other->Start(), other->End(), other->Infinite()});
    }
    if (const auto* string = dynamic_cast<const LineStringGeometry2d*>(geometry.get())) {
        const auto& vertices = string->Vertices();
        // Adding to index instead of subtracting from size() keeps an empty list from wrapping
        // round; fewer than two vertices give no crossings.
        for (size_t index = 0; index + 1 < vertices.size(); ++index) {
            AddAll(crossings, CrossLines(line, LineSpan{vertices[index], vertices[index + 1]}));
        }
        return crossings;
    }
    if (const auto* box = dynamic_cast<const BoxGeometry2d*>(geometry.get())) {
        const auto& corners = box->Corners();
        for (size_t index = 0; index < corners.size(); ++index) {
            // The modulo closes the outline: with four corners, the last segment runs from corner
            // 3 back to corner 0.
            AddAll(crossings, CrossLines(line, LineSpan{corners[index],
                                                        corners[(index + 1) % corners.size()]}));
        }
        return crossings;
    }
    if (const auto* circle = dynamic_cast<const CircleGeometry2d*>(geometry.get())) {
        return CrossCircle(line, circle->Centre(), circle->Radius());
    }
    if (const auto* point = dynamic_cast<const Point2d*>(geometry.get())) {
        // A point is met when it lies on the line (to rounding).
        const LineFoot foot = FootOnLine(line, point->At());
        // The tolerance grows with the coordinates, as rounding does, but never falls below 1e-12:
        // for a point at (1000, 5) it is 1e-9.
        const double scale = std::max({1.0, std::fabs(point->At().x), std::fabs(point->At().y)});
        if (foot.distance <= 1e-12 * scale) {
            crossings.push_back(Crossing{point->At(), true});
        }
        return crossings;
    }
    platform::Raise(platform::err::kTypeMismatch);
}

}  // namespace host
