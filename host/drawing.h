// The drawing engine: its application, documents, sheets, windows, select set and drawing
// objects. Objects hold what they show strongly and what shows them weakly (a drawing object's
// Parent and Document, a sheet's Document, a window's Application), so a scene frees itself
// whole.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/geometry.h"
#include "host/host_object.h"
#include "host/locate.h"

namespace host {

// Type codes this host gives objects that the drawing engine publishes none for.
inline constexpr int32_t kTypeText = 1;
inline constexpr int32_t kTypeDocument = 1254003317;
inline constexpr int32_t kTypeSheet = 1254003318;

class Application;
class Document;
class HighlightSet;
class LineStrings2d;
class LocateFilter;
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
    // What LineStrings2d answers: one collection, made at the first call.
    std::shared_ptr<LineStrings2d> LineStrings();

  private:
    std::weak_ptr<Document> document_;
    std::shared_ptr<DrawingObjects> objects_;
    std::vector<Point> snapPoints_;
    std::shared_ptr<LineStrings2d> lineStrings_;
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

    // What FormatValue(kind, value) answers: for kind 1 (a length) the value with two
    // decimals and the unit, "12.50 mm"; for kind 2 (an angle, in radians) its degrees with two
    // decimals, "30.00 deg"; any other kind fails with 5.
    static std::string FormatValue(int32_t kind, double value);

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

    // What Backdrop answers: one backdrop per window.
    const std::shared_ptr<Backdrop>& WindowBackdrop() const noexcept { return backdrop_; }
    // The drawing application Activate makes the window active in (kept weakly).
    void SetDrawingApplication(const std::shared_ptr<Application>& application) {
        drawingApplication_ = application;
    }

  private:
    int32_t hWnd_ = 0;
    std::shared_ptr<Sheet> sheet_;
    std::weak_ptr<platform::Object> application_;
    WindowView view_;
    std::shared_ptr<Backdrop> backdrop_;
    std::weak_ptr<Application> drawingApplication_;
};

// A handle a dynamics display holds.
struct DisplayedHandle {
    int32_t kind = 0;
    Point at{};
    friend bool operator==(const DisplayedHandle&, const DisplayedHandle&) = default;
};

// A geometry a dynamics display holds: its description (DescribeGeometry) as it was when added,
// and the three numbers that came with it.
struct DisplayedGeometry {
    std::string geometry;
    std::array<double, 3> numbers{};
    friend bool operator==(const DisplayedGeometry&, const DisplayedGeometry&) = default;
};

// A picture a dynamics display holds: where, the picture as described, and the three further
// arguments (an omitted one is Empty).
struct DisplayedPicture {
    Point at{};
    std::string picture;
    std::array<std::string, 3> arguments{};
    friend bool operator==(const DisplayedPicture&, const DisplayedPicture&) = default;
};

// A display the command draws in, numbered from 1 in the order the application made them. It
// remembers what it holds: AddHandle(x, y, kind), AddGeometry(geometry, colour, a, b) and
// AddPicture(x, y, picture, a, b, colour) append, Clear() empties it and Display() shows it;
// each call counted. A display made by AddDynamicsDisplay2d is private (Private()).
class DynamicsDisplay final : public HostObject {
  public:
    DynamicsDisplay(std::shared_ptr<CallJournal> journal, int number)
        : HostObject(std::move(journal), std::to_string(number)) {}
    const MemberTable& Members() const override;

    // What it holds since the last Clear, in the order added.
    const std::vector<DisplayedHandle>& Handles() const noexcept { return handles_; }
    const std::vector<DisplayedGeometry>& Geometries() const noexcept { return geometries_; }
    const std::vector<DisplayedPicture>& Pictures() const noexcept { return pictures_; }
    bool Private() const noexcept { return private_; }
    void SetPrivate(bool isPrivate) { private_ = isPrivate; }
    // Displayed since the last Clear.
    bool Shown() const noexcept { return shown_; }
    int DisplayCount() const noexcept { return displays_; }
    int ClearCount() const noexcept { return clears_; }
    // One line for transcripts: "3 handles: 7 (10, 10); 3 (11.5, 10); 1 (9, 9), shown";
    // geometries after the handles ("1 geometry: LineStringGeometry2d (0, 0)-(4, 0) [3, 1, 0]").
    std::string Describe() const;

  private:
    std::vector<DisplayedHandle> handles_;
    std::vector<DisplayedGeometry> geometries_;
    std::vector<DisplayedPicture> pictures_;
    bool private_ = false;
    bool shown_ = false;
    int displays_ = 0;
    int clears_ = 0;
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
    // Every dynamics display made, in order.
    const std::vector<std::shared_ptr<DynamicsDisplay>>& DynamicsDisplays() const noexcept {
        return displays_;
    }
    int DynamicsDisplayCount() const noexcept { return static_cast<int>(displays_.size()); }
    // The one locate filter LocateFilter answers.
    const std::shared_ptr<LocateFilter>& Filter() const noexcept { return locateFilter_; }
    // What HighlightSet answers: one set, made at the first call.
    std::shared_ptr<HighlightSet> Highlights();

    // Makes the window active, its document the active one showing the window's sheet; none:
    // no window is active.
    void ActivateWindow(const std::shared_ptr<SheetWindow>& window);
    // A window activates itself: ActivateWindow, and the window is recorded.
    void WindowActivates(const std::shared_ptr<SheetWindow>& window);
    // The windows that activated themselves (SheetWindow.Activate), in order.
    const std::vector<std::weak_ptr<SheetWindow>>& Activations() const noexcept {
        return activations_;
    }
    // What PointLocator answers: one locator per application.
    const std::shared_ptr<host::PointLocator>& Locator() const noexcept { return locator_; }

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
    std::vector<std::shared_ptr<DynamicsDisplay>> displays_;

  public:
    // Interactive as last put (true until then), and every put in order.
    bool Interactive() const noexcept { return interactive_; }
    const std::vector<bool>& InteractiveHistory() const noexcept { return interactiveHistory_; }
    // Who runs a command StartCommand created and started (Command_Initialize) when it bound an
    // igCommand to its command object (the driver), and then owns it; none: the command is only
    // kept (SubCommand).
    using CommandRunner = std::function<void(const std::string& progId, const ObjectPtr& command,
                                             const ObjectPtr& hostCommand)>;
    void SetCommandRunner(CommandRunner runner) { runner_ = std::move(runner); }

  private:
    bool interactive_ = true;
    std::vector<bool> interactiveHistory_;
    CommandRunner runner_;
    std::shared_ptr<HighlightSet> highlights_;
    std::vector<std::weak_ptr<SheetWindow>> activations_;
    std::shared_ptr<host::PointLocator> locator_;
    std::shared_ptr<LocateFilter> locateFilter_;
};

}  // namespace host
