#include "arrow/drag_arrow_state.h"

#include "services/app_services.h"
#include "services/document_services.h"
#include "services/geometry.h"
#include "services/window_services.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

CDragArrowState::CDragArrowState()
    : CDragStateBase("CDragArrowState"), m_oConnector(std::make_unique<CConnector>()) {}

bool CDragArrowState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                 const StatePtr& oPrevState) {
    return InitialiseGesture(oAppSrv, oMouse, oPrevState, [&] { StartDragSettings(); });
}

void CDragArrowState::Terminate() {
    TraceMember("Terminate");
    // The command ends while the slide runs: the step that did not end well is taken at its
    // point, and an arrow the slide has placed is committed as the slide's end would commit it.
    if (m_bStepPending) {
        EndStep("Terminate", [&] { StepSlide(m_lastStep.window, m_lastStep.x, m_lastStep.y); });
    }
    KeepEditAtTerminate({}, UpdateOrder::RecalculateFirst, [&] { Commit(); });
    Guarded(ProcedureText("Terminate"), Help::None, [&] {
        m_oMouse.DragEvents(false);
        m_oServerSyncExcursion.Finish();
    });
}

void CDragArrowState::SelectedObject(const ObjectPtr& RHS) {
    Guarded(PropertySetText(), Help::None, [&] {
        if (!RHS) {
            m_oSelectedObject = nullptr;
            m_oConnector->Terminate();
            m_bConnectorBound = false;
            m_bArrowBound = false;
            return;
        }
        if (platform::SameObject(RHS, m_oSelectedObject)) {
            return;
        }
        m_oSelectedObject = RHS;
        const rad2d::SmartLabel glue(RHS);
        const std::shared_ptr<qv::IQVApp> app = Ref(m_oAppSrv).QVApp();
        m_bConnectorBound = false;
        try {
            m_bConnectorBound = m_oConnector->Initialise(app, glue.GetWatch(1));
        } catch (...) {
            // A glue that watches nothing leaves the connector unbound.
        }
        m_oArrow = std::make_shared<CArrow>();
        m_bArrowBound = m_oArrow->Initialise(app, RHS);
    });
}

StatePtr CDragArrowState::MouseDrag(int16_t, int16_t, double X, double Y, double,
                                    const ObjectPtr& Window, int16_t State, int32_t,
                                    const ObjectPtr&) {
    return Event("MouseDrag", [&](StatePtr& result) {
        switch (State) {
            case platform::igMouseEnterDrag:
                BeginSlide(X, Y);
                break;
            case platform::igMouseDrag:
                StepSlide(Window, X, Y);
                break;
            case platform::igMouseExitDrag:
                EndSlide(Window, X, Y, result);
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
                  {WindowStep(), DragHelperStep(),
                   [this] { m_oServerSyncExcursion.Start(Ref(m_oAppSrv).QVApp()); }});
}

void CDragArrowState::StepSlide(const ObjectPtr& Window, double X, double Y) {
    // A step that does not end well is taken again when the command ends during the slide (its
    // end places the arrow at its own point in any case).
    m_lastStep = {X, Y, Window};
    m_bStepPending = true;
    if (!m_oStart.Complete(ProcedureText("MouseDrag")) || !StepCounts(Window)) {
        return;
    }
    const bool placed = PlaceArrow(X, Y);
    Ref(m_oAppSrv).App().StatusBar(CoordinatesText("\t"));
    m_bStepPending = !placed;
}

void CDragArrowState::EndSlide(const ObjectPtr& Window, double X, double Y, StatePtr& result) {
    // The release places the arrow only over a window of the glue's document; elsewhere it
    // stays where the last step put it.
    EndStep(kExitPhase, [&] {
        if (m_oStart.Complete(ProcedureText("MouseDrag")) &&
            WindowServices::WindowShowsDocument(WindowServices::WindowFromObject(Window),
                                                m_oDocument)) {
            PlaceArrow(X, Y);
        }
    });
    CommitDrag({}, [&] { Commit(); });
    RestoreAfterDrag();
    m_oServerSyncExcursion.Finish();
    EndGesture(result);
}

bool CDragArrowState::PlaceArrow(double X, double Y) {
    if (!Bound() || !m_oDrag || !Geometry::FinitePoint(X, Y)) {
        return true;  // nothing to place
    }
    double x = X;
    double y = Y;
    if (!SnapPointToConnector(x, y)) {
        return false;
    }
    double alignedX = x;
    double alignedY = y;
    double param = 0.0;
    double angle = 0.0;
    if (!m_oArrow->ComputeAllignment(*m_oConnector, x, y, alignedX, alignedY, param, angle)) {
        return false;
    }
    m_dMouseX = alignedX;
    m_dMouseY = alignedY;
    Changing();
    if (!UpdateConnectPoint(m_dMouseX, m_dMouseY) || !m_oDrag->Move(m_dMouseX, m_dMouseY)) {
        return false;
    }
    return UpdateAngle(angle);
}

void CDragArrowState::Commit() {
    // A slide through adapters that did not bind placed nothing.
    if (Bound()) {
        DocumentServices::CommitModification(m_oAppSrv, m_oSelectedObject,
                                             DocumentServices::kModifyNoRecord, 0.0, 0.0);
    }
}

bool CDragArrowState::SnapPointToConnector(double& x, double& y) {
    const int32_t failuresBefore = m_oConnector->ReportedFailures();
    const bool done = Guarded(ProcedureText("SnapPointToConnector"), Help::None, [&] {
        m_oConnector->ProjectPoint(x, y, x, y);
        const double tol = WindowServices::LocateTolerance(m_oWindow);
        const int32_t vertex = m_oConnector->VertexAtPoint(x, y, tol);
        if (vertex > 0) {
            m_oConnector->GetVertex(vertex, x, y);
        }
    });
    return done && m_oConnector->ReportedFailures() == failuresBefore;
}

bool CDragArrowState::UpdateConnectPoint(double x, double y) {
    return Guarded(ProcedureText("UpdateConnectPoint"), Help::None, [&] {
        rad2d::SmartLabel(m_oSelectedObject).SetKeyPoint(kConnectKeyPoint, x, y);
        Ref(m_oAppSrv).CalculateOn();
    });
}

bool CDragArrowState::UpdateAngle(double angle) {
    return Guarded(ProcedureText("UpdateAngle"), Help::None,
                   [&] { Ref(m_oArrow).Symbol().angle(angle); });
}

}  // namespace orvex
