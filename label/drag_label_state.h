// The gesture that moves one smart label with the pointer. A light-grey copy of the label
// follows the pointer and the status bar shows where the drag point is. When the label watches
// a connector (or a child of one, such as its route), the label's automatic connection is
// switched off, the drag point snaps onto the connector within the locate tolerance (the
// connector highlighted), and a tether line runs to the point that will become the label's
// connect point. The release moves the label, sets its connect point, and commits the move.
#pragma once

#include <memory>
#include <optional>

#include "command/drag_state_base.h"
#include "label/drag_label_dynamic.h"
#include "label/line_dynamic_display.h"
#include "platform/rad2d.h"

namespace orvex {

class CDragLabelState final : public CDragStateBase {
  public:
    CDragLabelState() noexcept : CDragStateBase("CDragLabelState") {}

    bool Initialise(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                    const StatePtr& oPrevState) override;
    void Terminate() override;
    StatePtr MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    using CGestureStateBase::SelectedObject;
    void SelectedObject(const platform::ObjectPtr& RHS) override;

    // For diagnostics.
    const platform::ObjectPtr& WatchedObject() const noexcept { return m_oWatchedObject; }
    bool WatchingConnector() const noexcept { return m_bWatchingConnector; }

  private:
    bool WatchedObjectIsConnector(const platform::ObjectPtr& object);
    // The distance from (x, y) to the object's line string and the nearest point on it; none
    // after a reported failure (noted, see COutcomes), when nothing was computed.
    std::optional<double> ComputeConnectPoint(const platform::ObjectPtr& object, double x, double y,
                                              double& cx, double& cy);
    // The label's connect point; a failure is reported and noted.
    void UpdateConnectPoint(double x, double y);
    // The drag point for the pointer at (x, y): on the watched connector within the locate
    // tolerance, else where the point locator puts it.
    void ComputeAdjustedMousePostion(double x, double y, double& ax, double& ay);

    void EnterDrag(double X, double Y);
    // A drag step: the tether and the highlight cleared, then in a window of the label's
    // document the drag point adjusted, the grey copy moved there, the point shown and the
    // tether drawn.
    Outcome TakeStep(const PointerPoint& point) override;
    // The label lands where the last step adjusted the drag point, wherever the exit is.
    void ExitDrag(double X, double Y, const platform::ObjectPtr& Window, StatePtr& result) override;
    CDragLabelDynamic& DragDynamic() const;
    // What the label watches, whether that is a connector (or a child of one), and the origin
    // the commit records, read as the label is given.
    void ObjectTaken() override;
    // A label that has landed at the drag's end gets its connect point on the connector it
    // watches.
    void CompleteEdit() override;
    // What the drag drew: the tether, the highlight and the grey copy.
    void ClearDrawn() override;
    // A step moves the grey copy only: the label moves at the drag's end.
    bool StepsChangeObject() const noexcept override { return false; }
    // The commit of the drag: kind 5 with the origin from before the drag.
    void CommitEdit() override;
    rad2d::SmartLabel Label() const { return rad2d::SmartLabel(m_oSelectedObject); }

    platform::ObjectPtr m_oWatchedObject;
    bool m_bWatchingConnector = false;
    std::unique_ptr<CDragLabelDynamic> m_oDragDynamic;
    rad2d::PointLocator m_oSnapService;
    CLineDynamicDisplay m_oLineDynamic;
    rad2d::HighlightSet m_oHighlightSet;
    double m_dOrigX = 0.0;
    double m_dOrigY = 0.0;
    // What the label watches has been read; the label moved at the drag's end.
    bool m_bWatchRead = false;
    bool m_bLanded = false;
};

}  // namespace orvex
