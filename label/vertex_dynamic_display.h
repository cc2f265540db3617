// The rubber band of a leader vertex being moved: one line from the vertex's neighbour to the
// pointer, or, for a vertex with a neighbour on each side, two lines that meet at the pointer.
// Each segment is a line display of its own. Its members handle no errors: a line display's
// failure reaches the caller.
#pragma once

#include "label/line_dynamic_display.h"
#include "platform/rad2d.h"

namespace orvex {

class CVertexDynamicDisplay {
  public:
    CVertexDynamicDisplay() = default;
    ~CVertexDynamicDisplay();
    CVertexDynamicDisplay(const CVertexDynamicDisplay&) = delete;
    CVertexDynamicDisplay& operator=(const CVertexDynamicDisplay&) = delete;

    // Two segments, from (dStartX, dStartY) to the pointer and on to (dEndX, dEndY).
    void InitialiseIntermediateVertex(const rad2d::Application& oApplication, double dStartX,
                                      double dStartY, double dEndX, double dEndY);
    // One segment, from (dStartX, dStartY) to the pointer.
    void InitialiseEndVertex(const rad2d::Application& oApplication, double dStartX,
                             double dStartY);
    // Forgets the points and goes back to one segment; the screen is left as it is.
    void Terminate();
    void Clear();
    void Draw();
    // The pointer at (X, Y), in model coordinates.
    void DefineByPoint(double X, double Y);

  private:
    CLineDynamicDisplay m_oLine1;
    CLineDynamicDisplay m_oLine2;
    bool m_bIntermediate = false;
    double m_dStartX = 0.0;
    double m_dStartY = 0.0;
    double m_dEndX = 0.0;
    double m_dEndY = 0.0;
};

}  // namespace orvex
