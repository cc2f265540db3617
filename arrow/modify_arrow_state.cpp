#include "arrow/modify_arrow_state.h"

#include "arrow/drag_arrow_state.h"
#include "command/pointers.h"
#include "services/app_services.h"

namespace orvex {

using platform::ObjectPtr;

namespace {

constexpr std::string_view kMoveCaption = "Label Modify - Move";
constexpr std::string_view kMovePrompt = "Drag handle to Move Arrow";

}  // namespace

bool CModifyArrowState::Initialise(const AppServicesPtr& oAppSrv, const ObjectPtr& oMouse,
                                   const StatePtr& /*oPrevState*/) {
    return InitialiseWith(oAppSrv, oMouse, [&] { return InitialiseHandles(); });
}

StatePtr CModifyArrowState::BeforeHandleModified(const ObjectPtr&, int32_t HandleId,
                                                 bool& IsValid) {
    return Event("BeforeHandleModified", [&](StatePtr& result) {
        // Cleared before the fetch, so the handle stays refused when it has no operation.
        IsValid = false;
        FetchHandle(HandleId);
        if (m_LastHandle.hndlOperationType != hndlnoMode) {
            // BeginDrag answers this same state after a reported failure, so comparing the result
            // with this tells a started slide from a failed one.
            result = BeginDrag();
            // The handle is taken only when the slide did start.
            IsValid = result.get() != this;
        }
    });
}

StatePtr CModifyArrowState::LocateHandleOnInitialSelection(double CursorPointX, double CursorPointY,
                                                           ObjectPtr& Graphic, int32_t& HandleId) {
    return Event("LocateHandleOnInitialSelection", [&](StatePtr& result) {
        LocateHandle(CursorPointX, CursorPointY, Graphic, HandleId);
        if (m_oGlue) {
            // The first press on an arrow always starts the slide.
            result = BeginDrag();
            // The caller gets the label in place of the graphic that LocateHandle found, because
            // the handles belong to the label.
            Graphic = m_oGlue.Get();
        }
    });
}

StatePtr CModifyArrowState::MouseDown(int16_t Button, int16_t, double, double, double,
                                      const ObjectPtr&, int32_t, const ObjectPtr&) {
    return Event("MouseDown", [&](StatePtr& result) {
        // Every button but the right one starts the slide, and neither the handle nor the graphic
        // under the pointer is looked at.
        if (Button != platform::igMouseRightButton) {
            result = BeginDrag();
        }
    });
}

StatePtr CModifyArrowState::UpdateHandleCursor(const ObjectPtr&, int32_t HandleId,
                                               bool& UseDefault) {
    return Event("UpdateHandleCursor", [&](StatePtr&) {
        UseDefault = false;
        FetchHandle(HandleId);
        if (m_LastHandle.hndlOperationType != hndlnoMode) {
            ShowHandleFeedback(kPointerMove, kMoveCaption, kMovePrompt);
        }
    });
}

void CModifyArrowState::SelectedObject(const ObjectPtr& RHS) {
    const bool readOnly = false;
    // The glue stays as it is when the selection is cleared.
    TakeHandleObject(RHS, m_oSelectedObject.Get(), readOnly, [&](const ObjectPtr& oObject) {
        if (!oObject) {
            m_oSelectedObject = rad2d::Symbol2d();
            return ActiveObject{};
        }
        m_oSelectedObject = oObject;
        // Without its glue the handle sets cannot be built: a glue that could not be read is
        // read anew, with the object, at the state's next event (its failure is noted).
        m_oGlue = ParentSmartLabel(oObject);
        return ActiveObject{m_oGlue.Get(), nullptr};
    });
}

rad2d::SmartLabel CModifyArrowState::ParentSmartLabel(const ObjectPtr& oGraphic) {
    ObjectPtr label;
    Attempt("ParentSmartLabel", Help::None, [&] { label = ParentLabelOf(oGraphic); });
    return rad2d::SmartLabel(label);
}

StatePtr CModifyArrowState::BeginDrag() {
    return BeginGesture<CDragArrowState>("BeginDrag", kCannotInitialiseError,
                                         "Cannot initialise CDragArrowState object", m_oGlue.Get(),
                                         [&](CDragArrowState& drag) {
                                             double x = 0.0;
                                             double y = 0.0;
                                             // The slide is measured from the label's own origin,
                                             // not from the point that was pressed.
                                             m_oGlue.GetOrigin(x, y);
                                             drag.SetReferencePoint(x, y);
                                         });
}

}  // namespace orvex
