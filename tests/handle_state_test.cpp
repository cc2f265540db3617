// What the states that show an object's handles make good after one failure: handle sets that
// could not be built as the object was given are built anew at the next event, a handle display
// that reported a failure is made once more before the next event that needs it, and a locate
// goes on when the window or the pointer's position cannot be read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;
using ::testing::IsEmpty;

class HandleStateTest : public CommandFixture {
  protected:
    void SetUp() override { user.StartCommand(); }

    std::shared_ptr<CStateBase> State() const {
        return std::dynamic_pointer_cast<CStateBase>(Current());
    }
    size_t Displays() const { return world.DynamicsDisplays().size(); }
    // The handles an object shows when nothing fails; the selection is cleared after.
    std::vector<host::DisplayedHandle> HandlesWithoutFault(const std::string& name) {
        const size_t from = Displays();
        user.Select({Object(name)});
        user.DisplayHandles();
        std::vector<host::DisplayedHandle> handles = ShownHandles(from);
        EXPECT_FALSE(handles.empty());
        user.Select({});
        return handles;
    }
    std::vector<std::string> TakeReports() {
        std::vector<std::string> reports = ReportList();
        world.ClearReports();
        return reports;
    }
};

// The handle sets are built from the object's type, which the factory has read twice before
// (nth counts the reads of the member in the selection). An arrow's sets are those of its glue
// label: without the glue (its parent could not be read) there are none to build.
// A take whose handle sets a host call's failure kept from being built is made once more at once:
// the handles the host asks for next are whole.
TEST_F(HandleStateTest, HandleSetsThatFailedToBuildAreBuiltAnewAtOnce) {
    struct Case {
        const char* name;
        const char* object;
        const char* state;
        const char* failing;
        size_t nth;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"Symbol",
         "Boiler",
         "CModifySymbolState",
         "Symbol2d.Type",
         3,
         {"440 CHandleHelper::InitialiseActiveObject"}},
        {"Label",
         "Flag",
         "CModifyLabelState",
         "SmartLabel.Type",
         3,
         {"440 CHandleHelper::InitialiseActiveObject"}},
        {"ArrowsGlue",
         "FlowArrow",
         "CModifyArrowState",
         "SmartLabel.Type",
         2,
         {"440 CHandleHelper::InitialiseActiveObject"}},
        // The parameter handles cannot be read: the symbol's sets are not whole either.
        {"SymbolsParameters",
         "Boiler",
         "CModifySymbolState",
         "Symbol2d.Parameters",
         1,
         {"440 CHandleHelper::DetermineParameterHandles"}},
        {"ArrowWithoutItsGlue",
         "FlowArrow",
         "CModifyArrowState",
         "SmartLabel.Type",
         1,
         {"440 ParentSmartLabel", "91 CHandleHelper::InitialiseActiveObject"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<host::DisplayedHandle> whole = HandlesWithoutFault(c.object);
        world.ClearReports();
        world.FailMember(c.failing, c.nth);
        const size_t from = Displays();
        user.Select({Object(c.object)});
        EXPECT_EQ(CurrentClass(), c.state);
        EXPECT_FALSE(ucModifyTestAccess::SetUpPending(*State()));
        EXPECT_EQ(TakeReports(), c.reports);

        // Only the take is made again: the state keeps the displays its Initialise made.
        user.DisplayHandles();
        EXPECT_EQ(Displays(), from + 2);
        EXPECT_EQ(CurrentClass(), c.state);
        EXPECT_FALSE(ucModifyTestAccess::SetUpPending(*State()));
        EXPECT_EQ(Current()->SelectedObject(), Object(c.object));
        EXPECT_EQ(ShownHandles(from), whole);
        EXPECT_THAT(TakeReports(), IsEmpty());
        user.Select({});
    }
}

// A corner computation that fails leaves the handles where no corner is. The next locate draws
// them again before it looks, so the pointer finds the scale handle at the corner (30, 70) and the
// press starts the scale; a redo that fails as well is not followed by a third attempt, and the
// host's next request draws them.
// A handle display that a host call's failure left part-made is made once more at once; when that
// fails too, once more at the next event that is no display, erase or selection event, before
// the event's own work, so that a press finds the handle the user sees; and when that fails as
// well, the next display request makes it.
TEST_F(HandleStateTest, AHandleDisplayThatFailedIsMadeAgainAtOnceThenBeforeTheNextLocate) {
    struct Case {
        const char* name;
        int failures;  // of the corners' read, one a display
    };
    for (const Case& c : {Case{"made again at once", 1}, Case{"made again at the next event", 2},
                          Case{"that fails too", 3}}) {
        SCOPED_TRACE(c.name);
        const std::vector<host::DisplayedHandle> whole = HandlesWithoutFault("Boiler");
        world.ClearReports();
        user.Select({Object("Boiler")});
        const size_t from = Displays() - 2;  // the symbol state's two displays
        for (int failure = 1; failure <= c.failures; ++failure) {
            world.FailMember("BoxGeometry2d.GetCorners", static_cast<size_t>(failure));
        }
        user.DisplayHandles();
        const std::vector<std::string> displayReports = TakeReports();
        EXPECT_FALSE(displayReports.empty());
        EXPECT_EQ(ShownHandles(from) == whole, c.failures == 1);

        world.ClearJournal();
        const host::Hovered hovered = user.Hover(30, 70);
        const size_t redrawn = world.Find("DynamicsDisplay.AddHandle(30, 70, 1)");
        if (c.failures == 1) {
            // Nothing is left to make good.
            EXPECT_EQ(world.FindPrefix("BoxGeometry2d.GetCorners"), host::World::kNotFound);
        } else if (c.failures == 2) {
            EXPECT_LT(redrawn, world.Find("Application.StatusBar = \"\""));
            EXPECT_EQ(ShownHandles(from), whole);
        } else {
            EXPECT_EQ(redrawn, host::World::kNotFound);
            EXPECT_FALSE(TakeReports().empty()) << "the redo reports as the display did";
            world.ClearJournal();
            user.Hover(30, 70);
            EXPECT_EQ(world.FindPrefix("BoxGeometry2d.GetCorners"), host::World::kNotFound);
            EXPECT_THAT(TakeReports(), IsEmpty());
            user.DisplayHandles();
            EXPECT_EQ(ShownHandles(from), whole);
        }
        if (c.failures < 3) {
            EXPECT_EQ(hovered.located.graphic, Object("Boiler"));
            EXPECT_EQ(hovered.located.handleId, 4);
            EXPECT_THAT(TakeReports(), IsEmpty());
            user.Press({30, 70});
            EXPECT_EQ(CurrentClass(), "CScaleSymbolState");
            user.ReleaseButton();
        }
        EXPECT_EQ(CurrentClass(), "CModifySymbolState");
        EXPECT_THAT(TakeReports(), IsEmpty());
        user.Select({});
    }
}

// The pointer rests on the anchor (40, 60) while the host asks at the scale corner (30, 70): the
// locate looks where the pointer is. When the window cannot be read for the handle manager's
// tolerance, the locate is reported and goes on with the tolerance it had; when it cannot be
// read for the pointer's position, the locate is reported and looks at the event's point.
TEST_F(HandleStateTest, ALocateGoesOnWhenTheWindowCannotBeRead) {
    struct Case {
        const char* name;
        size_t nth;  // of Application.ActiveWindow in the locate; 0: none fails
        int32_t handle;
        std::vector<std::string> reports;
    };
    user.Select({Object("Boiler")});
    user.DisplayHandles();
    user.Hover(40, 60);
    for (const Case& c :
         {Case{"nothing fails", 0, 1, {}},
          Case{"for the tolerance", 1, 1, {"440 CModifySymbolState::LocateHandle"}},
          Case{"for the pointer's position", 2, 4, {"440 CModifySymbolState::LocateHandle"}}}) {
        SCOPED_TRACE(c.name);
        world.ClearReports();
        if (c.nth != 0) {
            world.FailMember("Application.ActiveWindow", c.nth);
        }
        const host::HandleHit hit = user.LocateHandle(30, 70);
        EXPECT_EQ(hit.graphic, Object("Boiler"));
        EXPECT_EQ(hit.handleId, c.handle);
        EXPECT_EQ(ReportList(), c.reports);
        EXPECT_EQ(world.StatusBar(), "");
    }
}

}  // namespace
}  // namespace orvex
