// The library's bitmap resources: each bitmap by number, and its loading as a picture.
#include "services/resources.h"

#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "platform/error.h"

namespace orvex {
namespace {

// The error number a call raises; 0 when it raises none.
int32_t ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Error& error) {
        return error.Number();
    }
    return 0;
}

struct Pixel {
    int32_t x;
    int32_t y;
    uint32_t colour;
};

struct BitmapCase {
    int32_t id;
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    std::vector<Pixel> pixels;
};

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

const BitmapCase kBitmaps[] = {
    {kBitmapCentreMarker, 48, 48, 4, {{24, 24, 0x00FF00}, {24, 16, kBlack}, {0, 0, kWhite}}},
    {kBitmapDeleteActive, 16, 15, 24, {{0, 0, 0xFF0000}, {1, 0, 0xC00000}, {7, 0, kWhite}}},
    {kBitmapDeleteInactive, 16, 15, 24, {{0, 0, 0xC0C0C0}, {1, 0, 0xC00000}, {7, 0, kWhite}}},
    // The arrow's tip above the mark on the line.
    {kBitmapSnapPoint,
     16,
     15,
     1,
     {{0, 13, kBlack}, {4, 11, kBlack}, {6, 10, kBlack}, {9, 7, kBlack}, {0, 0, kWhite}}},
    // Solid in the middle, dotted at the ends.
    {kBitmapSnapHorizontal,
     16,
     15,
     1,
     {{0, 7, kBlack},
      {1, 7, kWhite},
      {7, 7, kBlack},
      {14, 7, kWhite},
      {15, 7, kBlack},
      {7, 6, kWhite}}},
    {kBitmapSnapVertical,
     16,
     15,
     1,
     {{7, 0, kBlack},
      {7, 1, kWhite},
      {7, 7, kBlack},
      {7, 13, kWhite},
      {7, 14, kBlack},
      {6, 7, kWhite}}},
    // A symbol with its handles: a handle on a corner, the edge, the inside, the anchor.
    {kBitmapToolbox,
     16,
     15,
     4,
     {{0, 0, 0xC0C0C0}, {1, 1, kBlack}, {8, 3, kBlack}, {6, 5, kWhite}, {7, 7, 0x0000FF}}},
};

TEST(ResourceBitmap, EachBitmapHasItsSizeDepthAndPixels) {
    for (const BitmapCase& c : kBitmaps) {
        SCOPED_TRACE(c.id);
        const platform::Bitmap bitmap = ResourceBitmap(c.id);
        EXPECT_EQ(bitmap.id, c.id);
        EXPECT_EQ(bitmap.width, c.width);
        EXPECT_EQ(bitmap.height, c.height);
        EXPECT_EQ(bitmap.bitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(bitmap.pixels.size(), static_cast<size_t>(c.width * c.height));
        for (const Pixel& pixel : c.pixels) {
            EXPECT_EQ(bitmap.At(pixel.x, pixel.y), pixel.colour) << pixel.x << ", " << pixel.y;
        }
    }
}

TEST(ResourceBitmap, OtherNumbersAreNotFound) {
    for (const int32_t id : {0, 105, 108, 112, 29999}) {
        EXPECT_EQ(ErrorOf([id] { ResourceBitmap(id); }), 326) << id;
    }
    EXPECT_EQ(ErrorOf([] { ResourceBitmap("QV111ORVEX.CMDNOTHING"); }), 326);
}

// The library holds each bitmap under its number or its name: the ones the system loads, the
// control's toolbox picture and the leader-line commands' two pictures.
TEST(ResourceBitmap, TheLibraryListsEachBitmapByNumberAndName) {
    std::vector<std::string> listed;
    for (const platform::Bitmap& bitmap : ResourceBitmaps()) {
        listed.push_back((bitmap.name.empty() ? std::to_string(bitmap.id) : bitmap.name) + " " +
                         std::to_string(bitmap.width) + " x " + std::to_string(bitmap.height) +
                         " " + std::to_string(1 << bitmap.bitsPerPixel));
    }
    const std::vector<std::string> expected = {"104 48 x 48 16",
                                               "106 16 x 15 16777216",
                                               "107 16 x 15 16777216",
                                               "109 16 x 15 2",
                                               "110 16 x 15 2",
                                               "111 16 x 15 2",
                                               "30000 16 x 15 16",
                                               "QV111ORVEX.CMDADDLEADER 16 x 16 16",
                                               "QV111ORVEX.CMDDELETELEADER 16 x 16 16"};
    EXPECT_EQ(listed, expected);
}

// The two named pictures are the leader-line buttons' pictures: a label box with a leader line,
// and the same crossed out in red.
TEST(ResourceBitmap, TheLeaderPicturesShowALabelWithALeaderAndTheSameCrossedOut) {
    const platform::Bitmap add = ResourceBitmap(kBitmapAddLeader);
    const platform::Bitmap remove = ResourceBitmap(kBitmapDeleteLeader);
    EXPECT_EQ(add.At(2, 10), kWhite);     // inside the label box
    EXPECT_EQ(add.At(0, 8), kBlack);      // its edge
    EXPECT_EQ(add.At(8, 10), kBlack);     // the leader line
    EXPECT_EQ(add.At(13, 3), 0x800000u);  // a vertex mark
    EXPECT_EQ(add.At(2, 2), 0xC0C0C0u);   // the ground
    EXPECT_EQ(remove.At(2, 2), 0xFF0000u);
    EXPECT_EQ(remove.At(13, 2), 0xFF0000u);
    size_t differing = 0;
    for (size_t i = 0; i < add.pixels.size(); ++i) {
        differing += add.pixels[i] != remove.pixels[i];
    }
    EXPECT_EQ(differing, 24u) << "only the cross differs";
}

TEST(LoadResPicture, LoadsEachBitmapThroughTheSystemAndRefusesOtherNumbers) {
    host::World world;
    for (const BitmapCase& c : kBitmaps) {
        world.ClearJournal();
        const auto picture = std::dynamic_pointer_cast<platform::Picture>(LoadResPicture(c.id));
        ASSERT_NE(picture, nullptr) << c.id;
        EXPECT_EQ(picture->DescribeSelf(), "Picture " + std::to_string(c.id) + " (" +
                                               std::to_string(c.width) + " x " +
                                               std::to_string(c.height) + ")");
        EXPECT_EQ(picture->Image().pixels, ResourceBitmap(c.id).pixels);
        EXPECT_EQ(world.Journal(),
                  std::vector<std::string>{"OS.LoadPicture(" + std::to_string(c.id) + ")"});
    }
    world.ClearJournal();
    EXPECT_EQ(ErrorOf([] { LoadResPicture(108); }), 326);
    EXPECT_TRUE(world.Journal().empty()) << "a number without a bitmap loads nothing";

    world.FailMember("OS.LoadPicture");
    EXPECT_NE(ErrorOf([] { LoadResPicture(kBitmapSnapPoint); }), 0);
    EXPECT_EQ(ErrorOf([] { LoadResPicture(kBitmapSnapHorizontal); }), 0);
}

}  // namespace
}  // namespace orvex
