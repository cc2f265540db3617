// Hidden forms of commands: a window object nothing shows, with its igCommand (and igMouse when
// asked), that loads when it is first reached (Load, Controls or a control by name) raising
// Form_Load on its owner, and unloads by code (Unload: QueryUnload with reason 1) or when the
// user closes it (Unload with reason 0), unless the owner cancels. Reached again, an unloaded
// form loads again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/controls.h"
#include "host/forms.h"
#include "platform/forms.h"

namespace host {

class HiddenFormWindow final : public HostObject {
  public:
    HiddenFormWindow(std::shared_ptr<CallJournal> journal, platform::FormSpec spec,
                     std::weak_ptr<platform::FormEvents> owner, ObjectPtr igCommand,
                     ObjectPtr igMouse)
        : HostObject(std::move(journal), spec.name),
          spec_(std::move(spec)),
          owner_(std::move(owner)),
          igCommand_(std::move(igCommand)),
          igMouse_(std::move(igMouse)) {}
    const MemberTable& Members() const override;

    const platform::FormSpec& Spec() const noexcept { return spec_; }
    bool Loaded() const noexcept { return loaded_; }
    bool Visible() const noexcept { return visible_; }
    int LoadCount() const noexcept { return loads_; }
    int HideCount() const noexcept { return hides_; }
    int UnloadCount() const noexcept { return unloads_; }
    // The reasons of the QueryUnload events raised, in order.
    const std::vector<int16_t>& QueryUnloads() const noexcept { return queryUnloads_; }

    // Loads the form when it is not loaded: Form_Load on the owner.
    void Load();
    // Asks the owner (QueryUnload with the reason) and unloads unless it cancels; a form not
    // loaded does nothing. False when the owner cancelled.
    bool Unload(int16_t reason);

  private:
    platform::FormSpec spec_;
    std::weak_ptr<platform::FormEvents> owner_;
    ObjectPtr igCommand_;
    ObjectPtr igMouse_;
    std::shared_ptr<FormControls> controls_;
    bool loaded_ = false;
    bool visible_ = false;
    int loads_ = 0;
    int hides_ = 0;
    int unloads_ = 0;
    std::vector<int16_t> queryUnloads_;
};

class HostFormRuntime final : public platform::FormRuntime {
  public:
    HostFormRuntime(std::shared_ptr<CallJournal> journal, HostControlRuntime& controls)
        : journal_(std::move(journal)), controls_(controls) {}

    // Every form made, in order (none once its owner let it go).
    const std::vector<std::weak_ptr<HiddenFormWindow>>& Made() const noexcept { return made_; }

  private:
    platform::HiddenForm DoCreateHiddenForm(
        const platform::FormSpec& spec, std::weak_ptr<platform::FormEvents> formEvents,
        std::weak_ptr<platform::IgCommandEvents> commandEvents,
        std::weak_ptr<platform::IgMouseEvents> mouseEvents) override;

    std::shared_ptr<CallJournal> journal_;
    HostControlRuntime& controls_;
    std::vector<std::weak_ptr<HiddenFormWindow>> made_;
};

}  // namespace host
