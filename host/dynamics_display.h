// The dynamics displays a command draws in, and what they hold: handles, geometries and
// pictures.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "host/host_object.h"

namespace host {

// A handle a dynamics display holds.
struct DisplayedHandle {
    int32_t kind = 0;
    Point at{};
    friend bool operator==(const DisplayedHandle&, const DisplayedHandle&) = default;
};

// A geometry a dynamics display holds: its description (DescribeGeometry) as it was when added,
// and the three numbers that came with it.
struct DisplayedGeometry {
    std::string geometry;
    std::array<double, 3> numbers{};
    friend bool operator==(const DisplayedGeometry&, const DisplayedGeometry&) = default;
};

// A picture a dynamics display holds: where, the picture as described, and the three further
// arguments (an omitted one is Empty).
struct DisplayedPicture {
    Point at{};
    std::string picture;
    std::array<std::string, 3> arguments{};
    friend bool operator==(const DisplayedPicture&, const DisplayedPicture&) = default;
};

// A display the command draws in, numbered from 1 in the order the application made them. It
// remembers what it holds: AddHandle(x, y, kind), AddGeometry(geometry, colour, a, b) and
// AddPicture(x, y, picture, a, b, colour) append, Clear() empties it and Display() shows it;
// each call counted. A display made by AddDynamicsDisplay2d is private (Private()).
class DynamicsDisplay final : public HostObject {
  public:
    DynamicsDisplay(std::shared_ptr<CallJournal> journal, int number)
        : HostObject(std::move(journal), std::to_string(number)) {}
    const MemberTable& Members() const override;

    // What it holds since the last Clear, in the order added.
    const std::vector<DisplayedHandle>& Handles() const noexcept { return handles_; }
    const std::vector<DisplayedGeometry>& Geometries() const noexcept { return geometries_; }
    const std::vector<DisplayedPicture>& Pictures() const noexcept { return pictures_; }
    bool Private() const noexcept { return private_; }
    void SetPrivate(bool isPrivate) { private_ = isPrivate; }
    // Displayed since the last Clear.
    bool Shown() const noexcept { return shown_; }
    int DisplayCount() const noexcept { return displays_; }
    int ClearCount() const noexcept { return clears_; }
    // One line for transcripts: "3 handles: 7 (10, 10); 3 (11.5, 10); 1 (9, 9), shown";
    // geometries after the handles ("1 geometry: LineStringGeometry2d (0, 0)-(4, 0) [3, 1, 0]").
    std::string Describe() const;

  private:
    std::vector<DisplayedHandle> handles_;
    std::vector<DisplayedGeometry> geometries_;
    std::vector<DisplayedPicture> pictures_;
    bool private_ = false;
    bool shown_ = false;
    int displays_ = 0;
    int clears_ = 0;
};

}  // namespace host
