#include "platform/controls.h"

namespace platform {

namespace {

ControlRuntime* g_runtime = nullptr;

constexpr const char* kOptionNames[] = {"MouseOptionA", "MouseOptionB", "MouseOptionC",
                                        "MouseOptionD", "MouseOptionE"};

Member OptionMember(char letter) {
    if (letter < 'A' || letter > 'E') {
        Raise(err::kInvalidCall);
    }
    return Member{kOptionNames[letter - 'A']};
}

}  // namespace

ControlRuntime& Controls() {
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
    return GetProperty(Member{"Enabled"}).ToBool();
}

void IgMouse::Enabled(bool value) const {
    PutProperty(Member{"Enabled"}, value);
}

bool IgMouse::DragEvents() const {
    return GetProperty(Member{"DragEvents"}).ToBool();
}

void IgMouse::DragEvents(bool value) const {
    PutProperty(Member{"DragEvents"}, value);
}

bool IgMouse::MouseMoveEvents() const {
    return GetProperty(Member{"MouseMoveEvents"}).ToBool();
}

void IgMouse::MouseMoveEvents(bool value) const {
    PutProperty(Member{"MouseMoveEvents"}, value);
}

int32_t IgMouse::MouseMode() const {
    return GetProperty(Member{"MouseMode"}).ToI4();
}

void IgMouse::MouseMode(int32_t value) const {
    PutProperty(Member{"MouseMode"}, value);
}

int16_t IgMouse::MouseOption(char letter) const {
    return GetProperty(OptionMember(letter)).ToI2();
}

void IgMouse::MouseOption(char letter, int16_t value) const {
    PutProperty(OptionMember(letter), value);
}

int32_t IgMouse::MousePointer() const {
    return GetProperty(Member{"MousePointer"}).ToI4();
}

void IgMouse::MousePointer(int32_t value) const {
    PutProperty(Member{"MousePointer"}, value);
}

void IgMouse::ResetCursor() const {
    CallMethod(Member{"ResetCursor"});
}

void IgMouse::SetCursorCaption(const std::string& text) const {
    CallMethod(Member{"SetCursorCaption"}, Args{text});
}

}  // namespace platform
