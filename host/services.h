// The host's process-wide services: the error-reporting service (records, never journals,
// never fails) and the operating-system calls (journaled as "OS.Member", failable).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/application.h"
#include "host/journal.h"
#include "platform/errorservices.h"
#include "platform/os.h"

namespace host {

// One ReportError call, every argument kept.
struct Report {
    std::string source;
    std::string description;
    std::string helpFile;
    int32_t helpContext = 0;
    int32_t number = 0;
    std::string procedure;
    int32_t style = 0;
    int32_t reserved = 0;
    bool flag = false;

    // "procedure: number description (source)".
    std::string Describe() const;
};

class ErrorRecorder final : public platform::ErrorServices {
  public:
    const std::vector<Report>& Reports() const noexcept { return reports_; }
    const std::vector<std::string>& Traces() const noexcept { return traces_; }
    const std::vector<std::string>& Logs() const noexcept { return logs_; }
    void Clear();

  private:
    void DoReportError(const std::string& source, const std::string& description,
                       const std::string& helpFile, int32_t helpContext, int32_t number,
                       const std::string& procedure, int32_t style, int32_t reserved,
                       bool flag) override;
    void DoTraceLine(const std::string& text) override { traces_.push_back(text); }
    void DoLogMessage(const std::string& text) override { logs_.push_back(text); }

    std::vector<Report> reports_;
    std::vector<std::string> traces_;
    std::vector<std::string> logs_;
};

struct MessageBoxCall {
    std::string text;
    int32_t buttons = 0;
    std::string title;
};

class HostOS final : public platform::OperatingSystem {
  public:
    explicit HostOS(std::shared_ptr<CallJournal> journal) : journal_(std::move(journal)) {}

    // The windows ScreenToClient knows: the drawing application's.
    void SetApplication(const std::shared_ptr<Application>& app) { app_ = app; }
    void SetTwipsPerPixel(float twips) { twipsPerPixel_ = twips; }
    void SetCursorPos(int32_t x, int32_t y) {
        cursorX_ = x;
        cursorY_ = y;
    }
    void SetSystemDefaultLCID(uint32_t lcid) { lcid_ = lcid; }
    void SetDecimalSeparator(std::string separator) { decimalSeparator_ = std::move(separator); }
    const std::vector<MessageBoxCall>& MessageBoxes() const noexcept { return boxes_; }
    int ClearFloatingPointStatusCount() const noexcept { return clearFpCalls_; }

  private:
    float DoTwipsPerPixelX() override;
    // Records the box and answers OK.
    int32_t DoMessageBox(const std::string& text, int32_t buttons,
                         const std::string& title) override;
    // Counts the call; the status is always clean (0).
    uint32_t DoClearFloatingPointStatus() override;
    // Subtracts the screen position of the window's client area (WindowView::screenX/Y); an
    // hWnd of no window answers false and leaves the point.
    bool DoScreenToClient(int32_t hWnd, int32_t& x, int32_t& y) override;
    bool DoGetCursorPos(int32_t& x, int32_t& y) override;
    uint32_t DoGetSystemDefaultLCID() override;
    std::string DoGetLocaleDecimalSeparator() override;
    // Journaled as "OS.LoadPicture(id)"; answers a platform::Picture of the bitmap.
    platform::ObjectPtr DoLoadPicture(const platform::Bitmap& bitmap) override;

    std::shared_ptr<CallJournal> journal_;
    std::weak_ptr<Application> app_;
    float twipsPerPixel_ = 15.0f;
    std::vector<MessageBoxCall> boxes_;
    int clearFpCalls_ = 0;
    int32_t cursorX_ = 0;
    int32_t cursorY_ = 0;
    uint32_t lcid_ = 1033;
    std::string decimalSeparator_ = ".";
};

}  // namespace host
