/*
 * Drives hidden forms, the leader target service and a few application calls through the platform
 * wrappers, then checks what the host world recorded. Each test builds its own Scene first and
 * compares the wrapper's answer with the world's. A form is reached through its wrapper while the
 * window behind it shows whether it is loaded, and the owner's event list ties the two together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/forms.h"
#include "platform/leader_target.h"
#include "platform/rad2d.h"
#include "scene.h"

namespace host_test {
namespace {

using platform::Args;
using platform::Member;
using platform::ObjectPtr;
using platform::Variant;
using ::testing::ElementsAre;

// An owner that records the form events and answers QueryUnload with a Cancel of its choice.
struct Owner : platform::FormEvents, platform::IgCommandEvents {
    // Kept in call order and compared as a whole, so an extra event fails the test just as a
    // missing one does.
    std::vector<std::string> events;
    int16_t cancel = 0;
    void Form_Load() override { events.push_back("Load"); }
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override {
        events.push_back("QueryUnload " + std::to_string(UnloadMode));
        // The answer goes back through the reference; 1 keeps the form loaded, 0 lets it go.
        Cancel = cancel;
    }
    void igCommand1_Initialize() override {}
    void igCommand1_Activate() override {}
    void igCommand1_Deactivate() override {}
    void igCommand1_Terminate() override {}
};

TEST(HiddenFormsTest, AFormLoadsWhenFirstReachedAndUnloadsUnlessItsOwnerCancels) {
    Scene s;
    const auto owner = std::make_shared<Owner>();
    const platform::HiddenForm made =
        platform::Forms().CreateHiddenForm({.name = "frmTest"}, owner, owner, {});
    // The last argument was empty, so there is no igMouse: Count below is 1 and asking for
    // igMouse1 raises 438.
    EXPECT_FALSE(made.igMouse);
    const auto window = s.world.HiddenForms().at(0);
    // Creating the form does not load it; the first Control call below does.
    EXPECT_FALSE(window->Loaded());
    const platform::Form form(made.window);
    EXPECT_EQ(form.Control("igCommand1"), made.igCommand);
    EXPECT_EQ(platform::Dispatch(form.Controls()).GetProperty(Member{"Count"}), Variant(1));
    EXPECT_THAT(owner->events, ElementsAre("Load"));
    EXPECT_EQ(window->LoadCount(), 1);
    EXPECT_EQ(ErrorOf([&] { form.Control("igMouse1"); }), 438);

    // The user closes it; the owner keeps it.
    owner->cancel = 1;
    EXPECT_FALSE(window->Unload(platform::vbFormControlMenu));
    EXPECT_TRUE(window->Loaded());
    owner->cancel = 0;
    form.Hide();
    form.Unload();
    EXPECT_FALSE(window->Loaded());
    EXPECT_EQ(window->HideCount(), 1);
    // The 0 is the refused close, passed as vbFormControlMenu; the 1 is the form's own Unload.
    EXPECT_THAT(owner->events, ElementsAre("Load", "QueryUnload 0", "QueryUnload 1"));
    // Unloaded, it asks nothing; reached again, it loads again.
    form.Unload();
    form.Control("igCommand1");
    EXPECT_THAT(owner->events, ElementsAre("Load", "QueryUnload 0", "QueryUnload 1", "Load"));
}

TEST(HiddenFormsTest, TheLeaderTargetServicePassesThroughUnlessGivenARule) {
    Scene s;
    ObjectPtr target = s.pump;
    platform::NewLeaderTargetService().PrepareTarget(target);
    EXPECT_EQ(target, ObjectPtr(s.pump));
    EXPECT_EQ(LastCall(s.world), "LeaderTargetService.PrepareTarget(<Symbol2d Pump>)");
    // The rule's result replaces the caller's target, here with null.
    s.world.SetLeaderTargetRule([](const ObjectPtr&) { return ObjectPtr(); });
    platform::NewLeaderTargetService().PrepareTarget(target);
    EXPECT_FALSE(target);
    EXPECT_EQ(s.world.LeaderTargetServicesMade(), 2);
    s.world.FailMember("LeaderTargetService.New");
    EXPECT_EQ(ErrorOf([] { platform::NewLeaderTargetService(); }), 440);
}

TEST(HiddenFormsTest, InteractiveApplicationNameAndPolylinesByPoints) {
    Scene s;
    const rad2d::Application app(s.world.DrawingApplication());
    EXPECT_TRUE(s.world.Interactive());
    app.Interactive(false);
    app.Interactive(true);
    EXPECT_THAT(s.world.InteractiveHistory(), ElementsAre(false, true));
    s.world.SetApplicationName("Works");
    EXPECT_EQ(s.world.ObjectModel()->ApplicationName(), "Works");

    const auto geometry = app.GeometryServices().CreateLineStringGeometry2d();
    // The array starts at 1 and holds six numbers, three points. Asking for two uses the first
    // four; asking for four would need eight and raises 9.
    platform::VariantArray points{
        1, {Variant(1.0), Variant(2.0), Variant(3.0), Variant(4.0), Variant(0.0), Variant(0.0)}};
    geometry.DefineByPoints(2, points);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    geometry.GetEndPoints(x1, y1, x2, y2);
    EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{1, 2, 3, 4}));
    // More points than the array holds; no array at all.
    EXPECT_EQ(ErrorOf([&] { geometry.DefineByPoints(4, points); }), 9);
    // Called by name so that a plain number can stand where the array belongs, which raises 13.
    EXPECT_EQ(ErrorOf([&] {
                  geometry.CallMethod(Member{"DefineByPoints"}, Args{2, Variant(1.0)});
              }),
              13);
}

}  // namespace
}  // namespace host_test
