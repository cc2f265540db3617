/*
 * Plays the person and the host for a command: starts it, raises its events and turns gestures
 * into event sequences, while logging what happens. RaiseCommand and RaiseMouse log a line, pick
 * the sub-command in sub_ when there is one and the command below otherwise, deliver the event,
 * append the outcome to that line and pass through AfterEvent, which ends a command whose settings
 * say done. So an event may leave no command running, and callers look at running_ or sub_ again
 * before going on. Gestures keep the button's state in pressed_, dragging_ and pointer_ between
 * calls.
 */
#include "host/user.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "platform/registry.h"

namespace host {

namespace {

std::string Shown(const Variant& value) {
    return value.Describe();
}

// Joins the described values with ", " for a log line's argument list; an empty list gives an
// empty text.
std::string Texts(std::initializer_list<Variant> values) {
    std::string text;
    bool first = true;
    for (const Variant& value : values) {
        if (!first) {
            text += ", ";
        }
        first = false;
        value.DescribeInto(text);
    }
    return text;
}

// Tells whether a 64-bit sum can be narrowed to int32_t unchanged: 2147483647 passes, 2147483648
// does not.
bool Fits32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

User::User(World& world) : world_(world) {
    // The runner captures this as a bare pointer, so the destructor has to take it back before the
    // User goes.
    world_.DrawingApplication()->SetCommandRunner(
        [this](const std::string& progId, const ObjectPtr& control, const ObjectPtr& command) {
            RunSubCommand(progId, control, command);
        });
}

// The order matters: first no new sub-command can arrive, then the sub-command goes, then the
// command below it. No Terminate is raised here; that is what EndCommand does.
User::~User() {
    world_.DrawingApplication()->SetCommandRunner(nullptr);
    sub_.reset();
    running_ = false;
    Release();
}

// Answers the new line's index, not a reference: a handler may log further lines before the caller
// appends the outcome, and growing the vector would leave a reference dangling.
size_t User::Log(std::string text) {
    events_.push_back(std::move(text));
    return events_.size() - 1;
}

// Drops what a command holds but leaves running_ as it is. Callers have it false by then, or have
// not yet set it.
void User::Release() {
    igCommand_.reset();
    igMouse_.reset();
    settings_.reset();
    // The control goes first: releasing it may still call the host.
    control_.reset();
    // The command object is held until the control has gone, so it still exists while the control
    // is being destroyed.
    command_.reset();
}

// Commands

void User::StartCommand(const std::string& progId) {
    // The old command ends before the new one is created, so a start that fails leaves no command
    // running. If CreateObject throws, control_ is still empty and only the StartCommand line has
    // been logged.
    EndCommand();
    Log("StartCommand(" + Shown(progId) + ")");
    control_ = platform::ClassRegistry::Instance().CreateObject(progId);
    command_ = std::make_shared<HostCommand>(world_.journal_, progId);
    const size_t line = Log(Shown(control_) + ".Command_Initialize(" + Shown(command_) + ")");
    try {
        platform::Args args{Variant(ObjectPtr(command_))};
        platform::Invoke(control_, platform::Member{"Command_Initialize"},
                         platform::CallKind::Method, args);
    } catch (const platform::Error& error) {
        // The error number goes onto the Command_Initialize line already logged, and the caller
        // still gets the error. Other exceptions pass through too, with the same release but no
        // note.
        events_[line] += " -> error " + std::to_string(error.Number());
        Release();
        throw;
    } catch (...) {
        Release();
        throw;
    }
    const auto igCommand = command_->Bound();
    // Command_Initialize is where the control binds its igCommand. Without one there is nothing to
    // raise events on, so the control is let go and running_ stays false.
    if (!igCommand) {
        events_[line] += " -> no igCommand bound";
        Log("release " + Shown(control_));
        Release();
        return;
    }
    // The igCommand and igMouse are kept weakly, so this driver does not keep them alive; an event
    // raised after they have gone is logged as not delivered. The settings are shared, so done
    // stays readable.
    igCommand_ = igCommand;
    igMouse_ = igCommand->Mouse();
    settings_ = igCommand->Settings();
    // Must be set before Initialize is raised, since RaiseCommand delivers nothing to a command
    // that is not running.
    running_ = true;
    RaiseCommand("Initialize", &platform::IgCommandEvents::igCommand1_Initialize);
    // Initialize may have set Done, in which case AfterEvent has already ended the command and
    // Activate must not follow.
    if (running_) {
        RaiseCommand("Activate", &platform::IgCommandEvents::igCommand1_Activate);
    }
}

void User::Activate() {
    RaiseCommand("Activate", &platform::IgCommandEvents::igCommand1_Activate);
}

void User::Deactivate() {
    RaiseCommand("Deactivate", &platform::IgCommandEvents::igCommand1_Deactivate);
}

void User::EndCommand() {
    // The sub-command runs on top, so it gets its Terminate before the command below, and it is
    // ended even when no command runs below it.
    EndSubCommand();
    if (!running_) {
        return;
    }
    // Cleared before Terminate is raised, so a call of EndCommand from within that event returns
    // at once instead of terminating twice. For the same reason Terminate is raised directly and
    // not through RaiseCommand, which would refuse it and would run AfterEvent.
    running_ = false;
    const size_t line = Log("igCommand.Terminate()");
    if (const auto igCommand = igCommand_.lock();
        !(igCommand && igCommand->Raise(&platform::IgCommandEvents::igCommand1_Terminate))) {
        events_[line] += " (not delivered)";
    }
    Log("release " + Shown(control_));
    Release();
}

// Raises one igCommand event, given as a member pointer, on the sub-command if there is one. The
// line is logged before delivery, so lines logged by the handler come after it.
void User::RaiseCommand(const char* name, void (platform::IgCommandEvents::*event)()) {
    const size_t line = Log(Prefix() + "igCommand." + name + "()");
    // The locked pointer keeps the igCommand alive until the call is over, even if the handler
    // drops its own reference.
    const auto igCommand = sub_ ? sub_->igCommand.lock() : igCommand_.lock();
    if (!((running_ || sub_) && igCommand && igCommand->Raise(event))) {
        events_[line] += " (not delivered)";
    }
    AfterEvent();
}

// Runs after each event that RaiseCommand or RaiseMouse has raised, delivered or not, and after a
// form is closed. The sub-command is judged first; the command below is then judged by its own
// settings, so one event can end both.
void User::AfterEvent() {
    if (sub_ && sub_->settings && sub_->settings->done) {
        Log(Prefix() + "igCommand.Done is True: the command ends");
        EndSubCommand();
    }
    if (running_ && settings_ && settings_->done) {
        Log("igCommand.Done is True: the command ends");
        EndCommand();
    }
    // Called last, so the observer sees the state after any command has ended.
    if (afterEvent_) {
        afterEvent_();
    }
}

// Selection

void User::Select(std::vector<ObjectPtr> objects) {
    // Ending the sub-command first makes the event below go to the command underneath, and that
    // command's handler finds the new selection already in place.
    EndSubCommand();
    world_.SetSelection(std::move(objects));
    SelectSetContentsModified();
}

void User::Pick(const ObjectPtr& object, double x, double y) {
    EndSubCommand();
    // The selection is replaced by this one object, and ObjectSelected is raised in place of
    // SelectSetContentsModified.
    world_.SetSelection({object});
    ObjectSelected(object, x, y);
}

void User::ClearSelection() {
    EndSubCommand();
    world_.SetSelection({});
    SelectSetContentsModified();
}

// igMouse events

bool User::RaiseMouse(const std::string& text,
                      const std::function<void(platform::IgMouseEvents&)>& event,
                      const std::function<std::string()>& answer) {
    // The text was built by the caller before delivery, so it shows the arguments as sent,
    // whatever the handler does to them.
    const size_t line = Log(Prefix() + "igMouse." + text);
    const auto igMouse = sub_ ? sub_->igMouse.lock() : igMouse_.lock();
    const bool delivered = (running_ || sub_) && igMouse && igMouse->Raise(event);
    if (!delivered) {
        events_[line] += " (not delivered)";
    } else if (answer) {
        // The answer is read before AfterEvent, so the results stand on the event's own line,
        // ahead of any lines about the command ending. It is left out when nothing was delivered.
        events_[line] += " -> " + answer();
    }
    AfterEvent();
    // True means the handler was reached, not that the command still runs: AfterEvent may have
    // ended it.
    return delivered;
}

// A window given as null stays null; the active window stands in only when the optional is empty.
ObjectPtr User::WindowOrActive(const std::optional<ObjectPtr>& window) const {
    return window ? *window : ObjectPtr(world_.DrawingApplication()->ActiveWindow());
}

// Shared by MouseDown, MouseUp and MouseMove, whose events take the same arguments in the same
// order. MouseDrag has a state between the window and the key point type and so raises its event
// itself.
void User::Pointer(const char* name, int16_t button, int16_t shift, double x, double y,
                   const std::optional<ObjectPtr>& window, const ObjectPtr& graphic, double z,
                   int32_t keyPointType,
                   void (platform::IgMouseEvents::*event)(int16_t, int16_t, double, double, double,
                                                          const ObjectPtr&, int32_t,
                                                          const ObjectPtr&)) {
    // Resolved once, so the log line and the handler get the same window even if the active one
    // changes.
    const ObjectPtr shown = WindowOrActive(window);
    RaiseMouse(std::string(name) + "(" +
                   Texts({button, shift, x, y, z, shown, keyPointType, graphic}) + ")",
               [&](platform::IgMouseEvents& owner) {
                   (owner.*event)(button, shift, x, y, z, shown, keyPointType, graphic);
               });
}

void User::MouseDown(int16_t button, int16_t shift, double x, double y,
                     std::optional<ObjectPtr> window, const ObjectPtr& graphic, double z,
                     int32_t keyPointType) {
    Pointer("MouseDown", button, shift, x, y, window, graphic, z, keyPointType,
            &platform::IgMouseEvents::igMouse1_MouseDown);
}

void User::MouseUp(int16_t button, int16_t shift, double x, double y,
                   std::optional<ObjectPtr> window, const ObjectPtr& graphic, double z,
                   int32_t keyPointType) {
    Pointer("MouseUp", button, shift, x, y, window, graphic, z, keyPointType,
            &platform::IgMouseEvents::igMouse1_MouseUp);
}

void User::MouseMove(int16_t button, int16_t shift, double x, double y,
                     std::optional<ObjectPtr> window, const ObjectPtr& graphic, double z,
                     int32_t keyPointType) {
    Pointer("MouseMove", button, shift, x, y, window, graphic, z, keyPointType,
            &platform::IgMouseEvents::igMouse1_MouseMove);
}

void User::MouseDrag(int16_t button, int16_t shift, double x, double y, int16_t state,
                     std::optional<ObjectPtr> window, const ObjectPtr& graphic, double z,
                     int32_t keyPointType) {
    const ObjectPtr shown = WindowOrActive(window);
    RaiseMouse(
        "MouseDrag(" + Texts({button, shift, x, y, z, shown, state, keyPointType, graphic}) + ")",
        [&](platform::IgMouseEvents& owner) {
            owner.igMouse1_MouseDrag(button, shift, x, y, z, shown, state, keyPointType, graphic);
        });
}

void User::DisplayHandles() {
    RaiseMouse("DisplayHandles()",
               [](platform::IgMouseEvents& owner) { owner.igMouse1_DisplayHandles(); });
}

void User::EraseHandles() {
    RaiseMouse("EraseHandles()",
               [](platform::IgMouseEvents& owner) { owner.igMouse1_EraseHandles(); });
}

void User::SelectSetContentsModified() {
    RaiseMouse("SelectSetContentsModified()",
               [](platform::IgMouseEvents& owner) { owner.igMouse1_SelectSetContentsModified(); });
}

void User::ObjectSelected(const ObjectPtr& graphic, double x, double y) {
    RaiseMouse(
        "ObjectSelected(" + Texts({graphic, x, y}) + ")",
        [&](platform::IgMouseEvents& owner) { owner.igMouse1_ObjectSelected(graphic, x, y); });
}

bool User::BeforeHandleModified(const ObjectPtr& graphic, int32_t handleId, bool isValidIn) {
    // The handler gets this copy by reference and may change it, while isValidIn keeps the value
    // sent for the log. Undelivered, the value sent comes back unchanged.
    bool isValid = isValidIn;
    RaiseMouse(
        "BeforeHandleModified(" + Texts({graphic, handleId, isValidIn}) + ")",
        [&](platform::IgMouseEvents& owner) {
            owner.igMouse1_BeforeHandleModified(graphic, handleId, isValid);
        },
        [&] { return Shown(isValid); });
    return isValid;
}

HandleHit User::LocateHandleOnInitialSelection(double x, double y, HandleHit in) {
    // The handler writes into hit through references, so an undelivered event answers what the
    // caller passed in.
    HandleHit hit = std::move(in);
    RaiseMouse(
        "LocateHandleOnInitialSelection(" + Texts({x, y}) + ")",
        [&](platform::IgMouseEvents& owner) {
            owner.igMouse1_LocateHandleOnInitialSelection(x, y, hit.graphic, hit.handleId);
        },
        [&] {
            return "(" + Texts({hit.graphic, hit.handleId}) + ")";
        });
    return hit;
}

HandleHit User::LocateHandle(double x, double y, HandleHit in) {
    HandleHit hit = std::move(in);
    RaiseMouse(
        "LocateHandle(" + Texts({x, y}) + ")",
        [&](platform::IgMouseEvents& owner) {
            owner.igMouse1_LocateHandle(x, y, hit.graphic, hit.handleId);
        },
        [&] {
            return "(" + Texts({hit.graphic, hit.handleId}) + ")";
        });
    return hit;
}

bool User::UpdateHandleCursor(const ObjectPtr& graphic, int32_t handleId, bool useDefaultIn) {
    bool useDefault = useDefaultIn;
    RaiseMouse(
        "UpdateHandleCursor(" + Texts({graphic, handleId, useDefaultIn}) + ")",
        [&](platform::IgMouseEvents& owner) {
            owner.igMouse1_UpdateHandleCursor(graphic, handleId, useDefault);
        },
        [&] { return Shown(useDefault); });
    return useDefault;
}

// Gestures

void User::PlaceCursor(double x, double y, const ObjectPtr& window) {
    // A null window fails the cast as well, and the cursor then stays where it is.
    if (const auto sheetWindow = std::dynamic_pointer_cast<SheetWindow>(window)) {
        try {
            int32_t pixelX = 0;
            int32_t pixelY = 0;
            sheetWindow->ToWindow(Point{x, y}, pixelX, pixelY);
            const WindowView& view = sheetWindow->View();
            // Added in 64 bits so that the sum cannot overflow: a window at 2147483640 with pixel
            // 10 gives 2147483650, which Fits32 refuses, and the cursor is not moved.
            const int64_t screenX = int64_t{view.screenX} + pixelX;
            const int64_t screenY = int64_t{view.screenY} + pixelY;
            if (Fits32(screenX) && Fits32(screenY)) {
                world_.os_.SetCursorPos(static_cast<int32_t>(screenX),
                                        static_cast<int32_t>(screenY));
            }
        } catch (const platform::Error&) {
            // Off the screen's range: the cursor stays where it was.
        }
    }
}

Hovered User::Hover(double x, double y, std::optional<ObjectPtr> window) {
    Hovered hovered;
    hovered.window = WindowOrActive(window);
    PlaceCursor(x, y, hovered.window);
    hovered.located = LocateHandle(x, y);
    // LocateHandle may have ended the command through Done, so running_ is checked again. When the
    // cursor is not asked for, useDefault keeps its initial true.
    if (hovered.OnHandle() && running_) {
        hovered.cursorAsked = true;
        hovered.useDefault =
            UpdateHandleCursor(hovered.located.graphic, hovered.located.handleId, true);
    }
    return hovered;
}

// Sub-commands

std::string User::Prefix() const {
    return sub_ ? "[" + sub_->progId + "] " : std::string();
}

void User::RunSubCommand(const std::string& progId, const ObjectPtr& control,
                         const ObjectPtr& hostCommand) {
    // There is one slot for a sub-command, so a new one replaces the one running. This happens
    // even if the new control turns out to have bound no igCommand and is not taken up.
    EndSubCommand();
    const auto command = std::dynamic_pointer_cast<HostCommand>(hostCommand);
    const auto igCommand = command ? command->Bound() : nullptr;
    if (!igCommand) {
        return;
    }
    // Command_Initialize has already been called by the time the runner is reached; this line
    // records it, and the call is not made again here.
    Log("[" + progId + "] started: " + Shown(control) + ".Command_Initialize(" + Shown(command) +
        ")");
    // The slot is filled before Initialize is raised, because RaiseCommand picks its target and
    // its log prefix from it.
    sub_ =
        SubCommand{progId, control, command, igCommand, igCommand->Mouse(), igCommand->Settings()};
    RaiseCommand("Initialize", &platform::IgCommandEvents::igCommand1_Initialize);
    // Empty again when Initialize set Done and AfterEvent ended the sub-command.
    if (sub_) {
        RaiseCommand("Activate", &platform::IgCommandEvents::igCommand1_Activate);
    }
}

// Terminate is raised while the slot is still filled, so anything its handler raises goes to the
// sub-command, under its prefix.
void User::EndSubCommand() {
    if (!sub_) {
        return;
    }
    const std::string prefix = Prefix();
    const size_t line = Log(prefix + "igCommand.Terminate()");
    if (const auto igCommand = sub_->igCommand.lock();
        !(igCommand && igCommand->Raise(&platform::IgCommandEvents::igCommand1_Terminate))) {
        events_[line] += " (not delivered)";
    }
    Log(prefix + "release " + Shown(sub_->control));
    // Out of the slot first: releasing the command may still call the host.
    SubCommand ended = std::move(*sub_);
    // Moving the value out leaves the optional engaged, so it has to be emptied explicitly before
    // the control goes. Events raised during the release then go to the command below.
    sub_.reset();
    // The control is released ahead of the command object, which goes with ended at the end of the
    // function, the same order as in Release.
    ended.control.reset();
}

void User::CloseForm(const std::shared_ptr<HiddenFormWindow>& form) {
    Log(Prefix() + "close " + Shown(ObjectPtr(form)));
    if (form) {
        form->Unload(platform::vbFormControlMenu);
    }
    // No igCommand or igMouse event was raised here, but code run by the unload may have set Done,
    // which would otherwise go unnoticed until the next event.
    AfterEvent();
}

void User::Press(PointerAt at, int16_t button) {
    if (pressed_) {
        ReleaseButton();
    }
    const Hovered hovered = Hover(at.x, at.y, at.window);
    if (hovered.OnHandle()) {
        // The IsValid answer is not used: MouseDown follows whatever the handler decides.
        BeforeHandleModified(hovered.located.graphic, hovered.located.handleId, true);
    }
    // The state is complete before MouseDown is raised, so a handler or observer already finds the
    // button down. The window kept is the one Hover resolved, so later moves stay in it even if
    // the active window changes.
    pressed_ = true;
    dragging_ = false;
    button_ = button;
    pointer_ = PointerAt{at.x, at.y, hovered.window};
    MouseDown(button, 0, at.x, at.y, hovered.window);
}

void User::DragTo(PointerAt to) {
    if (!pressed_) {
        return;
    }
    // A move that names no window stays in the window of the last point.
    const ObjectPtr window = to.window ? *to.window : pointer_.window.value_or(nullptr);
    PlaceCursor(to.x, to.y, window);
    // The settings are read anew on each move, so a control may switch its events on or off during
    // a drag. With no igMouse left both count as off, and the pointer still moves on.
    const auto mouse = MouseControl();
    const bool dragEvents = mouse && mouse->Settings()->dragEvents;
    const bool moveEvents = mouse && mouse->Settings()->mouseMoveEvents;
    if (dragEvents) {
        if (!dragging_) {
            dragging_ = true;
            // pointer_ still holds the previous point here. Press at (1, 1), then moves to (2, 2)
            // and (3, 3) raise state 0 at (1, 1), state 1 at (2, 2) and state 1 at (3, 3); the
            // release raises state 2 and MouseUp at (3, 3).
            MouseDrag(button_, 0, pointer_.x, pointer_.y, platform::igMouseEnterDrag,
                      pointer_.window);
        }
        MouseDrag(button_, 0, to.x, to.y, platform::igMouseDrag, window);
    } else if (moveEvents) {
        MouseMove(button_, 0, to.x, to.y, window);
    }
    pointer_ = PointerAt{to.x, to.y, window};
}

void User::ReleaseButton() {
    if (!pressed_) {
        return;
    }
    // Both flags are cleared before their events, so a release asked for from within a handler
    // does nothing.
    pressed_ = false;
    // Depends on a drag having begun, not on DragEvents now, so an entered drag is also left when
    // the control has switched them off since.
    if (dragging_) {
        dragging_ = false;
        MouseDrag(button_, 0, pointer_.x, pointer_.y, platform::igMouseExitDrag, pointer_.window);
    }
    MouseUp(button_, 0, pointer_.x, pointer_.y, pointer_.window);
}

// An empty way makes a plain click: MouseDown and MouseUp at the same point, with no drag events
// between.
void User::PressDragRelease(PointerAt press, const std::vector<PointerAt>& way, int16_t button) {
    Press(std::move(press), button);
    for (const PointerAt& point : way) {
        DragTo(point);
    }
    ReleaseButton();
}

}  // namespace host
