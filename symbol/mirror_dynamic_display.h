// The rubber band of the mirror gesture: the two axes in blue, the axis or axes a release would
// reflect about marked, and the prompt of the pointer's quadrant in the status bar.
#pragma once

#include <cstdint>

#include "platform/rad2d.h"
#include "services/staged_set_up.h"

namespace orvex {

class CMirrorDynamicDisplay {
  public:
    // Keeps the application, takes a dynamics display of its own and holds no axes; when the
    // display cannot be taken, the next Draw takes it again.
    void Initialise(const rad2d::Application& oApplication);
    // Erases what the display shows; nothing when it lacks its display.
    void Clear();
    // Clears the display, writes the quadrant's prompt, adds the axes it holds (the vertical
    // one first) and shows them; without its display it writes the prompt only.
    void Draw();

    const rad2d::LineGeometry2d& HorizontalAxis() const { return m_oHorizontalAxis; }
    void HorizontalAxis(const rad2d::LineGeometry2d& oNewValue) { m_oHorizontalAxis = oNewValue; }
    const rad2d::LineGeometry2d& VerticalAxis() const { return m_oVerticalAxis; }
    void VerticalAxis(const rad2d::LineGeometry2d& oNewValue) { m_oVerticalAxis = oNewValue; }
    int32_t Quadrant() const { return m_eQuadrant; }
    void Quadrant(int32_t eNewValue) { m_eQuadrant = eNewValue; }

  private:
    rad2d::Application m_oRadApp;
    CStagedSetUp m_oSetUp;
    rad2d::DynamicsDisplay m_oDynamicsDisplay;
    rad2d::LineGeometry2d m_oVerticalAxis;
    rad2d::LineGeometry2d m_oHorizontalAxis;
    int32_t m_eQuadrant = 0;
};

}  // namespace orvex
