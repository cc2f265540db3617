#include "symbol/drag_symbol_state.h"

#include <exception>
#include <functional>
#include <utility>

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
    // The command ends while the drag runs: what the drag moved is committed as its end would.
    KeepEditAtTerminate();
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
        // The setting is read from the active window, inverted and written back, so each release
        // of the key toggles it. The base class has handled the key by then, and its answer is
        // returned unchanged.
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
                if (EnterPhase()) {
                    EnterDrag();
                }
                break;
            case platform::igMouseDrag:
                TraceMember("MouseDrag", "igMouseDrag");
                // A point at no real place moves nothing.
                if (Geometry::FinitePoint(X, Y)) {
                    PointerStep("MouseDrag", {X, Y, Window});
                }
                break;
            case platform::igMouseExitDrag:
                TraceMember("MouseDrag", "igMouseExitDrag");
                ExitPhase(X, Y, Window, result);
                break;
            default:
                break;
        }
    });
}

void CDragSymbolState::EnterDrag() {
    m_bMoved = false;
    // What cannot be set up now is set up at the next step, before it moves anything.
    m_oStart.Make(
        ProcedureText("MouseDrag"),
        {ServerSyncStep(), EraseStep(), ReadAgainStep(), WindowStep(), DragHelperStep(), [this] {
             const Outcome off = ContentsLocatable(m_oAppSrv, m_oSelectedObject, false);
             m_bContentsOff = true;
             return off;
         }});
}

Outcome CDragSymbolState::TakeStep(const PointerPoint& point) {
    m_oSnapService.Reset();
    const Outcome counts = StepCounts(point.window);
    if (counts != Outcome::Made) {
        return counts;
    }
    m_oSnapService.LocatePoint(point.x, point.y, m_dMouseX, m_dMouseY);
    // Moved once a step has asked the host to move the object: the release commits it where it
    // stands, whatever fails after (also when the move was declined or failed).
    const Outcome moved = Change([&] { return Drag().Move(m_dMouseX, m_dMouseY); });
    m_bMoved = true;
    Ref(m_oAppSrv).App().StatusBar(CoordinatesText("\t"));
    return moved;
}

void CDragSymbolState::ExitDrag(double X, double Y, const ObjectPtr& Window, StatePtr& result) {
    // The step that did not end well is taken at its own point first, whatever window the
    // exit is over. A drag whose start could not be set up has not moved.
    RetakePendingStep(kExitPhase);
    if (m_bMoved) {
        // A point taken in a window that does not show the object's document does not move it:
        // it stays where the last counted step put it.
        EndChange(ProcedureText(kExitPhase), {[&] {
                      if (!Geometry::FinitePoint(X, Y) || !ShowsDocument(Window)) {
                          return Outcome::Made;
                      }
                      m_oSnapService.LocatePoint(X, Y, m_dMouseX, m_dMouseY);
                      return Change([&] { return Drag().Move(m_dMouseX, m_dMouseY); });
                  }});
        CommitDrag();
    }
    RestoreAfterDrag();
    EndGesture(result);
    RestoreContents();
    m_oServerSyncExcursion.Finish();
}

void CDragSymbolState::CommitEdit() {
    DocumentServices::CommitModification(m_oAppSrv, m_oSelectedObject,
                                         DocumentServices::kModifyMoved, m_dOrigX, m_dOrigY);
}

void CDragSymbolState::Released() {
    RestoreContents();
}

void CDragSymbolState::SelectedObject(const ObjectPtr& RHS) {
    m_take.Make(PropertySetText(), [&] {
        m_oSelectedObject = RHS;
        if (RHS) {
            ObjectTaken();
        }
    });
}

void CDragSymbolState::ObjectTaken() {
    rad2d::DrawingObject(m_oSelectedObject).GetOrigin(m_dOrigX, m_dOrigY);
}

Outcome CDragSymbolState::ContentsLocatable(const AppServicesPtr& services, const ObjectPtr& object,
                                            bool bLocatable) {
    Outcome lookup = Outcome::Made;
    const Outcome done = Attempt("Sub CDragSymbolState::ContentsLocatable", Help::None, [&] {
        try {
            rad2d::DrawingObject(object).ContentsLocatable(bLocatable);
        } catch (...) {
            // Only a smart label, which answers it has no such switch, falls back to the symbol
            // inside it; a host call's failure, and the answer of any other object, is the
            // switch's own.
            const std::exception_ptr failure = std::current_exception();
            if (ClassifyCurrentException() == Cause::Failure ||
                rad2d::DrawingObject(object).Type() != rad2d::kTypeSmartLabel) {
                std::rethrow_exception(failure);
            }
            const auto symbol = CurrentSelectionServices::SymbolFromSmartLabel(services, object);
            if (!symbol) {
                lookup = Outcome::Failed;
                return;
            }
            rad2d::DrawingObject(*symbol).ContentsLocatable(bLocatable);
        }
    });
    return Worse(done, lookup);
}

void CDragSymbolState::RestoreContents() {
    if (!std::exchange(m_bContentsOff, false)) {
        return;
    }
    const ObjectPtr object = m_oSelectedObject;
    const std::function<Outcome()> putBack = [services = m_oAppSrv, object] {
        return ContentsLocatable(services, object, true);
    };
    if (putBack() != Outcome::Failed || putBack() != Outcome::Failed) {
        return;
    }
    if (const auto previous = std::dynamic_pointer_cast<CStateBase>(m_oPrevState)) {
        previous->Owe(object.get(), putBack);
    }
}

CDrag& CDragSymbolState::Drag() const {
    // No drag object exists before EnterDrag has run, so an early call raises the host's
    // object-not-set error instead of following a null pointer.
    if (!m_oDrag) {
        platform::Raise(platform::err::kObjectNotSet);
    }
    return *m_oDrag;
}

}  // namespace orvex
