/*
 * Turns typed calls on the host's controls into late-bound ones. A wrapper method builds a Member
 * from a name, with a DISPID where one is given, and sends it through the Dispatch base; getters
 * convert the returned Variant to a C++ type. The wrappers cache no property values, so a read
 * asks the control again. The only changeable state of the file is g_runtime, which
 * InstallControlRuntime must set before Controls is used.
 */
#include "platform/controls.h"

namespace platform {

namespace {

// Not owned: the installer must keep the runtime alive until another one, or null, takes its
// place.
ControlRuntime* g_runtime = nullptr;

// igMouse publishes its Enabled flag under the standard DISPID of an enabled property.
constexpr int32_t kDispidEnabled = static_cast<int32_t>(0x8001000Du);

// Options A to E with their DISPIDs (C has none the system relies on).
constexpr Member kOptions[] = {{"MouseOptionA", 32},
                               {"MouseOptionB", 33},
                               {"MouseOptionC"},
                               {"MouseOptionD", 49},
                               {"MouseOptionE", 52}};

Member OptionMember(char letter) {
    // The range check must come before the subtraction, whose result is an array index: 'D' gives
    // 3 and so DISPID 49, while 'F' or a lower-case 'a' raises error 5.
    if (letter < 'A' || letter > 'E') {
        Raise(err::kInvalidCall);
    }
    return kOptions[letter - 'A'];
}

}  // namespace

ControlRuntime& Controls() {
    // Raises error 429, as there would be no object for the reference to name.
    if (!g_runtime) {
        Raise(err::kCannotCreateObject);
    }
    return *g_runtime;
}

void InstallControlRuntime(ControlRuntime* runtime) {
    g_runtime = runtime;
}

ObjectPtr HostApplication::RADApplication() const {
    return GetProperty(Member{"RADApplication"}).ToObject();
}

ObjectPtr HostApplication::DBserver() const {
    return GetProperty(Member{"DBserver"}).ToObject();
}

void IgCommand::Command(const ObjectPtr& command) const {
    // Assigns the object itself, which is the PropertyPutRef call kind; PutProperty would send a
    // plain PropertyPut.
    PutPropertyRef(Member{"Command"}, command);
}

ObjectPtr IgCommand::Application() const {
    return GetProperty(Member{"Application"}).ToObject();
}

void IgCommand::Done(bool done) const {
    PutProperty(Member{"Done"}, done);
}

void IgCommand::BeginOperation(const std::string& name) const {
    CallMethod(Member{"BeginOperation"}, Args{name});
}

void IgCommand::EndOperation(bool flag) const {
    CallMethod(Member{"EndOperation"}, Args{flag});
}

bool IgMouse::Enabled() const {
    return GetProperty(Member{"Enabled", kDispidEnabled}).ToBool();
}

void IgMouse::Enabled(bool value) const {
    PutProperty(Member{"Enabled", kDispidEnabled}, value);
}

bool IgMouse::DragEvents() const {
    return GetProperty(Member{"DragEvents", 29}).ToBool();
}

void IgMouse::DragEvents(bool value) const {
    PutProperty(Member{"DragEvents", 29}, value);
}

bool IgMouse::MouseMoveEvents() const {
    return GetProperty(Member{"MouseMoveEvents", 2}).ToBool();
}

void IgMouse::MouseMoveEvents(bool value) const {
    PutProperty(Member{"MouseMoveEvents", 2}, value);
}

int32_t IgMouse::MouseMode() const {
    return GetProperty(Member{"MouseMode", 30}).ToI4();
}

void IgMouse::MouseMode(int32_t value) const {
    PutProperty(Member{"MouseMode", 30}, value);
}

int32_t IgMouse::MouseOption(char letter) const {
    return GetProperty(OptionMember(letter)).ToI4();
}

void IgMouse::MouseOption(char letter, const Variant& value) const {
    // The Variant goes on as it came, so the control sees the integer width the caller chose; the
    // getter returns 32 bits in either case.
    PutProperty(OptionMember(letter), value);
}

int32_t IgMouse::MousePointer() const {
    return GetProperty(Member{"MousePointer"}).ToI4();
}

void IgMouse::MousePointer(int32_t value) const {
    PutProperty(Member{"MousePointer"}, value);
}

IgMouse AsIgMouse(const ObjectPtr& object) {
    // Called only for its type check, with the result dropped; a wrong type raises before a
    // wrapper is built.
    As<IgMouseInterface>(object);
    return IgMouse(object);
}

void IgMouse::ResetCursor() const {
    CallMethod(Member{"ResetCursor"});
}

void IgMouse::SetCursorCaption(const std::string& text) const {
    CallMethod(Member{"SetCursorCaption"}, Args{text});
}

void IgMouse::EnableSelect(bool value) const {
    CallMethod(Member{"EnableSelect"}, Args{value});
}

}  // namespace platform
