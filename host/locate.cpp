/*
 * Answers which point a model point snaps to, and counts those questions. Locate gathers its
 * inputs afresh at every call: the active window, its view scales, the shown sheet's snap points
 * and the backdrop. It changes no state itself; the member table's LocatePoint wraps it and keeps
 * the last answer and the count.
 */
#include "host/locate.h"

#include <cmath>
#include <stdexcept>

#include "host/application.h"

namespace host {

// Backdrop

void Backdrop::SetGridPitch(double pitch) {
    // Written as a negated test so that NaN is refused too. A pitch kept here is never zero, which
    // OnGrid needs because it divides by it.
    if (!(std::isfinite(pitch) && pitch > 0.0)) {
        throw std::invalid_argument("a grid's pitch is a positive length");
    }
    pitch_ = pitch;
}

Point Backdrop::OnGrid(Point p) const {
    // Halves round away from zero: with a pitch of 0.5, 1.3 gives round(2.6) * 0.5 = 1.5. Adding
    // 0.0 turns a negative zero, such as -0.2 gives with pitch 1, into plain zero.
    const auto snap = [&](double value) { return std::round(value / pitch_) * pitch_ + 0.0; };
    return Point{snap(p.x), snap(p.y)};
}

const MemberTable& Backdrop::Members() const {
    static const MemberTable table =
        MembersOf<Backdrop>("Backdrop")
            .Get("GridSnapTo", [](Backdrop& self, Args&) { return Variant(self.gridSnapTo_); })
            .Put("GridSnapTo",
                 [](Backdrop& self, const Variant& value) { self.gridSnapTo_ = value.ToBool(); })
            .Build();
    return table;
}

// PointLocator

Point PointLocator::Locate(Point p) const {
    const std::shared_ptr<SheetWindow> window = application_->ActiveWindow();
    if (!window) {
        return p;
    }
    const WindowView& view = window->View();
    const double tolerance = application_->CursorTolerance();
    // A scale is model length per pixel; fabs lets an axis with a negative scale work as well.
    const auto pixels = [](double model, double scale) { return std::fabs(model / scale); };
    const std::vector<Point>& keys = window->ShownSheet()->SnapPoints();
    const Point* best = nullptr;
    double bestDistance = 0.0;
    for (const Point& key : keys) {
        const double dx = pixels(key.x - p.x, view.scaleX);
        const double dy = pixels(key.y - p.y, view.scaleY);
        if (dx > tolerance || dy > tolerance) {
            continue;
        }
        const double distance = std::hypot(dx, dy);
        // Compared in pixels, so with unequal scales the key nearest on screen wins. The strict
        // test keeps the earlier of two equally near keys.
        if (!best || distance < bestDistance) {
            best = &key;
            bestDistance = distance;
        }
    }
    if (best) {
        return *best;
    }
    if (window->WindowBackdrop()->GridSnapTo()) {
        return window->WindowBackdrop()->OnGrid(p);
    }
    return p;
}

const MemberTable& PointLocator::Members() const {
    static const MemberTable table =
        MembersOf<PointLocator>("PointLocator")
            // (x, y, out x, out y).
            .Method("LocatePoint", 4,
                    [](PointLocator& self, Args& args) {
                        // Both inputs are read before either output is written, so a variable
                        // shared between them still gives its old value here.
                        const Point located = self.Locate(Point{args[0].ToR8(), args[1].ToR8()});
                        args[2] = located.x;
                        args[3] = located.y;
                        self.last_ = located;
                        ++self.locates_;
                        return Variant();
                    })
            .Method("Reset", 0,
                    [](PointLocator& self, Args&) {
                        self.last_.reset();
                        ++self.resets_;
                        return Variant();
                    })
            .Build();
    return table;
}

}  // namespace host
