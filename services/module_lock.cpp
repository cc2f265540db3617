/*
 * Keeps one process-wide count, raised by both constructors, so copies count too, and lowered by
 * the destructor.
 */
#include "services/module_lock.h"

namespace orvex {

namespace {
int g_live = 0;
}

ModuleLock::ModuleLock() noexcept {
    ++g_live;
}

ModuleLock::ModuleLock(const ModuleLock&) noexcept {
    ++g_live;
}

ModuleLock::~ModuleLock() {
    --g_live;
}

int ModuleLock::LiveObjects() noexcept {
    return g_live;
}

}  // namespace orvex
