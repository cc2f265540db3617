// Hidden forms: the window a command's code runs in when it is no control of its own. Nothing
// shows it; it carries the host controls the command needs (an igCommand, and an igMouse when
// asked) and raises its own events on its owner: Load when it is first reached (a control
// reached through it by name, its Controls, or Load), and QueryUnload before it unloads, with
// the reason (0 the user closed it, 1 code unloaded it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/controls.h"
#include "platform/dispatch.h"

namespace platform {

// QueryUnload's reasons.
inline constexpr int16_t vbFormControlMenu = 0;
inline constexpr int16_t vbFormCode = 1;

class FormEvents {
  public:
    virtual ~FormEvents() = default;
    virtual void Form_Load() = 0;
    // A Cancel left other than 0 keeps the form loaded.
    virtual void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) = 0;
};

// How a form is made (sizes in twips).
struct FormSpec {
    std::string name{};
    std::string caption{};
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool fixedDialog = true;
    bool showInTaskbar = false;
    bool centredOnOwner = true;
    bool withMouse = false;  // an igMouse besides the igCommand
};

// A form as made: the window object and its controls (igMouse none unless asked).
struct HiddenForm {
    ObjectPtr window;
    ObjectPtr igCommand;
    ObjectPtr igMouse;
};

class FormRuntime {
  public:
    virtual ~FormRuntime() = default;
    // A new form, not loaded yet. Its controls are named igCommand1 and igMouse1. A host call,
    // through HostCall.
    HiddenForm CreateHiddenForm(const FormSpec& spec, std::weak_ptr<FormEvents> formEvents,
                                std::weak_ptr<IgCommandEvents> commandEvents,
                                std::weak_ptr<IgMouseEvents> mouseEvents) {
        return HostCall([&] {
            return DoCreateHiddenForm(spec, std::move(formEvents), std::move(commandEvents),
                                      std::move(mouseEvents));
        });
    }

  private:
    virtual HiddenForm DoCreateHiddenForm(const FormSpec& spec,
                                          std::weak_ptr<FormEvents> formEvents,
                                          std::weak_ptr<IgCommandEvents> commandEvents,
                                          std::weak_ptr<IgMouseEvents> mouseEvents) = 0;
};

// The process-wide form runtime, installed by the host; making a form without one fails (429).
FormRuntime& Forms();
void InstallFormRuntime(FormRuntime* runtime);

// The window's late-bound members.
class Form : public Dispatch {
  public:
    using Dispatch::Dispatch;
    // A control by its name (loads the form first).
    ObjectPtr Control(const std::string& name) const;
    // The form's controls as a collection (loads the form first).
    ObjectPtr Controls() const;
    void Hide() const;
    // Unloads the form (QueryUnload with vbFormCode first).
    void Unload() const;
};

}  // namespace platform
