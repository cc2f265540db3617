/*
 * Draws the mirror axes through a dynamics display taken from the application. The holder calls
 * Initialise first, then sets the quadrant and the axes, and each Draw shows what is set at that
 * moment. Taking the display is a staged step, so Draw first completes it if it is pending.
 */
#include "symbol/mirror_dynamic_display.h"

#include <string>
#include <string_view>

#include "services/procedure.h"

namespace orvex {

namespace {

// The blue of the axes (0x00BBGGRR).
constexpr int32_t kAxisColour = 0xFF0000;

constexpr std::string_view kInitialise = "CMirrorDynamicDisplay::Initialise";

}  // namespace

void CMirrorDynamicDisplay::Initialise(const rad2d::Application& oApplication) {
    m_oRadApp = oApplication;
    m_oVerticalAxis = {};
    m_oHorizontalAxis = {};
    // The step reads the kept application, not the argument, because it may run again from Draw
    // long after this call has returned.
    m_oSetUp.Make(kInitialise, {[this] { m_oDynamicsDisplay = m_oRadApp.DynamicsDisplay(); }});
}

void CMirrorDynamicDisplay::Clear() {
    if (m_oSetUp.Whole()) {
        m_oDynamicsDisplay.Clear();
    }
}

void CMirrorDynamicDisplay::Draw() {
    // Completed outside the guard below, under Initialise's name, so a failed display does not
    // keep the prompt from being written.
    const bool whole = m_oSetUp.Complete(kInitialise) == SetUp::Whole;
    Guarded("CMirrorDynamicDisplay::Draw", Help::None, [&] {
        if (whole) {
            m_oDynamicsDisplay.Clear();
        }
        // 0 marks the axis of the pending reflection.
        int32_t vertical = 1;
        int32_t horizontal = 1;
        std::string prompt = "Drag to any other quadrant to Mirror Symbol";
        // The quadrant is a sum: 1 for the vertical axis and 2 for the horizontal one, so 3 marks
        // both and 0 neither.
        switch (m_eQuadrant) {
            case 1:
                vertical = 0;
                prompt = "Vertical mirror";
                break;
            case 2:
                horizontal = 0;
                prompt = "Horizontal mirror";
                break;
            case 3:
                vertical = 0;
                horizontal = 0;
                prompt = "Horizontal and vertical mirror";
                break;
            default:
                break;
        }
        m_oRadApp.StatusBar(prompt);
        if (!whole) {
            return;
        }
        if (m_oVerticalAxis) {
            m_oDynamicsDisplay.AddGeometry(m_oVerticalAxis, kAxisColour, 0, vertical);
        }
        if (m_oHorizontalAxis) {
            m_oDynamicsDisplay.AddGeometry(m_oHorizontalAxis, kAxisColour, 0, horizontal);
        }
        m_oDynamicsDisplay.Display();
    });
}

}  // namespace orvex
