// The Add leader line command: gives the selected smart label (or the label that holds the
// selected symbol) one more leader line, straight from the label's origin to its key point of
// kind 0, and commits it. It does all its work in its first activation and then ends itself.
#pragma once

#include <memory>
#include <string_view>

#include "label/hidden_command_form.h"
#include "platform/rad2d.h"
#include "services/leader_manager.h"

namespace orvex {

class AppServices;

inline constexpr std::string_view kAddLeaderClsid = "{B7E1C3A4-2D5F-4A8B-9C61-3F0E7D2A5B14}";
inline constexpr std::string_view kAddLeaderDescription = "Add a leader line\\nAdd leader line";

// The command's hidden window.
class frmAddLeader final : public CHiddenCommandForm, public platform::IgCommandEvents {
  public:
    // A new window object, not loaded yet.
    static std::shared_ptr<frmAddLeader> Create();

    void igCommand1_Initialize() override;
    void igCommand1_Activate() override;
    // The command has no Deactivate handler.
    void igCommand1_Deactivate() override {}
    void igCommand1_Terminate() override;

    // A diagnostic that nothing calls: the object's leader identifier and what that leader's
    // default member answers, each in a message box.
    void ShowLeaderDebug(const platform::ObjectPtr& object);

  private:
    frmAddLeader() : CHiddenCommandForm("frmAddLeader") {}

    Outcome SetUpCommand() override;
    // The command's work; Failed when a host call's failure stopped it (reported).
    Outcome Activation();
    // The message box of the command: information icon, OK only, titled with the object
    // model's application name.
    void Box(const std::string& text);
    platform::ObjectPtr ParentSmartLabel(const platform::ObjectPtr& object);
    void AddDefaultLeader();
    rad2d::LineString2d CreateLeader(const rad2d::LineStringGeometry2d& geometry);
    rad2d::LineStringGeometry2d DefaultLeaderGeometry();

    std::shared_ptr<AppServices> m_oAppSrv;
    std::shared_ptr<CLeaderManager> m_oLeaderManager;
    // The activation added its leader line to the drawing.
    bool m_bAdded = false;
};

class AddLeader final : public CHiddenFormCommand {
  public:
    AddLeader() : CHiddenFormCommand("AddLeader", frmAddLeader::Create()) {}
};

}  // namespace orvex
