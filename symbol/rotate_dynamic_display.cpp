/*
 * Stores the numbers of a rotation's rubber band and turns them into temporary graphics and a
 * status text. Initialise has to come first, since the display, the line and the number formatting
 * are all reached through the application it keeps. Draw then reads the stored values together,
 * rebuilding the line before adding it.
 */
#include "symbol/rotate_dynamic_display.h"

#include <string_view>

#include "services/procedure.h"
#include "services/resources.h"

namespace orvex {

namespace {

// The blue of the line (0x00BBGGRR).
constexpr int32_t kLineColour = 16711680;

constexpr std::string_view kInitialise = "CRotateDynamicDisplay::Initialise";

}  // namespace

CRotateDynamicDisplay::CRotateDynamicDisplay() {
    try {
        // CRotateSymbolState holds this class as a member and has a noexcept constructor, so an
        // exception escaping from here would end the program.
        m_oCentreMarker = LoadResPicture(kBitmapCentreMarker);
    } catch (...) {
        // A marker that cannot be loaded is left out.
    }
}

// Can run twice, from the owning state's destructor and again from this class's own; the second
// pass finds the members already empty.
void CRotateDynamicDisplay::Release() noexcept {
    m_oDynamicsDisplay = {};
    m_oLine = {};
    m_oRadApp = {};
    m_oCentreMarker.reset();
}

void CRotateDynamicDisplay::Initialise(const rad2d::Application& oApplication) {
    m_oRadApp = oApplication;
    // Both steps read m_oRadApp, so it is stored before they run.
    m_oSetUp.Make(kInitialise,
                  {[this] { m_oDynamicsDisplay = m_oRadApp.DynamicsDisplay(); },
                   [this] { m_oLine = m_oRadApp.GeometryServices().CreateLineGeometry2d(); }});
}

void CRotateDynamicDisplay::Clear() {
    if (m_oSetUp.Whole()) {
        m_oDynamicsDisplay.Clear();
    }
}

void CRotateDynamicDisplay::GetCentreOfRotation(double& x, double& y) const {
    x = m_dCentreX;
    y = m_dCentreY;
}

void CRotateDynamicDisplay::SetCentreOfRotation(const double& x, const double& y) {
    m_dCentreX = x;
    m_dCentreY = y;
}

void CRotateDynamicDisplay::Draw() {
    const bool whole = m_oSetUp.Complete(kInitialise) == SetUp::Whole;
    Guarded("CRotateDynamicDisplay::Draw", Help::None, [&] {
        if (whole) {
            m_oDynamicsDisplay.Clear();
            UpdateLineGeom();
            m_oDynamicsDisplay.AddGeometry(m_oLine, kLineColour, 0, 1);
            m_oDynamicsDisplay.AddPicture(m_dCentreX, m_dCentreY,
                                          platform::Variant(m_oCentreMarker), 5);
            m_oDynamicsDisplay.Display();
        }
        UpdateStatusBar(m_dAngle, m_dStep);
    });
}

// Not guarded, unlike the status text: a failure here reaches the caller.
std::string CRotateDynamicDisplay::FormatAngle(const double& dAngle) {
    return m_oRadApp.ActiveDocument().FormatValue(2, dAngle);
}

void CRotateDynamicDisplay::UpdateLineGeom() {
    Guarded("CRotateDynamicDisplay::UpdateLineGeom", Help::None, [&] {
        // The length is 0 until LineLength is set, which CRotateSymbolState does from the symbol's
        // extents.
        m_oLine.DefineByPointAngleLength(m_dCentreX, m_dCentreY, m_dAngle, m_dLineLength);
    });
}

void CRotateDynamicDisplay::UpdateStatusBar(const double& angle, const double& step) {
    Guarded("UpdateStatusBar", Help::None, [&] {
        // The document is fetched for each value.
        const std::string angleText = m_oRadApp.ActiveDocument().FormatValue(2, angle);
        const std::string stepText = m_oRadApp.ActiveDocument().FormatValue(2, step);
        m_oRadApp.StatusBar("Angle = " + angleText + "\t" + "Step = " + stepText);
    });
}

}  // namespace orvex
