#include "command/button_pictures.h"

#include <array>
#include <string_view>

namespace orvex {

namespace {

constexpr int32_t kSide = 16;

// One letter a pixel: '.' light grey (masked), 'w' white, 'k' black, 'm' dark red, 'r' red.
constexpr std::array<std::string_view, kSide> kAddLeader = {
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

// OLE colours (0x00BBGGRR) of the standard palette entries the pictures use.
uint32_t Colour(char letter) {
    switch (letter) {
        case 'w':
            return 0xFFFFFF;
        case 'k':
            return 0x000000;
        case 'm':
            return 0x000080;
        case 'r':
            return 0x0000FF;
        default:
            return kPictureMaskColour;
    }
}

platform::ButtonPicture Picture(bool crossed) {
    platform::ButtonPicture picture;
    picture.width = kSide;
    picture.height = kSide;
    picture.masked = true;
    picture.maskColour = kPictureMaskColour;
    picture.pixels.reserve(static_cast<size_t>(kSide * kSide));
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            // The cross runs corner to corner over the middle twelve pixels.
            const bool cross = crossed && x >= 2 && x <= 13 && (x == y || x == kSide - 1 - y);
            picture.pixels.push_back(
                cross ? Colour('r')
                      : Colour(kAddLeader[static_cast<size_t>(y)][static_cast<size_t>(x)]));
        }
    }
    return picture;
}

}  // namespace

platform::ButtonPicture AddLeaderPicture() {
    return Picture(false);
}

platform::ButtonPicture DeleteLeaderPicture() {
    return Picture(true);
}

}  // namespace orvex
