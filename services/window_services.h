// The window questions the gesture states ask while the pointer moves: the active window,
// whether an object is a sheet window and shows a document, the locate tolerance and the
// pointer's size in model units, and the model point under a screen point or the pointer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/rad2d.h"

namespace orvex {
class AppServices;
}

namespace orvex::WindowServices {

// A point in screen pixels.
struct POINTAPI {
    int32_t x = 0;
    int32_t y = 0;
};

// The pointer square, in pixels.
inline constexpr int32_t kCursorPixels = 12;

// The lookups below report nothing. What the data answers (no object, one that is no window or
// lacks a type, a window without a sheet) gives none or False; a host call's failure passes on to
// the caller, which reports it and makes its work again: a window it could not ask about is no
// answer.

// The active window of the services' application; none when it has none.
platform::ObjectPtr ActiveWindow(const std::shared_ptr<AppServices>& oAppSrv);
// The object as a sheet window when it is one; none otherwise.
rad2d::SheetWindow WindowFromObject(const platform::ObjectPtr& oObject);
// Whether the window's sheet belongs to that very document; false for no window and when the data
// answers otherwise.
bool WindowShowsDocument(const rad2d::SheetWindow& objSheetWindow,
                         const rad2d::Document& objDocument);
// The model points under window pixel (0, 0) and under pixel (t, t), t the host's locate
// tolerance in pixels read through the window's application; failures pass to the caller.
void ToleranceSquare(const rad2d::SheetWindow& objSheetWindow, double& x0, double& y0, double& x1,
                     double& y1);
// The host's locate tolerance as a model length in the window: the diagonal of a square of the
// tolerance's pixels; 0 without a window and after a reported failure (noted, see COutcomes).
double LocateTolerance(const rad2d::SheetWindow& objSheetWindow);
// The model point under a screen point in the window; 0, 0 when the object is no window and
// after a reported failure (noted). Answers whether the point was converted.
bool ScreenToModel(const platform::ObjectPtr& objWindow, const POINTAPI& ptScreen, double& dModelX,
                   double& dModelY);
// The model size of the pointer square in the window, both never negative; 0, 0 when the
// object is no window and after a reported failure (noted).
void CursorSize(const platform::ObjectPtr& objWindow, double& dWidth, double& dHeight);
// The model point under the pointer in the window. When the pointer's position cannot be read
// or converted (no window, an answer of the data, a reported failure of the conversion), the
// point given stays as it is; a failure to read the pointer's position passes on to the caller.
void CursorPositionInModel(const rad2d::SheetWindow& objSheetWindow, double& dModelX,
                           double& dModelY);

}  // namespace orvex::WindowServices

namespace orvex::CharSetUtils {

// The Japanese system locale and character set.
inline constexpr uint32_t kJapaneseLocale = 1041;
inline constexpr int16_t kJapaneseCharset = 128;

// On a Japanese system, gives every control of the collection that has a font the Japanese
// character set. A control without a font, or whose font refuses the value, is passed over; a
// host call's failure is reported under "SetJapaneseCharset", made once more at once, and the
// step is passed over when it fails again.
void SetJapaneseCharset(const platform::ObjectPtr& controls);

}  // namespace orvex::CharSetUtils
