/*
 * Turns pointer positions into one or two line displays. An Initialise method stores the fixed
 * points and sets m_bIntermediate, DefineByPoint joins those points to the pointer, and Clear and
 * Draw pass the request on to the lines in use.
 */
#include "label/vertex_dynamic_display.h"

namespace orvex {

CVertexDynamicDisplay::~CVertexDynamicDisplay() {
    Terminate();
}

void CVertexDynamicDisplay::InitialiseIntermediateVertex(const rad2d::Application& oApplication,
                                                         double dStartX, double dStartY,
                                                         double dEndX, double dEndY) {
    m_bIntermediate = true;
    m_oLine1.Initialise(oApplication);
    m_oLine2.Initialise(oApplication);
    m_dStartX = dStartX;
    m_dStartY = dStartY;
    m_dEndX = dEndX;
    m_dEndY = dEndY;
}

void CVertexDynamicDisplay::InitialiseEndVertex(const rad2d::Application& oApplication,
                                                double dStartX, double dStartY) {
    m_bIntermediate = false;
    m_oLine1.Initialise(oApplication);
    m_dStartX = dStartX;
    m_dStartY = dStartY;
    m_dEndX = 0.0;
    m_dEndY = 0.0;
}

// The lines themselves are not touched. After this Clear no longer reaches m_oLine2, so a second
// line still on screen has to be cleared first.
void CVertexDynamicDisplay::Terminate() {
    m_bIntermediate = false;
    m_dStartX = 0.0;
    m_dStartY = 0.0;
    m_dEndX = 0.0;
    m_dEndY = 0.0;
}

void CVertexDynamicDisplay::Clear() {
    m_oLine1.Clear();
    if (m_bIntermediate) {
        m_oLine2.Clear();
    }
}

void CVertexDynamicDisplay::Draw() {
    m_oLine1.Draw();
    if (m_bIntermediate) {
        m_oLine2.Draw();
    }
}

void CVertexDynamicDisplay::DefineByPoint(double X, double Y) {
    m_oLine1.DefineBy2Points(m_dStartX, m_dStartY, X, Y);
    if (m_bIntermediate) {
        // With start (0, 0), end (10, 0) and pointer (4, 3), the first line runs (0, 0) to (4, 3)
        // and this one (4, 3) to (10, 0).
        m_oLine2.DefineBy2Points(X, Y, m_dEndX, m_dEndY);
    }
}

}  // namespace orvex
