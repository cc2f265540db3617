// The automation rule for floating-point results: a result that overflows from finite operands
// is an Overflow error (6), not an infinity.
#pragma once

#include <cmath>
#include <initializer_list>

#include "platform/error.h"

namespace orvex {

inline double Checked(double result, std::initializer_list<double> operands) {
    if (std::isinf(result)) {
        for (const double operand : operands) {
            if (!std::isfinite(operand)) {
                return result;
            }
        }
        platform::Raise(platform::err::kOverflow);
    }
    return result;
}

}  // namespace orvex
