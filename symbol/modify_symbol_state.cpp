/*
 * Turns handle numbers and presses on one selected symbol into gesture states. The base class's
 * handle lookup leaves its answer in m_LastHandle, and the event methods switch on that record's
 * operation type to show a pointer or to call one of the Begin methods. Each Begin method names a
 * gesture class and gives BeginGesture the object to work on and a set-up step, which hands over
 * the origin, grip or handle before the gesture is used. Initialise has to run first, because it
 * fetches the point locator that snaps the grip of a move.
 */
#include "symbol/modify_symbol_state.h"

#include <cmath>

#include "command/pointers.h"
#include "label/move_leader_vertex.h"
#include "services/app_services.h"
#include "services/window_services.h"
#include "symbol/drag_symbol_state.h"
#include "symbol/mirror_symbol_state.h"
#include "symbol/parameter_state.h"
#include "symbol/rotate_symbol_state.h"
#include "symbol/scale_symbol_state.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

namespace {

// The sectors of a parameter handle's resize pointer take PI as this literal.
constexpr double kSectorPi = 3.141592654;
// Angles beyond this many turns are brought near the range first, so that the turn-by-turn
// loop stays short.
constexpr double kLongestLoop = 4096.0;

}  // namespace

bool CModifySymbolState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                    const StatePtr& /*oPrevState*/) {
    // The result is that of InitialiseHandles, which comes last, after the mouse settings and the
    // point locator are in place.
    return InitialiseWith(oAppSrv, oMouse, [&] {
        // This state works from presses and handle callbacks, so move and drag events are switched
        // off here.
        m_oMouse.MouseMoveEvents(false);
        m_oMouse.DragEvents(false);
        m_oMouse.MouseMode(3);
        m_oMouse.MouseOption('B', int32_t{0});
        m_oMouse.MouseOption('E', int32_t{0});
        m_oMouse.MouseOption('D', int32_t{0});
        // SnappedGrip uses this locator for each move that starts away from a handle.
        m_oSnapService = Ref(m_oAppSrv).App().PointLocator();
        return InitialiseHandles();
    });
}

// Picks the gesture from the operation type of the handle just fetched. IsValid tells the caller
// whether the handle can be used; the returned state is the gesture, if one was begun.
StatePtr CModifySymbolState::BeforeHandleModified(const ObjectPtr& /*Graphic*/, int32_t HandleId,
                                                  bool& IsValid) {
    return Event("BeforeHandleModified", [&](StatePtr& result) {
        try {
            FetchHandle(HandleId);
            IsValid = true;
            switch (m_LastHandle.hndlOperationType) {
                // A handle without an operation still counts as valid but begins no gesture.
                case hndlnoMode:
                    break;
                case hndlMirror:
                    result = BeginMirror();
                    break;
                case hndlRotate:
                    result = BeginRotate();
                    break;
                case hndlScale:
                    result = BeginScale();
                    break;
                case hndlParamModify:
                    result = BeginParameter(m_LastHandle);
                    break;
                case hndlAnchor:
                    // The grip is the handle's own model point, so the anchor needs no snapping.
                    result = BeginDrag(m_LastHandle.modelX, m_LastHandle.modelY);
                    break;
                // Moving and inserting a vertex share one gesture; the handle record passed along
                // carries the difference.
                case hndlMoveLeaderVertex:
                case hndlInsertLeaderVertex:
                    result = BeginEditLeaderVertex(m_LastHandle);
                    break;
                default:
                    IsValid = false;
                    break;
            }
        } catch (...) {
            // IsValid was already set to true before the gesture was begun, so a failure has to
            // take it back. The rethrow lets Event deal with the error.
            IsValid = false;
            throw;
        }
    });
}

void CModifySymbolState::LocatePoint(double& x, double& y) {
    const rad2d::SheetWindow window =
        WindowServices::WindowFromObject(Ref(m_oAppSrv).App().ActiveWindow().Get());
    if (!window) {
        // No sheet window would give the model origin: the event's own point stays.
        return;
    }
    WindowServices::CursorPositionInModel(window, x, y);
}

// Handles the click that first selects the symbol. LocateHandle looks for a handle under the
// pointer; with none there, or with the anchor there, the click goes straight on into a move. For
// other operations the state LocateHandle gave is returned unchanged.
StatePtr CModifySymbolState::LocateHandleOnInitialSelection(double CursorPointX,
                                                            double CursorPointY, ObjectPtr& Graphic,
                                                            int32_t& HandleId) {
    return Event("LocateHandleOnInitialSelection", [&](StatePtr& result) {
        // Working copies, since LocatePoint overwrites them with the current pointer position.
        double x = CursorPointX;
        double y = CursorPointY;
        // A pointer position that cannot be read leaves the event's point (reported).
        Guarded(ProcedureText("LocateHandleOnInitialSelection"), Help::None,
                [&] { LocatePoint(x, y); });
        result = LocateHandle(x, y, Graphic, HandleId);
        // Without a selected symbol there is nothing to drag, and LocateHandle's result stands.
        if (!m_oSelectedObject) {
            return;
        }
        if (m_LastHandle.hndlOperationType == hndlnoMode) {
            Trace(
                "CModifySymbolState::LocateHandleOnInitialSelection "
                "m_LastHandle.hndlOperationType = hndlnoMode ");
            const auto [sx, sy] = SnappedGrip("LocateHandleOnInitialSelection", x, y);
            result = BeginDrag(sx, sy);
            // The caller's graphic becomes the selected symbol itself, also when the drag moves
            // the label that holds it.
            Graphic = m_oSelectedObject;
        } else if (m_LastHandle.hndlOperationType == hndlAnchor) {
            Trace(
                "CModifySymbolState::LocateHandleOnInitialSelection "
                "m_LastHandle.hndlOperationType = hndlAnchor ");
            result = BeginDrag(m_LastHandle.modelX, m_LastHandle.modelY);
            Graphic = m_oSelectedObject;
        }
    });
}

// Starts a move for a press away from the handles. It relies on m_LastHandle from the latest
// lookup: a press while that record names an operation is left to BeforeHandleModified, and a
// right button press begins nothing.
StatePtr CModifySymbolState::MouseDown(int16_t Button, int16_t, double X, double Y, double,
                                       const ObjectPtr&, int32_t, const ObjectPtr&) {
    return Event("MouseDown", [&](StatePtr& result) {
        if (Button == platform::igMouseRightButton ||
            m_LastHandle.hndlOperationType != hndlnoMode) {
            return;
        }
        const auto [x, y] = SnappedGrip("MouseDown", X, Y);
        result = BeginDrag(x, y);
    });
}

std::pair<double, double> CModifySymbolState::SnappedGrip(std::string_view member, double x,
                                                          double y) {
    double sx = x;
    double sy = y;
    ReadTwice(ProcedureText(member), Help::None, [&] {
        // Each attempt starts again from the unsnapped point, so values half written by a failed
        // first attempt do not carry over into the second.
        sx = x;
        sy = y;
        m_oSnapService.LocatePoint(x, y, sx, sy);
        m_oSnapService.Reset();
    });
    return {sx, sy};
}

StatePtr CModifySymbolState::UpdateHandleCursor(const ObjectPtr& Graphic, int32_t HandleId,
                                                bool& UseDefault) {
    return Event("UpdateHandleCursor", [&](StatePtr&) {
        // Set before the lookup, so the default pointer stays off even when fetching the handle
        // fails.
        UseDefault = false;
        FetchHandle(HandleId);
        switch (m_LastHandle.hndlOperationType) {
            case hndlMirror:
                ShowHandleFeedback(kPointerMirror, "Symbol Modify - Mirror",
                                   "Drag handle to Mirror Symbol");
                break;
            case hndlRotate:
                ShowHandleFeedback(kPointerRotate, "Symbol Modify - Rotate",
                                   "Drag handle to Rotate Symbol");
                break;
            case hndlScale:
                ShowHandleFeedback(kPointerCross, "Symbol Modify - Scale",
                                   "Drag handle to Scale Symbol");
                break;
            // The resize pointer has to follow the symbol's rotation, so the angle is read afresh
            // from the graphic on each call.
            case hndlParamModify: {
                const double angle =
                    rad2d::DrawingObject(Graphic).GetProperty(platform::Member{"angle"}).ToR8();
                ShowHandleFeedback(ParameterPointer(m_LastHandle.hndlPositionType, angle),
                                   "Symbol Modify - Parametric Scale",
                                   "Drag handle to modify Symbol Parameters");
                break;
            }
            case hndlAnchor:
                ShowHandleFeedback(kPointerMove, "Symbol Modify - Move",
                                   "Drag handle to Move Symbol");
                break;
            case hndlMoveLeaderVertex:
                ShowHandleFeedback(kPointerCross, "Label Modify - Move leader line vertex",
                                   "Drag handle to move vertex");
                break;
            case hndlInsertLeaderVertex:
                ShowHandleFeedback(kPointerCross, "Label Modify - Insert leader line vertex",
                                   "Drag handle to insert a new vertex");
                break;
            // Covers hndlnoMode as well as unknown operations: a plain arrow and no prompt.
            default:
                ShowHandleFeedback(kPointerArrow, "Symbol Modify ", std::nullopt);
                break;
        }
    });
}

// Folds the angle into one turn, finds its 45 degree sector and reads the pointer from a table.
// Opposite sectors share a row, because a half turn leaves the line of stretch the same. Example:
// a Top handle at 0.7854 lies in sector 1 to 3, row 2, and gets 8; a Left handle at that angle
// gets 6.
std::optional<int32_t> CModifySymbolState::ParameterPointer(enumPositionType position,
                                                            double angle) {
    const bool vertical = position == posTop || position == posBottom;
    const bool horizontal = position == posLeft || position == posRight;
    // Infinity would never leave the loops below, and NaN would fail each comparison and pass for
    // row 1.
    if (!(vertical || horizontal) || !std::isfinite(angle)) {
        return std::nullopt;
    }
    const double fullTurn = 2 * kSectorPi;
    const double e = kSectorPi / 8;
    double a = angle;
    // The limit is about 25736 radians. Far beyond it, subtracting one turn can vanish in rounding
    // and the loop would not end. fmod keeps the sign, so a negative remainder still goes through
    // the first loop.
    if (std::fabs(a) > kLongestLoop * fullTurn) {
        a = std::fmod(a, fullTurn);
    }
    while (a < 0) {
        a += fullTurn;
    }
    while (a > fullTurn) {
        a -= fullTurn;
    }
    // Bounds count steps of 22.5 degrees, the lower one excluded and the upper one included, so an
    // angle on a border belongs to exactly one sector. Example: -1.5708 becomes 4.7124, which is
    // 12 steps, and in(11, 13) holds.
    const auto in = [&](int low, int high) { return low * e < a && a <= high * e; };
    // Row 1 is what the tests below leave over: up to 1 step, above 7 up to 9, and above 15.
    int row = 1;
    if (in(1, 3) || in(9, 11)) {
        row = 2;
    } else if (in(3, 5) || in(11, 13)) {
        row = 3;
    } else if (in(5, 7) || in(13, 15)) {
        row = 4;
    }
    // Top and bottom handles, then left and right handles, by row.
    static constexpr int32_t kVertical[] = {7, 8, 9, 6};
    // The same cycle as kVertical moved on by two rows, since the left and right sides stand a
    // quarter turn from the top and bottom.
    static constexpr int32_t kHorizontal[] = {9, 6, 7, 8};
    return vertical ? kVertical[row - 1] : kHorizontal[row - 1];
}

ObjectPtr CModifySymbolState::SelectedObject() {
    return m_oSelectedObject;
}

void CModifySymbolState::SelectedObject(const ObjectPtr& RHS) {
    const bool readOnly = false;
    TakeHandleObject(RHS, m_oSelectedObject, readOnly, [&](const ObjectPtr& oObject) {
        // Stored before the label lookup, which reads the member. A null object gives an empty
        // ActiveObject, so no label is sought for it.
        m_oSelectedObject = oObject;
        if (!m_oSelectedObject) {
            return ActiveObject{};
        }
        return ActiveObject{m_oSelectedObject, ParentSmartLabel(m_oSelectedObject)};
    });
}

ObjectPtr CModifySymbolState::ParentSmartLabel(const ObjectPtr& oGraphic) const {
    ObjectPtr label;
    QuietForData([&] { label = ParentLabelOf(oGraphic); });
    return label;
}

// The point is the grip the move is measured from: a snapped press or the anchor's model point.
// When a smart label holds the symbol, the label is dragged in its place, so both stay together.
StatePtr CModifySymbolState::BeginDrag(double x, double y) {
    TraceMember("BeginDrag");
    return BeginGesture<CDragSymbolState>(
        "BeginDrag", kCannotInitialiseError, "Cannot initialise CDragSymbolState object",
        [&] {
            // The holder decides what moves: a symbol whose parent could not be read is not
            // dragged out of the label that holds it.
            ObjectPtr label;
            ReadTwice(ProcedureText("BeginDrag"), Help::None,
                      [&] { label = ParentSmartLabel(m_oSelectedObject); });
            return label ? label : m_oSelectedObject;
        },
        [&](CDragSymbolState& drag) { drag.SetReferencePoint(x, y); });
}

StatePtr CModifySymbolState::BeginParameter(const handleInfo& handle) {
    return BeginGesture<CParameterState>("BeginParameter", kCannotInitialiseParameterError,
                                         "Cannot initialise BeginParameter object",
                                         m_oSelectedObject, [&](CParameterState& stretch) {
                                             // The stretch measures the pointer's distance from
                                             // this point.
                                             const auto [originX, originY] = SymbolOrigin();
                                             stretch.SetScalePoint(originX, originY);
                                             const double angle =
                                                 rad2d::Symbol2d(m_oSelectedObject).angle();
                                             // Chooses the parameter name, which the gesture's
                                             // MouseDown needs to read the starting value, so this
                                             // has to precede the press. The same position and
                                             // angle give the same pointer as UpdateHandleCursor
                                             // shows.
                                             stretch.Stretch(handle.hndlPositionType, angle);
                                         });
}

StatePtr CModifySymbolState::BeginScale() {
    return BeginGesture<CScaleSymbolState>("BeginScale", kCannotInitialiseError,
                                           "Cannot initialise CScaleSymbol object",
                                           m_oSelectedObject, [&](CScaleSymbolState& scale) {
                                               const auto [originX, originY] = SymbolOrigin();
                                               scale.SetScalePoint(originX, originY);
                                           });
}

StatePtr CModifySymbolState::BeginRotate() {
    return BeginGesture<CRotateSymbolState>("BeginRotate", kCannotInitialiseError,
                                            "Cannot initialise CRotateSymbolState object",
                                            m_oSelectedObject, [&](CRotateSymbolState& rotate) {
                                                const auto [originX, originY] = SymbolOrigin();
                                                rotate.SetRotatePoint(originX, originY);
                                                rotate.DisplayDynamic();
                                            });
}

StatePtr CModifySymbolState::BeginMirror() {
    return BeginGesture<CMirrorSymbolState>("BeginMirror", kCannotInitialiseError,
                                            "Cannot initialise CMirrorSymbolState object",
                                            m_oSelectedObject, [&](CMirrorSymbolState& mirror) {
                                                const auto [originX, originY] = SymbolOrigin();
                                                // The mirror axes run through this point, so it is
                                                // set before the display is drawn.
                                                mirror.SetMirrorPoint(originX, originY);
                                                mirror.DisplayDynamic();
                                            });
}

StatePtr CModifySymbolState::BeginEditLeaderVertex(const handleInfo& handle) {
    return BeginGesture<CMoveLeaderVertex>("BeginEditLeaderVertex", kCannotInitialiseError,
                                           "Cannot initialise BeginEditLeaderVertex object",
                                           m_oSelectedObject, [&](CMoveLeaderVertex& edit) {
                                               // The set-up step here returns a result, unlike the
                                               // others in this class, which return nothing.
                                               return PrepareLeaderVertexEdit(
                                                   edit, GetLeader(handle), handle);
                                           });
}

// Read from the symbol on each call and not kept, so a gesture begun after a move works about the
// new origin.
std::pair<double, double> CModifySymbolState::SymbolOrigin() const {
    double originX = 0.0;
    double originY = 0.0;
    rad2d::DrawingObject(m_oSelectedObject).GetOrigin(originX, originY);
    return {originX, originY};
}

// The leader is reached through the label that holds the symbol. The lookup gets a second attempt
// because a failed host call could otherwise look like a symbol without a label.
rad2d::LineString2d CModifySymbolState::GetLeader(const handleInfo& handle) {
    ObjectPtr label;
    ReadTwice(ProcedureText("GetLeader"), Help::None,
              [&] { label = ParentSmartLabel(m_oSelectedObject); });
    return LeaderOf(label, handle);
}

}  // namespace orvex
