// The library's bitmap resources that the leader-line commands load by number.
#pragma once

#include <cstdint>

#include "platform/picture.h"

namespace orvex {

// The delete cursor: a red cross (106) over a leader line, a grey one (107) elsewhere.
inline constexpr int32_t kBitmapDeleteActive = 106;
inline constexpr int32_t kBitmapDeleteInactive = 107;

// The bitmap resource of that number; error 326 (resource not found) for any other.
platform::Bitmap ResourceBitmap(int32_t id);
// Loads a bitmap resource as a picture.
platform::ObjectPtr LoadResPicture(int32_t id);

}  // namespace orvex
