// Snapping in the drawing engine: a window's backdrop with its grid, and the application's
// point locator, which snaps a model point to what the active window shows.
#pragma once

#include <memory>
#include <optional>

#include "host/geometry.h"
#include "host/host_object.h"

namespace host {

class Application;

// A window's backdrop: GridSnapTo (get and put, a Boolean; off unless set). The grid's pitch,
// a model length (1 unless set), is the host's own and not published.
class Backdrop final : public HostObject {
  public:
    using HostObject::HostObject;
    const MemberTable& Members() const override;

    bool GridSnapTo() const noexcept { return gridSnapTo_; }
    void SetGridSnapTo(bool on) noexcept { gridSnapTo_ = on; }
    double GridPitch() const noexcept { return pitch_; }
    // std::invalid_argument for a pitch that is not a positive finite number.
    void SetGridPitch(double pitch);
    // The grid point closest to p (each coordinate rounded to a whole number of pitches).
    Point OnGrid(Point p) const;

  private:
    bool gridSnapTo_ = false;
    double pitch_ = 1.0;
};

// The application's point locator. LocatePoint(x, y, out x, out y) writes the located point,
// judged in the application's active window at the time of the call:
//   1. the key point of the window's sheet (its snap points) nearest to (x, y), when one lies
//      within the host's cursor tolerance zone in that window's pixels on both axes;
//   2. else, when the window's backdrop snaps to its grid, the nearest grid point;
//   3. else (x, y) itself, also without an active window.
// The same variables may be given for the point and the answer. Reset() forgets the last
// locate. Both are counted.
class PointLocator final : public HostObject {
  public:
    PointLocator(std::shared_ptr<CallJournal> journal, const Application* application)
        : HostObject(std::move(journal)), application_(application) {}
    const MemberTable& Members() const override;

    // What a LocatePoint of (x, y) answers now.
    Point Locate(Point p) const;
    // The point the last LocatePoint answered; none before any and after Reset.
    const std::optional<Point>& LastLocated() const noexcept { return last_; }
    int LocateCount() const noexcept { return locates_; }
    int ResetCount() const noexcept { return resets_; }

  private:
    // The application owns the locator and outlives it.
    const Application* application_;
    std::optional<Point> last_;
    int locates_ = 0;
    int resets_ = 0;
};

}  // namespace host
