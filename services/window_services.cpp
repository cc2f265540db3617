/*
 * Asks the host about its windows and converts pixels into model lengths and points. Plain lookups
 * run under QuietForData, and the measuring functions run under Attempt, which reports under the
 * function's name. The functions build on one another: the pointer's position goes through
 * ScreenToModel, which first needs WindowFromObject to accept the object, and LocateTolerance
 * measures what ToleranceSquare converts. The last part walks a collection of controls and sets
 * the character set of their fonts, each step shielded from the failure of the one before.
 */
#include "services/window_services.h"

#include <cmath>

#include "platform/controls.h"
#include "platform/os.h"
#include "services/app_services.h"
#include "services/math_helper.h"
#include "services/procedure.h"
#include "services/recovery.h"

namespace orvex::WindowServices {

using platform::ObjectPtr;

ObjectPtr ActiveWindow(const std::shared_ptr<AppServices>& oAppSrv) {
    ObjectPtr window;
    QuietForData([&] { window = platform::Ref(oAppSrv).App().ActiveWindow().Get(); });
    return window;
}

rad2d::SheetWindow WindowFromObject(const ObjectPtr& oObject) {
    rad2d::SheetWindow window;
    if (!oObject) {
        return window;
    }
    // The type is asked before the object is taken as a sheet window, so an object of another type
    // leaves the result empty.
    QuietForData([&] {
        if (rad2d::DrawingObject(oObject).Type() == rad2d::kTypeSheetWindow) {
            window = rad2d::SheetWindow(oObject);
        }
    });
    return window;
}

bool WindowShowsDocument(const rad2d::SheetWindow& objSheetWindow,
                         const rad2d::Document& objDocument) {
    bool shows = false;
    if (!objSheetWindow) {
        return shows;
    }
    // The two documents are compared as objects, so another document with equal contents does not
    // count.
    QuietForData([&] {
        shows = platform::SameObject(objSheetWindow.Sheet().Document().Get(), objDocument.Get());
    });
    return shows;
}

void ToleranceSquare(const rad2d::SheetWindow& objSheetWindow, double& x0, double& y0, double& x1,
                     double& y1) {
    // The results go straight into the caller's variables: a failure after this line leaves the
    // first point written and the second as it was.
    objSheetWindow.WindowToModel(0, 0, x0, y0);
    const rad2d::Application application(
        platform::HostApplication(objSheetWindow.Application()).RADApplication());
    const int32_t pixels =
        application.GetProperty(platform::Member{"ZevedOdozurCursorToleranceZone"}).ToI4();
    objSheetWindow.WindowToModel(pixels, pixels, x1, y1);
}

double LocateTolerance(const rad2d::SheetWindow& objSheetWindow) {
    double tolerance = 0.0;
    if (!objSheetWindow) {
        return tolerance;
    }
    Attempt("LocateTolerance", Help::FromError, [&] {
        double x0 = 0.0;
        double y0 = 0.0;
        double x1 = 0.0;
        double y1 = 0.0;
        ToleranceSquare(objSheetWindow, x0, y0, x1, y1);
        // Assigned last, so a failure in the square leaves 0. With a tolerance of 3 pixels and 2
        // model units to a pixel, the corners lie 6 apart each way and the answer is about 8.49,
        // not 6.
        tolerance = mathHelper::DistanceBetweenPoints(x0, y0, x1, y1);
    });
    return tolerance;
}

bool ScreenToModel(const ObjectPtr& objWindow, const POINTAPI& ptScreen, double& dModelX,
                   double& dModelY) {
    dModelX = 0.0;
    dModelY = 0.0;
    const rad2d::SheetWindow window = WindowFromObject(objWindow);
    if (!window) {
        return false;
    }
    return Attempt("ScreenToModel", Help::FromError, [&] {
               // The conversion to client pixels overwrites its arguments, so it works on a copy.
               // It must come before WindowToModel, which counts from the window: with the client
               // area starting at screen (200, 100), screen (500, 400) becomes (300, 300).
               POINTAPI client = ptScreen;
               platform::System().ScreenToClient(window.hWnd(), client.x, client.y);
               window.WindowToModel(client.x, client.y, dModelX, dModelY);
           }) == Outcome::Made;
}

void CursorSize(const ObjectPtr& objWindow, double& dWidth, double& dHeight) {
    dWidth = 0.0;
    dHeight = 0.0;
    const rad2d::SheetWindow window = WindowFromObject(objWindow);
    if (!window) {
        return;
    }
    Attempt("CursorSize", Help::None, [&] {
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        double d = 0.0;
        window.DeviceToModel(0, 0, a, b);
        window.DeviceToModel(kCursorPixels, kCursorPixels, c, d);
        // Both sizes are worked out after both conversions, so a failure leaves both at 0. A model
        // axis can run against the pixels: corners at 100 and 94 give a height of 6, not -6.
        dWidth = std::fabs(c - a);
        dHeight = std::fabs(d - b);
    });
}

void CursorPositionInModel(const rad2d::SheetWindow& objSheetWindow, double& dModelX,
                           double& dModelY) {
    POINTAPI pointer;
    // Where the pointer is cannot be told: the point given stays.
    if (!QuietForData([&] { platform::System().GetCursorPos(pointer.x, pointer.y); })) {
        return;
    }
    // ScreenToModel sets its results to 0 before it converts, so it gets locals here; passing the
    // caller's variables would lose the point that has to stay.
    double x = 0.0;
    double y = 0.0;
    if (ScreenToModel(objSheetWindow.Get(), pointer, x, y)) {
        dModelX = x;
        dModelY = y;
    }
}

}  // namespace orvex::WindowServices

namespace orvex::CharSetUtils {

void SetJapaneseCharset(const platform::ObjectPtr& controls) {
    // Each step on its own: one that fails is passed over and the next is made. A host call's
    // failure is reported and the step made once more at once, since nothing makes it later.
    const auto quietly = [](auto&& body) {
        // QuietForData stands inside AttemptTwice, so an answer of the data ends the step there
        // and is not tried again.
        AttemptTwice("SetJapaneseCharset", Help::None, [&] { QuietForData(body); });
    };
    // A locale that cannot be read stays 0, which is not the Japanese one, and no control is
    // touched.
    uint32_t locale = 0;
    quietly([&] { locale = platform::System().GetSystemDefaultLCID(); });
    if (locale != kJapaneseLocale) {
        return;
    }
    const rad2d::Collection collection(controls);
    int32_t count = 0;
    quietly([&] { count = collection.Count(); });
    // The collection counts from 1, so the last index is the count itself; a count that could not
    // be read is 0 and the loop does not run.
    for (int32_t index = 1; index <= count; ++index) {
        // A control without a font, or a font that refuses the value, is passed over.
        quietly([&] {
            const platform::Dispatch control(collection.Item(index));
            const platform::Dispatch font(control.GetProperty(platform::Member{"Font"}).ToObject());
            font.PutProperty(platform::Member{"Charset"}, kJapaneseCharset);
        });
    }
}

}  // namespace orvex::CharSetUtils
