// Where a line of the geometry library meets other geometries, and how far a point lies from
// it: the plain computations behind LineGeometry2d's MinDistanceFromPoint and Intersect.
#pragma once

#include <vector>

#include "host/geometry.h"

namespace host {

// A line from a to b: the segment between them, or the whole line through them when infinite.
struct LineSpan {
    Point a{};
    Point b{};
    bool infinite = false;
};

// Where two geometries meet; touch: they only touch there (a tangent, or an end of a segment).
struct Crossing {
    Point at{};
    bool touch = false;
};

// The nearest point of the line to p: its distance and its parameter (0 at a, 1 at b). A line
// whose two points coincide is measured from a, at parameter 0.
struct LineFoot {
    double distance = 0.0;
    double param = 0.0;
};
LineFoot FootOnLine(const LineSpan& line, Point p);
Point PointOnLine(const LineSpan& line, double param);

// The crossings of the line with another line, a circle's curve, or the geometry an object is
// (LineGeometry2d, LineStringGeometry2d, BoxGeometry2d, CircleGeometry2d, Point2d), in order
// along that geometry; a point met twice (a vertex, a box corner) counts once. Parallel lines
// never cross. Nothing fails with 91, any other object with 13.
std::vector<Crossing> CrossLines(const LineSpan& line, const LineSpan& other);
std::vector<Crossing> CrossCircle(const LineSpan& line, Point centre, double radius);
std::vector<Crossing> Crossings(const LineSpan& line, const ObjectPtr& geometry);

}  // namespace host
