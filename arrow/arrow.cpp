/*
 * Binds to a flow arrow through its smart label or its symbol, gives access to its orientation,
 * and turns a point near a connector into the arrow's place, curve parameter and angle there.
 * Initialise comes first: it fills the application, symbol, glue and proxy that the other members
 * read. ComputeAllignment takes its geometry from the CConnector it is given and refines one pair
 * of output coordinates by projection, vertex test and offset. Failures inside the accessors are
 * reported and leave a default value, so ComputeAllignment tells its caller of them through its
 * Outcome.
 */
#include "arrow/arrow.h"

#include "arrow/connector.h"
#include "services/procedure.h"

namespace orvex {

using platform::ObjectPtr;

void CArrow::Clear() {
    m_oSymbol = rad2d::Symbol2d();
    m_oIQVObject.reset();
    m_oGlue = rad2d::SmartLabel();
    m_oApp.reset();
}

std::string CArrow::QualifiedName(std::string_view text) const {
    return "CArrow." + std::string(text);
}

bool CArrow::Initialise(const std::shared_ptr<qv::IQVApp>& oApp, const ObjectPtr& oObject) {
    bool result = false;
    std::string progress;
    // progress is handed over by address and set before each step, so when the body stops early it
    // still names the step that was reached.
    const Outcome done = AttemptReporting("CArrow::Initialise", Help::None, false, &progress, [&] {
        Clear();
        progress = "Set m_oApp = oApp";
        m_oApp = oApp;
        progress = "If oObject.Type = igSmartLabel2d Then";
        const int32_t type = rad2d::DrawingObject(oObject).Type();
        if (type == rad2d::kTypeSmartLabel) {
            progress = "Set m_oGlue = oObject";
            m_oGlue = oObject;
            progress = "Set m_oSymbol = m_oGlue.DrawingObjects(1)";
            // Whatever it is: only a symbol has a flow-arrow proxy. A glue without a drawing
            // object binds no arrow.
            QuietForData([&] { m_oSymbol = m_oGlue.DrawingObjects().Item(1); });
        } else if (type == rad2d::kTypeSymbol) {
            progress = "Set m_oSymbol = oObject";
            m_oSymbol = oObject;
            progress = "Set m_oGlue = m_oSymbol.Parent";
            // A symbol outside a smart label is an arrow without a glue.
            QuietForData([&] {
                // The raise leaves only this quiet block, before m_oGlue is assigned: a symbol
                // whose parent is some other object keeps an empty glue and can still bind as an
                // arrow.
                const ObjectPtr parent = m_oSymbol.Parent();
                if (parent && rad2d::DrawingObject(parent).Type() != rad2d::kTypeSmartLabel) {
                    platform::Raise(platform::err::kTypeMismatch);
                }
                m_oGlue = parent;
            });
        }
        progress = "If Not m_oSymbol Is Nothing Then";
        if (m_oSymbol) {
            progress = "Set m_oIQVObject = m_oApp.ProxyFactory.NewProxyFromObject(m_oSymbol)";
            m_oIQVObject =
                platform::As<qv::IQVObject>(platform::Ref(platform::Ref(m_oApp).ProxyFactory())
                                                .NewProxyFromObject(m_oSymbol.Get()));
            progress = "If Not m_oIQVObject Is Nothing Then";
            if (m_oIQVObject) {
                progress = "If m_oIQVObject.ProxyType = eArrow Then";
                if (m_oIQVObject->ProxyType() == qv::kProxyTypeFlowArrow) {
                    progress = "Initialise = True";
                    result = true;
                }
            }
        }
        progress = "If Not Initialise Then";
        // A symbol can be found and still have no flow-arrow proxy; clearing here keeps a
        // half-bound adapter from passing for an arrow.
        if (!result) {
            progress = "Call Clear";
            Clear();
        }
        progress = "Exit Function";
    });
    // A failure skips the Clear at the end of the body, so the members set before it are dropped
    // here.
    if (done != Outcome::Made) {
        result = false;
        Clear();
    }
    return result;
}

std::shared_ptr<qv::IQVAnnotationItem> CArrow::IQVAnnotationItem() {
    std::shared_ptr<qv::IQVAnnotationItem> result;
    Report("Property Get CArrow::IQVAnnotationItem",
           [&] { result = platform::As<qv::IQVAnnotationItem>(m_oIQVObject); });
    return result;
}

std::shared_ptr<qv::IQVArrow> CArrow::IQVArrow() {
    std::shared_ptr<qv::IQVArrow> result;
    Report("Property Get CArrow::IQVArrow",
           [&] { result = platform::As<qv::IQVArrow>(m_oIQVObject); });
    return result;
}

// Can be empty although Initialise answered true, for a symbol that stands outside a smart label.
rad2d::SmartLabel CArrow::SmartLabel() {
    rad2d::SmartLabel result;
    Report("Property Get CArrow::SmartLabel", [&] { result = m_oGlue; });
    return result;
}

std::shared_ptr<qv::IQVObject> CArrow::IQVObject() {
    std::shared_ptr<qv::IQVObject> result;
    Report("Property Get CArrow::IQVObject", [&] { result = m_oIQVObject; });
    return result;
}

int32_t CArrow::Orientation() {
    int32_t orientation = 0;
    Report("CArrow::Property Get Orientation",
           [&] { orientation = platform::Ref(IQVArrow()).Orientation(); });
    return orientation;
}

void CArrow::Orientation(int32_t eRHS) {
    Report("CArrow::Property Let Orientation",
           [&] { platform::Ref(IQVArrow()).Orientation(eRHS); });
}

Outcome CArrow::ComputeAllignment(CConnector& oConnector, double x, double y, double& dOutX,
                                  double& dOutY, double& dparam, double& dAngle) {
    // Failures the arrow's and the connector's members report on the way count as the
    // computation's own: its outputs are not all computed then.
    const COutcomes record;
    Attempt("CArrow::ComputeAllignment", Help::None, [&] {
        // The order matters: the vertex test needs the projected point, not the pointer's, and the
        // angle needs the final dparam, which the vertex adjustment replaces.
        dparam = oConnector.ProjectPoint(x, y, dOutX, dOutY);
        const int32_t vertex = oConnector.VertexAtPoint(dOutX, dOutY, kArrowVertexTolerance);
        if (vertex > 0) {
            // The projected point may lie up to kArrowVertexTolerance away from the vertex;
            // starting from the exact vertex makes the offset that follows the same each time.
            oConnector.GetVertex(vertex, dOutX, dOutY);
            ComputeArrowPositionAdjustedForVertex(oConnector, vertex, dOutX, dOutY, dparam);
        }
        dAngle = oConnector.AngleAtParametricPoint(dparam);
        if (Orientation() == qv::kOrientAgainst) {
            dAngle = dAngle + mathHelper::kPi;
        }
    });
    return record.Worst();
}

// At a corner two segments meet, so the direction there is ambiguous; a point slightly inside one
// of them settles it. On a route (0,0), (10,0), (10,10), an arrow along the route at vertex 2
// takes the segment before it and lands on (9.9999,0); any other orientation takes the segment
// after it and lands on (10,0.0001).
void CArrow::ComputeArrowPositionAdjustedForVertex(CConnector& oConnector, int32_t lVertexIndex,
                                                   double& x, double& y, double& dparam) {
    const bool bBefore = Orientation() == qv::kOrientAlong;
    const rad2d::LineGeometry2d segment = oConnector.GetSegment(lVertexIndex, bBefore);
    // There is no segment before the first vertex or after the last; the arrow then stays on the
    // vertex itself, and the parameter is still computed from it.
    if (segment) {
        PointOnLineAtDistance(segment, x, y, kArrowVertexOffset, x, y);
    }
    const rad2d::LineStringGeometry2d geometry = oConnector.LineString().GetGeometry();
    geometry.GetParameterFromPoint(x, y, dparam);
}

// Finds the point by intersecting the line with a circle of the given radius around (x, y). The
// inputs are copies, so a caller may pass the same variables as inputs and outputs.
void CArrow::PointOnLineAtDistance(const rad2d::LineGeometry2d& oLine, double x, double y,
                                   double distance, double& outX, double& outY) {
    Report("CArrow::PointOnLineAtDistance", [&] {
        // Set first, so that without an intersection, or after a failure before the results are
        // read, the outputs hold the starting point.
        outX = x;
        outY = y;
        rad2d::CircleGeometry2d circle = GeometryServicesOf(m_oApp).CreateCircleGeometry2d();
        circle.DefineByCenterRadius(x, y, distance);
        int32_t count = 0;
        platform::VariantArray coordinates;
        platform::VariantArray flags;
        oLine.Intersect(circle, count, coordinates, flags);
        if (count > 0) {
            // The first intersection: elements 1 and 2.
            outX = coordinates.At(1).ToR8();
            outY = coordinates.At(2).ToR8();
        }
        circle = rad2d::CircleGeometry2d();
    });
}

}  // namespace orvex
