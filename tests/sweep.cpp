#include "tests/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "command/state_base.h"
#include "command/uc_modify.h"
#include "tests/test_access.h"
#include "tools/session.h"

namespace orvex::session {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "Class.Member" of a journal text ("Class.Member(1) = 2", "Class.Member = x", ...).
std::string MemberOf(const std::string& text) {
    return text.substr(0, text.find_first_of("( "));
}

// The one member whose failure the system passes over without a report, as it changes nothing
// that is shown or committed: the picture of the rotation display's centre marker, which is left
// out when it cannot be loaded (the other pictures the system loads report their failures).
bool PassedOverSilently(std::string_view member) {
    return member == "OS.LoadPicture";
}

// The guarded settings of the modify command's igMouse control (none before it has one). A
// leader-line command's controls are its own.
std::optional<std::array<int32_t, 8>> MouseOf(
    const std::shared_ptr<host::MouseSettings>& settings) {
    if (!settings) {
        return std::nullopt;
    }
    const host::MouseSettings& s = *settings;
    return std::array<int32_t, 8>{s.enabled,   s.dragEvents,  s.mouseMoveEvents, s.Option('B'),
                                  s.mouseMode, s.Option('E'), s.Option('A'),     s.Option('D')};
}

// The states that never hold the object model's event handler switched.
bool HoldsNoEventHandler(std::string_view state) {
    static const std::array<std::string_view, 5> states{"CInitialState", "CTerminateState",
                                                        "CReadOnlyDocState", "CMultiSelectState",
                                                        "CReadOnlyMultiSelectState"};
    return std::find(states.begin(), states.end(), state) != states.end();
}

// The current state, the object it works on and the buttons, as a recovery run compares them.
std::string Situation(Session& session, bool withButtons = true) {
    const auto control = std::dynamic_pointer_cast<ucModify>(session.User().Control());
    if (!control) {
        return "no command";
    }
    const StatePtr state = control->CurrentState();
    const auto base = std::dynamic_pointer_cast<CStateBase>(state);
    std::string text = base ? std::string(base->ClassText()) : "(no state)";
    if (state) {
        text += " " + platform::Variant(state->SelectedObject()).Describe();
    }
    for (const auto& button : control->Buttons()) {
        if (withButtons) {
            text += " " + button.name + (button.enabled ? "=enabled" : "=disabled");
        }
    }
    return text;
}

std::string Text(double value) {
    return platform::Variant(value).Describe();
}

// What the driver writes after a command's Command_Initialize that bound no igCommand: the host
// does not run such a command.
constexpr std::string_view kNotRun = "-> no igCommand bound";

// The key point where a glue, or a label that watches a connector, connects.
constexpr int32_t kConnectPoint = 3;

// What a gesture (or a leader-line command) may write of an object, each number named: a
// symbol's origin, scale, angle, reflection, whether its contents can be located, and its
// parameters; a smart label's origin, whether it connects itself automatically, its connect
// point (none unless set) and, leader by leader, the number of its vertices and their
// coordinates. Nothing of other objects. Into shape, which it empties first.
void GeometryOf(const platform::ObjectPtr& object, Shape& shape) {
    shape.clear();
    if (const auto symbol = std::dynamic_pointer_cast<host::Symbol2d>(object)) {
        const host::SymbolGeometry& placed = symbol->Geometry();
        shape.emplace_back("origin x", placed.origin.x);
        shape.emplace_back("origin y", placed.origin.y);
        shape.emplace_back("scale", placed.scale);
        shape.emplace_back("angle", placed.angle);
        shape.emplace_back("reflected", symbol->Reflected() ? 1.0 : 0.0);
        shape.emplace_back("contents locatable", symbol->ContentsLocatable() ? 1.0 : 0.0);
        for (const auto& item : symbol->Parameters()->Items()) {
            shape.emplace_back("parameter",
                               std::dynamic_pointer_cast<host::SymbolParameter>(item)->Value());
        }
    } else if (const auto label = std::dynamic_pointer_cast<host::SmartLabel>(object)) {
        if (const auto origin = label->Origin()) {
            shape.emplace_back("origin x", origin->x);
            shape.emplace_back("origin y", origin->y);
        }
        shape.emplace_back("auto connect", label->AutoConnect() ? 1.0 : 0.0);
        if (const auto connect = label->KeyPoint(kConnectPoint)) {
            shape.emplace_back("connect point x", connect->x);
            shape.emplace_back("connect point y", connect->y);
        }
        for (const auto& leader : label->Leaders()) {
            shape.emplace_back("leader vertices", static_cast<double>(leader->Vertices().size()));
            for (const host::Point& vertex : leader->Vertices()) {
                shape.emplace_back("vertex x", vertex.x);
                shape.emplace_back("vertex y", vertex.y);
            }
        }
    }
}

// Two shapes are the same when they name the same numbers and every number has the same bits
// (so that NaN equals NaN).
bool SameShape(const Shape& a, const Shape& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first &&
               std::bit_cast<uint64_t>(x.second) == std::bit_cast<uint64_t>(y.second);
    });
}

std::string Text(const Shape& shape) {
    std::string text;
    for (const auto& [name, value] : shape) {
        text += (text.empty() ? "" : ", ") + std::string(name) + " " + Text(value);
    }
    return "(" + text + ")";
}

// What changed from one shape to the other: the numbers that differ, or both shapes whole when
// they do not name the same numbers.
std::string Difference(const Shape& was, const Shape& now) {
    const bool sameNames =
        std::equal(was.begin(), was.end(), now.begin(), now.end(),
                   [](const auto& x, const auto& y) { return x.first == y.first; });
    if (!sameNames) {
        return "from " + Text(was) + " to " + Text(now);
    }
    std::string text;
    for (size_t i = 0; i < was.size(); ++i) {
        if (!SameShape({was[i]}, {now[i]})) {
            text += (text.empty() ? "" : ", ") + std::string(was[i].first) + " " +
                    Text(was[i].second) + " -> " + Text(now[i].second);
        }
    }
    return "(" + text + ")";
}

// The ids of the proxies whose commit records a change of the object: its own, or, for a smart
// label without one, its symbols'; and the same of whatever holds it.
std::set<std::string> ProxiesStandingFor(const host::World& world, platform::ObjectPtr object) {
    std::set<std::string> ids;
    while (const auto drawing = std::dynamic_pointer_cast<host::DrawingObject>(object)) {
        if (const auto proxy = world.ProxyOf(object)) {
            ids.insert(proxy->IdText());
        } else if (const auto label = std::dynamic_pointer_cast<host::SmartLabel>(object)) {
            for (const auto& held : label->Held()->Items()) {
                if (const auto symbolProxy = world.ProxyOf(held)) {
                    ids.insert(symbolProxy->IdText());
                }
            }
        }
        object = drawing->ParentObject();
    }
    return ids;
}

// The kind of modification a gesture state commits.
int32_t KindCommittedBy(std::string_view gesture) {
    static const std::map<std::string_view, int32_t> kinds{{"CDragSymbolState", 1},
                                                           {"CRotateSymbolState", 2},
                                                           {"CScaleSymbolState", 3},
                                                           {"CDragLabelState", 5},
                                                           {"CParameterState", 6}};
    const auto found = kinds.find(gesture);
    return found == kinds.end() ? 0 : found->second;
}

// The reports of a commit that the object model refused.
bool CommitRefused(const host::Report& report) {
    static const std::array<std::string_view, 4> procedures{
        "ucModify::CommitModification", "DocumentServices::CommitModification",
        "ucModify::GetProxy", "ucModify::ModifyConnectors"};
    return std::find(procedures.begin(), procedures.end(), report.procedure) != procedures.end();
}

// The members that switch a moved object's contents back to locatable: the switch itself and,
// for a smart label (which has no such switch), what the fallback to the symbol inside it calls.
// Under a persistent fault of one of them every put-back fails alike.
bool PutsContentsBack(std::string_view member) {
    static const std::array<std::string_view, 6> members{
        "Symbol2d.ContentsLocatable", "SmartLabel.Type",     "SmartLabel.DrawingObjects",
        "DrawingObjects.Count",       "DrawingObjects.Item", "Symbol2d.Type"};
    return std::find(members.begin(), members.end(), member) != members.end();
}

// The displays that a gesture's release leaves drawn: the rotation's line and centre marker, the
// reflection's axes and the label drag's grey copy (its private display) are not cleared when
// the gesture is released; they go with the gesture state that holds them, which on the host
// takes them off the screen. The stand-in keeps a display that nothing holds as it was drawn,
// so those are passed over once their gesture was released; every other display is held to the
// rule, and so are these when the command ends while their gesture runs (their ClearDrawn).
bool LeftDrawnAtRelease(std::string_view gesture, const host::DynamicsDisplay& display) {
    if (gesture == "CDragLabelState") {
        return display.Private();
    }
    return gesture == "CRotateSymbolState" || gesture == "CMirrorSymbolState";
}

// The calls a slide makes to place its arrow after it has set the glue's connect point: the
// recalculation that follows it, the glue's move and the arrow's turn. Under a persistent fault
// of one of them every placement stops at that call, with the connect point (or the glue) placed
// and the rest not: the arrow cannot come to agree with its glue and its route.
bool PlacesArrowAfterConnectPoint(std::string_view member) {
    static const std::array<std::string_view, 3> members{"Document.Recalculate", "SmartLabel.Move",
                                                         "Symbol2d.angle"};
    return std::find(members.begin(), members.end(), member) != members.end();
}

// How a flow arrow is placed: its symbol's origin and angle, its glue's origin and connect point.
std::vector<double> ArrowPlacement(const host::Symbol2d& symbol, const host::SmartLabel& glue) {
    const host::Point origin = glue.Origin().value_or(host::Point{});
    const auto connect = glue.KeyPoint(kConnectPoint);
    return {symbol.Geometry().origin.x,
            symbol.Geometry().origin.y,
            symbol.Geometry().angle,
            origin.x,
            origin.y,
            connect ? 1.0 : 0.0,
            connect ? connect->x : 0.0,
            connect ? connect->y : 0.0};
}

bool SameNumbers(const std::vector<double>& a, const std::vector<double>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double x, double y) {
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
    });
}

// Two coordinates are the same up to rounding.
bool Near(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

bool Near(host::Point a, host::Point b) {
    return Near(a.x, b.x) && Near(a.y, b.y);
}

std::string Text(host::Point point) {
    return "(" + Text(point.x) + ", " + Text(point.y) + ")";
}

// The vertices of the route a glue follows: of the connector it watches first (its route's), or
// of the line string it watches; none for anything else.
const std::vector<host::Point>* RouteFollowedBy(const host::SmartLabel& glue) {
    if (glue.Watched().empty()) {
        return nullptr;
    }
    const platform::ObjectPtr watched = glue.Watched().front().lock();
    if (const auto connector = std::dynamic_pointer_cast<host::Connector>(watched)) {
        return connector->Route() ? &connector->Route()->Vertices() : &connector->Vertices();
    }
    if (const auto route = std::dynamic_pointer_cast<host::LineString2d>(watched)) {
        return &route->Vertices();
    }
    return nullptr;
}

// The directions of a route at a point, radians counter-clockwise: the direction of the segment
// nearest to the point (the first of equally near ones), or of either segment at a vertex
// between two. A segment without length has none. An arrow the system puts at a vertex it
// places a little way into the segment it points along, so its point is nearest that segment.
std::vector<double> RouteDirectionsAt(const std::vector<host::Point>& route, host::Point at) {
    std::vector<double> directions;
    const auto of = [&](size_t segment) {
        const host::Point a = route[segment];
        const host::Point b = route[segment + 1];
        if (a.x != b.x || a.y != b.y) {
            directions.push_back(std::atan2(b.y - a.y, b.x - a.x));
        }
    };
    if (route.size() < 2) {
        return directions;
    }
    for (size_t vertex = 1; vertex + 1 < route.size(); ++vertex) {
        if (Near(route[vertex], at)) {
            of(vertex - 1);
            of(vertex);
            return directions;
        }
    }
    const double param = host::NearestOnPolyline(route, at).param;
    of(std::min(static_cast<size_t>(std::max(0.0, std::floor(param))), route.size() - 2));
    return directions;
}

// Two angles are the same turn up to rounding.
bool SameTurn(double a, double b) {
    return std::abs(std::remainder(a - b, 2.0 * std::numbers::pi)) <= 1e-9;
}

// Two values are the same up to rounding (Near); NaN is the same as NaN, an infinity only the
// same as itself.
bool SameValue(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    if (std::isinf(a) || std::isinf(b)) {
        return a == b;
    }
    return Near(a, b);
}

// What differs between the shape the run without the fault left an object in and the shape
// this run left it in, up to rounding: the numbers that differ, or both shapes whole when they
// do not name the same numbers; empty when nothing differs. The entry named skip (when given)
// is not compared.
std::string ValueDifference(const Shape& clean, const Shape& now, std::string_view skip = {}) {
    const bool sameNames =
        std::equal(clean.begin(), clean.end(), now.begin(), now.end(),
                   [](const auto& x, const auto& y) { return x.first == y.first; });
    if (!sameNames) {
        return Text(now) + " where the run without the fault has " + Text(clean);
    }
    std::string text;
    for (size_t i = 0; i < clean.size(); ++i) {
        if (clean[i].first != skip && !SameValue(clean[i].second, now[i].second)) {
            text += (text.empty() ? "" : ", ") + std::string(clean[i].first) + " " +
                    Text(now[i].second) + " where the run without the fault has " +
                    Text(clean[i].second);
        }
    }
    return text.empty() ? text : "(" + text + ")";
}

// Two records of a transaction are the same when they are the same call with the same proxy
// and, for a transform record, the same kind and the same two values up to rounding.
bool SameRecord(const host::TransactionRecord& a, const host::TransactionRecord& b) {
    return a.call == b.call && a.proxyId == b.proxyId && a.kind == b.kind &&
           SameValue(a.first, b.first) && SameValue(a.second, b.second);
}

bool SameCommits(const std::vector<ActionProfile::Commit>& a,
                 const std::vector<ActionProfile::Commit>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.document == y.document &&
               std::equal(x.records.begin(), x.records.end(), y.records.begin(), y.records.end(),
                          SameRecord);
    });
}

std::string Text(const std::vector<ActionProfile::Commit>& commits) {
    if (commits.empty()) {
        return "nothing";
    }
    std::string text;
    for (const ActionProfile::Commit& commit : commits) {
        std::string records;
        for (const host::TransactionRecord& record : commit.records) {
            records += (records.empty() ? "" : "; ") + record.Describe();
        }
        text += (text.empty() ? "" : ", ") + commit.document + ": " +
                (records.empty() ? "(no records)" : records);
    }
    return text;
}

// The first exception to the value checks: the fault struck a call of a commit itself (its
// document proxy's lookup, GetProxy and the lookups it makes, a call of the transaction, the
// connector walk). What the commit records then follows the failure by design: a commit that a
// failed call cut short is made once more at once in a transaction of its own, and a connector
// walk once more from the top, so that the first transaction, or a connector recorded twice,
// stays in the records. Only the transactions committed in the event the fault struck may then
// differ from the run without it; the objects' shapes may not. It struck a commit when the
// failing member is one of the transaction's, or when a commit was refused in its event (the
// commit reports under its own procedures, see CommitRefused; a lookup that reports under its
// own makes the commit refuse its object).
bool CommitRefusedByFault(std::string_view member, const std::vector<host::Report>& reports,
                          size_t reportsFrom) {
    return StartsWith(member, "IQVTransaction.") ||
           std::any_of(reports.begin() + static_cast<std::ptrdiff_t>(reportsFrom), reports.end(),
                       CommitRefused);
}

// The second exception to the value checks: the rotation's step reads the pixel distances of
// the pointer and of the press from the centre in the active window (Application.ActiveWindow,
// SheetWindow.ModelToWindow) to choose its angle step; a step whose read fails turns in steps of
// one degree, by design. The symbol the rotation turns may then keep another angle than in the
// run without the fault. (The third, a persistent fault, needs none: the persistent sweep has no
// run without the fault to hold its runs to, so the value checks never run there.)
bool RotationStepFellBack(std::string_view member, std::string_view gesture) {
    return (member == "SheetWindow.ModelToWindow" || member == "Application.ActiveWindow") &&
           gesture == "CRotateSymbolState";
}

}  // namespace

SessionChecker::SessionChecker(Session& session, const Fault& fault,
                               const std::vector<ActionProfile>* clean)
    : session_(session),
      world_(session.World()),
      fault_(fault),
      baseSync_(world_.ServerSync()),
      baseHandler_(world_.EventHandler()),
      statesBefore_(ucModifyTestAccess::LiveStates()),
      clean_(clean) {
    NewCommits();
    for (const auto& [name, object] : session_.GetScene().objects) {
        const auto symbol = std::dynamic_pointer_cast<host::Symbol2d>(object);
        if (!symbol) {
            continue;
        }
        symbols_.emplace_back(name, symbol);
        const auto glue = std::dynamic_pointer_cast<host::SmartLabel>(symbol->ParentObject());
        if (glue && world_.ArrowProxyOf(symbol)) {
            arrows_.push_back({name, symbol, glue, ArrowPlacement(*symbol, *glue)});
        }
    }
}

void SessionChecker::BeginAction(size_t index) {
    action_ = index;
    eventsAtAction_ = session_.User().Events().size();
    failuresAtAction_ = world_.FailedCalls().size();
    actionCommits_.clear();
    cleanReportsLeft_.clear();
    if (clean_ && index < clean_->size()) {
        const auto& reports = (*clean_)[index].reports;
        cleanReportsLeft_.insert(reports.begin(), reports.end());
    }
    actionReportsFrom_ = world_.Reports().size();
}

void SessionChecker::EndAction(const std::string& where) {
    ActionProfile shown;
    for (size_t i = actionReportsFrom_; i < world_.Reports().size(); ++i) {
        shown.reports.push_back(world_.Reports()[i].Describe());
    }
    shown.rest = restNow_;
    shown.sync = lastSync_;
    shown.handler = lastHandler_;
    shown.mouse = lastMouse_;
    shown.failures = world_.FailedCalls().size() - failuresAtAction_;
    // The last check collected what the action committed.
    shown.committed = std::move(actionCommits_);
    actionCommits_.clear();
    for (const ActionProfile::Commit& commit : shown.committed) {
        int32_t kind = 0;
        for (const host::TransactionRecord& record : commit.records) {
            if (record.call == "AddTransformRecord") {
                kind = record.kind;
            }
        }
        shown.commits.push_back(commit.document + " kind " + std::to_string(kind));
    }
    shown.changed.assign(changedInAction_.begin(), changedInAction_.end());
    changedInAction_.clear();
    if (restNow_ || !controlSeen_) {
        shown.shapes.emplace();
        for (const auto& [name, object] : session_.GetScene().objects) {
            GeometryOf(object, (*shown.shapes)[name]);
        }
    }
    if (sinceStrike_ > 0) {
        commitsSinceStrike_.insert(shown.commits.begin(), shown.commits.end());
        changedSinceStrike_.insert(shown.changed.begin(), shown.changed.end());
    }
    profile_.push_back(std::move(shown));
    if (clean_ && fault_.call > 0 && !bodyEnded_ && !failed_) {
        CheckAgainstClean(
            fault_.Describe() + " (" + injectedMember_ + "), " +
            (where.empty() ? "line " + std::to_string(action_ + 1) + " of the body" : where) +
            ", at its end");
    }
}

std::vector<ActionProfile::Commit> SessionChecker::NewCommits() {
    std::vector<ActionProfile::Commit> commits;
    for (const auto& document : world_.DrawingApplication()->Documents()) {
        std::shared_ptr<host::DocumentProxy> proxy;
        try {
            proxy = world_.DocumentProxyOf(document);
        } catch (const std::logic_error&) {
            continue;  // a document the object model does not know commits nothing
        }
        if (!proxy || proxy->Open()) {
            continue;
        }
        size_t& seen = commitsSeen_[document.get()];
        for (auto& transaction : proxy->CommittedSince(seen)) {
            commits.push_back({document->Name(), 0, std::move(transaction)});
        }
        seen = proxy->Records().size();
    }
    return commits;
}

std::string SessionChecker::SceneNameOf(const platform::ObjectPtr& object) const {
    for (const auto& [name, sceneObject] : session_.GetScene().objects) {
        if (object && sceneObject.get() == object.get()) {
            return name;
        }
    }
    return {};
}

void SessionChecker::CheckAgainstClean(const std::string& where) {
    if (sinceStrike_ == 0 || action_ >= clean_->size()) {
        return;
    }
    const ActionProfile& clean = (*clean_)[action_];
    // A script that arms faults of its own ("fail" lines) has them strike the nth next call of
    // their member: where the injected fault changed the calls made, one of them may strike in
    // another action than in the run without the injected fault. From then on the run suffers
    // two faults where that run suffers one, and it is no longer held to it.
    const size_t injected = action_ == strikeAction_ ? 1 : 0;
    plantedFaultMoved_ =
        plantedFaultMoved_ || profile_.back().failures != clean.failures + injected;
    if (plantedFaultMoved_) {
        return;
    }
    // A finding names where the fault struck, and in which gesture.
    const std::string context =
        where + " (the fault struck at " + strikeWhere_ + ", " +
        (struckGesture_.empty() ? "in no gesture" : "in " + struckGesture_) + ")";
    if (action_ >= strikeAction_) {
        cleanCommitsSinceStrike_.insert(clean.commits.begin(), clean.commits.end());
        cleanChangedSinceStrike_.insert(clean.changed.begin(), clean.changed.end());
    }
    // The values, from the action the fault struck on. A command the fault kept from binding
    // its igCommand is not run by the host at all: the user starts it again, after the failure
    // was reported, and nothing of what the run without the fault did in it is owed (the
    // recovery sweep passes such a run over alike).
    if (!notRunSinceStrike_ && !otherAngleKept_) {
        CheckCommittedValues(context, clean);
        CheckShapes(context, clean);
    }
    // A fault that struck no gesture has been made good by the end of the event after it (a
    // state's or a guard's set-up made again at that event): from then on the switches and the
    // settings at a rest are those of the run without it, as they are from the end of a gesture
    // the fault struck.
    const bool madeGood = struckGesture_.empty() ? sinceStrike_ >= 2 : struckGestureEnded_;
    if (!madeGood) {
        return;
    }
    if (restNow_ && clean.rest) {
        const auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
        Expect(lastSync_ == clean.sync, context,
               "server synchronisation is " + onOff(lastSync_) + ", without the fault " +
                   onOff(clean.sync));
        Expect(lastHandler_ == clean.handler, context,
               "the event handler is " + onOff(lastHandler_) + ", without the fault " +
                   onOff(clean.handler));
        // The mouse settings too: whichever states a failed read sent the command through, the
        // state at the rest has set up the settings of its own by then.
        Expect(lastMouse_ == clean.mouse, context,
               "the mouse settings are not those of the run without the fault");
    }
    if (struckAfterPress_ && !struckGesture_.empty()) {
        // The gesture ended: it committed what it committed without the fault.
        struckAfterPress_ = false;
        std::multiset<std::string> missing = cleanCommitsSinceStrike_;
        for (const std::string& commit : commitsSinceStrike_) {
            if (const auto found = missing.find(commit); found != missing.end()) {
                missing.erase(found);
            }
        }
        std::string list;
        for (const std::string& commit : missing) {
            list += (list.empty() ? "" : ", ") + commit;
        }
        Expect(
            missing.empty(), context,
            "the " + struckGesture_ + " the fault struck after its press did not commit " + list);
        // And it changed what it changes without the fault (where it left it may differ).
        std::string unchanged;
        for (const std::string& name : cleanChangedSinceStrike_) {
            if (changedSinceStrike_.count(name) == 0) {
                unchanged += (unchanged.empty() ? "" : ", ") + name;
            }
        }
        Expect(unchanged.empty(), context,
               "the " + struckGesture_ + " the fault struck after its press did not change " +
                   unchanged);
    }
}

void SessionChecker::CheckCommittedValues(const std::string& context, const ActionProfile& clean) {
    // Each action from the one the fault struck on commits what the run without the fault
    // commits in it, transaction for transaction and record for record: which objects' proxies,
    // and the transform record's kind and values. The transactions of the event that struck a
    // commit's own calls are passed over in both runs (CommitRefusedByFault).
    const auto kept = [&](const std::vector<ActionProfile::Commit>& commits) {
        std::vector<ActionProfile::Commit> left;
        for (const ActionProfile::Commit& commit : commits) {
            if (!(commitStruck_ && action_ == strikeAction_ && commit.event == strikeEvent_)) {
                left.push_back(commit);
            }
        }
        return left;
    };
    const std::vector<ActionProfile::Commit> now = kept(profile_.back().committed);
    const std::vector<ActionProfile::Commit> without = kept(clean.committed);
    Expect(SameCommits(now, without), context,
           "the action commits " + Text(now) + ", the run without the fault " + Text(without));
}

void SessionChecker::CheckShapes(const std::string& context, const ActionProfile& clean) {
    // At a rest that ends an action (a gesture's end and what the command's end leaves among
    // them), every scene object has the shape it has in the run without the fault at the same
    // action, up to rounding; only a rotation whose step fell back may leave its symbol at
    // another angle (RotationStepFellBack).
    const auto& shapes = profile_.back().shapes;
    if (!shapes || !clean.shapes) {
        return;
    }
    const std::string skipped =
        RotationStepFellBack(injectedMember_, struckGesture_) ? struckObject_ : std::string();
    std::string differ;
    for (const auto& [name, cleanShape] : *clean.shapes) {
        const auto found = shapes->find(name);
        if (found == shapes->end()) {
            continue;
        }
        const std::string difference =
            ValueDifference(cleanShape, found->second, name == skipped ? "angle" : "");
        if (!difference.empty()) {
            differ += (differ.empty() ? "" : "; ") + name + " " + difference;
        }
        // A symbol the rotation left at another angle has its handles elsewhere: what the
        // script's later presses on it meet is not the run without the fault's to judge, so the
        // value checks end here.
        otherAngleKept_ = otherAngleKept_ ||
                          (name == skipped && !ValueDifference(cleanShape, found->second).empty());
    }
    Expect(differ.empty(), context, "at the rest, " + differ);
}

void SessionChecker::Check(const std::string& where) {
    if (failed_) {
        return;
    }
    ScanJournal();
    const std::string context =
        fault_.Describe() +
        (fault_.call > 0 && !injectedMember_.empty() ? " (" + injectedMember_ + ")" : "") + ", " +
        where;
    const bool calledNow =
        world_.CallCount() != callsAtCheck_ || world_.Reports().size() != reportsSeen_;
    callsAtCheck_ = world_.CallCount();
    if (fault_.call > 0 && !bodyEnded_) {
        if (sinceStrike_ == 0 && world_.CallCount() >= fault_.call) {
            sinceStrike_ = 1;
            strikeAction_ = action_;
            strikeEvent_ = session_.User().Events().size() - eventsAtAction_;
            strikeWhere_ = where;
            struckAfterPress_ = prevGesture_ && prevPressed_;
            commitStruck_ = CommitRefusedByFault(injectedMember_, world_.Reports(), reportsSeen_);
        } else if (sinceStrike_ > 0 && sinceStrike_ < 3 && calledNow) {
            ++sinceStrike_;
        }
    }
    CheckReportCount(context);
    pressNow_ = false;
    terminateNow_ = false;
    clearFailedNow_ = false;
    ScanFailures();
    ScanEvents();
    const auto control = std::dynamic_pointer_cast<ucModify>(session_.User().Control());
    if (control.get() != control_) {
        control_ = control.get();
        hadState_ = false;
    }
    const StatePtr state = control ? control->CurrentState() : nullptr;
    const auto base = std::dynamic_pointer_cast<CStateBase>(state);
    const std::string stateName = base ? std::string(base->ClassText()) : std::string();
    const bool gesture = std::dynamic_pointer_cast<CGestureStateBase>(state) != nullptr;
    const std::string gestureObject = gesture ? SceneNameOf(state->SelectedObject()) : "";
    if (sinceStrike_ == 1 && struckGesture_.empty() && !strikeSeen_) {
        // The gesture current when the fault struck, or the one its event began.
        strikeSeen_ = true;
        struckGesture_ = prevGesture_ ? stateBefore_ : (gesture ? stateName : std::string());
        struckObject_ = prevGesture_ ? gestureObject_ : gestureObject;
    }
    if (!struckGesture_.empty() && !gesture) {
        struckGestureEnded_ = true;
    }
    gesturePressed_ = gesture && (gesturePressed_ || pressNow_);

    if (control) {
        Expect(state || !hadState_, context, "no state is current any more");
        hadState_ = hadState_ || state;
    }
    CheckStates(context, base.get(), control.get());
    for (const auto& document : world_.DrawingApplication()->Documents()) {
        bool open = false;
        try {
            open = world_.TransactionOpen(document);
        } catch (const std::logic_error&) {
            // A document the object model does not know holds no transaction.
        }
        Expect(!open || endTransactionFailed_, context,
               "a transaction of " + document->Name() + " is open");
    }
    Expect(begins_ - failedBegins_ == ends_, context,
           "BeginOperation " + std::to_string(begins_ - failedBegins_) + " times, " +
               "EndOperation " + std::to_string(ends_) + " times");

    const bool sync = world_.ServerSync();
    if (!syncExempt_ && !(control && (gesture || pressHeld_))) {
        Expect(sync == baseSync_, context, "server synchronisation is not back");
    }
    const bool handler = world_.EventHandler();
    if (!handlerExempt_ && (!control || HoldsNoEventHandler(stateName))) {
        Expect(handler == baseHandler_, context,
               "the event handler is not back" +
                   (stateName.empty() ? std::string() : " in " + stateName));
    }

    // The settings of the running command's control; those of the last one after it ended. A
    // command started anew while a gesture ran has a control of its own: the gesture's settings
    // are those of the control it ran on.
    const std::shared_ptr<host::MouseSettings> gestureSettings = mouseSettings_;
    if (const auto mouseControl = session_.User().MouseControl()) {
        mouseSettings_ = mouseControl->Settings();
    }
    const auto mouse = MouseOf(mouseSettings_);
    if (gestureMouse_ && !(control && gesture)) {
        const auto ended = MouseOf(gestureSettings ? gestureSettings : mouseSettings_);
        // The gesture ended: what its guard saved is back, unless an igMouse call failed.
        if (!(mouseFailed_ || mouseFailedNow_) && ended) {
            Expect(*ended == *gestureMouse_, context,
                   "the mouse settings are not back after the gesture");
        }
        gestureMouse_.reset();
        mouseFailed_ = false;
    } else if (!gestureMouse_ && control && gesture && lastMouse_) {
        // A gesture began: the settings before the event that made it (its guard's reads
        // came in that event, so a failure there counts).
        gestureMouse_ = lastMouse_;
        mouseFailed_ = mouseFailedNow_;
    } else {
        mouseFailed_ = mouseFailed_ || mouseFailedNow_;
    }
    mouseFailedNow_ = false;

    // The edits of a gesture (or of a leader-line command) are committed before it ends. Only
    // host calls change the scene: a rest without any since the last one has nothing new.
    const bool called = world_.CallCount() != callsAtRest_;
    restNow_ = control && state && !gesture && !session_.User().SubCommandRunning();
    if (!control) {
        // The command's end is a rest too: what a gesture changed before it was committed.
        if (rested_ && called && controlSeen_) {
            CheckEdits(context);
        }
        if (called || !rested_) {
            TakeRest();
        }
        CheckContents(context);
        CheckFlowArrows(context);
    } else if (state && !gesture && !session_.User().SubCommandRunning()) {
        if (rested_ && called) {
            CheckEdits(context);
        }
        if (called || !rested_) {
            TakeRest();
        }
        CheckContents(context);
        CheckFlowArrows(context);
    } else if (gesture) {
        gesturesSinceRest_.insert(stateName);
    }

    // The displays a gesture makes, and those it leaves drawn as it is released.
    const auto& displays = world_.DynamicsDisplays();
    for (; displaysSeen_ < displays.size(); ++displaysSeen_) {
        if (gesture || prevGesture_) {
            gestureDisplays_.push_back(displaysSeen_);
        }
    }
    const bool commandGone = (!control && controlSeen_) || terminateNow_;
    if (clearFailedNow_ && ((prevGesture_ && !gesture) || commandGone)) {
        clearFailedAtAnEnd_ = true;
    }
    if (prevGesture_ && !gesture) {
        for (const size_t index : gestureDisplays_) {
            if (control && LeftDrawnAtRelease(stateBefore_, *displays[index])) {
                releasedDisplays_.insert(index);
            }
        }
        gestureDisplays_.clear();
    }
    // What the command drew goes with it.
    if (commandGone) {
        CheckDisplaysCleared(context);
    }

    // What the event or the action committed, with the number of the action's events by now.
    for (ActionProfile::Commit& commit : NewCommits()) {
        commit.event = session_.User().Events().size() - eventsAtAction_;
        actionCommits_.push_back(std::move(commit));
    }

    lastMouse_ = mouse;
    lastSync_ = sync;
    lastHandler_ = handler;
    gestureObject_ = gestureObject;
    stateBefore_ = stateName;
    prevGesture_ = gesture;
    prevPressed_ = gesturePressed_;
    controlSeen_ = control != nullptr;
}

void SessionChecker::CheckStates(const std::string& context, const CStateBase* state,
                                 const ucModify* control) {
    // The current state, and while a gesture runs the state it hands back to: no state that
    // was handed over lives on, whatever failed.
    const auto* gesture = dynamic_cast<const CGestureStateBase*>(state);
    const CStateBase* previous =
        gesture ? dynamic_cast<const CStateBase*>(ucModifyTestAccess::PreviousState(*gesture).get())
                : nullptr;
    const size_t expected =
        (state ? 1 : 0) + (gesture && ucModifyTestAccess::PreviousState(*gesture) ? 1 : 0);
    const size_t live = ucModifyTestAccess::LiveStates() - statesBefore_;
    if (!world_.FailedCalls().empty()) {
        if (live > expected) {
            Expect(false, context,
                   std::to_string(live) + " states live, at most " + std::to_string(expected) +
                       " expected");
        }
        return;
    }
    // Nothing failed: nothing is half-made, owed or to be followed again.
    const auto name = [&] { return std::string(state->ClassText()); };
    if (state && ucModifyTestAccess::SetUpPending(*state)) {
        Expect(false, context, "the set-up of " + name() + " is pending");
    }
    if (state && ucModifyTestAccess::RecoveryPending(*state)) {
        Expect(false, context, name() + " has something to make good, and no call failed");
    }
    if (previous && ucModifyTestAccess::RecoveryPending(*previous)) {
        Expect(false, context,
               std::string(previous->ClassText()) + ", which " + name() +
                   " hands back to, has something to make good, and no call failed");
    }
    if (control && ucModifyTestAccess::FollowPending(*control)) {
        Expect(false, context, "a selection change waits to be followed again, and no call failed");
    }
    if (live != expected) {
        Expect(false, context,
               std::to_string(live) + " states live, " + std::to_string(expected) + " expected");
    }
}

void SessionChecker::CheckContents(const std::string& context) {
    // A put-back that fails is tried once more at once, and again at the next events while it
    // fails: only a persistent fault of what it calls can keep the contents unlocatable.
    if (!fault_.member.empty() && PutsContentsBack(fault_.member)) {
        return;
    }
    for (const auto& [name, symbol] : symbols_) {
        if (!symbol->ContentsLocatable()) {
            Expect(false, context, "the contents of " + name + " cannot be located");
        }
    }
}

void SessionChecker::CheckFlowArrows(const std::string& context) {
    if (!fault_.member.empty() && PlacesArrowAfterConnectPoint(fault_.member)) {
        return;
    }
    for (const FlowArrow& arrow : arrows_) {
        const auto& symbol = static_cast<const host::Symbol2d&>(*arrow.symbol);
        const auto& glue = static_cast<const host::SmartLabel&>(*arrow.glue);
        // An arrow as the scene placed it is the scene's; once it is placed otherwise, the
        // command placed it.
        if (SameNumbers(ArrowPlacement(symbol, glue), arrow.placed)) {
            continue;
        }
        const host::Point at = glue.Origin().value_or(host::Point{});
        const host::Point symbolAt = symbol.Geometry().origin;
        if (!Near(symbolAt, at)) {
            Expect(false, context,
                   arrow.name + " is at " + Text(symbolAt) + ", its glue " + glue.Name() + " at " +
                       Text(at));
        }
        const auto connect = glue.KeyPoint(kConnectPoint);
        if (!(connect && Near(*connect, at))) {
            Expect(false, context,
                   "the connect point of " + glue.Name() + " is " +
                       (connect ? "at " + Text(*connect) : std::string("not set")) +
                       ", its origin at " + Text(at));
        }
        const std::vector<host::Point>* route = RouteFollowedBy(glue);
        const auto proxy = world_.ArrowProxyOf(arrow.symbol);
        if (!route || !proxy) {
            continue;
        }
        const bool against = proxy->OrientationValue() == qv::kOrientAgainst;
        const double angle = symbol.Geometry().angle;
        const std::vector<double> directions = RouteDirectionsAt(*route, at);
        const double turn = against ? std::numbers::pi : 0.0;
        if (directions.empty() || std::any_of(directions.begin(), directions.end(), [&](double d) {
                return SameTurn(angle, d + turn);
            })) {
            continue;
        }
        std::string expected;
        for (const double direction : directions) {
            expected += (expected.empty() ? "" : " or ") + Text(direction + turn);
        }
        Expect(false, context,
               arrow.name + " is turned to " + Text(angle) + ", pointing " +
                   (against ? "against" : "along") + " its route at " + Text(at) +
                   " it is turned to " + expected);
    }
}

void SessionChecker::CheckDisplaysCleared(const std::string& context) {
    // A clear that failed at the end of a gesture or of the command is not made again; one that
    // fails at every call never clears.
    if (clearFailedAtAnEnd_ || fault_.member == "DynamicsDisplay.Clear") {
        return;
    }
    const auto& displays = world_.DynamicsDisplays();
    for (size_t index = 0; index < displays.size(); ++index) {
        if (releasedDisplays_.count(index) > 0) {
            continue;
        }
        if (!displays[index]->Geometries().empty()) {
            Expect(false, context,
                   "dynamics display " + std::to_string(index + 1) +
                       " holds a geometry after the command's end: " + displays[index]->Describe());
        }
    }
}

void SessionChecker::TakeRest() {
    rested_ = true;
    callsAtRest_ = world_.CallCount();
    // The scene keeps its objects: each one's entry is written over.
    for (const auto& [name, object] : session_.GetScene().objects) {
        GeometryOf(object, restGeometry_[name]);
    }
    restRecords_.clear();
    for (const auto& document : world_.DrawingApplication()->Documents()) {
        try {
            restRecords_[document.get()] = world_.TransactionRecords(document).size();
        } catch (const std::logic_error&) {
            // A document the object model does not know commits nothing.
        }
    }
    gesturesSinceRest_.clear();
    reportsAtRest_ = world_.Reports().size();
}

void SessionChecker::CheckEdits(const std::string& context) {
    int32_t kind = 0;
    for (const std::string& gesture : gesturesSinceRest_) {
        kind = std::max(kind, KindCommittedBy(gesture));
    }
    // A persistent fault may leave the object model unable to take any commit: the user sees
    // the commit's report, or the failed close of its transaction.
    const auto& reports = world_.Reports();
    const bool refused = !fault_.member.empty() &&
                         (StartsWith(fault_.member, "IQVTransaction.") ||
                          std::any_of(reports.begin() + static_cast<std::ptrdiff_t>(reportsAtRest_),
                                      reports.end(), CommitRefused));
    Shape now;
    for (const auto& [name, object] : session_.GetScene().objects) {
        const auto was = restGeometry_.find(name);
        if (was == restGeometry_.end() || refused) {
            continue;
        }
        GeometryOf(object, now);
        if (SameShape(was->second, now)) {
            continue;
        }
        changedInAction_.insert(name);
        const auto drawing = std::dynamic_pointer_cast<host::DrawingObject>(object);
        const auto document = drawing ? drawing->OwnerDocument() : nullptr;
        const auto since = document ? restRecords_.find(document.get()) : restRecords_.end();
        if (since == restRecords_.end()) {
            continue;  // no object model behind it
        }
        const auto committed = world_.DocumentProxyOf(document)->CommittedSince(since->second);
        const std::set<std::string> standing = ProxiesStandingFor(world_, object);
        bool covered = false;
        for (size_t i = 0; i < committed.size() && !covered; ++i) {
            bool recorded = false;
            bool kindRecorded = kind == 0;
            for (const host::TransactionRecord& record : committed[i]) {
                recorded = recorded || (record.call == "AddModifiedObject" &&
                                        standing.count(record.proxyId) > 0);
                kindRecorded =
                    kindRecorded || (record.call == "AddTransformRecord" && record.kind == kind);
            }
            covered = recorded && kindRecorded;
        }
        Expect(covered, context,
               name + " changed " + Difference(was->second, now) + " and was not committed" +
                   (kind > 0 ? " with a record of kind " + std::to_string(kind) : ""));
    }
}

void SessionChecker::CheckReportCount(const std::string& context) {
    const size_t reports = world_.Reports().size();
    // The reports the run without the fault did not make in this action.
    std::vector<std::string> unmatched;
    for (size_t i = reportsSeen_; i < reports; ++i) {
        const std::string report = world_.Reports()[i].Describe();
        if (const auto found = cleanReportsLeft_.find(report); found != cleanReportsLeft_.end()) {
            cleanReportsLeft_.erase(found);
        } else {
            unmatched.push_back(report);
        }
    }
    const auto list = [](const std::vector<std::string>& made) {
        std::string text;
        for (const std::string& report : made) {
            text += "\n  " + report;
        }
        return text;
    };
    if (clean_ && fault_.call > 0 && !bodyEnded_) {
        // The event the fault struck reports what it must; the next one may add one report
        // that follows from it; later events report nothing the run without it did not.
        const size_t allowed = sinceStrike_ <= 1 ? unmatched.size() : sinceStrike_ == 2 ? 1 : 0;
        Expect(unmatched.size() <= allowed, context,
               std::to_string(unmatched.size()) + " reports that the run without the fault " +
                   "does not make, " +
                   (sinceStrike_ == 2 ? "in the event after the fault:" : "events after it:") +
                   list(unmatched));
    } else if (fault_.call > 0 && struckBefore_ && reports > reportsSeen_ + 1) {
        std::vector<std::string> made;
        for (size_t i = reportsSeen_; i < reports; ++i) {
            made.push_back(world_.Reports()[i].Describe());
        }
        Expect(false, context,
               std::to_string(reports - reportsSeen_) +
                   " reports in one event after the fault:" + list(made));
    }
    reportsSeen_ = reports;
    struckBefore_ = fault_.call > 0 && world_.CallCount() >= fault_.call;
}

void SessionChecker::AtEnd() {
    if (failed_ || !fault_.Any()) {
        return;
    }
    if (fault_.call > 0 ? world_.CallCount() < fault_.call : !tripped_) {
        return;  // the fault never came
    }
    if (PassedOverSilently(injectedMember_)) {
        return;
    }
    const std::string source = InjectedFault().Source();
    const bool reported =
        std::any_of(world_.Reports().begin(), world_.Reports().end(),
                    [&](const auto& r) { return r.source == source && !r.procedure.empty(); });
    Expect(reported, fault_.Describe(), "the fault in " + injectedMember_ + " is not reported");
}

void SessionChecker::Expect(bool condition, const std::string& context, const std::string& what) {
    if (!condition && !failed_) {
        failed_ = true;
        ADD_FAILURE() << context << ": " << what;
    }
}

void SessionChecker::ScanJournal() {
    const auto& journal = world_.Journal();
    for (; journalSeen_ < journal.size(); ++journalSeen_) {
        const std::string& call = journal[journalSeen_];
        begins_ += StartsWith(call, "igCommand.BeginOperation(");
        ends_ += StartsWith(call, "igCommand.EndOperation(");
        if (fault_.call > 0 && journalSeen_ + 1 == fault_.call) {
            injectedMember_ = MemberOf(call);
        }
    }
}

void SessionChecker::ScanFailures() {
    const auto& failed = world_.FailedCalls();
    for (; failedSeen_ < failed.size(); ++failedSeen_) {
        const std::string& call = failed[failedSeen_];
        failedBegins_ += StartsWith(call, "igCommand.BeginOperation(");
        endTransactionFailed_ =
            endTransactionFailed_ || StartsWith(call, "IQVTransaction.EndTransaction");
        // A failed switch while the setting was away from its value is a switch back that
        // failed: the setting may stay where it was.
        const bool fetch = StartsWith(call, "IQVApp.ServerControl");
        if ((fetch || StartsWith(call, "IQVServerControl.SetServerSync")) &&
            lastSync_ != baseSync_) {
            syncExempt_ = true;
        }
        if ((fetch || StartsWith(call, "IQVServerControl.SetEventHandler")) &&
            lastHandler_ != baseHandler_) {
            handlerExempt_ = true;
        }
        mouseFailedNow_ = mouseFailedNow_ || StartsWith(call, "igMouse.");
        clearFailedNow_ = clearFailedNow_ || StartsWith(call, "DynamicsDisplay.Clear");
        if (!fault_.member.empty() && MemberOf(call) == fault_.member) {
            tripped_ = true;
            injectedMember_ = fault_.member;
        }
    }
}

void SessionChecker::ScanEvents() {
    const auto& events = session_.User().Events();
    for (; eventsSeen_ < events.size(); ++eventsSeen_) {
        const std::string& event = events[eventsSeen_];
        if (StartsWith(event, "igMouse.MouseDown(")) {
            pressHeld_ = true;
            pressNow_ = true;
        } else if (StartsWith(event, "igMouse.MouseUp(") ||
                   StartsWith(event, "igCommand.Terminate(")) {
            pressHeld_ = false;
        }
        terminateNow_ = terminateNow_ || StartsWith(event, "igCommand.Terminate(");
        notRunSinceStrike_ =
            notRunSinceStrike_ || (sinceStrike_ > 0 && event.find(kNotRun) != std::string::npos);
    }
}

platform::Error InjectedFault() {
    return platform::Error(platform::err::kAutomationError, "Automation error", "Fault sweep");
}

std::string Fault::Describe() const {
    if (call > 0) {
        return "host call " + std::to_string(call) + " failing once";
    }
    if (!member.empty()) {
        return "every call of " + member + " failing";
    }
    return "no fault";
}

SweepRun PlaySwept(const std::vector<Action>& body, const std::vector<Action>& tail,
                   const Fault& fault, const SweepOptions& options) {
    SweepRun run;
    Session session;
    host::World& world = session.World();
    if (options.turnedSwitches) {
        world.SetServerSyncState(!world.ServerSync());
        world.SetEventHandlerState(!world.EventHandler());
    }
    if (fault.call > 0) {
        world.FailCall(fault.call, InjectedFault());
    } else if (!fault.member.empty()) {
        world.FailMember(fault.member, 0, InjectedFault());
    }
    SessionChecker checker(session, fault, options.clean);
    std::string acting;
    session.User().SetAfterEvent(
        [&] { checker.Check(acting + ", after " + session.User().Events().back()); });
    const auto play = [&](const Action& action) {
        acting = "line " + std::to_string(action.line) + " '" + action.text + "'";
        try {
            session.PlayQuietly({action});
        } catch (const std::exception& error) {
            ADD_FAILURE() << fault.Describe() << ", " << acting << ": escaped: " << error.what();
        } catch (...) {
            ADD_FAILURE() << fault.Describe() << ", " << acting << ": something escaped";
        }
        checker.Check(acting);
    };
    for (size_t index = 0; index < body.size(); ++index) {
        checker.BeginAction(index);
        play(body[index]);
        checker.EndAction(acting);
    }
    run.bodyCalls = world.CallCount();
    run.profile = checker.Profile();
    checker.EndBody();
    if (!world.FailedCalls().empty()) {
        run.failedCall = world.FailedCalls().front();
    }
    if (!tail.empty()) {
        world.ClearFaults();
        for (const Action& action : tail) {
            const size_t reportsBefore = world.Reports().size();
            play(action);
            for (size_t i = reportsBefore; i < world.Reports().size(); ++i) {
                run.tailReports.push_back(action.text + ": " + world.Reports()[i].Describe());
            }
            // The selection changes, and before them what the selection left by the body shows.
            if (action.verb == "select" || action.verb == "pick" || action.verb == "hover") {
                run.tail.push_back(action.text + ": " + Situation(session, action.verb != "hover"));
            }
        }
        Action end;
        end.verb = "end";
        end.text = "end";
        play(end);
    }
    checker.AtEnd();
    run.injectedMember = checker.InjectedMember();
    session.User().SetAfterEvent({});

    std::set<std::string> seen;
    for (const std::string& call : world.Journal()) {
        if (std::string member = MemberOf(call); seen.insert(member).second) {
            run.members.push_back(std::move(member));
        }
    }
    for (const auto& report : world.Reports()) {
        run.reports.push_back(report.Describe());
    }
    const auto& events = session.User().Events();
    run.notRun = std::any_of(events.begin(), events.end(), [](const std::string& event) {
        return event.find(kNotRun) != std::string::npos;
    });
    return run;
}

std::vector<Action> WithoutClosingEnd(std::vector<Action> actions) {
    while (!actions.empty() && actions.back().verb == "end") {
        actions.pop_back();
    }
    return actions;
}

const std::vector<Action>& RecoveryTail() {
    static const std::vector<Action> tail = ParseScript(
                                                "activate\n"
                                                "hover 200 200\n"
                                                "window W1\n"
                                                "pick Pump 10 10\n"
                                                "select Pump Valve\n"
                                                "window W2\n"
                                                "select OldPump\n"
                                                "window W1\n"
                                                "select\n")
                                                .actions;
    return tail;
}

}  // namespace orvex::session
