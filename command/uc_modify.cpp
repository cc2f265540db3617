/*
 * Receives the host's command, mouse and button events and runs the state events on one current
 * state, which is replaced by the state that the event answers. Forward is the gate for these
 * events: it first repeats a start-up that failed, then follows a selection change that was left
 * unanswered, and only then runs the event itself. StartUp builds the services and the initial
 * state; the end of the command goes past Forward, so that ending never starts anything up. The
 * leader buttons start commands of their own and are switched by the object that the current state
 * holds. The table at the end maps the control's dispatch slots to its methods for Invoke.
 */
#include "command/uc_modify.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "command/initial_state.h"
#include "command/selection_answer.h"
#include "command/terminate_state.h"
#include "platform/errorservices.h"
#include "platform/objectmodel.h"
#include "platform/os.h"
#include "platform/rad2d.h"
#include "services/app_services.h"
#include "services/dual_interface.h"
#include "services/procedure.h"
#include "services/recovery.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;
using platform::Variant;

namespace {

constexpr std::string_view kProcedurePrefix = "Orvex.ucModify:";

std::string YesNo(bool value) {
    return value ? "True" : "False";
}

void Box(const std::string& text) {
    platform::System().MessageBox(text, platform::kMsgBoxOkOnly, std::string(kLibraryName));
}

}  // namespace

// Runs body as one reported procedure. The name gets the control's prefix, so "PreferredWidth" is
// reported as "Orvex.ucModify:PreferredWidth". A failure in body is reported here and does not
// reach the host's call, so code after a Handler call runs whether or not body succeeded.
template <class Body>
void ucModify::Handler(std::string_view procedure, Body&& body) noexcept {
    Guarded(std::string(kProcedurePrefix) + std::string(procedure), Help::FromError,
            std::forward<Body>(body));
}

// Runs one event on the current state, after what earlier events left undone. An event that
// answers a selection passes again, the function that repeats it later; a plain event leaves it
// empty. The order must stay: an event run before the pending start-up or the pending selection
// would reach a state that does not match the selection.
template <class Body>
void ucModify::Forward(std::string_view procedure, Body&& body,
                       const std::function<void()>& again) noexcept {
    const bool selection = static_cast<bool>(again);
    if (m_bStartUpPending) {
        // When the start-up fails again the event is dropped. The pending flag stays set, so the
        // next event tries once more.
        if (!StartUp(procedure, true)) {
            return;
        }
        // A start-up leaves only the initial state. Before a plain event that state is activated,
        // so that the event can reach the state the selection calls for; a selection event does
        // its own choosing.
        if (!selection) {
            // An activation made again asks the factory again, as the selection events do.
            AnswerSelection(
                procedure, [this] { ActivateState(); }, [this] { FollowSelectSet(); });
        }
    }
    if (!selection && m_followSelection) {
        // The last selection change was not followed (a failure kept it from being answered):
        // it is followed now, before the event, so that the event reaches the state it calls
        // for; and so does the request for its handles that came while it was not.
        const std::function<void()> follow = std::exchange(m_followSelection, nullptr);
        // The member was emptied before this call and is filled again only when the answer asks
        // for another try. The local copy keeps the function alive while it runs.
        AnswerSelection(procedure, follow, follow);
        // A held request runs only when the selection has been followed. The exchange empties the
        // member before the request runs, so it cannot run twice.
        if (!m_followSelection && m_heldHandles) {
            Handler(procedure, std::exchange(m_heldHandles, nullptr));
        }
    }
    if (selection) {
        AnswerSelection(procedure, body, again);
        // The host asks for the handles of the selection answered now.
        if (!m_followSelection) {
            m_heldHandles = nullptr;
        }
    } else {
        Handler(procedure, body);
    }
}

// Forwards a request to show or erase handles, or keeps it while the selection it belongs to
// cannot be followed. One request is kept: if DisplayHandles is held and EraseHandles comes while
// following still fails, only EraseHandles remains. A held request outlives the host's call, so it
// must not capture anything of that call by reference; both callers capture only this.
void ucModify::ForwardHandles(std::string_view procedure, std::function<void()> request) noexcept {
    Forward(procedure, [this, &request] {
        if (m_followSelection) {
            // The selection could not be followed even now: the request waits for the state it
            // is meant for, rather than reach the one the selection left.
            m_heldHandles = std::move(request);
            return;
        }
        request();
    });
}

// Runs a selection event and notes whether it has to be followed again. The answer object must be
// open before the event runs, because a state's HandOver, called from inside the event, records
// its result in the answer that is open at that moment.
void ucModify::AnswerSelection(std::string_view procedure, const std::function<void()>& event,
                               const std::function<void()>& again) noexcept {
    const CSelectionAnswer answer;
    Handler(procedure, event);
    // An event in which no state recorded an answer says nothing about the selection, so
    // m_followSelection is left as it is.
    if (answer.Given()) {
        m_followSelection = answer.FollowAgain() ? again : nullptr;
    }
}

void ucModify::ActivateState() {
    m_oCurrentState = Current().Activate();
}

// Selects an object through the current state, then brings the buttons and the compare display in
// line with the state that took over.
void ucModify::SelectObject(const ObjectPtr& Graphic, double LocatePointX, double LocatePointY) {
    m_oCurrentState = Current().ObjectSelected(Graphic, LocatePointX, LocatePointY);
    // The end of the command is recognised by the type of the state answered. The early return
    // leaves the buttons and the compare display untouched.
    if (std::dynamic_pointer_cast<CTerminateState>(m_oCurrentState)) {
        igCommand1.Done(true);
        return;
    }
    // The object comes from the state that is current after the event, not from Graphic, so the
    // buttons follow what that state holds.
    UpdateRibbonBarBySelection(Current().SelectedObject());
    SwitchCompareDisplay(true);
}

// Lets the current state read the selection again. It needs none of the host's arguments, so it
// can also stand in later for an activation that could not be answered. Unlike SelectObject it
// leaves the buttons and the compare display alone.
void ucModify::FollowSelectSet() {
    m_oCurrentState = Current().SelectSetContentsModified();
    if (std::dynamic_pointer_cast<CTerminateState>(m_oCurrentState)) {
        igCommand1.Done(true);
    }
}

// Replaces the services and the current state by new ones and answers whether no failure is left
// to repeat. The first start passes again as false and goes on even when an application is
// missing; a repeat made for an event raises in that case, before it touches the old state.
bool ucModify::StartUp(std::string_view procedure, bool again) noexcept {
    Outcome taken = Outcome::Made;
    const Outcome done =
        Attempt(std::string(kProcedurePrefix) + std::string(procedure), Help::FromError, [&] {
            platform::SetTraceEnabled(false);
            auto services = std::make_shared<AppServices>();
            // Start-up goes on after this answer, whatever it is. It is kept apart because done
            // shows only what was raised, and the worse of the two decides at the end whether the
            // start-up stays pending.
            taken = services->Initialize(igCommand1.Application());
            if (again && !(services->App() && services->QVApp())) {
                // Services without both applications cannot serve the event; what the failed
                // start-up left stays until a start-up succeeds.
                platform::Raise(platform::err::kObjectNotSet);
            }
            // The old state leaves the member before its Terminate runs. Should Terminate raise,
            // the next try finds no state here and does not terminate the same one twice.
            if (const StatePtr left = std::exchange(m_oCurrentState, nullptr)) {
                left->Terminate();
            }
            m_oAppSrv = std::move(services);
            // The state becomes current before it is set up, so that a set-up left part-made has a
            // state that can complete it at its next event. There is no previous state and no
            // object to give.
            m_oCurrentState = std::make_shared<CInitialState>();
            CStateBase::SetUpState(m_oCurrentState, m_oAppSrv, igMouse1.Get(), nullptr,
                                   std::nullopt);
        });
    // Both buttons are off, also after a start-up that failed.
    bool enable = false;
    // The enable methods take their argument by reference, hence the named variable.
    EnableCreateLeader(enable);
    EnableDeleteLeader(enable);
    // Only a failure is made again: a start-up that the data answered stays as it came.
    m_bStartUpPending = Worse(done, taken) == Outcome::Failed;
    return !m_bStartUpPending;
}

// The reference is good only until m_oCurrentState is assigned. In a statement such as
// m_oCurrentState = Current().Activate() the member is replaced after the call has answered, so
// that assignment cannot release the old state while its method is still running.
CModifyState& ucModify::Current() const {
    return Ref(m_oCurrentState);
}

void ucModify::UserControl_Initialize() {
    Handler("UserControl_Initialize", [&] {
        // shared_from_this works only once a shared_ptr owns this object, so this step cannot move
        // into the constructor. The form controls get weak pointers because this object keeps
        // them: strong ones would form a cycle and neither side would ever be released.
        auto self = std::static_pointer_cast<ucModify>(shared_from_this());
        const platform::FormControls controls =
            platform::Controls().CreateFormControls(std::weak_ptr<platform::IgCommandEvents>(self),
                                                    std::weak_ptr<platform::IgMouseEvents>(self));
        igCommand1 = platform::IgCommand(controls.igCommand);
        igMouse1 = platform::IgMouse(controls.igMouse);
        // 1000 twips in whole pixels.
        const float pixels = 1000.0f / platform::System().TwipsPerPixelX();
        // At 15 twips a pixel, for example, 1000 / 15 gives about 66.7, which ToI4 then makes a
        // whole number.
        m_lPreferredWidth = Variant(pixels).ToI4();
        m_lPreferredDockState = 10;
    });
}

// Uses Handler rather than Forward: a pending start-up or selection must not be made just to end
// the command.
void ucModify::igCommand1_Terminate() {
    Handler("igCommand1_Terminate", [&] {
        // Only the control's reference goes here. A state that was initialised holds its own
        // reference to the services, so its Terminate can still use them.
        m_oAppSrv.reset();
        // A start-up that failed and left no state has nothing more to end.
        if (std::exchange(m_bStartUpPending, false) && !m_oCurrentState) {
            return;
        }
        // Also reached after a failed start-up when a state is left from before: the pending flag
        // is cleared either way, but that state still has to be ended.
        Current().Terminate();
        m_oCurrentState.reset();
    });
}

void ucModify::ReportTransforms(const ObjectPtr& objSheet) {
    // Each value is read into a local before its text is built, so the host sees the reads in
    // their order: the document first, then the transform and its reflection.
    const auto describe = [](const rad2d::DrawingObject& object, const std::string& separator) {
        const std::string document = object.SourceDoc();
        const bool reflected = object.GetTransform().HasReflection();
        return document + separator + YesNo(reflected);
    };
    // One handler spans the whole walk, so the first object that cannot be read ends the report.
    // Objects that are neither smart labels nor symbols are passed over without a box.
    Handler("ReportTransforms", [&] {
        Box("In ReportTransforms");
        const rad2d::Collection objects = rad2d::Sheet(objSheet).DrawingObjects();
        const int32_t count = objects.Count();
        // The collection counts from 1: with 3 objects the indexes run from 1 to 3, and an empty
        // sheet skips the loop.
        for (int32_t index = 1; index <= count; ++index) {
            const rad2d::DrawingObject object(objects.Item(index));
            const int32_t type = object.Type();
            if (type == rad2d::kTypeSmartLabel) {
                const rad2d::SmartLabel label(object.Get());
                const rad2d::DrawingObject watched(label.GetWatch(1));
                Box("Smartlabel watching " + describe(watched, " : "));
                const rad2d::Collection members = label.DrawingObjects();
                const int32_t memberCount = members.Count();
                Box("Drawing objects count " + std::to_string(memberCount));
                for (int32_t member = 1; member <= memberCount; ++member) {
                    const rad2d::DrawingObject held(members.Item(member));
                    Box(describe(held, " : "));
                }
            } else if (type == rad2d::kTypeSymbol) {
                Box("Symbol: " + describe(object, " "));
            }
        }
    });
}

void ucModify::Command_Initialize(const ObjectPtr& command) {
    // Without its command object the host never runs the command: a hand-over that failed is
    // made once more at once.
    CallTwice(std::string(kProcedurePrefix) + "Command_Initialize", Help::FromError,
              [&] { igCommand1.Command(command); });
}

// A value put through the setter is dropped, so this answers false whatever was put before.
bool ucModify::RibbonBar() {
    return false;
}

void ucModify::RibbonBar(bool /*value*/) {}

int32_t ucModify::PreferredWidth() {
    int32_t value = 0;
    Handler("PreferredWidth", [&] { value = m_lPreferredWidth; });
    return value;
}

// The put only stores the number for a later get; it does not resize the control.
void ucModify::PreferredWidth(int32_t value) {
    Handler("PreferredWidth", [&] { m_lPreferredWidth = value; });
}

int32_t ucModify::PreferredHeight() {
    int32_t value = 0;
    Handler("PreferredHeight", [&] { value = m_lPreferredHeight; });
    return value;
}

void ucModify::PreferredHeight(int32_t value) {
    Handler("PreferredHeight", [&] { m_lPreferredHeight = value; });
}

int32_t ucModify::PreferredDockState() {
    int32_t value = 0;
    Handler("PreferredDockState", [&] { value = m_lPreferredDockState; });
    return value;
}

void ucModify::PreferredDockState(int32_t value) {
    Handler("PreferredDockState", [&] { m_lPreferredDockState = value; });
}

// The reference is there for the by-reference argument of the interface. The value is only read
// here, and EnableMethod hands it back to the caller unchanged.
void ucModify::EnableCreateLeader(bool& bEnable) {
    cmdCrtLeader.enabled = bEnable;
}

void ucModify::EnableDeleteLeader(bool& bEnable) {
    cmdDelLeader.enabled = bEnable;
}

void ucModify::igCommand1_Initialize() {
    // The result can be ignored: a failure sets m_bStartUpPending, and the next event that goes
    // through Forward starts up again.
    StartUp("igCommand1_Initialize", false);
}

void ucModify::igCommand1_Activate() {
    // The activation made again asks the factory again, as the selection events do.
    Forward(
        "igCommand1_Activate", [this] { ActivateState(); }, [this] { FollowSelectSet(); });
}

void ucModify::igCommand1_Deactivate() {
    Forward("igCommand1_Deactivate", [&] { m_oCurrentState = Current().DeActivate(); });
}

void ucModify::igMouse1_MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                                  const ObjectPtr& Window, int32_t KeyPointType,
                                  const ObjectPtr& Graphic) {
    // Capturing by reference is enough for a plain event, since Forward runs it before returning
    // and never keeps it. A function passed as again needs copies instead.
    Forward("igMouse1_MouseDown", [&] {
        m_oCurrentState =
            Current().MouseDown(Button, Shift, X, Y, z, Window, KeyPointType, Graphic);
    });
}

void ucModify::igMouse1_MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                                const ObjectPtr& Window, int32_t KeyPointType,
                                const ObjectPtr& Graphic) {
    Forward("igMouse1_MouseUp", [&] {
        m_oCurrentState = Current().MouseUp(Button, Shift, X, Y, z, Window, KeyPointType, Graphic);
    });
}

void ucModify::igMouse1_MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                                  const ObjectPtr& Window, int32_t KeyPointType,
                                  const ObjectPtr& Graphic) {
    Forward("igMouse1_MouseMove", [&] {
        m_oCurrentState =
            Current().MouseMove(Button, Shift, X, Y, z, Window, KeyPointType, Graphic);
    });
}

void ucModify::igMouse1_MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                                  const ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                                  const ObjectPtr& Graphic) {
    Forward("igMouse1_MouseDrag", [&] {
        // A step whose operation could not begin still reaches the state (the drag's end must
        // still commit); an operation begun is ended also when the step fails.
        bool begun = false;
        Handler("igMouse1_MouseDrag", [&] {
            igCommand1.BeginOperation("Symbol Drag");
            begun = true;
        });
        // This step has a handler of its own, so that neither a failed BeginOperation skips the
        // drag nor a failed drag skips EndOperation.
        Handler("igMouse1_MouseDrag", [&] {
            m_oCurrentState =
                Current().MouseDrag(Button, Shift, X, Y, z, Window, State, KeyPointType, Graphic);
        });
        if (begun) {
            igCommand1.EndOperation(false);
        }
    });
}

// Goes through ForwardHandles so that the handles shown are those of the state the selection calls
// for, even when that state is found only at a later event.
void ucModify::igMouse1_DisplayHandles() {
    ForwardHandles("igMouse1_DisplayHandles",
                   [this] { m_oCurrentState = Current().DisplayHandles(); });
}

void ucModify::igMouse1_ObjectSelected(const ObjectPtr& Graphic, double LocatePointX,
                                       double LocatePointY) {
    // The arguments are captured by value because the function may be kept in m_followSelection
    // and run at a later event, when the host's arguments no longer exist.
    const std::function<void()> select = [this, Graphic, LocatePointX, LocatePointY] {
        SelectObject(Graphic, LocatePointX, LocatePointY);
    };
    // The same function serves as event and as repeat, so a repeat selects the same object at the
    // same point.
    Forward("igMouse1_ObjectSelected", select, select);
}

// IsValid belongs to the host and has to be set before this returns. When a pending start-up fails
// again the event is dropped, and IsValid keeps the value the host gave it. The same holds for the
// by-reference arguments of the handle events below.
void ucModify::igMouse1_BeforeHandleModified(const ObjectPtr& Graphic, int32_t HandleId,
                                             bool& IsValid) {
    Forward("igMouse1_BeforeHandleModified",
            [&] { m_oCurrentState = Current().BeforeHandleModified(Graphic, HandleId, IsValid); });
}

void ucModify::igMouse1_LocateHandleOnInitialSelection(double CursorPointX, double CursorPointY,
                                                       ObjectPtr& Graphic, int32_t& HandleId) {
    Forward("igMouse1_LocateHandleOnInitialSelection", [&] {
        m_oCurrentState =
            Current().LocateHandleOnInitialSelection(CursorPointX, CursorPointY, Graphic, HandleId);
    });
}

void ucModify::igMouse1_LocateHandle(double CursorPointX, double CursorPointY, ObjectPtr& Graphic,
                                     int32_t& HandleId) {
    Forward("igMouse1_LocateHandle", [&] {
        m_oCurrentState = Current().LocateHandle(CursorPointX, CursorPointY, Graphic, HandleId);
    });
}

void ucModify::igMouse1_UpdateHandleCursor(const ObjectPtr& Graphic, int32_t HandleId,
                                           bool& UseDefault) {
    // Reported as "Orvex.ucModify:UpdateHandleCursor", without the igMouse1_ that the other mouse
    // events carry in their text.
    Forward("UpdateHandleCursor",
            [&] { m_oCurrentState = Current().UpdateHandleCursor(Graphic, HandleId, UseDefault); });
}

void ucModify::igMouse1_SelectSetContentsModified() {
    const std::function<void()> follow = [this] { FollowSelectSet(); };
    Forward("igMouse1_SelectSetContentsModified", follow, follow);
}

void ucModify::igMouse1_EraseHandles() {
    // Switching the compare display off is part of the request, so when the request is held both
    // wait together. SelectObject is the counterpart that switches it on.
    ForwardHandles("igMouse1_EraseHandles", [this] {
        m_oCurrentState = Current().EraseHandles();
        SwitchCompareDisplay(false);
    });
}

void ucModify::SwitchCompareDisplay(bool on) {
    // Without a compare document nothing is switched, neither on nor off.
    if (Ref(m_oAppSrv).ActiveDocHasCompareDoc()) {
        Ref(m_oAppSrv->QVApp()).SetCompareDisplay(on);
    }
}

// Switches both leader buttons together for the object selected. A symbol enables them only when
// its parent is a smart label and its proxy is of the label-symbol type; a smart label enables
// them when it watches at least one object, so a watch count of 0 leaves them off. No object, or
// one of another type, also leaves them off.
void ucModify::UpdateRibbonBarBySelection(const ObjectPtr& oObject) {
    bool enable = false;
    // A host call's failure is reported and the update made once more at once: the buttons show
    // what the selected object calls for.
    const Outcome done = CallTwice("UpdateRibbonBarBySelection", Help::None, [&] {
        // The body may run twice, so each run starts from off and does not rely on what the run
        // before it set.
        enable = false;
        if (!oObject) {
            return;
        }
        const int32_t type = rad2d::DrawingObject(oObject).Type();
        if (type == rad2d::kTypeSymbol) {
            if (ParentSmartLabel(oObject)) {
                const auto proxy =
                    platform::As<qv::IQVObject>(Ref(m_oAppSrv).NewProxyFromObject(oObject));
                // A symbol without a proxy leaves the buttons off and raises nothing.
                enable = proxy && proxy->ProxyType() == qv::kProxyTypeLabelSymbol;
            }
        } else if (type == rad2d::kTypeSmartLabel) {
            enable = rad2d::SmartLabel(oObject).WatchCount() > 0;
        }
    });
    // This covers an answer of the data as well as a failure. The buttons then go off instead of
    // keeping what an earlier selection had set.
    if (done != Outcome::Made) {
        enable = false;
    }
    EnableCreateLeader(enable);
    EnableDeleteLeader(enable);
}

ObjectPtr ucModify::ParentSmartLabel(const ObjectPtr& oObject) const {
    // An object whose parent the data answers cannot be read has no parent label; a host call's
    // failure passes on.
    ObjectPtr label;
    QuietForData([&] {
        const ObjectPtr parent = rad2d::DrawingObject(oObject).Parent();
        // No parent, or a parent of another type, leaves label null, which the caller reads as a
        // symbol outside any label.
        if (parent && rad2d::DrawingObject(parent).Type() == rad2d::kTypeSmartLabel) {
            label = parent;
        }
    });
    return label;
}

void ucModify::cmdCrtLeader_Click() {
    StartLeaderCommand("cmdCrtLeader_Click", kAddLeaderProgId);
}

void ucModify::cmdDelLeader_Click() {
    StartLeaderCommand("cmdDelLeader_Click", kDeleteLeaderProgId);
}

void ucModify::StartLeaderCommand(std::string_view procedure, const std::string& progId) {
    // The click is the user's: a command the host could not start is started once more at once.
    CallTwice(std::string(kProcedurePrefix) + std::string(procedure), Help::FromError,
              [&] { Ref(m_oAppSrv).App().StartCommand(progId); });
}

std::vector<platform::ButtonView> ucModify::Buttons() const {
    std::vector<platform::ButtonView> views;
    // The list holds pointers, so the buttons themselves are not copied. Its order is the order of
    // the views answered: create first, then delete.
    for (const CommandButton* button : {&cmdCrtLeader, &cmdDelLeader}) {
        // Designated initialisers must follow the order in which ButtonView declares its fields.
        views.push_back({.name = button->name,
                         .toolTip = button->toolTip,
                         .enabled = button->enabled,
                         .left = button->left,
                         .top = button->top,
                         .width = button->width,
                         .height = button->height,
                         .graphical = true,
                         .picture = button->picture});
    }
    return views;
}

platform::SurfaceView ucModify::Surface() const {
    return {kUcModifyWidth, kUcModifyHeight, kUcModifyBackground};
}

// Buttons are matched by name. A name that belongs to neither button does nothing, just as a
// disabled button does.
void ucModify::ClickButton(const std::string& name) {
    // A disabled button takes no click.
    if (name == cmdCrtLeader.name && cmdCrtLeader.enabled) {
        cmdCrtLeader_Click();
    } else if (name == cmdDelLeader.name && cmdDelLeader.enabled) {
        cmdDelLeader_Click();
    }
}

namespace {

using platform::CallKind;

// Builds the table entry of a property read. The method is a template argument, so the lambda
// captures nothing and the entry can be part of a constexpr table. The 0 agrees with the lambda,
// which reads no argument; the put below has 1 and reads args[0].
template <int32_t (ucModify::*Read)()>
constexpr DualMember<ucModify> PropertyGet(std::string_view name, int32_t slot) {
    return {name, DualDispid(slot), CallKind::PropertyGet, 0,
            [](ucModify& self, platform::Args&) { return Variant((self.*Read)()); }};
}

template <void (ucModify::*Write)(int32_t)>
constexpr DualMember<ucModify> PropertyLet(std::string_view name, int32_t slot) {
    return {name, DualDispid(slot), CallKind::PropertyPut, 1,
            [](ucModify& self, platform::Args& args) {
                (self.*Write)(args[0].ToI4());
                // A put has no result, so the caller gets an empty Variant.
                return Variant();
            }};
}

template <void (ucModify::*Enable)(bool&)>
constexpr DualMember<ucModify> EnableMethod(std::string_view name, int32_t slot) {
    return {name, DualDispid(slot), CallKind::Method, 1, [](ucModify& self, platform::Args& args) {
                // The enable methods need a bool they can refer to, so the argument is converted
                // into a local first.
                bool enable = args[0].ToBool();
                (self.*Enable)(enable);
                // Written back so that a caller who passed the argument by reference gets the
                // value as the method left it.
                args[0] = enable;
                return Variant();
            }};
}

using Get = int32_t (ucModify::*)();
using Let = void (ucModify::*)(int32_t);
// PreferredWidth and its siblings are overloaded as reader and writer. The type on the left picks
// the overload: Get takes the one without a parameter, Let the one that takes the new value.
constexpr Get kWidth = &ucModify::PreferredWidth;
constexpr Let kSetWidth = &ucModify::PreferredWidth;
constexpr Get kHeight = &ucModify::PreferredHeight;
constexpr Let kSetHeight = &ucModify::PreferredHeight;
constexpr Get kDock = &ucModify::PreferredDockState;
constexpr Let kSetDock = &ucModify::PreferredDockState;

// The members of the control's interface in slot order.
constexpr DualMember<ucModify> kUcModifyMembers[] = {
    {"igCommand1_Terminate", DualDispid(0), CallKind::Method, 0,
     [](ucModify& self, platform::Args&) {
         self.igCommand1_Terminate();
         return Variant();
     }},
    {"ReportTransforms", DualDispid(1), CallKind::Method, 1,
     [](ucModify& self, platform::Args& args) {
         self.ReportTransforms(args[0].ToObject());
         return Variant();
     }},
    {"Command_Initialize", DualDispid(2), CallKind::Method, 1,
     [](ucModify& self, platform::Args& args) {
         self.Command_Initialize(args[0].ToObject());
         return Variant();
     }},
    {"RibbonBar", DualDispid(3), CallKind::PropertyGet, 0,
     [](ucModify& self, platform::Args&) { return Variant(self.RibbonBar()); }},
    {"RibbonBar", DualDispid(3), CallKind::PropertyPut, 1,
     [](ucModify& self, platform::Args& args) {
         self.RibbonBar(args[0].ToBool());
         return Variant();
     }},
    PropertyGet<kWidth>("PreferredWidth", 4),
    PropertyLet<kSetWidth>("PreferredWidth", 4),
    PropertyGet<kHeight>("PreferredHeight", 5),
    PropertyLet<kSetHeight>("PreferredHeight", 5),
    PropertyGet<kDock>("PreferredDockState", 6),
    PropertyLet<kSetDock>("PreferredDockState", 6),
    EnableMethod<&ucModify::EnableCreateLeader>("EnableCreateLeader", 7),
    EnableMethod<&ucModify::EnableDeleteLeader>("EnableDeleteLeader", 8),
};

}  // namespace

// The get and the put of a property share one slot, such as 4 for PreferredWidth, so the member
// alone does not identify an entry and the call kind is passed along with it.
Variant ucModify::Invoke(const platform::Member& member, platform::CallKind kind,
                         platform::Args& args) {
    return InvokeDual<ucModify>(*this, kUcModifyMembers, member, kind, args);
}

}  // namespace orvex
