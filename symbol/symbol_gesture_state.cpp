/*
 * Runs the common course of a symbol gesture, leaving geometry and texts to virtual members.
 * Initialise prepares the mouse, SelectedObject takes the symbol, moves go through MoveStep to the
 * state's TakeStep, and MouseUp commits and hands over. Terminate covers a command that ends in
 * between. The set-up in m_oStart links these events: the press begins it, and a release takes its
 * last step only once it is whole.
 */
#include "symbol/symbol_gesture_state.h"

#include "platform/error.h"
#include "services/app_services.h"
#include "services/document_services.h"
#include "services/geometry.h"
#include "services/procedure.h"

namespace orvex {

using platform::ObjectPtr;

bool CSymbolGestureState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                     const StatePtr& oPrevState) {
    return InitialiseGesture(oAppSrv, oMouse, oPrevState, [&] {
        using Setting = CMouseExcursion::Setting;
        const CMouseExcursion& guard = m_oMouseExcursion;
        // Started before any setting is switched, so that the guard covers the changes below.
        m_oMouseExcursion.Start(oMouse);
        // Option C is not put back by the guard: it is always set.
        SwitchHeld(guard, Setting::DragEvents, [&] { m_oMouse.DragEvents(false); });
        SwitchHeld(guard, Setting::MouseMode, [&] { m_oMouse.MouseMode(3); });
        SwitchHeld(guard, Setting::MouseMoveEvents, [&] { m_oMouse.MouseMoveEvents(true); });
        SwitchHeld(guard, Setting::MouseOptionE, [&] { m_oMouse.MouseOption('E', int32_t{0}); });
        m_oMouse.MouseOption('C', int32_t{0});
        SwitchHeld(guard, Setting::MouseOptionA, [&] { m_oMouse.MouseOption('A', int16_t{1}); });
        SwitchHeld(guard, Setting::MouseOptionD, [&] { m_oMouse.MouseOption('D', int32_t{0}); });
        // Last, so the state's own part can already use what was kept: the rotate state asks App()
        // for its display here.
        InitialiseOwn();
    });
}

void CSymbolGestureState::Terminate() {
    TraceMember("Terminate");
    // Comes before the guarded part, so the edit is dealt with while server synchronisation has
    // not yet been given back.
    KeepEditAtTerminate();
    Guarded(ProcedureText("Terminate"), Help::None, [&] {
        if (m_terminateOrder == TerminateOrder::DragEventsFirst) {
            m_oMouse.DragEvents(false);
            m_oServerSyncExcursion.Finish();
        } else {
            m_oServerSyncExcursion.Finish();
            m_oMouse.DragEvents(false);
        }
    });
}

StatePtr CSymbolGestureState::MouseDrag(int16_t /*Button*/, int16_t /*Shift*/, double /*X*/,
                                        double /*Y*/, double /*z*/, const ObjectPtr& /*Window*/,
                                        int16_t /*State*/, int32_t /*KeyPointType*/,
                                        const ObjectPtr& /*Graphic*/) {
    return Refuse("MouseDrag");
}

StatePtr CSymbolGestureState::MouseUp(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                      double /*z*/, const ObjectPtr& /*Window*/,
                                      int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseUp", [&](StatePtr& result) {
        // Each step that fails is reported and the release goes on to the hand-over: a gesture
        // left current once its button is up would refuse every selection change that follows,
        // and what the moves changed is committed still. A release whose press could not be set
        // up takes no last step (the mirror's axes are not there), nor does one at no real
        // place.
        if (StartWhole("MouseUp")) {
            // The pending move comes before the state's last step, so that the steps are applied
            // in the order the pointer made them.
            RetakePendingStep("MouseUp");
            if (Geometry::FinitePoint(X, Y)) {
                EndStep("MouseUp", [&] { ReleaseStep(X, Y); });
            }
        }
        // Outside the test above, because earlier moves may have changed the symbol even if the
        // release takes no step. The commit follows, so it finds the document up to date.
        BringUpToDate("MouseUp", m_releaseOrder);
        EndStep("MouseUp", [&] { CommitEdit(); });
        m_oServerSyncExcursion.Finish();
        EndGesture(result);
        m_oMouseExcursion.Finish();
    });
}

// Asks the state at the moment of the commit; the rotate state, for example, answers with
// kModifyRotated, the angle at the press and 0.
void CSymbolGestureState::CommitEdit() {
    const Commitment commit = ReleaseCommitment();
    DocumentServices::CommitModification(m_oAppSrv, m_oSelectedObject, commit.kind, commit.first,
                                         commit.second);
}

StatePtr CSymbolGestureState::MoveStep(double X, double Y) {
    return Event("MouseMove", [&](StatePtr&) {
        // A point at no real place changes nothing.
        if (Geometry::FinitePoint(X, Y)) {
            PointerStep("MouseMove", {X, Y, nullptr});
        }
    });
}

StatePtr CSymbolGestureState::UpdateHandleCursor(const ObjectPtr& /*Graphic*/, int32_t /*HandleId*/,
                                                 bool& UseDefault) {
    return Event("UpdateHandleCursor", [&](StatePtr&) {
        UseDefault = false;
        const int32_t pointer = GesturePointer();
        // Without this test each call would reset the cursor and set the caption again while the
        // right pointer is already shown.
        if (m_oMouse.MousePointer() == pointer) {
            return;
        }
        m_oMouse.ResetCursor();
        if (const std::optional<int32_t> leadIn = LeadInPointer()) {
            m_oMouse.MousePointer(*leadIn);
        }
        m_oMouse.MousePointer(pointer);
        m_oMouse.SetCursorCaption(std::string(GestureCaption()));
    });
}

void CSymbolGestureState::SelectedObject(const ObjectPtr& RHS) {
    TraceSelectedObjectSet();
    m_take.Make(SelectedObjectSetText(), [&] {
        if (!RHS) {
            m_oSelectedObject = nullptr;
        } else if (!platform::SameObject(RHS, m_oSelectedObject)) {
            // Only a symbol can be held.
            if (rad2d::DrawingObject(RHS).Type() != rad2d::kTypeSymbol) {
                platform::Raise(platform::err::kTypeMismatch);
            }
            m_oSelectedObject = RHS;
        }
        // Also reached when the same symbol is set again, so values read from it, such as its
        // angle or scale, are refreshed.
        if (m_oSelectedObject) {
            ObjectTaken();
        }
    });
}

// Needs the services kept by Initialise. The rotate and scale destructors release Services first,
// so nothing they run later, such as the Own callback, may call this.
rad2d::Application CSymbolGestureState::App() const {
    return platform::Ref(m_oAppSrv).App();
}

// To be called from the derived destructor, while the members that the own callback uses still
// exist. Whatever the list leaves out is left to the members' own destructors.
void CSymbolGestureState::ReleaseInOrder(std::initializer_list<Held> order,
                                         const std::function<void()>& own) noexcept {
    for (const Held held : order) {
        switch (held) {
            case Held::Services:
                m_oAppSrv.reset();
                break;
            case Held::Mouse:
                m_oMouse = {};
                break;
            case Held::PreviousState:
                m_oPrevState.reset();
                break;
            case Held::MouseGuard:
                // After a normal release MouseUp has already finished both guards; these calls
                // matter when the state is dropped in the middle of a gesture.
                m_oMouseExcursion.Finish();
                break;
            case Held::ServerSyncGuard:
                m_oServerSyncExcursion.Finish();
                break;
            case Held::Own:
                // Calling an empty std::function throws, which would end the program in this
                // noexcept method.
                if (own) {
                    own();
                }
                break;
            case Held::Symbol:
                m_oSelectedObject.reset();
                break;
        }
    }
}

bool CSymbolGestureState::StartWhole(std::string_view member) {
    return m_oStart.Complete(ProcedureText(member)) == SetUp::Whole;
}

}  // namespace orvex
