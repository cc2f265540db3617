// The host's command side: the command's application object, the command object the host
// hands a control, the igCommand and igMouse controls it sites on a form, and the runtime that
// creates them. A control keeps its owner weakly and raises its events on the owner while that
// lives; what a control was set to is kept in settings that outlive it, for tests to read.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/application.h"
#include "host/objectmodel.h"
#include "platform/controls.h"

namespace host {

// The host command's application object: RADApplication and DBserver.
class HostApplication final : public HostObject {
  public:
    HostApplication(std::shared_ptr<CallJournal> journal, std::shared_ptr<Application> app,
                    std::shared_ptr<QVApplication> dbServer)
        : HostObject(std::move(journal)), app_(std::move(app)), dbServer_(std::move(dbServer)) {}
    const MemberTable& Members() const override;

    const std::shared_ptr<Application>& RADApplication() const noexcept { return app_; }
    const std::shared_ptr<QVApplication>& DBserver() const noexcept { return dbServer_; }

  private:
    std::shared_ptr<Application> app_;
    std::shared_ptr<QVApplication> dbServer_;
};

class IgCommandControl;
class IgMouseControl;

// The command object the host makes for each command it starts and hands the control in
// Command_Initialize. Setting it into an igCommand's Command binds that igCommand to it.
class HostCommand final : public HostObject {
  public:
    HostCommand(std::shared_ptr<CallJournal> journal, std::string progId)
        : HostObject(std::move(journal)), progId_(std::move(progId)) {}
    const MemberTable& Members() const override;

    const std::string& ProgId() const noexcept { return progId_; }
    std::shared_ptr<IgCommandControl> Bound() const { return bound_.lock(); }
    void Bind(const std::shared_ptr<IgCommandControl>& control) { bound_ = control; }

  private:
    std::string progId_;
    std::weak_ptr<IgCommandControl> bound_;
};

// What an igCommand was told.
struct CommandSettings {
    bool done = false;  // the last Done set
    std::vector<bool> doneHistory;
    int beginOperations = 0;
    int endOperations = 0;
    // "Begin Symbol Drag", "End False", in order.
    std::vector<std::string> operations;
};

// What an igMouse was set to; defaults as the host starts them.
struct MouseSettings {
    bool enabled = true;
    bool dragEvents = false;
    bool mouseMoveEvents = false;
    int32_t mouseMode = 0;
    std::array<int16_t, 5> options{};  // MouseOptionA..MouseOptionE
    int32_t mousePointer = 1;
    int resetCursorCount = 0;
    std::string cursorCaption;  // the last caption set
    std::vector<std::string> captions;

    int16_t Option(char letter) const { return options.at(static_cast<size_t>(letter - 'A')); }
    bool selectEnabled = true;  // as EnableSelect last set it

    // Every setting put, in order, with the kind of value it came as (a 16- or 32-bit whole
    // number, a Boolean...).
    struct Put {
        std::string name;
        platform::VarType kind = platform::VarType::Empty;
    };
    std::vector<Put> puts;
};

class IgCommandControl final : public HostObject {
  public:
    IgCommandControl(std::shared_ptr<CallJournal> journal,
                     std::weak_ptr<platform::IgCommandEvents> owner,
                     std::weak_ptr<HostApplication> app, std::shared_ptr<CommandSettings> settings)
        : HostObject(std::move(journal)),
          owner_(std::move(owner)),
          app_(std::move(app)),
          settings_(std::move(settings)) {}
    const MemberTable& Members() const override;

    // Raises an event on the owner; false, and nothing happens, when the owner is gone.
    bool Raise(void (platform::IgCommandEvents::*event)());

    const std::shared_ptr<CommandSettings>& Settings() const noexcept { return settings_; }
    // The command object set into Command (none before).
    const std::shared_ptr<HostCommand>& CommandObject() const noexcept { return command_; }
    // The igMouse sited on the same form.
    std::shared_ptr<IgMouseControl> Mouse() const { return mouse_.lock(); }
    void SetMouse(const std::shared_ptr<IgMouseControl>& mouse) { mouse_ = mouse; }
    // Binds the command object given (Nothing unbinds; 13 for anything else).
    void BindCommand(const Variant& value);

  private:
    std::weak_ptr<platform::IgCommandEvents> owner_;
    std::weak_ptr<HostApplication> app_;
    std::shared_ptr<CommandSettings> settings_;
    std::shared_ptr<HostCommand> command_;
    std::weak_ptr<IgMouseControl> mouse_;
};

class IgMouseControl final : public HostObject, public platform::IgMouseInterface {
  public:
    IgMouseControl(std::shared_ptr<CallJournal> journal,
                   std::weak_ptr<platform::IgMouseEvents> owner,
                   std::shared_ptr<MouseSettings> settings)
        : HostObject(std::move(journal)),
          owner_(std::move(owner)),
          settings_(std::move(settings)) {}
    const MemberTable& Members() const override;

    // Raises an event on the owner; false, and nothing happens, when the owner is gone.
    bool Raise(const std::function<void(platform::IgMouseEvents&)>& event);

    const std::shared_ptr<MouseSettings>& Settings() const noexcept { return settings_; }

  private:
    std::weak_ptr<platform::IgMouseEvents> owner_;
    std::shared_ptr<MouseSettings> settings_;
};

// The controls of one form, as the runtime created them: the controls weakly (the form owns
// them), their settings for good.
struct FormRecord {
    std::weak_ptr<IgCommandControl> igCommand;
    std::weak_ptr<IgMouseControl> igMouse;
    std::shared_ptr<CommandSettings> command;
    std::shared_ptr<MouseSettings> mouse;
};

class HostControlRuntime final : public platform::ControlRuntime {
  public:
    HostControlRuntime(std::shared_ptr<CallJournal> journal, std::weak_ptr<HostApplication> app)
        : journal_(std::move(journal)), app_(std::move(app)) {}

    const std::vector<FormRecord>& Forms() const noexcept { return forms_; }

  private:
    platform::FormControls DoCreateFormControls(
        std::weak_ptr<platform::IgCommandEvents> commandEvents,
        std::weak_ptr<platform::IgMouseEvents> mouseEvents) override;

    std::shared_ptr<CallJournal> journal_;
    std::weak_ptr<HostApplication> app_;
    std::vector<FormRecord> forms_;
};

}  // namespace host
