/*
 * Carries a symbol gesture from set-up to hand-over, leaving to the derived state only what
 * differs between gestures. Initialise prepares the mouse, SelectedObject takes the symbol and
 * lets the derived state read it, and MouseUp updates the document, commits and returns control.
 * The derived state joins in through virtual hooks, while the order of the steps is fixed here or
 * chosen by the two order values given to the constructor. Two excursions span the gesture, one
 * for the mouse settings and one for server synchronisation, and ReleaseInOrder finishes them if
 * the state is dropped early.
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
        // Started before the first setting changes, because what it gives back at the end has to
        // be the settings from before the gesture.
        m_oMouseExcursion.Start(oMouse);
        m_oMouse.DragEvents(false);
        m_oMouse.MouseMode(3);
        m_oMouse.MouseMoveEvents(true);
        m_oMouse.MouseOption('E', int32_t{0});
        m_oMouse.MouseOption('C', int32_t{0});
        m_oMouse.MouseOption('A', int16_t{1});
        m_oMouse.MouseOption('D', int32_t{0});
        // Runs after the shared settings, so a derived state can replace them with its own.
        InitialiseOwn();
    });
}

void CSymbolGestureState::Terminate() {
    TraceMember("Terminate");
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
        // and what the moves changed is committed still.
        const auto step = [&](auto&& body) { EndStep("MouseUp", body); };
        // A release at no real place takes no last step.
        if (Geometry::FinitePoint(X, Y)) {
            step([&] { ReleaseStep(X, Y); });
        }
        const auto refresh = [&] { App().Refresh(); };
        const auto recalculate = [&] { App().ActiveDocument().Recalculate(); };
        if (m_releaseOrder == ReleaseOrder::RefreshFirst) {
            step(refresh);
            step(recalculate);
        } else {
            step(recalculate);
            step(refresh);
        }
        step([&] {
            // Asked for only now, so that the values include what ReleaseStep changed. If the
            // question itself fails, the step ends before the commit.
            const Commitment commit = ReleaseCommitment();
            DocumentServices::CommitModification(m_oAppSrv, m_oSelectedObject, commit.kind,
                                                 commit.first, commit.second);
        });
        m_oServerSyncExcursion.Finish();
        EndGesture(result);
        // Comes after EndGesture, in the same order as the destructors' lists: the previous state
        // goes first, the mouse settings follow.
        m_oMouseExcursion.Finish();
    });
}

StatePtr CSymbolGestureState::UpdateHandleCursor(const ObjectPtr& /*Graphic*/, int32_t /*HandleId*/,
                                                 bool& UseDefault) {
    return Event("UpdateHandleCursor", [&](StatePtr&) {
        UseDefault = false;
        const int32_t pointer = GesturePointer();
        // UseDefault is already false here, so the gesture's pointer stands either way. In the
        // scale gesture, the first query finds some other pointer and sets 2 with its caption; the
        // next one finds 2 and stops.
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
    Guarded(SelectedObjectSetText(), Help::None, [&] {
        if (!RHS) {
            m_oSelectedObject = nullptr;
        } else if (!platform::SameObject(RHS, m_oSelectedObject)) {
            // Only a symbol can be held.
            if (rad2d::DrawingObject(RHS).Type() != rad2d::kTypeSymbol) {
                // Leaves the guarded body before the assignment and before SymbolTaken, so a
                // refused object does not make the state read its present symbol again.
                platform::Raise(platform::err::kTypeMismatch);
            }
            m_oSelectedObject = RHS;
        }
        if (m_oSelectedObject) {
            SymbolTaken();
        }
    });
}

rad2d::Application CSymbolGestureState::App() const {
    return platform::Ref(m_oAppSrv).App();
}

// Releases just what the list names; a member left out waits for its own destructor. Call it from
// the derived destructor, while members that own touches still exist. As it is noexcept, an
// exception escaping from own would end the program.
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
                m_oMouseExcursion.Finish();
                break;
            case Held::ServerSyncGuard:
                m_oServerSyncExcursion.Finish();
                break;
            case Held::Own:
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

void CSymbolGestureState::StartServerSync() {
    m_oServerSyncExcursion.Start(platform::Ref(m_oAppSrv).QVApp());
}

}  // namespace orvex
