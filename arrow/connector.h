// The connector adapter: how the flow-arrow code sees one connector of the document, its route
// (a line string, read anew on every call, so each answer describes the route as it is now)
// and the connector's object-model proxy. It answers the geometric questions a flow arrow asks
// of its route and changes the connector's flow direction with the arrows on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objectmodel.h"
#include "platform/rad2d.h"
#include "services/math_helper.h"
#include "services/recovery.h"

namespace orvex {

class CArrow;

// The geometry services of the drawing application behind the object model, reached by name.
rad2d::GeometryServices GeometryServicesOf(const std::shared_ptr<qv::IQVApp>& app);

class CConnector {
  public:
    CConnector() = default;
    ~CConnector() = default;
    CConnector(const CConnector&) = delete;
    CConnector& operator=(const CConnector&) = delete;

    bool AlreadyDirected() const noexcept { return m_bAlreadyDirected; }
    void AlreadyDirected(bool bAlreadyDirected) noexcept { m_bAlreadyDirected = bAlreadyDirected; }
    bool ArrowDropped() const noexcept { return m_bArrowDropped; }
    void ArrowDropped(bool bArrowDropped) noexcept { m_bArrowDropped = bArrowDropped; }

    // Binds the adapter to a connector, given it or its route; true when it has a connector
    // proxy. A false answer keeps what was bound.
    bool Initialise(const std::shared_ptr<qv::IQVApp>& oApp, const platform::ObjectPtr& oConnector);
    void Terminate() { Clear(); }
    // The route; fails when the adapter is not bound.
    rad2d::LineString2d LineString() const;
    std::shared_ptr<qv::IQVConnector> IQVConnector();
    rad2d::Connector Connector() const { return m_oConnector; }
    std::shared_ptr<qv::IQVObject> IQVObject();

    // The route's point nearest to (x, y), written to the outputs (which may be the caller's
    // x and y), and its curve parameter.
    double ProjectPoint(double x, double y, double& AdjustedX, double& AdjustedY);
    // The direction of the flow at a parameter: the route's, a half turn more for a reverse
    // flow; in [0, 2·PI).
    double FlowAngleAtParametricPoint(double dparam);
    // The direction of the route at a parameter, in [0, 2·PI).
    double AngleAtParametricPoint(double dparam);
    void PointFromParameter(double dparam, double& x, double& y);
    // The first vertex (from 1) within the tolerance of the point, or -1.
    int32_t VertexAtPoint(double x, double y, double dDistTol);
    // The direction of the segment before (or after) a vertex, the other one when there is
    // none on that side; 0 without either.
    double AngleOfSegment(int32_t lVertexIndex, bool bPreferenceBefore);
    // The segment before or after a vertex, directed along the route; none past either end.
    rad2d::LineGeometry2d GetSegment(int32_t lVertexIndex, bool bBefore);
    void GetVertex(int32_t lVertexIndex, double& x, double& y);
    int32_t FlowDirection();

    // Writes a new flow direction and brings every arrow on the route along with it,
    // recording the change in the transaction when one is given.
    void ChangeFlowDirection(int32_t eNewDirection,
                             const std::shared_ptr<qv::IQVTransaction>& objTransaction);
    void UpdateAllArrows(int32_t ePrevDirection, int32_t eNewDirection,
                         const std::shared_ptr<qv::IQVTransaction>& objTransaction);

  private:
    void Clear();
    rad2d::LineGeometry2d GetSegmentFromLineString(const rad2d::LineStringGeometry2d& geometry,
                                                   int32_t lVertexIndex, bool bBefore);
    rad2d::LineStringGeometry2d RouteGeometry() const;
    std::string QualifiedName(std::string_view text) const;

    void ConstructDependentsArray(std::vector<platform::ObjectPtr>& array, int32_t& count);
    void ReleaseDependentsArray(std::vector<platform::ObjectPtr>& array, int32_t count);
    void ChangeArrowStateTransformation(int32_t eOld, int32_t eNew, std::shared_ptr<CArrow>& arrow,
                                        const std::shared_ptr<qv::IQVTransaction>& objTransaction);
    void DeleteArrow(std::shared_ptr<CArrow>& arrow,
                     const std::shared_ptr<qv::IQVTransaction>& objTransaction);
    void DuplicateArrow(const std::shared_ptr<CArrow>& arrow,
                        const std::shared_ptr<qv::IQVTransaction>& objTransaction);
    void AllignArrow(const std::shared_ptr<CArrow>& arrow,
                     const std::shared_ptr<qv::IQVTransaction>& objTransaction);

    // Runs a member's body; a failure is reported under the procedure text and noted in the
    // records open now (see COutcomes): a caller that must not go on from values that were never
    // computed opens one around the members it calls.
    template <class Body>
    bool Handled(std::string_view procedure, bool flag, Body&& body,
                 const std::string* progress = nullptr);

    std::shared_ptr<qv::IQVApp> m_oApp;
    rad2d::Connector m_oConnector;
    std::shared_ptr<qv::IQVObject> m_oIQVObject;
    bool m_bAlreadyDirected = false;
    bool m_bArrowDropped = false;
};

}  // namespace orvex
