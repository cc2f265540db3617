// Connectors, line strings with their line styles, the line strings of a sheet as a
// collection, and texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/drawing_object.h"
#include "host/geometry.h"

namespace host {

class LineString2d;
class SmartLabel;

// A connector; its vertices make its geometry, a LineStringGeometry2d. A connector made by the
// World has a route: LineString (get), a line string whose Parent is the connector and whose
// vertices are then the connector's.
class Connector final : public DrawingObject {
  public:
    Connector(std::shared_ptr<CallJournal> journal, std::string name,
              const std::shared_ptr<Document>& document, std::vector<Point> vertices = {});
    const MemberTable& Members() const override;

    const std::vector<Point>& Vertices() const noexcept;
    ObjectPtr MakeGeometry() const override;
    const std::shared_ptr<LineString2d>& Route() const noexcept { return route_; }
    void SetRoute(std::shared_ptr<LineString2d> route) { route_ = std::move(route); }

  private:
    std::vector<Point> vertices_;
    std::shared_ptr<LineString2d> route_;
};

// A line style: Width (get and put, a Double; 0 unless set).
class LineStyle final : public HostObject {
  public:
    using HostObject::HostObject;
    const MemberTable& Members() const override;

    double Width() const noexcept { return width_; }

  private:
    double width_ = 0.0;
};

// A line string on a sheet, or a smart label's leader line: VertexCount, GetVertex(i) (from 1;
// 9 out of range), Style (one LineStyle), Key and Layer (texts, get and put; Layer "Default"
// unless set), Delete() and GetGeometry (a LineStringGeometry2d of its vertices). A leader's
// Parent is its label, any other's its sheet (or what holds it). Delete takes it off its sheet,
// off its label's leaders and out of what holds it; its Parent then answers Nothing.
class LineString2d final : public DrawingObject {
  public:
    LineString2d(std::shared_ptr<CallJournal> journal, std::string name,
                 const std::shared_ptr<Document>& document, std::vector<Point> vertices = {});
    const MemberTable& Members() const override;

    const std::vector<Point>& Vertices() const noexcept { return vertices_; }
    void SetVertices(std::vector<Point> vertices) { vertices_ = std::move(vertices); }
    void Translate(double dx, double dy) override;
    ObjectPtr MakeGeometry() const override;
    const std::shared_ptr<LineStyle>& Style() const noexcept { return style_; }
    const std::string& Key() const noexcept { return key_; }
    const std::string& Layer() const noexcept { return layer_; }
    // The label it leads from; none when it is no leader.
    std::shared_ptr<SmartLabel> LeaderOf() const;
    void Delete();
    bool Deleted() const noexcept { return deleted_; }

  private:
    std::vector<Point> vertices_;
    std::shared_ptr<LineStyle> style_;
    std::string key_;
    std::string layer_ = "Default";
    bool deleted_ = false;
};

// A text: Range (out x1, y1, x2, y2: the box it fills, as set; all 0 unless set), which moves
// with it.
class Text final : public DrawingObject {
  public:
    Text(std::shared_ptr<CallJournal> journal, std::string name,
         const std::shared_ptr<Document>& document, int32_t type = kTypeText);
    const MemberTable& Members() const override;

    const Box& TextRange() const noexcept { return range_; }
    void SetTextRange(Box range) { range_ = range; }
    void Translate(double dx, double dy) override;

  private:
    Box range_{};
};

// The line strings on a sheet, as they are at each call (the sheet's objects that are line
// strings, in its order): Count, Item(i) from 1, and AddByGeometry(lineStringGeometry), which
// puts a new line string with the geometry's vertices on the sheet (13 for anything but a
// LineStringGeometry2d, 91 for Nothing, 5 for fewer than two vertices). New ones are named
// "Line1", "Line2"... in the order made.
class LineStrings2d final : public HostObject {
  public:
    LineStrings2d(std::shared_ptr<CallJournal> journal, const std::shared_ptr<Sheet>& sheet)
        : HostObject(std::move(journal)), sheet_(sheet) {}
    const MemberTable& Members() const override;

    std::vector<ObjectPtr> Items() const;

  private:
    std::weak_ptr<Sheet> sheet_;
    int made_ = 0;
};

}  // namespace host
