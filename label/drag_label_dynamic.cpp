#include "label/drag_label_dynamic.h"

#include <string_view>

#include "platform/controls.h"
#include "services/drag.h"
#include "services/procedure.h"

namespace orvex {

namespace {

constexpr std::string_view kInitialize = "CDragLabelDynamic::Initialize";

}  // namespace

using platform::Args;
using platform::Member;
using platform::Variant;

CDragLabelDynamic::~CDragLabelDynamic() {
    // Released in this order: the matrix, the collection, the geometry services, the display,
    // the application and the label.
    m_oMatrix = {};
    m_colGeometries.clear();
    m_oGeometryServices = {};
    m_oDynamicsDisplay = {};
    m_oApp = {};
    m_oGraphic = {};
}

void CDragLabelDynamic::Initialize(const platform::ObjectPtr& label) {
    m_dOffsetX = 0.0;
    m_dOffsetY = 0.0;
    m_oGraphic = rad2d::DrawingObject(label);
    m_colGeometries.clear();
    m_oSetUp.Make(
        kInitialize, Help::FromError,
        {[this] {
             m_oApp = rad2d::Application(
                 platform::HostApplication(rad2d::SmartLabel(m_oGraphic.Get()).Application())
                     .RADApplication());
             m_oDynamicsDisplay = m_oApp.AddDynamicsDisplay2d();
         },
         [this] {
             m_oGeometryServices = m_oApp.GeometryServices();
             m_oMatrix = m_oGeometryServices.CreateMatrix2d();
             m_bSkipLineStrings = true;
         }});
}

Outcome CDragLabelDynamic::SetDragPoint(double x, double y) {
    return Attempt("CDragLabelDynamic::SetDragPoint", Help::None,
                   [&] { GripOffsets(m_oGraphic, x, y, m_dOffsetX, m_dOffsetY); });
}

void CDragLabelDynamic::ReferencePoint(double& x, double& y) const {
    GripPoint(m_oGraphic, m_dOffsetX, m_dOffsetY, x, y);
}

void CDragLabelDynamic::DynMove(double x, double y) {
    if (m_oSetUp.Complete(kInitialize, Help::FromError) != SetUp::Whole) {
        return;
    }
    Attempt("CDragLabelDynamic::DynMove", Help::FromError, [&] {
        double refX = 0.0;
        double refY = 0.0;
        ReferencePoint(refX, refY);
        m_oMatrix.Translate(x - refX, y - refY);
        ResetGeometries();
        CollectGeometries(m_oGraphic.DrawingObjects());
        ApplyMatrix(m_colGeometries);
        DrawGeometries(m_colGeometries);
    });
}

Outcome CDragLabelDynamic::Move(double x, double y) {
    bool moved = false;
    const Outcome done = Attempt("CDragLabelDynamic::Move", Help::FromError, [&] {
        double refX = 0.0;
        double refY = 0.0;
        ReferencePoint(refX, refY);
        moved = MoveGraphic(m_oGraphic, refX, refY, x, y);
    });
    // A move at no real place is declined: it moved nothing, and failed nothing.
    return done == Outcome::Made && !moved ? Outcome::Answered : done;
}

void CDragLabelDynamic::Clear() {
    if (m_oSetUp.Whole()) {
        m_oDynamicsDisplay.Clear();
    }
}

void CDragLabelDynamic::ResetGeometries() {
    m_colGeometries = Geometries();
}

void CDragLabelDynamic::CollectGeometries(const rad2d::Collection& drawingObjects) {
    // A collection the data lets not be walked contributes nothing, and a drawing object the data
    // lets not be copied is left out; a host call's failure passes on: the copy is drawn again.
    int32_t count = 0;
    if (!QuietForData([&] { count = drawingObjects.Count(); })) {
        return;
    }
    for (int32_t index = 1; index <= count; ++index) {
        QuietForData([&] { CollectGeometriesOf(drawingObjects.Item(index)); });
    }
}

void CDragLabelDynamic::CollectGeometriesOf(const rad2d::DrawingObject& object) {
    const int32_t type = object.Type();
    if (type == rad2d::kTypeTextBox) {
        double r1 = 0.0;
        double r2 = 0.0;
        double r3 = 0.0;
        double r4 = 0.0;
        rad2d::TextBox2d(object.Get()).Range(r1, r2, r3, r4);
        const rad2d::BoxGeometry2d box = m_oGeometryServices.CreateBoxGeometry2d();
        box.DefineByRange(r1, r2, r3, r4);
        m_colGeometries.push_back(box);
    } else if (type == rad2d::kTypeSymbol || type == rad2d::kTypeGroup) {
        // The recursion appends to the same flat list: a group holding a text box and a symbol of
        // two arcs adds three entries.
        CollectGeometries(object.DrawingObjects());
    } else if (type == rad2d::kTypeLineString && m_bSkipLineStrings) {
        // Leader lines and other line strings are no part of the copy.
    } else {
        m_colGeometries.push_back(object.GetGeometry());
    }
}

void CDragLabelDynamic::ApplyMatrix(Geometries& geometries) {
    for (const platform::Dispatch& geometry : geometries) {
        QuietForData([&] { rad2d::Geometry2d(geometry.Get()).Transform(m_oMatrix); });
    }
}

void CDragLabelDynamic::DrawGeometries(Geometries& geometries) {
    QuietForData([&] { m_oDynamicsDisplay.Clear(); });
    for (const platform::Dispatch& geometry : geometries) {
        QuietForData([&] { m_oDynamicsDisplay.AddGeometry(geometry, kDragCopyColour, 0, 0); });
    }
    QuietForData([&] { m_oDynamicsDisplay.Display(); });
}

CDragLabelDynamic::Geometries CDragLabelDynamic::TransformedGeometries(Geometries& geometries) {
    Geometries transformed;
    if (!Guarded("CDragLabelDynamic::TransformedGeometries", Help::FromError,
                 [&] { transformed.reserve(geometries.size()); })) {
        return transformed;
    }
    // A geometry the data lets not be transformed is left out; a host call's failure is reported
    // and the geometry left out.
    for (const platform::Dispatch& geometry : geometries) {
        Attempt("CDragLabelDynamic::TransformedGeometries", Help::FromError, [&] {
            QuietForData([&] {
                Args args{m_oMatrix.Get(), Variant::Nothing()};
                geometry.CallMethod(Member{"Transform"}, args);
                transformed.emplace_back(args[1].ToObject());
            });
        });
    }
    return transformed;
}

}  // namespace orvex
