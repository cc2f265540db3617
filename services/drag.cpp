/*
 * Moves a graphic with the pointer by reading its origin afresh at every step, so no earlier
 * pointer position is kept. SetDragPoint stores the origin's offsets from the grip; Move turns
 * them back into the grip's present place and shifts the graphic from there to the pointer.
 * Initialize comes first, as it supplies the graphic both rely on and clears the offsets.
 */
#include "services/drag.h"

#include "services/geometry.h"
#include "services/procedure.h"
#include "services/recovery.h"

namespace orvex {

void CDrag::Initialize(const platform::ObjectPtr& graphic) {
    Guarded("Tarnwick.CMove:SymbolMoveInitialize()", Help::FromError, [&] {
        m_dOffsetX = 0.0;
        m_dOffsetY = 0.0;
        m_oGraphic = rad2d::DrawingObject(graphic);
    });
}

void GripOffsets(const rad2d::DrawingObject& graphic, double x, double y, double& offsetX,
                 double& offsetY) {
    offsetX = 0.0;
    offsetY = 0.0;
    if (!graphic) {
        return;
    }
    double originX = 0.0;
    double originY = 0.0;
    graphic.GetOrigin(originX, originY);
    offsetX = originX - x;
    offsetY = originY - y;
}

void GripPoint(const rad2d::DrawingObject& graphic, double offsetX, double offsetY, double& x,
               double& y) {
    double originX = 0.0;
    double originY = 0.0;
    graphic.GetOrigin(originX, originY);
    // Origin (10, 5) gripped at (8, 4) gives offsets (2, 1); once the origin is (15, 5), the grip
    // point is (13, 4).
    x = originX - offsetX;
    y = originY - offsetY;
}

bool MoveGraphic(const rad2d::DrawingObject& graphic, double fromX, double fromY, double toX,
                 double toY) {
    if (!Geometry::FinitePoint(fromX, fromY) || !Geometry::FinitePoint(toX, toY)) {
        return false;
    }
    graphic.Move(fromX, fromY, toX, toY);
    return true;
}

Outcome CDrag::Move(double x, double y) {
    bool moved = false;
    const Outcome done = Attempt("Tarnwick.CMove:SymbolMove()", Help::FromError, [&] {
        double gripX = 0.0;
        double gripY = 0.0;
        // While the offsets are still 0, with no SetDragPoint since Initialize, the origin itself
        // counts as the grip point.
        GripPoint(m_oGraphic, m_dOffsetX, m_dOffsetY, gripX, gripY);
        moved = MoveGraphic(m_oGraphic, gripX, gripY, x, y);
    });
    // A move at no real place is declined: it moved nothing, and failed nothing.
    return done == Outcome::Made && !moved ? Outcome::Answered : done;
}

void CDrag::SetDragPoint(double x, double y) {
    GripOffsets(m_oGraphic, x, y, m_dOffsetX, m_dOffsetY);
}

}  // namespace orvex
