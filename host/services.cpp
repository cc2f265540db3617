#include "host/services.h"

namespace host {

std::string Report::Describe() const {
    return procedure + ": " + std::to_string(number) + " " + description + " (" + source + ")";
}

void ErrorRecorder::ReportError(const std::string& source, const std::string& description,
                                const std::string& helpFile, int32_t helpContext, int32_t number,
                                const std::string& procedure, int32_t style, int32_t reserved,
                                bool flag) {
    reports_.push_back(Report{source, description, helpFile, helpContext, number, procedure, style,
                              reserved, flag});
}

void ErrorRecorder::Clear() {
    reports_.clear();
    traces_.clear();
    logs_.clear();
}

float HostOS::TwipsPerPixelX() {
    journal_->Record("OS.TwipsPerPixelX", platform::CallKind::PropertyGet, {});
    return twipsPerPixel_;
}

int32_t HostOS::MessageBox(const std::string& text, int32_t buttons, const std::string& title) {
    journal_->Record("OS.MessageBox", platform::CallKind::Method,
                     platform::Args{text, buttons, title});
    boxes_.push_back(MessageBoxCall{text, buttons, title});
    return platform::kMsgBoxResultOk;
}

}  // namespace host
