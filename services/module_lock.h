// Counts the objects of the command's library that are alive, so the library can tell the host
// whether it may be unloaded.
#pragma once

namespace orvex {

class ModuleLock {
  public:
    ModuleLock() noexcept;
    ModuleLock(const ModuleLock&) noexcept;
    ModuleLock& operator=(const ModuleLock&) noexcept { return *this; }
    ~ModuleLock();

    static int LiveObjects() noexcept;
};

}  // namespace orvex
