/*
 * Keeps the one operating-system instance that the host installs; it is not owned or deleted here.
 */
#include "platform/os.h"

#include "platform/error.h"

namespace platform {

namespace {
OperatingSystem* g_os = nullptr;
}

OperatingSystem& System() {
    if (!g_os) {
        Raise(err::kCannotCreateObject);
    }
    return *g_os;
}

void InstallOperatingSystem(OperatingSystem* os) {
    g_os = os;
}

}  // namespace platform
