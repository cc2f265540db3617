/*
 * Carries a drag from its enter phase to its end for states that supply ExitDrag. EnterPhase
 * raises m_bDragging and ExitPhase lowers it, so MouseUp can tell a release that must finish a
 * drag from one that merely leaves the state. StepCounts and ShowsDocument compare a window with
 * m_oDocument, so WindowStep has to run before them. CommitDrag and RestoreAfterDrag split the end
 * into guarded steps, so that a failed one does not keep the pointer, handles or status bar from
 * being put back.
 */
#include "command/drag_state_base.h"

#include <utility>

#include "services/app_services.h"
#include "services/window_services.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

StatePtr CDragStateBase::MouseDown(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                   int32_t, const ObjectPtr&) {
    return Ignore("MouseDown");
}

StatePtr CDragStateBase::MouseMove(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                   int32_t, const ObjectPtr&) {
    return Refuse("MouseMove");
}

StatePtr CDragStateBase::MouseUp(int16_t, int16_t, double X, double Y, double,
                                 const ObjectPtr& Window, int32_t, const ObjectPtr&) {
    return Event("MouseUp", [&](StatePtr& result) {
        // A release that comes while the drag runs, without its exit phase, ends the drag as
        // the exit would: what the drag changed is committed.
        if (m_bDragging) {
            ExitPhase(X, Y, Window, result);
            return;
        }
        EndGesture(result);
        m_oMouseExcursion.Finish();
        Released();
    });
}

bool CDragStateBase::EnterPhase() noexcept {
    // The host announces a drag once: an enter phase while the drag runs changes nothing.
    return !std::exchange(m_bDragging, true);
}

void CDragStateBase::ExitPhase(double X, double Y, const ObjectPtr& Window, StatePtr& result) {
    // Cleared before ExitDrag runs, so a release that arrives afterwards takes the plain branch of
    // MouseUp instead of ending the drag a second time.
    m_bDragging = false;
    ExitDrag(X, Y, Window, result);
}

StatePtr CDragStateBase::UpdateHandleCursor(const ObjectPtr&, int32_t, bool& UseDefault) {
    return Event("UpdateHandleCursor", [&](StatePtr&) {
        UseDefault = false;
        // Repeated events over a handle leave a pointer that already shows the move alone;
        // UseDefault is cleared first, whichever way this test goes.
        if (m_oMouse.MousePointer() != kPointerMove) {
            m_oMouse.ResetCursor();
            m_oMouse.MousePointer(kPointerMove);
            m_oMouse.SetCursorCaption(std::string(kDragCaption));
        }
    });
}

void CDragStateBase::SetReferencePoint(double x, double y) noexcept {
    m_dRefX = x;
    m_dRefY = y;
}

void CDragStateBase::StartDragSettings() {
    using Setting = CMouseExcursion::Setting;
    const CMouseExcursion& guard = m_oMouseExcursion;
    // A drag without its igMouse cannot run.
    platform::Ref(m_oMouse.Get());
    // The guard has to be started before the switches below, since SwitchHeld asks it whether the
    // earlier value is held.
    m_oMouseExcursion.Start(m_oMouse.Get());
    SwitchHeld(guard, Setting::DragEvents, [&] { m_oMouse.DragEvents(true); });
    SwitchHeld(guard, Setting::MouseMoveEvents, [&] { m_oMouse.MouseMoveEvents(false); });
    SwitchHeld(guard, Setting::MouseMode, [&] { m_oMouse.MouseMode(3); });
    SwitchHeld(guard, Setting::MouseOptionE, [&] { m_oMouse.MouseOption('E', int32_t{0}); });
    SwitchHeld(guard, Setting::MouseOptionA, [&] { m_oMouse.MouseOption('A', int16_t{1}); });
    SwitchHeld(guard, Setting::MouseOptionD, [&] { m_oMouse.MouseOption('D', int32_t{0}); });
}

Outcome CDragStateBase::StepCounts(const ObjectPtr& Window) {
    const rad2d::SheetWindow window = WindowServices::WindowFromObject(Window);
    if (!WindowServices::WindowShowsDocument(window, m_oDocument)) {
        m_oMouse.MousePointer(kPointerNoDrop);
        return Outcome::Answered;
    }
    if (!platform::SameObject(window.Get(), m_oWindow.Get())) {
        // Activated before it is stored: if the activation fails, m_oWindow still names the old
        // window and the next step tries again.
        window.Activate();
        m_oWindow = window;
    }
    m_oMouse.MousePointer(kPointerMove);
    return Outcome::Made;
}

// Makes the same test as StepCounts but leaves the pointer, the active window and m_oWindow
// untouched.
bool CDragStateBase::ShowsDocument(const ObjectPtr& Window) const {
    return WindowServices::WindowShowsDocument(WindowServices::WindowFromObject(Window),
                                               m_oDocument);
}

CStagedSetUp::Step CDragStateBase::WindowStep() {
    return [this] {
        m_oWindow = WindowServices::WindowFromObject(WindowServices::ActiveWindow(m_oAppSrv));
        m_oDocument = rad2d::DrawingObject(m_oSelectedObject).Document();
    };
}

CStagedSetUp::Step CDragStateBase::DragHelperStep() {
    return [this] {
        // A repeated step replaces the helper of the failed try, so it starts from a fresh one.
        // The grip point must be set by the time the step runs, not when it is built.
        m_oDrag = std::make_unique<CDrag>();
        m_oDrag->Initialize(m_oSelectedObject);
        m_oDrag->SetDragPoint(m_dRefX, m_dRefY);
    };
}

void CDragStateBase::CommitDrag() {
    EndStep(kExitPhase, [&] { m_oMouse.MousePointer(kPointerBusy); });
    // Completed before the recalculation, so that the recalculation takes in what this step
    // changed, and the commit follows both.
    EndStep(kExitPhase, [&] { CompleteEdit(); });
    BringUpToDate(kExitPhase, UpdateOrder::RecalculateFirst);
    EndStep(kExitPhase, [&] { CommitEdit(); });
    EndStep(kExitPhase, [&] { m_oMouse.MousePointer(kPointerArrow); });
}

void CDragStateBase::RestoreAfterDrag() {
    EndStep(kExitPhase, [&] { ShowPreviousHandles(); });
    m_oMouseExcursion.Finish();
    EndStep(kExitPhase, [&] { Ref(m_oAppSrv).App().StatusBar(""); });
}

std::string CDragStateBase::CoordinatesText(std::string_view separator) const {
    const rad2d::Application app = Ref(m_oAppSrv).App();
    const std::string x = app.ActiveDocument().FormatValue(1, m_dMouseX);
    const std::string y = app.ActiveDocument().FormatValue(1, m_dMouseY);
    // With the separator ", " and the texts "10 mm" and "20 mm" this gives "X = 10 mm, Y =20 mm";
    // no blank follows the second equals sign.
    return "X = " + x + std::string(separator) + "Y =" + y;
}

}  // namespace orvex
