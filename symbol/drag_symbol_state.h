// The move of a symbol, or of the smart label that holds it: the object keeps the offset it had
// from the grip point, each step snaps the pointer through the application's point locator and
// counts only in a window of the object's document, and the snapped point stands in the status
// bar. A drag that moved the object ends with the document brought up to date and the move
// committed with the object's origin from before the drag.
#pragma once

#include <cstdint>
#include <memory>

#include "command/drag_state_base.h"
#include "services/drag.h"

namespace orvex {

// The key that switches grid snapping of the active window (F3).
inline constexpr int16_t kGridSnapKey = 114;

class CDragSymbolState final : public CDragStateBase {
  public:
    CDragSymbolState() noexcept : CDragStateBase("CDragSymbolState") {}

    bool Initialise(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                    const StatePtr& oPrevState) override;
    void Terminate() override;
    StatePtr KeyUp(int16_t& KeyCode, int16_t Shift) override;
    StatePtr MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    using CGestureStateBase::SelectedObject;
    void SelectedObject(const platform::ObjectPtr& RHS) override;

    // For diagnostics: a step has moved the object; the old origin of the commit.
    bool Moved() const noexcept { return m_bMoved; }
    double OriginX() const noexcept { return m_dOrigX; }
    double OriginY() const noexcept { return m_dOrigY; }

  private:
    void EnterDrag();
    // A drag step: the point snapped, the object moved onto it, the snapped point shown.
    Outcome TakeStep(const PointerPoint& point) override;
    void ExitDrag(double X, double Y, const platform::ObjectPtr& Window, StatePtr& result) override;
    void Released() override;
    // The origin the commit records, read as the object is given.
    void ObjectTaken() override;
    // The commit of the move: kind 1 with the origin from before the drag.
    void CommitEdit() override;
    // Switches whether the moved object's contents can be located: on the object itself, else
    // on the symbol inside it when it is a smart label; a failure there too is reported. Answers
    // what the switch came to.
    static Outcome ContentsLocatable(const AppServicesPtr& services,
                                     const platform::ObjectPtr& object, bool bLocatable);
    // The contents that the drag switched off become locatable again, once. A put-back that a
    // failure keeps from being made is tried once more at once, as a guard's restore is, and
    // while it still fails it is owed to the state the drag hands back to.
    void RestoreContents();
    CDrag& Drag() const;

    rad2d::PointLocator m_oSnapService;
    bool m_bMoved = false;
    double m_dOrigX = 0.0;
    double m_dOrigY = 0.0;
    // The drag switched the contents off and has not switched them back yet.
    bool m_bContentsOff = false;
};

}  // namespace orvex
