#include "services/drag.h"

#include "services/procedure.h"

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
    x = originX - offsetX;
    y = originY - offsetY;
}

bool CDrag::Move(double x, double y) {
    return Guarded("Tarnwick.CMove:SymbolMove()", Help::FromError, [&] {
        double gripX = 0.0;
        double gripY = 0.0;
        GripPoint(m_oGraphic, m_dOffsetX, m_dOffsetY, gripX, gripY);
        m_oGraphic.Move(gripX, gripY, x, y);
    });
}

void CDrag::SetDragPoint(double x, double y) {
    GripOffsets(m_oGraphic, x, y, m_dOffsetX, m_dOffsetY);
}

}  // namespace orvex
