/*
 * Runs the load and unload cycle of hidden forms and builds them with their controls. Reaching a
 * control or Controls loads the window first, while Visible and Hide leave the loaded state alone.
 * Unload changes that state only after the owner has had its chance to cancel. The owner is held
 * weakly, so once it is gone, loading and unloading go on without events.
 */
#include "host/hidden_forms.h"

namespace host {

const MemberTable& HiddenFormWindow::Members() const {
    static const MemberTable table =
        MembersOf<HiddenFormWindow>("Form")
            .Get("igCommand1",
                 [](HiddenFormWindow& self, Args&) {
                     self.Load();
                     return Variant(self.igCommand_);
                 })
            .Get("igMouse1",
                 [](HiddenFormWindow& self, Args&) {
                     // Tested before Load, so asking a form without a mouse control fails without
                     // loading it.
                     if (!self.igMouse_) {
                         platform::Raise(platform::err::kNotSupported);
                     }
                     self.Load();
                     return Variant(self.igMouse_);
                 })
            .Get("Controls",
                 [](HiddenFormWindow& self, Args&) {
                     self.Load();
                     return ObjectValue(self.controls_);
                 })
            .Get("Visible", [](HiddenFormWindow& self, Args&) { return Variant(self.visible_); })
            .Method("Load", 0,
                    [](HiddenFormWindow& self, Args&) {
                        self.Load();
                        return Variant();
                    })
            .Method("Hide", 0,
                    [](HiddenFormWindow& self, Args&) {
                        ++self.hides_;
                        self.visible_ = false;
                        return Variant();
                    })
            .Method("Unload", 0,
                    [](HiddenFormWindow& self, Args&) {
                        self.Unload(platform::vbFormCode);
                        return Variant();
                    })
            .Build();
    return table;
}

void HiddenFormWindow::Load() {
    if (loaded_) {
        return;
    }
    // Set before Form_Load is raised: a handler that reaches igCommand1 or Controls comes back
    // into Load, which must then return at once instead of recursing.
    loaded_ = true;
    ++loads_;
    // The collection outlives Unload, so a later load finds the same control objects.
    if (!controls_) {
        controls_ = std::make_shared<FormControls>(Journal());
        controls_->Add(igCommand_);
        if (igMouse_) {
            controls_->Add(igMouse_);
        }
    }
    if (const auto owner = owner_.lock()) {
        owner->Form_Load();
    }
}

bool HiddenFormWindow::Unload(int16_t reason) {
    if (!loaded_) {
        return true;
    }
    queryUnloads_.push_back(reason);
    int16_t cancel = 0;
    if (const auto owner = owner_.lock()) {
        owner->Form_QueryUnload(cancel, reason);
    }
    // The owner answers through cancel, and any nonzero value refuses, such as -1 for a Visual
    // Basic True. The reason is already recorded by then.
    if (cancel != 0) {
        return false;
    }
    loaded_ = false;
    visible_ = false;
    ++unloads_;
    return true;
}

platform::HiddenForm HostFormRuntime::DoCreateHiddenForm(
    const platform::FormSpec& spec, std::weak_ptr<platform::FormEvents> formEvents,
    std::weak_ptr<platform::IgCommandEvents> commandEvents,
    std::weak_ptr<platform::IgMouseEvents> mouseEvents) {
    platform::FormControls controls =
        controls_.CreateFormControls(std::move(commandEvents), std::move(mouseEvents));
    // Dropped before the window is built, so the window and the returned HiddenForm agree that
    // there is no mouse control.
    if (!spec.withMouse) {
        controls.igMouse.reset();
    }
    auto window = std::make_shared<HiddenFormWindow>(journal_, spec, std::move(formEvents),
                                                     controls.igCommand, controls.igMouse);
    // made_ takes a weak reference; the returned HiddenForm is what carries the window to its
    // owner.
    made_.push_back(window);
    return platform::HiddenForm{window, controls.igCommand, controls.igMouse};
}

}  // namespace host
