// Drawing objects that the smart labels' graphics are made of beyond symbols and texts: a group,
// which holds further drawing objects (DrawingObjects; they move with it), and a straight line,
// whose geometry is a LineGeometry2d from its start to its end point.
#pragma once

#include <memory>
#include <string>

#include "host/drawing_object.h"

namespace host {

// Type code of a straight line: the engine publishes none, this host gives one.
inline constexpr int32_t kTypeLine = 2;

class Group2d final : public DrawingObject {
  public:
    Group2d(std::shared_ptr<CallJournal> journal, std::string name,
            const std::shared_ptr<Document>& document);
    const MemberTable& Members() const override;

    void Translate(double dx, double dy) override;
    // The objects the group holds (their Parent is the group).
    const std::shared_ptr<DrawingObjects>& Held() const noexcept { return held_; }

  private:
    std::shared_ptr<DrawingObjects> held_;
};

class Line2d final : public DrawingObject {
  public:
    Line2d(std::shared_ptr<CallJournal> journal, std::string name,
           const std::shared_ptr<Document>& document, Point start, Point end);
    const MemberTable& Members() const override;

    const Point& Start() const noexcept { return start_; }
    const Point& End() const noexcept { return end_; }
    void Translate(double dx, double dy) override;
    ObjectPtr MakeGeometry() const override;

  private:
    Point start_;
    Point end_;
};

}  // namespace host
