// The handle manager of every state that shows handles: the handles of the selected symbol or
// smart label (standard, parameter and leader handles) at their window-dependent positions,
// drawn in the host's dynamics displays, found under the pointer within the host's tolerance
// and fetched by the identifier the host hands back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/rad2d.h"
#include "services/geometry_services.h"
#include "services/leader_manager.h"
#include "services/recovery.h"

namespace orvex {

class AppServices;

inline constexpr std::string_view kCHandleHelperClsid = "{9A3F7C12-5B64-4E0D-8C2B-71E4F0A6D5B8}";

// The fixed int32_t base keeps an operation at four bytes inside handleInfo, which the size and
// offset checks below count on.
enum enumHandleOperations : int32_t {
    hndlnoMode = 0,
    hndlMirror = 1,
    hndlRotate = 2,
    hndlScale = 3,
    hndlParamModify = 4,
    hndlAnchor = 5,
    hndlMoveLeaderVertex = 6,
    hndlInsertLeaderVertex = 7,
};

// These numbers are stored in handle records, so renumbering changes what a record means. They do
// not run round the box: the corners go top left 0, top right 1, bottom left 2, bottom right 3, so
// adding one does not step to the neighbouring corner.
enum enumPositionType : int32_t {
    posTopLeft = 0,
    posTopRight = 1,
    posBottomLeft = 2,
    posBottomRight = 3,
    posTop = 4,
    posRight = 5,
    posLeft = 6,
    posBottom = 7,
    posOuterTop = 8,
    posOuterBottom = 9,
    posOuterTopRight = 10,
    posOuterTopLeft = 11,
    posOuterBottomRight = 12,
    posOuterBottomLeft = 13,
    posOuterRight = 14,
    posOuterLeft = 15,
    posAnchor = 16,
    posStartVertex = 17,
    posMidVertex = 18,
    posEndVertex = 19,
};

// The handle record, in its published layout: four-byte alignment, 40 bytes.
#pragma pack(push, 4)
struct handleInfo {
    // Sixteen bits wide, while callers pass identifiers as int32_t; kLastHandleId is the largest
    // value that fits here.
    int16_t HandleId = 0;
    int32_t handleType = 0;
    // The default is 16, not 0: a record filled with zero bytes would read as posTopLeft, so it
    // differs from a default-constructed one.
    enumPositionType hndlPositionType = posAnchor;
    enumHandleOperations hndlOperationType = hndlnoMode;
    double modelX = 0.0;
    double modelY = 0.0;
    // Names the leader for a later edit: CHandleStateBase::LeaderOf passes it to a leader manager
    // to get the line itself.
    int32_t lLeaderId = 0;
    int32_t lVertexIndex = 0;
};
#pragma pack(pop)

// The sum: HandleId takes 2 bytes plus 2 of padding, three four-byte fields end at 16, two doubles
// end at 32, and the last two integers end at 40.
static_assert(sizeof(handleInfo) == 40);
static_assert(offsetof(handleInfo, handleType) == 4);
static_assert(offsetof(handleInfo, modelX) == 16);
static_assert(offsetof(handleInfo, lVertexIndex) == 36);

// A state drives this class in a fixed order. Initialise comes first, then InitialiseActiveObject
// for each newly taken object, with TerminateActiveObject before it. Each display clears the old
// one, tests the graphic's size, updates the positions and then draws. Terminate ends the manager
// together with its state.
class CHandleHelper : public platform::Object {
  public:
    // Identifier ranges of the three tables.
    static constexpr int32_t kFirstParamHandle = 8;
    // Leaves identifiers 8 to 11 for parameter handles, as many as m_aParamHandles has records.
    // Enlarging that array means moving this start too, or the two ranges overlap.
    static constexpr int32_t kFirstLeaderHandle = 12;
    static constexpr int32_t kLastHandleId = 32767;
    static constexpr int32_t kLeaderTableStart = 32;
    static constexpr int32_t kLeaderTableGrowth = 20;
    // How far the rotate and mirror handles stand out, in pixels.
    static constexpr double kOuterHandleOffset = 18;
    // Below this diagonal, in pixels, a graphic shows no handles.
    static constexpr double kSmallestGraphic = 20;

    CHandleHelper();
    ~CHandleHelper() override = default;

    void Initialise(const rad2d::Application& objApplication,
                    const rad2d::GeometryServices& objGeometrySvcs);
    void Terminate();
    // Builds the handle sets of an object; Failed when a host call's failure (reported) left the
    // sets part-made.
    Outcome InitialiseActiveObject(const platform::ObjectPtr& objObject, const bool& bReadOnly,
                                   const platform::ObjectPtr& oGlue = nullptr);
    // SelectHandleObject calls this before it runs select for a new object, and also when the
    // selection becomes empty. Giving the same object again skips it, unless the object is to be
    // taken anew.
    void TerminateActiveObject();
    // Called when the state is activated and again before each search, so that the search uses the
    // tolerance of the window active at that moment.
    void Activate(const rad2d::SheetWindow& objActiveWindow);
    void DeActivate();
    // Handle positions depend on the window, so a state calls this at each display, before
    // DisplayAllHandles, and not just once per object.
    void UpdateHandles(const std::shared_ptr<AppServices>& oAppSrv,
                       const platform::ObjectPtr& objObject);
    void DisplayAllHandles();
    // ShowHandles calls this before it looks at the object, so a missing or too small object
    // leaves no earlier handles on screen.
    void ClearDisplay();
    // The state clears its record before the call and reads the identifier and graphic from it
    // only when the answer is true.
    bool LocateHandle(double CursorPointX, double CursorPointY, handleInfo& Handle);
    // The index is a handle identifier, as FetchHandle passes it, not a position in one of the
    // tables.
    void GetHandle(const int32_t& index, handleInfo& Handle);
    bool GraphicTooSmallForHandles(const rad2d::SheetWindow& objSheetWindow,
                                   const platform::ObjectPtr& objGraphic);
    void ClearHandleInfo(handleInfo& Handle);

    // What the tables hold, for diagnostics.
    int32_t NextStdHandle() const noexcept { return m_lNextStdHandle; }
    int16_t ParamHandleCount() const noexcept { return m_nParamHandleCount; }
    int16_t LeaderHandleCount() const noexcept { return m_nLeaderHandleCount; }
    int32_t LeaderHandleUBound() const noexcept { return m_lLeaderHandleUBound; }
    double LocateToleranceSquared() const noexcept { return m_dLocateTolSquared; }

    std::string DescribeSelf() const override { return "CHandleHelper"; }

  private:
    struct Point {
        double x = 0.0;
        double y = 0.0;
    };
    using Corners = GeometryServices::Corners;

    // Building the handle sets.
    void EmptyTables();
    void ResetLeaderHandles();
    void GrowLeaderHandles();
    void SetStdHandle(int32_t id, int32_t type, enumPositionType position,
                      enumHandleOperations operation);
    void DetermineSymbolHandles();
    void DetermineReadOnlySymbolHandles();
    void DetermineLabelHandles();
    void DetermineParameterHandles(const platform::ObjectPtr& objSymbol);
    void AddLeaderHandle(int32_t lLeaderId, int32_t lVertexIndex, enumPositionType position,
                         enumHandleOperations operation, double x, double y);

    // Positions.
    void ComputeHandlePoints(const platform::ObjectPtr& objObject, Corners& corners, Point& centre,
                             Point& origin);
    void UpdateHandlePositions(const rad2d::SheetWindow& window, const Corners& corners,
                               const Point& centre, const Point& origin);
    void UpdateStdHandlePositions(const rad2d::SheetWindow& window, const Corners& corners,
                                  const Point& centre, const Point& origin);
    void UpdateParameterHandlePositions(const Corners& corners);
    void UpdateLeaderHandles(const rad2d::SheetWindow& objSheetWindow);
    void AddLeaderHandles(int32_t lLeaderId, const rad2d::LineString2d& leader);
    bool GetRotateHandlePosition(const rad2d::SheetWindow& window, const Point& centre,
                                 const Point& middle, double offset, Point& handle);
    bool GetMirrorHandlePosition(const rad2d::SheetWindow& window, const Point& centre,
                                 const Point& upperRight, const Point& upperLeft,
                                 const Point& rightMiddle, double offset, Point& handle);

    // Location and drawing.
    double CalcHandleLocateToleranceSquared(const rad2d::SheetWindow& window);
    bool InTolerance(double x1, double y1, double x2, double y2);
    double DistBetweenPointsSquared(double x1, double y1, double x2, double y2);
    // Taking a pointer and a count lets one routine serve both the fixed arrays and the leader
    // vector; count must not exceed the records that exist.
    bool LocateIn(const handleInfo* records, size_t count, std::string_view procedure, double x,
                  double y, handleInfo& Handle);
    void DisplayHandlesOf(const handleInfo* records, size_t count, std::string_view procedure,
                          bool asLeaderHandles);

    int32_t m_lNextStdHandle = 0;
    std::array<handleInfo, 7> m_aStdHandles{};
    int16_t m_nParamHandleCount = 0;
    std::array<handleInfo, 4> m_aParamHandles{};
    // Starts at 32 while the vector's own initialiser gives it no elements, so this bound alone
    // does not prove that a record exists.
    int32_t m_lLeaderHandleUBound = kLeaderTableStart;
    int16_t m_nLeaderHandleCount = 0;
    std::vector<handleInfo> m_aLeaderHandles;
    rad2d::GeometryServices m_oGeometrySvcs;
    rad2d::DynamicsDisplay m_oHandleDisplay;
    rad2d::DynamicsDisplay m_oSecondDisplay;
    // Separate from the manager that CHandleStateBase::LeaderOf makes for each call; the two share
    // no object.
    std::shared_ptr<CLeaderManager> m_oLeaderManager;
    // Kept squared so that it compares with a squared distance without a root: a tolerance of 3 is
    // held as 9, and a point 2 across and 2 up, at 8, lies within it.
    double m_dLocateTolSquared = 0.0;
};

}  // namespace orvex
