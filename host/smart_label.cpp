/*
 * Keeps a label's origin, extent, held and watched objects, leader lines and key points, and
 * exposes them through one member table. The extent is either set or worked out from the held
 * objects whenever it is asked for, so moving the label has to keep both forms in step. Leaders
 * are shared with their sheet, and adding one takes it off its former label first. Held objects
 * are owned through a shared list, whereas watched objects are referred to weakly and may vanish.
 * The table's functions check script arguments and turn refusals from the methods into raised
 * errors.
 */
#include "host/smart_label.h"

#include <utility>

#include <algorithm>
#include <stdexcept>

#include "host/application.h"
#include "host/drawing_internal.h"
#include "host/flow.h"
#include "host/line_string.h"
#include "platform/rad2d.h"

namespace host {

// Smart labels

SmartLabel::SmartLabel(std::shared_ptr<CallJournal> journal, std::string name,
                       const std::shared_ptr<Document>& document, Point origin)
    : DrawingObject(journal, std::move(name), rad2d::kTypeSmartLabel, document),
      held_(std::make_shared<DrawingObjects>(journal)),
      origin_(origin) {}

void SmartLabel::Translate(double dx, double dy) {
    origin_.x += dx;
    origin_.y += dy;
    // Only an extent that was set needs shifting. A derived one follows by itself, because Range
    // reads the origins of the held objects moved below.
    if (range_) {
        range_ = Moved(*range_, dx, dy);
    }
    TranslateAll(*held_, dx, dy);
}

ObjectPtr SmartLabel::MakeGeometry() const {
    // A new point is built on each call from the current origin.
    return WithMeasureFault(std::make_shared<Point2d>(Journal(), origin_));
}

Box SmartLabel::Range() const {
    // An extent that was set wins over whatever the label holds.
    if (range_) {
        return *range_;
    }
    std::vector<Point> points;
    for (const ObjectPtr& object : held_->Items()) {
        const auto drawing = std::dynamic_pointer_cast<DrawingObject>(object);
        // Items that are no drawing objects, or that have no origin, do not contribute to the box.
        if (const auto origin = drawing ? drawing->Origin() : std::nullopt) {
            points.push_back(*origin);
        }
    }
    // Guarantees at least one point, which the calls to front() below depend on.
    if (points.empty()) {
        points.push_back(origin_);
    }
    Box box{points.front(), points.front()};
    for (const Point& p : points) {
        box.low = Point{std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
        box.high = Point{std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
    }
    // The margin keeps the box from collapsing when there is a single point. Origins (1, 2) and
    // (4, 3) give a box from (0.5, 1.5) to (4.5, 3.5), and a lone origin gives a box one unit wide
    // and high.
    return Box{{box.low.x - 0.5, box.low.y - 0.5}, {box.high.x + 0.5, box.high.y + 0.5}};
}

bool SmartLabel::AddLeader(const std::shared_ptr<LineString2d>& leader) {
    if (!leader) {
        // A null leader is a caller's mistake and throws, unlike a duplicate, which is answered
        // with false.
        throw std::invalid_argument("a leader is a line string");
    }
    if (std::find(leaders_.begin(), leaders_.end(), leader) != leaders_.end()) {
        return false;
    }
    // The former label must let go before this one becomes the parent, so that the leader does not
    // stay in two labels' lists. The caller's shared pointer keeps the line string alive in
    // between.
    if (const auto former = leader->LeaderOf()) {
        former->DropLeader(leader.get());
    }
    leaders_.push_back(leader);
    // shared_from_this needs a label that a shared pointer already owns, so leaders cannot be
    // added during construction.
    leader->SetParent(shared_from_this());
    return true;
}

bool SmartLabel::DropLeader(const LineString2d* leader) {
    // Compares addresses and removes the first match only. A leader listed a second time through
    // ListLeaderAgain therefore stays in the list once. The leader's parent is left as it is.
    const auto found = std::find_if(leaders_.begin(), leaders_.end(),
                                    [&](const auto& item) { return item.get() == leader; });
    if (found == leaders_.end()) {
        return false;
    }
    leaders_.erase(found);
    return true;
}

const MemberTable& SmartLabel::Members() const {
    // The table is built on the first call and then shared by all labels, so its functions must
    // reach their label through self and capture nothing.
    static const MemberTable table = [] {
        MembersOf<SmartLabel> members("SmartLabel", CommonMembers());
        members
            .Get("WatchCount",
                 [](SmartLabel& self, Args&) { return CountOf(self.Watched().size()); })
            .Method("GetWatch", 1,
                    [](SmartLabel& self, Args& args) {
                        // Locking the weak reference gives a null pointer when the watched object
                        // is gone, and the script then sees Nothing.
                        return Variant(ItemAt(self.Watched(), args[0]).lock());
                    })
            .Method("AddWatch", 1,
                    [](SmartLabel& self, Args& args) {
                        const ObjectPtr object = args[0].ToObject();
                        if (!object) {
                            platform::Raise(platform::err::kObjectNotSet);
                        }
                        // Watching keeps no ownership, and the same object may be added more than
                        // once.
                        self.AddWatch(object);
                        return Variant();
                    })
            .Get("DrawingObjects", [](SmartLabel& self, Args&) { return ObjectValue(self.Held()); })
            // (out r1..r4): the model extent as low x, low y, high x, high y.
            .Method(
                "Range", 4,
                [](SmartLabel& self, Args& args) {
                    // The extent is read once, so the four values written out belong to the same
                    // box.
                    const Box range = self.Range();
                    args[0] = range.low.x;
                    args[1] = range.low.y;
                    args[2] = range.high.x;
                    args[3] = range.high.y;
                    return Variant();
                },
                36)
            .Get("LeaderLineCount",
                 [](SmartLabel& self, Args&) { return CountOf(self.leaders_.size()); })
            .Method("LeaderLine", 1,
                    [](SmartLabel& self, Args& args) {
                        const int32_t index = args[0].ToI4();
                        const auto count = static_cast<int32_t>(self.leaders_.size());
                        // The index is checked while still signed, before the cast to size_t could
                        // turn a negative one into a huge position. With two leaders, 1 and 2
                        // answer a line, while 0 and -1 fall through to Nothing. Index 3 raises or
                        // answers Nothing, depending on pastEndRaises_.
                        if (index >= 1 && index <= count) {
                            return ObjectValue(self.leaders_[static_cast<size_t>(index) - 1]);
                        }
                        if (index > count && self.pastEndRaises_) {
                            platform::Raise(platform::err::kSubscriptOutOfRange);
                        }
                        return Variant::Nothing();
                    })
            .Method("AddLeaderLine", 1,
                    [](SmartLabel& self, Args& args) {
                        // AddLeader refuses a leader this label already has, and the script sees
                        // that as an invalid call.
                        if (!self.AddLeader(ObjectArgument<LineString2d>(args[0]))) {
                            platform::Raise(platform::err::kInvalidCall);
                        }
                        return Variant();
                    })
            .Method("RemoveLeaderLine", 1,
                    [](SmartLabel& self, Args& args) {
                        // Held while it is deleted: the label's list may be its last owner.
                        const std::shared_ptr<LineString2d> leader = ItemAt(self.leaders_, args[0]);
                        // Nothing is erased from leaders_ here; taking the line string off the
                        // label is left to its own Delete.
                        leader->Delete();
                        return Variant();
                    })
            .Get("Key", [](SmartLabel& self, Args&) { return Variant(self.Key()); })
            .Get("Sheet",
                 [](SmartLabel& self, Args&) { return ObjectValue(SheetOf(self.ParentObject())); })
            .Get("Application",
                 [](SmartLabel& self, Args&) { return Variant(self.application_.lock()); })
            // The members the flow arrows use.
            .Put("Locked",
                 [](SmartLabel& self, const Variant& value) { self.glue_.locked = value.ToBool(); })
            .Method("Delete", 0,
                    [](SmartLabel& self, Args&) {
                        DeleteLabel(self);
                        return Variant();
                    })
            .Method("AddDrawingObject", 1,
                    [](SmartLabel& self, Args& args) {
                        AddToLabel(self, args[0].ToObject());
                        return Variant();
                    })
            .Put("Key", [](SmartLabel& self, const Variant& value) { self.SetKey(value.ToText()); })
            .Get("Setting3", [](SmartLabel& self, Args&) { return Variant(self.glue_.setting3); })
            .Put("Setting3",
                 [](SmartLabel& self, const Variant& value) { self.glue_.setting3 = value.ToI4(); })
            .Get("Setting1", [](SmartLabel& self, Args&) { return Variant(self.glue_.setting1); })
            .Put("Setting1",
                 [](SmartLabel& self, const Variant& value) { self.glue_.setting1 = value.ToR8(); })
            .Get("Setting2", [](SmartLabel& self, Args&) { return Variant(self.glue_.setting2); })
            .Put("Setting2", [](SmartLabel& self,
                                const Variant& value) { self.glue_.setting2 = value.ToBool(); })
            .Get("AutoConnect", [](SmartLabel& self, Args&) { return Variant(self.autoConnect_); })
            .Put("AutoConnect",
                 [](SmartLabel& self, const Variant& value) { self.autoConnect_ = value.ToBool(); })
            // (kind, x, y).
            .Method("SetKeyPoint", 3,
                    [](SmartLabel& self, Args& args) {
                        // Setting a kind again replaces its earlier point.
                        self.SetKeyPoint(args[0].ToI4(), Point{args[1].ToR8(), args[2].ToR8()});
                        return Variant();
                    })
            // (kind, out x, out y).
            .Method("GetKeyPoint", 3, [](SmartLabel& self, Args& args) {
                const auto point = self.KeyPoint(args[0].ToI4());
                // Raised before either out argument is written, so a failed call leaves both as
                // they were.
                if (!point) {
                    platform::Raise(platform::err::kInvalidCall);
                }
                args[1] = point->x;
                args[2] = point->y;
                return Variant();
            });
        return WithOriginMembers(members).Build();
    }();
    return table;
}

std::optional<Point> SmartLabel::KeyPoint(int32_t kind) const {
    // A stored point comes first, even for kind 2. Until kind 2 is set it follows the origin
    // through every move; once set, it keeps its own coordinates, because Translate does not touch
    // the stored points.
    if (const auto found = keyPoints_.find(kind); found != keyPoints_.end()) {
        return found->second;
    }
    if (kind == 2) {
        return origin_;
    }
    return std::nullopt;
}

}  // namespace host
