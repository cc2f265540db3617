/*
 * Gives groups and straight lines their movement, their late-bound members and a line's geometry.
 * A group passes the offset on to the drawing objects it holds, so a nested group moves its own
 * contents through the same virtual call, while a line shifts its two end points.
 */
#include "host/group.h"

#include "platform/rad2d.h"

namespace host {

// The base gets a copy of journal, not a move, because held_ still needs it afterwards.
Group2d::Group2d(std::shared_ptr<CallJournal> journal, std::string name,
                 const std::shared_ptr<Document>& document)
    : DrawingObject(journal, std::move(name), rad2d::kTypeGroup, document),
      held_(std::make_shared<DrawingObjects>(journal)) {}

void Group2d::Translate(double dx, double dy) {
    for (const ObjectPtr& object : held_->Items()) {
        if (auto drawing = std::dynamic_pointer_cast<DrawingObject>(object)) {
            drawing->Translate(dx, dy);
        }
    }
}

const MemberTable& Group2d::Members() const {
    static const MemberTable table =
        MembersOf<Group2d>("Group2d", CommonMembers())
            .Get("DrawingObjects", [](Group2d& self, Args&) { return ObjectValue(self.Held()); })
            .Build();
    return table;
}

Line2d::Line2d(std::shared_ptr<CallJournal> journal, std::string name,
               const std::shared_ptr<Document>& document, Point start, Point end)
    : DrawingObject(std::move(journal), std::move(name), kTypeLine, document),
      start_(start),
      end_(end) {}

void Line2d::Translate(double dx, double dy) {
    start_ = Point{start_.x + dx, start_.y + dy};
    end_ = Point{end_.x + dx, end_.y + dy};
}

// Builds a new geometry from the current end points, so one handed out earlier does not follow a
// later Translate.
ObjectPtr Line2d::MakeGeometry() const {
    return std::make_shared<LineGeometry2d>(Journal(), start_, end_);
}

const MemberTable& Line2d::Members() const {
    static const MemberTable table = MembersOf<Line2d>("Line2d", CommonMembers()).Build();
    return table;
}

}  // namespace host
