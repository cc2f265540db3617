// A change of a connector's flow direction, and what it does to the arrows on the route: they
// turn about, gain a twin pointing the other way, are re-aligned or are deleted.
#include <vector>

#include "arrow/arrow.h"
#include "arrow/connector.h"
#include "services/procedure.h"

namespace orvex {

using platform::ObjectPtr;

namespace {

// Unlike CConnector::Handled, it does not add to ReportedFailures. The callers here ignore the
// answer, so a failure ends the member where it happened and the work goes on behind it: an arrow
// that cannot be deleted does not stop the walk over the others.
bool Report(std::string_view procedure, auto&& body, Help help = Help::None) {
    return Guarded(procedure, help, body);
}

// Holds only while kFlowForward is the lowest direction and kFlowNone the highest, with the others
// between them.
bool IsDirection(int32_t direction) {
    return direction >= qv::kFlowForward && direction <= qv::kFlowNone;
}

}  // namespace

void CConnector::ChangeFlowDirection(int32_t eNewDirection,
                                     const std::shared_ptr<qv::IQVTransaction>& objTransaction) {
    Report("CConnector::ChangeFlowDirection", [&] {
        qv::IQVConnector& connector = platform::Ref(platform::As<qv::IQVConnector>(m_oIQVObject));
        // Read before the write replaces it, because the old and the new direction together decide
        // what happens to each arrow. An unchanged direction still goes through the arrows.
        const int32_t old = connector.FlowDirection();
        connector.FlowDirection(eNewDirection);
        UpdateAllArrows(old, eNewDirection, objTransaction);
    });
}

void CConnector::UpdateAllArrows(int32_t ePrevDirection, int32_t eNewDirection,
                                 const std::shared_ptr<qv::IQVTransaction>& objTransaction) {
    std::vector<ObjectPtr> dependents;
    int32_t count = 0;
    std::shared_ptr<CArrow> arrow;
    Report("CConnector::UpdateAllArrows", [&] {
        // The walk needs a copy made beforehand, because deleting an arrow or adding a twin can
        // change what depends on the route. A twin is not in the copy, so it is not doubled in its
        // turn.
        ConstructDependentsArray(dependents, count);
        for (int32_t index = 0; index < count; ++index) {
            const ObjectPtr& element = dependents[static_cast<size_t>(index)];
            if (rad2d::DrawingObject(element).Type() != rad2d::kTypeSmartLabel) {
                continue;
            }
            // One adapter serves label after label; DeleteArrow empties the pointer, and the next
            // smart label then gets a new adapter.
            if (!arrow) {
                arrow = std::make_shared<CArrow>();
            }
            if (arrow->Initialise(m_oApp, element)) {
                ChangeArrowStateTransformation(ePrevDirection, eNewDirection, arrow,
                                               objTransaction);
            }
        }
    });
    // Outside the guarded body, so both clean-ups run after a failure as well.
    arrow.reset();
    ReleaseDependentsArray(dependents, count);
}

void CConnector::ConstructDependentsArray(std::vector<ObjectPtr>& array, int32_t& count) {
    // The count follows the copy: a copy that fails part-way leaves the elements copied before
    // the failure for the walk, which never reads past them.
    count = 0;
    Report("ConstructDependentsArray", [&] {
        const rad2d::Collection dependents = LineString().Dependents();
        const int32_t total = dependents.Count();
        if (total <= 0) {
            return;
        }
        array.assign(static_cast<size_t>(total), nullptr);
        for (int32_t index = 0; index < total; ++index) {
            array[static_cast<size_t>(index)] = dependents.Item(index + 1);
            count = index + 1;
        }
    });
}

void CConnector::ReleaseDependentsArray(std::vector<ObjectPtr>& array, int32_t count) {
    Report("ReleaseDependentsArray", [&] {
        // After a failed build count is still 0 although the array may have been sized; nothing is
        // cleared here then, and the vector releases its elements itself.
        for (int32_t index = 0; index < count && static_cast<size_t>(index) < array.size();
             ++index) {
            array[static_cast<size_t>(index)] = nullptr;
        }
    });
}

// Picks the action from both directions. A change to none deletes the arrow, a change from both to
// one direction drops the arrow of the other, and a change to both from anything else adds a twin.
// Otherwise the arrow is turned if need be: forward to reverse turns an arrow from along to
// against, and one already against is only aligned.
void CConnector::ChangeArrowStateTransformation(
    int32_t eOld, int32_t eNew, std::shared_ptr<CArrow>& arrow,
    const std::shared_ptr<qv::IQVTransaction>& objTransaction) {
    Report(
        "ChangeArrowStateTransformation",
        [&] {
            if (!IsDirection(eOld) || !IsDirection(eNew)) {
                return;
            }
            // Turn the arrow to the orientation the new direction asks for, then re-align.
            const auto turnTo = [&](int32_t from, int32_t to) {
                if (platform::Ref(arrow).Orientation() == from) {
                    arrow->Orientation(to);
                }
                // Comes after the turn, because the computed angle gets its half turn from the
                // orientation.
                AllignArrow(arrow, objTransaction);
            };
            // The arrow of the dropped direction goes; the others are re-aligned.
            const auto dropIf = [&](int32_t dropped) {
                // An orientation of 0, from a failed read, does not match, so such an arrow is
                // aligned and not deleted.
                if (platform::Ref(arrow).Orientation() == dropped) {
                    DeleteArrow(arrow, objTransaction);
                } else {
                    AllignArrow(arrow, objTransaction);
                }
            };
            // Tested first: a change from both to none would otherwise enter the next branch,
            // whose last case only aligns the arrow.
            if (eNew == qv::kFlowNone) {
                DeleteArrow(arrow, objTransaction);
            } else if (eOld == qv::kFlowBoth) {
                if (eNew == qv::kFlowForward) {
                    dropIf(qv::kOrientAgainst);
                } else if (eNew == qv::kFlowReverse) {
                    dropIf(qv::kOrientAlong);
                } else {
                    AllignArrow(arrow, objTransaction);
                }
            } else if (eNew == qv::kFlowBoth) {
                DuplicateArrow(arrow, objTransaction);
            } else if (eNew == qv::kFlowForward) {
                turnTo(qv::kOrientAgainst, qv::kOrientAlong);
            } else {
                turnTo(qv::kOrientAlong, qv::kOrientAgainst);
            }
        },
        Help::FromError);
}

void CConnector::AllignArrow(const std::shared_ptr<CArrow>& arrow,
                             const std::shared_ptr<qv::IQVTransaction>& objTransaction) {
    Report("AllignArrow", [&] {
        platform::Ref(arrow).Allign(*this);
        if (objTransaction) {
            objTransaction->AddModifiedObject(arrow->IQVObject());
        }
    });
}

void CConnector::DeleteArrow(std::shared_ptr<CArrow>& arrow,
                             const std::shared_ptr<qv::IQVTransaction>& objTransaction) {
    Report("DeleteArrow", [&] {
        CArrow& bound = platform::Ref(arrow);
        auto& item = platform::Ref(platform::As<qv::IQVAnnotationItem>(bound.IQVObject()));
        // Fetched while the arrow still exists, because it is reached through the arrow's proxy.
        // The transaction records this annotated object, not the arrow's own proxy.
        const std::shared_ptr<qv::IQVObject> owner =
            platform::As<qv::IQVObject>(item.AnnotatedObject());
        const rad2d::SmartLabel glue = bound.SmartLabel();
        glue.Locked(false);
        glue.Delete();
        // Lets go of the adapter that bound refers to, so bound must not be used from here on.
        arrow.reset();
        if (objTransaction) {
            objTransaction->AddDeletedObject(owner);
        }
    });
}

void CConnector::DuplicateArrow(const std::shared_ptr<CArrow>& arrow,
                                const std::shared_ptr<qv::IQVTransaction>& objTransaction) {
    Report("DuplicateArrow", [&] {
        CArrow& first = platform::Ref(arrow);
        first.Allign(*this);
        std::shared_ptr<CArrow> twin = first.Duplicate();
        CArrow& made = platform::Ref(twin);
        // Turns the twin to the opposite of the orientation it came with: 4 becomes 5, and
        // anything else becomes 4.
        made.Orientation(made.Orientation() == qv::kOrientAlong ? qv::kOrientAgainst
                                                                : qv::kOrientAlong);
        // At an inner vertex this parts the two: a twin starting from the first arrow's shifted
        // place finds the same vertex and, with the other orientation, moves into the other
        // segment. Away from a vertex they share a place and differ by a half turn.
        made.Allign(*this);
        if (objTransaction) {
            objTransaction->AddCreatedObject(made.IQVObject());
            objTransaction->AddModifiedObject(first.IQVObject());
            made.SmartLabel().Key(std::string(kPendingKey));
            made.Symbol().Key(std::string(kPendingKey));
        }
        twin.reset();
    });
}

// Repeating it does not make an arrow creep: one shifted 0.0001 off a vertex is still within
// 0.0005 of it, goes back to the vertex and gets the same shift again.
void CArrow::Allign(CConnector& oConnector) {
    Report("CArrow::Allign", [&] {
        double x = 0.0;
        double y = 0.0;
        m_oSymbol.GetOrigin(x, y);
        double param = 0.0;
        double angle = 0.0;
        ComputeAllignment(oConnector, x, y, x, y, param, angle);
        // An arrow whose symbol lies outside a smart label has no glue; then the symbol alone is
        // moved.
        if (m_oGlue) {
            m_oGlue.SetKeyPoint(3, x, y);
        }
        m_oSymbol.SetOrigin(x, y);
        m_oSymbol.angle(angle);
    });
}

std::shared_ptr<CArrow> CArrow::Duplicate() {
    std::shared_ptr<CArrow> result;
    std::string progress;
    GuardedReporting("CArrow::Duplicate", Help::None, false, &progress, [&] {
        progress = "Set Duplicate = New CArrow";
        auto made = std::make_shared<CArrow>();
        progress = "Set oDuplicateGlue = m_oGlue.Duplicate()";
        rad2d::SmartLabel glue = DuplicateGlue(m_oGlue);
        progress = "Call oDuplicateGlue.AddDrawingObject(m_oSymbol.Duplicate())";
        // Has to come before Initialise, which finds the symbol as the glue's first drawing
        // object; a glue without one would not bind.
        glue.AddDrawingObject(m_oSymbol.Duplicate());
        progress = "If Duplicate.Initialise(m_oApp, oDuplicateGlue) Then";
        if (made->Initialise(m_oApp, glue.Get())) {
            progress = "Duplicate.IQVAnnotationItem.OnPaste";
            platform::Ref(made->IQVAnnotationItem()).OnPaste();
            // Set only after OnPaste has run, so a failure there returns null and not a half-made
            // arrow.
            result = made;
        } else {
            progress = "Set Duplicate = Nothing";
            made.reset();
        }
        progress = "Set oDuplicateGlue = Nothing";
        glue = rad2d::SmartLabel();
        progress = "Exit Function";
    });
    return result;
}

rad2d::SmartLabel CArrow::DuplicateGlue(const rad2d::SmartLabel& glue) {
    rad2d::SmartLabel result;
    Report("CArrow::DuplicateGlue", [&] {
        const rad2d::Sheet sheet = glue.Document().ActiveSheet();
        const platform::Dispatch collection(sheet.TagDependencyObjects(std::string(kGlueClassId)));
        const ObjectPtr added = collection.CallMethod(platform::Member{"Add"}).ToObject();
        if (!added || rad2d::DrawingObject(added).Type() != rad2d::kTypeSmartLabel) {
            return;
        }
        const rad2d::SmartLabel made(added);
        double x = 0.0;
        double y = 0.0;
        glue.GetOrigin(x, y);
        // A glue that watches nothing gives a copy that watches nothing.
        ObjectPtr watched;
        QuietForData([&] { watched = glue.GetWatch(1); });
        made.AddWatch(watched);
        made.Setting3(glue.Setting3());
        made.Setting1(glue.Setting1());
        made.Setting2(glue.Setting2());
        made.SetKeyPoint(2, x, y);
        result = made;
    });
    return result;
}

}  // namespace orvex
