// Locating on a sheet: Sheet.Locate(x, y, tolerance, filter, out tree) answers a locate tree of
// the drawing objects within the tolerance of the point, and the application's locate filter
// chooses which kinds of objects a locate may answer.
//
// What counts as near: a line string or connector whose polyline comes within the tolerance; a
// symbol, smart label or text box whose extent (Range) does, the inside included (other texts
// are not located). Objects a smart
// label or symbol holds are searched with it: a holder that is near, or holds something near,
// is a node, and what it holds that is near are its children. The top level keeps the sheet's
// order (a label's leader lines are objects of its sheet, so they stand there too).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/application.h"

namespace host {

// The filter of a locate: Reset() lets every kind of object through. A test narrows it to some
// type codes (SetTypes); Nothing as the filter of a locate lets everything through.
class LocateFilter final : public HostObject {
  public:
    using HostObject::HostObject;
    const MemberTable& Members() const override;

    void SetTypes(std::vector<int32_t> types) { types_ = std::move(types); }
    bool Accepts(int32_t type) const;
    int ResetCount() const noexcept { return resets_; }

  private:
    std::optional<std::vector<int32_t>> types_;
    int resets_ = 0;
};

// What a locate found, as a tree: Objects (every object found, each node before the nodes below
// it, as a collection from 1) and Children(node) (the nodes right below a node of the tree, the
// top level for Nothing; error 5 for an object that is no node of it).
class LocateTree final : public HostObject {
  public:
    using HostObject::HostObject;
    const MemberTable& Members() const override;

    struct Node {
        ObjectPtr object;
        std::vector<Node> children;
    };
    const std::vector<Node>& Top() const noexcept { return top_; }
    // Every object, each node before those below it.
    std::vector<ObjectPtr> Flattened() const;

    // Fills the tree with what lies within tolerance of p on the sheet.
    void Search(const Sheet& sheet, Point p, double tolerance, const LocateFilter* filter);

  private:
    std::vector<Node> top_;
};

// The distance from p to what the object shows (0 inside an extent); none for an object that
// cannot be located.
std::optional<double> LocateDistance(const ObjectPtr& object, Point p);

}  // namespace host
