#include "arrow/drag_arrow_state.h"

#include "services/app_services.h"
#include "services/document_services.h"
#include "services/geometry.h"
#include "services/window_services.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

// The connector adapter lives as long as the state and is bound again for each new glue, so it is
// used without a null check; the arrow adapter is made anew each time.
CDragArrowState::CDragArrowState()
    : CDragStateBase("CDragArrowState"), m_oConnector(std::make_unique<CConnector>()) {}

bool CDragArrowState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                 const StatePtr& oPrevState) {
    return InitialiseGesture(oAppSrv, oMouse, oPrevState, [&] { StartDragSettings(); });
}

void CDragArrowState::Terminate() {
    TraceMember("Terminate");
    // The command ends while the slide runs: an arrow the slide has placed is committed as the
    // slide's end would commit it.
    KeepEditAtTerminate();
    Guarded(ProcedureText("Terminate"), Help::None, [&] {
        m_oMouse.DragEvents(false);
        m_oServerSyncExcursion.Finish();
    });
}

void CDragArrowState::SelectedObject(const ObjectPtr& RHS) {
    m_take.Make(PropertySetText(), [&] {
        if (!RHS) {
            m_oSelectedObject = nullptr;
            m_oConnector->Terminate();
            m_bConnectorBound = false;
            m_bArrowBound = false;
            return;
        }
        // The same glue again is bound anew only when a failure kept the last set from binding
        // it.
        if (platform::SameObject(RHS, m_oSelectedObject) && !m_take.PartMade()) {
            return;
        }
        m_oSelectedObject = RHS;
        ObjectTaken();
    });
}

void CDragArrowState::ObjectTaken() {
    const rad2d::SmartLabel glue(m_oSelectedObject);
    const std::shared_ptr<qv::IQVApp> app = Ref(m_oAppSrv).QVApp();
    m_bConnectorBound = false;
    // A glue that watches nothing (the data answers so) leaves the connector unbound.
    ObjectPtr watched;
    if (QuietForData([&] { watched = glue.GetWatch(1); })) {
        m_bConnectorBound = m_oConnector->Initialise(app, watched);
    }
    m_oArrow = std::make_shared<CArrow>();
    m_bArrowBound = m_oArrow->Initialise(app, m_oSelectedObject);
}

StatePtr CDragArrowState::MouseDrag(int16_t, int16_t, double X, double Y, double,
                                    const ObjectPtr& Window, int16_t State, int32_t,
                                    const ObjectPtr&) {
    return Event("MouseDrag", [&](StatePtr& result) {
        switch (State) {
            case platform::igMouseEnterDrag:
                if (EnterPhase()) {
                    BeginSlide(X, Y);
                }
                break;
            case platform::igMouseDrag:
                PointerStep("MouseDrag", {X, Y, Window});
                break;
            case platform::igMouseExitDrag:
                ExitPhase(X, Y, Window, result);
                break;
            default:
                break;
        }
    });
}

void CDragArrowState::BeginSlide(double X, double Y) {
    ErasePreviousHandles();
    m_dMouseX = X;
    m_dMouseY = Y;
    // What cannot be set up now is set up at the next step, before the arrow is placed.
    m_oStart.Make(ProcedureText("MouseDrag"),
                  {ReadAgainStep(), WindowStep(), DragHelperStep(), ServerSyncStep()});
}

Outcome CDragArrowState::TakeStep(const PointerPoint& point) {
    const Outcome counts = StepCounts(point.window);
    if (counts != Outcome::Made) {
        return counts;
    }
    const Outcome placed = PlaceArrow(point.x, point.y);
    Ref(m_oAppSrv).App().StatusBar(CoordinatesText("\t"));
    return placed;
}

void CDragArrowState::ExitDrag(double X, double Y, const ObjectPtr& Window, StatePtr& result) {
    // The step that did not end well is taken at its own point first, whatever window the
    // release is over: arrow, glue and connect point agree when committed. The release places
    // the arrow only over a window of the glue's document; elsewhere it stays where the last
    // step put it.
    RetakePendingStep(kExitPhase);
    if (m_oStart.Complete(ProcedureText("MouseDrag")) == SetUp::Whole) {
        EndChange(ProcedureText(kExitPhase),
                  {[&] { return ShowsDocument(Window) ? PlaceArrow(X, Y) : Outcome::Made; }});
    }
    CommitDrag();
    RestoreAfterDrag();
    m_oServerSyncExcursion.Finish();
    EndGesture(result);
}

Outcome CDragArrowState::PlaceArrow(double X, double Y) {
    if (!Bound() || !m_oDrag || !Geometry::FinitePoint(X, Y)) {
        return Outcome::Answered;  // nothing to place
    }
    double x = X;
    double y = Y;
    if (const Outcome snapped = SnapPointToConnector(x, y); snapped != Outcome::Made) {
        return snapped;
    }
    double alignedX = x;
    double alignedY = y;
    double param = 0.0;
    double angle = 0.0;
    if (const Outcome aligned =
            m_oArrow->ComputeAllignment(*m_oConnector, x, y, alignedX, alignedY, param, angle);
        aligned != Outcome::Made) {
        return aligned;
    }
    m_dMouseX = alignedX;
    m_dMouseY = alignedY;
    if (const Outcome connected = Change([&] { return UpdateConnectPoint(m_dMouseX, m_dMouseY); });
        connected != Outcome::Made) {
        return connected;
    }
    if (const Outcome moved = m_oDrag->Move(m_dMouseX, m_dMouseY); moved != Outcome::Made) {
        return moved;
    }
    return UpdateAngle(angle);
}

void CDragArrowState::CommitEdit() {
    // A slide through adapters that did not bind placed nothing.
    if (Bound()) {
        DocumentServices::CommitModification(m_oAppSrv, m_oSelectedObject,
                                             DocumentServices::kModifyNoRecord, 0.0, 0.0);
    }
}

Outcome CDragArrowState::SnapPointToConnector(double& x, double& y) {
    // The connector's members report their own failures: what they came to is noted.
    const COutcomes record;
    Attempt(ProcedureText("SnapPointToConnector"), Help::None, [&] {
        m_oConnector->ProjectPoint(x, y, x, y);
        const double tol = WindowServices::LocateTolerance(m_oWindow);
        const int32_t vertex = m_oConnector->VertexAtPoint(x, y, tol);
        if (vertex > 0) {
            m_oConnector->GetVertex(vertex, x, y);
        }
    });
    return record.Worst();
}

Outcome CDragArrowState::UpdateConnectPoint(double x, double y) {
    return Attempt(ProcedureText("UpdateConnectPoint"), Help::None, [&] {
        rad2d::SmartLabel(m_oSelectedObject).SetKeyPoint(kConnectKeyPoint, x, y);
        Ref(m_oAppSrv).CalculateOn();
    });
}

Outcome CDragArrowState::UpdateAngle(double angle) {
    return Attempt(ProcedureText("UpdateAngle"), Help::None,
                   [&] { Ref(m_oArrow).Symbol().angle(angle); });
}

}  // namespace orvex
