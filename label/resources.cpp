#include "label/resources.h"

#include <cstdlib>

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

}  // namespace

platform::Bitmap ResourceBitmap(int32_t id) {
    switch (id) {
        case kBitmapDeleteActive:
            return Cross(id, kRed);
        case kBitmapDeleteInactive:
            return Cross(id, kLightGrey);
        default:
            platform::Raise(kResourceNotFound,
                            "Resource with identifier '" + std::to_string(id) + "' not found");
    }
}

platform::ObjectPtr LoadResPicture(int32_t id) {
    return platform::System().LoadPicture(ResourceBitmap(id));
}

}  // namespace orvex
