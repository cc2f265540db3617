#include "services/resources.h"

#include <cstdlib>
#include <functional>

#include "platform/error.h"
#include "platform/os.h"

namespace orvex {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kLightGrey = 0xC0C0C0;
constexpr uint32_t kDarkRed = 0xC00000;
constexpr int32_t kResourceNotFound = 326;

// A diagonal cross of two strokes on a white ground, 16 x 15 pixels, the strokes in the fill
// colour and edged in dark red.
platform::Bitmap Cross(int32_t id, uint32_t fill) {
    platform::Bitmap bitmap{id, 16, 15, 24, {}};
    for (int32_t y = 0; y < bitmap.height; ++y) {
        for (int32_t x = 0; x < bitmap.width; ++x) {
            // Distances, in pixels along a row, from the two diagonals.
            const int32_t down = std::abs(x - y);
            const int32_t up = std::abs(x - (bitmap.height - 1 - y));
            const int32_t nearest = down < up ? down : up;
            bitmap.pixels.push_back(nearest == 0 ? fill : nearest == 1 ? kDarkRed : kWhite);
        }
    }
    return bitmap;
}

// A small green disc with a black rim in the middle of a white square of 48 x 48 pixels, in
// 16 colours.
platform::Bitmap CentreMarker(int32_t id) {
    constexpr uint32_t kGreen = 0x00FF00;
    constexpr uint32_t kBlack = 0x000000;
    platform::Bitmap bitmap{id, 48, 48, 4, {}};
    for (int32_t y = 0; y < bitmap.height; ++y) {
        for (int32_t x = 0; x < bitmap.width; ++x) {
            // Squared distance from the middle, in half pixels.
            const int32_t dx = 2 * x + 1 - bitmap.width;
            const int32_t dy = 2 * y + 1 - bitmap.height;
            const int32_t squared = dx * dx + dy * dy;
            bitmap.pixels.push_back(squared <= 14 * 14   ? kGreen
                                    : squared <= 18 * 18 ? kBlack
                                                         : kWhite);
        }
    }
    return bitmap;
}

// A snap glyph, 16 x 15 pixels, 1 bit per pixel: black where the shape holds, white elsewhere.
platform::Bitmap Glyph(int32_t id, const std::function<bool(int32_t x, int32_t y)>& black) {
    constexpr uint32_t kBlack = 0x000000;
    platform::Bitmap bitmap{id, 16, 15, 1, {}};
    for (int32_t y = 0; y < bitmap.height; ++y) {
        for (int32_t x = 0; x < bitmap.width; ++x) {
            bitmap.pixels.push_back(black(x, y) ? kBlack : kWhite);
        }
    }
    return bitmap;
}

// A bar from 0 to last along one axis, solid in its middle and dotted over its four end pixels.
bool DottedBar(int32_t along, int32_t last) {
    const int32_t fromEnd = along < last - along ? along : last - along;
    return fromEnd >= 4 || fromEnd % 2 == 0;
}

// An arrow pointing down to the left at a mark on a horizontal line.
bool PointGlyph(int32_t x, int32_t y) {
    constexpr int32_t kLine = 13;
    constexpr int32_t kMark = 4;
    if (y == kLine || (x == kMark && y >= kLine - 2 && y <= kLine + 1)) {
        return true;
    }
    // The shaft from the top right to the tip at (kMark + 2, kLine - 3), and its head.
    constexpr int32_t kTipX = kMark + 2;
    constexpr int32_t kTipY = kLine - 3;
    const bool shaft = x >= kTipX && y <= kTipY && x - kTipX == kTipY - y;
    const bool head = (y == kTipY && x >= kTipX && x <= kTipX + 3) ||
                      (x == kTipX && y <= kTipY && y >= kTipY - 3);
    return shaft || head;
}

}  // namespace

platform::Bitmap ResourceBitmap(int32_t id) {
    switch (id) {
        case kBitmapDeleteActive:
            return Cross(id, kRed);
        case kBitmapDeleteInactive:
            return Cross(id, kLightGrey);
        case kBitmapCentreMarker:
            return CentreMarker(id);
        case kBitmapSnapPoint:
            return Glyph(id, PointGlyph);
        case kBitmapSnapHorizontal:
            return Glyph(id, [](int32_t x, int32_t y) { return y == 7 && DottedBar(x, 15); });
        case kBitmapSnapVertical:
            return Glyph(id, [](int32_t x, int32_t y) { return x == 7 && DottedBar(y, 14); });
        default:
            platform::Raise(kResourceNotFound,
                            "Resource with identifier '" + std::to_string(id) + "' not found");
    }
}

platform::ObjectPtr LoadResPicture(int32_t id) {
    return platform::System().LoadPicture(ResourceBitmap(id));
}

}  // namespace orvex
