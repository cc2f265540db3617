// The control's bitmaps, loaded by number through the control runtime.
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/dispatch.h"
#include "scene.h"

namespace {

using host_test::ErrorOf;
using host_test::Scene;

TEST(LoadResPicture, AnswersThePictureOfEachBitmapAndRefusesOtherNumbers) {
    Scene s;
    // The list leaves gaps at 105 and 108, and 108 is tried below as a number without a bitmap.
    for (const int32_t id : {104, 106, 107, 109, 110, 111}) {
        const platform::Dispatch picture(platform::Controls().LoadResPicture(id));
        EXPECT_EQ(picture.Get()->DescribeSelf(), "Picture " + std::to_string(id));
        EXPECT_EQ(picture.GetProperty(platform::Member{"Handle", 0}).ToI4(), id);
    }
    const platform::Dispatch glyph(platform::Controls().LoadResPicture(110));
    EXPECT_EQ(glyph.GetProperty(platform::Member{"Width"}).ToI4(), 16);
    EXPECT_EQ(glyph.GetProperty(platform::Member{"Height"}).ToI4(), 15);
    EXPECT_EQ(ErrorOf([] { platform::Controls().LoadResPicture(108); }), 326);

    // Dropping 109 makes a number that loaded a moment ago fail with 326, the same error as a
    // number without a bitmap. 110 must still load, which shows that the loss stays with the one
    // resource.
    s.world.DropResource(109);
    EXPECT_EQ(ErrorOf([] { platform::Controls().LoadResPicture(109); }), 326);
    EXPECT_EQ(ErrorOf([] { platform::Controls().LoadResPicture(110); }), 0);
}

}  // namespace
