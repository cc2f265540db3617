// The library's bitmap resources, loaded by number.
#pragma once

#include <cstdint>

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

// The bitmap resource of that number; error 326 (resource not found) for any other.
platform::Bitmap ResourceBitmap(int32_t id);
// Loads a bitmap resource as a picture (OS.LoadPicture).
platform::ObjectPtr LoadResPicture(int32_t id);

}  // namespace orvex
