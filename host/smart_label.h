// Smart labels: what a label keeps for the flow-arrow members, and the label itself, which
// holds and watches objects and has leader lines.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/drawing_object.h"
#include "host/geometry.h"

namespace host {

class LineString2d;

// What a smart label keeps for the flow-arrow members: its lock, three settings it passes on to
// a copy, and whether it was deleted.
struct GlueState {
    bool locked = true;
    int32_t setting3 = 0;
    double setting1 = 0.0;
    bool setting2 = false;
    bool deleted = false;
};

// A smart label: holds and watches objects and has leader lines; Range (its model extent as
// low x, low y, high x, high y), GetOrigin, and Move, which moves what it holds with it (not its
// leaders). Leaders: LeaderLineCount, LeaderLine(i) (from 1; Nothing for 0 and below, and past
// the last unless the label raises 9 there), AddLeaderLine(lineString) (appends; 5 when it is
// one already), RemoveLeaderLine(i) (9 out of range; the line string is deleted and the rest
// renumber from 1). Also AddWatch(object), Key, Sheet (the sheet it is on), Application (the
// host command's application object) and GetGeometry (a Point2d at its origin).
class SmartLabel final : public DrawingObject {
  public:
    SmartLabel(std::shared_ptr<CallJournal> journal, std::string name,
               const std::shared_ptr<Document>& document, Point origin = {});
    const MemberTable& Members() const override;

    std::optional<Point> Origin() const override { return origin_; }
    void Translate(double dx, double dy) override;
    ObjectPtr MakeGeometry() const override;
    // The extent set, or else the box around its held objects' origins (its own origin when it
    // holds none with an origin) grown by 0.5 on every side.
    Box Range() const;
    void SetRange(std::optional<Box> range) { range_ = range; }

    // The objects the label holds (their Parent is the label).
    const std::shared_ptr<DrawingObjects>& Held() const noexcept { return held_; }
    // The objects the label watches; one that is gone reads as Nothing.
    const std::vector<std::weak_ptr<platform::Object>>& Watched() const noexcept {
        return watched_;
    }
    void AddWatch(const ObjectPtr& object) { watched_.push_back(object); }

    // The leaders in order (their Parent is the label; they stay in their sheet's objects).
    const std::vector<std::shared_ptr<LineString2d>>& Leaders() const noexcept { return leaders_; }
    // Appends a leader, taking it off another label's leaders first; false, and nothing
    // changes, when it is one of this label's already.
    bool AddLeader(const std::shared_ptr<LineString2d>& leader);
    // Takes a leader off the list (not off its sheet); false when it is none of this label's.
    bool DropLeader(const LineString2d* leader);
    // Lists one of the label's leaders again at the end, so that the list holds it twice (a list
    // a host may answer, which AddLeaderLine never makes).
    void ListLeaderAgain(const std::shared_ptr<LineString2d>& leader) {
        leaders_.push_back(leader);
    }
    bool LeaderLinePastEndRaises() const noexcept { return pastEndRaises_; }
    void SetLeaderLinePastEndRaises(bool raises) { pastEndRaises_ = raises; }

    // Key: the label's name unless set.
    const std::string& Key() const noexcept { return key_.empty() ? Name() : key_; }
    void SetKey(std::string key) { key_ = std::move(key); }
    // What Application answers (kept weakly).
    void SetApplication(const ObjectPtr& application) { application_ = application; }

    GlueState& Glue() noexcept { return glue_; }
    const GlueState& Glue() const noexcept { return glue_; }
    // AutoConnect (get and put, a Boolean; True unless set): whether the label reattaches
    // itself to what it watches.
    bool AutoConnect() const noexcept { return autoConnect_; }
    void SetAutoConnect(bool autoConnect) { autoConnect_ = autoConnect; }
    // Key points: SetKeyPoint(kind, x, y) keeps a point of that kind; GetKeyPoint(kind, out x,
    // out y) answers it (kind 2, the origin, when none was set; 5 for any other kind never set).
    std::optional<Point> KeyPoint(int32_t kind) const;
    void SetKeyPoint(int32_t kind, Point point) { keyPoints_[kind] = point; }

  private:
    GlueState glue_;
    std::shared_ptr<DrawingObjects> held_;
    std::vector<std::weak_ptr<platform::Object>> watched_;
    std::vector<std::shared_ptr<LineString2d>> leaders_;
    Point origin_{};
    std::optional<Box> range_{};
    bool pastEndRaises_ = false;
    std::string key_;
    std::weak_ptr<platform::Object> application_;
    bool autoConnect_ = true;
    std::map<int32_t, Point> keyPoints_;
};

}  // namespace host
