// Symbols: a symbol's parameters and their collection, its placement kept as plain data, and
// the symbol itself, placed from its own frame and made of the graphics it holds.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/drawing_object.h"
#include "host/geometry.h"

namespace host {

// A symbol's parameter: Name (get), Value (get and put, a Double), ValueText (get: the value
// as the engine writes it).
class SymbolParameter final : public HostObject {
  public:
    SymbolParameter(std::shared_ptr<CallJournal> journal, std::string name, double value)
        : HostObject(std::move(journal), std::move(name)), value_(value) {}
    const MemberTable& Members() const override;

    double Value() const noexcept { return value_; }
    void SetValue(double value) { value_ = value; }

  private:
    double value_ = 0.0;
};

// A symbol's parameters in their order: Count, Item(i) from 1 (9 out of range) or Item(name)
// (5 for a name it has not), and Update(), which recomputes the symbol from them.
class SymbolParameters final : public ObjectList {
  public:
    using ObjectList::ObjectList;
    const MemberTable& Members() const override;

    // The first parameter of that name (exact), none without.
    std::shared_ptr<SymbolParameter> Find(std::string_view name) const;
    // The symbol that Update recomputes (kept weakly; set when the symbol hands them out).
    void SetOwner(const ObjectPtr& symbol) { owner_ = symbol; }

  private:
    std::weak_ptr<platform::Object> owner_;
};

// A symbol's placement, kept as plain data. The extent is in the symbol's own frame: before
// its transform, its insertion point at (0, 0).
struct SymbolGeometry {
    Point origin{};
    double angle = 0.0;  // radians, counter-clockwise
    double scale = 1.0;
    Box range{{-0.5, -0.5}, {0.5, 0.5}};
    bool validTransform = true;  // false: GetTransform answers a matrix that is not IsValid
};

// A symbol, placed from its own frame by scale, mirror (when reflected), rotation and the move
// to its origin. Its members split that placement in two:
//   Range (out r1..r4)  the extent scaled by the scale's size and put at the origin, neither
//                       turned nor mirrored, in the model: r1 low x, r2 high y, r3 high x,
//                       r4 low y
//   GetTransform()      the rest, about the origin: a half turn when the scale is negative,
//                       the mirror x -> -x about the origin's vertical line when reflected,
//                       then the turn
// so the box DefineByRange(r1, r4, r3, r2) taken through GetTransform has the model corners
// of the own-frame extent (ModelCorners). A symbol of no size (scale 0, or not a number)
// cannot be placed: its GetTransform is not IsValid. Also Parameters, DrawingObjects (the
// graphics it is made of, which move with it), GetGeometry (a Point2d at its origin),
// GetOrigin and Move.
class Symbol2d final : public DrawingObject {
  public:
    Symbol2d(std::shared_ptr<CallJournal> journal, std::string name,
             const std::shared_ptr<Document>& document, SymbolGeometry geometry);
    const MemberTable& Members() const override;

    SymbolGeometry& Geometry() noexcept { return geometry_; }
    const SymbolGeometry& Geometry() const noexcept { return geometry_; }

    Affine Placement() const override;
    Affine Transform() const override;
    bool TransformValid() const override;
    std::optional<Point> Origin() const override { return geometry_.origin; }
    void Translate(double dx, double dy) override;
    ObjectPtr MakeGeometry() const override;
    // The own-frame extent's corners in the model, upper left (low x, high y) first, clockwise
    // in the own frame.
    std::array<Point, 4> ModelCorners() const;
    // What Range answers, as a box.
    Box ModelExtent() const;

    const std::shared_ptr<SymbolParameters>& Parameters() const noexcept { return parameters_; }
    // Places the symbol through a further map that keeps shapes (a turn, a uniform scale, a
    // reflection, a move): the origin follows the map, the scale takes on its size, the angle
    // its turn, and a reflecting map flips the symbol's mirror. What Transform(matrix) and
    // Mirror do.
    void TransformBy(const Affine& map);
    // The model box around the own-frame extent's corners: what Extents answers.
    Box ModelBounds() const;
    // Recomputes the own-frame extent from the parameters named "Top", "Right", "Bottom" and
    // "Left" (each the distance of its side from the insertion point); what the parameters'
    // Update does.
    void UpdateFromParameters();
    // The graphics the symbol is made of (their Parent is the symbol).
    const std::shared_ptr<DrawingObjects>& Held() const noexcept { return held_; }

    // Key (a text, empty unless set), and the symbol this one is a copy of (Duplicate).
    const std::string& Key() const noexcept { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }
    ObjectPtr CopiedFrom() const { return copiedFrom_.lock(); }
    void SetCopiedFrom(const ObjectPtr& original) { copiedFrom_ = original; }
    // ContentsLocatable (get and put, a Boolean; True unless set): whether the host may locate
    // the graphics the symbol is made of. Smart labels have no such property.
    bool ContentsLocatable() const noexcept { return contentsLocatable_; }
    // Every value put, in order.
    const std::vector<bool>& ContentsLocatableHistory() const noexcept {
        return contentsLocatableHistory_;
    }

  private:
    std::string key_;
    std::weak_ptr<platform::Object> copiedFrom_;
    SymbolGeometry geometry_;
    std::shared_ptr<SymbolParameters> parameters_;
    std::shared_ptr<DrawingObjects> held_;
    bool contentsLocatable_ = true;
    std::vector<bool> contentsLocatableHistory_;
};

}  // namespace host
