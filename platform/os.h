// The operating-system calls the system uses, behind one process-wide instance that the host
// installs. Calls fail with platform::Error like any host call.
#pragma once

#include <cstdint>
#include <string>

#include "platform/picture.h"

namespace platform {

inline constexpr int32_t kMsgBoxOkOnly = 0;
inline constexpr int32_t kMsgBoxResultOk = 1;
inline constexpr int32_t kMsgBoxInformation = 64;

class OperatingSystem {
  public:
    virtual ~OperatingSystem() = default;
    // The screen's horizontal twips per pixel.
    virtual float TwipsPerPixelX() = 0;
    // Shows a message box; answers the button pressed.
    virtual int32_t MessageBox(const std::string& text, int32_t buttons,
                               const std::string& title) = 0;
    // Clears the floating-point status flags (the C runtime's _clearfp); answers the old ones.
    virtual uint32_t ClearFloatingPointStatus() = 0;
    // Converts a screen point into client pixels of the window; false when the call fails.
    virtual bool ScreenToClient(int32_t hWnd, int32_t& x, int32_t& y) = 0;
    // The pointer's screen position; false when the call fails.
    virtual bool GetCursorPos(int32_t& x, int32_t& y) = 0;
    // The system default locale identifier.
    virtual uint32_t GetSystemDefaultLCID() = 0;
    // Loads a bitmap of the library's resources as a picture.
    virtual ObjectPtr LoadPicture(const Bitmap& bitmap) = 0;
};

// The installed instance; using it before one is installed fails (error 429).
OperatingSystem& System();
void InstallOperatingSystem(OperatingSystem* os);

}  // namespace platform
