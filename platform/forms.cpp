/*
 * Holds the installed form runtime and turns calls on a form window into late-bound calls by
 * member name.
 */
#include "platform/forms.h"

namespace platform {

namespace {

// Not owned: nothing here deletes it, so the installer keeps it alive.
FormRuntime* g_forms = nullptr;

}  // namespace

FormRuntime& Forms() {
    if (!g_forms) {
        Raise(err::kCannotCreateObject);
    }
    return *g_forms;
}

void InstallFormRuntime(FormRuntime* runtime) {
    g_forms = runtime;
}

ObjectPtr Form::Control(const std::string& name) const {
    // The control's own name serves as the member name.
    return GetProperty(Member{name}).ToObject();
}

ObjectPtr Form::Controls() const {
    return GetProperty(Member{"Controls"}).ToObject();
}

void Form::Hide() const {
    CallMethod(Member{"Hide"});
}

void Form::Unload() const {
    CallMethod(Member{"Unload"});
}

}  // namespace platform
