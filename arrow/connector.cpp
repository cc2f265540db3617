/*
 * Answers where a point falls on a connector's route, which vertex or segment is there and which
 * way the route or its flow runs. Initialise binds the connector and its proxy; the geometric
 * members then start from LineString or RouteGeometry, while the flow direction comes from the
 * proxy. Most of the work runs inside Handled, which reports a failure and lets the member answer
 * its default, so a caller that must tell a default from a real answer needs an outcome record
 * open around the calls.
 */
#include "arrow/connector.h"

#include "services/geometry.h"
#include "services/procedure.h"

namespace orvex {

using platform::ObjectPtr;

// Nothing is caught here: a failure goes to the member that asked, and is reported under that
// member's name.
rad2d::GeometryServices GeometryServicesOf(const std::shared_ptr<qv::IQVApp>& app) {
    const platform::Dispatch graphics(platform::Ref(app).GraphicsApplication());
    return graphics.GetProperty(platform::Member{"GeometryServices"}).ToObject();
}

template <class Body>
bool CConnector::Handled(std::string_view procedure, bool flag, Body&& body,
                         const std::string* progress) {
    // The bool merges every outcome other than Made; the difference between them remains only in
    // the open records.
    return AttemptReporting(procedure, Help::None, flag, progress, body) == Outcome::Made;
}

// The flags m_bAlreadyDirected and m_bArrowDropped are left alone, so they outlive Terminate and a
// new Initialise until their setters change them.
void CConnector::Clear() {
    m_oConnector = rad2d::Connector();
    m_oIQVObject.reset();
    m_oApp.reset();
}

std::string CConnector::QualifiedName(std::string_view text) const {
    return "CConnector." + std::string(text);
}

bool CConnector::Initialise(const std::shared_ptr<qv::IQVApp>& oApp, const ObjectPtr& oConnector) {
    bool result = false;
    Handled("CConnector::Initialise", true, [&] {
        Clear();
        m_oApp = oApp;
        const int32_t type = rad2d::DrawingObject(oConnector).Type();
        if (type == rad2d::kTypeLineString) {
            const ObjectPtr parent = rad2d::DrawingObject(oConnector).Parent();
            // A route without a parent passes this test and leaves m_oConnector empty; only a
            // parent of another type raises.
            if (parent && rad2d::DrawingObject(parent).Type() != rad2d::kTypeConnector) {
                platform::Raise(platform::err::kTypeMismatch);
            }
            m_oConnector = parent;
        } else if (type == rad2d::kTypeConnector) {
            m_oConnector = oConnector;
        }
        const ObjectPtr proxy = platform::Ref(platform::Ref(m_oApp).ProxyFactory())
                                    .NewProxyFromObject(m_oConnector.Get());
        m_oIQVObject = platform::As<qv::IQVObject>(proxy);
        // The answer is the one sign of a usable binding: on false, m_oApp and m_oConnector may
        // already be set, so callers must go by the result and not by what the adapter holds.
        result = m_oIQVObject && m_oIQVObject->ProxyType() == qv::kProxyTypeConnector;
    });
    return result;
}

rad2d::LineString2d CConnector::LineString() const {
    return rad2d::LineString2d(m_oConnector.LineString());
}

// Not wrapped in Handled, so that a failure to read the route ends the calling member's body
// instead of handing it an empty geometry.
rad2d::LineStringGeometry2d CConnector::RouteGeometry() const {
    return LineString().GetGeometry();
}

std::shared_ptr<qv::IQVConnector> CConnector::IQVConnector() {
    std::shared_ptr<qv::IQVConnector> result;
    Handled("Property Get CConnector::IQVConnector", false,
            [&] { result = platform::As<qv::IQVConnector>(m_oIQVObject); });
    return result;
}

std::shared_ptr<qv::IQVObject> CConnector::IQVObject() {
    std::shared_ptr<qv::IQVObject> result;
    Handled("Property Get CConnector::IQVObject", false, [&] { result = m_oIQVObject; });
    return result;
}

// The point is taken by value, so writing the outputs cannot disturb the search even when they are
// the caller's own x and y. For a straight route from (0,0) to (10,0), the point (4,3) gives
// (4,0).
double CConnector::ProjectPoint(double x, double y, double& AdjustedX, double& AdjustedY) {
    double param = 0.0;
    Handled("CConnector::ProjectPoint", false, [&] {
        const rad2d::LineStringGeometry2d geometry = RouteGeometry();
        double found = 0.0;
        geometry.MinDistanceFromPoint(x, y, found);
        geometry.GetPointFromParameter(found, AdjustedX, AdjustedY);
        // Assigned last: a failure in either geometry call answers 0.
        param = found;
    });
    return param;
}

double CConnector::FlowAngleAtParametricPoint(double dparam) {
    double angle = 0.0;
    Handled("CConnector::FlowAngleAtParametricPoint", false, [&] {
        angle = AngleAtParametricPoint(dparam);
        if (FlowDirection() == qv::kFlowReverse) {
            angle += mathHelper::kPi;
        }
        // Adding the half turn can pass a full one: a route angle of 3·PI/2 becomes 5·PI/2 and is
        // brought back to PI/2.
        angle = Geometry::NormalizeAngle(angle);
    });
    return angle;
}

double CConnector::AngleAtParametricPoint(double dparam) {
    double angle = 0.0;
    std::string progress;
    Handled(
        "CConnector::AngleAtParametricPoint", false,
        [&] {
            progress = "Set oLineGeom = LineString.GetGeometry()";
            const rad2d::LineStringGeometry2d geometry = RouteGeometry();
            progress = "Set oVector = oLineGeom.GetNormal(dparam)";
            const rad2d::Vector2d normal = geometry.GetNormal(dparam);
            progress = "AngleAtParametricPoint = oVector.Angle - (PI / 2)";
            // The normal stands a quarter turn ahead of the route's direction, so that quarter is
            // taken off. A normal at PI/2 gives 0; a normal at 0 gives -PI/2, which normalizing
            // turns into 3·PI/2.
            angle = normal.Angle() - (mathHelper::kPi / 2);
            progress = "AngleAtParametricPoint = NormalizeAngle(AngleAtParametricPoint)";
            angle = Geometry::NormalizeAngle(angle);
            progress = "Exit Function";
        },
        &progress);
    return angle;
}

void CConnector::PointFromParameter(double dparam, double& x, double& y) {
    Handled("CConnector::PointFromParameter", false,
            [&] { RouteGeometry().GetPointFromParameter(dparam, x, y); });
}

int32_t CConnector::VertexAtPoint(double x, double y, double dDistTol) {
    int32_t result = -1;
    Handled("CConnector::VertexAtPoint", false, [&] {
        // Comparing squares spares a root for each vertex; a tolerance of 0.0005 becomes a limit
        // of 0.00000025.
        const double limit = dDistTol * dDistTol;
        const rad2d::LineStringGeometry2d geometry = RouteGeometry();
        const int32_t count = geometry.VertexCount();
        for (int32_t index = 1; index <= count; ++index) {
            double vx = 0.0;
            double vy = 0.0;
            geometry.GetVertex(index, vx, vy);
            if (Geometry::SquareOfDistanceBetweenPoints(x, y, vx, vy) <= limit) {
                // The search stops at the lowest index in range, even if a later vertex is nearer.
                // A failure leaves -1, the same answer as no match.
                result = index;
                return;
            }
        }
    });
    return result;
}

void CConnector::GetVertex(int32_t lVertexIndex, double& x, double& y) {
    Handled("CConnector::GetVertex", true, [&] { LineString().GetVertex(lVertexIndex, x, y); });
}

rad2d::LineGeometry2d CConnector::GetSegment(int32_t lVertexIndex, bool bBefore) {
    rad2d::LineGeometry2d result;
    Handled("CConnector::GetSegment", false,
            [&] { result = GetSegmentFromLineString(RouteGeometry(), lVertexIndex, bBefore); });
    return result;
}

rad2d::LineGeometry2d CConnector::GetSegmentFromLineString(
    const rad2d::LineStringGeometry2d& geometry, int32_t lVertexIndex, bool bBefore) {
    rad2d::LineGeometry2d result;
    Handled("CConnector::GetSegmentFromLineString", false, [&] {
        // The segment joins two neighbouring vertices, lower index first, which gives it the
        // route's direction. With three vertices, vertex 3 gives 2 to 3 before it; after it would
        // need vertex 4, so the result stays empty, as it does before vertex 1, where first is 0.
        const int32_t first = bBefore ? lVertexIndex - 1 : lVertexIndex;
        const int32_t second = bBefore ? lVertexIndex : lVertexIndex + 1;
        if (second > geometry.VertexCount() || first < 1) {
            return;
        }
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        geometry.GetVertex(first, x1, y1);
        geometry.GetVertex(second, x2, y2);
        const rad2d::LineGeometry2d segment = GeometryServicesOf(m_oApp).CreateLineGeometry2d();
        segment.DefineBy2Points(x1, y1, x2, y2);
        // Handed over only once both end points are defined, so a failure on the way answers no
        // segment rather than an undefined one.
        result = segment;
    });
    return result;
}

double CConnector::AngleOfSegment(int32_t lVertexIndex, bool bPreferenceBefore) {
    double angle = 0.0;
    Handled("CConnector::AngleOfSegment", false, [&] {
        rad2d::LineGeometry2d segment =
            GetSegmentFromLineString(RouteGeometry(), lVertexIndex, bPreferenceBefore);
        // At an end of the route the preferred side may not exist: vertex 1 with a preference for
        // before falls back to the segment from 1 to 2.
        if (!segment) {
            segment = GetSegmentFromLineString(RouteGeometry(), lVertexIndex, !bPreferenceBefore);
        }
        if (segment) {
            angle = segment.Angle();
        }
    });
    return angle;
}

int32_t CConnector::FlowDirection() {
    // Stays 0 when the proxy cannot be read.
    int32_t direction = 0;
    Handled("CConnector::FlowDirection", false, [&] {
        direction = platform::Ref(platform::As<qv::IQVConnector>(m_oIQVObject)).FlowDirection();
    });
    return direction;
}

}  // namespace orvex
