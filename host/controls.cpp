/*
 * Maps member names to lambdas for the host's command objects and creates the igCommand and
 * igMouse of a form. A put or call made by name runs a lambda on the control, which mostly writes
 * into a settings object that the control shares with the runtime's form record. Events go the
 * other way: Raise locks the weak owner and calls it. Each member table is shared by all objects
 * of its class, so its lambdas take the object as self and capture no instance.
 */
#include "host/controls.h"

namespace host {

const MemberTable& HostApplication::Members() const {
    static const MemberTable table =
        MembersOf<HostApplication>("HostApplication")
            .Get("RADApplication",
                 [](HostApplication& self, Args&) { return ObjectValue(self.RADApplication()); })
            .Get("DBserver",
                 [](HostApplication& self, Args&) { return ObjectValue(self.DBserver()); })
            .Build();
    return table;
}

const MemberTable& HostCommand::Members() const {
    return EarlyBoundOnly<HostCommand>("Command");
}

// igCommand

const MemberTable& IgCommandControl::Members() const {
    static const MemberTable table =
        MembersOf<IgCommandControl>("igCommand")
            .PutRef("Command",
                    [](IgCommandControl& self, const Variant& value) { self.BindCommand(value); })
            // A plain put of an object binds it alike.
            .Put("Command",
                 [](IgCommandControl& self, const Variant& value) { self.BindCommand(value); })
            .Get("Application",
                 [](IgCommandControl& self, Args&) { return ObjectValue(self.app_.lock()); })
            .Put("Done",
                 [](IgCommandControl& self, const Variant& value) {
                     // Converted once and then read back from the field, so the history holds
                     // Booleans: putting True, then False leaves done false and the history at
                     // true, false.
                     self.settings_->done = value.ToBool();
                     self.settings_->doneHistory.push_back(self.settings_->done);
                 })
            .Method("BeginOperation", 1,
                    [](IgCommandControl& self, Args& args) {
                        ++self.settings_->beginOperations;
                        self.settings_->operations.push_back("Begin " + args[0].ToText());
                        return Variant();
                    })
            .Method("EndOperation", 1,
                    [](IgCommandControl& self, Args& args) {
                        ++self.settings_->endOperations;
                        // Going through ToBool makes the logged word a Boolean's text whatever
                        // kind of value was passed: a number 0 is logged as "End False".
                        self.settings_->operations.push_back("End " +
                                                             Variant(args[0].ToBool()).ToText());
                        return Variant();
                    })
            .Build();
    return table;
}

// Both puts of Command end here. The type check comes before any change, so a rejected object
// leaves the earlier binding as it was.
void IgCommandControl::BindCommand(const Variant& value) {
    const ObjectPtr object = value.ToObject();
    auto command = std::dynamic_pointer_cast<HostCommand>(object);
    // The cast gives null for Nothing as well as for a wrong type; testing object too lets Nothing
    // through to unbind.
    if (object && !command) {
        platform::Raise(platform::err::kTypeMismatch);
    }
    // The old command is released only if it still points here. If command A was set into control
    // X and then into control Y, A is bound to Y, and a later put on X must not cut that link.
    if (command_ && command_->Bound().get() == this) {
        command_->Bind(nullptr);
    }
    command_ = std::move(command);
    if (command_) {
        // The command keeps this pointer weakly while the control holds the command strongly, so
        // the two form no ownership cycle. shared_from_this needs the control to be owned by a
        // shared_ptr.
        command_->Bind(std::static_pointer_cast<IgCommandControl>(shared_from_this()));
    }
}

bool IgCommandControl::Raise(void (platform::IgCommandEvents::*event)()) {
    // The locked pointer keeps the owner alive until the handler returns, even if the handler
    // drops the last other reference to it.
    const auto owner = owner_.lock();
    if (!owner) {
        return false;
    }
    ((*owner).*event)();
    return true;
}

// igMouse

namespace {

// The DISPIDs igMouse publishes (Enabled has the standard one of an enabled property).
constexpr int32_t kDispidEnabled = static_cast<int32_t>(0x8001000Du);
constexpr int32_t kDispidMouseMoveEvents = 2;
constexpr int32_t kDispidDragEvents = 29;
constexpr int32_t kDispidMouseMode = 30;
// MouseOptionA..MouseOptionE; C publishes none.
constexpr int32_t kOptionDispids[] = {32, 33, platform::kDispidUnknown, 49, 52};

// Adds a get and a put for one MouseSettings field, chosen by member pointer. Without a dispid
// argument the member is registered with kDispidUnknown, as MousePointer is.
template <class T>
void AddSetting(MembersOf<IgMouseControl>& members, const char* name, T MouseSettings::*field,
                int32_t dispid = platform::kDispidUnknown) {
    members
        .Get(
            name,
            [field](IgMouseControl& self, Args&) { return Variant(self.Settings().get()->*field); },
            dispid)
        .Put(
            name,
            [field, name](IgMouseControl& self, const Variant& value) {
                // Logged before the conversion, with the type as passed, so a put whose conversion
                // raises is still listed although the field keeps its old value.
                self.Settings()->puts.push_back({name, value.Type()});
                // T picks the conversion at compile time: Boolean fields use ToBool, the 32-bit
                // ones ToI4.
                if constexpr (std::is_same_v<T, bool>) {
                    self.Settings().get()->*field = value.ToBool();
                } else {
                    self.Settings().get()->*field = value.ToI4();
                }
            },
            dispid);
}

MemberTable MouseMembers() {
    MembersOf<IgMouseControl> members("igMouse");
    AddSetting(members, "Enabled", &MouseSettings::enabled, kDispidEnabled);
    AddSetting(members, "DragEvents", &MouseSettings::dragEvents, kDispidDragEvents);
    AddSetting(members, "MouseMoveEvents", &MouseSettings::mouseMoveEvents, kDispidMouseMoveEvents);
    AddSetting(members, "MouseMode", &MouseSettings::mouseMode, kDispidMouseMode);
    static constexpr const char* kOptions[] = {"MouseOptionA", "MouseOptionB", "MouseOptionC",
                                               "MouseOptionD", "MouseOptionE"};
    // The index ties three parallel lists together: name, dispid and slot in options. Index 3, for
    // example, is MouseOptionD, dispid 49 and options[3], so their order must stay the same.
    for (size_t index = 0; index < 5; ++index) {
        // An option is 16-bit; a put takes any whole number that fits (16- or 32-bit).
        members
            .Get(
                kOptions[index],
                [index](IgMouseControl& self, Args&) {
                    return Variant(self.Settings()->options[index]);
                },
                kOptionDispids[index])
            .Put(
                kOptions[index],
                [index](IgMouseControl& self, const Variant& value) {
                    self.Settings()->puts.push_back({kOptions[index], value.Type()});
                    self.Settings()->options[index] = value.ToI2();
                },
                kOptionDispids[index]);
    }
    AddSetting(members, "MousePointer", &MouseSettings::mousePointer);
    members
        .Method("ResetCursor", 0,
                [](IgMouseControl& self, Args&) {
                    ++self.Settings()->resetCursorCount;
                    return Variant();
                })
        .Method("SetCursorCaption", 1,
                [](IgMouseControl& self, Args& args) {
                    self.Settings()->cursorCaption = args[0].ToText();
                    // cursorCaption is overwritten by each call, while captions keeps the whole
                    // sequence, repeats included.
                    self.Settings()->captions.push_back(self.Settings()->cursorCaption);
                    return Variant();
                })
        .Method("EnableSelect", 1, [](IgMouseControl& self, Args& args) {
            self.Settings()->selectEnabled = args[0].ToBool();
            return Variant();
        });
    return members.Build();
}

}  // namespace

const MemberTable& IgMouseControl::Members() const {
    // Built on the first call and reused by every igMouse afterwards.
    static const MemberTable table = MouseMembers();
    return table;
}

bool IgMouseControl::Raise(const std::function<void(platform::IgMouseEvents&)>& event) {
    const auto owner = owner_.lock();
    if (!owner) {
        return false;
    }
    // Runs synchronously while owner is locked; an exception from the callback passes to the
    // caller of Raise.
    event(*owner);
    return true;
}

// The runtime

platform::FormControls HostControlRuntime::DoCreateFormControls(
    std::weak_ptr<platform::IgCommandEvents> commandEvents,
    std::weak_ptr<platform::IgMouseEvents> mouseEvents) {
    // Filled by position: the two weak control pointers start empty, then come the settings. These
    // must exist before the controls, which take shared ownership of them.
    FormRecord form{{}, {}, std::make_shared<CommandSettings>(), std::make_shared<MouseSettings>()};
    auto command =
        std::make_shared<IgCommandControl>(journal_, std::move(commandEvents), app_, form.command);
    auto mouse = std::make_shared<IgMouseControl>(journal_, std::move(mouseEvents), form.mouse);
    // Linked afterwards because the igMouse is made second; the igCommand holds it weakly.
    command->SetMouse(mouse);
    form.igCommand = command;
    form.igMouse = mouse;
    // The stored copy doesn't keep the controls alive. Once they are gone its weak pointers lock
    // to null, but its settings can still be read.
    forms_.push_back(form);
    return platform::FormControls{command, mouse};
}

}  // namespace host
