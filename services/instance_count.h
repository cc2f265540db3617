// Counts the instances of one kind that are alive: an object holds a count, which counts itself in
// as it is made (or copied) and out as it goes. Kind tells one count from another. The host calls
// the command on one thread only.
#pragma once

#include <cstddef>

namespace orvex {

template <class Kind>
class CInstanceCount {
  public:
    CInstanceCount() noexcept { ++s_live; }
    CInstanceCount(const CInstanceCount&) noexcept { ++s_live; }
    CInstanceCount& operator=(const CInstanceCount&) noexcept { return *this; }
    ~CInstanceCount() { --s_live; }

    static size_t Live() noexcept { return s_live; }

  private:
    static inline size_t s_live = 0;
};

}  // namespace orvex
