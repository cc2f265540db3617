#include "label/drag_label_state.h"

#include <string>

#include "services/app_services.h"
#include "services/document_services.h"
#include "services/window_services.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

namespace {

// The key point of a smart label that lies on what it watches.
constexpr int32_t kConnectKeyPoint = 3;
// The value-format kind of a length.
constexpr int32_t kLengthFormat = 1;

constexpr int32_t kMovePointer = 15;
constexpr int32_t kNoDropPointer = 12;
constexpr int32_t kBusyPointer = 11;
constexpr int32_t kArrowPointer = 1;

constexpr int16_t kEnterDrag = 0;
constexpr int16_t kDragStep = 1;
constexpr int16_t kExitDrag = 2;

}  // namespace

bool CDragLabelState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                 const StatePtr& oPrevState) {
    return InitialiseGesture(oAppSrv, oMouse, oPrevState, [&] {
        const rad2d::Application app = Ref(m_oAppSrv).App();
        m_oLineDynamic.Initialise(app);
        m_oHighlightSet = app.HighlightSet();
        m_oMouseExcursion.Start(oMouse);
        m_oMouse.DragEvents(true);
        m_oMouse.MouseMoveEvents(false);
        m_oMouse.MouseMode(3);
        m_oMouse.MouseOption('E', int16_t{0});
        m_oMouse.MouseOption('A', int16_t{1});
        m_oMouse.MouseOption('D', int16_t{0});
        m_oSnapService = app.PointLocator();
        m_bWatchingConnector = false;
    });
}

void CDragLabelState::Terminate() {
    TraceMember("Terminate");
    Guarded(ProcedureText("Terminate"), Help::None, [&] {
        m_oServerSyncExcursion.Finish();
        m_oMouse.DragEvents(false);
    });
}

StatePtr CDragLabelState::Activate() {
    return Ignore("Activate");
}

StatePtr CDragLabelState::DeActivate() {
    return Ignore("Deactivate");
}

StatePtr CDragLabelState::BeforeHandleModified(const ObjectPtr& /*Graphic*/, int32_t /*HandleId*/,
                                               bool& IsValid) {
    return Event("BeforeHandleModified", [&](StatePtr&) { IsValid = true; });
}

StatePtr CDragLabelState::DisplayHandles() {
    return Ignore("DisplayHandles");
}

StatePtr CDragLabelState::EraseHandles() {
    return Ignore("EraseHandles");
}

StatePtr CDragLabelState::LocateHandleOnInitialSelection(double /*CursorPointX*/,
                                                         double /*CursorPointY*/,
                                                         ObjectPtr& Graphic, int32_t& HandleId) {
    return Event("LocateHandleOnInitialSelection", [&](StatePtr&) {
        Graphic = m_oSelectedObject.Get();
        HandleId = 0;
    });
}

StatePtr CDragLabelState::LocateHandle(double /*CursorPointX*/, double /*CursorPointY*/,
                                       ObjectPtr& Graphic, int32_t& HandleId) {
    return Event("LocateHandle", [&](StatePtr&) {
        Graphic = m_oSelectedObject.Get();
        HandleId = 0;
    });
}

StatePtr CDragLabelState::MouseDown(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                    int32_t, const ObjectPtr&) {
    return Ignore("MouseDown");
}

StatePtr CDragLabelState::MouseDrag(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                    double /*z*/, const ObjectPtr& Window, int16_t State,
                                    int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseDrag", [&](StatePtr& result) {
        switch (State) {
            case kEnterDrag:
                EnterDrag(X, Y);
                break;
            case kDragStep:
                DragStep(X, Y, Window);
                break;
            case kExitDrag:
                ExitDrag(result);
                break;
            default:
                break;
        }
    });
}

StatePtr CDragLabelState::MouseMove(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                    int32_t, const ObjectPtr&) {
    return Refuse("MouseMove");
}

StatePtr CDragLabelState::MouseUp(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                  int32_t, const ObjectPtr&) {
    return Event("MouseUp", [&](StatePtr& result) {
        EndGesture(result);
        m_oMouseExcursion.Finish();
    });
}

StatePtr CDragLabelState::UpdateHandleCursor(const ObjectPtr& /*Graphic*/, int32_t /*HandleId*/,
                                             bool& UseDefault) {
    return Event("UpdateHandleCursor", [&](StatePtr&) {
        UseDefault = false;
        if (m_oMouse.MousePointer() != kMovePointer) {
            m_oMouse.ResetCursor();
            m_oMouse.MousePointer(kMovePointer);
            m_oMouse.SetCursorCaption("Symbol Modify - Move ");
        }
    });
}

ObjectPtr CDragLabelState::SelectedObject() {
    return m_oSelectedObject.Get();
}

void CDragLabelState::SelectedObject(const ObjectPtr& RHS) {
    Guarded(PropertySetText(), Help::None, [&] {
        if (!RHS) {
            m_oSelectedObject = {};
            m_oWatchedObject = nullptr;
            m_bWatchingConnector = false;
        } else if (!platform::SameObject(RHS, m_oSelectedObject.Get())) {
            const rad2d::SmartLabel label(RHS);
            if (label.Type() != rad2d::kTypeSmartLabel) {
                platform::Raise(platform::err::kTypeMismatch);
            }
            m_oSelectedObject = label;
            m_oWatchedObject = nullptr;
            try {
                m_oWatchedObject = label.GetWatch(1);
            } catch (...) {
                // A label that watches nothing.
            }
            m_bWatchingConnector = WatchedObjectIsConnector(m_oWatchedObject);
        }
        if (m_oSelectedObject) {
            m_oSelectedObject.GetOrigin(m_dOrigX, m_dOrigY);
        }
    });
}

void CDragLabelState::SetReferencePoint(double x, double y) {
    m_dRefX = x;
    m_dRefY = y;
}

bool CDragLabelState::WatchedObjectIsConnector(const ObjectPtr& object) {
    bool connector = false;
    Guarded(ProcedureText("WatchedObjectIsConnector"), Help::None, [&] {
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
    Guarded(ProcedureText("ComputeConnectPoint"), Help::None, [&] {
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
    Guarded(ProcedureText("UpdateConnectPoint"), Help::None,
            [&] { m_oSelectedObject.SetKeyPoint(kConnectKeyPoint, x, y); });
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
    if (!m_oDragDynamic) {
        platform::Raise(platform::err::kObjectNotSet);
    }
    return *m_oDragDynamic;
}

void CDragLabelState::EnterDrag(double X, double Y) {
    ErasePreviousHandles();
    m_dMouseX = X;
    m_dMouseY = Y;
    m_oWindow = WindowServices::WindowFromObject(WindowServices::ActiveWindow(m_oAppSrv));
    m_oDocument = m_oSelectedObject.Document();
    m_oDragDynamic = std::make_unique<CDragLabelDynamic>();
    m_oDragDynamic->Initialize(m_oSelectedObject.Get());
    m_oDragDynamic->SetDragPoint(m_dRefX, m_dRefY);
    if (m_bWatchingConnector) {
        m_oSelectedObject.AutoConnect(false);  // and it stays off
    }
    m_oServerSyncExcursion.Start(Ref(m_oAppSrv).QVApp());
}

void CDragLabelState::DragStep(double X, double Y, const ObjectPtr& Window) {
    m_oLineDynamic.Clear();
    m_oHighlightSet.Clear();
    const rad2d::SheetWindow window = WindowServices::WindowFromObject(Window);
    if (!WindowServices::WindowShowsDocument(window, m_oDocument)) {
        m_oMouse.MousePointer(kNoDropPointer);
        return;
    }
    if (!platform::SameObject(window.Get(), m_oWindow.Get())) {
        window.Activate();
        m_oWindow = window;
    }
    m_oMouse.MousePointer(kMovePointer);
    ComputeAdjustedMousePostion(X, Y, m_dMouseX, m_dMouseY);
    DragDynamic().DynMove(m_dMouseX, m_dMouseY);
    const rad2d::Application app = Ref(m_oAppSrv).App();
    const rad2d::Document document = app.ActiveDocument();
    app.StatusBar("X = " + document.FormatValue(kLengthFormat, m_dMouseX) + "   " +
                  "Y =" + document.FormatValue(kLengthFormat, m_dMouseY));
    if (m_bWatchingConnector) {
        double cx = 0.0;
        double cy = 0.0;
        if (ComputeConnectPoint(m_oWatchedObject, m_dMouseX, m_dMouseY, cx, cy)) {
            m_oLineDynamic.DefineBy2Points(m_dMouseX, m_dMouseY, cx, cy);
            m_oLineDynamic.Draw();
        }
    }
    app.Refresh();
}

void CDragLabelState::ExitDrag(StatePtr& result) {
    m_oLineDynamic.Clear();
    m_oHighlightSet.Clear();
    DragDynamic().Move(m_dMouseX, m_dMouseY);
    m_oMouse.MousePointer(kBusyPointer);
    if (m_bWatchingConnector) {
        double cx = 0.0;
        double cy = 0.0;
        if (ComputeConnectPoint(m_oWatchedObject, m_dMouseX, m_dMouseY, cx, cy)) {
            UpdateConnectPoint(cx, cy);
        }
    }
    const rad2d::Application app = Ref(m_oAppSrv).App();
    app.ActiveDocument().Recalculate();
    app.Refresh();
    DocumentServices::CommitModification(m_oAppSrv, m_oSelectedObject.Get(),
                                         DocumentServices::kModifyLabelMoved, m_dOrigX, m_dOrigY);
    m_oMouse.MousePointer(kArrowPointer);
    ShowPreviousHandles();
    m_oMouseExcursion.Finish();
    app.StatusBar("");
    m_oServerSyncExcursion.Finish();
    EndGesture(result);
}

}  // namespace orvex
