// Counts the objects of the command's library that are alive, so the library can tell the host
// whether it may be unloaded.
#pragma once

#include "services/instance_count.h"

namespace orvex {

class ModuleLock : public CInstanceCount<ModuleLock> {
  public:
    static int LiveObjects() noexcept { return static_cast<int>(Live()); }
};

}  // namespace orvex
