/*
 * Compares member names for InvokeDual, ignoring case.
 */
#include "services/dual_interface.h"

#include <algorithm>
#include <cctype>

namespace orvex {

bool SameMemberName(std::string_view a, std::string_view b) noexcept {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower needs a value in the unsigned char range; a plain char may be negative.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace orvex
