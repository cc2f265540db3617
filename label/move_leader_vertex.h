// The gesture that moves one vertex of a smart label's leader line, inserting it first when the
// gesture began on an insert handle. The press erases the creator's handles, switches server
// synchronisation on, makes the pending insertion and starts a rubber band at the press point;
// each pointer move snaps the pointer (neighbours, corners, horizontals and verticals through
// the neighbours and their crossings with what lies near, colinear, else the point locator),
// shows the snap's glyphs and text and redraws the rubber band; the release moves the vertex to
// the snapped point, deletes the vertices that became colinear, and commits the change. The
// leader itself changes only at the press (an insertion) and at the release.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "command/handle_helper.h"
#include "command/state_base.h"
#include "label/vertex_dynamic_display.h"
#include "platform/rad2d.h"
#include "platform/variant.h"
#include "services/guards.h"

namespace orvex {

// The glyphs a snap shows beside the pointer, as bits of a set.
enum SnapGlyph : int32_t {
    kGlyphHorizontal = 1,
    kGlyphVertical = 2,
    kGlyphPoint = 4,
};

class CMoveLeaderVertex final : public CGestureStateBase {
  public:
    CMoveLeaderVertex();

    bool Initialise(const AppServicesPtr& oAppSrv, const platform::ObjectPtr& oMouse,
                    const StatePtr& oPrevState) override;
    void Terminate() override;
    StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override;
    StatePtr MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                     const platform::ObjectPtr& Window, int32_t KeyPointType,
                     const platform::ObjectPtr& Graphic) override;
    StatePtr UpdateHandleCursor(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                bool& UseDefault) override;
    using CGestureStateBase::SelectedObject;
    void SelectedObject(const platform::ObjectPtr& RHS) override;

    // The press inserts a vertex at (X, Y) as vertex lBeforeVertex, then moves it.
    void InitialiseInsertVertex(const rad2d::LineString2d& oLeader, int32_t lBeforeVertex, double X,
                                double Y);
    // The press moves vertex lVertex.
    void InitMoveVertex(const rad2d::LineString2d& oLeader, int32_t lVertex);

  private:
    // What the insertion came to (Failed: nothing was inserted).
    Outcome InsertVertex(const rad2d::LineString2d& leader, int32_t index, double x, double y);
    // A step of the press: the pending insertion. One that failed is made again at the next
    // pointer event; until then the edit has nothing to move.
    Outcome Insert();
    // What the press reads of the vertex's neighbours and sets the rubber band up with; a press
    // that could not finish it leaves it pending, and the next pointer event does it again.
    void SetUpVertex();
    // The rubber band from its fixed points to (x, y), drawn.
    void DrawRubberBand(double x, double y);
    // The end's hooks: the rubber band and the glyphs cleared; the walk over colinear vertices a
    // release makes before it brings the document up to date; the commit.
    void ClearDrawn() override;
    void CompleteEdit() override;
    void CommitEdit() override;
    // The walk over colinear vertices within the active window's locate tolerance, each step
    // reported under member.
    void RemoveColinearVertices(std::string_view member);
    // The last of the snapping rules: where the point locator puts the pointer, its coordinates
    // in the status bar.
    void LocateOnly(double x, double y, double& snappedX, double& snappedY);
    void MoveVertex(const rad2d::LineString2d& leader, int32_t index, double x, double y);
    // Walks the leader from its end, deleting a middle vertex within tol of the line through
    // its two neighbours; from vertex n on when a walk that failed stopped there (n follows the
    // walk). A failure is reported and noted.
    void RemoveColinearVertices(const rad2d::LineString2d& leader, double tol,
                                std::optional<int32_t>& n);
    // Reads a vertex; false, without a report, when the data answers it cannot (a failure passes
    // on).
    bool TryGetVertex(const rad2d::LineString2d& leader, int32_t index, double& x, double& y);
    // Whether (x2, y2) lies within tol of the whole line through the other two; false, without
    // a report, when the data answers it cannot be measured (a failure passes on).
    bool ArePointsColinear(double x1, double y1, double x2, double y2, double x3, double y3,
                           double tol);

    // The point where the vertex goes for the pointer at (x, y), with the snap's glyphs and
    // status text.
    void SnapPoint(double x, double y, double& snappedX, double& snappedY);
    bool IsPointOnHorizontalThroughPoint(double tol, double px, double py, double x, double y,
                                         double& outX, double& outY);
    bool IsPointOnLine(double tol, const rad2d::LineGeometry2d& line, double x, double y,
                       double& outX, double& outY);
    bool IsPointOnVerticalThroughPoint(double tol, double px, double py, double x, double y,
                                       double& outX, double& outY);
    // The crossing of the line with what lies within tol of the pointer that is nearest to the
    // pointer, when one is nearer than tol.
    bool SignificantIntersection(const rad2d::LineGeometry2d& line, double tol, double x, double y,
                                 double& outX, double& outY);
    void FindClosestPoint(double x, double y, int32_t count,
                          const platform::VariantArray& coordinates, double& bestD2, double& bestX,
                          double& bestY);
    void ShowDynMouse(int32_t glyphs, double x, double y);

    // A horizontal or vertical line test through (px, py) that held: the crossing nearest to the
    // pointer within the tolerance, else the foot point, with their glyphs and texts.
    void SnapOnAxis(double tol, double x, double y, double& snappedX, double& snappedY,
                    int32_t axisGlyph, const char* crossingText, const char* footText);

    CMouseExcursion m_oMouseExcursion;
    CServerSyncExcursion m_oServerSyncExcursion;
    rad2d::PointLocator m_oSnapService;
    rad2d::LineString2d m_oLeader;
    int32_t m_lVertex = 0;
    bool m_bInsert = false;
    // The vertex is not inserted (yet): the edit has nothing to move.
    bool m_bNothingToEdit = false;
    // The rubber band has been drawn.
    bool m_bRubberBand = false;
    double m_dInsertX = 0.0;
    double m_dInsertY = 0.0;
    rad2d::LineGeometry2d m_oLine;
    double m_dPrevX = 0.0;
    double m_dPrevY = 0.0;
    double m_dNextX = 0.0;
    double m_dNextY = 0.0;
    bool m_bIntermediate = false;
    double m_dCorner1X = 0.0;
    double m_dCorner1Y = 0.0;
    double m_dCorner2X = 0.0;
    double m_dCorner2Y = 0.0;
    CVertexDynamicDisplay m_oVertexDisplay;
    rad2d::DynamicsDisplay m_oDynamicsDisplay;
    platform::ObjectPtr m_picHorizontal;
    platform::ObjectPtr m_picVertical;
    platform::ObjectPtr m_picPoint;
};

// What a modify state gives a new leader-vertex edit for the pressed leader handle: an insert
// handle inserts a vertex at its point as vertex lVertexIndex, any other moves that vertex.
// False, and the edit is not to start, without a leader (its lookup reported why).
bool PrepareLeaderVertexEdit(CMoveLeaderVertex& edit, const rad2d::LineString2d& leader,
                             const handleInfo& handle);

}  // namespace orvex
