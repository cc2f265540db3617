/*
 * Keeps the lists that hold drawing objects and supplies the members those objects share. Both
 * ways into a list, Add and Assign, refuse null, so code that walks Items() can use an entry
 * without testing it. Member tables are function-local statics, built on first use and shared by
 * all instances, which is why each handler gets its object as self. SheetOf climbs weak parent
 * links, so its answer follows any later SetParent or release of a holder.
 */
#include "host/drawing_object.h"

#include <utility>

#include <algorithm>
#include <stdexcept>

#include "host/application.h"

namespace host {

// ObjectList

void ObjectList::Add(const ObjectPtr& object) {
    if (!object) {
        throw std::invalid_argument(DescribeSelf() + " holds no Nothing");
    }
    items_.push_back(object);
}

// Compares pointers, not contents, and takes out the first match only, so an object added twice
// stays listed once. Later items move down by one, and iterators into Items() from the erased
// place on become invalid: do not call this from a loop over the same list.
bool ObjectList::Remove(const ObjectPtr& object) {
    const auto found = std::find(items_.begin(), items_.end(), object);
    if (found == items_.end()) {
        return false;
    }
    items_.erase(found);
    return true;
}

bool ObjectList::Contains(const ObjectPtr& object) const {
    return std::find(items_.begin(), items_.end(), object) != items_.end();
}

// The whole vector is checked before the move, so a null anywhere in it throws and leaves the old
// items in place.
void ObjectList::Assign(std::vector<ObjectPtr> objects) {
    if (std::find(objects.begin(), objects.end(), nullptr) != objects.end()) {
        throw std::invalid_argument(DescribeSelf() + " holds no Nothing");
    }
    items_ = std::move(objects);
}

const MemberTable& DrawingObjects::Members() const {
    static const MemberTable table = ListMembers<DrawingObjects>("DrawingObjects").Build();
    return table;
}

const MemberTable& SelectSet::Members() const {
    static const MemberTable table = ListMembers<SelectSet>("SelectSet").Build();
    return table;
}

// Drawing objects

DrawingObject::DrawingObject(std::shared_ptr<CallJournal> journal, std::string name, int32_t type,
                             const std::shared_ptr<Document>& document)
    : HostObject(std::move(journal), std::move(name)), type_(type), document_(document) {}

const MemberTable& DrawingObject::CommonMembers() {
    static const MemberTable table =
        MembersOf<DrawingObject>("DrawingObject")
            .Get("Type", [](DrawingObject& self, Args&) { return Variant(self.TypeCode()); })
            .Get("Parent", [](DrawingObject& self, Args&) { return Variant(self.ParentObject()); })
            .Get("Document",
                 [](DrawingObject& self, Args&) { return ObjectValue(self.OwnerDocument()); })
            .Get("SourceDoc", [](DrawingObject& self, Args&) { return Variant(self.SourceDoc()); })
            .Method("GetTransform", 0,
                    [](DrawingObject& self, Args&) {
                        return ObjectValue(std::make_shared<Matrix2d>(
                            self.Journal(), self.Transform(), self.TransformValid()));
                    })
            .Get("Name", [](DrawingObject& self, Args&) { return Variant(self.Name()); })
            .Method("GetGeometry", 0,
                    [](DrawingObject& self, Args&) { return Variant(self.MakeGeometry()); })
            .Build();
    return table;
}

Affine DrawingObject::Placement() const {
    return Reflected() ? Affine::Scaling(-1.0, 1.0) : Affine{};
}

std::shared_ptr<Sheet> SheetOf(const ObjectPtr& object) {
    ObjectPtr current = object;
    // The walk starts at the object itself, so a sheet answers itself and null answers null. An
    // object that is no DrawingObject ends it; parent links must never form a ring, or it would
    // not end.
    while (current) {
        if (auto sheet = std::dynamic_pointer_cast<Sheet>(current)) {
            return sheet;
        }
        const auto drawing = std::dynamic_pointer_cast<DrawingObject>(current);
        current = drawing ? drawing->ParentObject() : nullptr;
    }
    return nullptr;
}

}  // namespace host
