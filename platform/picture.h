// Pictures: a bitmap of the library's resources as the runtime loads it, an automation object
// that the drawing engine draws (DynamicsDisplay.AddPicture).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"

namespace platform {

// A bitmap resource: its number (0 for a bitmap known by name), size, depth and pixels
// (0xRRGGBB, rows from the top), and its name when it has one.
struct Bitmap {
    int32_t id = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 24;
    std::vector<uint32_t> pixels;
    std::string name{};

    uint32_t At(int32_t x, int32_t y) const {
        return pixels.at(static_cast<size_t>(y) * static_cast<size_t>(width) +
                         static_cast<size_t>(x));
    }
};

class Picture final : public Object {
  public:
    explicit Picture(Bitmap bitmap) : bitmap_(std::move(bitmap)) {}
    const Bitmap& Image() const noexcept { return bitmap_; }
    // "Picture 106 (16 x 15)".
    std::string DescribeSelf() const override {
        return "Picture " + std::to_string(bitmap_.id) + " (" + std::to_string(bitmap_.width) +
               " x " + std::to_string(bitmap_.height) + ")";
    }

  private:
    Bitmap bitmap_;
};

}  // namespace platform
