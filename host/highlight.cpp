/*
 * Publishes the highlight set to late-bound callers on top of the inherited list members, and puts
 * its contents into words. The two counters record calls, not changes: adding A, A and B leaves
 * two objects and an add count of 3, and clearing an empty set still counts.
 */
#include "host/highlight.h"

namespace host {

const MemberTable& HighlightSet::Members() const {
    static const MemberTable table =
        ListMembers<HighlightSet>("HighlightSet")
            .Method("Add", 1,
                    [](HighlightSet& self, Args& args) {
                        const ObjectPtr object = args[0].ToObject();
                        // Refused before counting; Describe also relies on this, as it
                        // dereferences the items unchecked.
                        if (!object) {
                            platform::Raise(platform::err::kObjectNotSet);
                        }
                        ++self.adds_;
                        if (!self.Contains(object)) {
                            self.ObjectList::Add(object);
                        }
                        return Variant();
                    })
            .Method("Clear", 0,
                    [](HighlightSet& self, Args&) {
                        ++self.clears_;
                        self.Assign({});
                        return Variant();
                    })
            .Build();
    return table;
}

std::string HighlightSet::Describe() const {
    std::string text;
    for (const ObjectPtr& object : Items()) {
        text += (text.empty() ? "" : ", ") + object->DescribeSelf();
    }
    return text.empty() ? "nothing" : text;
}

}  // namespace host
