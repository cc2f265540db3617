#include "services/resources.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/os.h"

namespace orvex {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kLightGrey = 0xC0C0C0;
constexpr uint32_t kDarkRed = 0xC00000;
// The dark red of the standard 16-colour palette.
constexpr uint32_t kMaroon = 0x800000;
constexpr int32_t kResourceNotFound = 326;

// A bitmap of its size and depth, each pixel painted the colour it has there, row by row from
// the top.
platform::Bitmap Painted(platform::Bitmap bitmap,
                         const std::function<uint32_t(int32_t x, int32_t y)>& colourAt) {
    bitmap.pixels.reserve(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height));
    for (int32_t y = 0; y < bitmap.height; ++y) {
        for (int32_t x = 0; x < bitmap.width; ++x) {
            bitmap.pixels.push_back(colourAt(x, y));
        }
    }
    return bitmap;
}

// A diagonal cross of two strokes on a white ground, 16 x 15 pixels, the strokes in the fill
// colour and edged in dark red.
platform::Bitmap Cross(int32_t id, uint32_t fill) {
    constexpr int32_t kHeight = 15;
    return Painted({id, 16, kHeight, 24, {}}, [fill](int32_t x, int32_t y) {
        // Distances, in pixels along a row, from the two diagonals.
        const int32_t down = std::abs(x - y);
        const int32_t up = std::abs(x - (kHeight - 1 - y));
        const int32_t nearest = down < up ? down : up;
        return nearest == 0 ? fill : nearest == 1 ? kDarkRed : kWhite;
    });
}

// A small green disc with a black rim in the middle of a white square of 48 x 48 pixels, in
// 16 colours.
platform::Bitmap CentreMarker(int32_t id) {
    constexpr uint32_t kGreen = 0x00FF00;
    constexpr int32_t kSide = 48;
    return Painted({id, kSide, kSide, 4, {}}, [](int32_t x, int32_t y) {
        // Squared distance from the middle, in half pixels.
        const int32_t dx = 2 * x + 1 - kSide;
        const int32_t dy = 2 * y + 1 - kSide;
        const int32_t squared = dx * dx + dy * dy;
        return squared <= 14 * 14 ? kGreen : squared <= 18 * 18 ? kBlack : kWhite;
    });
}

// A snap glyph, 16 x 15 pixels, 1 bit per pixel: black where the shape holds, white elsewhere.
platform::Bitmap Glyph(int32_t id, const std::function<bool(int32_t x, int32_t y)>& black) {
    return Painted({id, 16, 15, 1, {}},
                   [&](int32_t x, int32_t y) { return black(x, y) ? kBlack : kWhite; });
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

// The leader-line commands' picture without its cross, one letter a pixel: '.' the ground,
// 'w' white, 'k' black, 'm' dark red.
constexpr std::array<std::string_view, kLeaderArtSide> kLeaderArt = {
    "................",  //
    "................",  //
    "............mmm.",  //
    "............mmm.",  //
    "............mmm.",  //
    ".............k..",  //
    ".............k..",  //
    ".............k..",  //
    "kkkkk........k..",  //
    "kwwwk.......mmm.",  //
    "kwwwkkkkkkkkmmm.",  //
    "kwwwk.......mmm.",  //
    "kkkkk...........",  //
    "................",  //
    "................",  //
    "................",  //
};

// A leader-line command's picture in 16 colours on the light grey of a button face.
platform::Bitmap LeaderPicture(std::string_view name, bool crossed) {
    return Painted({0, kLeaderArtSide, kLeaderArtSide, 4, {}, std::string(name)},
                   [crossed](int32_t x, int32_t y) {
                       switch (LeaderPicturePixel(x, y, crossed)) {
                           case LeaderArt::White:
                               return kWhite;
                           case LeaderArt::Black:
                               return kBlack;
                           case LeaderArt::DarkRed:
                               return kMaroon;
                           case LeaderArt::Red:
                               return kRed;
                           case LeaderArt::Ground:
                               break;
                       }
                       return kLightGrey;
                   });
}

// The control's mark: a selected symbol, a white square edged in black, with a black handle on
// each corner and a blue anchor in its middle, on light grey; 16 x 15 pixels, 16 colours.
platform::Bitmap Toolbox(int32_t id) {
    constexpr uint32_t kBlue = 0x0000FF;
    return Painted({id, 16, 15, 4, {}}, [](int32_t x, int32_t y) {
        const bool inside = x >= 3 && x <= 12 && y >= 3 && y <= 11;
        const bool edge = inside && (x == 3 || x == 12 || y == 3 || y == 11);
        const bool handle =
            (x <= 4 || x >= 11) && (y <= 4 || y >= 10) && x >= 1 && x <= 14 && y >= 1 && y <= 13;
        const bool anchor = x >= 7 && x <= 8 && y >= 6 && y <= 8;
        return handle ? kBlack : anchor ? kBlue : edge ? kBlack : inside ? kWhite : kLightGrey;
    });
}

[[noreturn]] void NotFound(std::string_view what) {
    platform::Raise(kResourceNotFound,
                    "Resource with identifier '" + std::string(what) + "' not found");
}

}  // namespace

LeaderArt LeaderPicturePixel(int32_t x, int32_t y, bool crossed) {
    if (x < 0 || y < 0 || x >= kLeaderArtSide || y >= kLeaderArtSide) {
        return LeaderArt::Ground;
    }
    if (crossed && x >= 2 && x <= 13 && (x == y || x == kLeaderArtSide - 1 - y)) {
        return LeaderArt::Red;
    }
    switch (kLeaderArt[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
        case 'w':
            return LeaderArt::White;
        case 'k':
            return LeaderArt::Black;
        case 'm':
            return LeaderArt::DarkRed;
        default:
            return LeaderArt::Ground;
    }
}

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
        case kBitmapToolbox:
            return Toolbox(id);
        default:
            NotFound(std::to_string(id));
    }
}

platform::Bitmap ResourceBitmap(std::string_view name) {
    if (name == kBitmapAddLeader) {
        return LeaderPicture(name, false);
    }
    if (name == kBitmapDeleteLeader) {
        return LeaderPicture(name, true);
    }
    NotFound(name);
}

std::vector<platform::Bitmap> ResourceBitmaps() {
    std::vector<platform::Bitmap> all;
    for (const int32_t id :
         {kBitmapCentreMarker, kBitmapDeleteActive, kBitmapDeleteInactive, kBitmapSnapPoint,
          kBitmapSnapHorizontal, kBitmapSnapVertical, kBitmapToolbox}) {
        all.push_back(ResourceBitmap(id));
    }
    for (const std::string_view name : {kBitmapAddLeader, kBitmapDeleteLeader}) {
        all.push_back(ResourceBitmap(name));
    }
    return all;
}

platform::ObjectPtr LoadResPicture(int32_t id) {
    return platform::System().LoadPicture(ResourceBitmap(id));
}

}  // namespace orvex
