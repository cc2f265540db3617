// The host's error-reporting service (one process-wide instance that the host installs) and the
// global trace switch.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host_call.h"

namespace platform {

class ErrorServices {
  public:
    virtual ~ErrorServices() = default;
    // Host calls, through HostCall.
    void ReportError(const std::string& source, const std::string& description,
                     const std::string& helpFile, int32_t helpContext, int32_t number,
                     const std::string& procedure, int32_t style, int32_t reserved, bool flag) {
        HostCall([&] {
            DoReportError(source, description, helpFile, helpContext, number, procedure, style,
                          reserved, flag);
        });
    }
    void TraceLine(const std::string& text) {
        HostCall([&] { DoTraceLine(text); });
    }
    void LogMessage(const std::string& text) {
        HostCall([&] { DoLogMessage(text); });
    }

  private:
    virtual void DoReportError(const std::string& source, const std::string& description,
                               const std::string& helpFile, int32_t helpContext, int32_t number,
                               const std::string& procedure, int32_t style, int32_t reserved,
                               bool flag) = 0;
    virtual void DoTraceLine(const std::string& text) = 0;
    virtual void DoLogMessage(const std::string& text) = 0;
};

// The installed service; without one, reports and lines go nowhere.
ErrorServices& ErrorService();
void InstallErrorServices(ErrorServices* service);

// The global trace switch: trace lines are written only while it is on.
bool TraceEnabled();
void SetTraceEnabled(bool on);

}  // namespace platform
