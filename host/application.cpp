/*
 * Gives the drawing engine's objects their late-bound members and the C++ behaviour behind them. A
 * call arrives through a member table, whose lambda converts the arguments, forwards to the C++
 * object and hands results back as a return value or through the argument slots. Activation
 * travels from a window to the application, then to the sheet's document, so the active window,
 * document and sheet change together. Windows must be added to the application before their own
 * activation can reach it, and a command runner must be set before a started command can be handed
 * over. The objects must be owned by shared pointers, because several members pass on a shared
 * pointer to themselves.
 */
#include "host/application.h"

#include <utility>

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "host/controls.h"
#include "host/flow.h"
#include "host/highlight.h"
#include "host/line_string.h"
#include "host/sheet_locate.h"
#include "platform/rad2d.h"
#include "platform/registry.h"

namespace host {

// Sheet

Sheet::Sheet(std::shared_ptr<CallJournal> journal, std::string name,
             const std::shared_ptr<Document>& document)
    : HostObject(journal, std::move(name)),
      document_(document),
      objects_(std::make_shared<DrawingObjects>(journal)) {}

// The table is built at the first call and shared by all sheets, so the lambdas capture nothing
// and reach their sheet through the self argument.
const MemberTable& Sheet::Members() const {
    static const MemberTable table =
        MembersOf<Sheet>("Sheet")
            .Get("DrawingObjects", [](Sheet& self, Args&) { return ObjectValue(self.Objects()); })
            .Get("LineStrings2d",
                 [](Sheet& self, Args&) { return ObjectValue(self.LineStrings()); })
            .Get(
                "Document", [](Sheet& self, Args&) { return ObjectValue(self.OwnerDocument()); },
                14)
            .Get("Name", [](Sheet& self, Args&) { return Variant(self.Name()); })
            .Method(
                "TagDependencyObjects", 1,
                [](Sheet& self, Args& args) {
                    // A new collection is made for each call, tied to this sheet and the tag text.
                    // shared_from_this throws when no shared pointer owns the sheet.
                    return ObjectValue(std::make_shared<DependencyObjects>(
                        self.Journal(), std::static_pointer_cast<Sheet>(self.shared_from_this()),
                        args[0].ToText()));
                })
            // (x, y, tolerance, filter, out tree): the filter a LocateFilter, or Nothing or
            // Empty for none (13 for anything else).
            .Method("Locate", 5,
                    [](Sheet& self, Args& args) {
                        // The raw filter pointer borrows from filterObject, which is declared out
                        // here so that the object stays alive until the search has finished. An
                        // Empty argument skips the conversion, and a null object leaves the filter
                        // null, so both search without one.
                        const LocateFilter* filter = nullptr;
                        ObjectPtr filterObject;
                        if (!args[3].IsEmpty()) {
                            filterObject = args[3].ToObject();
                            if (filterObject) {
                                filter = dynamic_cast<const LocateFilter*>(filterObject.get());
                                if (!filter) {
                                    platform::Raise(platform::err::kTypeMismatch);
                                }
                            }
                        }
                        // The search fills a fresh tree before the out argument is written. If a
                        // coordinate fails to convert or the search raises, args[4] keeps its old
                        // value.
                        auto tree = std::make_shared<LocateTree>(self.Journal());
                        tree->Search(self, Point{args[0].ToR8(), args[1].ToR8()}, args[2].ToR8(),
                                     filter);
                        args[4] = ObjectValue(tree);
                        return Variant();
                    })
            .Get("Type", [](Sheet&, Args&) { return Variant(kTypeSheet); })
            .Build();
    return table;
}

// A linear scan that starts from the first point and replaces it only on a strictly smaller
// distance, which is what keeps the first of equals. For p = (0, 0) and the points (3, 4) and (5,
// 0), both lie at distance 5, so (3, 4) is answered.
Point Sheet::ClosestSnapPoint(Point p) const {
    if (snapPoints_.empty()) {
        return p;
    }
    const auto distance = [&](const Point& q) { return std::hypot(q.x - p.x, q.y - p.y); };
    Point best = snapPoints_.front();
    for (const Point& q : snapPoints_) {
        if (distance(q) < distance(best)) {
            best = q;
        }
    }
    return best;
}

// Creation waits for the first call because the collection needs a shared pointer to the sheet,
// and shared_from_this cannot give one while the constructor runs.
std::shared_ptr<LineStrings2d> Sheet::LineStrings() {
    if (!lineStrings_) {
        lineStrings_ = std::make_shared<LineStrings2d>(
            Journal(), std::static_pointer_cast<Sheet>(shared_from_this()));
    }
    return lineStrings_;
}

// Document

Document::Document(std::shared_ptr<CallJournal> journal, std::string name)
    : HostObject(std::move(journal), std::move(name)) {}

const MemberTable& Document::Members() const {
    static const MemberTable table =
        MembersOf<Document>("Document")
            .Method(
                "Recalculate", 0,
                [](Document& self, Args&) {
                    // Recalculating does no work on the drawing here; it raises the count that
                    // RecalculateCount reports.
                    ++self.recalculations_;
                    return Variant();
                },
                42)
            .Get("ActiveSheet",
                 [](Document& self, Args&) { return ObjectValue(self.ActiveSheet()); })
            .Get("Type", [](Document&, Args&) { return Variant(kTypeDocument); })
            .Get("Name", [](Document& self, Args&) { return Variant(self.Name()); })
            // (kind, value).
            .Method("FormatValue", 2,
                    [](Document&, Args& args) {
                        return Variant(FormatValue(args[0].ToI4(), args[1].ToR8()));
                    })
            .Build();
    return table;
}

// The kind is checked before any formatting, so an unknown kind raises and no text is made. Only
// kind 2 is converted: pi / 4 becomes 45 and gives "45.00 deg", while kind 1 prints the value as
// it stands.
std::string Document::FormatValue(int32_t kind, double value) {
    if (kind != 1 && kind != 2) {
        platform::Raise(platform::err::kInvalidCall);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", kind == 2 ? value * 180.0 / std::numbers::pi : value);
    std::string shown = text;
    // A small negative value rounds to zero but keeps its sign in the printed text: -0.001 gives
    // "-0.00". Comparing after formatting catches every such value without repeating the rounding
    // rule, and -0.01 still shows as "-0.01".
    if (shown == "-0.00") {
        shown = "0.00";
    }
    return shown + (kind == 2 ? " deg" : " mm");
}

// The first sheet added becomes the active one, so a document with sheets has an active sheet from
// the start. Later sheets leave the choice alone.
void Document::AddSheet(const std::shared_ptr<Sheet>& sheet) {
    sheets_.push_back(sheet);
    if (!activeSheet_) {
        activeSheet_ = sheet;
    }
}

// SheetWindow

namespace {

// The scales are divisors in ToWindow, so zero must be refused. The finite test is needed besides
// the zero test because NaN != 0.0 is true. Negative scales pass and mirror the axis.
void CheckView(const WindowView& view) {
    if (!(std::isfinite(view.scaleX) && std::isfinite(view.scaleY) && view.scaleX != 0.0 &&
          view.scaleY != 0.0 && std::isfinite(view.offsetX) && std::isfinite(view.offsetY))) {
        throw std::invalid_argument("a window needs finite, non-zero scales and finite offsets");
    }
}

}  // namespace

// The handle is derived from the number, so windows with different numbers get different handles:
// window 1 gets 0x10010 and window 2 gets 0x10020. The number as text is also the object's name.
SheetWindow::SheetWindow(std::shared_ptr<CallJournal> journal, int number,
                         const std::shared_ptr<Sheet>& sheet, const ObjectPtr& application,
                         WindowView view)
    : HostObject(std::move(journal), std::to_string(number)),
      hWnd_(0x10000 + 0x10 * number),
      sheet_(sheet),
      application_(application),
      view_(view) {
    // Other code dereferences ShownSheet() without a test, so a window must never exist without a
    // sheet.
    if (!sheet_) {
        throw std::invalid_argument("a window shows a sheet");
    }
    CheckView(view_);
    backdrop_ = std::make_shared<Backdrop>(Journal());
}

// The check comes before the assignment, so a refused view throws and leaves the current mapping
// in force.
void SheetWindow::SetView(WindowView view) {
    CheckView(view);
    view_ = view;
}

// The y term is subtracted because pixels count downward and the model upward. With offset (10,
// 100) and both scales 0.5, pixel (20, 40) gives x = 10 + 10 = 20 and y = 100 - 20 = 80.
Point SheetWindow::ToModel(double pixelX, double pixelY) const {
    return Point{view_.offsetX + pixelX * view_.scaleX, view_.offsetY - pixelY * view_.scaleY};
}

// The inverse of ToModel, up to the rounding to whole pixels. With offset (10, 100) and both
// scales 0.5, model (20, 80) gives (20 - 10) / 0.5 = 20 and (100 - 80) / 0.5 = 40. pixelX is
// already written when pixelY overflows, so a caller must not use either after an error.
void SheetWindow::ToWindow(Point model, int32_t& pixelX, int32_t& pixelY) const {
    const auto whole = [](double pixel) {
        // Rounding comes before the range test, so 2147483647.4 still fits. The test is written as
        // a negated range so that NaN, which fails both comparisons, raises too. It has to precede
        // the cast, since casting an out-of-range double to an integer is undefined behaviour.
        const double rounded = platform::RoundHalfEven(pixel);
        if (!(rounded >= std::numeric_limits<int32_t>::min() &&
              rounded <= std::numeric_limits<int32_t>::max())) {
            platform::Raise(platform::err::kOverflow);
        }
        return static_cast<int32_t>(rounded);
    };
    pixelX = whole((model.x - view_.offsetX) / view_.scaleX);
    pixelY = whole((view_.offsetY - model.y) / view_.scaleY);
}

const MemberTable& SheetWindow::Members() const {
    // (x, y, out x, out y): whole pixels in (a fraction rounds, halves to even), the model
    // point out.
    const auto toModel = [](SheetWindow& self, Args& args) {
        // Both inputs are read before either out argument is written, so a failed conversion
        // leaves the out arguments as they were.
        const Point model = self.ToModel(args[0].ToI4(), args[1].ToI4());
        args[2] = model.x;
        args[3] = model.y;
        return Variant();
    };
    static const MemberTable table =
        MembersOf<SheetWindow>("SheetWindow")
            .Get("Type", [](SheetWindow&, Args&) { return Variant(rad2d::kTypeSheetWindow); })
            .Get(
                "Sheet", [](SheetWindow& self, Args&) { return ObjectValue(self.ShownSheet()); },
                22)
            .Get(
                "Application",
                [](SheetWindow& self, Args&) { return Variant(self.application_.lock()); }, 25)
            .Get(
                "hWnd", [](SheetWindow& self, Args&) { return Variant(self.HWnd()); }, 7)
            .Method("WindowToModel", 4, toModel, 46)
            .Method("DeviceToModel", 4, toModel, 43)
            .Method("ModelToWindow", 4,
                    [](SheetWindow& self, Args& args) {
                        // The results go to locals first, so args[2] and args[3] change only when
                        // both pixels fit.
                        int32_t x = 0;
                        int32_t y = 0;
                        self.ToWindow(Point{args[0].ToR8(), args[1].ToR8()}, x, y);
                        args[2] = x;
                        args[3] = y;
                        return Variant();
                    })
            .Method("Activate", 0,
                    [](SheetWindow& self, Args&) {
                        // A window that was not added to an application, or that has outlived it,
                        // does nothing here and reports no error.
                        if (const auto application = self.drawingApplication_.lock()) {
                            const auto window =
                                std::static_pointer_cast<SheetWindow>(self.shared_from_this());
                            application->WindowActivates(window);
                        }
                        return Variant();
                    })
            .Get("Backdrop", [](SheetWindow& self, Args&) { return ObjectValue(self.backdrop_); })
            .Method("FindClosestSnapPoint", 4,
                    [](SheetWindow& self, Args& args) {
                        // The point goes to the sheet in model coordinates, with no pixel mapping.
                        // On a sheet without snap points the caller gets its own point back.
                        const Point snap = self.ShownSheet()->ClosestSnapPoint(
                            Point{args[0].ToR8(), args[1].ToR8()});
                        args[2] = snap.x;
                        args[3] = snap.y;
                        return Variant();
                    })
            .Build();
    return table;
}

// Application

Application::Application(std::shared_ptr<CallJournal> journal)
    : HostObject(journal),
      selectSet_(std::make_shared<SelectSet>(journal)),
      geometry_(std::make_shared<host::GeometryServices>(journal)),
      locator_(std::make_shared<host::PointLocator>(journal, this)),
      locateFilter_(std::make_shared<LocateFilter>(journal)) {}

// Adding a document does not make it active; that takes SetActiveDocument or the activation of a
// window showing one of its sheets.
void Application::AddDocument(const std::shared_ptr<Document>& document) {
    documents_.push_back(document);
}

// The window gets its way back to this application here, which its Activate member relies on.
// Adding a window does not activate it.
void Application::AddWindow(const std::shared_ptr<SheetWindow>& window) {
    windows_.push_back(window);
    window->SetDrawingApplication(std::static_pointer_cast<Application>(shared_from_this()));
}

// Only activations that come through here are recorded; a direct call to ActivateWindow changes
// the active window without a trace in the list.
void Application::WindowActivates(const std::shared_ptr<SheetWindow>& window) {
    ActivateWindow(window);
    activations_.push_back(window);
}

// A null window clears the active window but leaves the active document as it was. With a window,
// the active document follows the sheet's owner, which is held weakly: if that document is gone,
// the active document becomes null and no sheet is set.
void Application::ActivateWindow(const std::shared_ptr<SheetWindow>& window) {
    activeWindow_ = window;
    if (window) {
        const auto document = window->ShownSheet()->OwnerDocument();
        activeDocument_ = document;
        if (document) {
            document->SetActiveSheet(window->ShownSheet());
        }
    }
}

// The set is made on first use and kept, so later callers share the same highlights.
std::shared_ptr<HighlightSet> Application::Highlights() {
    if (!highlights_) {
        highlights_ = std::make_shared<HighlightSet>(Journal());
    }
    return highlights_;
}

const MemberTable& Application::Members() const {
    static const MemberTable table =
        MembersOf<Application>("Application")
            .Get(
                "ActiveDocument",
                [](Application& self, Args&) { return ObjectValue(self.ActiveDocument()); }, 38)
            .Get(
                "ActiveWindow",
                [](Application& self, Args&) { return ObjectValue(self.ActiveWindow()); }, 40)
            .Get("ActiveSelectSet",
                 [](Application& self, Args&) { return ObjectValue(self.Selection()); })
            .Get(
                "GeometryServices",
                [](Application& self, Args&) { return ObjectValue(self.Geometry()); }, 80)
            .Get(
                "DynamicsDisplay",
                [](Application& self, Args&) {
                    // Reading this property has a side effect: each read makes another display and
                    // keeps it in the list. The number is computed before the push, so the first
                    // display is 1 and the next 2, counted together with those from
                    // AddDynamicsDisplay2d.
                    self.displays_.push_back(std::make_shared<DynamicsDisplay>(
                        self.Journal(), static_cast<int>(self.displays_.size()) + 1));
                    return ObjectValue(self.displays_.back());
                },
                82)
            .Get(
                "ZevedOdozurCursorToleranceZone",
                [](Application& self, Args&) { return Variant(self.CursorTolerance()); }, 19)
            .Put("StatusBar",
                 [](Application& self, const Variant& value) {
                     // The text is converted once and stored twice, as the current text and as a
                     // new history entry, so putting the same text again still adds an entry.
                     self.statusBar_ = value.ToText();
                     self.statusHistory_.push_back(self.statusBar_);
                 })
            .Put("Interactive",
                 [](Application& self, const Variant& value) {
                     self.interactive_ = value.ToBool();
                     self.interactiveHistory_.push_back(self.interactive_);
                 })
            .Method(
                "StartCommand", 1,
                [](Application& self, Args& args) {
                    // The ProgID is recorded only after CreateObject has returned, so a creation
                    // that throws leaves the list and the current sub-command unchanged. An error
                    // raised later, by Command_Initialize, leaves both already updated.
                    const std::string progId = args[0].ToText();
                    ObjectPtr command = platform::ClassRegistry::Instance().CreateObject(progId);
                    self.started_.push_back(progId);
                    self.subCommand_ = command;
                    // The host starts a command it created: Command_Initialize with a
                    // command object of its own. An object that is no command stays
                    // created only.
                    const auto hostCommand = std::make_shared<HostCommand>(self.Journal(), progId);
                    platform::Args start{Variant(ObjectPtr(hostCommand))};
                    try {
                        platform::Invoke(command, platform::Member{"Command_Initialize"},
                                         platform::CallKind::Method, start);
                    } catch (const platform::Error& error) {
                        // Only the not-supported error is taken to mean that the object is no
                        // command; any other start-up error goes on to the caller.
                        if (error.Number() != platform::err::kNotSupported) {
                            throw;
                        }
                    }
                    // A command that bound an igCommand of its own runs as a command: the
                    // runner raises its events and owns it from now on.
                    if (self.runner_ && hostCommand->Bound()) {
                        // The runner is called through a copy, so it may replace runner_ during
                        // the call without destroying the function being run. The exchange empties
                        // subCommand_ before the runner's body starts, so the application no
                        // longer holds the command and SubCommand answers null unless another
                        // command is started meanwhile.
                        const CommandRunner runner = self.runner_;
                        runner(progId, std::exchange(self.subCommand_, nullptr), hostCommand);
                    }
                    return Variant();
                })
            .Get("PointLocator",
                 [](Application& self, Args&) { return ObjectValue(self.locator_); })
            .Method("Refresh", 0,
                    [](Application& self, Args&) {
                        // Nothing is redrawn; the call is counted for RefreshCount.
                        ++self.refreshes_;
                        return Variant();
                    })
            .Get("LocateFilter",
                 [](Application& self, Args&) { return ObjectValue(self.Filter()); })
            .Get("HighlightSet",
                 [](Application& self, Args&) { return ObjectValue(self.Highlights()); })
            .Method("AddDynamicsDisplay2d", 0,
                    [](Application& self, Args&) {
                        // This display joins the same list and numbering as those from
                        // DynamicsDisplay and differs by being marked private before the caller
                        // receives it.
                        self.displays_.push_back(std::make_shared<DynamicsDisplay>(
                            self.Journal(), static_cast<int>(self.displays_.size()) + 1));
                        self.displays_.back()->SetPrivate(true);
                        return ObjectValue(self.displays_.back());
                    })
            .Build();
    return table;
}

}  // namespace host
