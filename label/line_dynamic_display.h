// One temporary straight line between two model points, on a dynamics display of its own: a
// rubber band that is redrawn while the pointer moves and cleared when the gesture ends. Its
// Clear erases only its own line.
#pragma once

#include <cstdint>

#include "platform/rad2d.h"
#include "services/staged_set_up.h"

namespace orvex {

class CLineDynamicDisplay {
  public:
    CLineDynamicDisplay() = default;
    CLineDynamicDisplay(const CLineDynamicDisplay&) = delete;
    CLineDynamicDisplay& operator=(const CLineDynamicDisplay&) = delete;

    // Keeps the application, takes a display of its own from it and makes the line. When that
    // fails, the next Draw takes them again.
    void Initialise(const rad2d::Application& oApplication);
    // The line runs from (x1, y1) to (x2, y2); nothing is drawn.
    void DefineBy2Points(double x1, double y1, double x2, double y2);
    // Shows the line as last defined, in place of what the display showed; a display that
    // still lacks its display or line draws nothing.
    void Draw();
    // Erases the line; the line keeps its points. A failure reaches the caller. A display that
    // lacks its display or line has drawn nothing and erases nothing.
    void Clear();

  private:
    rad2d::Application m_oApp;
    CStagedSetUp m_oSetUp;
    rad2d::DynamicsDisplay m_oDynamicsDisplay;
    rad2d::LineGeometry2d m_oLine;
    // The points last given, for a line made after they came.
    double m_dX1 = 0.0;
    double m_dY1 = 0.0;
    double m_dX2 = 0.0;
    double m_dY2 = 0.0;
    bool m_bDefinePending = false;
    int32_t m_lDisplayColor = 0;
    int32_t m_lDisplayParam2 = 0;
    int32_t m_lDisplayParam3 = 1;
};

}  // namespace orvex
