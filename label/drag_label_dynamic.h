// The rubber-band copy of a smart label being dragged: on each step light-grey copies of the
// label's graphics, translated so that the gripped point lies on the pointer point, are drawn on
// a display of this drag alone; the label itself moves only at the end. Leader lines (line
// strings) are left out, texts appear as the boxes of their ranges, and symbols and groups
// contribute their own graphics at any depth.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rad2d.h"
#include "services/staged_set_up.h"

namespace orvex {

// The colour of every copy: light grey.
inline constexpr int32_t kDragCopyColour = 0xC0C0C0;

class CDragLabelDynamic {
  public:
    CDragLabelDynamic() = default;
    CDragLabelDynamic(const CDragLabelDynamic&) = delete;
    CDragLabelDynamic& operator=(const CDragLabelDynamic&) = delete;
    ~CDragLabelDynamic();

    // Keeps the label and makes what the drag draws with: a display of its own, the geometry
    // services of the label's application and the matrix of the steps. What cannot be made is
    // made again at the next DynMove.
    void Initialize(const platform::ObjectPtr& label);
    // The model point the pointer grips: the offsets become the label's origin minus it; what
    // that came to.
    Outcome SetDragPoint(double x, double y);
    // Shows the copy for the pointer point (x, y); the label does not move. Without its display,
    // services or matrix nothing is shown.
    void DynMove(double x, double y);
    // Moves the label so that its gripped point lies on (x, y); what that came to (Answered
    // when it was declined and nothing moved).
    Outcome Move(double x, double y);
    // Erases the copy; nothing when it has no display.
    void Clear();

    double OffsetX() const noexcept { return m_dOffsetX; }
    double OffsetY() const noexcept { return m_dOffsetY; }

  private:
    using Geometries = std::vector<platform::Dispatch>;

    void ResetGeometries();
    void CollectGeometries(const rad2d::Collection& drawingObjects);
    void CollectGeometriesOf(const rad2d::DrawingObject& object);
    void ApplyMatrix(Geometries& geometries);
    void DrawGeometries(Geometries& geometries);
    // Copies of the geometries transformed by the kept matrix.
    Geometries TransformedGeometries(Geometries& geometries);
    // The label's origin minus the offsets.
    void ReferencePoint(double& x, double& y) const;

    double m_dOffsetX = 0.0;
    double m_dOffsetY = 0.0;
    rad2d::DrawingObject m_oGraphic;
    // The label's application, what the display and the services are taken from.
    rad2d::Application m_oApp;
    CStagedSetUp m_oSetUp;
    Geometries m_colGeometries;
    rad2d::DynamicsDisplay m_oDynamicsDisplay;
    rad2d::GeometryServices m_oGeometryServices;
    rad2d::Matrix2d m_oMatrix;
    bool m_bSkipLineStrings = false;
};

}  // namespace orvex
