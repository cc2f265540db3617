// How many of the command's states exist now. Every state counts itself in as it is made and out
// as it goes (its base holds a census), so that a state that outlives its use can be seen; the
// command's own work never reads it.
#pragma once

#include <cstddef>

namespace orvex {

class CStateCensus {
  public:
    CStateCensus() noexcept;
    CStateCensus(const CStateCensus&) noexcept;
    CStateCensus& operator=(const CStateCensus&) noexcept { return *this; }
    ~CStateCensus();

    static size_t Live() noexcept;
};

}  // namespace orvex
