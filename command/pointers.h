// The pointers the states set on igMouse.
#pragma once

#include <cstdint>

namespace orvex {

inline constexpr int32_t kPointerArrow = 1;
inline constexpr int32_t kPointerCross = 2;
inline constexpr int32_t kPointerBusy = 11;
inline constexpr int32_t kPointerNoDrop = 12;
inline constexpr int32_t kPointerMove = 15;
inline constexpr int32_t kPointerMirror = 43;
inline constexpr int32_t kPointerRotate = 44;

}  // namespace orvex
