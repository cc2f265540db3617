// A small error service for unit tests that need no host: it records reports and trace lines.
#pragma once

#include <string>
#include <vector>

#include "platform/errorservices.h"

namespace orvex::testing {

// ReportError fills this record by position, so the fields must stay in the order of its
// parameters. Swapping two neighbours of the same type, such as style and reserved, would still
// compile but store each value under the wrong name.
struct RecordedReport {
    std::string source, description, helpFile;
    int32_t helpContext = 0;
    int32_t number = 0;
    std::string procedure;
    int32_t style = 0;
    int32_t reserved = 0;
    bool flag = false;
};

// Registers itself as the error service for exactly its own lifetime. Keep one alive at a time,
// since the destructor installs null rather than whichever service was there before.
class RecordingServices final : public platform::ErrorServices {
  public:
    RecordingServices() { platform::InstallErrorServices(this); }
    ~RecordingServices() override {
        // The installed pointer refers to this object, so it is withdrawn before the vectors are
        // destroyed. Tracing is switched off as well, so a test that enabled it doesn't affect the
        // next one.
        platform::InstallErrorServices(nullptr);
        platform::SetTraceEnabled(false);
    }
    void ReportError(const std::string& source, const std::string& description,
                     const std::string& helpFile, int32_t helpContext, int32_t number,
                     const std::string& procedure, int32_t style, int32_t reserved,
                     bool flag) override {
        reports.push_back(
            {source, description, helpFile, helpContext, number, procedure, style, reserved, flag});
    }
    void TraceLine(const std::string& text) override { traces.push_back(text); }
    void LogMessage(const std::string& text) override { logs.push_back(text); }

    std::vector<RecordedReport> reports;
    std::vector<std::string> traces;
    std::vector<std::string> logs;
};

}  // namespace orvex::testing
