// Keeps a graphic at a fixed offset from the pointer while it is dragged: the point at which
// the user gripped it stays under the pointer at every step.
#pragma once

#include "platform/rad2d.h"
#include "services/recovery.h"

namespace orvex {

// The offsets of a graphic from the grip point (x, y): its origin minus the grip point, both 0
// without a graphic. Both are 0 before the origin is read, so a failure to read it, which passes
// to the caller, leaves them 0.
void GripOffsets(const rad2d::DrawingObject& graphic, double x, double y, double& offsetX,
                 double& offsetY);
// The grip point of a graphic at those offsets: its origin minus the offsets.
void GripPoint(const rad2d::DrawingObject& graphic, double offsetX, double offsetY, double& x,
               double& y);
// Moves a graphic so that its point (fromX, fromY) comes to lie on (toX, toY). A point that is
// not finite (a pointer event at no real place) moves nothing: the answer is false then.
bool MoveGraphic(const rad2d::DrawingObject& graphic, double fromX, double fromY, double toX,
                 double toY);

class CDrag {
  public:
    CDrag() = default;
    CDrag(const CDrag&) = delete;
    CDrag& operator=(const CDrag&) = delete;
    ~CDrag() = default;

    // Holds the graphic (a symbol or a smart label); both offsets become 0.
    void Initialize(const platform::ObjectPtr& graphic);
    // Moves the graphic so that the grip point lies on (x, y); failures are reported. Answers
    // what the move came to: Answered when it was declined (a point that is not finite) and
    // nothing moved.
    Outcome Move(double x, double y);
    // The offsets become the graphic's origin minus the grip point (x, y). A failure to read
    // the origin passes to the caller, with both offsets 0.
    void SetDragPoint(double x, double y);

    double OffsetX() const noexcept { return m_dOffsetX; }
    double OffsetY() const noexcept { return m_dOffsetY; }

  private:
    double m_dOffsetX = 0.0;
    double m_dOffsetY = 0.0;
    rad2d::DrawingObject m_oGraphic;
};

}  // namespace orvex
