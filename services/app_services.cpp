/*
 * Gives a command one object through which it reaches the host application, its IQVApp object and
 * the active document, directly or late-bound through Invoke. Initialize comes first, since it
 * fills m_app and m_qvApp, on which the other members draw. Event handler locks are counted, and
 * LockEventHandler, UnlockEventHandler and the destructor share the count, the saved state and the
 * flag that one was saved. Members built on Step report a failure and carry on, while CalculateOn,
 * NewQVTransaction, NewProxyFromObject and the two caching getters leave it to their caller.
 */
#include "services/app_services.h"

#include <limits>
#include <string>

#include "platform/controls.h"
#include "services/dual_interface.h"
#include "services/procedure.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

namespace {

// AppServices reports with the error's own help file and context, naming itself and the member;
// what a step came to is noted (see COutcomes), so that its caller can tell that an answer given
// after a failure is no answer.
template <class Body>
bool Step(std::string_view member, Body&& body) noexcept {
    // Only Made gives true; Failed and Answered both give false. Initialize, whose caller needs
    // the Outcome itself, calls Attempt directly.
    return Attempt(std::string("AppServices::") + std::string(member), Help::FromError,
                   std::forward<Body>(body)) == Outcome::Made;
}

}  // namespace

// A lock still held at the end of the run is undone here, however deep the count, because one call
// restores the state saved by the outermost lock.
AppServices::~AppServices() {
    if (m_lLockCount > 0 && m_bPrevEventSaved) {
        // A release cannot pass a failure on to anyone: it is reported here.
        Step("Class_Terminate", [&] { ServerControl()->SetEventHandler(m_bPrevEventState); });
    }
    // The restore above goes through m_qvApp, so the references are dropped only after it.
    // Dropping them in the body also puts them ahead of m_moduleLock, which is declared last and
    // would otherwise be destroyed first.
    m_app = {};
    m_qvApp.reset();
    m_geometryServices = {};
    m_dynamicsDisplay = {};
}

std::shared_ptr<qv::IQVServerControl> AppServices::ServerControl() const {
    auto control = Ref(m_qvApp).ServerControl();
    Ref(control);
    return control;
}

// Fetched on first use and kept. An empty result is not kept as an answer: the next call asks the
// application again.
rad2d::GeometryServices AppServices::GeometryServices() {
    if (!m_geometryServices) {
        m_geometryServices = m_app.GeometryServices();
    }
    return m_geometryServices;
}

rad2d::DynamicsDisplay AppServices::DynamicsDisplay() {
    if (!m_dynamicsDisplay) {
        m_dynamicsDisplay = m_app.DynamicsDisplay();
    }
    return m_dynamicsDisplay;
}

// The two applications are taken in separate steps, so a failure on the first still leaves the
// second to be tried; the worse outcome is the answer.
Outcome AppServices::Initialize(const ObjectPtr& CmdApp) {
    const platform::HostApplication command(CmdApp);
    const auto step = [](auto&& body) {
        return Attempt("AppServices::Initialize", Help::FromError, body);
    };
    const Outcome app = step([&] { m_app = rad2d::Application(command.RADApplication()); });
    const Outcome qvApp = step([&] { m_qvApp = platform::As<qv::IQVApp>(command.DBserver()); });
    return Worse(app, qvApp);
}

// Locks nest: lock, lock, unlock, unlock takes the count through 1, 2, 1, 0, and the handler is
// switched only on the first and last of these.
void AppServices::LockEventHandler() {
    if (!Step("LockEventHandler", [&] {
            // Checked before the increment, as signed overflow is undefined in C++. A lock refused
            // here is not counted.
            if (m_lLockCount == std::numeric_limits<int32_t>::max()) {
                platform::Raise(platform::err::kOverflow);
            }
            ++m_lLockCount;
        })) {
        return;
    }
    // The count is already 1 when the switch is tried. If the switch fails the lock still counts,
    // and the cleared flag keeps the matching unlock from restoring a state that was never read.
    if (m_lLockCount == 1) {
        m_bPrevEventSaved = Step("LockEventHandler", [&] {
            m_bPrevEventState = ServerControl()->SetEventHandler(false);
        });
    }
}

void AppServices::UnlockEventHandler() {
    if (m_lLockCount == 1) {
        if (m_bPrevEventSaved) {
            Step("UnlockEventHandler",
                 [&] { ServerControl()->SetEventHandler(m_bPrevEventState); });
        }
        // Cleared even when the restore failed, so that the next lock starts afresh and reads the
        // state again.
        m_bPrevEventSaved = false;
        // An unlock without a lock finds the count at 0, matches neither branch and changes
        // nothing.
        m_lLockCount = 0;
    } else if (m_lLockCount > 1) {
        --m_lLockCount;
    }
}

// Requests one recalculation of the active document; no lasting mode is set.
void AppServices::CalculateOn() {
    m_app.ActiveDocument().Recalculate();
}

// The transaction is the active document's proxy seen through another interface. It is not begun
// here; BeginTransaction is left to the caller.
std::shared_ptr<qv::IQVTransaction> AppServices::NewQVTransaction() {
    return platform::As<qv::IQVTransaction>(NewProxyFromObject(m_app.ActiveDocument().Get()));
}

ObjectPtr AppServices::NewProxyFromObject(const ObjectPtr& RADObject) {
    auto factory = Ref(m_qvApp).ProxyFactory();
    return Ref(factory).NewProxyFromObject(RADObject);
}

// Starts from true, so no document, no proxy or a failed call all read as read-only, and a caller
// that asks before writing holds back.
bool AppServices::ActiveDocIsReadOnly() {
    bool answer = true;
    Step("ActiveDocIsReadOnly", [&] {
        const rad2d::Document document = m_app.ActiveDocument();
        if (!document) {
            return;
        }
        const ObjectPtr proxy = NewProxyFromObject(document.Get());
        if (!proxy) {
            return;
        }
        answer = Ref(platform::As<qv::IQVDocument>(proxy)).IsReadOnly();
    });
    return answer;
}

bool AppServices::ActiveDocHasCompareDoc() {
    bool answer = false;
    Step("ActiveDocHasCompareDoc", [&] {
        const rad2d::Document document = m_app.ActiveDocument();
        if (!document) {
            return;
        }
        const auto proxy = platform::As<qv::IQVDocument>(NewProxyFromObject(document.Get()));
        // Going through Variant lets a textual identifier count by its value: "12" gives true, "0"
        // gives false, and text that is no number raises Type mismatch, which is reported and
        // leaves false.
        const double id = platform::Variant(Ref(proxy).CompareDocumentId()).ToR8();
        answer = id > 0.0;
    });
    return answer;
}

// Turns the cursor tolerance from window units into a model distance by mapping two points of the
// same window row and subtracting their x. If 0 maps to 2.0 and a tolerance of 5 maps to 2.05, the
// result is 0.05.
double AppServices::GetLocateTolerance() {
    rad2d::SheetWindow window;
    if (!Step("GetLocateTolerance", [&] { window = m_app.ActiveWindow(); }) || !window) {
        return 0.0;
    }
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    int16_t tolerance = 0;
    if (!Step("GetLocateTolerance", [&] { window.WindowToModel(0, 0, x1, y1); })) {
        x1 = 0.0;
    }
    if (!Step("GetLocateTolerance", [&] { tolerance = m_app.ZevedOdozurCursorToleranceZone(); })) {
        // With 0 both calls map the same window point, so the tolerance comes out as 0.
        tolerance = 0;
    }
    if (!Step("GetLocateTolerance", [&] { window.WindowToModel(tolerance, 0, x2, y2); })) {
        x2 = 0.0;
    }
    return x2 - x1;
}

void AppServices::SnapToGrid(double& dXPos, double& dYPos) {
    Step("SnapToGrid", [&] {
        // The result lands in locals and is copied out only after the call returns, so a failure
        // leaves the caller's point as it was.
        double x = dXPos;
        double y = dYPos;
        m_app.ActiveWindow().FindClosestSnapPoint(dXPos, dYPos, x, y);
        dXPos = x;
        dYPos = y;
    });
}

namespace {

using platform::CallKind;
using platform::Variant;

// The members of the interface in slot order.
constexpr DualMember<AppServices> kAppServicesMembers[] = {
    {"App", DualDispid(0), CallKind::PropertyGet, 0,
     [](AppServices& self, platform::Args&) { return Variant(self.App().Get()); }},
    {"QVApp", DualDispid(1), CallKind::PropertyGet, 0,
     [](AppServices& self, platform::Args&) { return Variant(platform::AsObject(self.QVApp())); }},
    {"GeometryServices", DualDispid(2), CallKind::PropertyGet, 0,
     [](AppServices& self, platform::Args&) { return Variant(self.GeometryServices().Get()); }},
    {"DynamicsDisplay", DualDispid(3), CallKind::PropertyGet, 0,
     [](AppServices& self, platform::Args&) { return Variant(self.DynamicsDisplay().Get()); }},
    {"Initialize", DualDispid(4), CallKind::Method, 1,
     [](AppServices& self, platform::Args& args) {
         // The Outcome is dropped, so a late-bound caller gets Empty whether or not the
         // applications were taken. An argument that is not of object kind fails with Object
         // required before Initialize runs.
         self.Initialize(args[0].ToObject());
         return Variant();
     }},
    {"LockEventHandler", DualDispid(5), CallKind::Method, 0,
     [](AppServices& self, platform::Args&) {
         self.LockEventHandler();
         return Variant();
     }},
    {"UnlockEventHandler", DualDispid(6), CallKind::Method, 0,
     [](AppServices& self, platform::Args&) {
         self.UnlockEventHandler();
         return Variant();
     }},
    {"CalculateOn", DualDispid(7), CallKind::Method, 0,
     [](AppServices& self, platform::Args&) {
         self.CalculateOn();
         return Variant();
     }},
    {"NewQVTransaction", DualDispid(8), CallKind::Method, 0,
     [](AppServices& self, platform::Args&) {
         return Variant(platform::AsObject(self.NewQVTransaction()));
     }},
    {"NewProxyFromObject", DualDispid(9), CallKind::Method, 1,
     [](AppServices& self, platform::Args& args) {
         return Variant(self.NewProxyFromObject(args[0].ToObject()));
     }},
    {"ActiveDocIsReadOnly", DualDispid(10), CallKind::Method, 0,
     [](AppServices& self, platform::Args&) { return Variant(self.ActiveDocIsReadOnly()); }},
    {"ActiveDocHasCompareDoc", DualDispid(11), CallKind::Method, 0,
     [](AppServices& self, platform::Args&) { return Variant(self.ActiveDocHasCompareDoc()); }},
    {"GetLocateTolerance", DualDispid(12), CallKind::PropertyGet, 0,
     [](AppServices& self, platform::Args&) { return Variant(self.GetLocateTolerance()); }},
    {"SnapToGrid", DualDispid(13), CallKind::Method, 2,
     [](AppServices& self, platform::Args& args) {
         double x = args[0].ToR8();
         double y = args[1].ToR8();
         self.SnapToGrid(x, y);
         // Written back so that the late-bound caller receives the snapped point; both arguments
         // are doubles afterwards, even if they came in as whole numbers or text.
         args[0] = x;
         args[1] = y;
         return Variant();
     }},
};

}  // namespace

// args is passed on by reference, which is what lets the SnapToGrid row return its two
// coordinates.
Variant AppServices::Invoke(const platform::Member& member, CallKind kind, platform::Args& args) {
    return InvokeDual<AppServices>(*this, kAppServicesMembers, member, kind, args);
}

}  // namespace orvex
