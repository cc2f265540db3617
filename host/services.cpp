/*
 * Stands in for error reporting and operating system services with values held in memory. The
 * recorder only collects what it is given until Clear. Each HostOS call is journaled first and
 * then answered from stored settings or, for ScreenToClient, from the application's windows.
 */
#include "host/services.h"

namespace host {

// For example, procedure "Move", number 5, description "Bad value" and source "Host" give "Move: 5
// Bad value (Host)".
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
    // No dialog opens and nothing waits: the answer is OK whichever buttons were asked for.
    return platform::kMsgBoxResultOk;
}

uint32_t HostOS::ClearFloatingPointStatus() {
    journal_->Record("OS.ClearFloatingPointStatus", platform::CallKind::Method, {});
    ++clearFpCalls_;
    return 0;
}

bool HostOS::ScreenToClient(int32_t hWnd, int32_t& x, int32_t& y) {
    journal_->Record("OS.ScreenToClient", platform::CallKind::Method, platform::Args{hWnd, x, y});
    // The application is held weakly, so it may be gone; the call then fails and leaves x and y
    // untouched, as it does for an unknown handle.
    const auto app = app_.lock();
    if (!app) {
        return false;
    }
    for (const auto& window : app->Windows()) {
        if (window->HWnd() == hWnd) {
            // Moves the origin to the window's own: with screenX 100, a screen x of 130 becomes
            // 30. Both coordinates are changed in place.
            x -= window->View().screenX;
            y -= window->View().screenY;
            return true;
        }
    }
    return false;
}

bool HostOS::GetCursorPos(int32_t& x, int32_t& y) {
    journal_->Record("OS.GetCursorPos", platform::CallKind::Method, {});
    x = cursorX_;
    y = cursorY_;
    return true;
}

uint32_t HostOS::GetSystemDefaultLCID() {
    journal_->Record("OS.GetSystemDefaultLCID", platform::CallKind::Method, {});
    return lcid_;
}

platform::ObjectPtr HostOS::LoadPicture(const platform::Bitmap& bitmap) {
    journal_->Record("OS.LoadPicture", platform::CallKind::Method, platform::Args{bitmap.id});
    return std::make_shared<platform::Picture>(bitmap);
}

}  // namespace host
