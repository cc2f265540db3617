#include "symbol/drag_symbol_state.h"

#include <exception>

#include "platform/errorservices.h"
#include "services/app_services.h"
#include "services/document_services.h"
#include "services/geometry.h"
#include "services/selection_services.h"
#include "services/window_services.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

bool CDragSymbolState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                  const StatePtr& oPrevState) {
    return InitialiseGesture(oAppSrv, oMouse, oPrevState, [&] {
        StartDragSettings();
        m_oSnapService = Ref(m_oAppSrv).App().PointLocator();
        m_bMoved = false;
    });
}

void CDragSymbolState::Terminate() {
    TraceMember("Terminate");
    // The command ends while the drag runs: the step that did not end well is taken at its
    // point, and what the drag moved is committed as its end would.
    if (m_bStepPending) {
        EndStep("Terminate", [&] { DragStep(m_lastStep.x, m_lastStep.y, m_lastStep.window); });
    }
    KeepEditAtTerminate({}, UpdateOrder::RecalculateFirst, [&] { Commit(); });
    Guarded(ProcedureText("Terminate"), Help::None, [&] {
        m_oServerSyncExcursion.Finish();
        m_oMouse.DragEvents(false);
    });
    // The command ends while the drag runs: the contents must not stay unlocatable.
    RestoreContents();
}

StatePtr CDragSymbolState::KeyUp(int16_t& KeyCode, int16_t Shift) {
    StatePtr result = CDragStateBase::KeyUp(KeyCode, Shift);
    if (KeyCode == kGridSnapKey) {
        const rad2d::Backdrop backdrop = Ref(m_oAppSrv).App().ActiveWindow().Backdrop();
        const bool snapTo = !backdrop.GridSnapTo();
        backdrop.GridSnapTo(snapTo);
        // Written whether or not tracing is on.
        platform::ErrorService().TraceLine(std::string(" oSheetWindow.Backdrop.GridSnapTo = ") +
                                           (snapTo ? "True" : "False"));
    }
    return result;
}

StatePtr CDragSymbolState::MouseDrag(int16_t, int16_t, double X, double Y, double,
                                     const ObjectPtr& Window, int16_t State, int32_t,
                                     const ObjectPtr&) {
    return Event("MouseDrag", [&](StatePtr& result) {
        switch (State) {
            case platform::igMouseEnterDrag:
                TraceMember("MouseDrag", "igMouseEnterDrag");
                EnterDrag();
                break;
            case platform::igMouseDrag:
                TraceMember("MouseDrag", "igMouseDrag");
                DragStep(X, Y, Window);
                break;
            case platform::igMouseExitDrag:
                TraceMember("MouseDrag", "igMouseExitDrag");
                ExitDrag(X, Y, Window, result);
                break;
            default:
                break;
        }
    });
}

void CDragSymbolState::EnterDrag() {
    m_bMoved = false;
    // What cannot be set up now is set up at the next step, before it moves anything.
    m_oStart.Make(ProcedureText("MouseDrag"),
                  {[this] {
                       m_oServerSyncExcursion.Start(Ref(m_oAppSrv).QVApp());
                       ErasePreviousHandles();
                   },
                   ReadOriginStep(), WindowStep(), DragHelperStep(),
                   [this] { ContentsLocatable(m_oSelectedObject, false); }});
}

void CDragSymbolState::DragStep(double X, double Y, const ObjectPtr& Window) {
    if (!m_oStart.Complete(ProcedureText("MouseDrag")) || !Geometry::FinitePoint(X, Y)) {
        return;
    }
    // A step that does not end well is made good by the drag's end (at the release point) or by
    // the command's end (at its own point).
    m_lastStep = {X, Y, Window};
    m_bStepPending = true;
    m_oSnapService.Reset();
    if (!StepCounts(Window)) {
        return;
    }
    m_oSnapService.LocatePoint(X, Y, m_dMouseX, m_dMouseY);
    // Moved as soon as the object has moved: the release commits it, whatever fails after.
    Changing();
    const bool moved = Drag().Move(m_dMouseX, m_dMouseY);
    if (moved) {
        m_bMoved = true;
    }
    Ref(m_oAppSrv).App().StatusBar(CoordinatesText("\t"));
    m_bMoved = true;
    m_bStepPending = !moved;
}

void CDragSymbolState::ExitDrag(double X, double Y, const ObjectPtr& Window, StatePtr& result) {
    // A drag whose start could not be set up has not moved. One whose last step failed before
    // it moved the object moves it here, as the user last saw the pointer.
    if (m_bMoved || (m_bStepPending && m_oStart.Whole())) {
        // A point taken in a window that does not show the object's document does not move it:
        // it stays where the last counted step put it.
        EndStep(kExitPhase, [&] {
            if (Geometry::FinitePoint(X, Y) &&
                WindowServices::WindowShowsDocument(WindowServices::WindowFromObject(Window),
                                                    m_oDocument)) {
                m_oSnapService.LocatePoint(X, Y, m_dMouseX, m_dMouseY);
                Changing();
                if (Drag().Move(m_dMouseX, m_dMouseY)) {
                    m_bMoved = true;
                }
            }
        });
    }
    if (m_bMoved) {
        CommitDrag({}, [&] { Commit(); });
    }
    RestoreAfterDrag();
    EndGesture(result);
    RestoreContents();
    m_oServerSyncExcursion.Finish();
}

void CDragSymbolState::Commit() {
    DocumentServices::CommitModification(m_oAppSrv, m_oSelectedObject,
                                         DocumentServices::kModifyMoved, m_dOrigX, m_dOrigY);
}

void CDragSymbolState::Released() {
    RestoreContents();
}

void CDragSymbolState::SelectedObject(const ObjectPtr& RHS) {
    Guarded(PropertySetText(), Help::None, [&] {
        m_oSelectedObject = RHS;
        m_bOriginPending = static_cast<bool>(RHS);
        if (RHS) {
            rad2d::DrawingObject(RHS).GetOrigin(m_dOrigX, m_dOrigY);
        }
        m_bOriginPending = false;
    });
}

CStagedSetUp::Step CDragSymbolState::ReadOriginStep() {
    return [this] {
        // The origin the commit records, when it could not be read as the object was given.
        if (m_bOriginPending && m_oSelectedObject) {
            rad2d::DrawingObject(m_oSelectedObject).GetOrigin(m_dOrigX, m_dOrigY);
        }
        m_bOriginPending = false;
    };
}

void CDragSymbolState::ContentsLocatable(const ObjectPtr& object, bool bLocatable) {
    Guarded("Sub CDragSymbolState::ContentsLocatable", Help::None, [&] {
        try {
            rad2d::DrawingObject(object).ContentsLocatable(bLocatable);
        } catch (...) {
            // Only a smart label falls back to the symbol inside it; for any other object the
            // failure is its own.
            const std::exception_ptr failure = std::current_exception();
            if (rad2d::DrawingObject(object).Type() != rad2d::kTypeSmartLabel) {
                std::rethrow_exception(failure);
            }
            const ObjectPtr symbol =
                CurrentSelectionServices::SymbolFromSmartLabel(m_oAppSrv, object);
            rad2d::DrawingObject(symbol).ContentsLocatable(bLocatable);
        }
    });
    m_bContentsOff = !bLocatable;
}

void CDragSymbolState::RestoreContents() {
    if (m_bContentsOff) {
        ContentsLocatable(m_oSelectedObject, true);
    }
}

CDrag& CDragSymbolState::Drag() const {
    if (!m_oDrag) {
        platform::Raise(platform::err::kObjectNotSet);
    }
    return *m_oDrag;
}

}  // namespace orvex
