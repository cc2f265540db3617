#include "label/add_leader.h"

#include <optional>
#include <vector>

#include "platform/leader_target.h"
#include "platform/os.h"
#include "services/app_services.h"
#include "services/document_services.h"
#include "services/guards.h"
#include "services/procedure.h"
#include "services/selection_services.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

namespace {

constexpr const char* kSelectSingle = "Select a single object for this command";
// Shared by three refusals: a read-only document, a selection that yields no object, and an object
// without a smart label.
constexpr const char* kCannotAdd = "Cannot add leader lines to this object";
// The key point at which the default leader line ends.
constexpr int32_t kLeaderEndKeyPoint = 0;

}  // namespace

std::shared_ptr<frmAddLeader> frmAddLeader::Create() {
    std::shared_ptr<frmAddLeader> form(new frmAddLeader());
    // Site takes the window's own shared pointer, which exists only after construction, so siting
    // is a separate step here and not part of the constructor.
    form->Site(false, form, {});
    return form;
}

void frmAddLeader::igCommand1_Initialize() {
    StartUp();
}

Outcome frmAddLeader::SetUpCommand() {
    m_oAppSrv = std::make_shared<AppServices>();
    if (const Outcome services = m_oAppSrv->Initialize(igCommand1.Application());
        services == Outcome::Failed) {
        return services;  // made again, whole, at the command's next event
    }
    m_oLeaderManager = std::make_shared<CLeaderManager>();
    return Outcome::Made;
}

void frmAddLeader::igCommand1_Activate() {
    const std::string procedure = Procedure("igCommand1_Activate");
    // Without its services the command adds nothing and only ends. An activation that a host
    // call's failure stopped before the leader was added is made once more at once: nothing
    // after it adds the leader the user asked for.
    if (Ready()) {
        m_bAdded = false;
        const auto activate = [&] {
            Outcome stopped = Outcome::Made;
            const Outcome raised = Attempt(procedure, Help::None, [&] { stopped = Activation(); });
            return Worse(raised, stopped);
        };
        if (activate() == Outcome::Failed && !m_bAdded) {
            activate();
        }
    }
    // Every path ends the command, a failed one included.
    Guarded(procedure, Help::None, [&] { igCommand1.Done(true); });
}

void frmAddLeader::igCommand1_Terminate() {
    m_oLeaderManager.reset();
    m_oAppSrv.reset();
}

Outcome frmAddLeader::Activation() {
    using namespace CurrentSelectionServices;
    // A read that a host call's failure kept from answering (reported) decides nothing: the
    // activation stops there, before any message or change.
    const COutcomes record;
    const auto failed = [&] { return record.Worst() == Outcome::Failed; };
    // Nothing may change a read-only document (an unknown one counts as read-only).
    const bool readOnly = Ref(m_oAppSrv).ActiveDocIsReadOnly();
    if (failed()) {
        return Outcome::Failed;
    }
    if (readOnly) {
        Box(kCannotAdd);
        return Outcome::Made;
    }
    const std::optional<int32_t> count = ActiveSelectCount(m_oAppSrv);
    if (!count) {
        return Outcome::Failed;
    }
    if (*count != 1) {
        Box(kSelectSingle);
        return Outcome::Made;
    }
    const auto first = ActiveSelectionFirstElement(m_oAppSrv);
    const auto selected = first ? NewStateForSelectedObject(m_oAppSrv, *first) : std::nullopt;
    if (!selected) {
        return Outcome::Failed;
    }
    ObjectPtr object = *selected;
    if (!object) {
        Box(kCannotAdd);
        return Outcome::Made;
    }
    const platform::LeaderTargetService service = platform::NewLeaderTargetService();
    service.PrepareTarget(object);
    ObjectPtr label = rad2d::DrawingObject(object).Type() == rad2d::kTypeSmartLabel
                          ? object
                          : ParentSmartLabel(object);
    if (failed()) {
        return Outcome::Failed;
    }
    if (!label) {
        Box(kCannotAdd);
        return Outcome::Made;
    }
    Ref(m_oLeaderManager).Initialise(label);
    AddDefaultLeader();
    return record.FailedOr(Outcome::Made);
}

void frmAddLeader::Box(const std::string& text) {
    const std::string title = Ref(Ref(m_oAppSrv).QVApp()).ApplicationName() + " - Add Leader Line";
    platform::System().MessageBox(text, platform::kMsgBoxInformation | platform::kMsgBoxOkOnly,
                                  title);
}

ObjectPtr frmAddLeader::ParentSmartLabel(const ObjectPtr& object) {
    ObjectPtr label;
    Attempt(Procedure("ParentSmartLabel"), Help::None, [&] {
        const ObjectPtr parent = rad2d::DrawingObject(object).Parent();
        if (!parent) {
            return;
        }
        // Taking the parent as a smart label fails for anything else.
        if (rad2d::DrawingObject(parent).Type() != rad2d::kTypeSmartLabel) {
            platform::Raise(platform::err::kTypeMismatch);
        }
        label = parent;
    });
    return label;
}

void frmAddLeader::AddDefaultLeader() {
    CEventHandlerExcursion guard;
    Attempt(Procedure("AddDefaultLeader"), Help::None, [&] {
        guard.Start(Ref(m_oAppSrv).QVApp(), false);
        const rad2d::LineStringGeometry2d geometry = DefaultLeaderGeometry();
        // A leader that a host call's failure kept from being made is made again with the
        // activation; only then is the label committed.
        const COutcomes created;
        m_bAdded = static_cast<bool>(CreateLeader(geometry));
        if (!m_bAdded && created.Worst() == Outcome::Failed) {
            return;
        }
        DocumentServices::CommitModification(m_oAppSrv, m_oLeaderManager->SmartLabel().Get(),
                                             DocumentServices::kModifyNoRecord, 0.0, 0.0);
    });
    guard.Finish();
}

rad2d::LineString2d frmAddLeader::CreateLeader(const rad2d::LineStringGeometry2d& geometry) {
    return Ref(m_oLeaderManager).CreateLeaderByGeometry(geometry, 0.0);
}

rad2d::LineStringGeometry2d frmAddLeader::DefaultLeaderGeometry() {
    const rad2d::LineStringGeometry2d geometry =
        Ref(m_oAppSrv).GeometryServices().CreateLineStringGeometry2d();
    // Elements 1 and 2 the label's origin, 3 and 4 its key point of kind 0, 5 and 6 unused.
    double points[6] = {};
    const rad2d::SmartLabel& label = Ref(m_oLeaderManager).SmartLabel();
    label.GetOrigin(points[0], points[1]);
    label.GetKeyPoint(kLeaderEndKeyPoint, points[2], points[3]);
    platform::VariantArray array{1, {}};
    for (const double value : points) {
        array.items.emplace_back(value);
    }
    // The 2 counts points, not numbers. With origin (1, 2) and key point (4, 6) the array holds 1,
    // 2, 4, 6, 0, 0, and the line runs from (1, 2) to (4, 6).
    geometry.DefineByPoints(2, array);
    return geometry;
}

void frmAddLeader::ShowLeaderDebug(const ObjectPtr& object) {
    if (!object) {
        return;
    }
    const int32_t id = Ref(m_oLeaderManager).GetId(object);
    platform::System().MessageBox("Id = " + std::to_string(id), platform::kMsgBoxOkOnly,
                                  "AddLeader");
    const rad2d::LineString2d leader = m_oLeaderManager->GetLeader(id);
    const platform::Variant retrieved =
        leader.GetProperty(platform::Member{"", 0}, platform::Args{true});
    platform::System().MessageBox("Retrieved = " + retrieved.ToText(), platform::kMsgBoxOkOnly,
                                  "AddLeader");
}

}  // namespace orvex
