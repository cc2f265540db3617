// The drawing engine's application and what it holds: its documents, their sheets, the
// windows that show them and the select set. A sheet holds its Document weakly and a window its
// Application.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/drawing_object.h"
#include "host/dynamics_display.h"
#include "host/geometry.h"
#include "host/host_object.h"
#include "host/locate.h"

namespace host {

class Application;
class HighlightSet;
class LineStrings2d;
class LocateFilter;

class SelectSet final : public ObjectList {
  public:
    using ObjectList::ObjectList;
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
