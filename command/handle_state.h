// What the modify states that show one object's handles (the symbol, label and arrow states) do
// alike: they own a handle manager from Initialise to Terminate and keep the object model's
// event handler off meanwhile, show, erase and locate the handles of their object, remember the
// handle last located or fetched, start the context-menu command on a right-button release,
// refuse drag events, and hand over to the state factory when the selection changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "command/handle_helper.h"
#include "command/state_base.h"
#include "services/guards.h"

namespace orvex {

// The ProgID of the host's context-menu command: "QV380" followed by "Quessel.ContextMenu".
inline constexpr std::string_view kContextMenuProgId = "QV380Quessel.ContextMenu";

// What a state's handle manager shows for the object selected: that object (or the smart label
// standing for it) and, for a symbol on a smart label, that label.
struct ActiveObject {
    platform::ObjectPtr object;
    platform::ObjectPtr parentLabel;
};

// The SelectedObject setter of a state that shows one object's handles, reported under
// procedure: none terminates the handle manager's active object and clears the selection
// (select with none); the object already selected (oSelected) stays, unless anew (the last set
// was kept from taking it whole); any other terminates the active object, is taken by select,
// and what select answers becomes the active object, read-only or not. Without a handle manager
// nothing is selected or cleared (91). Answers Failed when a host call's failure (the handle
// sets' too) kept the set from taking the object whole: the same object given again is then to
// be taken anew.
Outcome SelectHandleObject(std::string_view procedure,
                           const std::shared_ptr<CHandleHelper>& oHandleHelper,
                           const platform::ObjectPtr& RHS, const platform::ObjectPtr& oSelected,
                           bool readOnly, bool anew,
                           const std::function<ActiveObject(const platform::ObjectPtr&)>& select);

class CHandleStateBase : public CStateBase {
  public:
    void Terminate() override;
    StatePtr Activate() override;
    StatePtr DeActivate() override;
    StatePtr DisplayHandles() override;
    StatePtr EraseHandles() override;
    StatePtr LocateHandle(double CursorPointX, double CursorPointY, platform::ObjectPtr& Graphic,
                          int32_t& HandleId) override;
    StatePtr MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                     const platform::ObjectPtr& Window, int32_t KeyPointType,
                     const platform::ObjectPtr& Graphic) override;
    StatePtr ObjectSelected(const platform::ObjectPtr& Graphic, double LocatePointX,
                            double LocatePointY) override;
    StatePtr SelectSetContentsModified() override;

    // The state's handle manager (none before Initialise) and the handle last located or
    // fetched, for diagnostics.
    const std::shared_ptr<CHandleHelper>& HandleHelper() const noexcept { return m_oHandleHelper; }
    const handleInfo& LastHandle() const noexcept { return m_LastHandle; }

  protected:
    using CStateBase::CStateBase;

    // The object whose handles the state shows and whose graphic a located handle answers (the
    // symbol, the label, an arrow's glue); none while the state holds none.
    virtual platform::ObjectPtr HandleObject() const = 0;
    // The point at which LocateHandle looks for a handle, between the handle manager's
    // activation and the search; the event's own point unless a state replaces it.
    virtual void LocatePoint(double& /*x*/, double& /*y*/) {}

    // The end of Initialise: makes and initialises the handle manager, clears the last handle
    // and switches the object model's event handler off; what the switch came to (a switch that
    // failed is a step of the set-up to be made again).
    Outcome InitialiseHandles();
    // The state's SelectedObject set, through SelectHandleObject: what the set came to, with the
    // failures noted in select, is kept in m_take.
    void TakeHandleObject(const platform::ObjectPtr& RHS, const platform::ObjectPtr& oSelected,
                          bool readOnly,
                          const std::function<ActiveObject(const platform::ObjectPtr&)>& select);
    // The handle manager, 91 before Initialise made it.
    CHandleHelper& Handles() const { return platform::Ref(m_oHandleHelper); }
    // Fetches handle HandleId into the last handle.
    void FetchHandle(int32_t HandleId);
    // The handle feedback, in this order: the pointer, the caption, the prompt; each one left
    // out stays as it is.
    void ShowHandleFeedback(std::optional<int32_t> pointer, std::optional<std::string_view> caption,
                            std::optional<std::string_view> prompt) const;
    // The leader line of a smart label that a leader handle names (its lLeaderId), through a
    // leader manager made for the call; a failure is reported under the state's "GetLeader"
    // and the lookup made once more at once; after a second failure it answers the leader held
    // so far (none).
    rad2d::LineString2d LeaderOf(const platform::ObjectPtr& oSmartLabel, const handleInfo& handle);
    // The smart label that holds a graphic (its Parent, when that is a smart label); none
    // otherwise. Failures pass to the caller.
    static platform::ObjectPtr ParentLabelOf(const platform::ObjectPtr& oGraphic);

    std::shared_ptr<CHandleHelper> m_oHandleHelper;
    handleInfo m_LastHandle{};
    CEventHandlerExcursion m_oEventHandlerExcursion;

  private:
    friend struct ucModifyTestAccess;

    void ClearHandleDisplay() override;
    bool EndsWithTerminate() const noexcept override { return true; }
    // Clears the display and, for an object big enough, computes and shows its handles.
    void ShowHandles();
    // A handle display that a host call's failure left part-made is made once more at once and,
    // when that fails too, at the next event that is no display, erase or selection event: the
    // handles the user sees and the ones a press finds are those of the object. What the data
    // answered is not made again.
    void BeforeEvent(std::string_view member) override;
    bool m_bShowHandlesAgain = false;
};

}  // namespace orvex
