// The automation rule for floating-point results: a result that overflows from finite operands
// is an Overflow error (6), not an infinity.
#pragma once

#include <cmath>
#include <cstdint>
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

// The automation rule for a division: by 0 it is an error, Division by zero (11), or Overflow
// (6) when the dividend is 0 too; otherwise the quotient, checked as above.
inline constexpr int32_t kDivisionByZero = platform::err::kDivisionByZero;

inline double Divided(double dividend, double divisor) {
    if (divisor == 0.0) {
        if (dividend == 0.0 || std::isnan(dividend)) {
            platform::Raise(platform::err::kOverflow);
        }
        platform::Raise(kDivisionByZero, "Division by zero");
    }
    return Checked(dividend / divisor, {dividend, divisor});
}

}  // namespace orvex
