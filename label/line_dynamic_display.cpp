/*
 * Shows one temporary line: Initialise makes the display and the line, DefineBy2Points sets its
 * ends, and Draw puts it on the display until Clear.
 */
#include "label/line_dynamic_display.h"

#include "services/procedure.h"

namespace orvex {

void CLineDynamicDisplay::Initialise(const rad2d::Application& oApplication) {
    Guarded("CLineDynamicDisplay::Initialise", Help::None, [&] {
        m_oApp = oApplication;
        m_oDynamicsDisplay = m_oApp.DynamicsDisplay();
        m_oLine = m_oApp.GeometryServices().CreateLineGeometry2d();
    });
}

void CLineDynamicDisplay::DefineBy2Points(double x1, double y1, double x2, double y2) {
    Guarded("CLineDynamicDisplay::DefineBy2Points", Help::None,
            [&] { m_oLine.DefineBy2Points(x1, y1, x2, y2); });
}

void CLineDynamicDisplay::Draw() {
    Guarded("CLineDynamicDisplay::Draw", Help::None, [&] {
        // Without this the line of the step before would stay beside the new one, as AddGeometry
        // adds to the display.
        m_oDynamicsDisplay.Clear();
        m_oDynamicsDisplay.AddGeometry(m_oLine, m_lDisplayColor, m_lDisplayParam2,
                                       m_lDisplayParam3);
        m_oDynamicsDisplay.Display();
    });
}

void CLineDynamicDisplay::Clear() {
    m_oDynamicsDisplay.Clear();
}

}  // namespace orvex
