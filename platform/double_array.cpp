/*
 * Writes an array of doubles as text, with its bounds and values.
 */
#include "platform/double_array.h"

#include "platform/variant.h"

namespace platform {

std::string DoubleArray::DescribeSelf() const {
    // The upper bound is derived: six values from 1 end at 6, and an empty array reads "1 To 0".
    std::string text = "Double(" + std::to_string(lowerBound_) + " To " +
                       std::to_string(lowerBound_ + static_cast<int32_t>(values_.size()) - 1) + ":";
    for (size_t i = 0; i < values_.size(); ++i) {
        text += (i == 0 ? " " : ", ") + Variant(values_[i]).Describe();
    }
    return text + ")";
}

}  // namespace platform
