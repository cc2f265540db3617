// The drawing engine: its application, documents, sheets, windows, select set and drawing
// objects. Objects hold what they show strongly and what shows them weakly (a drawing object's
// Parent and Document, a sheet's Document, a window's Application), so a scene frees itself
// whole.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/geometry.h"
#include "host/host_object.h"

namespace host {

// Type codes this host gives objects that the drawing engine publishes none for.
inline constexpr int32_t kTypeText = 1;
inline constexpr int32_t kTypeDocument = 1254003317;

class Application;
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

class SelectSet final : public ObjectList {
  public:
    using ObjectList::ObjectList;
    const MemberTable& Members() const override;
};

// What every drawing object answers: Type, Parent, Document, SourceDoc, GetTransform(), Name.
// GetTransform() answers a new Matrix2d of the object's placement each call.
class DrawingObject : public HostObject {
  public:
    DrawingObject(std::shared_ptr<CallJournal> journal, std::string name, int32_t type,
                  const std::shared_ptr<Document>& document);

    int32_t TypeCode() const noexcept { return type_; }
    // The sheet, or the smart label that holds the object; none once that is gone.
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
    virtual bool PlacementValid() const { return true; }
    // The object's origin in the model, for objects that have one (symbols, smart labels).
    virtual std::optional<Point> Origin() const { return std::nullopt; }
    // Moves the object by (dx, dy); objects without an origin stay.
    virtual void Translate(double, double) {}

  protected:
    // The members every drawing object has, for the tables of the derived classes.
    static const MemberTable& CommonMembers();

  private:
    int32_t type_ = 0;
    std::weak_ptr<platform::Object> parent_;
    std::weak_ptr<Document> document_;
    std::string sourceDoc_;
    bool reflected_ = false;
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

// A symbol: Range (its own-frame extent as low x, high y, high x, low y), GetTransform (own
// frame to model: scale, mirror when reflected, rotate, move to origin), GetOrigin, Move.
class Symbol2d final : public DrawingObject {
  public:
    Symbol2d(std::shared_ptr<CallJournal> journal, std::string name,
             const std::shared_ptr<Document>& document, SymbolGeometry geometry);
    const MemberTable& Members() const override;

    SymbolGeometry& Geometry() noexcept { return geometry_; }
    const SymbolGeometry& Geometry() const noexcept { return geometry_; }

    Affine Placement() const override;
    bool PlacementValid() const override { return geometry_.validTransform; }
    std::optional<Point> Origin() const override { return geometry_.origin; }
    void Translate(double dx, double dy) override;
    // The own-frame extent's corners in the model, upper left (low x, high y) first, clockwise
    // in the own frame.
    std::array<Point, 4> ModelCorners() const;

  private:
    SymbolGeometry geometry_;
};

// A smart label: holds and watches objects; Range (its model extent as low x, low y, high x,
// high y), GetOrigin, and Move, which moves what it holds with it.
class SmartLabel final : public DrawingObject {
  public:
    SmartLabel(std::shared_ptr<CallJournal> journal, std::string name,
               const std::shared_ptr<Document>& document, Point origin = {});
    const MemberTable& Members() const override;

    std::optional<Point> Origin() const override { return origin_; }
    void Translate(double dx, double dy) override;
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

  private:
    std::shared_ptr<DrawingObjects> held_;
    std::vector<std::weak_ptr<platform::Object>> watched_;
    Point origin_{};
    std::optional<Box> range_{};
};

class Connector final : public DrawingObject {
  public:
    Connector(std::shared_ptr<CallJournal> journal, std::string name,
              const std::shared_ptr<Document>& document);
    const MemberTable& Members() const override;
};

class LineString final : public DrawingObject {
  public:
    LineString(std::shared_ptr<CallJournal> journal, std::string name,
               const std::shared_ptr<Document>& document);
    const MemberTable& Members() const override;
};

class Text final : public DrawingObject {
  public:
    Text(std::shared_ptr<CallJournal> journal, std::string name,
         const std::shared_ptr<Document>& document, int32_t type = kTypeText);
    const MemberTable& Members() const override;
};

class Sheet final : public HostObject {
  public:
    Sheet(std::shared_ptr<CallJournal> journal, std::string name,
          const std::shared_ptr<Document>& document);
    const MemberTable& Members() const override;

    std::shared_ptr<Document> OwnerDocument() const { return document_.lock(); }
    // The objects placed on the sheet itself (not those a smart label holds).
    const std::shared_ptr<DrawingObjects>& Objects() const noexcept { return objects_; }
    const std::vector<Point>& SnapPoints() const noexcept { return snapPoints_; }
    void SetSnapPoints(std::vector<Point> points) { snapPoints_ = std::move(points); }
    // The snap point closest to p (the first of equals); p itself when the sheet has none.
    Point ClosestSnapPoint(Point p) const;

  private:
    std::weak_ptr<Document> document_;
    std::shared_ptr<DrawingObjects> objects_;
    std::vector<Point> snapPoints_;
};

class Document final : public HostObject {
  public:
    Document(std::shared_ptr<CallJournal> journal, std::string name);
    const MemberTable& Members() const override;

    const std::vector<std::shared_ptr<Sheet>>& Sheets() const noexcept { return sheets_; }
    void AddSheet(const std::shared_ptr<Sheet>& sheet);
    std::shared_ptr<Sheet> ActiveSheet() const { return activeSheet_; }
    void SetActiveSheet(const std::shared_ptr<Sheet>& sheet) { activeSheet_ = sheet; }
    int RecalculateCount() const noexcept { return recalculations_; }

  private:
    std::vector<std::shared_ptr<Sheet>> sheets_;
    std::shared_ptr<Sheet> activeSheet_;
    int recalculations_ = 0;
};

// How a window maps its pixels to the model: model = offset + pixel * scale per axis, with pixel
// y growing downward and model y upward. screenX/Y is where the window's client area starts on
// the screen, in screen pixels (what ScreenToClient subtracts).
struct WindowView {
    double scaleX = 1.0;
    double scaleY = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    int32_t screenX = 0;
    int32_t screenY = 0;
};

class SheetWindow final : public HostObject {
  public:
    // Windows are numbered from 1 in the order made ("SheetWindow 2"); each has its own hWnd.
    // application: the host command's application object, which the window's Application
    // answers (kept weakly).
    SheetWindow(std::shared_ptr<CallJournal> journal, int number,
                const std::shared_ptr<Sheet>& sheet, const ObjectPtr& application, WindowView view);
    const MemberTable& Members() const override;

    int32_t HWnd() const noexcept { return hWnd_; }
    const std::shared_ptr<Sheet>& ShownSheet() const noexcept { return sheet_; }
    const WindowView& View() const noexcept { return view_; }
    void SetView(WindowView view);
    // Where the client area starts on the screen, the rest of the view kept.
    void SetScreenPosition(int32_t x, int32_t y) {
        view_.screenX = x;
        view_.screenY = y;
    }

    Point ToModel(double pixelX, double pixelY) const;
    // Whole pixels, halves to even; error 6 when a pixel does not fit a 32-bit number.
    void ToWindow(Point model, int32_t& pixelX, int32_t& pixelY) const;

  private:
    int32_t hWnd_ = 0;
    std::shared_ptr<Sheet> sheet_;
    std::weak_ptr<platform::Object> application_;
    WindowView view_;
};

class DynamicsDisplay final : public HostObject {
  public:
    DynamicsDisplay(std::shared_ptr<CallJournal> journal, int number)
        : HostObject(std::move(journal), std::to_string(number)) {}
    const MemberTable& Members() const override;
};

class Application final : public HostObject {
  public:
    explicit Application(std::shared_ptr<CallJournal> journal);
    const MemberTable& Members() const override;

    const std::vector<std::shared_ptr<Document>>& Documents() const noexcept { return documents_; }
    void AddDocument(const std::shared_ptr<Document>& document);
    const std::vector<std::shared_ptr<SheetWindow>>& Windows() const noexcept { return windows_; }
    void AddWindow(const std::shared_ptr<SheetWindow>& window);

    std::shared_ptr<Document> ActiveDocument() const { return activeDocument_; }
    void SetActiveDocument(const std::shared_ptr<Document>& document) {
        activeDocument_ = document;
    }
    std::shared_ptr<SheetWindow> ActiveWindow() const { return activeWindow_; }
    void SetActiveWindow(const std::shared_ptr<SheetWindow>& window) { activeWindow_ = window; }
    const std::shared_ptr<SelectSet>& Selection() const noexcept { return selectSet_; }
    const std::shared_ptr<host::GeometryServices>& Geometry() const noexcept { return geometry_; }

    int16_t CursorTolerance() const noexcept { return tolerance_; }
    void SetCursorTolerance(int16_t tolerance) { tolerance_ = tolerance; }

    const std::string& StatusBarText() const noexcept { return statusBar_; }
    const std::vector<std::string>& StatusBarHistory() const noexcept { return statusHistory_; }
    int RefreshCount() const noexcept { return refreshes_; }
    // The ProgIDs StartCommand created, in order; the last one created is the running
    // sub-command.
    const std::vector<std::string>& StartedCommands() const noexcept { return started_; }
    const ObjectPtr& SubCommand() const noexcept { return subCommand_; }
    int DynamicsDisplayCount() const noexcept { return displays_; }

  private:
    std::vector<std::shared_ptr<Document>> documents_;
    std::vector<std::shared_ptr<SheetWindow>> windows_;
    std::shared_ptr<Document> activeDocument_;
    std::shared_ptr<SheetWindow> activeWindow_;
    std::shared_ptr<SelectSet> selectSet_;
    std::shared_ptr<host::GeometryServices> geometry_;
    int16_t tolerance_ = 5;
    std::string statusBar_;
    std::vector<std::string> statusHistory_;
    int refreshes_ = 0;
    std::vector<std::string> started_;
    ObjectPtr subCommand_;
    int displays_ = 0;
};

}  // namespace host
