#include "tests/corpus.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "command/state_base.h"
#include "command/uc_modify.h"
#include "host/dynamics_display.h"
#include "tools/session.h"

namespace orvex::session {

namespace {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Points the hand-written scripts in tests/scripts press, drag to and hover over: on the
// handles of Boiler, Dial, Badge, Flag, Memo, FlowArrow, BackArrow, Post and Beacon as the scene
// places them, on the labels' bodies, on connectors and snap points, and away from everything.
const std::vector<Point>& ScriptPoints() {
    static const std::vector<Point> points = {
        {40, 60},   {59, 60},     {59, 79},      {30, 70},          {40, 70},         {50, 60},
        {45, 65},   {43.3, 61.7}, {69, 71},      {30.1, 20.2},      {31.3, 21.4},     {60, 90},
        {96, 50},   {80, 40},     {90.2, 39.6},  {24, 64},          {28, 68},         {26, 66},
        {20, 66},   {20, 72},     {20, 50},      {37, 62},          {33, 60},         {33, 73},
        {10, 70},   {10, 50},     {30, 50},      {41.5, 71.5},      {16, 56},         {21, 60},
        {20, 60},   {14, 54},     {-40, 60},     {-73.969, 25.798}, {24.924, 60.868}, {107, 52},
        {112, 52},  {116.5, 52},  {118.5, 52},   {110, 50},         {113, 43.5},      {116, 41},
        {120, 52},  {118, 53},    {126, 18},     {135, 18},         {141.3, 20.6},    {142.2, 19.4},
        {152, 24},  {146, 21},    {45, 40},      {52, 41},          {60.5, 41},       {61, 48},
        {60, 50},   {59, 41},     {48, 41},      {61, 55},          {60, 55},         {61, 58},
        {140, 140}, {150, 120},   {159.75, 103}, {170, 120},        {178.5, 125},     {180.75, 112},
        {160, 140}, {165, 130},   {100, 39},     {130, 30},         {150, 12},        {160, 100},
        {150, 101}, {70, 40},     {52, 26},      {60, 80},          {10, 10},         {12, 12},
        {200, 200}, {70, 70},     {25, 45},
    };
    return points;
}

// The handle identifiers before-handle and cursor name: the small ones the handle helpers hand
// out, and the ends of the range.
const std::vector<std::string>& HandleIds() {
    static const std::vector<std::string> ids = {
        "0",  "1",  "2",  "3",  "4",  "5",  "6",   "7",          "8",          "9",
        "10", "11", "12", "13", "16", "-1", "100", "2147483647", "-2147483648"};
    return ids;
}

// The mouse buttons of down, up and press: left, right, middle, none, both, and odd ones.
const std::vector<std::string>& MouseButtons() {
    static const std::vector<std::string> buttons = {"1", "2",  "4",     "0",
                                                     "3", "-1", "32767", "-32768"};
    return buttons;
}

// The shortest text that reads back as the same double.
std::string Text(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) {
        throw std::logic_error("a coordinate that cannot be written");
    }
    return std::string(buffer, end);
}

// The handles the session's dynamics displays show now, in the order they hold them.
std::vector<Point> ShownHandles(Session& session) {
    std::vector<Point> handles;
    for (const auto& display : session.World().DynamicsDisplays()) {
        if (!display->Shown()) {
            continue;
        }
        for (const host::DisplayedHandle& handle : display->Handles()) {
            handles.push_back({handle.at.x, handle.at.y});
        }
    }
    return handles;
}

// The windows that show each object's sheet, in the order of their names.
std::map<std::string, std::vector<std::string>> WindowsOf(const Scene& scene) {
    std::map<std::string, std::vector<std::string>> windowsOf;
    for (const auto& [name, object] : scene.objects) {
        const auto sheet = host::SheetOf(object);
        for (const auto& [windowName, window] : scene.windows) {
            if (sheet && window->ShownSheet() == sheet) {
                windowsOf[name].push_back(windowName);
            }
        }
    }
    return windowsOf;
}

// Plays lines that the corpus itself wrote (a malformed one is a fault of the corpus).
void PlayLines(Session& session, const std::string& lines) {
    const ParseResult parsed = ParseScript(lines);
    if (!parsed.ok()) {
        throw std::logic_error(parsed.error);
    }
    session.PlayQuietly(parsed.actions);
}

// The name of the gesture current in the session; empty when no gesture runs.
std::string CurrentGesture(Session& session) {
    const auto control = std::dynamic_pointer_cast<ucModify>(session.User().Control());
    const auto gesture =
        std::dynamic_pointer_cast<CGestureStateBase>(control ? control->CurrentState() : nullptr);
    return gesture ? std::string(gesture->ClassText()) : std::string();
}

// What pressing each handle of each object starts (GestureHandles): each press in a fresh session,
// on the object selected in the first window of its sheet.
std::map<std::string, std::vector<GestureHandle>> Survey() {
    std::map<std::string, std::vector<GestureHandle>> found;
    const auto windowsOf = WindowsOf(Session().GetScene());
    for (const auto& [object, windows] : windowsOf) {
        const std::string setUp =
            "start\nwindow " + windows.front() + "\nselect " + object + "\ndisplay-handles\n";
        size_t count = 0;
        {
            Session session;
            PlayLines(session, setUp);
            count = ShownHandles(session).size();
        }
        for (size_t index = 0; index < count; ++index) {
            Session session;
            PlayLines(session, setUp);
            const std::vector<Point> handles = ShownHandles(session);
            if (index >= handles.size()) {
                continue;
            }
            PlayLines(session, "press " + Text(handles[index].x) + " " + Text(handles[index].y));
            if (const std::string gesture = CurrentGesture(session); !gesture.empty()) {
                found[gesture].push_back({object, windows.front(), index});
            }
        }
    }
    return found;
}

// The lines of one script, each chosen when the session has played the one before.
class Generator {
  public:
    Generator(uint32_t seed, Session& session);
    // The next line; empty at the end of the script.
    std::string Next();

  private:
    // What a gesture of the target is made of, each step chosen when its turn comes.
    enum class Step { Window, Select, Display, Hover, Press, Drag, Release, Noise };

    void PlanGesture();
    std::string Render(Step step);
    // Any action with arguments of any kind.
    std::string Noise();

    std::string ChooseTarget();
    bool ActiveWindowShows(const std::string& object) const;
    std::string WindowFor(const std::string& object);
    std::vector<Point> Handles() const { return ShownHandles(session_); }
    std::optional<Point> OriginOf(const std::string& object) const;
    Point Jitter(Point p, int quarters);
    // A point on or near a handle shown now, when there is one.
    std::optional<Point> NearHandle();
    // Where a press or a hover aims at the target.
    Point AimPoint();
    // Anywhere: handles, the scripts' points, origins, the scene's range, around the pointer.
    Point AnyPoint();
    // Where the pressed pointer goes next.
    Point DragPoint();
    // "X Y", each coordinate replaced by an odd one in oddPercent cases out of a hundred (X
    // always with oddX).
    std::string Coordinates(Point p, unsigned oddPercent, bool oddX = false);
    std::string OptionalButton();

    CorpusChoices choose_;
    // The script's first gesture, first noise and first odd coordinate take the object, the verb
    // and the odd number its seed picks in turn: every run of consecutive seeds as long as the
    // longest of those lists uses each of them.
    uint32_t seed_;
    bool pickedObject_ = false;
    bool pickedVerb_ = false;
    bool pickedOdd_ = false;
    Session& session_;
    std::vector<std::string> objects_;
    std::vector<std::string> windows_;
    std::vector<std::string> buttons_;
    // The windows that show each object's sheet.
    std::map<std::string, std::vector<std::string>> windowsOf_;
    // The objects whose handles showed when a press aimed at them, in the order found.
    std::vector<std::string> shown_;
    std::deque<Step> steps_;
    std::deque<std::string> closing_;
    // The gestures that pressing a handle starts (GestureHandles), in the order of their names.
    std::vector<std::string> gestures_;
    std::string target_;
    // The handle a gesture's press aims at, by its place among the handles shown.
    std::optional<size_t> aim_;
    Point pointer_{};
    size_t length_ = 0;
    size_t made_ = 0;
    size_t episodes_ = 0;
    bool closed_ = false;
};

Generator::Generator(uint32_t seed, Session& session)
    : choose_(seed), seed_(seed), session_(session) {
    const Scene& scene = session.GetScene();
    for (const auto& [name, window] : scene.windows) {
        windows_.push_back(name);
    }
    for (const auto& [name, object] : scene.objects) {
        objects_.push_back(name);
    }
    windowsOf_ = WindowsOf(scene);
    for (const auto& [gesture, handles] : GestureHandles()) {
        gestures_.push_back(gesture);
    }
    // The buttons, from a control that is never started (as Session::Check reads them).
    for (const auto& view : ucModify().Buttons()) {
        buttons_.push_back(view.name);
    }
    if (objects_.empty() || windows_.empty() || buttons_.empty()) {
        throw std::logic_error("the scene has no objects, windows or buttons to choose from");
    }
    length_ = static_cast<size_t>(choose_.Between(16, 56));
}

std::string Generator::Next() {
    if (made_ == 0) {
        ++made_;
        // Mostly the command starts first; now and then events come before it runs.
        if (choose_.Percent(94)) {
            return "start";
        }
        return Noise();
    }
    if (steps_.empty() && made_ < length_) {
        // A gesture first and a noise step second, then either.
        const size_t episode = episodes_++;
        if (episode == 1) {
            steps_.push_back(Step::Noise);
        } else if (episode == 0 || choose_.Percent(62)) {
            PlanGesture();
        } else {
            for (int i = choose_.Between(1, 3); i > 0; --i) {
                steps_.push_back(Step::Noise);
            }
        }
    }
    if (!steps_.empty()) {
        const Step step = steps_.front();
        steps_.pop_front();
        ++made_;
        return Render(step);
    }
    if (!closed_) {
        closed_ = true;
        if (session_.User().Pressed() && choose_.Percent(50)) {
            closing_.push_back("release");
        }
        if (choose_.Percent(75)) {
            closing_.push_back("end");
        }
    }
    if (closing_.empty()) {
        return {};
    }
    std::string line = closing_.front();
    closing_.pop_front();
    return line;
}

void Generator::PlanGesture() {
    // Mostly a gesture first, then one of the handles that start it; else any object.
    aim_.reset();
    if (!pickedObject_) {
        pickedObject_ = true;
        target_ = objects_[seed_ % objects_.size()];
    } else if (!gestures_.empty() && choose_.Percent(65)) {
        const GestureHandle& handle = choose_.Of(GestureHandles().at(choose_.Of(gestures_)));
        target_ = handle.object;
        aim_ = handle.index;
    } else {
        target_ = ChooseTarget();
    }
    if (!ActiveWindowShows(target_) || choose_.Percent(20)) {
        steps_.push_back(Step::Window);
    }
    steps_.push_back(Step::Select);
    if (choose_.Percent(94)) {
        steps_.push_back(Step::Display);
    }
    if (choose_.Percent(25)) {
        steps_.push_back(Step::Hover);
    }
    steps_.push_back(Step::Press);
    // The first gesture drags at least once: its first step takes the seed's odd coordinate.
    const int drags = choose_.Percent(10) && pickedOdd_ ? 0 : choose_.Between(1, 4);
    for (int i = 0; i < drags; ++i) {
        steps_.push_back(choose_.Percent(8) && (i > 0 || pickedOdd_) ? Step::Noise : Step::Drag);
    }
    steps_.push_back(choose_.Percent(88) ? Step::Release : Step::Noise);
}

std::string Generator::Render(Step step) {
    switch (step) {
        case Step::Window:
            return "window " + WindowFor(target_);
        case Step::Select: {
            const size_t how = choose_.Below(10);
            if (how == 0) {
                const Point at = OriginOf(target_).value_or(AnyPoint());
                return "pick " + target_ + " " + Coordinates(at, 5);
            }
            if (how == 1) {
                return "select " + target_ + " " + choose_.Of(objects_);
            }
            return "select " + target_;
        }
        case Step::Display:
            return "display-handles";
        case Step::Hover: {
            const Point at = AimPoint();
            return "hover " + Coordinates(at, 3);
        }
        case Step::Press: {
            const std::vector<Point> handles = Handles();
            if (!handles.empty() &&
                std::find(shown_.begin(), shown_.end(), target_) == shown_.end()) {
                shown_.push_back(target_);
            }
            if (aim_ && *aim_ < handles.size() && choose_.Percent(90)) {
                pointer_ = choose_.Percent(50) ? handles[*aim_] : Jitter(handles[*aim_], 3);
            } else {
                pointer_ = AimPoint();
            }
            const std::string at = Coordinates(pointer_, 3);
            return "press " + at + OptionalButton();
        }
        case Step::Drag: {
            if (choose_.Percent(12)) {
                const std::string window =
                    choose_.Percent(50) ? WindowFor(target_) : choose_.Of(windows_);
                return "drag-over " + window + " " + Coordinates(DragPoint(), 6, !pickedOdd_);
            }
            return "drag-to " + Coordinates(DragPoint(), 6, !pickedOdd_);
        }
        case Step::Release:
            return "release";
        case Step::Noise:
            return Noise();
    }
    throw std::logic_error("a step without a line");
}

std::string Generator::Noise() {
    const std::vector<std::string>& verbs = CorpusVerbs();
    const std::string& verb = pickedVerb_ ? choose_.Of(verbs) : verbs[seed_ % verbs.size()];
    pickedVerb_ = true;
    if (verb == "select") {
        std::string line = "select";
        const size_t how = choose_.Below(100);
        const int count = how < 20 ? 0 : how < 55 ? 1 : choose_.Between(2, 4);
        for (int i = 0; i < count; ++i) {
            line += " " + choose_.Of(objects_);
        }
        return line;
    }
    if (verb == "pick") {
        const std::string& object = choose_.Of(objects_);
        const Point at = choose_.Percent(50) ? OriginOf(object).value_or(AnyPoint()) : AnyPoint();
        return "pick " + object + " " + Coordinates(at, 10);
    }
    if (verb == "window") {
        return "window " + choose_.Of(windows_);
    }
    if (verb == "locate" || verb == "hover" || verb == "move") {
        return verb + " " + Coordinates(AnyPoint(), 10);
    }
    if (verb == "before-handle" || verb == "cursor") {
        const std::string& object =
            choose_.Percent(60) && !target_.empty() ? target_ : choose_.Of(objects_);
        return verb + " " + object + " " + choose_.Of(HandleIds());
    }
    if (verb == "down" || verb == "up" || verb == "press") {
        const Point at = AnyPoint();
        if (verb == "press") {
            pointer_ = at;
        }
        const std::string coordinates = Coordinates(at, 10);
        return verb + " " + coordinates + OptionalButton();
    }
    if (verb == "drag") {
        const std::string state = std::to_string(choose_.Below(3));
        return "drag " + state + " " + Coordinates(DragPoint(), 10);
    }
    if (verb == "drag-to") {
        return "drag-to " + Coordinates(DragPoint(), 10);
    }
    if (verb == "drag-over") {
        const std::string& window = choose_.Of(windows_);
        return "drag-over " + window + " " + Coordinates(DragPoint(), 10);
    }
    if (verb == "click") {
        return "click " + choose_.Of(buttons_);
    }
    if (verb == "decimal-separator") {
        return choose_.Percent(50) ? "decimal-separator ," : "decimal-separator .";
    }
    // start, end, activate, deactivate, display-handles, erase-handles, release, surface.
    return verb;
}

std::string Generator::ChooseTarget() {
    if (!shown_.empty() && choose_.Percent(50)) {
        return choose_.Of(shown_);
    }
    return choose_.Of(objects_);
}

bool Generator::ActiveWindowShows(const std::string& object) const {
    const auto active = session_.World().DrawingApplication()->ActiveWindow();
    const auto found = windowsOf_.find(object);
    if (!active || found == windowsOf_.end()) {
        return false;
    }
    const auto& windows = session_.GetScene().windows;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const std::string& name) { return windows.at(name) == active; });
}

std::string Generator::WindowFor(const std::string& object) {
    const auto found = windowsOf_.find(object);
    if (found == windowsOf_.end() || found->second.empty()) {
        return choose_.Of(windows_);
    }
    // The first window of a sheet is its main one (W1 on the plant): mostly that.
    return choose_.Percent(70) ? found->second.front() : choose_.Of(found->second);
}

std::optional<Point> Generator::OriginOf(const std::string& object) const {
    const auto drawing =
        std::dynamic_pointer_cast<host::DrawingObject>(session_.GetScene().Find(object));
    if (const auto origin = drawing ? drawing->Origin() : std::nullopt) {
        return Point{origin->x, origin->y};
    }
    return std::nullopt;
}

// Offsets are whole quarters (and halves below): their products are exact, so that a compiler
// that fuses the multiplication and the addition computes the same point.
Point Generator::Jitter(Point p, int quarters) {
    return {p.x + 0.25 * choose_.Between(-quarters, quarters),
            p.y + 0.25 * choose_.Between(-quarters, quarters)};
}

std::optional<Point> Generator::NearHandle() {
    const std::vector<Point> handles = Handles();
    if (handles.empty()) {
        return std::nullopt;
    }
    const Point handle = choose_.Of(handles);
    return choose_.Percent(45) ? handle : Jitter(handle, 8);
}

Point Generator::AimPoint() {
    if (choose_.Percent(78)) {
        if (const auto near = NearHandle()) {
            return *near;
        }
    }
    switch (choose_.Below(4)) {
        case 0:
            if (const auto origin = OriginOf(target_)) {
                return choose_.Percent(50) ? *origin : Jitter(*origin, 8);
            }
            break;
        case 1:
            return choose_.Of(ScriptPoints());
        default:
            break;
    }
    return AnyPoint();
}

Point Generator::AnyPoint() {
    const size_t how = choose_.Below(100);
    if (how < 25) {
        if (const auto near = NearHandle()) {
            return *near;
        }
    }
    if (how < 45) {
        const Point p = choose_.Of(ScriptPoints());
        return choose_.Percent(50) ? p : Jitter(p, 8);
    }
    if (how < 60) {
        if (const auto origin = OriginOf(choose_.Of(objects_))) {
            return choose_.Percent(50) ? *origin : Jitter(*origin, 8);
        }
    }
    if (how < 80) {
        return {0.25 * choose_.Between(-80, 880), 0.25 * choose_.Between(-80, 880)};
    }
    return {pointer_.x + 0.5 * choose_.Between(-40, 40),
            pointer_.y + 0.5 * choose_.Between(-40, 40)};
}

Point Generator::DragPoint() {
    const size_t how = choose_.Below(100);
    Point to;
    if (how < 30) {
        to = Jitter(pointer_, 20);
    } else if (how < 50) {
        to = {pointer_.x + 0.5 * choose_.Between(-60, 60),
              pointer_.y + 0.5 * choose_.Between(-60, 60)};
    } else if (how < 65) {
        to = NearHandle().value_or(choose_.Of(ScriptPoints()));
    } else if (how < 75) {
        to = choose_.Of(ScriptPoints());
    } else if (how < 85) {
        to = OriginOf(choose_.Of(objects_)).value_or(pointer_);
    } else {
        to = AnyPoint();
    }
    pointer_ = to;
    return to;
}

std::string Generator::Coordinates(Point p, unsigned oddPercent, bool oddX) {
    const std::vector<std::string>& odd = OddCoordinates();
    const auto coordinate = [&](double value, bool oddOne) {
        if (!oddOne && !choose_.Percent(oddPercent)) {
            return Text(value);
        }
        const std::string& text = pickedOdd_ ? choose_.Of(odd) : odd[seed_ % odd.size()];
        pickedOdd_ = true;
        return text;
    };
    std::string x = coordinate(p.x, oddX);
    return x + " " + coordinate(p.y, false);
}

std::string Generator::OptionalButton() {
    return choose_.Percent(12) ? " " + choose_.Of(MouseButtons()) : std::string();
}

}  // namespace

const std::map<std::string, std::vector<GestureHandle>>& GestureHandles() {
    static const std::map<std::string, std::vector<GestureHandle>> handles = Survey();
    return handles;
}

const std::vector<std::string>& CorpusVerbs() {
    static const std::vector<std::string> verbs = {
        "start",         "end",    "activate", "deactivate",
        "select",        "pick",   "window",   "display-handles",
        "erase-handles", "locate", "hover",    "before-handle",
        "cursor",        "down",   "move",     "up",
        "drag",          "press",  "drag-to",  "drag-over",
        "release",       "click",  "surface",  "decimal-separator"};
    return verbs;
}

const std::vector<std::string>& OddCoordinates() {
    static const std::vector<std::string> odd = {"inf",
                                                 "-inf",
                                                 "nan",
                                                 "-nan",
                                                 "1e17",
                                                 "-1e17",
                                                 "0",
                                                 "-0",
                                                 "2147483648",
                                                 "-2147483649",
                                                 "2147483647.5",
                                                 "32768",
                                                 "-32769",
                                                 "9007199254740993",
                                                 "1e308",
                                                 "-1e308",
                                                 "1.7976931348623157e308",
                                                 "-1.7976931348623157e308",
                                                 "2.2250738585072014e-308",
                                                 "4.9e-324",
                                                 "-4.9e-324",
                                                 "1e-300",
                                                 "1e-9"};
    return odd;
}

std::string WriteCorpusScript(uint32_t seed, CorpusPlayer& player) {
    GestureHandles();  // surveyed before the script's session is made: one session at a time
    Session session;
    Generator generator(seed, session);
    player.Begin(session);
    std::string text = "# corpus script " + std::to_string(seed) + "\n";
    int line = 1;
    try {
        for (std::string next = generator.Next(); !next.empty(); next = generator.Next()) {
            ++line;
            text += next + "\n";
            const ParseResult parsed = ParseScript(next + "\n");
            if (!parsed.ok() || parsed.actions.size() != 1) {
                throw std::logic_error("line " + std::to_string(line) + " '" + next +
                                       "' is no action: " + parsed.error);
            }
            Action action = parsed.actions.front();
            action.line = line;
            if (const std::string problem = session.Check({action}); !problem.empty()) {
                throw std::logic_error(problem);
            }
            if (!player.Play(action)) {
                break;
            }
        }
    } catch (const std::logic_error& error) {
        player.End();
        throw std::logic_error(std::string(error.what()) + "; the script so far:\n" + text);
    }
    player.End();
    return text;
}

std::string CorpusScript(uint32_t seed) {
    class Quiet final : public CorpusPlayer {
      public:
        void Begin(Session& session) override { session_ = &session; }
        bool Play(const Action& action) override {
            session_->PlayQuietly({action});
            return true;
        }
        void End() override { session_ = nullptr; }

      private:
        Session* session_ = nullptr;
    } quiet;
    return WriteCorpusScript(seed, quiet);
}

}  // namespace orvex::session
