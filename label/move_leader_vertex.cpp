#include "label/move_leader_vertex.h"

#include <limits>
#include <numbers>
#include <string>
#include <utility>

#include "command/pointers.h"
#include "platform/errorservices.h"
#include "services/app_services.h"
#include "services/document_services.h"
#include "services/geometry.h"
#include "services/resources.h"
#include "services/window_services.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;
using platform::Variant;

namespace {

// The value-format kind of a length.
constexpr int32_t kLengthFormat = 1;
// The further argument a glyph is drawn with.
constexpr int32_t kGlyphDrawMode = 1;

constexpr const char* kSnapProcedure = "CMoveLeaderVertex::SnapPoint";
constexpr const char* kIntersectionProcedure = "CMoveLeaderVertex::SignificantIntersection ";

std::string Text(double value) {
    return Variant(value).ToText();
}

rad2d::SheetWindow ActiveSheetWindow(const rad2d::Application& app) {
    return WindowServices::WindowFromObject(app.ActiveWindow().Get());
}

}  // namespace

CMoveLeaderVertex::CMoveLeaderVertex() : CGestureStateBase("CMoveLeaderVertex") {
    // Each picture loads under its own guard, so one that fails stays empty while the others still
    // load and construction goes on.
    const auto load = [](ObjectPtr& picture, int32_t id) {
        Guarded("CMoveLeaderVertex::ClassInitialize", Help::None,
                [&] { picture = LoadResPicture(id); });
    };
    load(m_picPoint, kBitmapSnapPoint);
    load(m_picHorizontal, kBitmapSnapHorizontal);
    load(m_picVertical, kBitmapSnapVertical);
}

bool CMoveLeaderVertex::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                   const StatePtr& oPrevState) {
    return InitialiseGesture(oAppSrv, oMouse, oPrevState, [&] {
        AppServices& services = Ref(m_oAppSrv);
        m_oLine = services.GeometryServices().CreateLineGeometry2d();
        m_oDynamicsDisplay = services.DynamicsDisplay();
        using Setting = CMouseExcursion::Setting;
        const CMouseExcursion& guard = m_oMouseExcursion;
        m_oMouseExcursion.Start(oMouse);
        SwitchHeld(guard, Setting::DragEvents, [&] { m_oMouse.DragEvents(false); });
        SwitchHeld(guard, Setting::MouseMode, [&] { m_oMouse.MouseMode(3); });
        SwitchHeld(guard, Setting::MouseMoveEvents, [&] { m_oMouse.MouseMoveEvents(true); });
        // The other gesture states set option E to 0. Option A goes as a 16-bit value, the
        // others as 32-bit ones; option C, which the guard does not put back, always.
        SwitchHeld(guard, Setting::MouseOptionE, [&] { m_oMouse.MouseOption('E', int32_t{-1}); });
        m_oMouse.MouseOption('C', int32_t{0});
        SwitchHeld(guard, Setting::MouseOptionA, [&] { m_oMouse.MouseOption('A', int16_t{1}); });
        SwitchHeld(guard, Setting::MouseOptionD, [&] { m_oMouse.MouseOption('D', int32_t{0}); });
        m_oSnapService = services.App().PointLocator();
    });
}

void CMoveLeaderVertex::Terminate() {
    TraceMember("Terminate");
    // The command ends while the edit runs: its rubber band and glyphs go, and a vertex the
    // press inserted is committed as a release where it lies would commit it; a vertex being
    // moved stays put.
    KeepEditAtTerminate();
    Guarded(ProcedureText("Terminate"), Help::None, [&] {
        m_oMouse.DragEvents(false);
        m_oServerSyncExcursion.Finish();
    });
}

StatePtr CMoveLeaderVertex::MouseDown(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                      double /*z*/, const ObjectPtr& /*Window*/,
                                      int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseDown", [&](StatePtr&) {
        // A press that comes while the edit runs sets the rubber band up anew: the one drawn
        // goes first.
        if (std::exchange(m_bRubberBand, false)) {
            m_oVertexDisplay.Clear();
        }
        // Server synchronisation, the insertion, the neighbours and the rubber band: what the
        // press cannot make is made again at the next pointer event.
        const SetUp made = m_oStart.Make(ProcedureText("MouseDown"),
                                         {EraseStep(), ServerSyncStep(m_oServerSyncExcursion),
                                          [this] { return Insert(); }, [this] { SetUpVertex(); }});
        if (made != SetUp::Whole || m_bNothingToEdit) {
            return;
        }
        // The rubber band starts at the press point as it came.
        DrawRubberBand(X, Y);
    });
}

Outcome CMoveLeaderVertex::Insert() {
    if (!m_bInsert) {
        return Outcome::Made;
    }
    // Until the vertex is inserted there is no vertex to move; what the data answers leaves
    // the leader as it is, and the edit goes on.
    const Outcome inserted = InsertVertex(m_oLeader, m_lVertex, m_dInsertX, m_dInsertY);
    m_bNothingToEdit = inserted == Outcome::Failed;
    if (inserted == Outcome::Failed) {
        return inserted;
    }
    m_bInsert = false;
    return Outcome::Made;
}

void CMoveLeaderVertex::DrawRubberBand(double x, double y) {
    m_oVertexDisplay.Clear();
    m_oVertexDisplay.DefineByPoint(x, y);
    m_oVertexDisplay.Draw();
    // Drawn once its drawing went through: a move before the press, whose display is not set up
    // yet, leaves nothing for the press or the end to clear.
    m_bRubberBand = true;
    Ref(m_oAppSrv).App().Refresh();
}

void CMoveLeaderVertex::SetUpVertex() {
    const rad2d::Application app = Ref(m_oAppSrv).App();
    const int32_t count = m_oLeader.VertexCount();
    if (m_lVertex == 1) {
        m_oLeader.GetVertex(2, m_dPrevX, m_dPrevY);
        m_bIntermediate = false;
        m_oVertexDisplay.InitialiseEndVertex(app, m_dPrevX, m_dPrevY);
    } else if (m_lVertex < count) {
        m_oLeader.GetVertex(m_lVertex - 1, m_dPrevX, m_dPrevY);
        m_oLeader.GetVertex(m_lVertex + 1, m_dNextX, m_dNextY);
        m_bIntermediate = true;
        m_oVertexDisplay.InitialiseIntermediateVertex(app, m_dPrevX, m_dPrevY, m_dNextX, m_dNextY);
    } else {
        m_oLeader.GetVertex(count - 1, m_dPrevX, m_dPrevY);
        m_bIntermediate = false;
        m_oVertexDisplay.InitialiseEndVertex(app, m_dPrevX, m_dPrevY);
    }
    m_dCorner1X = m_dPrevX;
    m_dCorner1Y = m_dNextY;
    m_dCorner2X = m_dNextX;
    m_dCorner2Y = m_dPrevY;
}

StatePtr CMoveLeaderVertex::MouseDrag(int16_t, int16_t, double, double, double, const ObjectPtr&,
                                      int16_t, int32_t, const ObjectPtr&) {
    return Refuse("MouseDrag");
}

StatePtr CMoveLeaderVertex::MouseMove(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                      double /*z*/, const ObjectPtr& /*Window*/,
                                      int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseMove", [&](StatePtr&) {
        // Without the neighbours there is no rubber band to draw.
        if (m_oStart.Complete(ProcedureText("MouseMove")) != SetUp::Whole || m_bNothingToEdit ||
            !Geometry::FinitePoint(X, Y)) {
            return;
        }
        double x = X;
        double y = Y;
        SnapPoint(X, Y, x, y);
        DrawRubberBand(x, y);
    });
}

StatePtr CMoveLeaderVertex::MouseUp(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                    double /*z*/, const ObjectPtr& /*Window*/,
                                    int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    return Event("MouseUp", [&](StatePtr& result) {
        EndGesture(result);
        // Each step that fails is reported and the release goes on: the leader may have changed
        // at the press already, and it is committed whatever fails on the way. Without the
        // neighbours the vertex still goes where the pointer is, snapped only by the point
        // locator, and no rubber band was drawn.
        m_oStart.Complete(ProcedureText("MouseUp"));
        const rad2d::Application app = Ref(m_oAppSrv).App();
        // An edit with nothing to move drew nothing: only its guards are finished.
        if (!m_bNothingToEdit) {
            // The release's change, each part made once more at once after a failure: where the
            // pointer is now (without a sheet window, or when the pointer's position cannot be
            // read even then, the event's own point stays), the snap, the vertex's move and the
            // walk over colinear vertices.
            const std::string procedure = ProcedureText("MouseUp");
            double x = X;
            double y = Y;
            EndChange(procedure, {[&] {
                          if (const rad2d::SheetWindow window = ActiveSheetWindow(app)) {
                              WindowServices::CursorPositionInModel(window, x, y);
                          }
                      }});
            // A release at no real place leaves the vertex where it is.
            const bool finite = Geometry::FinitePoint(x, y);
            if (finite) {
                double snappedX = x;
                double snappedY = y;
                EndChange(procedure, {[&] { SnapPoint(x, y, snappedX, snappedY); }});
                x = snappedX;
                y = snappedY;
            }
            if (m_bRubberBand) {
                EndStep("MouseUp", [&] { m_oVertexDisplay.Clear(); });
            }
            EndStep("MouseUp", [&] { m_oDynamicsDisplay.Clear(); });
            if (finite) {
                EndChange(procedure, {[&] { MoveVertex(m_oLeader, m_lVertex, x, y); }});
            }
            RemoveColinearVertices("MouseUp");
            BringUpToDate("MouseUp", UpdateOrder::RecalculateFirst);
            EndStep("MouseUp", [&] { CommitEdit(); });
        }
        m_oServerSyncExcursion.Finish();
        m_oMouseExcursion.Finish();
    });
}

void CMoveLeaderVertex::ClearDrawn() {
    if (m_bRubberBand) {
        EndStep("Terminate", [&] { m_oVertexDisplay.Clear(); });
    }
    EndStep("Terminate", [&] { m_oDynamicsDisplay.Clear(); });
}

void CMoveLeaderVertex::CompleteEdit() {
    RemoveColinearVertices("Terminate");
}

void CMoveLeaderVertex::CommitEdit() {
    DocumentServices::CommitModification(m_oAppSrv, m_oSelectedObject,
                                         DocumentServices::kModifyNoRecord, 0.0, 0.0);
}

void CMoveLeaderVertex::RemoveColinearVertices(std::string_view member) {
    // The tolerance and the walk, each made once more at once after a failure: the walk goes on
    // from the vertex it stopped at, so that it tests no triple twice.
    double tol = 0.0;
    EndChange(ProcedureText(member), {[&] {
                  tol = WindowServices::LocateTolerance(ActiveSheetWindow(Ref(m_oAppSrv).App()));
              }});
    std::optional<int32_t> from;
    EndChange(ProcedureText(member), {[&] { RemoveColinearVertices(m_oLeader, tol, from); }});
}

StatePtr CMoveLeaderVertex::UpdateHandleCursor(const ObjectPtr& /*Graphic*/, int32_t /*HandleId*/,
                                               bool& UseDefault) {
    return Event("UpdateHandleCursor", [&](StatePtr&) {
        UseDefault = false;
        // The pointer shape doubles as the mark that the caption is set, so repeated calls over
        // the handle do no work.
        if (m_oMouse.MousePointer() != kPointerCross) {
            m_oMouse.ResetCursor();
            m_oMouse.MousePointer(kPointerCross);
            m_oMouse.SetCursorCaption("Symbol Modify - Move leader line vertex");
        }
    });
}

void CMoveLeaderVertex::SelectedObject(const ObjectPtr& RHS) {
    TraceMember("Property Set SelectedObject");
    Guarded(PropertySetText(), Help::None, [&] { m_oSelectedObject = RHS; });
}

void CMoveLeaderVertex::InitialiseInsertVertex(const rad2d::LineString2d& oLeader,
                                               int32_t lBeforeVertex, double X, double Y) {
    m_bInsert = true;
    m_oLeader = oLeader;
    m_lVertex = lBeforeVertex;
    m_dInsertX = X;
    m_dInsertY = Y;
}

// This or InitialiseInsertVertex has to run before the press: the default index 0 names no vertex
// and the leader starts empty.
void CMoveLeaderVertex::InitMoveVertex(const rad2d::LineString2d& oLeader, int32_t lVertex) {
    m_oLeader = oLeader;
    m_lVertex = lVertex;
    m_bInsert = false;
}

// Editing the leader

Outcome CMoveLeaderVertex::InsertVertex(const rad2d::LineString2d& leader, int32_t index, double x,
                                        double y) {
    return Change([&] {
        return Attempt(ProcedureText("InsertVertex"), Help::None, [&] {
            if (platform::TraceEnabled()) {
                Trace("CMoveLeaderVertex::InsertVertex(" + leader.DefaultValue() + ", " +
                      std::to_string(index) + "," + Text(x) + ", " + Text(y));
            }
            leader.InsertVertex(index, x, y);
        });
    });
}

void CMoveLeaderVertex::MoveVertex(const rad2d::LineString2d& leader, int32_t index, double x,
                                   double y) {
    Attempt(ProcedureText("MoveVertex"), Help::None, [&] {
        if (platform::TraceEnabled()) {
            Trace("CMoveLeaderVertex::MoveVertex(" + leader.DefaultValue() + ", " +
                  std::to_string(index) + "," + Text(x) + ", " + Text(y));
        }
        leader.MoveVertex(index, x, y);
    });
}

void CMoveLeaderVertex::RemoveColinearVertices(const rad2d::LineString2d& leader, double tol,
                                               std::optional<int32_t>& n) {
    Attempt(ProcedureText("RemoveColinearVertices"), Help::None, [&] {
        if (!n) {
            n = leader.VertexCount();
        }
        while (*n >= 3) {
            double ax = 0.0;
            double ay = 0.0;
            double bx = 0.0;
            double by = 0.0;
            double cx = 0.0;
            double cy = 0.0;
            if (TryGetVertex(leader, *n, ax, ay) && TryGetVertex(leader, *n - 1, bx, by) &&
                TryGetVertex(leader, *n - 2, cx, cy) &&
                ArePointsColinear(ax, ay, bx, by, cx, cy, tol)) {
                leader.DeleteVertex(*n - 1);
                // The vertex after the deleted one is not tested again in this walk.
                --*n;
            }
            --*n;
        }
    });
}

bool CMoveLeaderVertex::TryGetVertex(const rad2d::LineString2d& leader, int32_t index, double& x,
                                     double& y) {
    return QuietForData([&] { leader.GetVertex(index, x, y); });
}

bool CMoveLeaderVertex::ArePointsColinear(double x1, double y1, double x2, double y2, double x3,
                                          double y3, double tol) {
    bool colinear = false;
    QuietForData([&] {
        m_oLine.DefineBy2Points(x1, y1, x3, y3);
        m_oLine.Infinite(true);
        double param = 0.0;
        colinear = m_oLine.MinDistanceFromPoint(x2, y2, param) <= tol;
    });
    return colinear;
}

// Snapping

void CMoveLeaderVertex::SnapPoint(double x, double y, double& snappedX, double& snappedY) {
    Attempt(kSnapProcedure, Help::None, [&] {
        m_oSnapService.Reset();
        m_oDynamicsDisplay.Clear();
        snappedX = x;
        snappedY = y;
        const rad2d::Application app = Ref(m_oAppSrv).App();
        const double tol = WindowServices::LocateTolerance(ActiveSheetWindow(app));
        const double t2 = tol * tol;
        const auto near = [&](double px, double py) {
            return Geometry::SquareOfDistanceBetweenPoints(x, y, px, py) < t2;
        };
        const auto snap = [&](double px, double py, int32_t glyphs, const char* text) {
            snappedX = px;
            snappedY = py;
            ShowDynMouse(glyphs, x, y);
            app.StatusBar(text);
        };

        // The rules below measure from the neighbours: they wait until those have been read.
        if (!m_oStart.Whole()) {
            return LocateOnly(x, y, snappedX, snappedY);
        }
        if (near(m_dPrevX, m_dPrevY)) {
            return snap(m_dPrevX, m_dPrevY, kGlyphPoint, "Drag to move the vertex");
        }
        if (m_bIntermediate) {
            if (near(m_dNextX, m_dNextY)) {
                return snap(m_dNextX, m_dNextY, kGlyphPoint, "Drag to move the vertex");
            }
            if (near(m_dCorner1X, m_dCorner1Y)) {
                return snap(m_dCorner1X, m_dCorner1Y, kGlyphHorizontal | kGlyphVertical,
                            "Horizontal and vertical");
            }
            if (near(m_dCorner2X, m_dCorner2Y)) {
                return snap(m_dCorner2X, m_dCorner2Y, kGlyphHorizontal | kGlyphVertical,
                            "Horizontal and vertical");
            }
        }
        if (IsPointOnHorizontalThroughPoint(tol, m_dPrevX, m_dPrevY, x, y, snappedX, snappedY)) {
            return SnapOnAxis(tol, x, y, snappedX, snappedY, kGlyphHorizontal,
                              "Horizontal Intersection", "Horizontal");
        }
        if (IsPointOnVerticalThroughPoint(tol, m_dPrevX, m_dPrevY, x, y, snappedX, snappedY)) {
            return SnapOnAxis(tol, x, y, snappedX, snappedY, kGlyphVertical,
                              "Vertical intersection", "Vertical");
        }
        if (m_bIntermediate) {
            if (IsPointOnHorizontalThroughPoint(tol, m_dNextX, m_dNextY, x, y, snappedX,
                                                snappedY)) {
                return SnapOnAxis(tol, x, y, snappedX, snappedY, kGlyphHorizontal,
                                  "Horizontal Intersection", "Horizontal");
            }
            if (IsPointOnVerticalThroughPoint(tol, m_dNextX, m_dNextY, x, y, snappedX, snappedY)) {
                return SnapOnAxis(tol, x, y, snappedX, snappedY, kGlyphVertical,
                                  "Vertical intersection", "Vertical");
            }
            // The line through both neighbours, measured as an unbounded line.
            m_oLine.DefineBy2Points(m_dPrevX, m_dPrevY, m_dNextX, m_dNextY);
            m_oLine.Infinite(true);
            if (IsPointOnLine(tol, m_oLine, x, y, snappedX, snappedY)) {
                return snap(snappedX, snappedY, kGlyphPoint, "colinear");
            }
        }
        LocateOnly(x, y, snappedX, snappedY);
    });
}

void CMoveLeaderVertex::LocateOnly(double x, double y, double& snappedX, double& snappedY) {
    const rad2d::Application app = Ref(m_oAppSrv).App();
    m_oSnapService.LocatePoint(x, y, snappedX, snappedY);
    const rad2d::Document document = app.ActiveDocument();
    const std::string textX = document.FormatValue(kLengthFormat, x);
    const std::string textY = document.FormatValue(kLengthFormat, y);
    app.StatusBar("X=" + textX + ", Y=" + textY);
}

void CMoveLeaderVertex::SnapOnAxis(double tol, double x, double y, double& snappedX,
                                   double& snappedY, int32_t axisGlyph, const char* crossingText,
                                   const char* footText) {
    // The outputs come in holding the foot point and are overwritten only when a crossing is
    // found, so without one the foot remains the snap.
    const bool crossing = SignificantIntersection(m_oLine, tol, x, y, snappedX, snappedY);
    ShowDynMouse(crossing ? (kGlyphPoint | axisGlyph) : axisGlyph, x, y);
    Ref(m_oAppSrv).App().StatusBar(crossing ? crossingText : footText);
}

bool CMoveLeaderVertex::IsPointOnHorizontalThroughPoint(double tol, double px, double py, double x,
                                                        double y, double& outX, double& outY) {
    bool on = false;
    Attempt(ProcedureText("IsPointOnHorizontalThroughPoint"), Help::None, [&] {
        outX = x;
        outY = y;
        m_oLine.DefineByPointAngleLength(px, py, 0.0, 1.0);
        m_oLine.Infinite(true);
        on = IsPointOnLine(tol, m_oLine, x, y, outX, outY);
    });
    return on;
}

bool CMoveLeaderVertex::IsPointOnVerticalThroughPoint(double tol, double px, double py, double x,
                                                      double y, double& outX, double& outY) {
    bool on = false;
    Attempt(ProcedureText("IsPointOnVerticalThroughPoint"), Help::None, [&] {
        outX = x;
        outY = y;
        m_oLine.DefineByPointAngleLength(px, py, std::numbers::pi / 2.0, 1.0);
        m_oLine.Infinite(true);
        on = IsPointOnLine(tol, m_oLine, x, y, outX, outY);
    });
    return on;
}

bool CMoveLeaderVertex::IsPointOnLine(double tol, const rad2d::LineGeometry2d& line, double x,
                                      double y, double& outX, double& outY) {
    bool on = false;
    Attempt(ProcedureText("IsPointOnLine"), Help::None, [&] {
        outX = x;
        outY = y;
        double param = 0.0;
        if (line.MinDistanceFromPoint(x, y, param) < tol) {
            double footX = 0.0;
            double footY = 0.0;
            line.GetPointFromParameter(param, footX, footY);
            outX = footX;
            outY = footY;
            on = true;
        }
    });
    return on;
}

bool CMoveLeaderVertex::SignificantIntersection(const rad2d::LineGeometry2d& line, double tol,
                                                double x, double y, double& outX, double& outY) {
    rad2d::Collection objects;
    int32_t count = 0;
    const bool located =
        Attempt(kIntersectionProcedure, Help::None, [&] {
            const rad2d::Application app = Ref(m_oAppSrv).App();
            rad2d::LocateTree tree;
            app.ActiveDocument().ActiveSheet().Locate(x, y, tol, platform::Dispatch(), tree);
            objects = tree.Objects();
            count = objects.Count();
        }) == Outcome::Made;
    if (!located) {
        return false;
    }
    // No candidate yet: only a real crossing can become the answer.
    double bestD2 = std::numeric_limits<double>::infinity();
    double bestX = x;
    double bestY = y;
    for (int32_t index = 1; index <= count; ++index) {
        int32_t crossings = 0;
        platform::VariantArray coordinates{1, {Variant(0.0), Variant(0.0)}};
        platform::VariantArray flags{1, {Variant(false), Variant(false)}};
        Attempt(kIntersectionProcedure, Help::None, [&] {
            const rad2d::DrawingObject object(objects.Item(index));
            if (object.Type() == rad2d::kTypeTextBox) {
                double x1 = 0.0;
                double y1 = 0.0;
                double x2 = 0.0;
                double y2 = 0.0;
                rad2d::TextBox2d(object.Get()).Range(x1, y1, x2, y2);
                const rad2d::BoxGeometry2d box =
                    Ref(m_oAppSrv).App().GeometryServices().CreateBoxGeometry2d();
                box.DefineByRange(x1, y1, x2, y2);
                line.Intersect(box, crossings, coordinates, flags);
            } else {
                line.Intersect(platform::Dispatch(object.GetGeometry()), crossings, coordinates,
                               flags);
            }
        });
        FindClosestPoint(x, y, crossings, coordinates, bestD2, bestX, bestY);
    }
    if (bestD2 < tol * tol) {
        outX = bestX;
        outY = bestY;
        return true;
    }
    return false;
}

void CMoveLeaderVertex::FindClosestPoint(double x, double y, int32_t count,
                                         const platform::VariantArray& coordinates, double& bestD2,
                                         double& bestX, double& bestY) {
    Attempt(ProcedureText("FindClosestPoint"), Help::None, [&] {
        // Only whole x, y pairs that the array holds, whatever the count says.
        for (int32_t i = 1;
             i <= count && i >= coordinates.lowerBound && i + 1 <= coordinates.UpperBound();
             i += 2) {
            const double cx = coordinates.At(i).ToR8();
            const double cy = coordinates.At(i + 1).ToR8();
            const double d2 = Geometry::SquareOfDistanceBetweenPoints(cx, cy, x, y);
            if (d2 < bestD2) {
                bestD2 = d2;
                bestX = cx;
                bestY = cy;
            }
        }
    });
}

void CMoveLeaderVertex::ShowDynMouse(int32_t glyphs, double x, double y) {
    Attempt(ProcedureText("ShowDynMouse"), Help::None, [&] {
        double w = 0.0;
        double h = 0.0;
        WindowServices::CursorSize(Ref(m_oAppSrv).App().ActiveWindow().Get(), w, h);
        double gx = x + w;
        const double gy = y - h;
        const struct {
            int32_t bit;
            const ObjectPtr& picture;
        } order[] = {{kGlyphPoint, m_picPoint},
                     {kGlyphHorizontal, m_picHorizontal},
                     {kGlyphVertical, m_picVertical}};
        for (const auto& glyph : order) {
            if ((glyphs & glyph.bit) != 0) {
                m_oDynamicsDisplay.AddPicture(gx, gy, Variant(glyph.picture), kGlyphDrawMode);
                gx += w;
            }
        }
        m_oDynamicsDisplay.Display();
    });
}

bool PrepareLeaderVertexEdit(CMoveLeaderVertex& edit, const rad2d::LineString2d& leader,
                             const handleInfo& handle) {
    if (!leader) {
        return false;
    }
    if (handle.hndlOperationType == hndlInsertLeaderVertex) {
        // The vertex goes in at the handle's point, while the rubber band starts at the press
        // point MouseDown receives.
        edit.InitialiseInsertVertex(leader, handle.lVertexIndex, handle.modelX, handle.modelY);
    } else {
        edit.InitMoveVertex(leader, handle.lVertexIndex);
    }
    return true;
}

}  // namespace orvex
