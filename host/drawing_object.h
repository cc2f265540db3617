// What every drawing object is: the lists of objects counted from 1 that hold them, the
// drawing-object base with the members every drawing object answers, and the walk up an
// object's Parent chain to its sheet. A drawing object holds its Parent and Document weakly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "host/host_object.h"

namespace host {

// Type codes this host gives objects that the drawing engine publishes none for.
inline constexpr int32_t kTypeText = 1;
inline constexpr int32_t kTypeDocument = 1254003317;
inline constexpr int32_t kTypeSheet = 1254003318;

class Document;
class Sheet;

// A list of objects counted from 1: Count, Item(i); error 9 out of range. It never holds
// Nothing.
class ObjectList : public HostObject {
  public:
    using HostObject::HostObject;

    const std::vector<ObjectPtr>& Items() const noexcept { return items_; }
    void Add(const ObjectPtr& object);
    bool Remove(const ObjectPtr& object);
    bool Contains(const ObjectPtr& object) const;
    void Assign(std::vector<ObjectPtr> objects);

  protected:
    template <class T>
    static MembersOf<T> ListMembers(std::string className) {
        return MembersOf<T>(std::move(className))
            .Get("Count", [](T& self, Args&) { return CountOf(self.Items().size()); })
            .Method("Item", 1,
                    [](T& self, Args& args) { return Variant(ItemAt(self.Items(), args[0])); });
    }

  private:
    std::vector<ObjectPtr> items_;
};

class DrawingObjects final : public ObjectList {
  public:
    using ObjectList::ObjectList;
    const MemberTable& Members() const override;
};

// What every drawing object answers: Type, Parent, Document, SourceDoc, GetTransform(), Name,
// GetGeometry(). GetTransform() answers a new Matrix2d of the object's Transform() each call;
// GetGeometry() a new geometry of what the object is now, or Nothing for objects that have none.
class DrawingObject : public HostObject {
  public:
    DrawingObject(std::shared_ptr<CallJournal> journal, std::string name, int32_t type,
                  const std::shared_ptr<Document>& document);

    int32_t TypeCode() const noexcept { return type_; }
    // The sheet, or the smart label or symbol that holds the object, or the label a leader
    // leads from; none once that is gone, or once the object is deleted.
    ObjectPtr ParentObject() const { return parent_.lock(); }
    void SetParent(const ObjectPtr& parent) { parent_ = parent; }
    std::shared_ptr<Document> OwnerDocument() const { return document_.lock(); }
    const std::string& SourceDoc() const noexcept { return sourceDoc_; }
    void SetSourceDoc(std::string sourceDoc) { sourceDoc_ = std::move(sourceDoc); }
    bool Reflected() const noexcept { return reflected_; }
    void SetReflected(bool reflected) { reflected_ = reflected; }

    // The map from the object's own frame to the model: by default none but the mirror x -> -x
    // of a reflected object.
    virtual Affine Placement() const;
    // What GetTransform answers: by default the placement.
    virtual Affine Transform() const { return Placement(); }
    // False: GetTransform answers a matrix that is not IsValid.
    virtual bool TransformValid() const { return true; }
    // The object's origin in the model, for objects that have one (symbols, smart labels).
    virtual std::optional<Point> Origin() const { return std::nullopt; }
    // Moves the object by (dx, dy); objects without an origin or vertices stay.
    virtual void Translate(double, double) {}
    // A new geometry of the object (what GetGeometry answers), carrying the measure fault;
    // none by default.
    virtual ObjectPtr MakeGeometry() const { return nullptr; }

    // From now on the geometries the object answers fail to measure with error (their
    // MinDistanceFromPoint raises it once journaled); none: they measure again. Geometries
    // answered before keep what they had.
    void SetMeasureFault(std::optional<platform::Error> error) { measureFault_ = std::move(error); }

  protected:
    // The members every drawing object has, for the tables of the derived classes.
    static const MemberTable& CommonMembers();
    template <class G>
    std::shared_ptr<G> WithMeasureFault(std::shared_ptr<G> geometry) const {
        geometry->SetMeasureFault(measureFault_);
        return geometry;
    }

  private:
    int32_t type_ = 0;
    std::weak_ptr<platform::Object> parent_;
    std::weak_ptr<Document> document_;
    std::string sourceDoc_;
    bool reflected_ = false;
    std::optional<platform::Error> measureFault_;
};

// The sheet an object is on: up its Parent chain (through the labels and symbols that hold it,
// or the label it leads from) to the first sheet; none when the chain ends before one.
std::shared_ptr<Sheet> SheetOf(const ObjectPtr& object);

}  // namespace host
