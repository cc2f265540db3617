// The Delete leader line command: while it runs, the leader line under the pointer is
// highlighted and a red cross drawn beside the pointer (a grey one elsewhere); a button
// released over a leader line deletes it from its smart label and commits the change; a
// right-button press ends the command.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "label/hidden_command_form.h"
#include "platform/rad2d.h"
#include "services/leader_manager.h"

namespace orvex {

class AppServices;

inline constexpr std::string_view kDeleteLeaderClsid = "{C4F8A2D1-6B3E-4F70-A5D9-1E2B8C7F6A03}";
inline constexpr std::string_view kDeleteLeaderDescription =
    "Delete a leader line\\nDelete leader line";

// The command's hidden window.
class frmDeleteLeader final : public CHiddenCommandForm,
                              public platform::IgCommandEvents,
                              public platform::IgMouseEvents {
  public:
    // A new window object, not loaded yet; its creation loads the two cross pictures.
    static std::shared_ptr<frmDeleteLeader> Create();

    void igCommand1_Initialize() override;
    void igCommand1_Activate() override;
    void igCommand1_Deactivate() override;
    void igCommand1_Terminate() override;

    void igMouse1_MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                            const platform::ObjectPtr& Window, int32_t KeyPointType,
                            const platform::ObjectPtr& Graphic) override;
    void igMouse1_MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                          const platform::ObjectPtr& Window, int32_t KeyPointType,
                          const platform::ObjectPtr& Graphic) override;
    void igMouse1_MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                            const platform::ObjectPtr& Window, int32_t KeyPointType,
                            const platform::ObjectPtr& Graphic) override;
    // The window takes no other pointer, selection or handle event.
    void igMouse1_MouseDrag(int16_t, int16_t, double, double, double, const platform::ObjectPtr&,
                            int16_t, int32_t, const platform::ObjectPtr&) override {}
    void igMouse1_DisplayHandles() override {}
    void igMouse1_ObjectSelected(const platform::ObjectPtr&, double, double) override {}
    void igMouse1_BeforeHandleModified(const platform::ObjectPtr&, int32_t, bool&) override {}
    void igMouse1_LocateHandleOnInitialSelection(double, double, platform::ObjectPtr&,
                                                 int32_t&) override {}
    void igMouse1_LocateHandle(double, double, platform::ObjectPtr&, int32_t&) override {}
    void igMouse1_UpdateHandleCursor(const platform::ObjectPtr&, int32_t, bool&) override {}
    void igMouse1_SelectSetContentsModified() override {}
    void igMouse1_EraseHandles() override {}

    // Draws the cross for the pointer at a model point: one pointer size right of it and one
    // below, red over a leader line, grey elsewhere.
    void ShowDeleteCursor(double X, double Y);

    // The locate tolerance the last activation took.
    double Tolerance() const noexcept { return m_dTolerance; }
    bool OverLeader() const noexcept { return m_bOverLeader; }

  private:
    frmDeleteLeader() : CHiddenCommandForm("frmDeleteLeader") {}

    void Form_Initialize();
    Outcome SetUpCommand() override;
    // The first line string located at the point (depth first), or none.
    platform::ObjectPtr Locate(double X, double Y);
    platform::ObjectPtr FindTypeInLocateTree(const rad2d::LocateTree& tree,
                                             const platform::ObjectPtr& node, int32_t code);
    platform::ObjectPtr ParentSmartLabel(const platform::ObjectPtr& object);
    void Highlight(const platform::ObjectPtr& object);
    void ClearHighlight();
    void ClearDynamicDisplay();
    // The leader line at the point and its label's manager bound: none when no leader of a
    // writable document lies there.
    platform::ObjectPtr LeaderAt(double X, double Y);
    void DeleteLeader(const platform::ObjectPtr& leader);

    std::shared_ptr<AppServices> m_oAppSrv;
    std::shared_ptr<CLeaderManager> m_oLeaderManager;
    double m_dTolerance = 0.0;
    rad2d::LocateFilter m_oLocateFilter;
    rad2d::HighlightSet m_oHighlightSet;
    rad2d::DynamicsDisplay m_oDynamicsDisplay;
    platform::ObjectPtr m_picDeleteActive;
    platform::ObjectPtr m_picDeleteInactive;
    bool m_bOverLeader = false;
    // The right button asked to end the command: the pointer events that follow are not taken.
    bool m_bEnding = false;
    // The click deleted the leader under the pointer, or found none to delete.
    bool m_bDeleted = false;
};

class DeleteLeader final : public CHiddenFormCommand {
  public:
    DeleteLeader() : CHiddenFormCommand("DeleteLeader", frmDeleteLeader::Create()) {}
};

}  // namespace orvex
