// The arrow adapter: how the flow-arrow code sees one flow arrow, a smart label (its glue) on a
// connector's route whose first drawing object is the arrow symbol. It reads and writes the
// arrow's orientation and computes where on a connector, and at which angle, the arrow sits
// for a point; it also places, copies and re-creates arrows when a flow direction changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/objectmodel.h"
#include "platform/rad2d.h"
#include "services/recovery.h"

namespace orvex {

class CConnector;

// A point this close to a vertex, or closer, lies on it.
inline constexpr double kArrowVertexTolerance = 0.0005;
// How far an arrow on a vertex is moved into the segment it points along.
inline constexpr double kArrowVertexOffset = 0.0001;
// The class of the smart labels that carry flow arrows.
inline constexpr std::string_view kGlueClassId = "{D69F42DF-7717-11D1-9790-08003655F302}";
// The key of a new arrow's glue and symbol while the transaction that made it is pending.
inline constexpr std::string_view kPendingKey = "_Pending";

class CArrow {
  public:
    CArrow() = default;
    ~CArrow() = default;
    CArrow(const CArrow&) = delete;
    CArrow& operator=(const CArrow&) = delete;

    // Binds the adapter to a flow arrow, given its glue or its symbol; true for a symbol whose
    // proxy is a flow arrow. A false answer leaves the adapter empty.
    bool Initialise(const std::shared_ptr<qv::IQVApp>& oApp, const platform::ObjectPtr& oObject);
    void Terminate() { Clear(); }
    rad2d::Symbol2d Symbol() const { return m_oSymbol; }
    std::shared_ptr<qv::IQVAnnotationItem> IQVAnnotationItem();
    std::shared_ptr<qv::IQVArrow> IQVArrow();
    rad2d::SmartLabel SmartLabel();
    std::shared_ptr<qv::IQVObject> IQVObject();
    // 4 along the route, 5 against it; 0 when it cannot be read.
    int32_t Orientation();
    void Orientation(int32_t eRHS);

    // Puts the arrow on the connector at the place and angle computed for its origin.
    void Allign(CConnector& oConnector);
    // A new arrow: a new glue holding a copy of the symbol; none when it does not bind.
    std::shared_ptr<CArrow> Duplicate();
    // The arrow's place on the connector for (x, y), taken as values (the outputs may be the
    // same variables), its curve parameter and its angle (a half turn more, not brought back
    // into one turn, for an arrow against the route). Answers Failed when a host call of the
    // arrow or the connector failed on the way (reported), so the outputs are not all computed.
    Outcome ComputeAllignment(CConnector& oConnector, double x, double y, double& dOutX,
                              double& dOutY, double& dparam, double& dAngle);

  private:
    // Runs a member's body; a failure is reported under the procedure text and noted in the
    // records open now (see COutcomes).
    template <class Body>
    bool Report(std::string_view procedure, Body&& body) noexcept {
        return Attempt(procedure, Help::None, std::forward<Body>(body)) == Outcome::Made;
    }
    void Clear();
    void ComputeArrowPositionAdjustedForVertex(CConnector& oConnector, int32_t lVertexIndex,
                                               double& x, double& y, double& dparam);
    void PointOnLineAtDistance(const rad2d::LineGeometry2d& oLine, double x, double y,
                               double distance, double& outX, double& outY);
    rad2d::SmartLabel DuplicateGlue(const rad2d::SmartLabel& glue);
    std::string QualifiedName(std::string_view text) const;

    std::shared_ptr<qv::IQVApp> m_oApp;
    rad2d::Symbol2d m_oSymbol;
    std::shared_ptr<qv::IQVObject> m_oIQVObject;
    rad2d::SmartLabel m_oGlue;
};

}  // namespace orvex
