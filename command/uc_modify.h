// The modify command's control. The host creates it, hands it its command object, and drives it
// through the two host controls it carries: igCommand (start, activation, end) and igMouse
// (pointer, selection and handle events). Every event goes to the current state, and the state
// that the member answers becomes current. Two small buttons start the leader-line commands.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command/button_pictures.h"
#include "command/modify_state.h"
#include "platform/controls.h"
#include "services/module_lock.h"

namespace orvex {

inline constexpr std::string_view kLibraryName = "QV380Orvex";
inline constexpr std::string_view kUcModifyProgId = "QV380Orvex.ucModify";
inline constexpr std::string_view kUcModifyClsid = "{6E0C2B51-3D8A-4F1E-9B7C-2A51D4C8E903}";
// The ProgIDs of the two leader-line commands the buttons start.
inline const std::string kAddLeaderProgId = std::string("QV380") + "Orvex.AddLeader";
inline const std::string kDeleteLeaderProgId = std::string("QV380") + "Orvex.DeleteLeader";

// The control's size in twips and its background, the menu background's system colour.
inline constexpr int32_t kUcModifyWidth = 3915;
inline constexpr int32_t kUcModifyHeight = 975;
inline constexpr uint32_t kUcModifyBackground = platform::SystemColour(4);

// A command button on the control's surface: graphical, its picture shown with the mask colour
// transparent; place and size in twips.
struct CommandButton {
    std::string name;
    std::string toolTip;
    bool enabled = true;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 375;
    int32_t height = 375;
    platform::ButtonPicture picture;
};

class ucModify final : public platform::Object,
                       public platform::IgCommandEvents,
                       public platform::IgMouseEvents,
                       public platform::ControlSurface {
  public:
    ucModify() = default;
    ~ucModify() override = default;

    // The control's own initialisation, before the host calls anything: sites the two host
    // controls and sets the preferred size and dock state.
    void UserControl_Initialize();

    // The public interface, in its order.
    void igCommand1_Terminate() override;
    void ReportTransforms(const platform::ObjectPtr& objSheet);
    void Command_Initialize(const platform::ObjectPtr& command);
    bool RibbonBar();
    void RibbonBar(bool value);
    int32_t PreferredWidth();
    void PreferredWidth(int32_t value);
    int32_t PreferredHeight();
    void PreferredHeight(int32_t value);
    int32_t PreferredDockState();
    void PreferredDockState(int32_t value);
    void EnableCreateLeader(bool& bEnable);
    void EnableDeleteLeader(bool& bEnable);

    // igCommand events.
    void igCommand1_Initialize() override;
    void igCommand1_Activate() override;
    void igCommand1_Deactivate() override;

    // igMouse events.
    void igMouse1_MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                            const platform::ObjectPtr& Window, int32_t KeyPointType,
                            const platform::ObjectPtr& Graphic) override;
    void igMouse1_MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                          const platform::ObjectPtr& Window, int32_t KeyPointType,
                          const platform::ObjectPtr& Graphic) override;
    void igMouse1_MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                            const platform::ObjectPtr& Window, int32_t KeyPointType,
                            const platform::ObjectPtr& Graphic) override;
    void igMouse1_MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                            const platform::ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                            const platform::ObjectPtr& Graphic) override;
    void igMouse1_DisplayHandles() override;
    void igMouse1_ObjectSelected(const platform::ObjectPtr& Graphic, double LocatePointX,
                                 double LocatePointY) override;
    void igMouse1_BeforeHandleModified(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                       bool& IsValid) override;
    void igMouse1_LocateHandleOnInitialSelection(double CursorPointX, double CursorPointY,
                                                 platform::ObjectPtr& Graphic,
                                                 int32_t& HandleId) override;
    void igMouse1_LocateHandle(double CursorPointX, double CursorPointY,
                               platform::ObjectPtr& Graphic, int32_t& HandleId) override;
    void igMouse1_UpdateHandleCursor(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                     bool& UseDefault) override;
    void igMouse1_SelectSetContentsModified() override;
    void igMouse1_EraseHandles() override;

    // The surface a user sees: the control, the two buttons, and their clicks.
    std::vector<platform::ButtonView> Buttons() const override;
    void ClickButton(const std::string& name) override;
    platform::SurfaceView Surface() const override;

    // Late-bound access to the public interface, as the host calls it.
    platform::Variant Invoke(const platform::Member& member, platform::CallKind kind,
                             platform::Args& args) override;
    std::string DescribeSelf() const override { return "ucModify"; }

    // The current state, for the host's diagnostics (none outside a run).
    StatePtr CurrentState() const { return m_oCurrentState; }

  private:
    friend struct ucModifyTestAccess;

    template <class Body>
    void Handler(std::string_view procedure, Body&& body) noexcept;
    CModifyState& Current() const;
    void UpdateRibbonBarBySelection(const platform::ObjectPtr& oObject);
    platform::ObjectPtr ParentSmartLabel(const platform::ObjectPtr& oObject) const;
    void SwitchCompareDisplay(bool on);
    void cmdCrtLeader_Click();
    void cmdDelLeader_Click();
    // Asks the host to start a leader-line command, under the button's procedure text.
    void StartLeaderCommand(std::string_view procedure, const std::string& progId);

    AppServicesPtr m_oAppSrv;
    StatePtr m_oCurrentState;
    int32_t m_lPreferredWidth = 0;
    int32_t m_lPreferredHeight = 0;
    int32_t m_lPreferredDockState = 0;

    platform::IgCommand igCommand1;
    platform::IgMouse igMouse1;
    CommandButton cmdCrtLeader{.name = "cmdCrtLeader",
                               .toolTip = "Add Leaderline",
                               .left = 0,
                               .top = 0,
                               .picture = AddLeaderPicture()};
    CommandButton cmdDelLeader{.name = "cmdDelLeader",
                               .toolTip = "Delete Leaderline",
                               .left = 360,
                               .top = 0,
                               .picture = DeleteLeaderPicture()};
    ModuleLock m_moduleLock;

    // The start-up of igCommand's Initialize: the services, the first state, both buttons off.
    // Answers whether the command is ready to follow the user; when it is not, the start-up is
    // made again before the next event, which goes on only once it succeeds.
    bool StartUp(std::string_view procedure, bool again) noexcept;
    // The handler of a forwarded event: a start-up that failed is made again first, and once it
    // succeeds the selection made meanwhile is taken up as the activation takes it up, so that
    // the selected object's handles show. A selection event whose answer is to be made again (a
    // failure kept it from following the selection) is made again before the next event that is
    // no selection event. A selection event (the activation too) takes up the selection itself:
    // it is given again, what to make again when its answer is to be.
    template <class Body>
    void Forward(std::string_view procedure, Body&& body,
                 const std::function<void()>& again = nullptr) noexcept;
    // Runs a selection event inside a selection answer of its own (CSelectionAnswer). When a
    // state answered the selection in it, what is to be made again follows that answer: again
    // when the answer is to be made again, nothing when it followed the selection. An event that
    // gave no answer (a state whose activation does not hand over) leaves what was to be made
    // again as it was.
    void AnswerSelection(std::string_view procedure, const std::function<void()>& event,
                         const std::function<void()>& again) noexcept;
    // Forwards a request for the handles (their display or their erasure). While the selection
    // is still to be followed after the event tried to follow it, the request is held, and made
    // once a later event has followed the selection: the handles the user sees are those of the
    // selection's state. A selection event that is answered drops it: the host asks anew.
    void ForwardHandles(std::string_view procedure, std::function<void()> request) noexcept;
    // What the activation and the two selection events do, each once forwarded.
    void ActivateState();
    void SelectObject(const platform::ObjectPtr& Graphic, double LocatePointX, double LocatePointY);
    void FollowSelectSet();
    bool m_bStartUpPending = false;
    // The selection event to make again, and the request for the handles that waits for it.
    std::function<void()> m_followSelection;
    std::function<void()> m_heldHandles;
};

}  // namespace orvex
