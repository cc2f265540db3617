// The pictures of the control's two buttons: 16 by 16 pixels in the standard 16-colour palette on
// a light grey that the mask shows transparent. The add picture is a small label box at the left
// edge with a leader line running right and then up, its vertices marked in dark red; the delete
// picture is the same with a red cross over it.
#pragma once

#include <cstdint>

#include "platform/controls.h"

namespace orvex {

// The mask colour of both pictures, light grey.
inline constexpr uint32_t kPictureMaskColour = 0xC0C0C0;

platform::ButtonPicture AddLeaderPicture();
platform::ButtonPicture DeleteLeaderPicture();

}  // namespace orvex
