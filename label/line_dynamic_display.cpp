/*
 * Takes a dynamics display and a line geometry from the application in a staged set-up, then shows
 * that line on demand. Points given before the set-up is whole are kept; Draw completes the set-up
 * first and applies them before it shows the line.
 */
#include "label/line_dynamic_display.h"

#include <string_view>
#include <utility>

#include "services/procedure.h"

namespace orvex {

namespace {

constexpr std::string_view kInitialise = "CLineDynamicDisplay::Initialise";

}  // namespace

void CLineDynamicDisplay::Initialise(const rad2d::Application& oApplication) {
    m_oApp = oApplication;
    // Both steps capture this and can run again from a later Draw, so the object must stay in
    // place.
    m_oSetUp.Make(kInitialise,
                  {[this] { m_oDynamicsDisplay = m_oApp.DynamicsDisplay(); },
                   [this] { m_oLine = m_oApp.GeometryServices().CreateLineGeometry2d(); }});
}

void CLineDynamicDisplay::DefineBy2Points(double x1, double y1, double x2, double y2) {
    m_dX1 = x1;
    m_dY1 = y1;
    m_dX2 = x2;
    m_dY2 = y2;
    m_bDefinePending = !m_oSetUp.Whole();
    if (m_bDefinePending) {
        return;  // the line is made with these points once it exists
    }
    Guarded("CLineDynamicDisplay::DefineBy2Points", Help::None,
            [&] { m_oLine.DefineBy2Points(x1, y1, x2, y2); });
}

void CLineDynamicDisplay::Draw() {
    if (m_oSetUp.Complete(kInitialise) != SetUp::Whole) {
        return;
    }
    // The flag drops before the kept points are applied, so they reach the newly made line once.
    if (std::exchange(m_bDefinePending, false)) {
        DefineBy2Points(m_dX1, m_dY1, m_dX2, m_dY2);
    }
    Guarded("CLineDynamicDisplay::Draw", Help::None, [&] {
        m_oDynamicsDisplay.Clear();
        m_oDynamicsDisplay.AddGeometry(m_oLine, m_lDisplayColor, m_lDisplayParam2,
                                       m_lDisplayParam3);
        m_oDynamicsDisplay.Display();
    });
}

void CLineDynamicDisplay::Clear() {
    if (!m_oSetUp.Whole()) {
        return;
    }
    m_oDynamicsDisplay.Clear();
}

}  // namespace orvex
