/*
 * Routes error reports to a borrowed, replaceable service pointer, with a silent object standing
 * in while it is null.
 */
#include "platform/errorservices.h"

namespace platform {

namespace {

class SilentErrorServices final : public ErrorServices {
  private:
    void DoReportError(const std::string&, const std::string&, const std::string&, int32_t, int32_t,
                       const std::string&, int32_t, int32_t, bool) override {}
    void DoTraceLine(const std::string&) override {}
    void DoLogMessage(const std::string&) override {}
};

SilentErrorServices g_silent;
ErrorServices* g_service = nullptr;
// TraceLine does not test this flag, so its callers must.
bool g_trace = false;

}  // namespace

ErrorServices& ErrorService() {
    return g_service ? *g_service : g_silent;
}

// Not owned: the service must outlive its installation, and null restores the silent one.
void InstallErrorServices(ErrorServices* service) {
    g_service = service;
}

bool TraceEnabled() {
    return g_trace;
}

void SetTraceEnabled(bool on) {
    g_trace = on;
}

}  // namespace platform
