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

bool CDrag::Move(double x, double y) {
    return Guarded("Tarnwick.CMove:SymbolMove()", Help::FromError, [&] {
        double originX = 0.0;
        double originY = 0.0;
        m_oGraphic.GetOrigin(originX, originY);
        m_oGraphic.Move(originX - m_dOffsetX, originY - m_dOffsetY, x, y);
    });
}

void CDrag::SetDragPoint(double x, double y) {
    m_dOffsetX = 0.0;
    m_dOffsetY = 0.0;
    if (!m_oGraphic) {
        return;
    }
    double originX = 0.0;
    double originY = 0.0;
    m_oGraphic.GetOrigin(originX, originY);
    m_dOffsetX = originX - x;
    m_dOffsetY = originY - y;
}

}  // namespace orvex
