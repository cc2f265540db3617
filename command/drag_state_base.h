// What the three drag states (symbol, label and arrow drag) do alike. They make the same igMouse
// settings under a mouse guard, keep server synchronisation on from the drag's start to its end,
// count a drag step only in a window that shows the dragged object's document (entering another
// window of that document activates it once; elsewhere the pointer shows no-drop), show the drag
// point's coordinates in the status bar, and answer the handle and pointer events alike while
// the drag runs. A release without a drag hands the previous state back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "command/pointers.h"
#include "command/state_base.h"
#include "platform/rad2d.h"
#include "services/drag.h"
#include "services/guards.h"

namespace orvex {

// The key point of a smart label that lies on what it watches.
inline constexpr int32_t kConnectKeyPoint = 3;

// The member whose procedure text the steps of a drag's end are reported under: the exit phase
// is a MouseDrag.
inline constexpr std::string_view kExitPhase = "MouseDrag";

// The caption a drag state shows over a handle, trailing blank included.
inline constexpr std::string_view kDragCaption = "Symbol Modify - Move ";

class CDragStateBase : public CGestureStateBase {
  public:
    StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                     const platform::ObjectPtr& Window, int32_t KeyPointType,
                     const platform::ObjectPtr& Graphic) override;
    StatePtr UpdateHandleCursor(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                bool& UseDefault) override;

    // Keeps the grip point: the model point of the object that stays under the pointer.
    void SetReferencePoint(double x, double y) noexcept;

    double ReferenceX() const noexcept { return m_dRefX; }
    double ReferenceY() const noexcept { return m_dRefY; }

  protected:
    using CGestureStateBase::CGestureStateBase;

    // Starts the mouse guard on the state's igMouse control, then makes the drag settings in
    // this order: DragEvents True, MouseMoveEvents False, MouseMode 3, option E 0, option A 1
    // (a 16-bit value), option D 0; each only when the guard holds its earlier value.
    void StartDragSettings();
    // The window rule of a drag step, for the window the event names: when it is a sheet
    // window that shows the dragged object's document, it is activated unless it is the one
    // the drag runs in (and becomes that one), the pointer shows a move and the answer is Made;
    // otherwise the pointer shows no-drop and the step does not count (Answered: another
    // document's window, or something that is no sheet window). A window that cannot be asked
    // about (a host call failed) is no answer: the failure passes to the step, which is taken
    // again.
    Outcome StepCounts(const platform::ObjectPtr& Window);
    // Whether the window the event names shows the dragged object's document: where a drag's
    // end takes its own point. A failure to ask passes to the caller.
    bool ShowsDocument(const platform::ObjectPtr& Window) const;
    // "X = " and the active document's text of the drag point's x as a length, the separator,
    // "Y =" and the text of its y; the document is asked anew for each value.
    std::string CoordinatesText(std::string_view separator) const;
    // A release that ends a drag state without a drag; by default nothing beyond handing the
    // previous state back and finishing the mouse guard.
    virtual void Released() {}
    // The drag's enter phase: true unless the drag runs already (the phase is then passed
    // over).
    bool EnterPhase() noexcept;
    // The drag's exit phase, or a release that comes while the drag runs without one: the
    // drag's end (ExitDrag).
    void ExitPhase(double X, double Y, const platform::ObjectPtr& Window, StatePtr& result);
    // The drag's own end, at the exit point.
    virtual void ExitDrag(double X, double Y, const platform::ObjectPtr& Window,
                          StatePtr& result) = 0;
    // The end of a drag that changed its object, at its exit phase: the busy pointer, what the
    // drag completes under it (CompleteEdit), the document's recalculation and the view's
    // refresh, the commit (CommitEdit), the arrow pointer. Then, after every exit phase: the
    // previous state's handles, the igMouse settings and the status bar back. Each step that
    // fails is reported under the exit phase's procedure text and the end goes on.
    void CommitDrag();
    void RestoreAfterDrag();

    // Steps of a drag's start, each made again at the next drag step when it fails: the window
    // the drag runs in and the dragged object's document; the drag helper holding the object at
    // the grip point (the symbol and arrow drags); server synchronisation on.
    CStagedSetUp::Step WindowStep();
    CStagedSetUp::Step DragHelperStep();
    CStagedSetUp::Step ServerSyncStep() {
        return CGestureStateBase::ServerSyncStep(m_oServerSyncExcursion);
    }

    CMouseExcursion m_oMouseExcursion;
    CServerSyncExcursion m_oServerSyncExcursion;
    std::unique_ptr<CDrag> m_oDrag;
    // The drag has begun (its enter phase came) and not ended yet.
    bool m_bDragging = false;
    rad2d::Document m_oDocument;
    rad2d::SheetWindow m_oWindow;
    double m_dMouseX = 0.0;
    double m_dMouseY = 0.0;
    double m_dRefX = 0.0;
    double m_dRefY = 0.0;
};

}  // namespace orvex
