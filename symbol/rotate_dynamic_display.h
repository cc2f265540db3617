// The rubber band of the rotate gesture: a line from the centre of rotation along the angle
// shown, a marker picture on the centre, and the angle and the step in the status bar. Values
// set change nothing on the screen until the next Draw, which redraws everything.
#pragma once

#include <string>

#include "platform/rad2d.h"
#include "services/staged_set_up.h"

namespace orvex {

class CRotateDynamicDisplay {
  public:
    // Loads the centre marker (a failure leaves none).
    CRotateDynamicDisplay();
    ~CRotateDynamicDisplay() { Release(); }
    CRotateDynamicDisplay(const CRotateDynamicDisplay&) = delete;
    CRotateDynamicDisplay& operator=(const CRotateDynamicDisplay&) = delete;
    // Lets go of what it holds, in this order: the dynamics display, the line, the application
    // and the marker picture.
    void Release() noexcept;

    // Keeps the application and takes a dynamics display and a line of its own; when that
    // fails, the next Draw takes them again.
    void Initialise(const rad2d::Application& oApplication);
    // Erases what the display shows; nothing when it lacks its display.
    void Clear();
    double LineLength() const { return m_dLineLength; }
    void LineLength(double dNewValue) { m_dLineLength = dNewValue; }
    void GetCentreOfRotation(double& x, double& y) const;
    void SetCentreOfRotation(const double& x, const double& y);
    double angle() const { return m_dAngle; }
    void angle(double dNewValue) { m_dAngle = dNewValue; }
    double Step() const { return m_dStep; }
    void Step(double dNewValue) { m_dStep = dNewValue; }
    // Clears the display, draws the line and the marker, shows them and writes the status text;
    // a display that still lacks its display or line writes the status text only.
    void Draw();
    // An angle as the active document writes angles.
    std::string FormatAngle(const double& dAngle);

  private:
    void UpdateLineGeom();
    void UpdateStatusBar(const double& angle, const double& step);

    rad2d::Application m_oRadApp;
    CStagedSetUp m_oSetUp;
    rad2d::DynamicsDisplay m_oDynamicsDisplay;
    platform::ObjectPtr m_oCentreMarker;
    rad2d::LineGeometry2d m_oLine;
    double m_dLineLength = 0.0;
    double m_dCentreX = 0.0;
    double m_dCentreY = 0.0;
    double m_dAngle = 0.0;
    double m_dStep = 0.0;
};

}  // namespace orvex
