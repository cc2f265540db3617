/*
 * Keeps error reports, traces and logs in memory, and answers operating-system calls from values
 * set beforehand instead of asking the system. HostOS journals a call before it acts, so one that
 * fails there changes nothing; ErrorRecorder only stores.
 */
#include "host/services.h"

namespace host {

// Procedure Load, number 13, description Type mismatch and source Host give "Load: 13 Type
// mismatch (Host)".
std::string Report::Describe() const {
    return procedure + ": " + std::to_string(number) + " " + description + " (" + source + ")";
}

void ErrorRecorder::DoReportError(const std::string& source, const std::string& description,
                                  const std::string& helpFile, int32_t helpContext, int32_t number,
                                  const std::string& procedure, int32_t style, int32_t reserved,
                                  bool flag) {
    // The arguments fill Report by position, so its field order must match this list.
    reports_.push_back(Report{source, description, helpFile, helpContext, number, procedure, style,
                              reserved, flag});
}

void ErrorRecorder::Clear() {
    reports_.clear();
    traces_.clear();
    logs_.clear();
}

float HostOS::DoTwipsPerPixelX() {
    journal_->Record("OS.TwipsPerPixelX", platform::CallKind::PropertyGet, {});
    return twipsPerPixel_;
}

int32_t HostOS::DoMessageBox(const std::string& text, int32_t buttons, const std::string& title) {
    journal_->Record("OS.MessageBox", platform::CallKind::Method,
                     platform::Args{text, buttons, title});
    boxes_.push_back(MessageBoxCall{text, buttons, title});
    // OK is the answer whatever buttons were asked for.
    return platform::kMsgBoxResultOk;
}

uint32_t HostOS::DoClearFloatingPointStatus() {
    journal_->Record("OS.ClearFloatingPointStatus", platform::CallKind::Method, {});
    ++clearFpCalls_;
    return 0;
}

bool HostOS::DoScreenToClient(int32_t hWnd, int32_t& x, int32_t& y) {
    journal_->Record("OS.ScreenToClient", platform::CallKind::Method, platform::Args{hWnd, x, y});
    // The application is held weakly; once it is gone no window can match, and the point stays as
    // it was.
    const auto app = app_.lock();
    if (!app) {
        return false;
    }
    for (const auto& window : app->Windows()) {
        if (window->HWnd() == hWnd) {
            // With the client area at screen (100, 50), the point (130, 70) becomes (30, 20).
            // Points left of or above it turn negative; nothing is clipped.
            x -= window->View().screenX;
            y -= window->View().screenY;
            return true;
        }
    }
    return false;
}

bool HostOS::DoGetCursorPos(int32_t& x, int32_t& y) {
    journal_->Record("OS.GetCursorPos", platform::CallKind::Method, {});
    x = cursorX_;
    y = cursorY_;
    return true;
}

uint32_t HostOS::DoGetSystemDefaultLCID() {
    journal_->Record("OS.GetSystemDefaultLCID", platform::CallKind::Method, {});
    return lcid_;
}

std::string HostOS::DoGetLocaleDecimalSeparator() {
    journal_->Record("OS.GetLocaleDecimalSeparator", platform::CallKind::Method, {});
    return decimalSeparator_;
}

platform::ObjectPtr HostOS::DoLoadPicture(const platform::Bitmap& bitmap) {
    journal_->Record("OS.LoadPicture", platform::CallKind::Method, platform::Args{bitmap.id});
    return std::make_shared<platform::Picture>(bitmap);
}

}  // namespace host
