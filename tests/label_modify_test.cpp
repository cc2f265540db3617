// One smart label selected, through the control: the handles of the label and its leader line,
// what the pointer shows over each, and how a press starts the label drag.
#include "label/modify_label_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "label/drag_label_state.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;
using ::testing::ElementsAre;

// Flag: origin (110, 50), extent (104, 46)-(116, 54), one leader (110, 46)-(116, 41); in W1 (0.5
// model units a pixel) the locate tolerance is 3.54. Its handles: 1 the anchor, 2 to 5 the inert
// corners, 12 and 13 the leader's vertices, 14 the insert handle at (113, 43.5).
class LabelModifyTest : public CommandFixture {
  protected:
    void SetUp() override {
        user.StartCommand();
        user.Select({Object("Flag")});
        user.DisplayHandles();
        world.ClearReports();
    }
    std::shared_ptr<CModifyLabelState> LabelState() const {
        return std::dynamic_pointer_cast<CModifyLabelState>(Current());
    }
    std::shared_ptr<CDragLabelState> DragState() const {
        return std::dynamic_pointer_cast<CDragLabelState>(Current());
    }
    std::string Feedback() const {
        return std::to_string(Mouse().mousePointer) + " \"" + Mouse().cursorCaption + "\" \"" +
               world.StatusBar() + "\"";
    }
    // The display the current label state's handle manager draws in (the first of its two,
    // the last two made).
    std::shared_ptr<host::DynamicsDisplay> HandleDisplay() const {
        const auto& displays = world.DynamicsDisplays();
        return displays.at(displays.size() - 2);
    }
};

TEST_F(LabelModifyTest, TheLabelShowsItsAnchorCornersAndLeaderHandles) {
    ASSERT_TRUE(LabelState());
    EXPECT_FALSE(world.EventHandler());
    EXPECT_EQ(HandleDisplay()->Handles(), (std::vector<host::DisplayedHandle>{{3, {110, 46}},
                                                                              {3, {116, 41}},
                                                                              {3, {113, 43.5}},
                                                                              {7, {110, 50}},
                                                                              {0, {104, 54}},
                                                                              {0, {116, 54}},
                                                                              {0, {104, 46}},
                                                                              {0, {116, 46}}}));

    // A label without leaders has the anchor and the corners only.
    user.Select({Object("Memo")});
    ASSERT_TRUE(LabelState());
    user.DisplayHandles();
    EXPECT_EQ(HandleDisplay()->Handles().size(), 5u);

    // A label too small in the window shows none.
    const auto sheet = scene.windows.at("W1")->ShownSheet();
    const auto dot = world.AddSmartLabel(
        sheet, "Dot", {.proxyType = 5, .id = "9001", .range = host::Box{{0, 0}, {2, 2}}});
    user.Select({dot});
    user.DisplayHandles();
    EXPECT_TRUE(HandleDisplay()->Handles().empty());

    // The hand-over switches the event handler back.
    user.ClearSelection();
    EXPECT_EQ(CurrentClass(), "CInitialState");
    EXPECT_TRUE(world.EventHandler());
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(LabelModifyTest, ThePointerTellsWhatEachHandleDoes) {
    struct Case {
        double x, y;
        int32_t handle;
        std::string feedback;
    };
    const Case cases[] = {
        {110, 50, 1, "15 \"Label Modify - Move\" \"Drag handle to Move Label\""},
        {110.5, 45.5, 12,
         "2 \"Label Modify - Move leader line vertex\" \"Drag handle to move vertex\""},
        {113, 43.5, 14,
         "2 \"Label Modify - Insert leader line vertex\" \"Drag handle to insert a new vertex\""},
    };
    for (const Case& c : cases) {
        const auto hovered = user.Hover(c.x, c.y);
        EXPECT_EQ(hovered.located.handleId, c.handle);
        EXPECT_EQ(hovered.located.graphic, Object("Flag"));
        EXPECT_FALSE(hovered.useDefault);
        EXPECT_EQ(Feedback(), c.feedback) << c.handle;
    }
    // LocateHandle clears the prompt also over a handle; the cursor puts it back.
    EXPECT_EQ(world.StatusBarHistory().end()[-2], "");

    // An inert corner is no hit, and asked for its pointer it leaves everything as it was.
    const auto corner = user.LocateHandle(104, 54);
    EXPECT_EQ(corner.handleId, 0);
    EXPECT_FALSE(corner.graphic);
    const std::string before = Mouse().cursorCaption;
    EXPECT_FALSE(user.UpdateHandleCursor(Object("Flag"), 2, true));
    EXPECT_EQ(Mouse().cursorCaption, before);
    EXPECT_EQ(Mouse().mousePointer, 2);
    EXPECT_EQ(world.StatusBar(), "");
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(LabelModifyTest, APressOnAHandleStartsWhatTheHandleDoes) {
    // The anchor: a drag gripping the anchor's point.
    EXPECT_TRUE(user.BeforeHandleModified(Object("Flag"), 1, false));
    ASSERT_TRUE(DragState());
    EXPECT_EQ(DragState()->ReferenceX(), 110);
    EXPECT_EQ(DragState()->ReferenceY(), 50);
    EXPECT_EQ(DragState()->SelectedObject(), Object("Flag"));
    user.MouseUp(1, 0, 110, 50);
    ASSERT_TRUE(LabelState());

    // An inert corner: not taken, and the press that follows drags from the press point.
    EXPECT_FALSE(user.BeforeHandleModified(Object("Flag"), 2, true));
    ASSERT_TRUE(LabelState());
    user.MouseDown(1, 0, 104, 54);
    ASSERT_TRUE(DragState());
    EXPECT_EQ(DragState()->ReferenceX(), 104);
    user.MouseUp(1, 0, 104, 54);

    // A leader handle: a move handle and an insert handle start the vertex edit, which gives
    // the label state back when it ends.
    for (const int32_t handle : {12, 14}) {
        EXPECT_TRUE(user.BeforeHandleModified(Object("Flag"), handle, false));
        EXPECT_EQ(CurrentClass(), "CMoveLeaderVertex");
        user.MouseDown(1, 0, 110, 46);
        user.MouseUp(1, 0, 110, 46);
        EXPECT_TRUE(LabelState());
    }
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(LabelModifyTest, APressAwayFromTheHandlesDragsTheLabelARightClickOpensTheMenu) {
    user.MouseDown(2, 0, 107, 52);
    EXPECT_TRUE(LabelState());
    user.MouseUp(2, 0, 107, 52);
    EXPECT_THAT(world.ContextMenuStarts(), ElementsAre("QV380Quessel.ContextMenu"));
    user.MouseUp(1, 0, 107, 52);
    EXPECT_EQ(world.ContextMenuStarts().size(), 1u);

    user.MouseDown(1, 0, 107, 52);
    ASSERT_TRUE(DragState());
    EXPECT_EQ(DragState()->ReferenceX(), 107);
    EXPECT_EQ(DragState()->ReferenceY(), 52);
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(LabelModifyTest, ThePressThatSelectsTheLabelAlwaysDrags) {
    // On a leader handle: the drag grips the handle's point.
    const auto onHandle = user.LocateHandleOnInitialSelection(113, 44);
    ASSERT_TRUE(DragState());
    EXPECT_EQ(onHandle.graphic, Object("Flag"));
    EXPECT_EQ(onHandle.handleId, 14);
    EXPECT_EQ(DragState()->ReferenceX(), 113);
    EXPECT_EQ(DragState()->ReferenceY(), 43.5);
    user.MouseUp(1, 0, 0, 0);

    // Away from the handles (the point neither snapped nor replaced): the press point.
    const auto away = user.LocateHandleOnInitialSelection(107.3, 52.6);
    ASSERT_TRUE(DragState());
    EXPECT_EQ(away.graphic, Object("Flag"));
    EXPECT_EQ(away.handleId, 0);
    EXPECT_EQ(DragState()->ReferenceX(), 107.3);
    EXPECT_EQ(DragState()->ReferenceY(), 52.6);
}

TEST_F(LabelModifyTest, RefusalsAndFailuresLeaveTheLabelStateCurrent) {
    user.MouseDrag(1, 0, 107, 52, 1);
    EXPECT_TRUE(LabelState());
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].number, 999);
    EXPECT_EQ(world.Reports()[0].description,
              "Invalid event MouseDrag for state CModifyLabelState");

    world.ClearReports();
    // The drag state cannot start, nor once more at once.
    world.FailMember("Application.HighlightSet", 0);
    EXPECT_TRUE(user.BeforeHandleModified(Object("Flag"), 1, false));
    EXPECT_TRUE(LabelState());
    EXPECT_THAT(
        ReportList(),
        ElementsAre("440 CDragLabelState::Initialise", "9992 CModifyLabelState::BeginDrag",
                    "440 CDragLabelState::Initialise", "9992 CModifyLabelState::BeginDrag"));
    EXPECT_EQ(world.Reports()[1].description, "Cannot initialise CDragLabelState object");
    // The mouse settings the failed drag made are back.
    EXPECT_FALSE(Mouse().dragEvents);
}

TEST_F(LabelModifyTest, TheSameLabelKeepsItsHandlesNoLabelDropsThem) {
    const auto state = LabelState();
    ASSERT_TRUE(state);
    world.ClearJournal();
    state->SelectedObject(Object("Flag"));
    EXPECT_EQ(world.FindPrefix("SmartLabel."), host::World::kNotFound);
    EXPECT_EQ(state->HandleHelper()->NextStdHandle(), 6);
    state->SelectedObject(nullptr);
    EXPECT_FALSE(state->SelectedObject());
    user.DisplayHandles();
    EXPECT_TRUE(HandleDisplay()->Handles().empty());
}

TEST_F(LabelModifyTest, AFactoryThatGivesNoStateLeavesAFreshInitialState) {
    world.FailMember("IQVDocument.IsReadOnly", 1);
    world.FailMember("IQVDocument.IsReadOnly", 2);
    user.Select({Object("Pump")});
    EXPECT_EQ(CurrentClass(), "CInitialState");
    EXPECT_TRUE(world.EventHandler());
    EXPECT_THAT(ReportList(),
                ElementsAre("440 NewStateForActiveDocument", "440 NewStateForActiveDocument"));
    // It follows the next selection.
    user.Select({Object("Memo")});
    EXPECT_TRUE(LabelState());
}

}  // namespace
}  // namespace orvex
