// The operating-system calls the system uses, behind one process-wide instance that the host
// installs. Calls fail with platform::Error like any host call, and go through the door of host
// calls (HostCall) around the private members with "Do" before their names, which the host
// implements.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host_call.h"
#include "platform/picture.h"

namespace platform {

inline constexpr int32_t kMsgBoxOkOnly = 0;
inline constexpr int32_t kMsgBoxResultOk = 1;
inline constexpr int32_t kMsgBoxInformation = 64;

class OperatingSystem {
  public:
    virtual ~OperatingSystem() = default;
    // The screen's horizontal twips per pixel.
    float TwipsPerPixelX() {
        return HostCall([&] { return DoTwipsPerPixelX(); });
    }
    // Shows a message box; answers the button pressed.
    int32_t MessageBox(const std::string& text, int32_t buttons, const std::string& title) {
        return HostCall([&] { return DoMessageBox(text, buttons, title); });
    }
    // Clears the floating-point status flags (the C runtime's _clearfp); answers the old ones.
    uint32_t ClearFloatingPointStatus() {
        return HostCall([&] { return DoClearFloatingPointStatus(); });
    }
    // Converts a screen point into client pixels of the window; false when the call fails.
    bool ScreenToClient(int32_t hWnd, int32_t& x, int32_t& y) {
        return HostCall([&] { return DoScreenToClient(hWnd, x, y); });
    }
    // The pointer's screen position; false when the call fails.
    bool GetCursorPos(int32_t& x, int32_t& y) {
        return HostCall([&] { return DoGetCursorPos(x, y); });
    }
    // The system default locale identifier.
    uint32_t GetSystemDefaultLCID() {
        return HostCall([&] { return DoGetSystemDefaultLCID(); });
    }
    // The user locale's decimal separator.
    std::string GetLocaleDecimalSeparator() {
        return HostCall([&] { return DoGetLocaleDecimalSeparator(); });
    }
    // Loads a bitmap of the library's resources as a picture.
    ObjectPtr LoadPicture(const Bitmap& bitmap) {
        return HostCall([&] { return DoLoadPicture(bitmap); });
    }

  private:
    virtual float DoTwipsPerPixelX() = 0;
    virtual int32_t DoMessageBox(const std::string& text, int32_t buttons,
                                 const std::string& title) = 0;
    virtual uint32_t DoClearFloatingPointStatus() = 0;
    virtual bool DoScreenToClient(int32_t hWnd, int32_t& x, int32_t& y) = 0;
    virtual bool DoGetCursorPos(int32_t& x, int32_t& y) = 0;
    virtual uint32_t DoGetSystemDefaultLCID() = 0;
    virtual std::string DoGetLocaleDecimalSeparator() = 0;
    virtual ObjectPtr DoLoadPicture(const Bitmap& bitmap) = 0;
};

// The installed instance; using it before one is installed fails (error 429).
OperatingSystem& System();
void InstallOperatingSystem(OperatingSystem* os);

}  // namespace platform
