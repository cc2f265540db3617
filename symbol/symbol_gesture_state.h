// What the gesture states of a symbol's scale, parameter, rotate and mirror handles share: the
// igMouse settings of their Initialise, the members that only answer, the refused events, the
// symbol they are given, the pointer they show, and the release that brings the document up
// to date, commits and hands control back. Each state then holds its own geometry and texts.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "command/state_base.h"
#include "platform/rad2d.h"
#include "services/guards.h"

namespace orvex {

class CSymbolGestureState : public CGestureStateBase {
  public:
    // Keeps the three, starts the mouse guard, makes the gesture's igMouse settings and then
    // the state's own set-up; false after a reported failure.
    bool Initialise(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                    const StatePtr& oPrevState) override;
    // Only when the command ends during the gesture: the step that did not end well taken at its
    // point, the gesture's display cleared, a symbol that its steps have changed brought up to
    // date and committed as the release does, then server synchronisation back and drag events
    // off (in the state's order).
    void Terminate() override;
    StatePtr MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    // The release, whatever the button: the pointer step that did not end well taken again at
    // its point, the state's own last step, the refresh and the recalculation (in the state's
    // order), the commit, server synchronisation back, the hand-over and the igMouse settings
    // back. A step that fails is reported and the release goes on: it always hands over.
    StatePtr MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                     const platform::ObjectPtr& Window, int32_t KeyPointType,
                     const platform::ObjectPtr& Graphic) override;
    StatePtr UpdateHandleCursor(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                bool& UseDefault) override;
    using CGestureStateBase::SelectedObject;
    // None clears the symbol, another symbol is taken, the same one stays; anything but a
    // symbol is refused (type mismatch) and the symbol held stays. Then, while a symbol is
    // held, the state reads what it needs of it.
    void SelectedObject(const platform::ObjectPtr& RHS) override;

  protected:
    // Which comes first at Terminate.
    enum class TerminateOrder { ServerSyncFirst, DragEventsFirst };

    CSymbolGestureState(std::string_view classText, UpdateOrder releaseOrder,
                        TerminateOrder terminateOrder = TerminateOrder::ServerSyncFirst) noexcept
        : CGestureStateBase(classText),
          m_releaseOrder(releaseOrder),
          m_terminateOrder(terminateOrder) {}

    // A pointer move, the gesture's step (TakeStep) at its point: see PointerStep.
    StatePtr MoveStep(double X, double Y);

    // The state's own part of Initialise, after the igMouse settings.
    virtual void InitialiseOwn() {}
    // ObjectTaken: run by every SelectedObject set that leaves a symbol held, the same one
    // included; when a failure kept it from reading the symbol, the press runs it again.
    // The SelectedObject set's trace line (none by default) and report text.
    virtual void TraceSelectedObjectSet() const {}
    virtual std::string SelectedObjectSetText() const { return PropertySetText(); }
    // The pointer of the gesture and its caption; the pointer shown just before it, if any.
    virtual int32_t GesturePointer() const = 0;
    virtual std::optional<int32_t> LeadInPointer() const { return std::nullopt; }
    virtual std::string_view GestureCaption() const = 0;
    // The state's step at the release before the document is brought up to date.
    virtual void ReleaseStep(double /*X*/, double /*Y*/) {}
    // What the release commits.
    struct Commitment {
        int32_t kind = 0;
        double first = 0.0;
        double second = 0.0;
    };
    virtual Commitment ReleaseCommitment() const = 0;

    // The symbol and its application.
    rad2d::Symbol2d Symbol() const { return rad2d::Symbol2d(m_oSelectedObject); }
    rad2d::Application App() const;
    // The step of the press's set-up that starts server synchronisation.
    CStagedSetUp::Step ServerSyncStep() {
        return CGestureStateBase::ServerSyncStep(m_oServerSyncExcursion);
    }
    // The press's set-up made whole at a later pointer event: false while it is not.
    bool StartWhole(std::string_view member);
    // The end's hooks: the commit of the release, and its order.
    void CommitEdit() override;
    UpdateOrder EndOrder() const noexcept override { return m_releaseOrder; }

    // What the state holds, released one by one, in the order a gesture's destructor lists
    // them, when the command drops the state: the order the members are declared in would give
    // the mouse settings back before the previous state's event-handler guard gives the handler
    // back. A guard still started finishes when it is released; Own is what the gesture itself
    // releases in that place (its display).
    enum class Held { Services, Mouse, PreviousState, MouseGuard, ServerSyncGuard, Own, Symbol };
    void ReleaseInOrder(std::initializer_list<Held> order,
                        const std::function<void()>& own = {}) noexcept;

    CServerSyncExcursion m_oServerSyncExcursion;
    CMouseExcursion m_oMouseExcursion;

  private:
    UpdateOrder m_releaseOrder;
    TerminateOrder m_terminateOrder;
};

}  // namespace orvex
