#include "label/drag_label_state.h"

#include <string>

#include "services/app_services.h"
#include "services/document_services.h"
#include "services/geometry.h"
#include "services/window_services.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

bool CDragLabelState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                 const StatePtr& oPrevState) {
    return InitialiseGesture(oAppSrv, oMouse, oPrevState, [&] {
        const rad2d::Application app = Ref(m_oAppSrv).App();
        m_oLineDynamic.Initialise(app);
        m_oHighlightSet = app.HighlightSet();
        StartDragSettings();
        m_oSnapService = app.PointLocator();
        // Until a label is selected there is no watched object, so the connector branches stay
        // closed.
        m_bWatchingConnector = false;
    });
}

void CDragLabelState::Terminate() {
    TraceMember("Terminate");
    // The command ends while the drag runs: what the drag drew goes. The label moves only at the
    // drag's end, but one whose automatic connection the drag has switched off is committed as
    // the drag's end would commit it.
    KeepEditAtTerminate();
    Guarded(ProcedureText("Terminate"), Help::None, [&] {
        m_oServerSyncExcursion.Finish();
        m_oMouse.DragEvents(false);
    });
}

StatePtr CDragLabelState::MouseDrag(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                    double /*z*/, const ObjectPtr& Window, int16_t State,
                                    int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseDrag", [&](StatePtr& result) {
        switch (State) {
            case platform::igMouseEnterDrag:
                if (EnterPhase()) {
                    EnterDrag(X, Y);
                }
                break;
            case platform::igMouseDrag:
                // A point at no real place changes nothing.
                if (Geometry::FinitePoint(X, Y)) {
                    PointerStep("MouseDrag", {X, Y, Window});
                }
                break;
            case platform::igMouseExitDrag:
                ExitPhase(X, Y, Window, result);
                break;
            default:
                break;
        }
    });
}

void CDragLabelState::SelectedObject(const ObjectPtr& RHS) {
    m_take.Make(PropertySetText(), [&] {
        if (!RHS) {
            m_oSelectedObject = nullptr;
            m_oWatchedObject = nullptr;
            m_bWatchingConnector = false;
            return;
        }
        if (!platform::SameObject(RHS, m_oSelectedObject)) {
            if (rad2d::SmartLabel(RHS).Type() != rad2d::kTypeSmartLabel) {
                platform::Raise(platform::err::kTypeMismatch);
            }
            m_oSelectedObject = RHS;
            m_bWatchRead = false;
        }
        ObjectTaken();
    });
}

void CDragLabelState::ObjectTaken() {
    // What the label watches is read once for each label, and again only when a failure kept it
    // from being read. A label that watches nothing (the data answers so) is dragged as any
    // other.
    if (!m_bWatchRead) {
        const COutcomes record;
        m_oWatchedObject = nullptr;
        m_bWatchingConnector = false;
        QuietForData([&] { m_oWatchedObject = Label().GetWatch(1); });
        m_bWatchingConnector = WatchedObjectIsConnector(m_oWatchedObject);
        m_bWatchRead = record.Worst() != Outcome::Failed;
    }
    Label().GetOrigin(m_dOrigX, m_dOrigY);
}

bool CDragLabelState::WatchedObjectIsConnector(const ObjectPtr& object) {
    bool connector = false;
    Attempt(ProcedureText("WatchedObjectIsConnector"), Help::None, [&] {
        if (!object) {
            return;
        }
        const rad2d::DrawingObject watched(object);
        if (watched.Type() == rad2d::kTypeConnector) {
            connector = true;
            return;
        }
        const ObjectPtr parent = watched.Parent();
        connector = parent && rad2d::DrawingObject(parent).Type() == rad2d::kTypeConnector;
    });
    return connector;
}

std::optional<double> CDragLabelState::ComputeConnectPoint(const ObjectPtr& object, double x,
                                                           double y, double& cx, double& cy) {
    std::optional<double> distance;
    Attempt(ProcedureText("ComputeConnectPoint"), Help::None, [&] {
        const rad2d::LineStringGeometry2d geometry(rad2d::DrawingObject(object).GetGeometry());
        double param = 0.0;
        const double measured = geometry.MinDistanceFromPoint(x, y, param);
        double px = 0.0;
        double py = 0.0;
        geometry.GetPointFromParameter(param, px, py);
        cx = px;
        cy = py;
        distance = measured;
    });
    return distance;
}

void CDragLabelState::UpdateConnectPoint(double x, double y) {
    Attempt(ProcedureText("UpdateConnectPoint"), Help::None,
            [&] { Label().SetKeyPoint(kConnectKeyPoint, x, y); });
}

void CDragLabelState::ComputeAdjustedMousePostion(double x, double y, double& ax, double& ay) {
    ax = x;
    ay = y;
    m_oSnapService.Reset();
    if (m_bWatchingConnector) {
        double cx = 0.0;
        double cy = 0.0;
        // An unreadable connector gives no distance: the point locator snaps as for a label
        // that watches nothing.
        if (const auto distance = ComputeConnectPoint(m_oWatchedObject, x, y, cx, cy)) {
            const double tolerance = WindowServices::LocateTolerance(
                WindowServices::WindowFromObject(Ref(m_oAppSrv).App().ActiveWindow().Get()));
            // The limit itself still snaps: with a tolerance of 2.0, distances of 1.5 and 2.0 put
            // the point on the connector, while 2.5 leaves it to the point locator.
            if (tolerance >= *distance) {
                ax = cx;
                ay = cy;
                m_oHighlightSet.Add(m_oWatchedObject);
                return;
            }
        }
    }
    m_oSnapService.LocatePoint(x, y, ax, ay);
}

CDragLabelDynamic& CDragLabelState::DragDynamic() const {
    // Reached when a step or an exit comes without an enter before it; raising gives an ordinary
    // error instead of a null dereference.
    if (!m_oDragDynamic) {
        platform::Raise(platform::err::kObjectNotSet);
    }
    return *m_oDragDynamic;
}

void CDragLabelState::EnterDrag(double X, double Y) {
    ErasePreviousHandles();
    // A press at no real place leaves the drag point on the grip point.
    const bool finite = Geometry::FinitePoint(X, Y);
    m_dMouseX = finite ? X : m_dRefX;
    m_dMouseY = finite ? Y : m_dRefY;
    // What cannot be set up now is set up at the next step, before anything is drawn or moved.
    m_oStart.Make(ProcedureText("MouseDrag"),
                  {ReadAgainStep(), WindowStep(),
                   [this] {
                       m_oDragDynamic = std::make_unique<CDragLabelDynamic>();
                       m_oDragDynamic->Initialize(m_oSelectedObject);
                   },
                   [this] { return m_oDragDynamic->SetDragPoint(m_dRefX, m_dRefY); },
                   [this] {
                       if (m_bWatchingConnector) {
                           Change([&] { Label().AutoConnect(false); });  // and it stays off
                       }
                   },
                   ServerSyncStep()});
}

Outcome CDragLabelState::TakeStep(const PointerPoint& point) {
    m_oLineDynamic.Clear();
    m_oHighlightSet.Clear();
    const Outcome counts = StepCounts(point.window);
    if (counts != Outcome::Made) {
        return counts;  // the copy, the status text and the drag point stay as they were
    }
    ComputeAdjustedMousePostion(point.x, point.y, m_dMouseX, m_dMouseY);
    DragDynamic().DynMove(m_dMouseX, m_dMouseY);
    const rad2d::Application app = Ref(m_oAppSrv).App();
    app.StatusBar(CoordinatesText("   "));
    if (m_bWatchingConnector) {
        double cx = 0.0;
        double cy = 0.0;
        if (ComputeConnectPoint(m_oWatchedObject, m_dMouseX, m_dMouseY, cx, cy)) {
            m_oLineDynamic.DefineBy2Points(m_dMouseX, m_dMouseY, cx, cy);
            m_oLineDynamic.Draw();
        }
    }
    app.Refresh();
    return Outcome::Made;
}

void CDragLabelState::ExitDrag(double /*X*/, double /*Y*/, const ObjectPtr& /*Window*/,
                               StatePtr& result) {
    // The step that did not end well is taken at its own point first: the label lands where the
    // user last saw the copy.
    RetakePendingStep(kExitPhase);
    EndStep(kExitPhase, [&] { m_oLineDynamic.Clear(); });
    EndStep(kExitPhase, [&] { m_oHighlightSet.Clear(); });
    // The label moves only when its drag could be set up, and its connect point only once it
    // has moved (CompleteEdit).
    m_bLanded = false;
    if (m_oStart.Complete(ProcedureText("MouseDrag")) == SetUp::Whole) {
        EndChange(ProcedureText(kExitPhase), {[&] {
                      const Outcome moved =
                          Change([&] { return DragDynamic().Move(m_dMouseX, m_dMouseY); });
                      m_bLanded = moved == Outcome::Made;
                      return moved;
                  }});
    }
    CommitDrag();
    RestoreAfterDrag();
    m_oServerSyncExcursion.Finish();
    EndGesture(result);
}

void CDragLabelState::ClearDrawn() {
    EndStep("Terminate", [&] { m_oLineDynamic.Clear(); });
    EndStep("Terminate", [&] { m_oHighlightSet.Clear(); });
    if (m_oDragDynamic) {
        m_oDragDynamic->Clear();
    }
}

void CDragLabelState::CompleteEdit() {
    if (!m_bLanded || !m_bWatchingConnector) {
        return;
    }
    EndChange(ProcedureText(kExitPhase), {[&] {
                  double cx = 0.0;
                  double cy = 0.0;
                  if (ComputeConnectPoint(m_oWatchedObject, m_dMouseX, m_dMouseY, cx, cy) &&
                      Geometry::FinitePoint(cx, cy)) {
                      UpdateConnectPoint(cx, cy);
                  }
              }});
}

void CDragLabelState::CommitEdit() {
    DocumentServices::CommitModification(m_oAppSrv, m_oSelectedObject,
                                         DocumentServices::kModifyLabelMoved, m_dOrigX, m_dOrigY);
}

}  // namespace orvex
