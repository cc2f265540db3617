// The library's bitmap resources: those the system loads by number, the two pictures of the
// leader-line commands held by name, and the control's toolbox picture.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/picture.h"

namespace orvex {

// The marker on the centre of a rotation.
inline constexpr int32_t kBitmapCentreMarker = 104;
// The delete cursor: a red cross (106) over a leader line, a grey one (107) elsewhere.
inline constexpr int32_t kBitmapDeleteActive = 106;
inline constexpr int32_t kBitmapDeleteInactive = 107;
// The snap glyphs of a leader vertex: onto a point (109), a horizontal (110), a vertical (111).
inline constexpr int32_t kBitmapSnapPoint = 109;
inline constexpr int32_t kBitmapSnapHorizontal = 110;
inline constexpr int32_t kBitmapSnapVertical = 111;

// The control's picture in the host's toolbox: a selected symbol with its handles, 16 x 15
// pixels in 16 colours.
inline constexpr int32_t kBitmapToolbox = 30000;
// The pictures of the Add and Delete leader line commands, 16 x 16 pixels in 16 colours, held
// by name (the system does not load them itself): a label box with a leader line, and the same
// crossed out in red.
inline constexpr std::string_view kBitmapAddLeader = "QV111ORVEX.CMDADDLEADER";
inline constexpr std::string_view kBitmapDeleteLeader = "QV111ORVEX.CMDDELETELEADER";

// What a pixel of a leader-line command's picture shows, 16 by 16 pixels: the ground, the label
// box (white, edged black), the leader line (black) with its vertices marked in dark red, and
// for the delete picture a red cross corner to corner over the middle twelve pixels. The
// control's two buttons show the same pictures.
enum class LeaderArt { Ground, White, Black, DarkRed, Red };
inline constexpr int32_t kLeaderArtSide = 16;
LeaderArt LeaderPicturePixel(int32_t x, int32_t y, bool crossed);

// The bitmap resource of that number, or of that name; error 326 (resource not found) for any
// other.
platform::Bitmap ResourceBitmap(int32_t id);
platform::Bitmap ResourceBitmap(std::string_view name);
// Every bitmap the library holds: the numbered ones in order of their numbers, then the named
// ones.
std::vector<platform::Bitmap> ResourceBitmaps();
// Loads a bitmap resource as a picture (OS.LoadPicture).
platform::ObjectPtr LoadResPicture(int32_t id);

}  // namespace orvex
