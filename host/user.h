// The driver that plays the host and the person at it: starts and ends commands the way the
// host does, changes the selection, and raises the igCommand and igMouse events of the running
// command, keeping a log of everything it raised for transcripts.
//
// Each raiser logs one line ("igMouse.ObjectSelected(<Symbol2d Pump>, 1, 2)"), with the
// handler's answers after "->" for events that have by-reference arguments, or
// "(not delivered)" when no command is running or its owner is gone. When the command sets
// igCommand.Done = True during an event, the command is ended right after that event returns.
//
// Gestures over the selection play several events in the host's order. Hover(x, y) rests the
// pointer at a model point: LocateHandle, then UpdateHandleCursor on what it located. A press,
// drag and release follows it (Press, DragTo, ReleaseButton, or PressDragRelease for all three):
// BeforeHandleModified(graphic, handle) when Hover located a handle, MouseDown, then along the
// way MouseDrag with its states 0, 1 and 2 or MouseMove, as the control set DragEvents and
// MouseMoveEvents, then MouseUp.
//
// Declare a User after its World: a User releasing its command may still call the host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/world.h"

namespace host {

// A handle answered by LocateHandle and LocateHandleOnInitialSelection.
struct HandleHit {
    ObjectPtr graphic{};
    int32_t handleId = 0;
};

// What resting the pointer over the selection came to.
struct Hovered {
    HandleHit located{};       // LocateHandle's answer (as sent when it was not delivered)
    bool cursorAsked = false;  // UpdateHandleCursor was raised
    bool useDefault = true;    // its UseDefault answer; true when it was not raised
    ObjectPtr window{};        // the window the pointer rests in
    // A handle was located: a graphic and a handle identifier other than 0.
    bool OnHandle() const noexcept { return located.graphic && located.handleId != 0; }
};

inline constexpr const char* kModifyProgId = "QV380Orvex.ucModify";

class User {
  public:
    // Runs the commands the application's StartCommand creates (see RunSubCommand).
    explicit User(World& world);
    // Releases the running commands without raising any event.
    ~User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    // Starts a command as the host does: ends the running one, creates the control by ProgID
    // (the registry's error passes through), makes the command object, calls the control's
    // Command_Initialize(command) late-bound, then raises Initialize and Activate on the
    // igCommand the control bound to the command. A control that binds none is released and
    // does not run.
    void StartCommand(const std::string& progId = kModifyProgId);
    void Activate();
    void Deactivate();
    // Raises Terminate, then releases the control; nothing when no command runs.
    void EndCommand();

    // The select set, then SelectSetContentsModified.
    void Select(std::vector<ObjectPtr> objects);
    // Just that object selected, then ObjectSelected(object, x, y).
    void Pick(const ObjectPtr& object, double x, double y);
    // Nothing selected, then SelectSetContentsModified.
    void ClearSelection();

    // The igMouse events, one raiser each. A window left out is the active window.
    void MouseDown(int16_t button, int16_t shift, double x, double y,
                   std::optional<ObjectPtr> window = std::nullopt, const ObjectPtr& graphic = {},
                   double z = 0.0, int32_t keyPointType = 0);
    void MouseUp(int16_t button, int16_t shift, double x, double y,
                 std::optional<ObjectPtr> window = std::nullopt, const ObjectPtr& graphic = {},
                 double z = 0.0, int32_t keyPointType = 0);
    void MouseMove(int16_t button, int16_t shift, double x, double y,
                   std::optional<ObjectPtr> window = std::nullopt, const ObjectPtr& graphic = {},
                   double z = 0.0, int32_t keyPointType = 0);
    void MouseDrag(int16_t button, int16_t shift, double x, double y, int16_t state,
                   std::optional<ObjectPtr> window = std::nullopt, const ObjectPtr& graphic = {},
                   double z = 0.0, int32_t keyPointType = 0);
    void DisplayHandles();
    void EraseHandles();
    void SelectSetContentsModified();
    void ObjectSelected(const ObjectPtr& graphic, double x, double y);
    // Answers IsValid as the handler left it.
    bool BeforeHandleModified(const ObjectPtr& graphic, int32_t handleId, bool isValidIn = true);
    // Answer Graphic and HandleId as the handler left them.
    HandleHit LocateHandleOnInitialSelection(double x, double y, HandleHit in = {});
    HandleHit LocateHandle(double x, double y, HandleHit in = {});
    // Answers UseDefault as the handler left it.
    bool UpdateHandleCursor(const ObjectPtr& graphic, int32_t handleId, bool useDefaultIn = true);

    // Gestures.
    // The pointer rests at model point (x, y) of a window (the active one when left out): the
    // operating system's cursor goes over that point (silently; it stays when the window is no
    // sheet window or the point is off the screen's range), then LocateHandle(x, y) is raised
    // and, when it located a handle (Hovered::OnHandle) and the command still runs,
    // UpdateHandleCursor(graphic, handle, True).
    Hovered Hover(double x, double y, std::optional<ObjectPtr> window = std::nullopt);

    // A point of the pointer's way: a model point of a window (the active one when left out,
    // judged when the point is reached).
    struct PointerAt {
        double x = 0.0;
        double y = 0.0;
        std::optional<ObjectPtr> window{};
    };
    // The press: the pointer rests at the point (Hover), the host announces the press on the
    // handle located there (BeforeHandleModified, only on a handle), then MouseDown with the
    // button. A press while the button is still down releases it first.
    void Press(PointerAt at, int16_t button = 1);
    // The pressed pointer moves to a point (in the window it is in when the point names none),
    // the operating system's cursor with it. With the
    // control's DragEvents on, the first move raises MouseDrag 0 (igMouseEnterDrag) at the
    // press point, then each move MouseDrag 1 (igMouseDrag) at its point; with them off and
    // MouseMoveEvents on, MouseMove; with both off nothing is raised. Nothing without a press.
    void DragTo(PointerAt to);
    // The release where the pointer is: MouseDrag 2 (igMouseExitDrag) when a drag began, then
    // MouseUp with the press's button. Nothing without a press.
    void ReleaseButton();
    // Press, DragTo each point of the way in turn, ReleaseButton.
    void PressDragRelease(PointerAt press, const std::vector<PointerAt>& way, int16_t button = 1);
    // A button is down (between Press and Release).
    bool Pressed() const noexcept { return pressed_; }

    // The running command's control object (none when no command runs).
    const ObjectPtr& Control() const noexcept { return control_; }
    bool Running() const noexcept { return running_; }
    const std::shared_ptr<HostCommand>& CommandObject() const noexcept { return command_; }
    std::shared_ptr<IgCommandControl> CommandControl() const { return igCommand_.lock(); }
    std::shared_ptr<IgMouseControl> MouseControl() const { return igMouse_.lock(); }

    // What the driver did, in order.
    const std::vector<std::string>& Events() const noexcept { return events_; }
    void ClearEvents() { events_.clear(); }

    World& GetWorld() const noexcept { return world_; }

    // A command started through the application's StartCommand (a leader-line command the
    // control's buttons start) that binds an igCommand runs on top of the running one, as the
    // host runs it: made and initialised by StartCommand, then every igMouse event and the
    // user's activations
    // go to it, until it sets Done (or the user starts or ends a command, or changes the
    // selection, which takes the user back to the command below): then it gets
    // Terminate and is released, and the events go to the command below again. Its log lines
    // start with its ProgID in brackets.
    bool SubCommandRunning() const noexcept { return sub_.has_value(); }
    // The running sub-command's object (none when none runs).
    ObjectPtr SubCommandControl() const { return sub_ ? sub_->control : nullptr; }
    std::shared_ptr<IgCommandControl> SubCommandControlOf() const {
        return sub_ ? sub_->igCommand.lock() : nullptr;
    }
    // The user closes a hidden form (QueryUnload with reason 0).
    void CloseForm(const std::shared_ptr<HiddenFormWindow>& form);

  private:
    size_t Log(std::string text);
    void RaiseCommand(const char* name, void (platform::IgCommandEvents::*event)());
    // Raises an igMouse event logged as "igMouse." + text; answer, when given, describes the
    // by-reference results after delivery.
    bool RaiseMouse(const std::string& text,
                    const std::function<void(platform::IgMouseEvents&)>& event,
                    const std::function<std::string()>& answer = {});
    void Pointer(const char* name, int16_t button, int16_t shift, double x, double y,
                 const std::optional<ObjectPtr>& window, const ObjectPtr& graphic, double z,
                 int32_t keyPointType,
                 void (platform::IgMouseEvents::*event)(int16_t, int16_t, double, double, double,
                                                        const ObjectPtr&, int32_t,
                                                        const ObjectPtr&));
    ObjectPtr WindowOrActive(const std::optional<ObjectPtr>& window) const;
    // Ends the command when it set Done during the event just raised.
    void AfterEvent();
    // The operating system's cursor goes over a model point of a window (silently; it stays
    // when the window is no sheet window or the point is off the screen's range).
    void PlaceCursor(double x, double y, const ObjectPtr& window);
    void Release();

    World& world_;
    ObjectPtr control_;
    std::shared_ptr<HostCommand> command_;
    std::weak_ptr<IgCommandControl> igCommand_;
    std::weak_ptr<IgMouseControl> igMouse_;
    std::shared_ptr<CommandSettings> settings_;
    bool running_ = false;
    std::vector<std::string> events_;

    struct SubCommand {
        std::string progId;
        ObjectPtr control;
        std::shared_ptr<HostCommand> command;
        std::weak_ptr<IgCommandControl> igCommand;
        std::weak_ptr<IgMouseControl> igMouse;
        std::shared_ptr<CommandSettings> settings;
    };
    void RunSubCommand(const std::string& progId, const ObjectPtr& control,
                       const ObjectPtr& hostCommand);
    void EndSubCommand();
    // "[ProgID] " while a sub-command runs.
    std::string Prefix() const;
    std::optional<SubCommand> sub_;
    // The press-drag-release under way.
    bool pressed_ = false;
    bool dragging_ = false;
    int16_t button_ = 1;
    PointerAt pointer_{};

  public:
    // Called after each event the driver raised has been handled (and, when the event ended
    // the command, after that); none by default. The fault sweeps check the session there.
    void SetAfterEvent(std::function<void()> observer) { afterEvent_ = std::move(observer); }

  private:
    std::function<void()> afterEvent_;
};

}  // namespace host
