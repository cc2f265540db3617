/*
 * Plays a parsed script against a simulated host world and reports what each action changed by
 * comparing snapshots taken before and after it. RunScript parses the text, has Session check the
 * names, plays the actions into a buffer and releases the transcript only once every armed fault
 * has met a call. Inside Session, Perform turns a verb into calls on the user driver or the world,
 * Take condenses the resulting state into counts and texts, and Describe prints the differences.
 * Histories are held as lengths, so Describe goes back to the live world for the entries and has
 * to run before the next action is performed.
 */
#include "tools/session.h"

#include <algorithm>
#include <cstddef>
#include <iomanip>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "command/state_base.h"
#include "command/uc_modify.h"
#include "library/library.h"

namespace orvex::session {

namespace {

std::string OnOff(bool value) {
    return value ? "on" : "off";
}

std::string TrueFalse(bool value) {
    return value ? "True" : "False";
}

// "(0, 0)-(4, 3)".
std::string Vertices(const std::vector<host::Point>& points) {
    // The empty text marks the first point, so only later points get the joining dash; no points
    // at all give an empty string.
    std::string text;
    for (const host::Point& point : points) {
        text += (text.empty() ? "(" : "-(") + platform::Variant(point.x).Describe() + ", " +
                platform::Variant(point.y).Describe() + ")";
    }
    return text;
}

}  // namespace

// What the transcript compares between two actions.
struct Session::Snapshot {
    // The size_t members declared directly here are lengths of histories. Describe prints the
    // entries from the old length up to the new one, so 5 before and 7 after prints entries 5 and
    // 6, and equal lengths print nothing.
    size_t events = 0;
    size_t reports = 0;
    size_t status = 0;
    size_t compare = 0;
    size_t serverSync = 0;
    size_t eventHandler = 0;
    size_t commitsPlant = 0;
    size_t commitsArchive = 0;
    // One text per dynamics display, compared by position, since a display can change without any
    // history growing.
    std::vector<std::string> displays;
    // The buttons, mouse, pointer and state texts stay empty while no ucModify control is running.
    // Describe relies on that to leave out their lines and to recognise the end of the command.
    std::string buttons;
    std::string mouse;
    std::string pointer;
    std::string state;
    std::string highlight;
    // Each smart label's automatic connection and connect point.
    std::map<std::string, std::string> connections;
    // The gestures' traces: windows that activated themselves, where the scene's objects are,
    // whose contents cannot be located, the host commands started.
    size_t activations = 0;
    // The maps are keyed by scene name and hold finished text or a plain value, so a comparison
    // needs no access to the older state of the object, which has been overwritten by then.
    std::map<std::string, std::string> origins;
    std::map<std::string, bool> locatable;
    size_t contextMenus = 0;
    // How the scene's symbols are scaled, reflected and sized by their parameters.
    std::map<std::string, std::string> placements;
    // The leader-vertex edits: the commits of the documents beyond the plant and the archive,
    // and the vertices of the scene's labels' leaders.
    std::map<std::string, size_t> commitsElsewhere;
    // Keyed by label name plus the leader's position counted from 1, not by the leader's own
    // identity.
    std::map<std::string, std::string> leaderVertices;
    // The symbols' angles.
    std::map<std::string, std::string> angles;
    // The leader-line commands' traces: message boxes, Interactive, each label's leaders.
    size_t messageBoxes = 0;
    size_t interactive = 0;
    std::map<std::string, size_t> leaders;
};

// The members are already constructed when this body runs, so user_ is bound to world_ before the
// scene exists; the scene is then built into that same world.
Session::Session() {
    DllRegisterServer();
    scene_ = BuildScene(world_);
}

// The body runs before the members are destroyed, so the library is unregistered while the world,
// the scene and the user still exist.
Session::~Session() {
    DllUnregisterServer();
}

// Has to pass before Play or PlayQuietly: Perform looks names up without reporting a missing one,
// and its window lookups throw. Actions are checked in script order and the first problem is
// returned.
std::string Session::Check(const std::vector<Action>& actions) const {
    // The control's buttons, from a control that is never started.
    std::vector<std::string> buttons;
    for (const auto& view : ucModify().Buttons()) {
        buttons.push_back(view.name);
    }
    for (const Action& action : actions) {
        // Button names are compared exactly, character by character, unlike member names in
        // UnplayedFault, which go through SameName.
        if (action.verb == "click" &&
            std::find(buttons.begin(), buttons.end(), action.names[0]) == buttons.end()) {
            return "line " + std::to_string(action.line) + ": BUTTON must be one of the " +
                   "control's buttons, got '" + Printable(action.names[0]) + "'";
        }
        // The names of these verbs are a host member, a button or a separator, not scene names, so
        // the lookup below would wrongly reject them.
        if (action.verb == "fail" || action.verb == "click" || action.verb == "decimal-separator") {
            continue;
        }
        for (const std::string& name : action.names) {
            if (!scene_.Find(name)) {
                return "line " + std::to_string(action.line) + ": no object or window named '" +
                       Printable(name) + "'";
            }
        }
        // The lookup above accepts objects as well as windows. These two verbs index
        // scene_.windows with at(), which throws for an object's name, so they need this narrower
        // test.
        if ((action.verb == "window" || action.verb == "drag-over") &&
            !scene_.windows.count(action.names[0])) {
            return "line " + std::to_string(action.line) + ": '" + Printable(action.names[0]) +
                   "' is no window";
        }
    }
    return {};
}

// Arms faults and performs actions exactly as Play does but takes no snapshots, which spares
// walking the whole scene after every action. UnplayedFault therefore works after either method.
void Session::PlayQuietly(const std::vector<Action>& actions) {
    for (const Action& action : actions) {
        if (action.verb == "fail") {
            // The journal's length is read before Perform so that only calls made from this line
            // on count for the fault. Entries are added and never cleared, so playing a second
            // list on the same session keeps the earlier faults under watch.
            armed_.push_back({action.line, action.names[0], world_.Journal().size()});
        }
        Perform(action);
    }
}

// The first snapshot is taken before any action, so the scene's initial state is never reported as
// a change. Each later snapshot serves twice, as the result of one action and the starting point
// of the next, so a change appears under one action only.
void Session::Play(const std::vector<Action>& actions, std::ostream& out) {
    Snapshot before = Take();
    for (const Action& action : actions) {
        if (action.verb == "fail") {
            armed_.push_back({action.line, action.names[0], world_.Journal().size()});
        }
        out << "> " << action.text << "\n";
        Perform(action);
        // Perform has no branch for this verb because it only writes output; under PlayQuietly it
        // has no effect.
        if (action.verb == "surface") {
            DescribeSurface(out);
        }
        const Snapshot after = Take();
        Describe(before, after, out);
        before = after;
    }
}

// Relies on ParseScript for the number of names and numbers and their ranges, and on Check for the
// names. A verb without a branch falls through silently.
void Session::Perform(const Action& action) {
    const auto& n = action.numbers;
    const auto object = [&](size_t i) { return scene_.Find(action.names.at(i)); };
    // The script's whole numbers are whole and within their fields' ranges (ParseScript).
    const auto button = [&](size_t i) { return static_cast<int16_t>(n.size() > i ? n[i] : 1); };
    const std::string& verb = action.verb;
    if (verb == "start") {
        user_.StartCommand();
    } else if (verb == "end") {
        user_.EndCommand();
    } else if (verb == "activate") {
        user_.Activate();
    } else if (verb == "deactivate") {
        user_.Deactivate();
    } else if (verb == "select") {
        // With no names the list stays empty and is still passed on, which is how a bare select
        // empties the select set.
        std::vector<platform::ObjectPtr> objects;
        for (size_t i = 0; i < action.names.size(); ++i) {
            objects.push_back(object(i));
        }
        user_.Select(objects);
    } else if (verb == "pick") {
        user_.Pick(object(0), n[0], n[1]);
    } else if (verb == "window") {
        world_.SetActiveWindow(scene_.windows.at(action.names[0]));
    } else if (verb == "display-handles") {
        user_.DisplayHandles();
    } else if (verb == "erase-handles") {
        user_.EraseHandles();
    } else if (verb == "locate") {
        user_.LocateHandle(n[0], n[1]);
    } else if (verb == "hover") {
        user_.Hover(n[0], n[1]);
    } else if (verb == "before-handle") {
        user_.BeforeHandleModified(object(0), static_cast<int32_t>(n[0]));
    } else if (verb == "cursor") {
        user_.UpdateHandleCursor(object(0), static_cast<int32_t>(n[0]));
    } else if (verb == "down") {
        // The button is the optional third number and defaults to 1: "down 5 7" passes button 1,
        // "down 5 7 2" passes button 2.
        user_.MouseDown(button(2), 0, n[0], n[1]);
    } else if (verb == "move") {
        user_.MouseMove(0, 0, n[0], n[1]);
    } else if (verb == "up") {
        user_.MouseUp(button(2), 0, n[0], n[1]);
    } else if (verb == "drag") {
        // The script puts STATE first but the driver takes it last, so "drag 1 5 7" becomes
        // MouseDrag(1, 0, 5, 7, 1). The leading 1 is fixed and does not come from the script.
        user_.MouseDrag(1, 0, n[1], n[2], static_cast<int16_t>(n[0]));
    } else if (verb == "click") {
        // Without a running control the cast yields null and the click does nothing.
        if (const auto surface =
                std::dynamic_pointer_cast<platform::ControlSurface>(user_.Control())) {
            surface->ClickButton(action.names[0]);
        }
    } else if (verb == "press") {
        user_.Press({n[0], n[1]}, button(2));
    } else if (verb == "drag-to") {
        user_.DragTo({n[0], n[1]});
    } else if (verb == "drag-over") {
        // The third member names the target window; drag-to leaves it at its default and so stays
        // in the window the pointer is in.
        user_.DragTo({n[0], n[1], scene_.windows.at(action.names[0])});
    } else if (verb == "release") {
        user_.ReleaseButton();
    } else if (verb == "decimal-separator") {
        world_.SetDecimalSeparator(action.names[0]);
    } else if (verb == "fail") {
        // A missing NTH means the next call, while an explicit 0 means every call from now on, so
        // the two must not be merged. The parser admits no negative NTH, so the cast to size_t
        // cannot wrap.
        world_.FailMember(action.names[0], n.empty() ? 1 : static_cast<size_t>(n[0]));
    }
}

// Reads the world without changing it. The part about the scene is filled in whether or not the
// command runs; the part about the control comes last, after the early return.
Session::Snapshot Session::Take() const {
    Snapshot snapshot;
    snapshot.events = user_.Events().size();
    snapshot.reports = world_.Reports().size();
    snapshot.status = world_.StatusBarHistory().size();
    snapshot.compare = world_.CompareDisplayHistory().size();
    snapshot.serverSync = world_.ServerSyncHistory().size();
    snapshot.eventHandler = world_.EventHandlerHistory().size();
    // Only the number of commits is kept; Describe fetches the same list again and indexes it with
    // these counts.
    snapshot.commitsPlant = world_.DescribeCommitted(scene_.plant).size();
    snapshot.commitsArchive = world_.DescribeCommitted(scene_.archive).size();
    for (const auto& display : world_.DynamicsDisplays()) {
        snapshot.displays.push_back(display->Describe());
    }
    snapshot.highlight = world_.Highlights()->Describe();
    snapshot.activations = world_.WindowActivations().size();
    snapshot.contextMenus = world_.ContextMenuStarts().size();
    snapshot.messageBoxes = world_.MessageBoxCalls().size();
    snapshot.interactive = world_.InteractiveHistory().size();
    for (const auto& [name, object] : scene_.objects) {
        if (const auto label = std::dynamic_pointer_cast<host::SmartLabel>(object)) {
            snapshot.leaders[name] = label->Leaders().size();
        }
    }
    for (const auto& [name, object] : scene_.objects) {
        const auto drawing = std::dynamic_pointer_cast<host::DrawingObject>(object);
        // An object that is no drawing object, or that has no origin, gets no entry, and Describe
        // then has nothing to compare for it.
        if (const auto origin = drawing ? drawing->Origin() : std::nullopt) {
            snapshot.origins[name] = "(" + platform::Variant(origin->x).Describe() + ", " +
                                     platform::Variant(origin->y).Describe() + ")";
        }
        if (const auto symbol = std::dynamic_pointer_cast<host::Symbol2d>(object)) {
            snapshot.locatable[name] = symbol->ContentsLocatable();
            const host::SymbolGeometry& placed = symbol->Geometry();
            // Scale, reflection and parameters share one text, for example "scale 2, reflected"
            // followed by each parameter's name and value, so several changes in one action give a
            // single "placed" line.
            std::string placement = "scale " + platform::Variant(placed.scale).Describe();
            if (symbol->Reflected()) {
                placement += ", reflected";
            }
            for (const auto& item : symbol->Parameters()->Items()) {
                const auto parameter = std::dynamic_pointer_cast<host::SymbolParameter>(item);
                placement += ", " + parameter->Name() + " " +
                             platform::Variant(parameter->Value()).Describe();
            }
            snapshot.placements[name] = placement;
            // Kept apart from the placement text so that a pure rotation is reported as a turn
            // only.
            snapshot.angles[name] = platform::Variant(symbol->Geometry().angle).Describe();
        }
        if (const auto label = std::dynamic_pointer_cast<host::SmartLabel>(object)) {
            std::string text = label->AutoConnect() ? "auto-connect on" : "auto-connect off";
            // A label without this key point omits the clause, so gaining or losing the connect
            // point also changes the text and is reported.
            if (const auto point = label->KeyPoint(3)) {
                text += ", connect point (" + platform::Variant(point->x).Describe() + ", " +
                        platform::Variant(point->y).Describe() + ")";
            }
            snapshot.connections[name] = text;
        }
    }
    for (const auto& document : world_.DrawingApplication()->Documents()) {
        // These two have counts of their own above; counting them here as well would print their
        // commits twice.
        if (document == scene_.plant || document == scene_.archive) {
            continue;
        }
        try {
            // The right-hand side is evaluated before the map is indexed, so when it throws, no
            // entry is created. Describe depends on that: it asks for commits only where an entry
            // exists, and asking for such a document would throw there, uncaught.
            snapshot.commitsElsewhere[document->Name()] = world_.DescribeCommitted(document).size();
        } catch (const std::logic_error&) {
            // A document without a proxy commits nothing.
        }
    }
    for (const auto& [name, object] : scene_.objects) {
        if (const auto label = std::dynamic_pointer_cast<host::SmartLabel>(object)) {
            for (size_t index = 0; index < label->Leaders().size(); ++index) {
                std::string vertices;
                for (const host::Point& vertex : label->Leaders()[index]->Vertices()) {
                    vertices += (vertices.empty() ? "(" : " (") +
                                platform::Variant(vertex.x).Describe() + ", " +
                                platform::Variant(vertex.y).Describe() + ")";
                }
                // Because the key is a position, removing an earlier leader can shift a later one
                // into its key, which then shows as changed vertices. A key present on one side
                // only is not reported as a vertex change; the leader count covers that case.
                snapshot.leaderVertices[name + " leader " + std::to_string(index + 1)] = vertices;
            }
        }
    }
    const auto control = std::dynamic_pointer_cast<ucModify>(user_.Control());
    // Returning here leaves the control's texts empty, and an empty state is what Describe takes
    // to mean that no command is running.
    if (!control) {
        return snapshot;
    }
    for (const auto& view : control->Buttons()) {
        snapshot.buttons += (snapshot.buttons.empty() ? "" : " ") + view.name + "=" +
                            (view.enabled ? "enabled" : "disabled");
    }
    // The mouse control may be absent while the command runs; its two texts then stay empty and
    // print nothing.
    if (const auto mouse = user_.MouseControl()) {
        const host::MouseSettings& s = *mouse->Settings();
        std::ostringstream text;
        text << "Enabled=" << TrueFalse(s.enabled) << " DragEvents=" << TrueFalse(s.dragEvents)
             << " MouseMoveEvents=" << TrueFalse(s.mouseMoveEvents) << " MouseMode=" << s.mouseMode
             << " Options A-E=" << s.Option('A') << "," << s.Option('B') << "," << s.Option('C')
             << "," << s.Option('D') << "," << s.Option('E');
        snapshot.mouse = text.str();
        snapshot.pointer = std::to_string(s.mousePointer) + " \"" + s.cursorCaption + "\"";
    }
    // A state of another type and no state at all both get a bracketed text, never an empty one,
    // since empty is reserved for no running control.
    if (const auto state = std::dynamic_pointer_cast<CStateBase>(control->CurrentState())) {
        snapshot.state = std::string(state->ClassText());
    } else {
        snapshot.state = control->CurrentState() ? "(a state)" : "(none)";
    }
    return snapshot;
}

// Prints in a fixed order by kind, so the order of lines under one action does not show which
// effect came first. History entries and leaders are read from the live world, not from the
// snapshots.
void Session::Describe(const Snapshot& before, const Snapshot& after, std::ostream& out) const {
    for (size_t i = before.events; i < after.events; ++i) {
        out << "  " << user_.Events()[i] << "\n";
    }
    for (size_t i = before.reports; i < after.reports; ++i) {
        out << "  report " << world_.Reports()[i].Describe() << "\n";
    }
    for (size_t i = before.status; i < after.status; ++i) {
        out << "  status \"" << world_.StatusBarHistory()[i] << "\"\n";
    }
    for (size_t i = before.compare; i < after.compare; ++i) {
        out << "  compare display " << OnOff(world_.CompareDisplayHistory()[i]) << "\n";
    }
    for (size_t i = before.serverSync; i < after.serverSync; ++i) {
        out << "  server sync " << OnOff(world_.ServerSyncHistory()[i]) << "\n";
    }
    for (size_t i = before.eventHandler; i < after.eventHandler; ++i) {
        out << "  event handler " << OnOff(world_.EventHandlerHistory()[i]) << "\n";
    }
    // Prints the half-open range from "from" to "to", so equal counts print nothing, though the
    // list is still fetched.
    const auto commits = [&](const std::shared_ptr<host::Document>& document, size_t from,
                             size_t to) {
        const auto committed = world_.DescribeCommitted(document);
        for (size_t i = from; i < to; ++i) {
            out << "  commit " << document->Name() << ": " << committed[i] << "\n";
        }
    };
    for (size_t i = before.activations; i < after.activations; ++i) {
        const auto window = world_.WindowActivations()[i];
        // The name is found by comparing window pointers; a window that the scene does not list
        // gives no line.
        for (const auto& [name, shown] : scene_.windows) {
            if (shown == window) {
                out << "  window " << name << " activated\n";
            }
        }
    }
    for (const auto& [name, origin] : after.origins) {
        // A change is reported only for a name present in both snapshots, so an object that has
        // just gained an origin is not said to have moved. The map comparisons below for angles,
        // connections, contents, placements and vertices follow the same rule.
        if (const auto was = before.origins.find(name);
            was != before.origins.end() && was->second != origin) {
            out << "  " << name << " moved to " << origin << "\n";
        }
    }
    for (const auto& [name, angle] : after.angles) {
        if (const auto was = before.angles.find(name);
            was != before.angles.end() && was->second != angle) {
            out << "  " << name << " turned to " << angle << "\n";
        }
    }
    for (const auto& [name, connection] : after.connections) {
        if (const auto was = before.connections.find(name);
            was != before.connections.end() && was->second != connection) {
            out << "  " << name << " " << connection << "\n";
        }
    }
    for (const auto& [name, locatable] : after.locatable) {
        if (const auto was = before.locatable.find(name);
            was != before.locatable.end() && was->second != locatable) {
            out << "  " << name << " contents " << (locatable ? "locatable" : "not locatable")
                << "\n";
        }
    }
    for (const auto& [name, placement] : after.placements) {
        if (const auto was = before.placements.find(name);
            was != before.placements.end() && was->second != placement) {
            out << "  " << name << " placed " << placement << "\n";
        }
    }
    for (size_t i = before.contextMenus; i < after.contextMenus; ++i) {
        out << "  started " << world_.ContextMenuStarts()[i] << "\n";
    }
    commits(scene_.plant, before.commitsPlant, after.commitsPlant);
    commits(scene_.archive, before.commitsArchive, after.commitsArchive);
    for (const auto& document : world_.DrawingApplication()->Documents()) {
        const auto to = after.commitsElsewhere.find(document->Name());
        if (to != after.commitsElsewhere.end()) {
            const auto from = before.commitsElsewhere.find(document->Name());
            // Unlike the other maps, a document that is new since the last snapshot counts from 0,
            // so commits made in the very action that brought it in are all printed.
            commits(document, from == before.commitsElsewhere.end() ? 0 : from->second, to->second);
        }
    }
    for (const auto& [name, vertices] : after.leaderVertices) {
        if (const auto was = before.leaderVertices.find(name);
            was != before.leaderVertices.end() && was->second != vertices) {
            out << "  " << name << ": " << vertices << "\n";
        }
    }
    for (size_t i = 0; i < after.displays.size(); ++i) {
        // The size test comes first so that a display added by this action is printed without
        // reading past the old list. Displays that vanished give no line.
        if (i >= before.displays.size() || after.displays[i] != before.displays[i]) {
            out << "  display " << i + 1 << ": " << after.displays[i] << "\n";
        }
    }
    if (after.highlight != before.highlight) {
        out << "  highlight " << after.highlight << "\n";
    }
    for (size_t i = before.messageBoxes; i < after.messageBoxes; ++i) {
        const host::MessageBoxCall& box = world_.MessageBoxCalls()[i];
        out << "  message box \"" << box.text << "\" (buttons " << box.buttons << ", title \""
            << box.title << "\")\n";
    }
    for (size_t i = before.interactive; i < after.interactive; ++i) {
        out << "  interactive " << OnOff(world_.InteractiveHistory()[i]) << "\n";
    }
    for (const auto& [name, count] : after.leaders) {
        const auto was = before.leaders.find(name);
        // Compares counts only: replacing one leader by another leaves the count alone and prints
        // nothing here. When the count differs, all the label's current leaders are listed, or
        // "none" when it reached 0.
        if (was != before.leaders.end() && was->second != count) {
            const auto label = std::dynamic_pointer_cast<host::SmartLabel>(scene_.Find(name));
            out << "  leaders of " << name << ":";
            for (const auto& leader : label->Leaders()) {
                out << " " << leader->Name() << " " << Vertices(leader->Vertices());
            }
            out << (count == 0 ? " none" : "") << "\n";
        }
    }
    // The emptiness test matters when the command ends: the text then changes to empty, and
    // without the test a bare "mouse" line would be printed. Pointer and buttons are guarded the
    // same way.
    if (after.mouse != before.mouse && !after.mouse.empty()) {
        out << "  mouse " << after.mouse << "\n";
    }
    if (after.pointer != before.pointer && !after.pointer.empty()) {
        out << "  pointer " << after.pointer << "\n";
    }
    if (after.buttons != before.buttons && !after.buttons.empty()) {
        out << "  buttons " << after.buttons << "\n";
    }
    // Printed after every action while the control exists, even when unchanged. An empty state is
    // mentioned once, in the action where it became empty.
    if (!after.state.empty()) {
        out << "  state " << after.state << "\n";
    } else if (!before.state.empty()) {
        out << "  command ended\n";
    }
}

// Reports the control as it stands now, not as a difference, so repeating the verb repeats the
// whole listing.
void Session::DescribeSurface(std::ostream& out) const {
    const auto surface = std::dynamic_pointer_cast<platform::ControlSurface>(user_.Control());
    if (!surface) {
        out << "  no control\n";
        return;
    }
    // Pads to six upper-case digits, so 0xFF becomes "0000FF". The private stream keeps the hex
    // and fill settings from leaking into out, whose sizes and positions are written in decimal.
    const auto hex = [](uint32_t value) {
        std::ostringstream text;
        text << std::uppercase << std::hex << std::setw(6) << std::setfill('0') << value;
        return text.str();
    };
    const platform::SurfaceView view = surface->Surface();
    out << "  surface " << view.width << " x " << view.height << " twips, background ";
    // The top bit marks a system colour, whose index is in the low bits and is printed in decimal:
    // 0x8000000F gives "system colour 15".
    if ((view.background & 0x80000000u) != 0) {
        out << "system colour " << (view.background & 0xFFFFFFu) << "\n";
    } else {
        out << hex(view.background) << "\n";
    }
    for (const platform::ButtonView& button : surface->Buttons()) {
        const platform::ButtonPicture& picture = button.picture;
        // The set reduces the pixels to their distinct values in ascending order, so the line
        // depends neither on where the pixels lie nor on how many share a colour.
        std::set<uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
        out << "  button " << button.name << " at " << button.left << ", " << button.top << ", "
            << button.width << " x " << button.height << " twips"
            << (button.graphical ? ", graphical" : "") << ", tool tip \"" << button.toolTip
            << "\", picture " << picture.width << " x " << picture.height;
        if (picture.masked) {
            out << " masked " << hex(picture.maskColour);
        }
        out << ", colours";
        for (const uint32_t colour : colours) {
            out << " " << hex(colour);
        }
        out << "\n";
    }
}

// Meaningful only after playing. It asks for one later call of the member, not for the NTH one, so
// a fault set for the third call passes when the member was called just once.
std::string Session::UnplayedFault() const {
    const auto& journal = world_.Journal();
    for (const Armed& armed : armed_) {
        // The search starts at the length recorded when the fault was armed, which relies on the
        // journal only growing; calls made before that line do not count.
        const bool called = std::any_of(
            journal.begin() + static_cast<std::ptrdiff_t>(armed.journalSize), journal.end(),
            [&](const std::string& call) {
                // A journal entry is cut at its first "(" or space, so arguments and anything
                // after the name do not affect the match; an entry with neither is compared whole.
                return host::SameName(call.substr(0, call.find_first_of("( ")), armed.member);
            });
        if (!called) {
            return "line " + std::to_string(armed.line) + ": MEMBER '" + Printable(armed.member) +
                   "' is no host member that the session calls after this line";
        }
    }
    return {};
}

// Gives up at the first stage that finds a problem: parsing, before a session is built; then
// names, before anything is played; then faults that met no call, after playing.
int RunScript(const std::string& script, std::ostream& out, std::ostream& err) {
    const ParseResult parsed = ParseScript(script);
    if (!parsed.ok()) {
        err << "orvex-session: " << parsed.error << "\n";
        return kExitBadScript;
    }
    Session session;
    if (const std::string problem = session.Check(parsed.actions); !problem.empty()) {
        err << "orvex-session: " << problem << "\n";
        return kExitBadScript;
    }
    // The transcript is written only when the whole script could be played as written.
    std::ostringstream transcript;
    // An exception thrown while playing leaves this function with nothing written to out.
    session.Play(parsed.actions, transcript);
    if (const std::string problem = session.UnplayedFault(); !problem.empty()) {
        err << "orvex-session: " << problem << "\n";
        return kExitBadScript;
    }
    out << transcript.str();
    return kExitOk;
}

}  // namespace orvex::session
