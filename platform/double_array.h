// An array of doubles passed whole to a late-bound member (the points of a polyline), with its
// lower bound.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace platform {

class DoubleArray final : public Object {
  public:
    DoubleArray(int32_t lowerBound, std::vector<double> values)
        : lowerBound_(lowerBound), values_(std::move(values)) {}

    int32_t LowerBound() const noexcept { return lowerBound_; }
    const std::vector<double>& Values() const noexcept { return values_; }
    // "Double(1 To 6: 0, 0, 4, 3, 0, 0)".
    std::string DescribeSelf() const override;

  private:
    int32_t lowerBound_ = 0;
    std::vector<double> values_;
};

}  // namespace platform
