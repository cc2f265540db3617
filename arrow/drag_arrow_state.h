// The slide of a flow arrow along its connector: each drag step brings the pointer onto the
// route, snaps it to a vertex near it, lets the arrow adapter align it, moves the glue's connect
// point and the glue there and turns the arrow symbol with the line; the release does the same,
// brings the document and the view up to date and commits the glue.
#pragma once

#include <cstdint>
#include <memory>

#include "arrow/arrow.h"
#include "arrow/connector.h"
#include "command/drag_state_base.h"
#include "services/drag.h"

namespace orvex {

class CDragArrowState final : public CDragStateBase {
  public:
    CDragArrowState();

    bool Initialise(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                    const StatePtr& oPrevState) override;
    void Terminate() override;
    StatePtr MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    using CGestureStateBase::SelectedObject;
    void SelectedObject(const platform::ObjectPtr& RHS) override;

    // Whether both adapters bound when the glue was given: a slide through an adapter that did
    // not bind places, turns and commits nothing. Adapters that a host call's failure kept from
    // binding are bound again at the start of the slide, a step of its set-up.
    bool Bound() const noexcept { return m_bConnectorBound && m_bArrowBound; }
    const CConnector& Connector() const noexcept { return *m_oConnector; }

  private:
    // The steps of a placement; each answers what it came to, and a placement stops at the
    // first step that does not go through.
    Outcome UpdateConnectPoint(double x, double y);
    Outcome UpdateAngle(double angle);
    Outcome SnapPointToConnector(double& x, double& y);
    // Places the arrow at a pointer point: snap, align, connect point, origin, angle; what
    // that came to (Answered when there is nothing to place).
    Outcome PlaceArrow(double X, double Y);

    // Binds the adapters to the glue given: the connector to what the glue watches, the arrow to
    // the glue. A failure of either (reported, noted) leaves it to be bound again.
    void ObjectTaken() override;
    // The commit of the slide: the glue, kind 0.
    void CommitEdit() override;
    void BeginSlide(double X, double Y);
    // A drag step: in a window of the glue's document, the arrow placed at the pointer.
    Outcome TakeStep(const PointerPoint& point) override;
    // The slide's end: the arrow placed at the release point over a window of its document.
    void ExitDrag(double X, double Y, const platform::ObjectPtr& Window, StatePtr& result) override;

    std::shared_ptr<CArrow> m_oArrow;
    std::unique_ptr<CConnector> m_oConnector;
    bool m_bConnectorBound = false;
    bool m_bArrowBound = false;
};

}  // namespace orvex
