// The world a test or session runs in: the whole stand-in host (command application, drawing
// application, object model, error service, operating system and control runtime), the scene
// a test builds in it, and what the host recorded. Constructing a World installs its services
// process-wide; destroying it uninstalls them. One World at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/commands.h"
#include "host/controls.h"
#include "host/drawing.h"
#include "host/flow.h"
#include "host/forms.h"
#include "host/group.h"
#include "host/hidden_forms.h"
#include "host/highlight.h"
#include "host/journal.h"
#include "host/leader_target.h"
#include "host/objectmodel.h"
#include "host/services.h"

namespace host {

struct DocumentOptions {
    bool proxy = true;  // false: the document has no proxy
    bool readOnly = false;
    std::string compareDocumentId = "0";
    bool proxyIsDocument = true;  // false: a plain IQVObject proxy, no IQVDocument/IQVTransaction
    std::string id{};             // the proxy's Id; empty: a fresh number
};

struct SymbolOptions {
    Point origin{};
    double angle = 0.0;
    double scale = 1.0;
    std::optional<int32_t> proxyType{};  // none: the symbol has no proxy
    std::string id{};                    // the proxy's Id; empty: a fresh number
    bool reflected = false;
    // The extent in the symbol's own frame (origin at its insertion point, before scale,
    // mirror and rotation): by default the unit square about the insertion point, so in the
    // model a square of side scale about the origin, turned with the symbol.
    Box range{{-0.5, -0.5}, {0.5, 0.5}};
    std::string sourceDoc{};
    bool invalidTransform = false;  // GetTransform answers a matrix that is not IsValid
    // Parameters answers these, names exactly as given, in order.
    std::vector<std::pair<std::string, double>> parameters{};
};

struct LabelOptions {
    std::optional<int32_t> proxyType{};  // none: the label has no proxy
    std::string id{};
    std::vector<ObjectPtr> held{};     // moved off their sheet into the label
    std::vector<ObjectPtr> watched{};  // watched, not held
    bool reflected = false;
    std::string sourceDoc{};
    Point origin{};
    // The model extent; none: the box around the held objects' origins (the label's own
    // origin when it holds none), grown by 0.5 on every side.
    std::optional<Box> range{};
    // Each leader's vertices: the world puts a line string for each on the label's sheet, as
    // the label's leaders in order (AddLeader).
    std::vector<std::vector<Point>> leaders{};
    std::string key{};                     // empty: the label's name
    bool leaderLinePastEndRaises = false;  // LeaderLine past the last raises 9, not Nothing
};

struct ObjectOptions {
    std::optional<int32_t> proxyType{};
    std::string id{};
    bool reflected = false;
    std::string sourceDoc{};
    std::vector<Point> vertices{};  // a connector's or line string's, in the model
};

class User;

class World {
  public:
    static constexpr size_t kNotFound = CallJournal::kNotFound;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The journal.
    const std::vector<std::string>& Journal() const { return journal_->Entries(); }
    void ClearJournal() noexcept { journal_->Clear(); }
    // The index of the first entry at or after from equal to text / starting with prefix.
    size_t Find(std::string_view text, size_t from = 0) const { return journal_->Find(text, from); }
    size_t FindPrefix(std::string_view prefix, size_t from = 0) const {
        return journal_->FindPrefix(prefix, from);
    }
    const std::vector<std::string>& FailedCalls() const noexcept { return journal_->FailedCalls(); }
    const std::shared_ptr<CallJournal>& CallLog() const noexcept { return journal_; }

    // Faults: the call is journaled, then raises the error.
    // The nth call of member ("Class.Member", any case) from now fails; nth 0: every call.
    void FailMember(std::string member, size_t nth = 1, platform::Error error = DefaultFault()) {
        journal_->FailMember(std::move(member), nth, std::move(error));
    }
    // The nth journaled call of all from now fails; nth 0: every call.
    void FailCall(size_t nth, platform::Error error = DefaultFault()) {
        journal_->FailCall(nth, std::move(error));
    }
    void ClearFaults() noexcept { journal_->ClearFaults(); }
    // Calls journaled since the World was made (ClearJournal does not reset it).
    size_t CallCount() const noexcept { return journal_->CallCount(); }

    // The error service.
    const std::vector<Report>& Reports() const noexcept { return errors_.Reports(); }
    const std::vector<std::string>& Traces() const noexcept { return errors_.Traces(); }
    const std::vector<std::string>& Logs() const noexcept { return errors_.Logs(); }
    // Forgets reports, trace lines and log lines.
    void ClearReports() { errors_.Clear(); }

    // The operating system.
    void SetTwipsPerPixel(float twips) { os_.SetTwipsPerPixel(twips); }
    // The pointer's screen position GetCursorPos answers (default (0, 0)).
    void SetCursorPos(int32_t x, int32_t y) { os_.SetCursorPos(x, y); }
    // What GetSystemDefaultLCID answers (default 1033).
    void SetSystemDefaultLCID(uint32_t lcid) { os_.SetSystemDefaultLCID(lcid); }
    // What GetLocaleDecimalSeparator answers (default ".").
    void SetDecimalSeparator(std::string separator) {
        os_.SetDecimalSeparator(std::move(separator));
    }
    int ClearFloatingPointStatusCount() const noexcept {
        return os_.ClearFloatingPointStatusCount();
    }
    // The texts of the message boxes shown, in order; MessageBoxCalls() has buttons and titles.
    std::vector<std::string> MessageBoxes() const;
    const std::vector<MessageBoxCall>& MessageBoxCalls() const noexcept {
        return os_.MessageBoxes();
    }

    // The object model.
    const std::shared_ptr<QVApplication>& ObjectModel() const noexcept { return dbServer_; }
    bool ServerSync() const noexcept { return dbServer_->Control()->ServerSync(); }
    bool EventHandler() const noexcept { return dbServer_->Control()->EventHandler(); }
    // The states before any call (silent).
    void SetServerSyncState(bool state) { dbServer_->Control()->SetServerSyncState(state); }
    void SetEventHandlerState(bool state) { dbServer_->Control()->SetEventHandlerState(state); }
    const std::vector<bool>& ServerSyncHistory() const noexcept {
        return dbServer_->Control()->ServerSyncHistory();
    }
    const std::vector<bool>& EventHandlerHistory() const noexcept {
        return dbServer_->Control()->EventHandlerHistory();
    }
    const std::vector<bool>& CompareDisplayHistory() const noexcept {
        return dbServer_->CompareDisplayHistory();
    }
    // The proxy registered for an object or document (none without).
    std::shared_ptr<ObjectProxy> ProxyOf(const ObjectPtr& object) const {
        return dbServer_->Factory()->ProxyOf(object);
    }
    // A document's document proxy; std::logic_error when it has none (or a plain one).
    std::shared_ptr<DocumentProxy> DocumentProxyOf(const std::shared_ptr<Document>& document) const;
    const std::vector<TransactionRecord>& TransactionRecords(
        const std::shared_ptr<Document>& document) const {
        return DocumentProxyOf(document)->Records();
    }
    std::vector<std::vector<TransactionRecord>> CommittedTransactions(
        const std::shared_ptr<Document>& document) const {
        return DocumentProxyOf(document)->Committed();
    }
    std::vector<std::string> DescribeCommitted(const std::shared_ptr<Document>& document) const {
        return DocumentProxyOf(document)->DescribeCommitted();
    }
    // True while a transaction begun on the document's proxy is not ended.
    bool TransactionOpen(const std::shared_ptr<Document>& document) const {
        return DocumentProxyOf(document)->Open();
    }

    // The drawing application.
    const std::shared_ptr<Application>& DrawingApplication() const noexcept { return app_; }
    const std::string& StatusBar() const noexcept { return app_->StatusBarText(); }
    const std::vector<std::string>& StatusBarHistory() const noexcept {
        return app_->StatusBarHistory();
    }
    int RefreshCount() const noexcept { return app_->RefreshCount(); }
    const std::vector<std::string>& StartedCommands() const noexcept {
        return app_->StartedCommands();
    }
    const ObjectPtr& SubCommand() const noexcept { return app_->SubCommand(); }
    int DynamicsDisplayCount() const noexcept { return app_->DynamicsDisplayCount(); }
    // Every dynamics display the application made (one at each read of DynamicsDisplay), in
    // order, with what each holds.
    const std::vector<std::shared_ptr<DynamicsDisplay>>& DynamicsDisplays() const noexcept {
        return app_->DynamicsDisplays();
    }
    void SetCursorTolerance(int16_t tolerance) { app_->SetCursorTolerance(tolerance); }

    // The controls of the last form created (std::logic_error before any); FormAt for others.
    const CommandSettings& IgCommand() const;
    const MouseSettings& IgMouse() const;
    size_t FormCount() const noexcept { return runtime_.Forms().size(); }
    const FormRecord& FormAt(size_t index) const { return runtime_.Forms().at(index); }

    // The host command's application object.
    const std::shared_ptr<HostApplication>& CommandApplication() const noexcept { return hostApp_; }

    // Scene building: silent, journals nothing, raises no event.
    std::shared_ptr<Document> AddDocument(std::string name, DocumentOptions options = {});
    std::shared_ptr<Sheet> AddSheet(const std::shared_ptr<Document>& document, std::string name);
    std::shared_ptr<SheetWindow> AddWindow(const std::shared_ptr<Sheet>& sheet,
                                           WindowView view = {});
    // Also makes the window's document active, showing the window's sheet; none: no window.
    void SetActiveWindow(const std::shared_ptr<SheetWindow>& window);
    void SetActiveDocument(const std::shared_ptr<Document>& document);
    std::shared_ptr<Symbol2d> AddSymbol(const std::shared_ptr<Sheet>& sheet, std::string name,
                                        SymbolOptions options = {});
    std::shared_ptr<SmartLabel> AddSmartLabel(const std::shared_ptr<Sheet>& sheet, std::string name,
                                              LabelOptions options = {});
    std::shared_ptr<Connector> AddConnector(const std::shared_ptr<Sheet>& sheet, std::string name,
                                            ObjectOptions options = {});
    std::shared_ptr<LineString2d> AddLineString(const std::shared_ptr<Sheet>& sheet,
                                                std::string name, ObjectOptions options = {});
    std::shared_ptr<Text> AddText(const std::shared_ptr<Sheet>& sheet, std::string name,
                                  ObjectOptions options = {}, int32_t typeCode = kTypeText);
    // Moves an object into a label: off its sheet (or former label or symbol), the label its
    // Parent.
    void PutInLabel(const std::shared_ptr<SmartLabel>& label, const ObjectPtr& object);
    // Moves an object into a symbol, as one of the graphics it is made of (the symbol's
    // DrawingObjects): off its sheet (or former label or symbol), the symbol its Parent.
    void PutInSymbol(const std::shared_ptr<Symbol2d>& symbol, const ObjectPtr& object);
    void AddWatch(const std::shared_ptr<SmartLabel>& label, const ObjectPtr& object);
    // A new line string with these vertices on the label's sheet (std::invalid_argument when
    // the label is on none), appended as the label's leader. Named "<label>.Leader<n>", n its
    // number when made.
    std::shared_ptr<LineString2d> AddLeader(const std::shared_ptr<SmartLabel>& label,
                                            std::vector<Point> vertices);
    // A label's leaders in order, and what it watches (Nothing for a watched object gone).
    const std::vector<std::shared_ptr<LineString2d>>& LeadersOf(
        const std::shared_ptr<SmartLabel>& label) const;
    std::vector<ObjectPtr> WatchesOf(const std::shared_ptr<SmartLabel>& label) const;
    // From now on the geometries a drawing object answers fail to measure: their
    // MinDistanceFromPoint is journaled, then raises error (the geometry raises it: it is no
    // journal fault and is not in FailedCalls). ClearGeometryFault ends it.
    void FailGeometryOf(const ObjectPtr& object, platform::Error error = DefaultFault());
    void ClearGeometryFault(const ObjectPtr& object);
    void SetSnapPoints(const std::shared_ptr<Sheet>& sheet, std::vector<Point> points);
    // Registers a proxy (IQVObject, IQVContainer, no children yet) for a drawing object or
    // document, replacing any; an empty id takes a fresh number.
    std::shared_ptr<ContainerProxy> SetProxy(const ObjectPtr& object, int32_t proxyType,
                                             std::string id = {});
    // Registers a plain proxy (IQVObject only, no container) for a drawing object or document.
    std::shared_ptr<ObjectProxy> SetPlainProxy(const ObjectPtr& object, int32_t proxyType,
                                               std::string id = {});
    // Adds a new child proxy to a container proxy (std::invalid_argument for a plain one); a
    // child of type 4 (qv::kProxyTypeConnectionPoint) is a ConnectionPointProxy. The child is
    // no drawing object's proxy.
    std::shared_ptr<ContainerProxy> AddChildProxy(const std::shared_ptr<ObjectProxy>& parent,
                                                  int32_t proxyType, std::string id = {});
    // Adds an existing proxy as a further child: any proxy, an ancestor or the parent itself
    // included, so the children need not make a tree.
    void AddChild(const std::shared_ptr<ObjectProxy>& parent,
                  const std::shared_ptr<ObjectProxy>& child);
    // Attaches a connector proxy to a connection point (std::invalid_argument for any other
    // proxy); none detaches.
    void Attach(const std::shared_ptr<ObjectProxy>& connectionPoint,
                const std::shared_ptr<ObjectProxy>& connector);
    // Registers a document proxy (IQVObject, IQVDocument, IQVTransaction) for a document.
    std::shared_ptr<DocumentProxy> SetDocumentProxy(const std::shared_ptr<Document>& document,
                                                    bool readOnly = false,
                                                    std::string compareDocumentId = "0",
                                                    std::string id = {});
    void RemoveProxy(const ObjectPtr& object);
    // A form's controls as a collection, one control per spec in order.
    std::shared_ptr<FormControls> AddFormControls(std::vector<FormControlSpec> specs);
    // The active select set's contents.
    void SetSelection(std::vector<ObjectPtr> objects);
    const std::vector<ObjectPtr>& Selection() const noexcept { return app_->Selection()->Items(); }

    // Flow arrows.
    // The proxies of a connector (proxy type 3) and of a flow-arrow symbol (proxy type 9), as
    // SetProxy makes them; none for an object without one.
    std::shared_ptr<ConnectorProxy> ConnectorProxyOf(const ObjectPtr& connector) const;
    std::shared_ptr<ArrowProxy> ArrowProxyOf(const ObjectPtr& symbol) const;
    // Gives a connector's route new vertices.
    void SetRoute(const std::shared_ptr<Connector>& connector, std::vector<Point> vertices);
    struct FlowArrow {
        std::shared_ptr<SmartLabel> glue;
        std::shared_ptr<Symbol2d> symbol;
        std::shared_ptr<ArrowProxy> proxy;
    };
    // A flow arrow at a point: a glue label (no proxy, unlocked) that holds an arrow symbol and
    // watches `watched` (a connector or its route), its connect point there; the symbol's proxy
    // is a flow arrow with the orientation that annotates the connector's proxy. ids: the
    // symbol's proxy Id (empty: a fresh number).
    FlowArrow AddFlowArrow(const std::shared_ptr<Sheet>& sheet, const std::string& name,
                           const ObjectPtr& watched, Point at,
                           int32_t orientation = qv::kOrientAlong, std::string id = {});

    // The leader-line commands' host: hidden forms, Interactive, the application's name and
    // the leader target service.
    // Every hidden form made that is still alive, in the order made.
    std::vector<std::shared_ptr<HiddenFormWindow>> HiddenForms() const;
    bool Interactive() const noexcept { return app_->Interactive(); }
    const std::vector<bool>& InteractiveHistory() const noexcept {
        return app_->InteractiveHistory();
    }
    // The object model's ApplicationName (default "Plant Diagrams").
    void SetApplicationName(std::string name) { dbServer_->SetApplicationName(std::move(name)); }
    // What the leader target service leaves for the object it receives; none: the object
    // itself.
    void SetLeaderTargetRule(LeaderTargetRule rule) { leaderTargets_.SetRule(std::move(rule)); }
    int LeaderTargetServicesMade() const noexcept { return leaderTargets_.Made(); }
    // Smart labels' graphics, their connectors and what is highlighted.
    // A text whose Range answers range, of the engine's text-box type code.
    std::shared_ptr<Text> AddTextBox(const std::shared_ptr<Sheet>& sheet, std::string name,
                                     Box range, ObjectOptions options = {});
    // A straight line from start to end (its geometry a LineGeometry2d).
    std::shared_ptr<Line2d> AddLine(const std::shared_ptr<Sheet>& sheet, std::string name,
                                    Point start, Point end, ObjectOptions options = {});
    // An empty group; PutInGroup moves an object into it (off its sheet or former holder).
    std::shared_ptr<Group2d> AddGroup(const std::shared_ptr<Sheet>& sheet, std::string name,
                                      ObjectOptions options = {});
    void PutInGroup(const std::shared_ptr<Group2d>& group, const ObjectPtr& object);
    // A connector's route, the line string its LineString answers ("<connector>.Route").
    std::shared_ptr<LineString2d> RouteOf(const std::shared_ptr<Connector>& connector) const;
    // The application's highlight set (made at the first call, as HighlightSet makes it).
    std::shared_ptr<HighlightSet> Highlights() const { return app_->Highlights(); }
    // Snapping, window activation and the host's own commands.
    // The application's point locator (what it snaps to: host/locate.h).
    const std::shared_ptr<PointLocator>& Locator() const noexcept { return app_->Locator(); }
    // A window's backdrop grid: its pitch (a positive model length) and whether it snaps.
    void SetGrid(const std::shared_ptr<SheetWindow>& window, double pitch, bool snapTo);
    // The windows that activated themselves (SheetWindow.Activate), in order.
    std::vector<std::shared_ptr<SheetWindow>> WindowActivations() const;
    // One entry per start of the host's context-menu command (its ProgID).
    const std::vector<std::string>& ContextMenuStarts() const noexcept {
        return *contextMenuStarts_;
    }
    // Registers a command of the host under a ProgID for the World's life: StartCommand of that
    // ProgID creates it with make and starts it (Command_Initialize).
    void RegisterSubCommand(const std::string& progId, std::function<ObjectPtr()> make) {
        subCommands_.Register(progId, std::move(make));
    }
    // Locating and intersecting.
    // Lines the geometry services make from now on answer an Intersect count this many
    // coordinates larger than the arrays they write (0: the true count).
    void SetIntersectCountSurplus(int32_t surplus);
    // The application's locate filter lets only objects of these type codes through, until
    // its Reset.
    void SetLocateFilterTypes(std::vector<int32_t> types);

  private:
    friend class User;

    // Keeps the proxy to unlink when the World goes, so that no cycle a test made outlives it.
    void Track(const std::shared_ptr<ContainerProxy>& proxy);
    template <class T>
    std::shared_ptr<T> Place(const std::shared_ptr<Sheet>& sheet, std::shared_ptr<T> object,
                             const ObjectOptions& options);
    // Moves a drawing object into what holds it (a label's or symbol's objects).
    void MoveInto(const std::shared_ptr<DrawingObject>& holder, DrawingObjects& held,
                  const ObjectPtr& object);
    std::string FreshId();

    // Holds the one-World-at-a-time claim from first to last.
    struct Slot {
        explicit Slot(const World* world);
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
    };

    Slot slot_;
    std::shared_ptr<CallJournal> journal_;
    ErrorRecorder errors_;
    HostOS os_;
    std::shared_ptr<Application> app_;
    std::shared_ptr<QVApplication> dbServer_;
    std::shared_ptr<HostApplication> hostApp_;
    HostControlRuntime runtime_;
    int nextId_ = 101;
    int nextWindow_ = 0;
    std::vector<std::weak_ptr<ContainerProxy>> linked_;
    HostFormRuntime forms_{journal_, runtime_};
    HostLeaderTargetServices leaderTargets_{journal_};
    std::shared_ptr<std::vector<std::string>> contextMenuStarts_ =
        std::make_shared<std::vector<std::string>>();
    SubCommands subCommands_;
};

}  // namespace host
