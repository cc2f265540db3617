// A form's controls as a collection, each with a font, without one, or with one that refuses a
// new character set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch.h"
#include "scene.h"

namespace {

using host_test::ErrorOf;
using platform::Dispatch;
using platform::Member;
using platform::Variant;
using testing::ElementsAre;

constexpr int16_t kGreek = 161;

// What a walk over the controls does: every control's Font.Charset set, one error per control
// that fails.
std::vector<int32_t> SetCharsetEverywhere(const Dispatch& controls, int16_t charset) {
    // Holds one entry per control in collection order, with 0 where nothing failed, so a position
    // in the result identifies the control.
    std::vector<int32_t> errors;
    const int32_t count = controls.GetProperty(Member{"Count"}).ToI4();
    for (int32_t index = 1; index <= count; ++index) {
        // Item is called outside ErrorOf, so a failure here ends the walk instead of becoming an
        // entry.
        const Dispatch control = controls.CallMethod(Member{"Item"}, {index}).ToObject();
        // Fetching the font and setting its character set share one guard. A control without a
        // font fails at the first step, and the set is not tried.
        errors.push_back(ErrorOf([&] {
            const Dispatch font = control.GetProperty(Member{"Font"}).ToObject();
            font.PutProperty(Member{"Charset"}, charset);
        }));
    }
    return errors;
}

TEST(FormControls, SetsTheCharsetWhereAFontTakesIt) {
    host::World world;
    const auto controls = world.AddFormControls({
        {.name = "Caption"},
        {.name = "Frame", .hasFont = false},
        {.name = "Locked", .refusesCharset = true, .charset = 1},
        {.name = "List"},
    });
    // The frame without a font gives 438 and the refusing font gives 380; the walk still reaches
    // the control after each of them.
    const std::vector<int32_t> errors = SetCharsetEverywhere(Dispatch(controls), kGreek);
    EXPECT_THAT(errors, ElementsAre(0, 438, 380, 0));
    EXPECT_THAT(controls->Charsets(),
                ElementsAre(std::optional<int16_t>(kGreek), std::nullopt, std::optional<int16_t>(1),
                            std::optional<int16_t>(kGreek)));
    EXPECT_THAT(controls->ControlAt(1)->Font()->CharsetHistory(), ElementsAre(kGreek));
    // The frame leaves no FormControl.Font entry, while the refused set on the third control is
    // journaled like a successful one.
    EXPECT_THAT(world.Journal(),
                ElementsAre("Controls.Count", "Controls.Item(1)", "FormControl.Font",
                            "Font.Charset = 161", "Controls.Item(2)", "Controls.Item(3)",
                            "FormControl.Font", "Font.Charset = 161", "Controls.Item(4)",
                            "FormControl.Font", "Font.Charset = 161"));
}

TEST(FormControls, AControlKeepsOneFontAndItsCharsetIs16Bit) {
    host::World world;
    const auto controls = world.AddFormControls({{.name = "Caption"}});
    const Dispatch control(controls->ControlAt(1));
    EXPECT_EQ(control.GetProperty(Member{"Name"}), Variant("Caption"));
    const Dispatch font = control.GetProperty(Member{"Font"}).ToObject();
    // Reading Font twice must give the same object, or a character set written through one
    // reference would be missing from the next.
    EXPECT_EQ(control.GetProperty(Member{"Font"}).ToObject(), font.Get());
    EXPECT_EQ(font.GetProperty(Member{"Charset"}), Variant(int16_t{0}));
    // A 32-bit value is accepted when it fits and is stored as 16 bits, so it reads back as an
    // int16_t.
    font.PutProperty(Member{"Charset"}, int32_t{204});
    EXPECT_EQ(font.GetProperty(Member{"Charset"}), Variant(int16_t{204}));
    // 40000 is above 32767, the int16_t maximum, so the set fails with overflow, error 6, and 204
    // stays in place.
    EXPECT_EQ(ErrorOf([&] { font.PutProperty(Member{"Charset"}, int32_t{40000}); }), 6);
    EXPECT_EQ(controls->ControlAt(1)->Charset(), 204);
}

TEST(FormControls, ItemsCountFromOneAndARefusalCanBeChosen) {
    host::World world;
    const auto controls = world.AddFormControls(
        {{.name = "A"},
         {.name = "B", .refusesCharset = true, .refusal = platform::Error(440, "Refused")}});
    const Dispatch list(controls);
    EXPECT_EQ(list.GetProperty(Member{"Count"}), Variant(int32_t{2}));
    // With two controls the valid indexes are 1 and 2, so 0 and 3 are the nearest ones outside and
    // give error 9.
    for (const int32_t index : {0, 3}) {
        EXPECT_EQ(ErrorOf([&] { list.CallMethod(Member{"Item"}, {index}); }), 9) << index;
    }
    // The error passed as the refusal replaces the 380 a refusing font gives when none is chosen.
    EXPECT_THAT(SetCharsetEverywhere(Dispatch(controls), kGreek), ElementsAre(0, 440));
    EXPECT_EQ(world.AddFormControls({})->Items().size(), 0u);
}

}  // namespace
