#include "label/hidden_command_form.h"

#include <algorithm>
#include <cctype>

#include "platform/rad2d.h"
#include "services/procedure.h"
#include "services/window_services.h"

namespace orvex {

namespace {

// The hidden window of a leader-line command (sizes in twips); nothing ever shows it.
platform::FormSpec HiddenWindowSpec(const std::string& name, bool withMouse) {
    platform::FormSpec spec;
    spec.name = name;
    spec.caption = "Zuzerurudo RAD2D Macro with a Hidden Form";
    spec.left = 2010;
    spec.top = 7020;
    spec.width = 5280;
    spec.height = 2670;
    spec.fixedDialog = true;
    spec.showInTaskbar = false;
    spec.centredOnOwner = true;
    spec.withMouse = withMouse;
    return spec;
}

bool SameName(std::string_view a, std::string_view b) {
    // The ranges are compared with both ends given, so names of different length never match. The
    // casts keep tolower defined for characters with a negative value.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

void CHiddenCommandForm::Site(bool withMouse,
                              std::weak_ptr<platform::IgCommandEvents> commandEvents,
                              std::weak_ptr<platform::IgMouseEvents> mouseEvents) {
    // Needs a form already owned by a shared pointer, so Site cannot be called from a constructor.
    const auto self = std::dynamic_pointer_cast<platform::FormEvents>(shared_from_this());
    const platform::HiddenForm form =
        platform::Forms().CreateHiddenForm(HiddenWindowSpec(m_formName, withMouse), self,
                                           std::move(commandEvents), std::move(mouseEvents));
    m_window = platform::Form(form.window);
    igCommand1 = platform::IgCommand(form.igCommand);
    igMouse1 = platform::IgMouse(form.igMouse);
}

std::string CHiddenCommandForm::Procedure(std::string_view name) const {
    return m_formName + "::" + std::string(name);
}

void CHiddenCommandForm::Form_Load() {
    // Nothing of the host must escape the load: it runs inside the host's call that reached
    // the form.
    Guarded(Procedure("Form_Load"), Help::None,
            [&] { CharSetUtils::SetJapaneseCharset(m_window.Controls()); });
}

void CHiddenCommandForm::Form_QueryUnload(int16_t& /*Cancel*/, int16_t UnloadMode) {
    // Only a close from the window's own menu ends the command; other unloads, such as one made by
    // code, pass without touching it.
    if (UnloadMode != platform::vbFormControlMenu) {
        return;
    }
    EndCommand("Form_QueryUnload", false);
}

bool CHiddenCommandForm::EndCommand(std::string_view procedure, bool hideWindow) {
    const std::string text = Procedure(procedure);
    Guarded(text, Help::None, [&] {
        const platform::HostApplication host(igCommand1.Application());
        rad2d::Application(host.RADApplication()).Interactive(true);
    });
    if (hideWindow) {
        Guarded(text, Help::None, [&] { m_window.Hide(); });
    }
    // The result speaks for Done alone: it is true even if restoring the input or hiding the
    // window failed.
    return Guarded(text, Help::None, [&] { igCommand1.Done(true); });
}

CHiddenFormCommand::~CHiddenFormCommand() {
    // Guarded because an exception leaving a destructor would end the process.
    Guarded(m_className + "::Class_Terminate", Help::None, [&] { m_frm->Window().Unload(); });
}

void CHiddenFormCommand::Command_Initialize(const platform::ObjectPtr& command) {
    // Without its command object the host never runs the command: a hand-over that failed is
    // made once more at once.
    CallTwice(m_className + "::Command_Initialize", Help::None, [&] {
        const platform::Dispatch control(m_frm->Window().Control("igCommand1"));
        control.PutProperty(platform::Member{"Command"}, platform::Variant(command));
    });
}

platform::Variant CHiddenFormCommand::Invoke(const platform::Member& member,
                                             platform::CallKind kind, platform::Args& args) {
    // Letter case does not matter, but a property access of this name or a call with two arguments
    // raises kNotSupported.
    if (kind == platform::CallKind::Method && SameName(member.name, "Command_Initialize") &&
        args.size() == 1) {
        Command_Initialize(args[0].ToObject());
        return {};
    }
    platform::Raise(platform::err::kNotSupported);
}

bool CHiddenCommandForm::StartUp() {
    Outcome services = Outcome::Made;
    const Outcome done =
        Attempt(Procedure("igCommand1_Initialize"), Help::None, [&] { services = SetUpCommand(); });
    m_bStarted = Worse(done, services) != Outcome::Failed;
    return m_bStarted;
}

}  // namespace orvex
