#include "host/world.h"

#include <stdexcept>

#include "host/sheet_locate.h"
#include "platform/controls.h"
#include "platform/errorservices.h"
#include "platform/forms.h"
#include "platform/leader_target.h"
#include "platform/os.h"
#include "platform/rad2d.h"

namespace host {

namespace {

// The World now alive, or null. It is compared with null and nothing is reached through it, so
// storing the address of a World still under construction does no harm.
const World* g_world = nullptr;

// Rejects an empty pointer before the caller dereferences it. The word in what completes the
// message: Require(sheet, "sheet") throws "no sheet given".
template <class T>
void Require(const std::shared_ptr<T>& object, const char* what) {
    if (!object) {
        throw std::invalid_argument(std::string("no ") + what + " given");
    }
}

}  // namespace

// Claims the single place for a World. When this throws, the Slot was not constructed, so its
// destructor does not run and the claim of the World already alive stays in force.
World::Slot::Slot(const World* world) {
    if (g_world) {
        throw std::logic_error("only one host::World at a time");
    }
    g_world = world;
}

// Gives the claim back. The slot is the World's first member and so the last one destroyed: a new
// World cannot start until the other members of this one are gone.
World::Slot::~Slot() {
    g_world = nullptr;
}

// Members are initialised in the order the header declares them, whatever the order of this list.
// The slot must stay first so that a second World throws before it builds anything, and the
// journal must precede the parts that receive it. The forms and leader target services are built
// from initialisers in the header, after the control runtime they depend on.
World::World()
    : slot_(this),
      journal_(std::make_shared<CallJournal>()),
      os_(journal_),
      app_(std::make_shared<Application>(journal_)),
      dbServer_(std::make_shared<QVApplication>(journal_)),
      hostApp_(std::make_shared<HostApplication>(journal_, app_, dbServer_)),
      runtime_(journal_, hostApp_) {
    // These links are made here because the operating system is declared before the application
    // and is constructed without it.
    os_.SetApplication(app_);
    dbServer_->SetGraphicsApplication(app_);
    dbServer_->Factory()->SetCopyProxyMaker(&ProxyForCopy);
    // The services are passed by address and remain members of this World, which is why the
    // destructor has to replace them with null.
    platform::InstallErrorServices(&errors_);
    platform::InstallOperatingSystem(&os_);
    platform::InstallControlRuntime(&runtime_);
    platform::InstallFormRuntime(&forms_);
    platform::InstallLeaderTargetServices(&leaderTargets_);
    // Captures copies of the two shared pointers, not this. A command that outlives the call still
    // writes to the same journal and the same list that ContextMenuStarts reads.
    subCommands_.Register(kContextMenuProgId, [journal = journal_, starts = contextMenuStarts_] {
        return std::make_shared<ContextMenuCommand>(journal, starts);
    });
}

World::~World() {
    for (const auto& weak : linked_) {
        // The list holds weak references, so a proxy that has already gone is skipped.
        if (const auto proxy = weak.lock()) {
            proxy->ClearLinks();
        }
    }
    // Services are withdrawn in the reverse order of their installation. This happens in the
    // destructor's body, while the members still exist, so that the platform is not left pointing
    // at destroyed objects.
    platform::InstallLeaderTargetServices(nullptr);
    platform::InstallFormRuntime(nullptr);
    platform::InstallControlRuntime(nullptr);
    platform::InstallOperatingSystem(nullptr);
    platform::InstallErrorServices(nullptr);
}

std::vector<std::string> World::MessageBoxes() const {
    std::vector<std::string> texts;
    for (const MessageBoxCall& box : os_.MessageBoxes()) {
        texts.push_back(box.text);
    }
    return texts;
}

std::shared_ptr<DocumentProxy> World::DocumentProxyOf(
    const std::shared_ptr<Document>& document) const {
    // The cast gives null both when nothing is registered and when the document has a plain proxy,
    // so one test covers the two cases.
    auto proxy = std::dynamic_pointer_cast<DocumentProxy>(ProxyOf(document));
    if (!proxy) {
        throw std::logic_error("the document has no document proxy");
    }
    return proxy;
}

// Answers for the form created last, so the result changes once another form is made. The check
// comes first because back() on an empty vector is undefined.
const CommandSettings& World::IgCommand() const {
    if (runtime_.Forms().empty()) {
        throw std::logic_error("no controls were created");
    }
    return *runtime_.Forms().back().command;
}

const MouseSettings& World::IgMouse() const {
    if (runtime_.Forms().empty()) {
        throw std::logic_error("no controls were created");
    }
    return *runtime_.Forms().back().mouse;
}

// The counter starts at 101, so the first two calls give "101" and "102". Ids chosen by the caller
// do not advance it.
std::string World::FreshId() {
    return std::to_string(nextId_++);
}

// Scene building

std::shared_ptr<Document> World::AddDocument(std::string name, DocumentOptions options) {
    auto document = std::make_shared<Document>(journal_, std::move(name));
    app_->AddDocument(document);
    // When proxy is false the remaining options are not read. With a plain proxy, readOnly and
    // compareDocumentId have no effect, since only a document proxy carries them.
    if (options.proxy) {
        if (options.proxyIsDocument) {
            SetDocumentProxy(document, options.readOnly, options.compareDocumentId, options.id);
        } else {
            SetPlainProxy(document, kProxyTypeDocument, options.id);
        }
    }
    return document;
}

std::shared_ptr<Sheet> World::AddSheet(const std::shared_ptr<Document>& document,
                                       std::string name) {
    Require(document, "document");
    auto sheet = std::make_shared<Sheet>(journal_, std::move(name), document);
    document->AddSheet(sheet);
    return sheet;
}

std::shared_ptr<SheetWindow> World::AddWindow(const std::shared_ptr<Sheet>& sheet,
                                              WindowView view) {
    Require(sheet, "sheet");
    // The increment comes before the use, so windows are numbered from 1.
    auto window = std::make_shared<SheetWindow>(journal_, ++nextWindow_, sheet, hostApp_, view);
    app_->AddWindow(window);
    return window;
}

void World::SetActiveWindow(const std::shared_ptr<SheetWindow>& window) {
    app_->ActivateWindow(window);
}

void World::SetActiveDocument(const std::shared_ptr<Document>& document) {
    app_->SetActiveDocument(document);
}

// The common last step for a new sheet object: sets its parent, copies the shared options, adds it
// to the sheet and registers a proxy if one is asked for. It returns the concrete type so callers
// can go on configuring the object. It does not read options.vertices; callers that need them pass
// them to the constructor.
template <class T>
std::shared_ptr<T> World::Place(const std::shared_ptr<Sheet>& sheet, std::shared_ptr<T> object,
                                const ObjectOptions& options) {
    object->SetParent(sheet);
    object->SetReflected(options.reflected);
    object->SetSourceDoc(options.sourceDoc);
    sheet->Objects()->Add(object);
    // Tests whether a type was given, not its value, so a type of 0 still registers a proxy.
    // Without a type, the id is ignored.
    if (options.proxyType) {
        SetProxy(object, *options.proxyType, options.id);
    }
    return object;
}

std::shared_ptr<Symbol2d> World::AddSymbol(const std::shared_ptr<Sheet>& sheet, std::string name,
                                           SymbolOptions options) {
    Require(sheet, "sheet");
    // The last field says whether the transform is valid, the opposite sense of the option, hence
    // the negation.
    const SymbolGeometry geometry{options.origin, options.angle, options.scale, options.range,
                                  !options.invalidTransform};
    auto symbol = Place(
        sheet,
        std::make_shared<Symbol2d>(journal_, std::move(name), sheet->OwnerDocument(), geometry),
        ObjectOptions{options.proxyType, options.id, options.reflected, options.sourceDoc});
    for (const auto& [parameter, value] : options.parameters) {
        symbol->Parameters()->Add(std::make_shared<SymbolParameter>(journal_, parameter, value));
    }
    return symbol;
}

// The label is placed on its sheet before anything is attached, because AddLeader looks up the
// label's sheet and throws if there is none. Held objects are moved in first, then watches and
// leaders are added, each in the order given.
std::shared_ptr<SmartLabel> World::AddSmartLabel(const std::shared_ptr<Sheet>& sheet,
                                                 std::string name, LabelOptions options) {
    Require(sheet, "sheet");
    auto label =
        Place(sheet,
              std::make_shared<SmartLabel>(journal_, std::move(name), sheet->OwnerDocument(),
                                           options.origin),
              ObjectOptions{options.proxyType, options.id, options.reflected, options.sourceDoc});
    label->SetRange(options.range);
    label->SetKey(options.key);
    label->SetLeaderLinePastEndRaises(options.leaderLinePastEndRaises);
    label->SetApplication(hostApp_);
    for (const ObjectPtr& object : options.held) {
        // Goes through the same move as a direct call, so a held object leaves its sheet. One
        // listed twice is taken out of the label and added again, not held twice.
        PutInLabel(label, object);
    }
    for (const ObjectPtr& object : options.watched) {
        AddWatch(label, object);
    }
    for (auto& vertices : options.leaders) {
        // The options are this function's own copy, so the vertices can be moved out of them.
        AddLeader(label, std::move(vertices));
    }
    return label;
}

// Makes two objects from the same vertices: the connector, and a line string that serves as its
// route. Name and vertices are copied, not moved, into the connector because the route needs them
// afterwards; a connector "P1" gets the route "P1.Route".
std::shared_ptr<Connector> World::AddConnector(const std::shared_ptr<Sheet>& sheet,
                                               std::string name, ObjectOptions options) {
    Require(sheet, "sheet");
    auto connector =
        Place(sheet,
              std::make_shared<Connector>(journal_, name, sheet->OwnerDocument(), options.vertices),
              options);
    auto route = std::make_shared<LineString2d>(journal_, name + ".Route", sheet->OwnerDocument(),
                                                options.vertices);
    // The route's parent is the connector and it is not added to the sheet's objects. AddFlowArrow
    // relies on this parent to get from a route to its connector.
    route->SetParent(connector);
    connector->SetRoute(std::move(route));
    return connector;
}

std::shared_ptr<LineString2d> World::AddLineString(const std::shared_ptr<Sheet>& sheet,
                                                   std::string name, ObjectOptions options) {
    Require(sheet, "sheet");
    return Place(sheet,
                 std::make_shared<LineString2d>(journal_, std::move(name), sheet->OwnerDocument(),
                                                options.vertices),
                 options);
}

std::shared_ptr<Text> World::AddText(const std::shared_ptr<Sheet>& sheet, std::string name,
                                     ObjectOptions options, int32_t typeCode) {
    Require(sheet, "sheet");
    return Place(
        sheet, std::make_shared<Text>(journal_, std::move(name), sheet->OwnerDocument(), typeCode),
        options);
}

// Moves an object out of its present holder and into held, the collection that belongs to holder.
// Both checks come before the first change, so a rejected call leaves the scene as it was. Callers
// must pass a holder and its own collection together, as nothing here compares them.
void World::MoveInto(const std::shared_ptr<DrawingObject>& holder, DrawingObjects& held,
                     const ObjectPtr& object) {
    auto drawing = std::dynamic_pointer_cast<DrawingObject>(object);
    if (!drawing) {
        throw std::invalid_argument("only a drawing object goes into a label or symbol");
    }
    // Nothing can hold itself, nor what holds it, however deep.
    for (ObjectPtr up = holder; up;) {
        // The climb starts at the holder itself, which catches an object put into itself. If group
        // A holds group B, putting A into B visits B, then A, and throws there. Without this test,
        // a later climb through the parents could go round for ever.
        if (up.get() == drawing.get()) {
            throw std::invalid_argument("an object cannot hold itself");
        }
        const auto inner = std::dynamic_pointer_cast<DrawingObject>(up);
        // The climb ends at an object without a parent or at one that is not a drawing object.
        up = inner ? inner->ParentObject() : nullptr;
    }
    // The former parent must be read before SetParent overwrites it, or there would be no way to
    // find the collection to remove the object from. If the parent is null or none of the four
    // kinds below, nothing is removed.
    const ObjectPtr former = drawing->ParentObject();
    if (auto sheet = std::dynamic_pointer_cast<Sheet>(former)) {
        sheet->Objects()->Remove(object);
    } else if (auto label = std::dynamic_pointer_cast<SmartLabel>(former)) {
        label->Held()->Remove(object);
    } else if (auto symbol = std::dynamic_pointer_cast<Symbol2d>(former)) {
        symbol->Held()->Remove(object);
    } else if (auto group = std::dynamic_pointer_cast<Group2d>(former)) {
        group->Held()->Remove(object);
    }
    held.Add(object);
    drawing->SetParent(holder);
}

void World::PutInLabel(const std::shared_ptr<SmartLabel>& label, const ObjectPtr& object) {
    Require(label, "label");
    MoveInto(label, *label->Held(), object);
}

void World::PutInSymbol(const std::shared_ptr<Symbol2d>& symbol, const ObjectPtr& object) {
    Require(symbol, "symbol");
    MoveInto(symbol, *symbol->Held(), object);
}

void World::AddWatch(const std::shared_ptr<SmartLabel>& label, const ObjectPtr& object) {
    Require(label, "label");
    Require(object, "object");
    // Watching leaves the object where it is: its parent and its sheet do not change.
    label->AddWatch(object);
}

std::shared_ptr<LineString2d> World::AddLeader(const std::shared_ptr<SmartLabel>& label,
                                               std::vector<Point> vertices) {
    Require(label, "label");
    const auto sheet = SheetOf(label);
    if (!sheet) {
        throw std::invalid_argument(label->DescribeSelf() + " is on no sheet");
    }
    // The number is the count of leaders before this one plus one, so the first leader of "L" is
    // "L.Leader1". The leader becomes an ordinary line string on the sheet, without a proxy, since
    // the options name no proxy type.
    auto leader = AddLineString(
        sheet, label->Name() + ".Leader" + std::to_string(label->Leaders().size() + 1),
        ObjectOptions{.vertices = std::move(vertices)});
    label->AddLeader(leader);
    return leader;
}

const std::vector<std::shared_ptr<LineString2d>>& World::LeadersOf(
    const std::shared_ptr<SmartLabel>& label) const {
    Require(label, "label");
    return label->Leaders();
}

std::vector<ObjectPtr> World::WatchesOf(const std::shared_ptr<SmartLabel>& label) const {
    Require(label, "label");
    std::vector<ObjectPtr> watched;
    for (const auto& weak : label->Watched()) {
        // A watched object that has gone stays in the result as null, so positions still match the
        // order of the watches.
        watched.push_back(weak.lock());
    }
    return watched;
}

namespace {

// Casting a null pointer gives null, so a missing object and one of the wrong kind end in the same
// exception.
std::shared_ptr<DrawingObject> DrawingObjectOf(const ObjectPtr& object) {
    auto drawing = std::dynamic_pointer_cast<DrawingObject>(object);
    if (!drawing) {
        throw std::invalid_argument("no drawing object given");
    }
    return drawing;
}

}  // namespace

void World::FailGeometryOf(const ObjectPtr& object, platform::Error error) {
    DrawingObjectOf(object)->SetMeasureFault(std::move(error));
}

void World::ClearGeometryFault(const ObjectPtr& object) {
    DrawingObjectOf(object)->SetMeasureFault(std::nullopt);
}

void World::SetSnapPoints(const std::shared_ptr<Sheet>& sheet, std::vector<Point> points) {
    Require(sheet, "sheet");
    sheet->SetSnapPoints(std::move(points));
}

// The type code decides the class of the proxy, and the class decides what later calls can do:
// ConnectorProxyOf and ArrowProxyOf find only the special classes made here.
std::shared_ptr<ContainerProxy> World::SetProxy(const ObjectPtr& object, int32_t proxyType,
                                                std::string id) {
    Require(object, "object");
    std::string proxyId = id.empty() ? FreshId() : std::move(id);
    std::shared_ptr<ContainerProxy> proxy;
    if (proxyType == qv::kProxyTypeConnector) {
        proxy = std::make_shared<ConnectorProxy>(journal_, std::move(proxyId), proxyType);
    } else if (proxyType == qv::kProxyTypeFlowArrow) {
        proxy = std::make_shared<ArrowProxy>(journal_, std::move(proxyId), proxyType);
        // An arrow is tracked at once because SetAnnotated can link it to another proxy without
        // passing through World. Other proxies are tracked when AddChildProxy, AddChild or Attach
        // links them.
        Track(proxy);
    } else {
        proxy = std::make_shared<ContainerProxy>(journal_, std::move(proxyId), proxyType);
    }
    dbServer_->Factory()->Register(object, proxy);
    return proxy;
}

std::shared_ptr<ObjectProxy> World::SetPlainProxy(const ObjectPtr& object, int32_t proxyType,
                                                  std::string id) {
    Require(object, "object");
    // The class stays ObjectProxy whatever the type code. A plain proxy with the connector type is
    // therefore not found by ConnectorProxyOf and cannot take children.
    auto proxy =
        std::make_shared<ObjectProxy>(journal_, id.empty() ? FreshId() : std::move(id), proxyType);
    dbServer_->Factory()->Register(object, proxy);
    return proxy;
}

// Adds a proxy to the list once, however many links it gains. The references are weak, so tracking
// does not prolong a proxy's life; expired entries simply stay until the World ends.
void World::Track(const std::shared_ptr<ContainerProxy>& proxy) {
    for (const auto& weak : linked_) {
        if (weak.lock() == proxy) {
            return;
        }
    }
    linked_.push_back(proxy);
}

namespace {

std::shared_ptr<ContainerProxy> ContainerOf(const std::shared_ptr<ObjectProxy>& proxy) {
    // Must precede the cast, because the message below calls DescribeSelf on the proxy.
    Require(proxy, "parent proxy");
    auto container = std::dynamic_pointer_cast<ContainerProxy>(proxy);
    if (!container) {
        throw std::invalid_argument(proxy->DescribeSelf() + " is no container");
    }
    return container;
}

}  // namespace

std::shared_ptr<ContainerProxy> World::AddChildProxy(const std::shared_ptr<ObjectProxy>& parent,
                                                     int32_t proxyType, std::string id) {
    // Checked before an id is drawn, so a rejected call does not use up a number.
    const auto container = ContainerOf(parent);
    if (id.empty()) {
        id = FreshId();
    }
    std::shared_ptr<ContainerProxy> child;
    if (proxyType == qv::kProxyTypeConnectionPoint) {
        child = std::make_shared<ConnectionPointProxy>(journal_, std::move(id), proxyType);
    } else {
        child = std::make_shared<ContainerProxy>(journal_, std::move(id), proxyType);
    }
    // The child is not registered with the factory, so ProxyOf does not lead to it; the returned
    // pointer and the parent do. The parent is the one tracked, as the link is stored there.
    container->AddChild(child);
    Track(container);
    return child;
}

void World::AddChild(const std::shared_ptr<ObjectProxy>& parent,
                     const std::shared_ptr<ObjectProxy>& child) {
    const auto container = ContainerOf(parent);
    Require(child, "child proxy");
    container->AddChild(child);
    Track(container);
}

void World::Attach(const std::shared_ptr<ObjectProxy>& connectionPoint,
                   const std::shared_ptr<ObjectProxy>& connector) {
    Require(connectionPoint, "connection point");
    const auto point = std::dynamic_pointer_cast<ConnectionPointProxy>(connectionPoint);
    if (!point) {
        throw std::invalid_argument(connectionPoint->DescribeSelf() + " is no connection point");
    }
    // A null connector is passed on as it is, which is how a connection point is detached.
    point->Attach(connector);
    Track(point);
}

std::shared_ptr<DocumentProxy> World::SetDocumentProxy(const std::shared_ptr<Document>& document,
                                                       bool readOnly, std::string compareDocumentId,
                                                       std::string id) {
    Require(document, "document");
    auto proxy = std::make_shared<DocumentProxy>(journal_, id.empty() ? FreshId() : std::move(id),
                                                 readOnly, std::move(compareDocumentId));
    dbServer_->Factory()->Register(document, proxy);
    return proxy;
}

void World::RemoveProxy(const ObjectPtr& object) {
    dbServer_->Factory()->Unregister(object);
}

std::shared_ptr<FormControls> World::AddFormControls(std::vector<FormControlSpec> specs) {
    // The World keeps no reference to the collection, so it lives as long as the caller holds it.
    auto controls = std::make_shared<FormControls>(journal_);
    for (const FormControlSpec& spec : specs) {
        controls->Add(std::make_shared<FormControl>(journal_, spec));
    }
    return controls;
}

void World::SetSelection(std::vector<ObjectPtr> objects) {
    app_->Selection()->Assign(std::move(objects));
}

// Flow arrows

std::shared_ptr<ConnectorProxy> World::ConnectorProxyOf(const ObjectPtr& connector) const {
    // Gives null for a missing proxy or one of another class, where DocumentProxyOf would throw.
    return std::dynamic_pointer_cast<ConnectorProxy>(ProxyOf(connector));
}

std::shared_ptr<ArrowProxy> World::ArrowProxyOf(const ObjectPtr& symbol) const {
    return std::dynamic_pointer_cast<ArrowProxy>(ProxyOf(symbol));
}

void World::SetRoute(const std::shared_ptr<Connector>& connector, std::vector<Point> vertices) {
    Require(connector, "connector");
    // Relies on the connector having a route, which AddConnector gives it.
    connector->Route()->SetVertices(std::move(vertices));
}

// Builds the arrow from the inside out: first the symbol with its proxy, then the glue label that
// takes the symbol off the sheet. Symbol origin, label origin and key point all get the same
// position.
World::FlowArrow World::AddFlowArrow(const std::shared_ptr<Sheet>& sheet, const std::string& name,
                                     const ObjectPtr& watched, Point at, int32_t orientation,
                                     std::string id) {
    Require(sheet, "sheet");
    FlowArrow arrow;
    SymbolOptions symbol;
    symbol.origin = at;
    symbol.proxyType = qv::kProxyTypeFlowArrow;
    symbol.id = std::move(id);
    symbol.sourceDoc = "FlowArrow.sym";
    arrow.symbol = AddSymbol(sheet, name, symbol);
    // Not null here, because the flow arrow type set above makes SetProxy register an ArrowProxy
    // for the symbol.
    arrow.proxy = ArrowProxyOf(arrow.symbol);
    arrow.proxy->SetOrientation(orientation);
    ObjectPtr connector = watched;
    // The proxy belongs to the connector, not to its route, so a route is first exchanged for its
    // parent. The label below still watches the object that was passed in.
    if (const auto route = std::dynamic_pointer_cast<LineString2d>(watched)) {
        connector = route->ParentObject();
    }
    arrow.proxy->SetAnnotated(ProxyOf(connector));
    LabelOptions glue;
    glue.held = {arrow.symbol};
    glue.watched = {watched};
    glue.origin = at;
    arrow.glue = AddSmartLabel(sheet, name + "Glue", glue);
    arrow.glue->Glue().locked = false;
    arrow.glue->SetKeyPoint(3, at);
    return arrow;
}

// The leader-line commands' host

std::vector<std::shared_ptr<HiddenFormWindow>> World::HiddenForms() const {
    std::vector<std::shared_ptr<HiddenFormWindow>> forms;
    for (const auto& weak : forms_.Made()) {
        // Forms that have gone are left out, so an index in the result is not the number of the
        // form in order of creation.
        if (auto form = weak.lock()) {
            forms.push_back(std::move(form));
        }
    }
    return forms;
}

// Smart labels' graphics, connectors' routes, highlights

std::shared_ptr<Text> World::AddTextBox(const std::shared_ptr<Sheet>& sheet, std::string name,
                                        Box range, ObjectOptions options) {
    // The range is set after the text is placed, since AddText has no parameter for it.
    auto text = AddText(sheet, std::move(name), std::move(options), rad2d::kTypeTextBox);
    text->SetTextRange(range);
    return text;
}

std::shared_ptr<Line2d> World::AddLine(const std::shared_ptr<Sheet>& sheet, std::string name,
                                       Point start, Point end, ObjectOptions options) {
    Require(sheet, "sheet");
    // The ends come from start and end; any vertices in the options are not used.
    return Place(
        sheet,
        std::make_shared<Line2d>(journal_, std::move(name), sheet->OwnerDocument(), start, end),
        options);
}

std::shared_ptr<Group2d> World::AddGroup(const std::shared_ptr<Sheet>& sheet, std::string name,
                                         ObjectOptions options) {
    Require(sheet, "sheet");
    return Place(sheet,
                 std::make_shared<Group2d>(journal_, std::move(name), sheet->OwnerDocument()),
                 options);
}

void World::PutInGroup(const std::shared_ptr<Group2d>& group, const ObjectPtr& object) {
    Require(group, "group");
    MoveInto(group, *group->Held(), object);
}

std::shared_ptr<LineString2d> World::RouteOf(const std::shared_ptr<Connector>& connector) const {
    Require(connector, "connector");
    // This is the connector's own route, not a copy, so changes made through it show in the
    // connector.
    return connector->Route();
}

}  // namespace host

namespace host {

// Snapping, window activation and the host's own commands

void World::SetGrid(const std::shared_ptr<SheetWindow>& window, double pitch, bool snapTo) {
    Require(window, "window");
    window->WindowBackdrop()->SetGridPitch(pitch);
    window->WindowBackdrop()->SetGridSnapTo(snapTo);
}

std::vector<std::shared_ptr<SheetWindow>> World::WindowActivations() const {
    std::vector<std::shared_ptr<SheetWindow>> windows;
    for (const auto& weak : app_->Activations()) {
        // A window that has gone stays as null, so the size of the result is still the number of
        // activations.
        windows.push_back(weak.lock());
    }
    return windows;
}

// Locating and intersecting

void World::SetIntersectCountSurplus(int32_t surplus) {
    app_->Geometry()->SetIntersectCountSurplus(surplus);
}

void World::SetLocateFilterTypes(std::vector<int32_t> types) {
    app_->Filter()->SetTypes(std::move(types));
}

}  // namespace host
