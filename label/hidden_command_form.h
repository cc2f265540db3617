// What the two leader-line commands share: the hidden form their code runs in and the public
// class the host creates by ProgID. The form carries igCommand1 (and igMouse1 when asked), sets
// the Japanese character set on its controls when it loads, and ends the command when the user
// closes it. The class makes its form when it is made, hands the host's command object to the
// form's igCommand1 in Command_Initialize, and unloads the form when it is released.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/forms.h"
#include "services/module_lock.h"
#include "services/recovery.h"

namespace orvex {

class CHiddenCommandForm : public platform::Object, public platform::FormEvents {
  public:
    // The window (loaded when first reached).
    const platform::Form& Window() const noexcept { return m_window; }
    // The form's name, which opens its procedure texts ("frmAddLeader").
    const std::string& FormName() const noexcept { return m_formName; }

    void Form_Load() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;

    std::string DescribeSelf() const override { return m_formName; }

  protected:
    explicit CHiddenCommandForm(std::string formName) : m_formName(std::move(formName)) {}

    // Makes the window and its controls; call once, right after the form is made.
    void Site(bool withMouse, std::weak_ptr<platform::IgCommandEvents> commandEvents,
              std::weak_ptr<platform::IgMouseEvents> mouseEvents);
    // "frmAddLeader::" followed by the procedure's name.
    std::string Procedure(std::string_view name) const;
    // Lets the application take the user's input again (Interactive True on the RAD2D
    // application of igCommand1's host application), hides the window when asked, and ends
    // the command (Done True). Each step is tried, a failure reported under the procedure's
    // text, so that a failed one does not keep the command running; true when Done was set.
    bool EndCommand(std::string_view procedure, bool hideWindow);

    // The command's start, igCommand's Initialize: the command's own set-up, reported under the
    // Initialize's procedure text. It is whole unless a host call's failure kept it from running
    // through or its services from taking their applications; true then.
    bool StartUp();
    // Whether the start is whole; a start that is not is made again first, so that one failure
    // at the start leaves no command running without its services.
    bool Ready() { return m_bStarted || StartUp(); }
    // The command's own set-up: Failed, and nothing more made, when a host call's failure kept
    // its services from taking their applications.
    virtual Outcome SetUpCommand() = 0;

    platform::Form m_window;
    platform::IgCommand igCommand1;
    platform::IgMouse igMouse1;

  private:
    std::string m_formName;
    bool m_bStarted = false;
};

// The public class of a leader-line command.
class CHiddenFormCommand : public platform::Object {
  public:
    ~CHiddenFormCommand() override;

    // Hands the host's command object to the form's igCommand1, reached by name (which loads
    // the form), with a plain property put.
    void Command_Initialize(const platform::ObjectPtr& command);

    platform::Variant Invoke(const platform::Member& member, platform::CallKind kind,
                             platform::Args& args) override;
    std::string DescribeSelf() const override { return m_className; }

    const std::shared_ptr<CHiddenCommandForm>& Form() const noexcept { return m_frm; }

  protected:
    CHiddenFormCommand(std::string className, std::shared_ptr<CHiddenCommandForm> form)
        : m_className(std::move(className)), m_frm(std::move(form)) {}

  private:
    std::string m_className;
    std::shared_ptr<CHiddenCommandForm> m_frm;
    ModuleLock m_moduleLock;
};

}  // namespace orvex
