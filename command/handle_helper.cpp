/*
 * Keeps the handles of one selected object in three tables (standard, parameter and leader),
 * places them on the object, draws them and finds the one under a point. Initialise comes first,
 * then InitialiseActiveObject chooses the handles by the object's type, and UpdateHandles gives
 * them positions and rebuilds the leader table. DisplayAllHandles and LocateHandle read what those
 * calls left, and locating also needs the tolerance that Activate measures. Most procedures run
 * inside Noted, so a failure ends that procedure while its caller goes on with the remaining work.
 */
#include "command/handle_helper.h"

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/controls.h"
#include "platform/errorservices.h"
#include "services/app_services.h"
#include "services/math_helper.h"
#include "services/procedure.h"
#include "services/window_services.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

namespace {

// Handle kinds handed to the dynamics display.
constexpr int32_t kKindLabelCorner = 0;
constexpr int32_t kKindCorner = 1;
// Also the kind of the parameter handles and of the handles that move a leader vertex.
constexpr int32_t kKindOuter = 3;
constexpr int32_t kKindInsert = 5;
constexpr int32_t kKindAnchor = 7;

// A procedure of the manager: a failure is reported under the procedure text and noted in the
// records open now (see COutcomes).
template <class Body>
bool Noted(std::string_view procedure, Help help, Body&& body) {
    // True for Outcome::Made alone. Callers that ignore the answer mostly return a local set
    // inside the body, which keeps its starting value when the body fails before setting it.
    return Attempt(procedure, help, std::forward<Body>(body)) == Outcome::Made;
}

void Copy(const handleInfo& source, handleInfo& target) {
    target = source;
}

// (x + 0.5 (x' - x), y + 0.5 (y' - y)).
void MidPoint(double x, double y, double otherX, double otherY, double& midX, double& midY) {
    // From (10, 4) and (20, 8) this gives 10 + 0.5 * 10 = 15 and 4 + 0.5 * 4 = 6.
    midX = x + 0.5 * (otherX - x);
    midY = y + 0.5 * (otherY - y);
}

// The four corners of a set of corners, by their place in it: lower left, lower right, upper
// right, upper left.
enum class Corner { LowerLeft = 0, LowerRight = 1, UpperRight = 2, UpperLeft = 3 };

struct CornerPoint {
    double x = 0.0;
    double y = 0.0;
};

CornerPoint At(const GeometryServices::Corners& corners, Corner corner) {
    // The corners lie flat as x, y pairs: UpperRight is place 2, so its point is elements 4 and 5.
    // The enum values are therefore part of the layout and cannot be reordered.
    const auto place = static_cast<size_t>(corner);
    return {corners[2 * place], corners[2 * place + 1]};
}

CornerPoint Between(const CornerPoint& a, const CornerPoint& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

}  // namespace

CHandleHelper::CHandleHelper() {
    Guarded("CHandleHelper::Class_Initialize", Help::FromError, [&] { EmptyTables(); });
}

// The host calls here are not wrapped in Noted, so a failure goes to the caller, with the members
// assigned before it already set. The leader manager is made last.
void CHandleHelper::Initialise(const rad2d::Application& objApplication,
                               const rad2d::GeometryServices& objGeometrySvcs) {
    EmptyTables();
    m_oGeometrySvcs = objGeometrySvcs;
    m_oHandleDisplay = objApplication.DynamicsDisplay();
    m_oSecondDisplay = objApplication.DynamicsDisplay();
    m_oLeaderManager = std::make_shared<CLeaderManager>();
}

// Both displays stay held, so ClearDisplay can still clear them afterwards.
void CHandleHelper::Terminate() {
    EmptyTables();
    m_oGeometrySvcs = {};
    m_oLeaderManager.reset();
}

Outcome CHandleHelper::InitialiseActiveObject(const ObjectPtr& objObject, const bool& bReadOnly,
                                              const ObjectPtr& oGlue) {
    // Opened before the first Noted, because nested procedures deal with their own failures: the
    // outer Noted can answer Made although building the parameter handles failed inside it.
    // Worst() takes in both levels.
    const COutcomes record;
    Noted("CHandleHelper::InitialiseActiveObject", Help::None, [&] {
        EmptyTables();
        // A set without a label of its own shows no leader handles of an earlier one.
        if (m_oLeaderManager) {
            m_oLeaderManager->Terminate();
        }
        const int32_t type = rad2d::DrawingObject(objObject).Type();
        if (type == rad2d::kTypeSmartLabel) {
            // A read-only label still gets its standard handles, but its leaders are not handed to
            // the manager, so UpdateLeaderHandles finds none to show.
            if (!bReadOnly) {
                Ref(m_oLeaderManager).Initialise(objObject);
            }
            DetermineLabelHandles();
        } else if (type == rad2d::kTypeSymbol && bReadOnly) {
            // This branch has to stand before the next one, which looks at the type alone and
            // would give a read-only symbol its scale, rotate and parameter handles.
            DetermineReadOnlySymbolHandles();
        } else if (type == rad2d::kTypeSymbol) {
            // A symbol that comes without a glue object has no leader handles; its standard and
            // parameter handles do not depend on it.
            if (oGlue) {
                Ref(m_oLeaderManager).Initialise(oGlue);
            }
            DetermineSymbolHandles();
            DetermineParameterHandles(objObject);
        }
    });
    // Sets that a host call's failure left part-made, of the parameter handles too, are built
    // again; what the data answered (a fifth matching parameter) leaves them as they are.
    return record.Worst() == Outcome::Failed ? Outcome::Failed : Outcome::Made;
}

// Empties the records but not the displays: handles already drawn stay until ClearDisplay runs.
void CHandleHelper::TerminateActiveObject() {
    EmptyTables();
}

void CHandleHelper::Activate(const rad2d::SheetWindow& objActiveWindow) {
    // Kept until the next Activate. An empty window gives 0, and then a handle is found just when
    // the point lies exactly on it.
    m_dLocateTolSquared = CalcHandleLocateToleranceSquared(objActiveWindow);
}

// Nothing to undo: Activate stores a tolerance and the next Activate overwrites it.
void CHandleHelper::DeActivate() {}

void CHandleHelper::UpdateHandles(const std::shared_ptr<AppServices>& oAppSrv,
                                  const ObjectPtr& objObject) {
    Noted("UpdateHandles", Help::None, [&] {
        // The window is needed for the positions too, not just for drawing: the rotate and mirror
        // handles stand a number of pixels away from the object, so their model points depend on
        // the view.
        const rad2d::SheetWindow window = Ref(oAppSrv).App().ActiveWindow();
        Corners corners{};
        Point centre;
        Point origin;
        ComputeHandlePoints(objObject, corners, centre, origin);
        UpdateHandlePositions(window, corners, centre, origin);
    });
}

// The three sets are first added to the display and then shown by Display. Separate Noted calls
// keep a failure in one set from stopping the others or the final Display.
void CHandleHelper::DisplayAllHandles() {
    constexpr std::string_view procedure = "CHandleHelper:DisplayAllHandles";
    Noted(procedure, Help::FromError, [&] {
        DisplayHandlesOf(m_aLeaderHandles.data(), static_cast<size_t>(m_nLeaderHandleCount),
                         "CHandleHelper:DisplayLeaderHandles", true);
    });
    Noted(procedure, Help::FromError, [&] {
        DisplayHandlesOf(m_aParamHandles.data(), static_cast<size_t>(m_nParamHandleCount),
                         "CHandleHelper:DisplayParameterHandles", false);
    });
    Noted(procedure, Help::FromError, [&] {
        // m_lNextStdHandle is the identifier after the last one in use: 8 means seven handles. An
        // empty set has 0, and without the test 0 - 1 would turn into a huge unsigned count.
        const size_t count = m_lNextStdHandle > 0 ? static_cast<size_t>(m_lNextStdHandle - 1) : 0;
        DisplayHandlesOf(m_aStdHandles.data(), count, "CHandleHelper:DisplayStdHandles", false);
    });
    Noted(procedure, Help::FromError, [&] { m_oHandleDisplay.Display(); });
    Noted(procedure, Help::FromError, [&] { m_oSecondDisplay.Display(); });
}

void CHandleHelper::ClearDisplay() {
    // A display that an Initialise which failed part-way did not make holds nothing to clear.
    if (m_oHandleDisplay) {
        m_oHandleDisplay.Clear();
    }
    if (m_oSecondDisplay) {
        m_oSecondDisplay.Clear();
    }
}

bool CHandleHelper::LocateHandle(double CursorPointX, double CursorPointY, handleInfo& Handle) {
    bool found = false;
    Noted("CHandleHelper:LocateHandle", Help::FromError, [&] {
        Handle.HandleId = -1;
        const size_t stdCount =
            m_lNextStdHandle > 0 ? static_cast<size_t>(m_lNextStdHandle - 1) : 0;
        // The sets are searched in the order standard, parameter, leader, so where handles of two
        // sets overlap, an active standard handle wins.
        found = LocateIn(m_aStdHandles.data(), stdCount, "CHandleHelper:LocateStdHandle",
                         CursorPointX, CursorPointY, Handle);
        // An inert handle does not end the search.
        if (!found || Handle.hndlOperationType == hndlnoMode) {
            // This search replaces the inert hit. On a corner of a read-only symbol, which has no
            // parameter or leader handles, both later searches set HandleId to -1 and answer
            // false, so the whole call answers false. The other fields of Handle still hold the
            // inert record then: test the answer or HandleId, not the operation.
            found =
                LocateIn(m_aParamHandles.data(), static_cast<size_t>(m_nParamHandleCount),
                         "CHandleHelper:LocateParameterHandle", CursorPointX, CursorPointY, Handle);
        }
        if (!found || Handle.hndlOperationType == hndlnoMode) {
            found =
                LocateIn(m_aLeaderHandles.data(), static_cast<size_t>(m_nLeaderHandleCount),
                         "CHandleHelper:LocateLeaderHandle", CursorPointX, CursorPointY, Handle);
        }
    });
    return found;
}

void CHandleHelper::GetHandle(const int32_t& index, handleInfo& Handle) {
    // An index outside the three ranges leaves this -1 in place and the other fields as the caller
    // passed them.
    Handle.HandleId = -1;
    // Standard identifiers count from 1, so identifier 3 is element 2. With an empty set
    // m_lNextStdHandle is 0 and no index passes the test.
    if (index >= 1 && index < m_lNextStdHandle) {
        Copy(m_aStdHandles[static_cast<size_t>(index - 1)], Handle);
    } else if (index >= kFirstParamHandle && index < kFirstParamHandle + m_nParamHandleCount) {
        // The other two tables start at their own first identifier: kFirstParamHandle + 1 is
        // element 1, the second parameter handle.
        Copy(m_aParamHandles[static_cast<size_t>(index - kFirstParamHandle)], Handle);
    } else if (index >= kFirstLeaderHandle && index < kFirstLeaderHandle + m_nLeaderHandleCount) {
        Copy(m_aLeaderHandles[static_cast<size_t>(index - kFirstLeaderHandle)], Handle);
    }
}

bool CHandleHelper::GraphicTooSmallForHandles(const rad2d::SheetWindow& objSheetWindow,
                                              const ObjectPtr& objGraphic) {
    // Stays false when a host call fails, so a graphic that could not be measured does not count
    // as too small.
    bool tooSmall = false;
    Noted("CHandlehelper::GraphicTooSmall", Help::FromError, [&] {
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        rad2d::DrawingObject(objGraphic).Range(x1, y1, x2, y2);
        int32_t px1 = 0;
        int32_t py1 = 0;
        int32_t px2 = 0;
        int32_t py2 = 0;
        objSheetWindow.ModelToWindow(x1, y1, px1, py1);
        objSheetWindow.ModelToWindow(x2, y2, px2, py2);
        // Measured in window pixels, so the same graphic can be too small in one view and large
        // enough in another. A range of 30 by 40 pixels has a diagonal of 50, and that is compared
        // with kSmallestGraphic.
        const double diagonal = mathHelper::DistanceBetweenPoints(px1, py1, px2, py2);
        tooSmall = diagonal < kSmallestGraphic;
    });
    return tooSmall;
}

void CHandleHelper::ClearHandleInfo(handleInfo& Handle) {
    Handle = handleInfo{};
}

// Building the handle sets

void CHandleHelper::EmptyTables() {
    // The standard and parameter records themselves are left as they were; the searches, the
    // drawing and GetHandle stop at these counts and do not reach old entries.
    m_lNextStdHandle = 0;
    m_nParamHandleCount = 0;
    ResetLeaderHandles();
}

void CHandleHelper::ResetLeaderHandles() {
    m_nLeaderHandleCount = 0;
    // The bound is a handle identifier, not an array index. The table covers kFirstLeaderHandle up
    // to and including the bound, hence the + 1 in the size: were the first 100 and the bound 109,
    // it would hold ten records.
    m_lLeaderHandleUBound = kLeaderTableStart;
    m_aLeaderHandles.assign(static_cast<size_t>(kLeaderTableStart - kFirstLeaderHandle + 1),
                            handleInfo{});
}

void CHandleHelper::GrowLeaderHandles() {
    m_lLeaderHandleUBound += kLeaderTableGrowth;
    // Resizing keeps the records already filled but may move them, so a reference taken before
    // this call must not be used after it.
    m_aLeaderHandles.resize(static_cast<size_t>(m_lLeaderHandleUBound - kFirstLeaderHandle + 1));
}

// Fills the record of a standard handle but not its position, which UpdateStdHandlePositions
// supplies. The identifiers must be set in rising order from 1 without gaps, because the last call
// decides how many handles the set has.
void CHandleHelper::SetStdHandle(int32_t id, int32_t type, enumPositionType position,
                                 enumHandleOperations operation) {
    handleInfo& record = m_aStdHandles[static_cast<size_t>(id - 1)];
    record.HandleId = static_cast<int16_t>(id);
    record.handleType = type;
    record.hndlPositionType = position;
    record.hndlOperationType = operation;
    m_lNextStdHandle = id + 1;
}

void CHandleHelper::DetermineSymbolHandles() {
    Noted("CHandleHelper::DetermineSymbolHandles", Help::FromError, [&] {
        // The anchor must be identifier 1, as UpdateStdHandlePositions puts the origin into the
        // first record without looking at its position type. Being first, it also wins over
        // another standard handle within tolerance of the same point.
        SetStdHandle(1, kKindAnchor, posAnchor, hndlAnchor);
        SetStdHandle(2, kKindOuter, posOuterRight, hndlRotate);
        SetStdHandle(3, kKindAnchor, posOuterTopRight, hndlMirror);
        SetStdHandle(4, kKindCorner, posTopLeft, hndlScale);
        SetStdHandle(5, kKindCorner, posTopRight, hndlScale);
        SetStdHandle(6, kKindCorner, posBottomLeft, hndlScale);
        SetStdHandle(7, kKindCorner, posBottomRight, hndlScale);
    });
}

void CHandleHelper::DetermineReadOnlySymbolHandles() {
    Noted("CHandleHelper::DetermineReadOnlySymbolHandles", Help::FromError, [&] {
        SetStdHandle(1, kKindCorner, posAnchor, hndlnoMode);
        // The same identifier stands for different handles in different sets: 2 is the rotate
        // handle of an editable symbol but the top left corner here. Code that acts on a handle
        // has to go by its operation and position, not by its number.
        SetStdHandle(2, kKindCorner, posTopLeft, hndlnoMode);
        SetStdHandle(3, kKindCorner, posTopRight, hndlnoMode);
        SetStdHandle(4, kKindCorner, posBottomLeft, hndlnoMode);
        SetStdHandle(5, kKindCorner, posBottomRight, hndlnoMode);
    });
}

void CHandleHelper::DetermineLabelHandles() {
    Noted("CHandleHelper::DetermineLabelHandles", Help::FromError, [&] {
        SetStdHandle(1, kKindAnchor, posAnchor, hndlAnchor);
        // The corners of a label are marks without an operation: they are drawn, but LocateHandle
        // searches on past them. The anchor is the one active handle of this set.
        SetStdHandle(2, kKindLabelCorner, posTopLeft, hndlnoMode);
        SetStdHandle(3, kKindLabelCorner, posTopRight, hndlnoMode);
        SetStdHandle(4, kKindLabelCorner, posBottomLeft, hndlnoMode);
        SetStdHandle(5, kKindLabelCorner, posBottomRight, hndlnoMode);
    });
}

void CHandleHelper::DetermineParameterHandles(const ObjectPtr& objSymbol) {
    // A fifth matching parameter is the symbol's own: the four read stay.
    Noted("CHandleHelper::DetermineParameterHandles", Help::FromError, [&] {
        m_nParamHandleCount = 0;
        const rad2d::SymbolParameters parameters = rad2d::Symbol2d(objSymbol).Parameters();
        const int32_t count = parameters.Count();
        // Item counts from 1, and the symbol's own order decides the identifiers: with the
        // parameters Width, Right and Top, Width is skipped, Right gets kFirstParamHandle and Top
        // the identifier after it.
        for (int32_t index = 1; index <= count; ++index) {
            const std::string name = rad2d::SymbolParameter(parameters.Item(index)).Name();
            enumPositionType position;
            // The names must match exactly, case included: a parameter called "top" gets no
            // handle.
            if (name == "Top") {
                position = posTop;
            } else if (name == "Right") {
                position = posRight;
            } else if (name == "Left") {
                position = posLeft;
            } else if (name == "Bottom") {
                position = posBottom;
            } else {
                continue;
            }
            // The table holds four records: a fifth match ends the scan.
            if (m_nParamHandleCount == static_cast<int16_t>(m_aParamHandles.size())) {
                // Reached after a name has matched, so a symbol may have many other parameters
                // without coming here.
                platform::Raise(platform::err::kSubscriptOutOfRange);
            }
            handleInfo& record = m_aParamHandles[static_cast<size_t>(m_nParamHandleCount)];
            record.HandleId = static_cast<int16_t>(kFirstParamHandle + m_nParamHandleCount);
            record.handleType = kKindOuter;
            record.hndlPositionType = position;
            record.hndlOperationType = hndlParamModify;
            ++m_nParamHandleCount;
        }
    });
}

void CHandleHelper::AddLeaderHandle(int32_t lLeaderId, int32_t lVertexIndex,
                                    enumPositionType position, enumHandleOperations operation,
                                    double x, double y) {
    Noted("CHandleHelper:AddLeaderHandle", Help::FromError, [&] {
        const int32_t index = m_nLeaderHandleCount + kFirstLeaderHandle;
        // Tested before the table grows and before the identifier is cast to 16 bits. Handles
        // added earlier stay; further calls for the same object end here as well, and each is
        // reported.
        if (index > kLastHandleId) {
            platform::Raise(platform::err::kOverflow);
        }
        if (index > m_lLeaderHandleUBound) {
            // One growth is enough, since the count rises by one from call to call.
            GrowLeaderHandles();
        }
        // The reference is taken after the growth, which may have moved the records.
        handleInfo& record = m_aLeaderHandles[static_cast<size_t>(index - kFirstLeaderHandle)];
        record.HandleId = static_cast<int16_t>(index);
        record.handleType = operation == hndlInsertLeaderVertex ? kKindInsert : kKindOuter;
        record.hndlPositionType = position;
        record.hndlOperationType = operation;
        record.lLeaderId = lLeaderId;
        record.lVertexIndex = lVertexIndex;
        record.modelX = x;
        record.modelY = y;
        // Counted last, so a failure above leaves no half-filled record within the count.
        ++m_nLeaderHandleCount;
    });
}

// Positions

void CHandleHelper::ComputeHandlePoints(const ObjectPtr& objObject, Corners& corners, Point& centre,
                                        Point& origin) {
    Noted("ComputeHandlePoints", Help::None, [&] {
        // What the corners came to is noted by their procedures.
        GeometryServices::CalculateObjectCorners(m_oGeometrySvcs, objObject, corners);
        // Elements 0 and 4 are the x of two opposite corners, and the middle comes out the same
        // whichever is larger: for 30 and 10 it is 10 + 20 / 2 = 20. As the middle of a diagonal
        // it is also the centre of a turned rectangle.
        centre.x = std::min(corners[0], corners[4]) + std::fabs(corners[4] - corners[0]) / 2;
        centre.y = std::min(corners[1], corners[5]) + std::fabs(corners[5] - corners[1]) / 2;
        if (objObject) {
            rad2d::DrawingObject(objObject).GetOrigin(origin.x, origin.y);
        }
    });
}

void CHandleHelper::UpdateHandlePositions(const rad2d::SheetWindow& window, const Corners& corners,
                                          const Point& centre, const Point& origin) {
    // The three updates note their own failures, so if the standard handles cannot be placed, the
    // parameter and leader handles still are.
    UpdateStdHandlePositions(window, corners, centre, origin);
    UpdateParameterHandlePositions(corners);
    UpdateLeaderHandles(window);
}

void CHandleHelper::UpdateStdHandlePositions(const rad2d::SheetWindow& window,
                                             const Corners& corners, const Point& centre,
                                             const Point& origin) {
    Noted("CHandleHelper:UpdateStdHandlePositions", Help::FromError, [&] {
        // The anchor of every set, whatever the set holds (also an empty one).
        m_aStdHandles[0].modelX = origin.x;
        m_aStdHandles[0].modelY = origin.y;
        // The outer handles stand by the corners ordered on the sheet (lowest Y first), which
        // are asked for once, when the first outer handle needs them.
        std::optional<Corners> onTheSheet;
        const auto sheetCorner = [&](Corner corner) {
            if (!onTheSheet) {
                onTheSheet.emplace();
                GeometryServices::GetSymbolCornersInCorrectOrder(m_oGeometrySvcs, corners,
                                                                 *onTheSheet);
            }
            const CornerPoint point = At(*onTheSheet, corner);
            return Point{point.x, point.y};
        };
        // The corner handles take the corners in the order they were passed, without sorting them
        // on the sheet: posTopLeft is place 3, elements 6 and 7, wherever that point lies.
        const auto ownCorner = [&](Corner corner) {
            const CornerPoint point = At(corners, corner);
            return Point{point.x, point.y};
        };
        // Starts at 2 because the anchor has its position already; for an empty set the loop does
        // not run.
        for (int32_t id = 2; id < m_lNextStdHandle; ++id) {
            handleInfo& record = m_aStdHandles[static_cast<size_t>(id - 1)];
            // Starts from the present position, so a handle keeps its place when its type is not
            // handled below or when the rotate or mirror calculation fails.
            Point point{record.modelX, record.modelY};
            switch (record.hndlPositionType) {
                case posTopLeft:
                    point = ownCorner(Corner::UpperLeft);
                    break;
                case posTopRight:
                    point = ownCorner(Corner::UpperRight);
                    break;
                case posBottomLeft:
                    point = ownCorner(Corner::LowerLeft);
                    break;
                case posBottomRight:
                    point = ownCorner(Corner::LowerRight);
                    break;
                case posOuterRight:
                case posOuterTopRight: {
                    // Both stand out beyond the middle of the right side.
                    const Point lowerRight = sheetCorner(Corner::LowerRight);
                    const Point upperRight = sheetCorner(Corner::UpperRight);
                    const Point upperLeft = sheetCorner(Corner::UpperLeft);
                    // With the lower right corner at (30, 10) and the upper right at (30, 50) this
                    // is (30, 30), the point from which both outer handles are worked out.
                    const Point rightMiddle{(lowerRight.x + upperRight.x) / 2,
                                            (lowerRight.y + upperRight.y) / 2};
                    if (record.hndlPositionType == posOuterRight) {
                        GetRotateHandlePosition(window, centre, rightMiddle, kOuterHandleOffset,
                                                point);
                    } else {
                        GetMirrorHandlePosition(window, centre, upperRight, upperLeft, rightMiddle,
                                                kOuterHandleOffset, point);
                    }
                    break;
                }
                default:
                    break;
            }
            record.modelX = point.x;
            record.modelY = point.y;
        }
    });
}

void CHandleHelper::UpdateParameterHandlePositions(const Corners& corners) {
    Noted("CHandleHelper:UpdateParameterHandlePositions", Help::FromError, [&] {
        // Each parameter handle stands in the middle of its side.
        const auto sideMiddle = [&](Corner from, Corner to, handleInfo& record) {
            // The top handle of an object with upper corners (30, 50) and (10, 50) stands at (20,
            // 50). These are the corners as passed, not the sheet order that the outer handles
            // use.
            const CornerPoint middle = Between(At(corners, from), At(corners, to));
            record.modelX = middle.x;
            record.modelY = middle.y;
        };
        for (int16_t i = 0; i < m_nParamHandleCount; ++i) {
            handleInfo& record = m_aParamHandles[static_cast<size_t>(i)];
            switch (record.hndlPositionType) {
                case posTop:
                    sideMiddle(Corner::UpperRight, Corner::UpperLeft, record);
                    break;
                case posRight:
                    sideMiddle(Corner::LowerRight, Corner::UpperRight, record);
                    break;
                case posLeft:
                    sideMiddle(Corner::LowerLeft, Corner::UpperLeft, record);
                    break;
                case posBottom:
                    sideMiddle(Corner::LowerLeft, Corner::LowerRight, record);
                    break;
                default:
                    break;
            }
        }
    });
}

void CHandleHelper::UpdateLeaderHandles(const rad2d::SheetWindow& /*objSheetWindow*/) {
    // This line is written on every rebuild, whatever the trace switch says.
    platform::ErrorService().TraceLine(
        "CHandleHelper:UpdateLeaderHandles(objSheetWindow As RAD2D.SheetWindow)");
    Noted("CHandleHelper:UpdateLeaderHandles", Help::FromError, [&] {
        // The leader table is built anew on each update, positions included. An identifier kept
        // from before can therefore name another handle once a vertex or a leader has been added
        // or removed.
        ResetLeaderHandles();
        CLeaderManager& leaders = Ref(m_oLeaderManager);
        // Without a label the table stays empty, which is the normal case for a symbol that has no
        // glue object.
        if (!leaders.SmartLabel()) {
            return;
        }
        // A walk that a failure ended early leaves leaders without handles (its failure is noted).
        // A leader's identifier is its position in the walk, which the walk already knows: no
        // second walk from the first leader for each (GetId). A leader the label lists twice
        // keeps the position it was first met at, as GetId answers it.
        std::unordered_map<const platform::Object*, int32_t> firstPositions;
        // The walk's position lives in the manager, so it has to be set back before the first
        // NextLeader; an empty leader ends the loop.
        leaders.ResetIterator();
        for (rad2d::LineString2d leader = leaders.NextLeader(); leader;
             leader = leaders.NextLeader()) {
            // try_emplace leaves an existing entry alone: in a walk over A, B, A the third step
            // gets the position stored for A at the first.
            const int32_t id =
                firstPositions.try_emplace(leader.Get().get(), leaders.IteratorPosition())
                    .first->second;
            AddLeaderHandles(id, leader);
        }
    });
}

// Adds a move handle for each vertex and an insert handle for each segment, so n vertices give 2n
// - 1 handles. Three vertices give, in order: move 1, move 2, insert between 1 and 2, move 3,
// insert between 2 and 3.
void CHandleHelper::AddLeaderHandles(int32_t lLeaderId, const rad2d::LineString2d& leader) {
    Noted("CHandleHelper:AddLeaderHandles", Help::FromError, [&] {
        double previousX = 0.0;
        double previousY = 0.0;
        // The count is read once for the bound, and again at each test for the last vertex.
        const int32_t count = leader.VertexCount();
        for (int32_t vertex = 1; vertex <= count; ++vertex) {
            double x = 0.0;
            double y = 0.0;
            leader.GetVertex(vertex, x, y);
            enumPositionType position = posMidVertex;
            // Tested before the last vertex, so a leader with a single vertex has a start and no
            // end.
            if (vertex == 1) {
                position = posStartVertex;
            } else if (vertex == leader.VertexCount()) {
                position = posEndVertex;
            }
            AddLeaderHandle(lLeaderId, vertex, position, hndlMoveLeaderVertex, x, y);
            // The first vertex has no segment before it, and previousX and previousY hold no
            // vertex yet.
            if (vertex > 1) {
                double midX = 0.0;
                double midY = 0.0;
                MidPoint(x, y, previousX, previousY, midX, midY);
                // The insert handle carries the index of the vertex that ends its segment: between
                // vertices 2 and 3 it holds 3. Its position type is posMidVertex, as for an inner
                // vertex, so the operation is what tells the two apart.
                AddLeaderHandle(lLeaderId, vertex, posMidVertex, hndlInsertLeaderVertex, midX,
                                midY);
            }
            previousX = x;
            previousY = y;
        }
    });
}

namespace {

// A model point in whole pixels of the window.
struct Pixel {
    int32_t x = 0;
    int32_t y = 0;
};

Pixel ToWindow(const rad2d::SheetWindow& window, double x, double y) {
    Pixel pixel;
    window.ModelToWindow(x, y, pixel.x, pixel.y);
    return pixel;
}

// The point d pixels beyond q on the line from p through q.
void Beyond(const rad2d::LineGeometry2d& line, double px, double py, double qx, double qy, double d,
            double& x, double& y) {
    // The call redefines the line, so one line object serves several calls in turn, but nothing
    // may rely on its earlier definition. From (100, 100) through (160, 100) with d = 20 the point
    // is (180, 100).
    line.DefineBy2Points(px, py, qx, qy);
    line.PointAtDistance(qx, qy, d, true, x, y);
}

// A window point rounded to whole pixels and taken back to the model.
void BackToModel(const rad2d::SheetWindow& window, double x, double y, double& modelX,
                 double& modelY) {
    // WindowToModel takes whole pixels, so the handle can stand a fraction of a pixel off the
    // computed point.
    const int32_t px = platform::Variant(x).ToI4();
    const int32_t py = platform::Variant(y).ToI4();
    window.WindowToModel(px, py, modelX, modelY);
}

}  // namespace

// The distance is laid off in the window and not in the model, so the handle keeps the same pixel
// distance from the side at any zoom. The positions have to be worked out again when the view
// changes.
bool CHandleHelper::GetRotateHandlePosition(const rad2d::SheetWindow& window, const Point& centre,
                                            const Point& middle, double offset, Point& handle) {
    return Noted("CHandleHelper:GetRotateHandlePosition", Help::FromError, [&] {
        const rad2d::LineGeometry2d line = m_oGeometrySvcs.CreateLineGeometry2d();
        // In the window: offset pixels beyond the side's middle, seen from the centre.
        const Pixel centreInWindow = ToWindow(window, centre.x, centre.y);
        const Pixel middleInWindow = ToWindow(window, middle.x, middle.y);
        double outX = 0.0;
        double outY = 0.0;
        Beyond(line, centreInWindow.x, centreInWindow.y, middleInWindow.x, middleInWindow.y, offset,
               outX, outY);
        // Back to the model through whole pixels.
        Point result;
        BackToModel(window, outX, outY, result.x, result.y);
        // Assigned last, so a failure in a step above leaves the caller's point as it was.
        handle = result;
    });
}

bool CHandleHelper::GetMirrorHandlePosition(const rad2d::SheetWindow& window, const Point& centre,
                                            const Point& upperRight, const Point& upperLeft,
                                            const Point& rightMiddle, double offset,
                                            Point& handle) {
    return Noted("CHandleHelper:GetMirrorHandlePosition", Help::FromError, [&] {
        // For example, with an offset of 20 pixels, the upper corners at (40, 60) and (160, 60),
        // the centre at (100, 100) and the side's middle at (160, 100): the point along the top is
        // (180, 60), the rotate point (180, 100), and the mirror handle goes 20 further on the
        // line from the second through the first, to (180, 40).
        const rad2d::LineGeometry2d line = m_oGeometrySvcs.CreateLineGeometry2d();
        const Pixel upperLeftInWindow = ToWindow(window, upperLeft.x, upperLeft.y);
        const Pixel upperRightInWindow = ToWindow(window, upperRight.x, upperRight.y);
        const Pixel centreInWindow = ToWindow(window, centre.x, centre.y);
        const Pixel middleInWindow = ToWindow(window, rightMiddle.x, rightMiddle.y);
        // Offset pixels beyond the upper right corner along the top side...
        double alongTopX = 0.0;
        double alongTopY = 0.0;
        Beyond(line, upperLeftInWindow.x, upperLeftInWindow.y, upperRightInWindow.x,
               upperRightInWindow.y, offset, alongTopX, alongTopY);
        // ...where the rotate handle stands, beyond the right side's middle...
        double rotateX = 0.0;
        double rotateY = 0.0;
        Beyond(line, centreInWindow.x, centreInWindow.y, middleInWindow.x, middleInWindow.y, offset,
               rotateX, rotateY);
        // ...and the mirror handle offset pixels beyond the first, seen from the second.
        double mirrorX = 0.0;
        double mirrorY = 0.0;
        Beyond(line, rotateX, rotateY, alongTopX, alongTopY, offset, mirrorX, mirrorY);
        Point result;
        BackToModel(window, mirrorX, mirrorY, result.x, result.y);
        handle = result;
    });
}

// Location and drawing

double CHandleHelper::CalcHandleLocateToleranceSquared(const rad2d::SheetWindow& window) {
    double squared = 0.0;
    if (!window) {
        return squared;
    }
    Noted("CHandleHelper:CalcHandleLocateToleranceSquared", Help::FromError, [&] {
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        WindowServices::ToleranceSquare(window, x1, y1, x2, y2);
        // Kept as a square because InTolerance compares squared distances, which needs no root.
        // Two points 3 apart in x and 4 in y give 25.
        squared = DistBetweenPointsSquared(x1, y1, x2, y2);
    });
    return squared;
}

bool CHandleHelper::InTolerance(double x1, double y1, double x2, double y2) {
    bool within = false;
    Noted("CHandleHelper:InTolerance", Help::FromError,
          [&] { within = DistBetweenPointsSquared(x1, y1, x2, y2) <= m_dLocateTolSquared; });
    return within;
}

double CHandleHelper::DistBetweenPointsSquared(double x1, double y1, double x2, double y2) {
    double squared = 0.0;
    Noted("CHandlehelper::DistBetweenPointsSquared", Help::FromError, [&] {
        const double dx = x1 - x2;
        const double dy = y1 - y2;
        squared = dx * dx + dy * dy;
    });
    return squared;
}

bool CHandleHelper::LocateIn(const handleInfo* records, size_t count, std::string_view procedure,
                             double x, double y, handleInfo& Handle) {
    bool found = false;
    Noted(procedure, Help::FromError, [&] {
        Handle.HandleId = -1;
        for (size_t i = 0; i < count; ++i) {
            if (InTolerance(x, y, records[i].modelX, records[i].modelY)) {
                Copy(records[i], Handle);
                found = true;
                return;
            }
        }
    });
    return found;
}

void CHandleHelper::DisplayHandlesOf(const handleInfo* records, size_t count,
                                     std::string_view procedure, bool asLeaderHandles) {
    for (size_t i = 0; i < count; ++i) {
        // Every leader handle is drawn with one kind, whatever its record holds.
        Noted(procedure, Help::FromError, [&] {
            m_oHandleDisplay.AddHandle(records[i].modelX, records[i].modelY,
                                       asLeaderHandles ? kKindOuter : records[i].handleType);
        });
    }
}

}  // namespace orvex
