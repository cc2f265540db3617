#include "label/delete_leader.h"

#include "services/app_services.h"
#include "services/document_services.h"
#include "services/guards.h"
#include "services/procedure.h"
#include "services/resources.h"
#include "services/window_services.h"

namespace orvex {

using platform::ObjectPtr;
using platform::Ref;

namespace {

constexpr int32_t kMouseMode = 3;
// The bitmaps' white ground, which the display leaves out.
constexpr int32_t kPictureGround = 0xFFFFFF;

}  // namespace

std::shared_ptr<frmDeleteLeader> frmDeleteLeader::Create() {
    std::shared_ptr<frmDeleteLeader> form(new frmDeleteLeader());
    // The pictures need neither the services nor the command control, so they can be loaded before
    // the window is sited.
    form->Form_Initialize();
    form->Site(true, form, form);
    return form;
}

void frmDeleteLeader::Form_Initialize() {
    Guarded(Procedure("Form_Initialize"), Help::None, [&] {
        m_picDeleteActive = LoadResPicture(kBitmapDeleteActive);
        m_picDeleteInactive = LoadResPicture(kBitmapDeleteInactive);
    });
}

void frmDeleteLeader::igCommand1_Initialize() {
    StartUp();
}

Outcome frmDeleteLeader::SetUpCommand() {
    igMouse1.EnableSelect(false);
    m_oAppSrv = std::make_shared<AppServices>();
    if (const Outcome services = m_oAppSrv->Initialize(igCommand1.Application());
        services == Outcome::Failed) {
        return services;  // made again, whole, at the command's next event
    }
    m_oLocateFilter = m_oAppSrv->App().LocateFilter();
    m_oLocateFilter.Reset();
    m_oDynamicsDisplay = m_oAppSrv->DynamicsDisplay();
    m_oHighlightSet = m_oAppSrv->App().HighlightSet();
    m_bOverLeader = false;
    m_oLeaderManager = std::make_shared<CLeaderManager>();
    igMouse1.Enabled(true);
    igMouse1.MouseMoveEvents(true);
    igMouse1.MouseMode(kMouseMode);
    return Outcome::Made;
}

void frmDeleteLeader::igCommand1_Activate() {
    // A start that failed part-way is made again first: the command never runs without its
    // services.
    if (!Ready()) {
        return;
    }
    // The tolerance serves every pick of the command: one that could not be read is read once
    // more at once.
    AttemptTwice(Procedure("igCommand1_Activate"), Help::None, [&] {
        const rad2d::Application app = Ref(m_oAppSrv).App();
        app.StatusBar("Select a leader line to delete");
        m_dTolerance = WindowServices::LocateTolerance(app.ActiveWindow());
    });
}

void frmDeleteLeader::igCommand1_Deactivate() {
    if (!Ready()) {
        return;
    }
    Guarded(Procedure("igCommand1_Deactivate"), Help::None,
            [&] { Ref(m_oAppSrv).App().StatusBar(""); });
}

void frmDeleteLeader::igCommand1_Terminate() {
    // The cross and the highlight go with the command: a clear that fails is reported and made
    // once more at once; one the data answers (nothing to clear) is passed over.
    const std::string procedure = Procedure("igCommand1_Terminate");
    AttemptTwice(procedure, Help::None, [&] { QuietForData([&] { m_oDynamicsDisplay.Clear(); }); });
    AttemptTwice(procedure, Help::None, [&] { QuietForData([&] { m_oHighlightSet.Clear(); }); });
    m_oLocateFilter = {};
    m_oDynamicsDisplay = {};
    m_oHighlightSet = {};
    m_oLeaderManager.reset();
    m_oAppSrv.reset();
}

void frmDeleteLeader::igMouse1_MouseDown(int16_t Button, int16_t /*Shift*/, double /*X*/,
                                         double /*Y*/, double /*z*/, const ObjectPtr& /*Window*/,
                                         int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    if (Button != platform::igMouseRightButton || m_bEnding) {
        return;
    }
    // The answer decides what happens next: true makes the later moves, releases and presses
    // return at once, while false leaves the command running, and another right press tries again.
    m_bEnding = EndCommand("MouseDown", true);
}

void frmDeleteLeader::igMouse1_MouseMove(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                         double /*z*/, const ObjectPtr& /*Window*/,
                                         int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    if (m_bEnding || !Ready()) {
        return;
    }
    Guarded(Procedure("MouseMove"), Help::None, [&] {
        // Every move starts from "not over a leader", so leaving a line needs no event of its own:
        // the lookup simply fails to set the flag again.
        m_bOverLeader = false;
        ClearDynamicDisplay();
        ClearHighlight();
        if (const ObjectPtr leader = LeaderAt(X, Y)) {
            m_bOverLeader = true;
            Highlight(leader);
        }
        // Drawn after the lookup because the flag selects the picture.
        ShowDeleteCursor(X, Y);
        Ref(m_oAppSrv).App().Refresh();
    });
}

void frmDeleteLeader::igMouse1_MouseUp(int16_t /*Button*/, int16_t /*Shift*/, double X, double Y,
                                       double /*z*/, const ObjectPtr& /*Window*/,
                                       int32_t /*KeyPointType*/, const ObjectPtr& /*Graphic*/) {
    // The release of the right-button press that ended the command deletes nothing.
    if (m_bEnding || !Ready()) {
        return;
    }
    // The click is the user's: one that a host call's failure kept from deleting the leader
    // under the pointer is made once more at once.
    m_bDeleted = false;
    const auto click = [&] {
        const COutcomes record;
        Attempt(Procedure("MouseUp"), Help::None, [&] {
            m_bOverLeader = false;
            ClearDynamicDisplay();
            ClearHighlight();
            if (const ObjectPtr leader = LeaderAt(X, Y)) {
                DeleteLeader(leader);
            }
            ShowDeleteCursor(X, Y);
            Ref(m_oAppSrv).App().Refresh();
        });
        return record.Worst();
    };
    if (click() == Outcome::Failed && !m_bDeleted) {
        click();
    }
}

// The tests narrow step by step: a line string at the point, inside a smart label, and known to
// that label's manager as a leader. A line string that is some other part of a label passes the
// first two and fails the third.
ObjectPtr frmDeleteLeader::LeaderAt(double X, double Y) {
    const ObjectPtr object = Locate(X, Y);
    if (!object) {
        return nullptr;
    }
    const ObjectPtr label = ParentSmartLabel(object);
    if (!label) {
        return nullptr;
    }
    CLeaderManager& manager = Ref(m_oLeaderManager);
    // IsLeader answers for the bound label, so the binding comes first. It also stays in force for
    // DeleteLeader, so no other label may be bound between the two calls.
    manager.Initialise(label);
    if (!manager.IsLeader(object)) {
        return nullptr;
    }
    // Nothing of a read-only document is deleted (an unknown one counts as read-only).
    return Ref(m_oAppSrv).ActiveDocIsReadOnly() ? nullptr : object;
}

void frmDeleteLeader::ShowDeleteCursor(double X, double Y) {
    Guarded("DynamicDisplayDeleteCursor", Help::FromError, [&] {
        double width = 0.0;
        double height = 0.0;
        WindowServices::CursorSize(Ref(m_oAppSrv).App().ActiveWindow().Get(), width, height);
        // With the pointer at (10, 20) and a cursor size of 2 by 3, the picture is placed at (12,
        // 17).
        const double x = X + width;
        const double y = Y - height;
        const ObjectPtr& picture = m_bOverLeader ? m_picDeleteActive : m_picDeleteInactive;
        m_oDynamicsDisplay.AddPicture(x, y, platform::Variant(picture), 1,
                                      platform::Variant(kPictureGround));
        m_oDynamicsDisplay.Display();
    });
}

ObjectPtr frmDeleteLeader::Locate(double X, double Y) {
    ObjectPtr result;
    Attempt(Procedure("Locate"), Help::None, [&] {
        const rad2d::Sheet sheet = Ref(m_oAppSrv).App().ActiveDocument().ActiveSheet();
        rad2d::LocateTree tree;
        sheet.Locate(X, Y, m_dTolerance, m_oLocateFilter, tree);
        result = FindTypeInLocateTree(tree, nullptr, rad2d::kTypeLineString);
    });
    return result;
}

ObjectPtr frmDeleteLeader::FindTypeInLocateTree(const rad2d::LocateTree& tree,
                                                const ObjectPtr& node, int32_t code) {
    ObjectPtr found;
    Attempt(Procedure("FindTypeInLocateTree"), Help::None, [&] {
        const rad2d::Collection children = tree.Children(node);
        const int32_t count = children.Count();
        for (int32_t index = 1; index <= count && !found; ++index) {
            const ObjectPtr item = children.Item(index);
            if (rad2d::DrawingObject(item).Type() == code) {
                found = item;
            } else {
                found = FindTypeInLocateTree(tree, item, code);
            }
        }
    });
    return found;
}

ObjectPtr frmDeleteLeader::ParentSmartLabel(const ObjectPtr& object) {
    // No parent that the data lets be read: no label. A host call's failure passes on.
    ObjectPtr label;
    QuietForData([&] {
        const ObjectPtr parent = rad2d::DrawingObject(object).Parent();
        if (parent && rad2d::DrawingObject(parent).Type() == rad2d::kTypeSmartLabel) {
            label = parent;
        }
    });
    return label;
}

void frmDeleteLeader::Highlight(const ObjectPtr& object) {
    // Guarded separately, so a failed highlight does not stop MouseMove from drawing the cross and
    // refreshing.
    Guarded(Procedure("Highlight"), Help::None, [&] { m_oHighlightSet.Add(object); });
}

void frmDeleteLeader::ClearHighlight() {
    Guarded(Procedure("ClearHighlight"), Help::None, [&] { m_oHighlightSet.Clear(); });
}

void frmDeleteLeader::ClearDynamicDisplay() {
    Guarded(Procedure("ClearDynamicDisplay"), Help::None, [&] { m_oDynamicsDisplay.Clear(); });
}

void frmDeleteLeader::DeleteLeader(const ObjectPtr& leader) {
    CEventHandlerExcursion guard;
    const std::string procedure = Procedure("DeleteLeader");
    Guarded(procedure, Help::FromError, [&] {
        guard.Start(Ref(m_oAppSrv).QVApp(), false);
        CLeaderManager& manager = Ref(m_oLeaderManager);
        {
            // A removal that a host call's failure kept from being made is made again with the
            // click; only then is the label committed.
            const COutcomes removal;
            manager.DeleteLeader(rad2d::LineString2d(leader).Get());
            m_bDeleted = removal.Worst() != Outcome::Failed;
        }
        if (!m_bDeleted) {
            return;
        }
        // The leader is gone from the drawing: a failed recalculation or refresh is reported
        // and the deletion is committed all the same.
        Guarded(procedure, Help::FromError, [&] { m_oAppSrv->CalculateOn(); });
        Guarded(procedure, Help::FromError, [&] { m_oAppSrv->App().Refresh(); });
        DocumentServices::CommitModification(m_oAppSrv, manager.SmartLabel().Get(),
                                             DocumentServices::kModifyNoRecord, 0.0, 0.0);
    });
    guard.Finish();
}

}  // namespace orvex
