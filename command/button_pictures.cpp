/*
 * Builds both button pictures pixel by pixel: the shared leader drawing tells which art stands at
 * a pixel, Colour maps it to an OLE colour, and the add and delete pictures differ only in the
 * crossed flag passed down.
 */
#include "command/button_pictures.h"

#include "services/resources.h"

namespace orvex {

namespace {

// OLE colours (0x00BBGGRR) of the standard palette entries the pictures use.
uint32_t Colour(LeaderArt art) {
    switch (art) {
        case LeaderArt::White:
            return 0xFFFFFF;
        case LeaderArt::Black:
            return 0x000000;
        case LeaderArt::DarkRed:
            return 0x000080;
        case LeaderArt::Red:
            return 0x0000FF;
        // Ground shares the mask colour below, which makes it the transparent part.
        case LeaderArt::Ground:
            break;
    }
    return kPictureMaskColour;
}

platform::ButtonPicture Picture(bool crossed) {
    platform::ButtonPicture picture;
    picture.width = kLeaderArtSide;
    picture.height = kLeaderArtSide;
    picture.masked = true;
    picture.maskColour = kPictureMaskColour;
    picture.pixels.reserve(static_cast<size_t>(kLeaderArtSide * kLeaderArtSide));
    // Rows run outside and columns inside, so pixel (x, y) lands at y * kLeaderArtSide + x.
    for (int32_t y = 0; y < kLeaderArtSide; ++y) {
        for (int32_t x = 0; x < kLeaderArtSide; ++x) {
            picture.pixels.push_back(Colour(LeaderPicturePixel(x, y, crossed)));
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
