// The state of one editable symbol: it shows the symbol's handles, with the leader handles of
// the smart label that holds it, gives each handle its pointer, caption and prompt, and turns a
// press into a gesture: a move (on the anchor, on the symbol or away from every handle), a
// mirror, a scaling, a rotation, a parameter stretch or a leader-vertex edit. Each gesture
// hands this state back when it ends.
#pragma once

#include <cstdint>
#include <utility>

#include "command/handle_state.h"
#include "platform/rad2d.h"

namespace orvex {

// The error of a parameter stretch that cannot start.
inline constexpr int32_t kCannotInitialiseParameterError = 9998;

class CModifySymbolState final : public CHandleStateBase {
  public:
    CModifySymbolState() noexcept : CHandleStateBase("CModifySymbolState") {}

    bool Initialise(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                    const StatePtr& oPrevState) override;
    StatePtr BeforeHandleModified(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                  bool& IsValid) override;
    StatePtr LocateHandleOnInitialSelection(double CursorPointX, double CursorPointY,
                                            platform::ObjectPtr& Graphic,
                                            int32_t& HandleId) override;
    StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr UpdateHandleCursor(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                bool& UseDefault) override;
    platform::ObjectPtr SelectedObject() override;
    void SelectedObject(const platform::ObjectPtr& RHS) override;

    // The smart label that holds the symbol; none when its parent is no smart label or the data
    // answers it cannot be read, without a report. A host call's failure passes on to the
    // caller: a symbol whose holder could not be read is not taken for one without a holder.
    platform::ObjectPtr ParentSmartLabel(const platform::ObjectPtr& oGraphic) const;

    // The resize pointer of a parameter handle at a position for a symbol turned by angle
    // (radians); none for a position that is no side and for an angle that is not finite.
    static std::optional<int32_t> ParameterPointer(enumPositionType position, double angle);

  private:
    platform::ObjectPtr HandleObject() const override { return m_oSelectedObject; }
    // The pointer's current position in the active window replaces the event's point; with no
    // sheet window active the event's point stays.
    void LocatePoint(double& x, double& y) override;

    // The grip of a move a press starts away from every handle: the point snapped through the
    // point locator, which is reset after it. The grip decides where the object moves: a snap
    // that failed is made once more at once.
    std::pair<double, double> SnappedGrip(std::string_view member, double x, double y);
    StatePtr BeginDrag(double x, double y);
    StatePtr BeginParameter(const handleInfo& handle);
    StatePtr BeginScale();
    StatePtr BeginRotate();
    StatePtr BeginMirror();
    StatePtr BeginEditLeaderVertex(const handleInfo& handle);
    rad2d::LineString2d GetLeader(const handleInfo& handle);
    // The selected symbol's origin, which the scale, stretch, rotate and mirror gestures work
    // about.
    std::pair<double, double> SymbolOrigin() const;

    platform::ObjectPtr m_oSelectedObject;
    rad2d::PointLocator m_oSnapService;
};

}  // namespace orvex
