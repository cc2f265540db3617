// The handle manager: the handle sets of each kind of object, their positions in the window,
// the drawing of the handles, the search for the handle under the pointer and the fetch by
// identifier.
#include "command/handle_helper.h"

#include <gtest/gtest.h>

#include <ostream>

#include <tuple>

#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;

// The literal is rounded, so a symbol turned by it gets corners a hair away from whole numbers.
// Positions of turned symbols are therefore compared within a tolerance, while unturned ones can
// be compared exactly.
constexpr double kQuarterTurn = 3.14159265358979 / 2;

// A record as (id, kind, position, operation).
using Row = std::tuple<int, int, int, int>;

// Gives the tests one sheet in one active window and a helper that is initialised but not
// activated, so its locate tolerance is still zero. A test first calls InitialiseActiveObject,
// which builds the records, and then Update, which computes their points and builds the leader
// handles. Identifiers 1 to 7 belong to standard handles, 8 to 11 to parameter handles, and 12
// upwards to leader handles.
class HandleTest : public CommandFixture {
  protected:
    void SetUp() override {
        document = world.AddDocument("Handles");
        sheet = world.AddSheet(document, "Handles-1");
        window = world.AddWindow(sheet);  // one model unit a pixel; pixel y = -model y
        world.SetActiveWindow(window);
        // Counted in pixels, and taken up by the helper in Activate. Tests that leave Activate out
        // search with no tolerance at all.
        world.SetCursorTolerance(5);
        services = NewServices();
        helper = std::make_shared<CHandleHelper>();
        // Without this call the helper has neither displays nor a leader manager;
        // BeforeInitialiseThereAreNoDisplaysAndNoLeaderManager shows what is then reported.
        helper->Initialise(services->App(), services->GeometryServices());
    }
    // A 20 by 20 symbol about (100, -100).
    std::shared_ptr<host::Symbol2d> Big(host::SymbolOptions options = {}) {
        // Origin, scale and proxy type are overwritten whatever the caller passed; the other
        // options, such as angle and parameters, are kept. Ten units either way from the origin
        // put the unturned corners at x 90 and 110 and at y -110 and -90.
        options.origin = {100, -100};
        options.scale = 20;
        options.proxyType = 1;
        // The counter gives each symbol of a test its own name: Big1, Big2 and so on.
        return world.AddSymbol(sheet, "Big" + std::to_string(++made), options);
    }
    // Starts from a fresh record for each fetch, because a miss changes nothing but HandleId,
    // which becomes -1. A reused record would show the fields of the handle fetched before.
    handleInfo Get(int32_t id) const {
        handleInfo record;
        helper->GetHandle(id, record);
        return record;
    }
    // Collects the handles that exist and skips the misses, so a range wider than the expected set
    // also proves that nothing lies beyond it. Rows(1, 40) on a plain symbol returns seven rows
    // and so shows that 8 to 40 are unused.
    std::vector<Row> Rows(int32_t from, int32_t to) const {
        std::vector<Row> rows;
        for (int32_t id = from; id <= to; ++id) {
            const handleInfo h = Get(id);
            if (h.HandleId != -1) {
                rows.emplace_back(h.HandleId, h.handleType, h.hndlPositionType,
                                  h.hndlOperationType);
            }
        }
        return rows;
    }
    // Does not tell a miss from a hit: an identifier without a handle gives the coordinates of a
    // fresh record. Use it for identifiers known to exist.
    std::pair<double, double> At(int32_t id) const {
        const handleInfo h = Get(id);
        return {h.modelX, h.modelY};
    }
    void Update(const platform::ObjectPtr& object) { helper->UpdateHandles(services, object); }

    std::shared_ptr<host::Document> document;
    std::shared_ptr<host::Sheet> sheet;
    std::shared_ptr<host::SheetWindow> window;
    std::shared_ptr<AppServices> services;
    std::shared_ptr<CHandleHelper> helper;
    int made = 0;
};

// The standard and parameter records exist as soon as the object is initialised, so the symbol
// needs no Update here. Leader handles come with Update, which is why the label gets one.
TEST_F(HandleTest, EachKindOfObjectGetsItsHandleSet) {
    const auto symbol = Big();
    helper->InitialiseActiveObject(symbol, false);
    EXPECT_EQ(Rows(1, 40), (std::vector<Row>{{1, 7, posAnchor, hndlAnchor},
                                             {2, 3, posOuterRight, hndlRotate},
                                             {3, 7, posOuterTopRight, hndlMirror},
                                             {4, 1, posTopLeft, hndlScale},
                                             {5, 1, posTopRight, hndlScale},
                                             {6, 1, posBottomLeft, hndlScale},
                                             {7, 1, posBottomRight, hndlScale}}));
    // Initialising again replaces the set without a Terminate in between. Identifiers are given
    // out afresh: without the rotate and mirror handles, the top left corner moves from 4 to 2.
    helper->InitialiseActiveObject(symbol, true);
    EXPECT_EQ(Rows(1, 40), (std::vector<Row>{{1, 1, posAnchor, hndlnoMode},
                                             {2, 1, posTopLeft, hndlnoMode},
                                             {3, 1, posTopRight, hndlnoMode},
                                             {4, 1, posBottomLeft, hndlnoMode},
                                             {5, 1, posBottomRight, hndlnoMode}}));
    const auto label = world.AddSmartLabel(sheet, "L", {.leaders = {{{0, 0}, {5, 5}}}});
    // The order matters: the read-only pass runs second, so leader handles left over from the
    // editable pass would show up in its count.
    for (const bool readOnly : {false, true}) {
        helper->InitialiseActiveObject(label, readOnly);
        Update(label);
        const std::vector<Row> labelSet = {{1, 7, posAnchor, hndlAnchor},
                                           {2, 0, posTopLeft, hndlnoMode},
                                           {3, 0, posTopRight, hndlnoMode},
                                           {4, 0, posBottomLeft, hndlnoMode},
                                           {5, 0, posBottomRight, hndlnoMode}};
        // A read-only label's leaders are not bound: no leader handles, also after the set
        // of an editable label.
        EXPECT_EQ(Rows(1, 11), labelSet);
        // A leader of two vertices gives three handles: its start, its end and the insertion point
        // between them.
        EXPECT_EQ(helper->LeaderHandleCount(), readOnly ? 0 : 3);
    }
    // An object that is neither symbol nor label gets an empty set, and this is no error. The
    // records of the label before it must not remain visible.
    helper->InitialiseActiveObject(Object("Pipe"), false);
    EXPECT_TRUE(Rows(1, 40).empty());
    EXPECT_TRUE(world.Reports().empty());
}

// One symbol's parameter names in their order, the handles expected at identifiers 8 to 11, and
// whether the scan is expected to end in an error report.
struct ParameterCase {
    const char* name;
    std::vector<const char*> parameters;
    std::vector<Row> handles;
    bool reported;
};

// Names the case in test output.
void PrintTo(const ParameterCase& c, std::ostream* out) {
    *out << c.name;
}

// Inherits the fixture as well, so each case runs with its own sheet, window and helper.
class ParameterTest : public HandleTest, public ::testing::WithParamInterface<ParameterCase> {};

// Reads the handles straight after initialising: which parameters get one is settled there, and
// their points do not matter here.
TEST_P(ParameterTest, ParameterHandlesFollowTheSymbolsParameterOrder) {
    host::SymbolOptions options;
    for (const char* parameter : GetParam().parameters) {
        options.parameters.emplace_back(parameter, 1.0);
    }
    helper->InitialiseActiveObject(Big(options), false);
    EXPECT_EQ(Rows(8, 11), GetParam().handles);
    EXPECT_EQ(world.Reports().size(), GetParam().reported ? 1u : 0u);
    if (GetParam().reported) {
        EXPECT_EQ(world.Reports()[0].number, 9);
        EXPECT_EQ(world.Reports()[0].procedure, "CHandleHelper::DetermineParameterHandles");
    }
}

// Identifiers follow the order of the matching names and are not tied to a side: Top is 8 in
// AllFour but 9 in BottomThenTop. Width matches nothing and uses up no identifier, so Left after
// it gets 9, not 10. Names must match exactly, down to letter case and a trailing space. There is
// room for four; the fifth match is reported once, the scan ends there and the four handles
// already made stay.
INSTANTIATE_TEST_SUITE_P(
    Names, ParameterTest,
    ::testing::Values(
        ParameterCase{"None", {}, {}, false},
        ParameterCase{"AllFour",
                      {"Top", "Right", "Left", "Bottom"},
                      {{8, 3, posTop, hndlParamModify},
                       {9, 3, posRight, hndlParamModify},
                       {10, 3, posLeft, hndlParamModify},
                       {11, 3, posBottom, hndlParamModify}},
                      false},
        ParameterCase{"BottomThenTop",
                      {"Bottom", "Top"},
                      {{8, 3, posBottom, hndlParamModify}, {9, 3, posTop, hndlParamModify}},
                      false},
        ParameterCase{"OthersUseNoIdentifier",
                      {"Right", "Width", "Left"},
                      {{8, 3, posRight, hndlParamModify}, {9, 3, posLeft, hndlParamModify}},
                      false},
        ParameterCase{"LetterCaseCounts", {"top", "RIGHT", "Left "}, {}, false},
        ParameterCase{"AFifthMatchStopsTheScan",
                      {"Top", "Right", "Left", "Bottom", "Top", "Right"},
                      {{8, 3, posTop, hndlParamModify},
                       {9, 3, posRight, hndlParamModify},
                       {10, 3, posLeft, hndlParamModify},
                       {11, 3, posBottom, hndlParamModify}},
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

// With the origin at (100, -100) and half a side of 10, x is 90, 100 or 110 and y is -90, -100 or
// -110. Model y grows upwards, so the top edge is at -90. These numbers are whole, hence the exact
// comparison.
TEST_F(HandleTest, StandardAndParameterHandlesStandOnTheObject) {
    host::SymbolOptions options;
    options.parameters = {{"Top", 1}, {"Right", 1}, {"Left", 1}, {"Bottom", 1}};
    const auto symbol = Big(options);
    helper->InitialiseActiveObject(symbol, false);
    Update(symbol);
    EXPECT_EQ(At(1), std::make_pair(100.0, -100.0));   // the anchor on the origin
    EXPECT_EQ(At(4), std::make_pair(90.0, -90.0));     // top left
    EXPECT_EQ(At(5), std::make_pair(110.0, -90.0));    // top right
    EXPECT_EQ(At(6), std::make_pair(90.0, -110.0));    // bottom left
    EXPECT_EQ(At(7), std::make_pair(110.0, -110.0));   // bottom right
    EXPECT_EQ(At(8), std::make_pair(100.0, -90.0));    // Top
    EXPECT_EQ(At(9), std::make_pair(110.0, -100.0));   // Right
    EXPECT_EQ(At(10), std::make_pair(90.0, -100.0));   // Left
    EXPECT_EQ(At(11), std::make_pair(100.0, -110.0));  // Bottom
    EXPECT_TRUE(world.Reports().empty());
}

// The distance is fixed in pixels and converted to model units on each axis. At one unit a pixel,
// rotate stands at x 110 + 18 = 128 and mirror at y -90 + 18 = -72. With the scaled axes these
// become 110 + 18 * 0.5 = 119 and -90 + 18 * 2 = -54. The corner handles do not depend on the
// view. In the turned case the symbol's own bottom left corner, (-10, -10) from the origin, swings
// to (10, -10), which is (110, -110).
TEST_F(HandleTest, RotateAndMirrorHandlesStandEighteenPixelsOut) {
    struct Case {
        const char* what;
        host::WindowView view;
        double angle;
        std::pair<double, double> rotate;
        std::pair<double, double> mirror;
        std::pair<double, double> bottomLeft;
    };
    const Case cases[] = {
        {"unturned", {}, 0, {128, -100}, {128, -72}, {90, -110}},
        // A quarter turn: the outer handles take the model's right edge and top corner, the
        // corner handles keep the symbol's own corners.
        {"turned", {}, kQuarterTurn, {128, -100}, {128, -72}, {110, -110}},
        // Half a model unit a pixel across, two up: the points stay 18 pixels out.
        {"scaled axes", {.scaleX = 0.5, .scaleY = 2}, 0, {119, -100}, {119, -54}, {90, -110}},
    };
    for (const Case& c : cases) {
        // Must come before Update, which works out the outer points from the view in force at that
        // moment. The cases share one window, so each sets its view anew.
        window->SetView(c.view);
        host::SymbolOptions options;
        options.angle = c.angle;
        const auto symbol = Big(options);
        helper->InitialiseActiveObject(symbol, false);
        Update(symbol);
        // Allows for the rounded quarter turn and for the division and multiplication by the
        // scales.
        const auto near = [](std::pair<double, double> a, std::pair<double, double> b) {
            return std::abs(a.first - b.first) < 1e-9 && std::abs(a.second - b.second) < 1e-9;
        };
        EXPECT_TRUE(near(At(2), c.rotate))
            << c.what << " rotate " << At(2).first << ", " << At(2).second;
        EXPECT_TRUE(near(At(3), c.mirror))
            << c.what << " mirror " << At(3).first << ", " << At(3).second;
        EXPECT_TRUE(near(At(6), c.bottomLeft)) << c.what;
    }
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

// A leader of n vertices gives 2n - 1 handles, and one without vertices gives none: 5 + 3 + 1 + 0
// = 9, identifiers 12 to 20. From the second vertex on, the vertex handle comes first and then the
// insertion handle of the segment that ends there.
TEST_F(HandleTest, LeaderHandlesComeLeaderByLeaderVertexByVertex) {
    const auto label = world.AddSmartLabel(
        sheet, "L", {.leaders = {{{0, 0}, {10, 0}, {10, 10}}, {{20, 0}, {30, 0}}, {{40, 0}}, {}}});
    helper->InitialiseActiveObject(label, false);
    // Drops the calls made while initialising, so that the count below covers the walk in Update
    // alone.
    world.ClearJournal();
    Update(label);
    // Each leader's vertex count is read once for the walk and once more at every vertex after
    // the first (the test for the last one): 3 + 2 + 1 + 1 reads for these four leaders.
    size_t countReads = 0;
    for (const auto& entry : world.Journal()) {
        countReads += entry.find(".VertexCount") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(countReads, 7u);
    EXPECT_EQ(Rows(12, 40), (std::vector<Row>{{12, 3, posStartVertex, hndlMoveLeaderVertex},
                                              {13, 3, posMidVertex, hndlMoveLeaderVertex},
                                              {14, 5, posMidVertex, hndlInsertLeaderVertex},
                                              {15, 3, posEndVertex, hndlMoveLeaderVertex},
                                              {16, 5, posMidVertex, hndlInsertLeaderVertex},
                                              {17, 3, posStartVertex, hndlMoveLeaderVertex},
                                              {18, 3, posEndVertex, hndlMoveLeaderVertex},
                                              {19, 5, posMidVertex, hndlInsertLeaderVertex},
                                              {20, 3, posStartVertex, hndlMoveLeaderVertex}}));
    // The insertion handle carries the index of the vertex that ends its segment. Handle 16 lies
    // between vertices 2 and 3 of the first leader, (10, 0) and (10, 10), hence index 3 and the
    // point (10, 5). Leaders and vertices count from 1; a handle that belongs to no leader, such
    // as the anchor, has leader identifier 0.
    const handleInfo insert = Get(16);
    EXPECT_EQ(insert.lLeaderId, 1);
    EXPECT_EQ(insert.lVertexIndex, 3);
    EXPECT_EQ(At(16), std::make_pair(10.0, 5.0));
    const handleInfo second = Get(19);
    EXPECT_EQ(second.lLeaderId, 2);
    EXPECT_EQ(second.lVertexIndex, 2);
    EXPECT_EQ(Get(20).lLeaderId, 3);
    EXPECT_EQ(Get(1).lLeaderId, 0);
}

// Each leader's identifier is its place in the one walk over the label's leaders: each leader is
// read once. A leader the label lists twice keeps the identifier of its first place.
TEST_F(HandleTest, EachLeaderIsReadOnceAndALeaderListedTwiceKeepsItsFirstIdentifier) {
    const auto label =
        world.AddSmartLabel(sheet, "L", {.leaders = {{{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}}});
    // The list now has three places for two leaders. The third place is read like the others and
    // gets three handles of its own, but they carry identifier 1, not 3.
    label->ListLeaderAgain(label->Leaders()[0]);
    helper->InitialiseActiveObject(label, false);
    world.ClearJournal();
    Update(label);
    size_t leaderReads = 0;
    for (const auto& entry : world.Journal()) {
        leaderReads += entry.starts_with("SmartLabel.LeaderLine(") ? 1 : 0;
    }
    EXPECT_EQ(leaderReads, 3u);
    std::vector<int32_t> ids;
    for (int32_t id = 12; id < 12 + helper->LeaderHandleCount(); ++id) {
        ids.push_back(Get(id).lLeaderId);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 1, 1, 2, 2, 2, 1, 1, 1}));
}

// The upper bound is inclusive. The table starts as 12 to 32, and 41 handles fill it exactly to 52
// after one growth, so the last slot must be usable without growing again. One more handle, 53,
// takes it to 72.
TEST_F(HandleTest, TheLeaderTableGrowsByTwentyAndStartsAgainAtEachRebuild) {
    std::vector<host::Point> many;
    for (int i = 0; i < 21; ++i) {
        many.push_back({static_cast<double>(i), 0});
    }
    // 21 vertices give 41 handles: identifiers 12 to 52.
    const auto label = world.AddSmartLabel(sheet, "L", {.leaders = {many}});
    helper->InitialiseActiveObject(label, false);
    EXPECT_EQ(helper->LeaderHandleUBound(), 32);
    Update(label);
    EXPECT_EQ(helper->LeaderHandleCount(), 41);
    EXPECT_EQ(helper->LeaderHandleUBound(), 52);
    EXPECT_EQ(Get(52).HandleId, 52);
    world.AddLeader(label, {{0, 1}});  // the 42nd handle, identifier 53
    Update(label);
    EXPECT_EQ(helper->LeaderHandleUBound(), 72);
    // The added leader's single vertex is a start vertex, which shows that the walk began a new
    // leader instead of carrying on the long one.
    EXPECT_EQ(Get(53).hndlPositionType, posStartVertex);
    helper->TerminateActiveObject();
    EXPECT_EQ(helper->LeaderHandleUBound(), 32);
}

// The test never turns the trace on. Initialising adds no entry of its own, so two updates leave
// exactly two.
TEST_F(HandleTest, EveryRebuildOfTheLeaderHandlesIsTracedWhateverTheSwitch) {
    const auto label = world.AddSmartLabel(sheet, "L");
    helper->InitialiseActiveObject(label, false);
    Update(label);
    Update(label);
    EXPECT_EQ(world.Traces(),
              std::vector<std::string>(
                  2, "CHandleHelper:UpdateLeaderHandles(objSheetWindow As RAD2D.SheetWindow)"));
}

TEST_F(HandleTest, TheFirstHandleInToleranceIsFound) {
    // A symbol whose origin is its own bottom-left corner: the anchor and a corner share it.
    const auto corner =
        world.AddSymbol(sheet, "Corner", {.origin = {0, 0}, .range = {{0, 0}, {20, 20}}});
    // Handles 1 and 6 now both lie at (0, 0). The search runs in the order of the identifiers, so
    // the anchor wins.
    helper->InitialiseActiveObject(corner, false);
    Update(corner);
    helper->Activate(rad2d::SheetWindow(window));
    // The tolerance is the diagonal of 5 by 5 pixels: squared, 50.
    EXPECT_EQ(helper->LocateToleranceSquared(), 50);
    handleInfo found;
    EXPECT_TRUE(helper->LocateHandle(0, 0, found));
    EXPECT_EQ(found.HandleId, 1);
    // 25 + 25 = 50 equals the squared tolerance and still counts as a hit. With 5.001 the sum is
    // about 50.01 and the search misses, which also sets the identifier of the passed record to
    // -1.
    EXPECT_TRUE(helper->LocateHandle(5, 5, found));  // exactly at the tolerance
    EXPECT_EQ(found.HandleId, 1);
    EXPECT_FALSE(helper->LocateHandle(5, 5.001, found));
    EXPECT_EQ(found.HandleId, -1);
}

TEST_F(HandleTest, AnInertHandleLetsTheSearchGoOnToTheLeaderHandles) {
    // The label's bottom-left corner (inert) and its leader's first vertex share a point.
    const auto label = world.AddSmartLabel(sheet, "L",
                                           {.origin = {20, 20},
                                            .range = host::Box{{0, 0}, {40, 40}},
                                            .leaders = {{{0, 0}, {-20, 0}}}});
    helper->InitialiseActiveObject(label, false);
    Update(label);
    helper->Activate(rad2d::SheetWindow(window));
    handleInfo found;
    // Both points are at squared distance 0.5, well inside the tolerance. The corner comes first
    // in the search but has no operation, so it cannot end it.
    EXPECT_TRUE(helper->LocateHandle(0.5, 0.5, found));
    EXPECT_EQ(found.HandleId, 12);
    // Over an inert corner alone: not found, but the record still holds the corner.
    EXPECT_FALSE(helper->LocateHandle(40, 40, found));
    // After a failed search, go by the return value or by HandleId. The other fields may describe
    // an inert handle that was passed over, here the top right corner.
    EXPECT_EQ(found.HandleId, -1);
    EXPECT_EQ(found.hndlPositionType, posTopRight);
    EXPECT_EQ(found.hndlOperationType, hndlnoMode);
}

// The tolerance is zero until Activate is given a window, and a distance of zero is still within
// it. Activating with an empty window leaves it at zero and reports nothing.
TEST_F(HandleTest, WithoutActivateOnlyAnExactPointIsAHit) {
    const auto symbol = Big();
    helper->InitialiseActiveObject(symbol, false);
    Update(symbol);
    handleInfo found;
    EXPECT_TRUE(helper->LocateHandle(90, -110, found));
    EXPECT_EQ(found.HandleId, 6);
    EXPECT_FALSE(helper->LocateHandle(90.01, -110, found));
    helper->Activate({});
    EXPECT_EQ(helper->LocateToleranceSquared(), 0);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(HandleTest, FetchingAnIdentifierOutsideTheSetFindsNothing) {
    host::SymbolOptions options;
    options.parameters = {{"Top", 1}, {"Right", 1}, {"Left", 1}};
    const auto label = world.AddSmartLabel(sheet, "L", {.leaders = {{{0, 0}}}});
    // The misses, in order: two identifiers below the first; one past the label's five standard
    // handles; the first leader handle, which does not exist before an Update; and the fourth
    // parameter handle of a symbol with three.
    const std::vector<std::pair<platform::ObjectPtr, int32_t>> misses = {
        {label, 0}, {label, -1}, {label, 6}, {label, 12}, {Big(options), 11}};
    for (const auto& [object, id] : misses) {
        helper->InitialiseActiveObject(object, false);
        handleInfo record;
        // Marker values that show a miss writes HandleId and leaves the rest of the caller's
        // record as it was.
        record.modelX = 4.25;
        record.hndlOperationType = hndlScale;
        helper->GetHandle(id, record);
        EXPECT_EQ(record.HandleId, -1) << id;
        EXPECT_EQ(record.modelX, 4.25);
        EXPECT_EQ(record.hndlOperationType, hndlScale);
    }
}

// Neither ending the active object nor building the next set resets the points, so handle 2 still
// stands where the first symbol's update put it. Positions are valid only after an UpdateHandles
// for the current object.
TEST_F(HandleTest, ARecordBuiltAgainKeepsItsPointUntilTheNextUpdate) {
    const auto first = Big();
    helper->InitialiseActiveObject(first, false);
    Update(first);
    const auto rotate = At(2);
    host::SymbolOptions far;
    far.origin = {0, 0};
    helper->TerminateActiveObject();
    helper->InitialiseActiveObject(world.AddSymbol(sheet, "Far", far), false);
    EXPECT_EQ(At(2), rotate);
}

TEST_F(HandleTest, TheAnchorTakesTheOriginAlsoInAnEmptySet) {
    // A set that could not be built is empty; its position computation still places the anchor
    // record, which the next set keeps until its own first computation.
    host::SymbolOptions options;
    options.origin = {7, 8};
    const auto symbol = world.AddSymbol(sheet, "Unread", options);
    // Makes the read of the symbol's type fail once, during the next initialisation. The later Big
    // symbol is read normally and gets its full set.
    world.FailMember("Symbol2d.Type");
    helper->InitialiseActiveObject(symbol, false);
    EXPECT_TRUE(Rows(1, 11).empty());
    Update(symbol);
    helper->InitialiseActiveObject(Big(), false);
    // Big has its origin at (100, -100), but no update has run for it, so the anchor still shows
    // the unread symbol's (7, 8).
    EXPECT_EQ(At(1), std::make_pair(7.0, 8.0));
}

TEST_F(HandleTest, TheHandlesAreDrawnLeaderParameterThenStandard) {
    host::SymbolOptions options;
    options.parameters = {{"Top", 1}};
    const auto symbol = Big(options);
    const auto label =
        world.AddSmartLabel(sheet, "L", {.held = {symbol}, .leaders = {{{0, 0}, {4, 0}}}});
    // The symbol is the active object and the label comes along as the third argument, so one set
    // holds the symbol's standard and parameter handles together with the label's leader handles.
    helper->InitialiseActiveObject(symbol, false, label);
    Update(symbol);
    helper->ClearDisplay();
    helper->DisplayAllHandles();
    const auto& displays = world.DynamicsDisplays();
    ASSERT_GE(displays.size(), 2u);
    // The last two displays are the helper's: the handles go into the earlier one, while the last
    // one is shown but stays empty.
    const auto& drawn = displays[displays.size() - 2];
    std::vector<int32_t> kinds;
    for (const auto& handle : drawn->Handles()) {
        kinds.push_back(handle.kind);
    }
    // Three leader handles, all of kind 3; one parameter handle; seven standard handles.
    EXPECT_EQ(kinds, (std::vector<int32_t>{3, 3, 3, 3, 7, 3, 7, 1, 1, 1, 1}));
    EXPECT_EQ(drawn->Handles()[2].at, (host::Point{2, 0}));
    EXPECT_TRUE(drawn->Shown());
    EXPECT_TRUE(displays.back()->Shown());
    EXPECT_TRUE(displays.back()->Handles().empty());

    helper->ClearDisplay();
    EXPECT_TRUE(drawn->Handles().empty());
    // The tables keep their records: the handles are still found.
    handleInfo found;
    // The helper was not activated, so this hit needs the exact point of the leader's end vertex.
    EXPECT_TRUE(helper->LocateHandle(4, 0, found));
    EXPECT_EQ(found.hndlPositionType, posEndVertex);
}

TEST_F(HandleTest, AFailingHandleIsReportedAndTheOthersAreStillDrawn) {
    const auto symbol = Big();
    helper->InitialiseActiveObject(symbol, false);
    Update(symbol);
    // The third of the seven standard handles fails to be added, which leaves six. The first
    // Display call fails as well, and the other display must still be shown. Each failure is
    // reported once, under the procedure it happened in.
    world.FailMember("DynamicsDisplay.AddHandle", 3);
    world.FailMember("DynamicsDisplay.Display", 1);
    helper->DisplayAllHandles();
    const auto& displays = world.DynamicsDisplays();
    EXPECT_EQ(displays[displays.size() - 2]->Handles().size(), 6u);
    EXPECT_TRUE(displays.back()->Shown());
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 CHandleHelper:DisplayStdHandles",
                                                      "440 CHandleHelper:DisplayAllHandles"}));
}

// The size is the diagonal of the range in pixels, and 20 itself is large enough. A range of 0 by
// 19 measures 19 and is too small; 12 by 16 measures the root of 144 + 256, exactly 20, although
// neither side reaches 20. An object that is neither symbol nor label counts as too small.
TEST_F(HandleTest, AGraphicUnderTwentyPixelsAcrossIsTooSmall) {
    const rad2d::SheetWindow sheetWindow(window);
    const auto small = world.AddSmartLabel(sheet, "Small", {.range = host::Box{{0, 0}, {0, 19}}});
    const auto enough =
        world.AddSmartLabel(sheet, "Enough", {.range = host::Box{{0, 0}, {12, 16}}});
    EXPECT_TRUE(helper->GraphicTooSmallForHandles(sheetWindow, small));
    EXPECT_FALSE(helper->GraphicTooSmallForHandles(sheetWindow, enough));
    // A symbol: its range in the model, whatever its turn.
    host::SymbolOptions options;
    options.angle = kQuarterTurn;
    EXPECT_FALSE(helper->GraphicTooSmallForHandles(sheetWindow, Big(options)));
    EXPECT_TRUE(helper->GraphicTooSmallForHandles(sheetWindow, Object("Pump")));
    // When the conversion to pixels fails, the answer is false along with a report, even for the
    // label that was found too small above.
    world.FailMember("SheetWindow.ModelToWindow");
    EXPECT_FALSE(helper->GraphicTooSmallForHandles(sheetWindow, small));
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 CHandlehelper::GraphicTooSmall"});
}

TEST_F(HandleTest, AClearedRecordIsInert) {
    // Each field checked below starts with a value other than its cleared one. A cleared record
    // has identifier 0, whereas a failed fetch or search gives -1.
    handleInfo record{12, 5, posEndVertex, hndlMoveLeaderVertex, 1, 2, 3, 4};
    helper->ClearHandleInfo(record);
    EXPECT_EQ(record.HandleId, 0);
    EXPECT_EQ(record.handleType, 0);
    EXPECT_EQ(record.hndlPositionType, posAnchor);
    EXPECT_EQ(record.hndlOperationType, hndlnoMode);
    EXPECT_EQ(record.modelX, 0);
    EXPECT_EQ(record.lLeaderId, 0);
    EXPECT_EQ(record.lVertexIndex, 0);
}

// No call may throw once the helper is terminated. Initialising and updating report what they
// miss, while drawing, clearing, searching, fetching and activating do nothing visible and add no
// report. The size check answers that the graphic is too small.
TEST_F(HandleTest, AfterTerminateEveryMemberIsSafe) {
    const auto label = world.AddSmartLabel(sheet, "L", {.leaders = {{{0, 0}}}});
    helper->InitialiseActiveObject(label, false);
    helper->Terminate();
    helper->InitialiseActiveObject(label, false);
    helper->UpdateHandles(services, label);
    helper->DisplayAllHandles();
    helper->ClearDisplay();
    handleInfo found;
    EXPECT_FALSE(helper->LocateHandle(0, 0, found));
    helper->GetHandle(1, found);
    EXPECT_EQ(found.HandleId, -1);
    helper->Activate(rad2d::SheetWindow(window));
    EXPECT_TRUE(helper->GraphicTooSmallForHandles(rad2d::SheetWindow(window), label));
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"91 CHandleHelper::InitialiseActiveObject",
                                                      "91 Orvex.ucModify:CalcSmartLabelCorners",
                                                      "91 CHandleHelper:UpdateLeaderHandles"}));
}

TEST_F(HandleTest, BeforeInitialiseThereAreNoDisplaysAndNoLeaderManager) {
    auto fresh = std::make_shared<CHandleHelper>();
    fresh->InitialiseActiveObject(world.AddSmartLabel(sheet, "L"), false);
    fresh->InitialiseActiveObject(Big(), false);
    // The next free identifier after the symbol's seven standard handles. The failed label before
    // it has not used any up, and the symbol's set is built in full without the displays.
    EXPECT_EQ(fresh->NextStdHandle(), 8);
    fresh->DisplayAllHandles();
    // Displays it never made hold nothing to clear.
    EXPECT_NO_THROW(fresh->ClearDisplay());
    const auto reports = ReportList();
    // Stops the test before the indexing below if there are too few reports. The second entry
    // already comes from the drawing, which shows that initialising the symbol reported nothing.
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports[0], "91 CHandleHelper::InitialiseActiveObject");
    EXPECT_EQ(reports[1], "91 CHandleHelper:DisplayStdHandles");
}

}  // namespace
}  // namespace orvex
